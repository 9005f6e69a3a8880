/*
 * Works out where the results text goes on paper, in whole rows, without drawing anything.
 * FontPointSize gives a size in points, the unit MeasureResultsPage takes; its measures and the
 * number of lines from ResultsTextLines are what LayOutResultsPages needs. A page that cannot hold
 * text comes back as a Problem, not an exception.
 */
#include "session/ResultsPages.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tulve {

namespace {

constexpr int kTitleLeft = 20;
constexpr int kRowsBelowText = 4;
constexpr double kScreenPixelsPerInch = 96.0;
constexpr double kPointsPerInch = 72.0;

// The nearest integer to `value`, halves away from zero, held within int.
int RoundToInt(double value) noexcept
{
    if (!std::isfinite(value))
        return 0;
    // The lower bound is -limit, not the smallest int, so std::abs in MeasureResultsPage cannot
    // overflow.
    const double limit = std::numeric_limits<int>::max();
    return static_cast<int>(std::lround(std::clamp(value, -limit, limit)));
}

} // namespace

ResultsPageMetrics MeasureResultsPage(double fontPoints, int verticalDpi,
                                      int printableHeight) noexcept
{
    ResultsPageMetrics metrics;
    metrics.FontPixels = std::abs(RoundToInt(fontPoints * verticalDpi / kPointsPerInch));
    // 1.4 x pixels in whole numbers: in floating point 1.4 x 5 may come out
    // a hair below 7 and truncate to 6.
    metrics.LineHeight = static_cast<int>(static_cast<long long>(metrics.FontPixels) * 14 / 10);
    // 8 points at 600 dpi are 66.67, so 67 pixels and a line height of 93; a height of 6600 holds
    // 70 such lines, which leaves 66 rows.
    if (metrics.LineHeight > 0)
        metrics.RowsPerPage = printableHeight / metrics.LineHeight - kRowsBelowText;
    return metrics;
}

ResultsPages LayOutResultsPages(const ResultsPageMetrics& metrics, int pageWidth, int lineCount)
{
    ResultsPages pages;
    pages.Metrics = metrics;
    if (metrics.LineHeight <= 0) {
        pages.Problem = QStringLiteral("Cannot print the results: at the printer's resolution the "
                                       "text would have no height.");
        return pages;
    }
    // The loop below breaks the page on equality, so with fewer than 4 rows it would never break.
    if (metrics.RowsPerPage < kFirstPageTextRow) {
        pages.Problem = QStringLiteral("Cannot print the results: the printer's page is too short "
                                       "for a line of text below the title.");
        return pages;
    }

    const int lineHeight = metrics.LineHeight;
    // From left 20 to the page's width, from one line height down to two.
    pages.Title = QRect(kTitleLeft, lineHeight, pageWidth - kTitleLeft, lineHeight);
    pages.Lines.reserve(static_cast<std::size_t>(std::max(lineCount, 0)));
    int page = 0;
    // The row advances before it is used, so the first line lands in row 5. With 66 rows per page,
    // page 0 takes 62 lines and the 63rd opens page 1 at row 4.
    int row = kLaterPageTextRow;
    for (int line = 0; line < lineCount; ++line) {
        if (row == metrics.RowsPerPage) {
            ++page;
            row = kLaterPageTextRow;
        } else {
            ++row;
        }
        pages.Lines.push_back({page, row});
    }
    // A text without lines still gets one page, for the title.
    pages.PageCount = page + 1;
    return pages;
}

QStringList ResultsTextLines(const QString& text)
{
    if (text.isEmpty())
        return {};
    // "a\r\n\r\n" splits into "a\r", "\r" and an empty piece; dropping the last and the carriage
    // returns leaves "a" and one blank line.
    QStringList lines = text.split(QLatin1Char('\n'));
    if (text.endsWith(QLatin1Char('\n')))
        lines.removeLast();
    for (QString& line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    return lines;
}

double FontPointSize(const QFont& font)
{
    // Qt reports a point size of -1 for a font sized in pixels.
    if (font.pointSizeF() > 0.0)
        return font.pointSizeF();
    return RoundToInt(font.pixelSize() * kPointsPerInch / kScreenPixelsPerInch);
}

} // namespace tulve
