#pragma once

#include <functional>

#include <QRectF>
#include <QSize>
#include <QString>

class QFont;
class QPainter;
class QPaintDevice;
class QPrinter;

namespace tulve {

class PieChart;

// The Print command's two jobs on the window's shared printer. Both throw
// std::runtime_error with a message for the user when nothing could be
// printed: a page too short for the results, or a printer (a PDF file) that
// cannot start the job.

// The job titles of the two prints.
inline const QString kResultsJobTitle = QStringLiteral("Results");
inline const QString kChartJobTitle = QStringLiteral("Chart");

// Readies the shared printer for the print dialog of the job `title`: sets
// the job's title and, while the printer prints to a PDF file, proposes the
// file `folder`/`title`.pdf unless the user named one of their own. Qt's
// dialog would otherwise offer a folder as the file. A name the previous job
// proposed counts as none, so the chart does not overwrite the report.
void PreparePrintJob(QPrinter& printer, const QString& title, const QString& folder);

// Prints the results text as the Results tab's Print does: the job titled
// "Results", the text's font scaled to the printer's vertical resolution, the
// title "Results" on the first page and every line exactly as it stands,
// neither wrapped nor shortened, at the rows of LayOutResultsPages.
void PrintResultsText(QPrinter& printer, const QString& text, const QFont& font);

// The drawing of PrintResultsText on any device with pages; `newPage` ends
// the page and starts the next, returning false when it cannot. Throws
// `cannotStart` when painting on the device cannot begin.
void PaintResultsPages(QPaintDevice& device, const QString& text, const QFont& font,
                       const std::function<bool()>& newPage, const QString& cannotStart);

// Prints the chart on one landscape page, then gives the printer back the
// orientation it had, so a later results print is not turned sideways.
void PrintChart(const PieChart& chart, QPrinter& printer);

// The same for any picture the chart code paints, laid out at `size`: the
// job titled `title`, a failure naming `what` ("data plot").
void PrintPictureLandscape(const std::function<void(QPainter&, const QRectF&)>& paint, QSize size,
                           QPrinter& printer, const QString& title, const QString& what);

} // namespace tulve
