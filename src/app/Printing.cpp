#include "app/Printing.h"

#include <stdexcept>

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QPageLayout>
#include <QPaintDevice>
#include <QPainter>
#include <QPrinter>

#include "chart/ChartPrinting.h"
#include "chart/PieChart.h"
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
    PaintResultsPages(
        printer, text, font, [&printer] { return printer.newPage(); },
        CannotStart(printer, QStringLiteral("results")));
}

void PrintChart(const PieChart& chart, QPrinter& printer)
{
    const QPageLayout::Orientation before = printer.pageLayout().orientation();
    printer.setDocName(kChartJobTitle);
    const bool printed = PrintChartLandscape(chart, printer);
    printer.setPageOrientation(before);
    if (!printed)
        throw std::runtime_error(CannotStart(printer, QStringLiteral("chart")).toStdString());
}

} // namespace tulve
