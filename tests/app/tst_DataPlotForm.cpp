// The "Data Plot" window, opened from the Tools menu of a main window and
// driven through its controls with scripted prompts.

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QHelpEvent>
#include <QLabel>
#include <QMenu>
#include <QPageLayout>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QToolTip>

#include "MainFormFixture.h"
#include "app/DataPlotView.h"
#include "app/SpreadPlotView.h"
#include "app/TDataPlotForm.h"
#include "chart/DataPlotRenderer.h"
#include "session/DataPlotRun.h"

using tulve::PromptKind;

namespace {

// Eight sites, A to H, of 2 samples with 2 analyses each. The same file is typed into the window
// and given to tulve-cli, so that both work on the same numbers.
const QString kNitrate = QStringLiteral(TULVE_TEST_DATA_DIR "/nitrate-8x2x2.prj");

// Returns one list per site, the reference followed by its values, in the form that
// MainFormFixture::Type takes. A file that cannot be opened gives an empty list, which
// initTestCase turns into a clear failure.
QList<QStringList> ProjectRows(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<QStringList> rows;
    const QList<QByteArray> lines = file.readAll().split('\n');
    // The first three lines come before the sites and are passed over, as are blank lines. Fields
    // are parted by spaces, so a reference must not contain one.
    for (qsizetype i = 3; i < lines.size(); ++i)
        if (!lines[i].trimmed().isEmpty())
            rows << QString::fromUtf8(lines[i]).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return rows;
}

} // namespace

// There is no init slot: each test creates the main window itself, mostly through
// RunNitrateAndOpen, and cleanup takes it down. Data goes from the grid through Run to the plot in
// the open window, and a double click leads back from a dot to its grid cell. Indices into the
// plot count from 0, while grid rows and columns have the header and the reference at 0.
class TestDataPlotForm : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();

    void WithoutARunARunComesFirst();
    void FollowsEachRunAndMarksTargetC();
    void HoverNamesAValueAndDoubleClickSelectsItsCell();
    void SortBySiteMeanKeepsEachValueItsCell();
    void SavedSvgIsTulveClisPlot();
    void SaveRefusesAnUnwritableFileAndKeepsTheWindow();
    void PrintsOneLandscapePage();
    void ClosedModelDisablesTheCommand();

private:
    TDataPlotForm& RunNitrateAndOpen();

    MainFormFixture m_fixture;
};

void TestDataPlotForm::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // Checked once before all tests. With the file missing, each of them would otherwise fail
    // somewhere further on with a message that hides the cause.
    QVERIFY2(ProjectRows(kNitrate).size() == 8, "tests/data/nitrate-8x2x2.prj is missing");
}

void TestDataPlotForm::cleanup()
{
    const QStringList problems = m_fixture.Destroy();
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
}

TDataPlotForm& TestDataPlotForm::RunNitrateAndOpen()
{
    m_fixture.Create();
    TMainForm& form = m_fixture.Form();
    // The grid needs its eight rows before the values are typed, and the run must come before the
    // window is opened for the plot to be there at once. The reference returned belongs to the
    // main form and must not be used after Destroy.
    form.RowEdit->setValue(8);
    m_fixture.Type(ProjectRows(kNitrate));
    form.RunButton->trigger();
    form.ToolsDataPlot->trigger();
    return *form.DataPlotForm;
}

void TestDataPlotForm::WithoutARunARunComesFirst()
{
    m_fixture.Create();
    TMainForm& form = m_fixture.Form();
    QVERIFY(form.ToolsMenu->actions().contains(form.ToolsDataPlot));
    QCOMPARE(form.ToolsDataPlot->text(), QStringLiteral("&Data Plot..."));
    form.ToolsDataPlot->trigger();
    QVERIFY(form.DataPlotForm);
    TDataPlotForm& window = *form.DataPlotForm;
    QVERIFY(window.isVisible());
    // Being non-modal, the window lets the trigger return while it stays open, and lets the user
    // work on in the main window.
    QVERIFY(!window.isModal());
    QVERIFY(window.MessageLabel->text().startsWith(QStringLiteral("Run the analysis first")));
    QVERIFY(window.PlotView->Plot().Sites.empty());
    QVERIFY(!window.PrintButton->isEnabled());
    QVERIFY(!window.SaveButton->isEnabled());
}

void TestDataPlotForm::FollowsEachRunAndMarksTargetC()
{
    TDataPlotForm& window = RunNitrateAndOpen();
    const tulve::DataPlot& plot = window.PlotView->Plot();
    QCOMPARE(plot.Sites.size(), std::size_t{8});
    // Site index 2 is C, the third row. Both of its samples are marked as adjusted, which the
    // second half of the test undoes.
    QVERIFY(plot.Sites[2].Samples[0].Adjusted && plot.Sites[2].Samples[1].Adjusted);
    QVERIFY(window.SaveButton->isEnabled());
    QVERIFY(window.SpreadView->Trend().Verdict.empty());
    QCOMPARE(window.PlotView->size(), tulve::DataPlotSize(plot));

    // A new Run replaces the plot in the open window: C's samples made alike.
    TMainForm& form = m_fixture.Form();
    form.PageControl1->setCurrentIndex(0);
    // The two empty rows type nothing, so A and B keep their values and only C in row 3 is
    // overwritten. Its four figures now lie within 48 of each other, too close for a sample to be
    // pulled in.
    m_fixture.Type({{}, {}, {"C", "4790", "4821", "4805", "4838"}});
    form.RunButton->trigger();
    QVERIFY(!window.PlotView->Plot().Sites[2].Samples[0].Adjusted);
    // The plot is asked for again after the run, so that the value read is surely that of the new
    // plot.
    const tulve::DataPlot& again = window.PlotView->Plot();
    QCOMPARE(again.Value(again.Sites[2].Samples[0], 0), 4790.0f);
}

void TestDataPlotForm::HoverNamesAValueAndDoubleClickSelectsItsCell()
{
    TDataPlotForm& window = RunNitrateAndOpen();
    const tulve::DataPlot& plot = window.PlotView->Plot();
    // F (row 6), sample 1, analysis 2: pulled in at the analysis level.
    const tulve::DataPlotFrame frame(plot, QRectF(window.PlotView->rect()));
    const QPointF dot = frame.Dot(5, 0, 1, plot.Value(plot.Sites[5].Samples[0], 1));
    const auto point = tulve::DataPlotPointAt(plot, QRectF(window.PlotView->rect()), dot);
    QVERIFY(point);
    QCOMPARE(*point, (tulve::DataPlotPoint{5, 0, 1}));
    // The point (2, 2) is in the corner of the view, away from all dots, and must give no result
    // rather than the nearest value.
    QVERIFY(!tulve::DataPlotPointAt(plot, QRectF(window.PlotView->rect()), QPointF(2, 2)));
    // The view shows that text as the tool tip of the dot under the pointer.
    QHelpEvent help(QEvent::ToolTip, dot.toPoint(), window.PlotView->mapToGlobal(dot.toPoint()));
    QApplication::sendEvent(window.PlotView, &help);
    QCOMPARE(QToolTip::text(), tulve::DataPlotPointText(plot, *point));
    const QString tip = tulve::DataPlotPointText(plot, *point);
    QVERIFY2(tip.startsWith(QStringLiteral("Site F (row 6), sample 1, analysis 2: 4396\n"
                                           "Pulled in to ")),
             qPrintable(tip));

    TMainForm& form = m_fixture.Form();
    QVERIFY(form.ActivePage() != tulve::Page::Data); // the Run showed the Chart tab
    QTest::mouseDClick(window.PlotView, Qt::LeftButton, {}, dot.toPoint());
    QCOMPARE(form.ActivePage(), tulve::Page::Data);
    // Site index 5 is grid row 6. Sample 1, analysis 2 is column 2, after the reference and the
    // first analysis.
    QCOMPARE(form.DataGrid->currentIndex(), form.DataGridCells->IndexOfCell(2, 6));
    QVERIFY(form.RunButton->isEnabled());
}

void TestDataPlotForm::SortBySiteMeanKeepsEachValueItsCell()
{
    TDataPlotForm& window = RunNitrateAndOpen();
    QVERIFY(window.SortCheckBox->isEnabled());
    QTest::mouseClick(window.SortCheckBox, Qt::LeftButton);
    const tulve::DataPlot& plot = window.PlotView->Plot();
    QStringList order;
    for (std::size_t s = 0; s < plot.Sites.size(); ++s) {
        order << QString::fromStdString(plot.Sites[s].Reference);
        // Equal means are allowed next to each other. The fixed order of references below then
        // shows that the sites themselves moved and not just their means.
        if (s > 0)
            QVERIFY(plot.Sites[s - 1].Mean <= plot.Sites[s].Mean);
    }
    QCOMPARE(order.join(QString()), QStringLiteral("DGAFCBHE"));
    // G's first analysis, now in the second column, is still row 7's cell.
    QCOMPARE(tulve::DataPlotCell(plot, {1, 0, 0}), (tulve::GridRange{1, 7, 1, 1}));
    QTest::mouseClick(window.SortCheckBox, Qt::LeftButton);
    // Clearing the box restores the order of the grid, with B second again.
    QCOMPARE(window.PlotView->Plot().Sites[1].Reference, std::string("B"));
}

void TestDataPlotForm::SavedSvgIsTulveClisPlot()
{
    TDataPlotForm& window = RunNitrateAndOpen();
    const QString saved = m_fixture.Path(QStringLiteral("Results/plot.svg"));
    m_fixture.Prompts().AnswerSaveFile(saved);
    QTest::mouseClick(window.SaveButton, Qt::LeftButton);
    const tulve::AskedPrompt& asked = m_fixture.Prompts().Last();
    QCOMPARE(asked.Kind, PromptKind::SaveFile);
    // The dialog is to start in the Results folder of the working directory, whatever file name is
    // then chosen.
    QCOMPARE(asked.File.Directory, m_fixture.Form().WorkingDir() + QStringLiteral("/Results"));

    const QString cli = m_fixture.Path(QStringLiteral("cli.svg"));
    QProcess process;
    process.start(QStringLiteral(TULVE_CLI), {QStringLiteral("--plot"), cli, kNitrate});
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitCode(), 0);
    const QByteArray file = MainFormFixture::ReadFile(saved);
    // The beginning is checked first, so that two empty or unreadable files cannot pass as equal
    // in the comparison that follows.
    QVERIFY(file.startsWith("<?xml"));
    QCOMPARE(file, MainFormFixture::ReadFile(cli));

    // The spread tab saves the spread plot.
    window.PlotTabs->setCurrentWidget(window.SpreadView);
    const QString spread = m_fixture.Path(QStringLiteral("Results/spread.png"));
    m_fixture.Prompts().AnswerSaveFile(spread);
    QTest::mouseClick(window.SaveButton, Qt::LeftButton);
    QVERIFY(MainFormFixture::ReadFile(spread).startsWith("\x89PNG"));
}

void TestDataPlotForm::SaveRefusesAnUnwritableFileAndKeepsTheWindow()
{
    TDataPlotForm& window = RunNitrateAndOpen();
    m_fixture.Prompts().AnswerSaveFile(m_fixture.Path(QStringLiteral("no-folder/plot.png")));
    // The save needs two scripted replies, the file name and then the error. Both are set up
    // before the click, because the click does not return until both have been dealt with.
    m_fixture.Prompts().ExpectError();
    QTest::mouseClick(window.SaveButton, Qt::LeftButton);
    const tulve::AskedPrompt& error = m_fixture.Prompts().Last();
    QCOMPARE(error.Kind, PromptKind::Error);
    QVERIFY2(error.Text.startsWith(QStringLiteral("Cannot write chart file ")) &&
                 error.Text.contains(QStringLiteral("No such file or directory")),
             qPrintable(error.Text));
    // This time the folder exists and the ending is the reason for the refusal. It is also the
    // second failure in a row, so the window must still have been usable after the first.
    m_fixture.Prompts().AnswerSaveFile(m_fixture.Path(QStringLiteral("plot.gif")));
    m_fixture.Prompts().ExpectError();
    QTest::mouseClick(window.SaveButton, Qt::LeftButton);
    QVERIFY(m_fixture.Prompts().Last().Text.contains(QStringLiteral(".bmp, .png or .svg")));
    QVERIFY(window.isVisible());
    QVERIFY(window.SaveButton->isEnabled());
}

void TestDataPlotForm::PrintsOneLandscapePage()
{
    TDataPlotForm& window = RunNitrateAndOpen();
    const QString pdf = m_fixture.Path(QStringLiteral("plot.pdf"));
    // The callback stands in for the user's choices in the print dialog and sends the output to a
    // PDF file, so that no real printer is needed. It holds pdf by reference, which is still alive
    // when the click below runs it.
    m_fixture.Prompts().AnswerPrint(true, [&pdf](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
    });
    QPrinter& printer = m_fixture.Form().Printer();
    // The printer belongs to the main form and is used for its other printing too, so the
    // landscape setting must not outlast this plot. The orientation is kept here for the check at
    // the end.
    const QPageLayout::Orientation before = printer.pageLayout().orientation();
    QTest::mouseClick(window.PrintButton, Qt::LeftButton);
    const QByteArray file = MainFormFixture::ReadFile(pdf);
    QVERIFY(file.startsWith("%PDF"));
    // The character after "Page" must not be an "s". A PDF also has a "/Type /Pages" entry for its
    // page tree, which would otherwise be counted as one more page.
    static const QRegularExpression page(R"(/Type\s*/Page[^s])");
    QCOMPARE(page.globalMatch(QString::fromLatin1(file)).hasNext(), true);
    int pages = 0;
    for (auto it = page.globalMatch(QString::fromLatin1(file)); it.hasNext(); it.next())
        ++pages;
    QCOMPARE(pages, 1);
    static const QRegularExpression box(R"(/MediaBox \[0 0 ([\d.]+) ([\d.]+)\])");
    const QRegularExpressionMatch match = box.match(QString::fromLatin1(file));
    QVERIFY(match.hasMatch());
    // MediaBox gives the page's width and then its height. Width greater than height means the
    // page itself is landscape, not just the drawing turned on an upright page.
    QVERIFY(match.captured(1).toDouble() > match.captured(2).toDouble());
    QCOMPARE(printer.pageLayout().orientation(), before);
}

void TestDataPlotForm::ClosedModelDisablesTheCommand()
{
    TDataPlotForm& window = RunNitrateAndOpen();
    TMainForm& form = m_fixture.Form();
    QVERIFY(form.ToolsDataPlot->isEnabled());
    // The plot window stays open when the model is closed. It goes back to the state it has before
    // the first run, so that the plot of a model no longer there cannot be saved.
    form.FileClose->trigger();
    QVERIFY(!form.ToolsDataPlot->isEnabled());
    QVERIFY(window.MessageLabel->text().startsWith(QStringLiteral("Run the analysis first")));
    QVERIFY(!window.SaveButton->isEnabled());
}

QTEST_MAIN(TestDataPlotForm)
#include "tst_DataPlotForm.moc"
