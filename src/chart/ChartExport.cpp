#include "chart/ChartExport.h"

#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>
#include <QSvgGenerator>

#include "chart/ChartTitle.h"
#include "chart/PieChart.h"
#include "chart/PieChartRenderer.h"

namespace tulve {

namespace {

// 96 dots per inch, the resolution the chart's fonts are sized for.
constexpr int kDotsPerMetre = 3780;

bool Fail(QString* error, const QString& path, const QString& reason)
{
    if (error != nullptr)
        *error = QStringLiteral("Cannot write chart file %1: %2")
                     .arg(QDir::toNativeSeparators(path), reason);
    return false;
}

bool WriteChart(const PieChart& chart, const QString& path, QSize size, ChartFileFormat format,
                QString* error)
{
    if (size.width() < 1 || size.height() < 1)
        return Fail(error, path,
                    QStringLiteral("the chart size %1 x %2 has no pixels")
                        .arg(size.width())
                        .arg(size.height()));
    // Through a temporary file, so a failed write leaves an old file whole;
    // straight into the file only where the folder takes no new files.
    QSaveFile file(path);
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly))
        return Fail(error, path, file.errorString());

    if (format == ChartFileFormat::Svg) {
        QSvgGenerator generator;
        generator.setOutputDevice(&file);
        generator.setSize(size);
        generator.setViewBox(QRect(QPoint(0, 0), size));
        generator.setResolution(96);
        generator.setTitle(chart.Title()->Text().join(QLatin1Char(' ')));
        generator.setDescription(QStringLiteral("TULVE results chart"));
        QPainter painter;
        if (!painter.begin(&generator))
            return Fail(error, path, QStringLiteral("the SVG writer did not start"));
        PaintPieChart(painter, chart, QRectF(QPointF(0, 0), QSizeF(size)));
        painter.end();
        if (file.error() != QFileDevice::NoError)
            return Fail(error, path, file.errorString());
    } else {
        QImageWriter writer(&file, format == ChartFileFormat::Bmp ? "bmp" : "png");
        if (!writer.write(RenderChartImage(chart, size)))
            return Fail(error, path, writer.errorString());
    }
    if (!file.commit())
        return Fail(error, path, file.errorString());
    return true;
}

} // namespace

std::optional<ChartFileFormat> ChartFileFormatFor(const QString& path)
{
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
    QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    image.setDotsPerMeterX(kDotsPerMetre);
    image.setDotsPerMeterY(kDotsPerMetre);
    image.fill(Qt::white);
    QPainter painter(&image);
    PaintPieChart(painter, chart, QRectF(QPointF(0, 0), QSizeF(image.size())));
    painter.end();
    return image;
}

bool SaveChartAsBitmap(const PieChart& chart, const QString& path, QSize size, QString* error)
{
    return WriteChart(chart, path, size, ChartFileFormat::Bmp, error);
}

bool ExportChart(const PieChart& chart, const QString& path, QSize size, QString* error)
{
    const std::optional<ChartFileFormat> format = ChartFileFormatFor(path);
    if (!format)
        return Fail(error, path,
                    QStringLiteral("unknown chart file type; the name must end in .bmp, .png "
                                   "or .svg"));
    return WriteChart(chart, path, size, *format, error);
}

bool ExportChart(const PieChart& chart, const std::filesystem::path& path, QSize size,
                 std::string* error)
{
    const std::u8string name = path.u8string();
    QString message;
    const bool written = ExportChart(chart,
                                     QString::fromUtf8(reinterpret_cast<const char*>(name.data()),
                                                       static_cast<qsizetype>(name.size())),
                                     size, &message);
    if (!written && error != nullptr)
        *error = message.toStdString();
    return written;
}

} // namespace tulve
