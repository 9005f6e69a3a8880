// The printed uncertainty statement as a PDF: everything on its pages, every
// text extractable, and a table that fits the page's width.

#include <QPageLayout>
#include <QPageSize>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include "analysis/RobustAnova.h"
#include "analysis/UncertaintyRun.h"
#include "chart/StatementDocument.h"
#include "support/ExampleProjects.h"

using namespace tulve;

namespace {

// One word as placed on a page. The box is in points, with its origin at the page's top left
// corner and y growing downwards, so top() is the smaller y.
struct Word
{
    QRectF Box;
    QString Text;
    // Counts from 1: ReadWords stores the number of pages read so far, and a page's tag comes
    // before its words. The index into the page sizes is therefore Page - 1.
    int Page = 0;
};

// The words of a PDF with their boxes in points, as pdftotext (poppler-utils)
// finds them, and the pages' sizes.
bool ReadWords(const QByteArray& pdf, std::vector<Word>& words, std::vector<QSizeF>& pages)
{
    // The directory and the PDF in it are removed when this goes out of scope, on the early
    // returns too.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("statement.pdf"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size())
        return false;
    // Closing flushes what QFile still buffers. Without it pdftotext, a separate process, could
    // read a file that is cut short.
    file.close();
    QProcess extract;
    extract.start(QStringLiteral("pdftotext"),
                  {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    // waitForFinished() also returns false when the program could not be started, so a machine
    // without pdftotext ends here and not with an empty word list. The limit is one minute.
    if (!extract.waitForFinished(60000) || extract.exitCode() != 0)
        return false;
    const QString html = QString::fromUtf8(extract.readAllStandardOutput());
    // One pattern matches both kinds of tag, so that a single pass meets pages and words in
    // document order. Groups 1 and 2 are a page's size, 3 to 6 a word's corners and 7 its text.
    static const QRegularExpression tag(
        QStringLiteral("<page width=\"([0-9.]+)\" height=\"([0-9.]+)\">|<word xMin=\"([0-9.]+)\" "
                       "yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // In a match of the word alternative, group 1 took no part and is empty, which tells the
        // two tags apart.
        if (!m.captured(1).isEmpty()) {
            pages.emplace_back(m.captured(1).toDouble(), m.captured(2).toDouble());
            continue;
        }
        // The text is taken as it stands in the markup, so a character that is escaped there, such
        // as an ampersand, stays escaped in Word::Text.
        words.push_back({QRectF(QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()),
                                QPointF(m.captured(5).toDouble(), m.captured(6).toDouble())),
                         m.captured(7), static_cast<int>(pages.size())});
    }
    return !pages.empty();
}

// Computes a real statement from the example project and appends as many long warnings as the
// caller needs to fill pages. The unit set here is the "[mg/kg]" the test looks for in the PDF.
UncertaintyStatement LakeLead(std::size_t extraWarnings)
{
    UncertaintyRequest request;
    request.Settings.Resamples = 200;
    request.Unit = "mg/kg";
    UncertaintyStatement statement = *ComputeUncertaintyStatement(
        test::ExampleProject("lake-lead-12x3x2.prj"), 1.5, kConsistencyConstant, request);
    // The numbers start at 1 and run without gaps, because the test searches for each of them to
    // show that no warning was dropped at a page break.
    for (std::size_t i = 0; i < extraWarnings; ++i)
        statement.Warnings.push_back("Warning number " + std::to_string(i + 1) +
                                     " is long enough to wrap on the page, so that the pages "
                                     "fill and the document has to go on to the next page.");
    return statement;
}

} // namespace

class StatementDocumentTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void EveryWordStandsInsideTheMarginsOfItsPage_data();
    void EveryWordStandsInsideTheMarginsOfItsPage();
};

// The column "pages" is a lower bound: the test accepts a document with more pages than the row
// says.
void StatementDocumentTest::EveryWordStandsInsideTheMarginsOfItsPage_data()
{
    QTest::addColumn<int>("warnings");
    QTest::addColumn<int>("pageSize");
    QTest::addColumn<int>("pages");
    QTest::newRow("A4, one page") << 0 << int(QPageSize::A4) << 1;
    QTest::newRow("A4, warnings to a second page") << 40 << int(QPageSize::A4) << 2;
    QTest::newRow("A5, the table narrower than the page") << 0 << int(QPageSize::A5) << 2;
}

void StatementDocumentTest::EveryWordStandsInsideTheMarginsOfItsPage()
{
    QFETCH(int, warnings);
    QFETCH(int, pageSize);
    QFETCH(int, pages);
    const UncertaintyStatement statement = LakeLead(static_cast<std::size_t>(warnings));
    // The layout asks for landscape on purpose; the test then expects the first page to be taller
    // than wide.
    const QPageLayout layout(QPageSize(static_cast<QPageSize::PageSizeId>(pageSize)),
                             QPageLayout::Landscape, QMarginsF(15, 15, 15, 15),
                             QPageLayout::Millimeter);
    const QByteArray pdf = StatementPdf({{&statement}}, QStringLiteral("Statement"), layout);
    QVERIFY(pdf.startsWith("%PDF-"));
    std::vector<Word> words;
    std::vector<QSizeF> sizes;
    QVERIFY2(ReadWords(pdf, words, sizes), "pdftotext (poppler-utils) is needed");
    QVERIFY2(int(sizes.size()) >= pages, qPrintable(QString::number(sizes.size())));
    // Turned upright whatever the layout asked.
    QVERIFY(sizes[0].height() > sizes[0].width());

    // 15 mm are 15 / 25.4 * 72 = 42.52 points. One point is taken off as tolerance, so a word may
    // start at 41.52 points from the edge.
    const double margin = 15 / 25.4 * 72 - 1;
    QString text;
    for (const Word& word : words) {
        const QSizeF& page = sizes[std::size_t(word.Page - 1)];
        QVERIFY2(word.Box.left() >= margin && word.Box.right() <= page.width() - margin &&
                     word.Box.top() >= margin && word.Box.bottom() <= page.height() - margin,
                 qPrintable(word.Text));
        // Joining the words with one space makes a phrase searchable even where it wraps to the
        // next line, since a line break leaves no trace in the word list.
        text += word.Text + QLatin1Char(' ');
    }
    // Nothing is lost at a page's end, and the table's texts are whole words:
    // columns drawn too close would run their texts together.
    for (int i = 1; i <= warnings; ++i)
        QVERIFY2(text.contains(QStringLiteral("Warning number %1 is").arg(i)), qPrintable(text));
    // "Classical Measurement 2.868" is found only if the cells of that row come out as separate
    // words directly after one another.
    for (const QString& expected :
         {QStringLiteral("Graybill-Wang MLS sum"), QStringLiteral("Classical Measurement 2.868"),
          QStringLiteral("[mg/kg]"), QStringLiteral("Fitness for purpose (robust)"),
          QStringLiteral("Whiskers:")})
        QVERIFY2(text.contains(expected), qPrintable(expected));
}

// Laying out text needs fonts, and these need a GUI application object, which this macro creates
// before the tests run.
QTEST_MAIN(StatementDocumentTest)
#include "StatementDocumentTest.moc"
