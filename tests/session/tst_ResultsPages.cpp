// The arithmetic of the printed results: the font, line height and rows of a
// printer's page, and the page and row of every line of the text.

#include <QTest>

#include "session/ResultsPages.h"

using tulve::FontPointSize;
using tulve::LayOutResultsPages;
using tulve::MeasureResultsPage;
using tulve::PrintedRow;
using tulve::ResultsPageMetrics;
using tulve::ResultsPages;
using tulve::ResultsTextLines;

// Checks how a text becomes printed pages. MeasureResultsPage turns a font size, a resolution and
// a page height into metrics, LayOutResultsPages turns metrics, a page width and a line count into
// a title rectangle and one row per line, and ResultsTextLines gives the lines to be counted. A
// test with a _data slot runs once for each row of that slot's table. The metatype declarations
// let those tables carry the two structs as columns.
Q_DECLARE_METATYPE(tulve::ResultsPageMetrics)
Q_DECLARE_METATYPE(tulve::PrintedRow)

namespace {

// The designed printers: 8 points at 600 and at 300 pixels per inch, on
// pages of 11 printable inches.
const ResultsPageMetrics k600Dpi = MeasureResultsPage(8.0, 600, 6600);
// Rounding gives this page 67 rows against 66 at 600 dpi, so the two printers break pages at
// different lines.
const ResultsPageMetrics k300Dpi = MeasureResultsPage(8.0, 300, 3300);

} // namespace

// What QCOMPARE shows of the results.
namespace tulve {
// QCOMPARE finds these overloads through the namespace of their argument, so they have to stay in
// tulve. Qt Test frees the returned buffer.
char* toString(const PrintedRow& row)
{
    return QTest::toString(QStringLiteral("page %1 row %2").arg(row.Page).arg(row.Row));
}
char* toString(const ResultsPageMetrics& metrics)
{
    return QTest::toString(QStringLiteral("font %1 px, line %2 px, %3 rows per page")
                               .arg(metrics.FontPixels)
                               .arg(metrics.LineHeight)
                               .arg(metrics.RowsPerPage));
}
} // namespace tulve

class TestResultsPages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void PageIsMeasuredFromFontAndResolution_data();
    void PageIsMeasuredFromFontAndResolution();
    void LinesFillRowsAndBreakPages_data();
    void LinesFillRowsAndBreakPages();
    void EveryLineTakesTheNextRow();
    void TitleSpansFromLeft20ToThePageWidthInRow1();
    void PageWithoutRoomForTextPrintsNothing_data();
    void PageWithoutRoomForTextPrintsNothing();
    void TextLinesAreThoseTheTextShows_data();
    void TextLinesAreThoseTheTextShows();
    void FontInPixelsIsMeasuredAt96Dpi();
};

void TestResultsPages::PageIsMeasuredFromFontAndResolution_data()
{
    QTest::addColumn<double>("points");
    QTest::addColumn<int>("dpi");
    QTest::addColumn<int>("height");
    QTest::addColumn<ResultsPageMetrics>("expected");

    // 8 * 600 / 72 is 66.7, so 67 pixels, and 67 * 1.4 is 93.8, cut to 93. The height holds 6600 /
    // 93 = 70 whole lines; 4 of them are held back, which leaves 66 rows.
    QTest::addRow("600 dpi: 66.7 rounds up, 93.8 truncates")
        << 8.0 << 600 << 6600 << ResultsPageMetrics{67, 93, 66};
    // 3300 / 46 is 71 whole lines, less 4 is 67.
    QTest::addRow("300 dpi: 33.3 rounds down, 46.2 truncates")
        << 8.0 << 300 << 3300 << ResultsPageMetrics{33, 46, 67};
    QTest::addRow("the screen's 96 dpi gives the 11 pixels")
        << 8.0 << 96 << 1056 << ResultsPageMetrics{11, 15, 66};
    // Truncation would turn a product just under 7 into 6, so the exact case is pinned. Then 700 /
    // 7 - 4 = 96 rows.
    QTest::addRow("1.4 x 5 is 7 exactly") << 5.0 << 72 << 700 << ResultsPageMetrics{5, 7, 96};
    QTest::addRow("a negative resolution measures as its size")
        << 8.0 << -600 << 6600 << ResultsPageMetrics{67, 93, 66};
    // The row count is plain 0 here, not 0 less the 4 lines held back.
    QTest::addRow("no resolution: no line height, no division")
        << 8.0 << 0 << 6600 << ResultsPageMetrics{0, 0, 0};
}

void TestResultsPages::PageIsMeasuredFromFontAndResolution()
{
    QFETCH(double, points);
    QFETCH(int, dpi);
    QFETCH(int, height);
    QFETCH(ResultsPageMetrics, expected);
    QCOMPARE(MeasureResultsPage(points, dpi, height), expected);
}

void TestResultsPages::LinesFillRowsAndBreakPages_data()
{
    QTest::addColumn<ResultsPageMetrics>("metrics");
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("pages");
    QTest::addColumn<PrintedRow>("last");

    // Rows 5 to 66 on the first page (62 lines), 4 to 66 on later ones (63).
    QTest::addRow("600 dpi, empty text: the title's page") << k600Dpi << 0 << 1 << PrintedRow{};
    QTest::addRow("600 dpi, one line") << k600Dpi << 1 << 1 << PrintedRow{0, 5};
    QTest::addRow("600 dpi, 62 lines fill page 1") << k600Dpi << 62 << 1 << PrintedRow{0, 66};
    QTest::addRow("600 dpi, 63rd line opens page 2") << k600Dpi << 63 << 2 << PrintedRow{1, 4};
    // 62 lines on the first page and 63 on the second make 125.
    QTest::addRow("600 dpi, 125 lines fill page 2") << k600Dpi << 125 << 2 << PrintedRow{1, 66};
    QTest::addRow("600 dpi, 126th line opens page 3") << k600Dpi << 126 << 3 << PrintedRow{2, 4};
    QTest::addRow("300 dpi, 63 lines fill page 1") << k300Dpi << 63 << 1 << PrintedRow{0, 67};
    QTest::addRow("300 dpi, 64th line opens page 2") << k300Dpi << 64 << 2 << PrintedRow{1, 4};
    QTest::addRow("300 dpi, 27-line report") << k300Dpi << 27 << 1 << PrintedRow{0, 31};
}

void TestResultsPages::LinesFillRowsAndBreakPages()
{
    QFETCH(ResultsPageMetrics, metrics);
    QFETCH(int, lines);
    QFETCH(int, pages);
    QFETCH(PrintedRow, last);

    const ResultsPages printed = LayOutResultsPages(metrics, 4800, lines);
    QCOMPARE(printed.PageCount, pages);
    QVERIFY(printed.Problem.isEmpty());
    QCOMPARE(static_cast<int>(printed.Lines.size()), lines);
    // An empty text has no first or last row to read; the PrintedRow{} in its table row is a
    // filler that is not compared.
    if (lines > 0) {
        // The outer parentheses keep the comma inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(printed.Lines.front(), (PrintedRow{0, 5}));
        QCOMPARE(printed.Lines.back(), last);
    }
}

void TestResultsPages::EveryLineTakesTheNextRow()
{
    // The smallest page that prints: rows 5 and 6, then 4 to 6 on each page.
    const ResultsPages printed = LayOutResultsPages({10, 14, 6}, 500, 7);
    // The seven lines split 2 + 3 + 2. Comparing the whole list also catches a skipped or doubled
    // row that the first and last rows would not show.
    const std::vector<PrintedRow> expected = {{0, 5}, {0, 6}, {1, 4}, {1, 5},
                                              {1, 6}, {2, 4}, {2, 5}};
    QVERIFY(printed.Lines == expected);
    QCOMPARE(printed.PageCount, 3);
}

void TestResultsPages::TitleSpansFromLeft20ToThePageWidthInRow1()
{
    const QRect title = LayOutResultsPages(k600Dpi, 4800, 0).Title;
    QCOMPARE(title.left(), 20);
    // The sum is used because QRect::right() is one less than left() + width().
    QCOMPARE(title.left() + title.width(), 4800);
    // A row starts at its number times the line height, so row 1 spans 93 to 186.
    QCOMPARE(title.top(), 93);
    QCOMPARE(title.top() + title.height(), 2 * 93);
}

void TestResultsPages::PageWithoutRoomForTextPrintsNothing_data()
{
    QTest::addColumn<ResultsPageMetrics>("metrics");

    QTest::addRow("line height 0") << MeasureResultsPage(8.0, 0, 6600);
    // 0.1 * 300 / 72 is 0.42, which rounds to 0 pixels and so gives line height 0.
    QTest::addRow("font too small for a pixel") << MeasureResultsPage(0.1, 300, 3300);
    // 836 pixels are one short of a ninth line: 8 whole lines less 4 leave 4 rows, and the first
    // page's text needs row 5.
    QTest::addRow("4 rows: none for text on page 1") << MeasureResultsPage(8.0, 600, 8 * 93 + 92);
    QTest::addRow("fewer rows than the title's") << MeasureResultsPage(8.0, 600, 300);
    QTest::addRow("no page at all") << MeasureResultsPage(8.0, 600, 0);
}

void TestResultsPages::PageWithoutRoomForTextPrintsNothing()
{
    QFETCH(ResultsPageMetrics, metrics);
    const ResultsPages printed = LayOutResultsPages(metrics, 4800, 100);
    QCOMPARE(printed.PageCount, 0);
    QVERIFY(printed.Lines.empty());
    QVERIFY(printed.Problem.startsWith(QStringLiteral("Cannot print the results")));

    // One row more than the title needs prints again.
    if (metrics.LineHeight > 0) {
        // With 5 rows the first page takes one line, in row 5, and the next takes two, in rows 4
        // and 5, so 3 lines need 2 pages. Metrics with line height 0 are left out, as more rows
        // would not help them.
        const ResultsPageMetrics roomy{metrics.FontPixels, metrics.LineHeight, 5};
        QCOMPARE(LayOutResultsPages(roomy, 4800, 3).PageCount, 2);
    }
}

void TestResultsPages::TextLinesAreThoseTheTextShows_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");

    QTest::addRow("empty") << QString() << QStringList();
    // A line end closes its line and opens no further one, so a lone one gives a single empty
    // line.
    QTest::addRow("one line end") << QStringLiteral("\n") << QStringList{""};
    QTest::addRow("final line end") << QStringLiteral("a\n") << QStringList{"a"};
    QTest::addRow("no final line end") << QStringLiteral("a\nb") << QStringList{"a", "b"};
    QTest::addRow("blank lines and blanks kept")
        << QStringLiteral("  Mean  \n\n\n  x\n") << QStringList{"  Mean  ", "", "", "  x"};
    // The carriage return goes with the line feed; otherwise the middle line would be "\r" and not
    // empty.
    QTest::addRow("Windows line ends")
        << QStringLiteral("a\r\n\r\nb\r\n") << QStringList{"a", "", "b"};
}

void TestResultsPages::TextLinesAreThoseTheTextShows()
{
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    QCOMPARE(ResultsTextLines(text), lines);
}

void TestResultsPages::FontInPixelsIsMeasuredAt96Dpi()
{
    QFont pixels(QStringLiteral("Courier New"));
    pixels.setPixelSize(11);
    // 11 * 72 / 96 is 8.25, and the expected 8.0 shows that the fraction is dropped. A size set in
    // points, like the 10.5 below, keeps its fraction.
    QCOMPARE(FontPointSize(pixels), 8.0);
    QFont points(QStringLiteral("Courier New"));
    points.setPointSizeF(10.5);
    QCOMPARE(FontPointSize(points), 10.5);
}

// QFont needs a GUI application, which this main creates.
QTEST_MAIN(TestResultsPages)
#include "tst_ResultsPages.moc"
