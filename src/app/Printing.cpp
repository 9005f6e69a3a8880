#include "app/Printing.h"

#include <filesystem>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QPageLayout>
#include <QPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

#include "chart/ChartPrinting.h"
#include "chart/PieChart.h"
#include "files/AtomicFileWrite.h"
#include "files/WriteTarget.h"
#include "session/ResultsPages.h"

namespace tulve {

namespace {

// What to tell the user when `printer` does not start printing `what`: a PDF
// file is named, since the usual cause is a folder that cannot be written.
QString CannotStart(const QPrinter& printer, const QString& what)
{
    if (!printer.outputFileName().isEmpty())
        return QStringLiteral("Cannot print the %1 to \"%2\": the file cannot be written.")
            .arg(what, QFileInfo(printer.outputFileName()).absoluteFilePath());
    return QStringLiteral("Cannot print the %1: the printer \"%2\" did not start the job.")
        .arg(what, printer.printerName());
}

bool PrintsToFile(const QPrinter& printer)
{
    return printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty();
}

[[noreturn]] void CannotPrintToFile(const QString& what, const QString& path,
                                    const std::string& why)
{
    throw std::runtime_error(
        QStringLiteral("Cannot print the %1 to \"%2\": %3.")
            .arg(what, QFileInfo(path).absoluteFilePath(), QString::fromStdString(why))
            .toStdString());
}

// Prints to the printer's PDF file as every save writes: the PDF is made in
// memory and replaces the file only once whole, so a full disk or a failed
// job keeps the old file, and the PDF engine never opens the path itself,
// where a named pipe would hang it. `paint` draws on a writer set up as the
// printer is.
void PrintToPdfFile(const QPrinter& printer, const QString& what,
                    const std::function<void(QPagedPaintDevice&)>& paint)
{
    const QString path = printer.outputFileName();
    const std::filesystem::path target(QFile::encodeName(path).toStdString());
    if (const Expected<WriteTarget> resolved = ResolveWriteTarget(target); !resolved)
        CannotPrintToFile(what, path, resolved.error().Reason);

    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setPdfVersion(printer.pdfVersion());
        writer.setResolution(printer.resolution());
        writer.setPageLayout(printer.pageLayout());
        writer.setTitle(printer.docName());
        writer.setCreator(printer.creator());
        paint(writer);
    }
    const QByteArray& pdf = buffer.data();
    const Expected<void> written = WriteFileAtomically(
        target, [&pdf](std::ostream& out) { out.write(pdf.constData(), pdf.size()); });
    if (!written)
        CannotPrintToFile(what, path, written.error().Reason);
}

} // namespace

void PaintResultsPages(QPaintDevice& device, const QString& text, const QFont& font,
                       const std::function<bool()>& newPage, const QString& cannotStart)
{
    const QStringList lines = ResultsTextLines(text);
    const ResultsPageMetrics metrics =
        MeasureResultsPage(FontPointSize(font), device.logicalDpiY(), device.height());
    const ResultsPages pages =
        LayOutResultsPages(metrics, device.width(), static_cast<int>(lines.size()));
    if (pages.PageCount == 0)
        throw std::runtime_error(pages.Problem.toStdString());

    QPainter painter;
    if (!painter.begin(&device))
        throw std::runtime_error(cannotStart.toStdString());
    // Qt's PDF engine keeps the transformation of the printer's last painter
    // (the chart's scaling) until a new painter sets one: set it, or the text
    // comes out twenty times too large, off the page.
    painter.resetTransform();
    QFont printed(font);
    printed.setPixelSize(metrics.FontPixels);
    painter.setFont(printed);
    painter.setPen(Qt::black);
    const int ascent = painter.fontMetrics().ascent();

    painter.drawText(pages.Title,
                     Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip,
                     QStringLiteral("Results"));
    int page = 0;
    for (qsizetype line = 0; line < lines.size(); ++line) {
        const PrintedRow& at = pages.Lines[static_cast<std::size_t>(line)];
        if (at.Page != page) {
            if (!newPage())
                throw std::runtime_error(
                    "Cannot print the results: the printer did not start a new page.");
            page = at.Page;
        }
        // Drawn from the row's top-left corner, as one run: no wrapping, and
        // the fixed-layout columns keep their blanks.
        painter.drawText(QPoint(0, at.Row * metrics.LineHeight + ascent), lines[line]);
    }
    painter.end();
}

void PreparePrintJob(QPrinter& printer, const QString& title, const QString& folder)
{
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        const QString current = printer.outputFileName();
        const QFileInfo file(current);
        if (current.isEmpty() || file.isDir() ||
            (!printer.docName().isEmpty() && file.completeBaseName() == printer.docName()))
            printer.setOutputFileName(QDir(folder).filePath(title + QStringLiteral(".pdf")));
    }
    printer.setDocName(title);
}

void PrintResultsText(QPrinter& printer, const QString& text, const QFont& font)
{
    printer.setDocName(kResultsJobTitle);
    const QString cannotStart = CannotStart(printer, QStringLiteral("results"));
    if (PrintsToFile(printer)) {
        PrintToPdfFile(printer, QStringLiteral("results"), [&](QPagedPaintDevice& pdf) {
            PaintResultsPages(
                pdf, text, font, [&pdf] { return pdf.newPage(); }, cannotStart);
        });
        return;
    }
    PaintResultsPages(
        printer, text, font, [&printer] { return printer.newPage(); }, cannotStart);
}

void PrintChart(const PieChart& chart, QPrinter& printer)
{
    const QPageLayout::Orientation before = printer.pageLayout().orientation();
    printer.setDocName(kChartJobTitle);
    if (PrintsToFile(printer)) {
        // The writer is turned to landscape, the printer keeps its orientation.
        PrintToPdfFile(printer, QStringLiteral("chart"), [&](QPagedPaintDevice& pdf) {
            if (!PrintChartLandscape(chart, pdf))
                throw std::runtime_error(
                    CannotStart(printer, QStringLiteral("chart")).toStdString());
        });
        return;
    }
    const bool printed = PrintChartLandscape(chart, printer);
    printer.setPageOrientation(before);
    if (!printed)
        throw std::runtime_error(CannotStart(printer, QStringLiteral("chart")).toStdString());
}

void PrintPictureLandscape(const std::function<void(QPainter&, const QRectF&)>& paint, QSize size,
                           QPrinter& printer, const QString& title, const QString& what)
{
    const QPageLayout::Orientation before = printer.pageLayout().orientation();
    printer.setDocName(title);
    if (PrintsToFile(printer)) {
        PrintToPdfFile(printer, what, [&](QPagedPaintDevice& pdf) {
            if (!PrintPaintingLandscape(paint, pdf, size))
                throw std::runtime_error(CannotStart(printer, what).toStdString());
        });
        return;
    }
    const bool printed = PrintPaintingLandscape(paint, printer, size);
    printer.setPageOrientation(before);
    if (!printed)
        throw std::runtime_error(CannotStart(printer, what).toStdString());
}

} // namespace tulve
