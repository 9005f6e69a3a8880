#pragma once

#include <vector>

#include <QFont>
#include <QRect>
#include <QString>
#include <QStringList>

namespace tulve {

// The measures of the printed results, in the printer's device pixels: the
// results text's font scaled to the printer's vertical resolution, the line
// height (1.4 times the font, truncated) and the rows a page gives to text
// (the printable height in whole lines, less 4).
struct ResultsPageMetrics
{
    int FontPixels = 0;
    int LineHeight = 0;
    int RowsPerPage = 0;

    bool operator==(const ResultsPageMetrics&) const = default;
};

// Where one line of the results text is printed: its page, 0 for the first,
// and its row; the row's top edge lies at Row x LineHeight below the top of
// the printable area, and the line is drawn from its left edge.
struct PrintedRow
{
    int Page = 0;
    int Row = 0;

    bool operator==(const PrintedRow&) const = default;
};

// The printed results: the title "Results" centred in Title on the first page
// only, then every line of the text at its row, from row 5 on the first page
// and from row 4 on every later one, up to RowsPerPage.
//
// A page that cannot hold one row of text below the title (a line height of
// 0, or fewer than 5 rows per page) prints nothing: PageCount is 0 and Problem
// says why. Printing on it as the rows fall would divide by zero or run every
// line off the bottom of the page.
struct ResultsPages
{
    ResultsPageMetrics Metrics;
    QRect Title;
    std::vector<PrintedRow> Lines;
    int PageCount = 0;
    QString Problem;

    bool operator==(const ResultsPages&) const = default;
};

// The first row of text on the first page and on every later one.
inline constexpr int kFirstPageTextRow = 5;
inline constexpr int kLaterPageTextRow = 4;

// Font pixels = |points x verticalDpi / 72| rounded to the nearest integer;
// line height = 1.4 x font pixels truncated; rows per page = printableHeight
// div line height - 4 (0 when the line height is 0).
ResultsPageMetrics MeasureResultsPage(double fontPoints, int verticalDpi,
                                      int printableHeight) noexcept;

// The pages of a text of `lineCount` lines on a printable area `pageWidth`
// wide, measured by `metrics`.
ResultsPages LayOutResultsPages(const ResultsPageMetrics& metrics, int pageWidth, int lineCount);

// The lines a text prints as: none for an empty text, and no empty last line
// after a final line end, as the text's own save writes it; a carriage return
// ending a line (a text pasted from a Windows file) is its line end, not part
// of it. Everything else stands as it is, blanks included.
QStringList ResultsTextLines(const QString& text);

// The size in points of `font`; a font sized in pixels (as the results text's
// 11 pixels are) is measured at 96 pixels per inch and rounded to whole
// points, so 11 pixels are 8 points.
double FontPointSize(const QFont& font);

} // namespace tulve
