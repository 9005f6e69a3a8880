// File > Print and Print Setup as a user tries them: the results text on its
// pages, the chart on its landscape page, nothing from the Data tab, to PDF
// files in a temporary folder; and the drawing of the results pages on a
// device that records where each text went.

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <map>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontInfo>
#include <QMessageBox>
#include <QPageLayout>
#include <QPageSize>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "MainFormFixture.h"
#include "app/Printing.h"
#include "app/QtPrompts.h"

using tulve::PromptKind;

namespace {

// A PDF file's pages: how many, and whether each is wider than high.
struct PdfPages
{
    // Stays 0 for a file that does not begin with "%PDF", so a caller cannot tell such a file from
    // a PDF without pages.
    int Count = 0;
    // One entry per page box matched, in file order. Comparing the whole list therefore checks the
    // number of boxes as well as their direction.
    QList<bool> Landscape;
};

PdfPages ReadPdfPages(const QString& path)
{
    const QByteArray pdf = MainFormFixture::ReadFile(path);
    PdfPages pages;
    if (!pdf.startsWith("%PDF"))
        return pages;
    // The page tree's own node is typed "/Pages", so the character after "/Page" must not be an
    // "s". Without that, a one-page file would count as two.
    static const QRegularExpression page(R"(/Type\s*/Page[^s])");
    for (auto it = page.globalMatch(QString::fromLatin1(pdf)); it.hasNext(); it.next())
        ++pages.Count;
    static const QRegularExpression box(R"(/MediaBox \[0 0 ([\d.]+) ([\d.]+)\])");
    for (auto it = box.globalMatch(QString::fromLatin1(pdf)); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        // A box of 612 by 792 gives false and one of 792 by 612 gives true; a square one counts as
        // not landscape.
        pages.Landscape << (match.captured(1).toDouble() > match.captured(2).toDouble());
    }
    return pages;
}

// The decompressed streams of a PDF file (the pages' drawing, the fonts),
// which unlike the file hold no date.
QList<QByteArray> PdfStreams(const QString& path)
{
    const QByteArray pdf = MainFormFixture::ReadFile(path);
    static const QRegularExpression stream(R"(stream\r?\n)");
    QList<QByteArray> streams;
    for (auto it = stream.globalMatch(QString::fromLatin1(pdf)); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        // Latin-1 turns each byte into exactly one character, so an offset found in the converted
        // string is also valid in the raw bytes.
        const qsizetype begin = match.capturedEnd();
        const qsizetype end = pdf.indexOf("endstream", begin);
        if (end < 0)
            break;
        const QByteArray data = pdf.mid(begin, end - begin);
        // qUncompress wants zlib data (0x78 first) behind a 4-byte size, and
        // grows a size that is too small.
        streams << (data.startsWith('\x78') ? qUncompress(QByteArray("\0\0\x10\0", 4) + data)
                                            : data);
    }
    return streams;
}

// As if the user chose "Print to File (PDF)" at 600 dots per inch on US
// Letter without margins: the designed 600 dpi printer, 11 inches high.
tulve::ScriptedWindowPrompts::PrinterChoice PdfAt600Dpi(const QString& path)
{
    // The path is captured by value because the returned function is called after this one has
    // returned, when the prompt is answered.
    return [path](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        printer.setResolution(600);
        printer.setPageSize(QPageSize(QPageSize::Letter));
        // Without margins the printable height is the whole sheet, 11 x 600 = 6600 pixels, on
        // which the row counts of the page tests rest.
        printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
    };
}

// Joins with newlines but puts none after the last line, so the text has exactly `count` lines and
// a page count can be worked out from it. A count of 0 gives an empty string.
QString NumberedLines(int count)
{
    QStringList lines;
    for (int line = 1; line <= count; ++line)
        lines << QStringLiteral("line %1").arg(line);
    return lines.join(QLatin1Char('\n'));
}

// A page of `size` device pixels at `dpi` that keeps every text drawn on it:
// its page, its baseline's left end, its text and its font.
class RecordingPage : public QPaintDevice
{
public:
    struct Text
    {
        int Page;
        QPointF Baseline;
        QString Text;
        QFont Font;
    };

    // The engine keeps a pointer back to this page, so it lives inside the page as a member and
    // has the same lifetime.
    RecordingPage(QSize size, int dpi) : m_size(size), m_dpi(dpi), m_engine(this) {}

    QPaintEngine* paintEngine() const override { return &m_engine; }
    // Only moves the index that later texts are stored under; texts already recorded stay. It
    // always reports success, so the painting code under test never sees a failed page change
    // here.
    bool NewPage()
    {
        ++m_page;
        return true;
    }
    const QList<Text>& Texts() const { return m_texts; }
    // The index starts at 0 and the first page exists before any NewPage, hence the 1 added.
    int Pages() const { return m_page + 1; }

protected:
    // QPainter and the font code size their output from these answers, so pixels, millimetres and
    // dots per inch have to agree with each other.
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return m_size.width();
        case PdmHeight:
            return m_size.height();
        case PdmWidthMM:
            // An inch is 25.4 mm, written as 254/10 to stay in integers: 4800 pixels at 600 dpi
            // give 4800 * 254 / 6000 = 203 mm, rounded down.
            return m_size.width() * 254 / (10 * m_dpi);
        case PdmHeightMM:
            return m_size.height() * 254 / (10 * m_dpi);
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return m_dpi;
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return INT_MAX;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return static_cast<int>(devicePixelRatioFScale());
        default:
            return QPaintDevice::metric(metric);
        }
    }

private:
    class Engine : public QPaintEngine
    {
    public:
        // Claiming all features keeps QPainter from emulating any of them, so text arrives as text
        // items and not as shapes or pixmaps.
        explicit Engine(RecordingPage* page) : QPaintEngine(AllFeatures), m_page(page) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        // Painter state is dropped, so recorded positions are in the painter's own coordinates; a
        // transform set on the painter would not show in them.
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawTextItem(const QPointF& baseline, const QTextItem& item) override
        {
            // One drawn line may arrive as several items, so a reader of the list has to join the
            // items that share a page and a baseline.
            m_page->m_texts.push_back({m_page->m_page, baseline, item.text(), item.font()});
        }
        Type type() const override { return User; }

    private:
        RecordingPage* m_page;
    };

    QSize m_size;
    int m_dpi;
    // Mutable because paintEngine() is const in QPaintDevice yet has to return a pointer through
    // which the engine can be changed.
    mutable Engine m_engine;
    int m_page = 0;
    QList<Text> m_texts;
};

} // namespace

// Qt Test runs each private slot as a test, once per row of the slot of the same name ending in
// _data, and calls cleanup() after every row. Tests of the main window build it through
// RunWorkedExample and script the prompt's answer before triggering an action, because the prompt
// is asked during the trigger. The remaining tests call the painting code or the real dialogs
// directly.
class TestPrinting : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup();

    void CancelledPrintPrintsNothing_data();
    void CancelledPrintPrintsNothing();
    void ResultsTabPrintsTheTextOnItsPages_data();
    void ResultsTabPrintsTheTextOnItsPages();
    void PrintSetupChoosesThePrinterPrintUses();
    void PrintToFileOffersAFileNamedForTheJob();
    void ChartPrintsOneLandscapePageAndLeavesPortrait();
    void DataTabAndClosedStatePrintNothing();
    void PrintThatCannotBeDoneSaysWhy_data();
    void PrintThatCannotBeDoneSaysWhy();
    void ResultsPagesCarryEveryLineExactlyBelowTheTitle();
    void QtDialogsKeepTheChosenPdfFile_data();
    void QtDialogsKeepTheChosenPdfFile();
    void PrintToFileWritesAsEverySaveDoes_data();
    void PrintToFileWritesAsEverySaveDoes();
    void PrintDialogRefusesAPipeWithoutOpeningIt_data();
    void PrintDialogRefusesAPipeWithoutOpeningIt();

private:
    // A window with the worked example run, on `page`.
    TMainForm& RunWorkedExample(TMainForm::Page page);

    MainFormFixture m_fixture;
};

// Runs after every row, also after those that never called Create, so Destroy has to cope with a
// fixture that has no window. Whatever problems it returns fail the row.
void TestPrinting::cleanup()
{
    const QStringList problems = m_fixture.Destroy();
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
}

// Creates the window, types the example and runs it before choosing the tab, so there are results
// to print. Any page other than Results selects the chart. The reference is to the fixture's
// window and must not be used after cleanup().
TMainForm& TestPrinting::RunWorkedExample(TMainForm::Page page)
{
    m_fixture.Create();
    TMainForm& form = m_fixture.Form();
    m_fixture.Type(kWorkedExample);
    form.RunButton->trigger();
    form.PageControl1->setCurrentWidget(page == TMainForm::Page::Results ? form.ResultsSheet
                                                                         : form.ChartSheet);
    return form;
}

void TestPrinting::CancelledPrintPrintsNothing_data()
{
    QTest::addColumn<TMainForm::Page>("page");
    QTest::addRow("Results") << TMainForm::Page::Results;
    QTest::addRow("Chart") << TMainForm::Page::Chart;
}

void TestPrinting::CancelledPrintPrintsNothing()
{
    QFETCH(TMainForm::Page, page);
    TMainForm& form = RunWorkedExample(page);
    const QString pdf = m_fixture.Path("printed.pdf");
    // The printer is aimed at a file beforehand, so a print that ignored the cancel would leave
    // that file behind to be found.
    PdfAt600Dpi(pdf)(form.Printer());

    m_fixture.Prompts().AnswerPrint(false);
    form.FilePrintButton->trigger();
    QCOMPARE(m_fixture.Prompts().Last().Kind, PromptKind::Print);
    QVERIFY(!QFileInfo::exists(pdf));
    // Matters most for the Chart row: a cancelled chart print must not leave the printer turned to
    // landscape.
    QCOMPARE(form.Printer().pageLayout().orientation(), QPageLayout::Portrait);
}

void TestPrinting::ResultsTabPrintsTheTextOnItsPages_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("pages");

    // 600 dpi on 11 inches: rows 5 to 66 on the first page, 4 to 66 later.
    QTest::addRow("empty: the title alone") << QString() << 1;
    // Rows 5 to 66 are 66 - 5 + 1 = 62 lines, the exact capacity of the first page; the next row
    // adds one line to cross that limit.
    QTest::addRow("62 lines fill one page") << NumberedLines(62) << 1;
    QTest::addRow("the 63rd opens a second") << NumberedLines(63) << 2;
    // The first page takes 62 lines and later ones 63 each: 62 + 63 + 63 = 188, which leaves 12
    // lines for a fourth page.
    QTest::addRow("200 lines") << NumberedLines(200) << 4;
}

void TestPrinting::ResultsTabPrintsTheTextOnItsPages()
{
    QFETCH(QString, text);
    QFETCH(int, pages);
    TMainForm& form = RunWorkedExample(TMainForm::Page::Results);
    // Replaces the example's report, so that the row's text alone decides the number of pages.
    form.Memo1->setPlainText(text);
    const QString pdf = m_fixture.Path("results.pdf");

    m_fixture.Prompts().AnswerPrint(true, PdfAt600Dpi(pdf));
    form.FilePrint->trigger();
    // Checks that the scripted choice reached the form's own printer; at another height the
    // expected page counts would not hold.
    QCOMPARE(form.Printer().height(), 6600);
    QCOMPARE(form.Printer().docName(), QStringLiteral("Results"));
    const PdfPages printed = ReadPdfPages(pdf);
    QCOMPARE(printed.Count, pages);
    QCOMPARE(printed.Landscape, QList<bool>(pages, false));
}

void TestPrinting::PrintSetupChoosesThePrinterPrintUses()
{
    TMainForm& form = RunWorkedExample(TMainForm::Page::Results);
    const QString pdf = m_fixture.Path("Results/report.pdf");

    m_fixture.Prompts().AnswerPrintSetup(true, PdfAt600Dpi(pdf));
    form.FilePrintSetup->trigger();
    // This answer makes no choice of its own, so the file can only come from what Print Setup left
    // on the printer.
    m_fixture.Prompts().AnswerPrint(true);
    form.FilePrintButton->trigger();

    const QList<tulve::AskedPrompt>& asked = m_fixture.Prompts().Asked();
    QCOMPARE(asked.size(), 2);
    // Both prompts must be given the same printer object; a copy in either place would lose the
    // choice.
    QCOMPARE(asked[0].Printer, asked[1].Printer);
    QCOMPARE(ReadPdfPages(pdf).Count, 1); // the 27-line report
}

void TestPrinting::PrintToFileOffersAFileNamedForTheJob()
{
    TMainForm& form = RunWorkedExample(TMainForm::Page::Results);
    // "Print to File (PDF)" chosen before, with no file named yet.
    form.Printer().setOutputFormat(QPrinter::PdfFormat);
    QString offered;
    // Notes the file name already on the printer when the prompt opens and changes nothing, as a
    // user does who accepts the offer. It writes to `offered` by reference, so each print
    // overwrites the name before.
    const auto acceptOffer = [&offered](QPrinter& printer) { offered = printer.outputFileName(); };

    m_fixture.Prompts().AnswerPrint(true, acceptOffer);
    form.FilePrint->trigger();
    QCOMPARE(QFileInfo(offered), QFileInfo(m_fixture.Path("Results/Results.pdf")));
    QCOMPARE(ReadPdfPages(offered).Count, 1);

    form.PageControl1->setCurrentWidget(form.ChartSheet);
    // The name offered for the results job was never chosen by the user, so it must give way to
    // one for the chart.
    m_fixture.Prompts().AnswerPrint(true, acceptOffer);
    form.FilePrint->trigger();
    QCOMPARE(QFileInfo(offered), QFileInfo(m_fixture.Path("Results/Chart.pdf")));
    QCOMPARE(ReadPdfPages(offered).Landscape, QList<bool>{true});

    // A file the user named is offered again, whatever the job.
    m_fixture.Prompts().AnswerPrint(
        true, [&](QPrinter& printer) { printer.setOutputFileName(m_fixture.Path("mine.pdf")); });
    form.FilePrint->trigger();
    form.PageControl1->setCurrentWidget(form.ResultsSheet);
    m_fixture.Prompts().AnswerPrint(true, acceptOffer);
    form.FilePrint->trigger();
    QCOMPARE(QFileInfo(offered), QFileInfo(m_fixture.Path("mine.pdf")));
    // The chart was printed to this same file just before, in landscape; a portrait page shows
    // that the results replaced it.
    QCOMPARE(ReadPdfPages(offered).Landscape, QList<bool>{false});
}

void TestPrinting::ChartPrintsOneLandscapePageAndLeavesPortrait()
{
    TMainForm& form = RunWorkedExample(TMainForm::Page::Results);
    // Prints the results with the same choices each time, apart from the file name, so a
    // difference between the two outputs must come from the chart printed between them.
    const auto printResults = [&](const QString& name) {
        const QString path = m_fixture.Path(name);
        m_fixture.Prompts().AnswerPrint(true, PdfAt600Dpi(path));
        form.FilePrint->trigger();
        return path;
    };
    const QString before = printResults(QStringLiteral("before.pdf"));

    form.PageControl1->setCurrentWidget(form.ChartSheet);
    const QString chartPdf = m_fixture.Path("chart.pdf");
    m_fixture.Prompts().AnswerPrint(true, PdfAt600Dpi(chartPdf));
    form.FilePrint->trigger();
    const PdfPages chart = ReadPdfPages(chartPdf);
    QCOMPARE(chart.Count, 1);
    QCOMPARE(chart.Landscape, QList<bool>{true});
    QCOMPARE(form.Printer().pageLayout().orientation(), QPageLayout::Portrait);

    // The next results print is drawn exactly as the one before the chart:
    // neither turned nor scaled by what the chart left on the printer.
    form.PageControl1->setCurrentWidget(form.ResultsSheet);
    const QString after = printResults(QStringLiteral("after.pdf"));
    QCOMPARE(ReadPdfPages(after).Landscape, QList<bool>{false});
    QCOMPARE(PdfStreams(after), PdfStreams(before));
}

void TestPrinting::DataTabAndClosedStatePrintNothing()
{
    TMainForm& form = RunWorkedExample(TMainForm::Page::Results);
    const QString pdf = m_fixture.Path("printed.pdf");
    PdfAt600Dpi(pdf)(form.Printer());
    // Empties the record of prompts, so the check at the end covers only the calls made from here
    // on.
    m_fixture.Prompts().ClearAsked();

    // Disabled there, so the handler is called as only the program could.
    form.PageControl1->setCurrentWidget(form.DataSheet);
    QVERIFY(!form.FilePrint->isEnabled());
    form.FilePrintClick();
    form.FileCloseClick();
    // With the state closed there is no active page, which gives the handler a second case to
    // ignore besides the Data tab.
    QCOMPARE(form.ActivePage(), TMainForm::Page::None);
    form.FilePrintClick();

    QVERIFY(m_fixture.Prompts().Asked().isEmpty());
    QVERIFY(!QFileInfo::exists(pdf));
}

void TestPrinting::PrintThatCannotBeDoneSaysWhy_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QSizeF>("paper");
    QTest::addColumn<QString>("message");

    // 60 points at 600 dpi are 60 / 72 * 600 = 500 pixels, little more than five rows of 93, which
    // the heading rows use up.
    QTest::addRow("page too short for a line of text")
        << QStringLiteral("short.pdf") << QSizeF(200, 60)
        << QStringLiteral("Cannot print the results: the printer's page is too short");
    // 612 by 792 points is US Letter, so the paper is fine and only the folder can stop this
    // print. The expected text ends at the opening quote because the path after it differs from
    // run to run.
    QTest::addRow("PDF in a missing folder")
        << QStringLiteral("missing/results.pdf") << QSizeF(612, 792)
        << QStringLiteral("Cannot print the results to \"");
}

void TestPrinting::PrintThatCannotBeDoneSaysWhy()
{
    QFETCH(QString, file);
    QFETCH(QSizeF, paper);
    QFETCH(QString, message);
    TMainForm& form = RunWorkedExample(TMainForm::Page::Results);
    const QString pdf = m_fixture.Path(file);

    m_fixture.Prompts().AnswerPrint(true, [&](QPrinter& printer) {
        PdfAt600Dpi(pdf)(printer);
        // Has to come after PdfAt600Dpi, which sets Letter and would otherwise undo the row's
        // paper size.
        printer.setPageSize(QPageSize(paper, QPageSize::Point));
    });
    m_fixture.Prompts().ExpectError();
    form.FilePrint->trigger();
    QVERIFY2(m_fixture.Prompts().Last().Text.startsWith(message),
             qPrintable(m_fixture.Prompts().Last().Text));
    QVERIFY(!QFileInfo::exists(pdf));
}

// Paints onto the recording page directly, without a window or printer, then rebuilds the lines
// from the recorded pieces and compares text, order, font and position.
void TestPrinting::ResultsPagesCarryEveryLineExactlyBelowTheTitle()
{
    // Blank lines, leading and inner blanks, and a line wider than the page.
    QStringList lines;
    for (int line = 1; line <= 70; ++line)
        lines << (line % 10 == 0
                      ? QString()
                      : QStringLiteral("  %1   Geochemical  1.2345678E+000  ").arg(line));
    lines[40] = QString(400, QLatin1Char('x'));
    RecordingPage page(QSize(4800, 6600), 600);
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::Monospace);
    // Deliberately not the printed size: the pages must come out at 8 points whatever size the
    // given font has.
    font.setPixelSize(11);
    tulve::PaintResultsPages(
        page, lines.join(QLatin1Char('\n')) + QLatin1Char('\n'), font,
        [&page] { return page.NewPage(); }, QStringLiteral("cannot start"));

    // The texts drawn on one baseline of a page, joined left to right.
    std::map<std::pair<int, double>, QList<RecordingPage::Text>> runs;
    // The key orders runs by page and then from top to bottom, so walking the map gives the lines
    // in reading order, the title first.
    for (const RecordingPage::Text& text : page.Texts())
        runs[{text.Page, text.Baseline.y()}].push_back(text);
    QStringList drawn;
    QList<std::pair<int, double>> baselines;
    for (auto& [at, texts] : runs) {
        std::sort(texts.begin(), texts.end(),
                  [](const auto& a, const auto& b) { return a.Baseline.x() < b.Baseline.x(); });
        QString joined;
        for (const RecordingPage::Text& text : texts)
            joined += text.Text;
        drawn << joined;
        baselines << at;
        QVERIFY2(QFontInfo(texts.front().Font).fixedPitch(), qPrintable(joined));
        // 8 points are 8 / 72 of an inch, at 600 dpi 66.7 pixels, rounded to 67.
        QCOMPARE(texts.front().Font.pixelSize(), 67); // 8 points at 600 dpi
    }

    QCOMPARE(page.Pages(), 2);
    QCOMPARE(drawn.first(), QStringLiteral("Results"));
    const QList<RecordingPage::Text> title = runs.begin()->second;
    QCOMPARE(title.front().Page, 0);
    const double titleWidth = QFontMetricsF(title.front().Font).horizontalAdvance("Results");
    // The title is centred between a left edge at 20 and the right edge at 4800, so its middle
    // lies at 2410; two pixels are allowed for rounding and font metrics.
    QVERIFY(std::abs(title.front().Baseline.x() + titleWidth / 2 - (20 + 4800) / 2.0) < 2.0);

    // Blank lines draw nothing; every other line is drawn once, as it stands,
    // in order, below the title with three rows between.
    QStringList expected{QStringLiteral("Results")};
    for (const QString& line : lines)
        if (!line.isEmpty())
            expected << line;
    QCOMPARE(drawn, expected);
    const double lineHeight = 93;
    // Four row heights, 372 pixels, from the title's baseline to the first line's leave three
    // empty rows between.
    QVERIFY(baselines[1].second - baselines[0].second >= 4 * lineHeight);
    for (qsizetype at = 1; at < baselines.size(); ++at) {
        // Three rows at the foot stay free: no baseline may reach 6600 - 279 = 6321.
        QVERIFY(baselines[at].second < 6600 - 3 * lineHeight);
        // Only neighbours on the same page are compared, since the position starts over on a new
        // page. A skipped blank line makes the gap larger, hence "at least".
        if (baselines[at].first == baselines[at - 1].first)
            QVERIFY(baselines[at].second - baselines[at - 1].second >= lineHeight);
    }
    // Page 2 begins at row 4, with nothing above it: no title, no number.
    const auto second = std::find_if(baselines.begin(), baselines.end(),
                                     [](const auto& at) { return at.first == 1; });
    QVERIFY(second != baselines.end());
    // Counting rows from 0, row 4 spans 372 to 465 pixels, and the page's first baseline must fall
    // inside it.
    QVERIFY(second->second > 4 * lineHeight && second->second < 5 * lineHeight);
}

void TestPrinting::QtDialogsKeepTheChosenPdfFile_data()
{
    QTest::addColumn<bool>("setup");
    QTest::addRow("Print") << false;
    QTest::addRow("Print Setup") << true;
}

void TestPrinting::QtDialogsKeepTheChosenPdfFile()
{
    // The real dialogs, accepted as they open: a PDF file chosen before is
    // still the printer afterwards, so Print Setup cannot lose it.
    QFETCH(bool, setup);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString file = QDir::temp().filePath(QStringLiteral("tulve-kept.pdf"));
    printer.setOutputFileName(file);
    tulve::QtPrompts prompts;
    // The dialog call below blocks in its own event loop, so the accepting step is queued first
    // and runs from within that loop, once the dialog is the active modal widget.
    QTimer::singleShot(0, [] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->accept();
    });
    QVERIFY(setup ? prompts.PrintSetup(printer) : prompts.Print(printer));
    QCOMPARE(printer.outputFormat(), QPrinter::PdfFormat);
    QCOMPARE(printer.outputFileName(), file);
}

// The targets that a save refuses or must keep whole, printed to as a PDF.
void TestPrinting::PrintToFileWritesAsEverySaveDoes_data()
{
    QTest::addColumn<TMainForm::Page>("page");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("message"); // empty: printed

    const auto results = TMainForm::Page::Results;
    // Qt Test stores a plain string literal as a QString, which matches the column's type.
    QTest::addRow("over an old PDF") << results << "old" << QString();
    QTest::addRow("through a link, which stays") << results << "link" << QString();
    QTest::addRow("chart over an old PDF") << TMainForm::Page::Chart << "old" << QString();
    QTest::addRow("named pipe") << results << "pipe"
                                << "it is a named pipe, not a regular file";
    QTest::addRow("chart to a named pipe") << TMainForm::Page::Chart << "pipe"
                                           << "it is a named pipe, not a regular file";
    QTest::addRow("link to a device") << results << "device"
                                      << "a device";
    QTest::addRow("folder") << results << "folder"
                            << "it is a folder";
    QTest::addRow("write-protected PDF") << results << "protected"
                                         << "is write-protected";
    // A file size limit fails the write part way, as a full disk does.
    QTest::addRow("full disk keeps the old PDF") << results << "full"
                                                 << "File too large";
}

void TestPrinting::PrintToFileWritesAsEverySaveDoes()
{
    QFETCH(TMainForm::Page, page);
    QFETCH(QString, target);
    QFETCH(QString, message);
    TMainForm& form = RunWorkedExample(page);
    const QString folder = m_fixture.Path("Printed");
    QVERIFY(QDir().mkpath(folder));
    const QString pdf = folder + QStringLiteral("/out.pdf");
    const QString real = folder + QStringLiteral("/real.pdf");
    // Begins like a PDF but holds no page object, so ReadPdfPages counts 0 in it; a count of 1
    // afterwards means the file was really replaced.
    const QByteArray old("%PDF-1.4 an old print\n");
    auto writeOld = [&old](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(old) == old.size();
    };
    // A reader holds the pipe open, so an unguarded open would not wait but
    // write into it.
    int reader = -1;
    if (target == "old" || target == "full" || target == "protected") {
        QVERIFY(writeOld(pdf));
        if (target == "protected")
            QVERIFY(QFile::setPermissions(pdf, QFile::ReadOwner | QFile::ReadGroup));
    } else if (target == "link") {
        QVERIFY(writeOld(real));
        // The printer is given the link's path while the old content lies in the real file, so the
        // two can be checked apart.
        QVERIFY(QFile::link(real, pdf));
    } else if (target == "pipe") {
        QCOMPARE(::mkfifo(QFile::encodeName(pdf).constData(), 0600), 0);
        // Without O_NONBLOCK, opening a pipe for reading waits until somebody opens it for
        // writing, and the test would hang here.
        reader = ::open(QFile::encodeName(pdf).constData(), O_RDONLY | O_NONBLOCK);
        QVERIFY(reader >= 0);
    } else if (target == "device") {
        QVERIFY(QFile::link(QStringLiteral("/dev/null"), pdf));
    } else if (target == "folder") {
        QVERIFY(QDir().mkpath(pdf));
    }

    m_fixture.Prompts().AnswerPrint(true, PdfAt600Dpi(pdf));
    if (!message.isEmpty())
        m_fixture.Prompts().ExpectError();
    // By default this signal ends the process when a write passes the size limit. Ignored, the
    // write fails with the "File too large" error that the row expects.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved = {};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    if (target == "full") {
        rlimit limited = saved;
        // Only the soft limit is lowered, because a process without privileges could not raise the
        // hard one again. 2048 bytes are too few for the new PDF.
        limited.rlim_cur = 2048;
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    }
    form.FilePrint->trigger();
    ::setrlimit(RLIMIT_FSIZE, &saved);
    // Limit and signal are restored before the checks below, since a failing check returns from
    // the function at once.
    std::signal(SIGXFSZ, previous);
    char drained[64];
    // Only a positive count means that something was written: read gives 0 when no writer has the
    // pipe open and -1 when one has but sent nothing. The pipe must be read before it is closed.
    const bool pipeGotBytes = reader >= 0 && ::read(reader, drained, sizeof drained) > 0;
    if (reader >= 0)
        ::close(reader);

    // The System filter is needed for pipes and devices to be listed, and Hidden for a leftover
    // whose name starts with a dot.
    QStringList left = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                              QDir::NoDotAndDotDot);
    left.sort();
    if (message.isEmpty()) {
        const QString written = target == "link" ? real : pdf;
        // Saving through a link must fill the file it points to and leave the link a link, not put
        // a regular file in its place.
        QVERIFY(QFileInfo(pdf).isSymLink() == (target == "link"));
        QCOMPARE(ReadPdfPages(written).Count, 1);
        QCOMPARE(ReadPdfPages(written).Landscape.constFirst(), page == TMainForm::Page::Chart);
        // Just the target remains, plus the real file in the link case; one entry more would be a
        // leftover of the save.
        QCOMPARE(left.size(), target == "link" ? 2 : 1);
        return;
    }
    const QString shown = m_fixture.Prompts().Last().Text;
    QVERIFY2(shown.startsWith(QStringLiteral("Cannot print the ")) && shown.contains(pdf) &&
                 shown.contains(message),
             qPrintable(shown));
    QVERIFY(!pipeGotBytes);
    QCOMPARE(left, QStringList{QStringLiteral("out.pdf")}); // no temporary file stays
    // In both cases the refused or broken-off print must leave the old bytes exactly as they were.
    if (target == "full" || target == "protected")
        QCOMPARE(MainFormFixture::ReadFile(pdf), old);
    // The pipe must still be there and still be a pipe, not replaced by a regular PDF.
    if (target == "pipe")
        QVERIFY(!QFileInfo(pdf).isFile() && QFileInfo(pdf).exists());
}

void TestPrinting::PrintDialogRefusesAPipeWithoutOpeningIt_data()
{
    QTest::addColumn<bool>("setup");
    QTest::addRow("Print") << false;
    QTest::addRow("Print Setup") << true;
}

void TestPrinting::PrintDialogRefusesAPipeWithoutOpeningIt()
{
    QFETCH(bool, setup);
    // Qt's print dialog opens the file it is given on OK to test it; a pipe
    // with no reader would hang it there. A reader holds this one open, so an
    // unguarded dialog asks to overwrite it instead of refusing it.
    const QString pipe = QDir::temp().filePath(
        QStringLiteral("tulve-print-pipe-%1.pdf").arg(QCoreApplication::applicationPid()));
    // mkfifo fails if the name exists, so a leftover from an earlier run with the same process id
    // is removed first.
    QFile::remove(pipe);
    QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const int reader = ::open(QFile::encodeName(pipe).constData(), O_RDONLY | O_NONBLOCK);
    QVERIFY(reader >= 0);

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pipe);
    tulve::QtPrompts prompts;
    QString warned;
    // Runs inside the print dialog's event loop and plays the user: it presses OK, has the warning
    // read and closed, and then leaves the dialog.
    QTimer::singleShot(0, [&warned] {
        auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr)
            return;
        // Queued before the click, because the click does not return while the warning box is
        // open; this step runs in the box's own event loop and closes it.
        QTimer::singleShot(0, [&warned] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                warned = box->text();
                box->close();
            }
        });
        auto* buttons = dialog->findChild<QDialogButtonBox*>();
        if (buttons != nullptr)
            buttons->button(QDialogButtonBox::Ok)->click();
        // After a refusal the dialog stays open for another choice, so it is rejected here;
        // otherwise the blocked call below would never return.
        if (dialog->isVisible())
            dialog->reject();
    });
    // The result is kept and the pipe closed and removed before anything is checked, so a failing
    // check leaves no pipe in the temporary folder.
    const bool accepted = setup ? prompts.PrintSetup(printer) : prompts.Print(printer);
    ::close(reader);
    QFile::remove(pipe);
    QVERIFY(!accepted);
    QVERIFY2(warned.contains(QStringLiteral("it is a named pipe, not a regular file")),
             qPrintable(warned));
}

// Supplies main() with the application object that the widgets need. The moc output is included
// after it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestPrinting)
#include "tst_Printing.moc"
