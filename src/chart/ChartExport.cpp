/*
 * Turns a painting callback into a BMP, PNG or SVG file, or into an image. The public functions
 * convert their paths and error types and pass through ExportTo, which picks the format from the
 * extension, or through WriteChart, which is told it; both end in WritePainting. That function
 * builds the file's bytes in memory, as an SVG or through RenderPaintingImage, and only then
 * stores them. A pie chart takes the same way as any other picture, wrapped in a callback that
 * calls PaintPieChart.
 */
#include "chart/ChartExport.h"

#include <ostream>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QPainter>
#include <QSvgGenerator>

#include "chart/ChartTitle.h"
#include "chart/PieChart.h"
#include "chart/PieChartRenderer.h"
#include "files/AtomicFileWrite.h"
#include "files/PrintableText.h"

namespace tulve {

namespace {

// 96 dots per inch, the resolution the chart's fonts are sized for.
constexpr int kDotsPerMetre = 3780;

// The path as the file system has it, without a round trip through text.
std::filesystem::path FileSystemPath(const QString& path)
{
    // encodeName gives the bytes Qt itself uses for file names, so the file written here is the
    // one Qt's own file classes would open.
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

// The path as one line of a message: a line break or bytes that are not
// UTF-8 in a name must not split or garble it.
QString Shown(const std::filesystem::path& path)
{
    return QDir::toNativeSeparators(QString::fromStdString(PrintableName(path.string())));
}

// Returns false in every case, so that a caller can report and leave in one statement; a null
// `error` drops the message.
bool Fail(QString* error, const std::filesystem::path& path, const QString& reason)
{
    if (error != nullptr)
        *error = QStringLiteral("Cannot write chart file %1: %2").arg(Shown(path), reason);
    return false;
}

bool WritePainting(const ChartPainting& paint, const QString& title, const QString& description,
                   const std::filesystem::path& path, QSize size, ChartFileFormat format,
                   QString* error)
{
    // Checked before anything is painted, because RenderPaintingImage would quietly turn an empty
    // size into one pixel instead of failing.
    if (size.width() < 1 || size.height() < 1)
        return Fail(error, path,
                    QStringLiteral("the chart size %1 x %2 has no pixels")
                        .arg(size.width())
                        .arg(size.height()));
    // The whole file is made in memory first, so every failure to store it is
    // the file system's, with the system's own reason, and the file itself is
    // written whole or not at all.
    QByteArray bytes;
    // The buffer writes into `bytes`, which is declared first and so outlives it.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (format == ChartFileFormat::Svg) {
        QSvgGenerator generator;
        generator.setOutputDevice(&buffer);
        generator.setSize(size);
        // The view box equals the size, so one unit of the painting is one pixel of the SVG.
        generator.setViewBox(QRect(QPoint(0, 0), size));
        // Matches the dots per metre of the bitmaps (96 / 0.0254 is about 3780), so that fonts
        // given in points keep the same proportion to the picture in every format.
        generator.setResolution(96);
        generator.setTitle(title);
        generator.setDescription(description);
        QPainter painter;
        if (!painter.begin(&generator))
            return Fail(error, path, QStringLiteral("the SVG writer did not start"));
        paint(painter, QRectF(QPointF(0, 0), QSizeF(size)));
        // Ending the painter completes the SVG document in the buffer; it has to happen before the
        // bytes are stored.
        painter.end();
    } else {
        // The format is named outright, since a buffer has no extension to tell it from.
        QImageWriter writer(&buffer, format == ChartFileFormat::Bmp ? "bmp" : "png");
        if (!writer.write(RenderPaintingImage(paint, size)))
            return Fail(error, path, writer.errorString());
    }
    buffer.close();
    // The lambda borrows `bytes`, which stays alive and unchanged during the call.
    const Expected<void> written = WriteFileAtomically(path, [&bytes](std::ostream& out) {
        out.write(bytes.constData(), static_cast<std::streamsize>(bytes.size()));
    });
    if (!written)
        return Fail(error, path, QString::fromStdString(written.error().Reason));
    return true;
}

// Takes the format from the caller and never looks at the extension, so a bitmap can be saved
// under any name.
bool WriteChart(const PieChart& chart, const std::filesystem::path& path, QSize size,
                ChartFileFormat format, QString* error)
{
    return WritePainting(
        [&chart](QPainter& painter, const QRectF& rect) { PaintPieChart(painter, chart, rect); },
        chart.Title()->Text().join(QLatin1Char(' ')), QStringLiteral("TULVE results chart"), path,
        size, format, error);
}

bool ExportTo(const ChartPainting& paint, const QString& title, const QString& description,
              const std::filesystem::path& path, QSize size, QString* error)
{
    // This text serves only to find the extension; the file is written under the original `path`,
    // so a name that is not valid UTF-8 is not altered by the conversion.
    const std::optional<ChartFileFormat> format =
        ChartFileFormatFor(QString::fromStdString(path.string()));
    if (!format)
        return Fail(error, path,
                    QStringLiteral("unknown chart file type; the name must end in .bmp, .png "
                                   "or .svg"));
    return WritePainting(paint, title, description, path, size, *format, error);
}

bool ExportTo(const PieChart& chart, const std::filesystem::path& path, QSize size, QString* error)
{
    return ExportTo(
        [&chart](QPainter& painter, const QRectF& rect) { PaintPieChart(painter, chart, rect); },
        chart.Title()->Text().join(QLatin1Char(' ')), QStringLiteral("TULVE results chart"), path,
        size, error);
}

} // namespace

std::optional<ChartFileFormat> ChartFileFormatFor(const QString& path)
{
    // suffix() is what follows the last dot: "a.b.PNG" gives "png", and a name without a dot gives
    // an empty text, which matches no format.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("bmp"))
        return ChartFileFormat::Bmp;
    if (suffix == QLatin1String("png"))
        return ChartFileFormat::Png;
    if (suffix == QLatin1String("svg"))
        return ChartFileFormat::Svg;
    return std::nullopt;
}

QImage RenderChartImage(const PieChart& chart, QSize size)
{
    return RenderPaintingImage(
        [&chart](QPainter& painter, const QRectF& rect) { PaintPieChart(painter, chart, rect); },
        size);
}

QImage RenderPaintingImage(const ChartPainting& paint, QSize size)
{
    // At least one pixel each way, because a painter cannot start on a null image: 0 x 50 becomes
    // 1 x 50.
    QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    image.setDotsPerMeterX(kDotsPerMetre);
    image.setDotsPerMeterY(kDotsPerMetre);
    // A new image holds undefined pixels, so the ground is filled before the callback paints on
    // it.
    image.fill(Qt::white);
    QPainter painter(&image);
    // The area comes from the image and not from `size`, which may have been smaller.
    paint(painter, QRectF(QPointF(0, 0), QSizeF(image.size())));
    painter.end();
    return image;
}

bool SaveChartAsBitmap(const PieChart& chart, const QString& path, QSize size, QString* error)
{
    return WriteChart(chart, FileSystemPath(path), size, ChartFileFormat::Bmp, error);
}

bool ExportChart(const PieChart& chart, const QString& path, QSize size, QString* error)
{
    return ExportTo(chart, FileSystemPath(path), size, error);
}

bool ExportPainting(const ChartPainting& paint, const QString& title, const QString& description,
                    const QString& path, QSize size, QString* error)
{
    return ExportTo(paint, title, description, FileSystemPath(path), size, error);
}

bool ExportPainting(const ChartPainting& paint, const QString& title, const QString& description,
                    const std::filesystem::path& path, QSize size, std::string* error)
{
    // The message is collected as a QString and handed over only on failure, so a successful call
    // leaves the caller's `error` as it was.
    QString message;
    const bool written = ExportTo(paint, title, description, path, size, &message);
    if (!written && error != nullptr)
        *error = message.toStdString();
    return written;
}

bool ExportChart(const PieChart& chart, const std::filesystem::path& path, QSize size,
                 std::string* error)
{
    QString message;
    const bool written = ExportTo(chart, path, size, &message);
    if (!written && error != nullptr)
        *error = message.toStdString();
    return written;
}

} // namespace tulve
