// The Run command, the outlier factor and the dimension spinners, driven
// through the window's actions with scripted prompts.

#include <cmath>
#include <sstream>

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include "MainFormFixture.h"
#include "analysis/AnalysisResults.h"
#include "analysis/AnalysisRun.h"
#include "analysis/ResultsReport.h"
#include "chart/PieSeries.h"
#include "dataset/NestedDataset.h"
#include "files/ProjectFile.h"

using tulve::PromptKind;

namespace {

QByteArray GoldenReport()
{
    return MainFormFixture::ReadFile(QStringLiteral(TULVE_TEST_DATA_DIR "/worked-2x2x2.report"));
}

// The report of a 2 x 2 x 2 design typed as `rows`, analysed by the core alone.
QByteArray CoreReport(const QList<QStringList>& rows, double outlierFactor)
{
    tulve::NestedDataset dataset;
    dataset.Resize(2, 2, 2);
    // The four values of a row run through the analyses of sample 0, then those of sample 1: value
    // 2 is sample 1, analysis 0, and is read from rows[site][3], as index 0 holds the reference.
    // toFloat matches the single precision of the dataset.
    for (int site = 0; site < 2; ++site)
        for (int value = 0; value < 4; ++value)
            dataset.SetValue(site, value / 2, value % 2, rows[site][value + 1].toFloat());
    // The report is collected in memory; the chart slices are dropped, since the callers compare
    // text.
    std::ostringstream text;
    tulve::ResultsReport report;
    report.OpenReport(text);
    tulve::AnalysisResults results;
    tulve::RunAnalysis(dataset, outlierFactor, tulve::kConsistencyConstant, results, report,
                       [](const tulve::ChartSlice&) {});
    return QByteArray::fromStdString(text.str());
}

const QString kNdSurvey = QStringLiteral(TULVE_TEST_DATA_DIR "/nd-isotope-8x2x2.prj");

// The site lines of a project file as a user types them: reference, values.
QList<QStringList> SiteRows(const QString& path)
{
    const QStringList lines =
        QString::fromUtf8(MainFormFixture::ReadFile(path)).split(QLatin1Char('\n'));
    QList<QStringList> rows;
    // Skips the three dimension lines. For the survey above eight rows of five cells remain, a
    // reference and four values.
    for (qsizetype line = 3; line < lines.size(); ++line)
        if (!lines[line].trimmed().isEmpty())
            rows << lines[line].split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return rows;
}

// What tulve-cli prints for a project file: the file read, the core's report.
QByteArray CliReport(const QString& path)
{
    // A file that cannot be read yields the reader's message in place of a report, which then
    // shows up in the failed comparison.
    tulve::Expected<tulve::NestedDataset> read = tulve::ReadProjectFile(path.toStdString());
    if (!read)
        return QByteArray::fromStdString(read.error().Message);
    std::ostringstream text;
    tulve::ResultsReport report;
    report.OpenReport(text);
    tulve::AnalysisResults results;
    tulve::RunAnalysis(read.value(), tulve::kDefaultOutlierFactor, tulve::kConsistencyConstant,
                       results, report, [](const tulve::ChartSlice&) {});
    return QByteArray::fromStdString(text.str());
}

QStringList SliceLabels(const tulve::PieSeries& series)
{
    QStringList labels;
    for (const tulve::PieSlice& slice : series.Slices())
        labels << slice.Label;
    return labels;
}

} // namespace

// The tests drive one window per test or data row through m_fixture. Prompts are scripted ahead of
// the action that raises them, and the reports are compared with a stored file, with the core run
// directly, or with what the core makes of a project file.
class TestRunCommand : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();

    void WorkedExampleEndsOnTheChartWithTheReport();
    void RunMenuItemRunsAsTheButtonDoes();
    void IncompleteDatasetChangesNothing();
    void RunTakesTheCellBeingTyped();
    void UnreadableCellStopsTheRunAndIsShown();
    void ReportThatCannotBeOpenedIsNoticed();
    void EqualValuesRunToTheEnd();
    void OutlierFactorDialog_data();
    void OutlierFactorDialog();
    void ConfirmingTheShownFactorKeepsItExactly();
    void NewFactorChangesTheNextRun();
    void SpinnerRefusesAShapeTooLarge_data();
    void SpinnerRefusesAShapeTooLarge();
    void LostDigitsGiveOneNoticeOnceTheResultsAreShown();
    void GridGrowsTo32000SitesOfUniformRows();

private:
    void RunWorkedExample();

    MainFormFixture m_fixture;
};

void TestRunCommand::initTestCase()
{
    // English number rules make the comma of "1,5" in OutlierFactorDialog a group separator; in a
    // locale with a decimal comma the same text would be a plain 1.5.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // Checked once up front: when this fails QtTest runs none of the tests, instead of letting
    // them compare with a wrong text.
    QVERIFY2(GoldenReport().startsWith('\n'), "tests/data/worked-2x2x2.report is missing");
}

void TestRunCommand::cleanup()
{
    const QStringList problems = m_fixture.Destroy();
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
}

void TestRunCommand::RunWorkedExample()
{
    m_fixture.Type(kWorkedExample);
    m_fixture.Form().RunButton->trigger();
}

void TestRunCommand::WorkedExampleEndsOnTheChartWithTheReport()
{
    m_fixture.Create();
    TMainForm& form = m_fixture.Form();
    RunWorkedExample();

    QCOMPARE(form.ActivePage(), TMainForm::Page::Chart);
    QCOMPARE(SliceLabels(*form.Series1), QStringList({"Geochemical", "Sampling", "Analysis"}));
    QVERIFY(std::abs(form.Series1->Slice(1).Value - 3.4146337) < 1e-7);
    QCOMPARE(form.Memo1->toPlainText().toUtf8(), GoldenReport());
    QCOMPARE(MainFormFixture::ReadFile(m_fixture.Path("Results/Results.txt")), GoldenReport());
    QCOMPARE(form.Dataset().SiteReference(1), std::string("S2"));

    // The Chart tab's column, and Run stays off until the Data tab is chosen.
    QVERIFY(!form.RunButton->isEnabled());
    QVERIFY(!form.RunRun->isEnabled());
    QVERIFY(form.FilePrint->isEnabled());
    QVERIFY(form.ChartOptionsButton->isEnabled());
    QVERIFY(!form.FileOpen->isEnabled());
    QVERIFY(!form.EditCopy->isEnabled());
    // Leaving the chart is not enough: the tab at index 2 keeps Run off, and index 0, the Data
    // tab, turns it on again.
    form.PageControl1->setCurrentIndex(2);
    QVERIFY(!form.RunButton->isEnabled());
    form.PageControl1->setCurrentIndex(0);
    QVERIFY(form.RunButton->isEnabled());

    // A second run replaces the report and the slices; it never appends.
    form.RunButton->trigger();
    QCOMPARE(form.Series1->Count(), 3);
    QCOMPARE(MainFormFixture::ReadFile(m_fixture.Path("Results/Results.txt")), GoldenReport());
    QCOMPARE(form.Memo1->toPlainText().toUtf8(), GoldenReport());
}

void TestRunCommand::RunMenuItemRunsAsTheButtonDoes()
{
    m_fixture.Create();
    TMainForm& form = m_fixture.Form();
    m_fixture.Type(kWorkedExample);
    QVERIFY(form.RunRun->isEnabled());
    form.RunRun->trigger();
    QCOMPARE(form.Series1->Count(), 3);
    QCOMPARE(form.Memo1->toPlainText().toUtf8(), GoldenReport());
    QVERIFY(!form.RunRun->isEnabled());
    QVERIFY(!form.RunButton->isEnabled());
}

void TestRunCommand::IncompleteDatasetChangesNothing()
{
    m_fixture.Create();
    TMainForm& form = m_fixture.Form();
    m_fixture.Type({{"S1", "10", "11", "12", "13"}, {"S2", "20", "", "22", "23"}});
    m_fixture.Prompts().ExpectNotice();
    form.RunButton->trigger();
    QCOMPARE(m_fixture.Prompts().Last().Text, QStringLiteral("Incomplete Dataset"));
    QVERIFY(!QFileInfo::exists(m_fixture.Path("Results/Results.txt")));
    // The first site was complete, yet its 10 has not reached the dataset: the gap in the second
    // row stops the run before its values are taken over.
    QCOMPARE(form.Dataset().Value(0, 0, 0), 0.0f);

    // After a run, the earlier results stay as they were.
    RunWorkedExample();
    form.PageControl1->setCurrentIndex(0);
    // Blanks the 10 of S1, so that the refused run meets results that must survive it.
    form.DataGridCells->SetCell(1, 1, QString());
    m_fixture.Prompts().ExpectNotice();
    form.RunButton->trigger();
    QCOMPARE(form.ActivePage(), TMainForm::Page::Data);
    QVERIFY(form.RunButton->isEnabled());
    QCOMPARE(form.Series1->Count(), 3);
    QCOMPARE(form.Memo1->toPlainText().toUtf8(), GoldenReport());
    QCOMPARE(MainFormFixture::ReadFile(m_fixture.Path("Results/Results.txt")), GoldenReport());
}

void TestRunCommand::RunTakesTheCellBeingTyped()
{
    m_fixture.Create();
    TMainForm& form = m_fixture.Form();
    form.show();
    m_fixture.Type({{"S1", "10", "11", "12", "13"}, {"S2", "20", "21", "22", ""}});
    // The last value is still in its editor when Run is pressed.
    const QModelIndex cell = form.DataGridCells->IndexOfCell(4, 2);
    form.DataGrid->setCurrentIndex(cell);
    form.DataGrid->edit(cell);
    // The view may delete the editor when it takes the text over. QPointer then turns null, so the
    // last check can still ask about it.
    QPointer<QLineEdit> editor = form.DataGrid->viewport()->findChild<QLineEdit*>();
    QVERIFY(editor);
    // setText changes the editor alone; the grid gets 23 when Run commits the open editor.
    editor->setText(QStringLiteral("23"));
    form.RunButton->trigger();

    QCOMPARE(m_fixture.Cell(4, 2), QStringLiteral("23"));
    QCOMPARE(form.Memo1->toPlainText().toUtf8(), GoldenReport());
    // Deletion may be deferred, so a hidden editor counts as closed too.
    QVERIFY(!editor || !editor->isVisible());
}

void TestRunCommand::UnreadableCellStopsTheRunAndIsShown()
{
    m_fixture.Create();
    TMainForm& form = m_fixture.Form();
    // A single space is not an empty cell: it gets past the completeness check that gives
    // "Incomplete Dataset" and fails as a number, with an error instead of a notice.
    m_fixture.Type({{"S1", "10", "11", "12", "13"}, {"S2", "20", "21", " ", "23"}});
    m_fixture.Prompts().ExpectError();
    form.RunButton->trigger();

    QCOMPARE(m_fixture.Prompts().Last().Text,
             QStringLiteral("' ' is not a valid number (site row 2, value column 3)"));
    // The message and the grid count alike: value column 3 of site row 2 is the cell
    // IndexOfCell(3, 2).
    QCOMPARE(form.DataGrid->currentIndex(), form.DataGridCells->IndexOfCell(3, 2));
    QCOMPARE(form.ActivePage(), TMainForm::Page::Data);
    QCOMPARE(form.Series1->Count(), 0);
    QVERIFY(form.Memo1->toPlainText().isEmpty());
    QVERIFY(!QFileInfo::exists(m_fixture.Path("Results/Results.txt")));
    QVERIFY(form.RunButton->isEnabled());
    // The run moved the current cell, and that move must not count as an edit by the user.
    QVERIFY(!form.ModelModified());

    // The window stays usable: mend the cell and run.
    form.DataGridCells->SetCell(3, 2, QStringLiteral("22"));
    form.RunButton->trigger();
    QCOMPARE(form.Memo1->toPlainText().toUtf8(), GoldenReport());
}

void TestRunCommand::ReportThatCannotBeOpenedIsNoticed()
{
    // A folder where the report file should be: it can be neither written nor
    // read as a file.
    m_fixture.Create(
        true, [](const QDir& folder) { folder.mkpath(QStringLiteral("Results/Results.txt")); });
    TMainForm& form = m_fixture.Form();
    // Puts earlier text on the tab, so that a failed report file which left it standing would be
    // caught.
    form.Memo1->setPlainText(QStringLiteral("the text of an earlier run"));
    m_fixture.Prompts().ExpectNotice();
    RunWorkedExample();

    const QList<tulve::AskedPrompt>& asked = m_fixture.Prompts().Asked();
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked[0].Text, QStringLiteral("Cannot open results output file"));
    // The run itself went through, and the Results tab shows its report, not
    // what stood there before.
    QCOMPARE(form.Series1->Count(), 3);
    QCOMPARE(form.ActivePage(), TMainForm::Page::Chart);
    QVERIFY(!form.RunButton->isEnabled());
    // The path is a folder here, so this text cannot have been read back from the report file.
    QCOMPARE(form.Memo1->toPlainText().toUtf8(), GoldenReport());
}

void TestRunCommand::EqualValuesRunToTheEnd()
{
    m_fixture.Create();
    TMainForm& form = m_fixture.Form();
    // With equal values there is no spread to divide among the three sources, so the shares are
    // undefined and come out as NaN. The run must still fill the chart and write its 27 lines.
    m_fixture.Type({{"A", "5", "5", "5", "5"}, {"B", "5", "5", "5", "5"}});
    form.RunButton->trigger();

    QCOMPARE(form.ActivePage(), TMainForm::Page::Chart);
    QCOMPARE(form.Series1->Count(), 3);
    for (const tulve::PieSlice& slice : form.Series1->Slices())
        QVERIFY(std::isnan(slice.Value));
    const QString report = form.Memo1->toPlainText();
    QCOMPARE(report.count(QLatin1Char('\n')), 27);
    QVERIFY(report.contains(QStringLiteral(" Mean = 5\n")));
    QVERIFY(report.contains(QStringLiteral("NAN")));
}

void TestRunCommand::OutlierFactorDialog_data()
{
    // factor is the value in force after the dialog; refused tells whether an error box follows.
    // Refused rows expect 1.5, the factor the window starts with.
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("factor");
    QTest::addColumn<bool>("refused");

    QTest::addRow("cancel") << true << "" << 1.5 << false;
    QTest::addRow("unchanged") << false << "1.5" << 1.5 << false;
    QTest::addRow("two") << false << "2" << 2.0 << false;
    QTest::addRow("blanks around") << false << " 2.5 " << 2.5 << false;
    // The lower limit is inclusive: 0 is taken, -1 is not.
    QTest::addRow("zero is allowed") << false << "0" << 0.0 << false;
    QTest::addRow("negative") << false << "-1" << 1.5 << true;
    QTest::addRow("not a number") << false << "abc" << 1.5 << true;
    QTest::addRow("empty") << false << "" << 1.5 << true;
    QTest::addRow("infinity") << false << "inf" << 1.5 << true;
    // Reading this as 1.5 would leave the same factor, so the error box is what separates a
    // refusal from a wrong reading.
    QTest::addRow("group separator") << false << "1,5" << 1.5 << true;
}

void TestRunCommand::OutlierFactorDialog()
{
    QFETCH(bool, cancel);
    QFETCH(QString, typed);
    QFETCH(double, factor);
    QFETCH(bool, refused);

    m_fixture.Create();
    TMainForm& form = m_fixture.Form();
    tulve::ScriptedPrompts& prompts = m_fixture.Prompts();
    // A null optional is a cancelled dialog, while an empty string is a confirmed empty field,
    // which is refused.
    prompts.AnswerInputQuery(cancel ? std::nullopt : std::optional<QString>(typed));
    if (refused)
        prompts.ExpectError();
    form.SetProportionofOutliers1->trigger();

    // The query is the first prompt; in refused rows the error follows it, which is why Last() is
    // used for the error below.
    const tulve::AskedPrompt& query = prompts.Asked().constFirst();
    QCOMPARE(query.Kind, PromptKind::InputQuery);
    QCOMPARE(query.Caption, QStringLiteral("Set Proportion of Outliers"));
    QCOMPARE(query.Prompt, QStringLiteral("Proportion of Outliers (x standard deviation)"));
    QCOMPARE(query.Text, QStringLiteral("1.5"));
    // Compared with == because QCOMPARE treats nearly equal doubles as equal.
    QVERIFY2(form.OutlierFactor() == factor, qPrintable(QString::number(form.OutlierFactor())));
    if (refused)
        QVERIFY2(prompts.Last().Text.contains(QStringLiteral("'%1'").arg(typed)),
                 qPrintable(prompts.Last().Text));
    QCOMPARE(form.Beta(), 0.7785f);
}

void TestRunCommand::ConfirmingTheShownFactorKeepsItExactly()
{
    m_fixture.Create();
    TMainForm& form = m_fixture.Form();
    tulve::ScriptedPrompts& prompts = m_fixture.Prompts();
    // 17 digits reach a double that 15 digits show as "0.3".
    const double factor = 0.1 + 0.2;
    prompts.AnswerInputQuery(QStringLiteral("0.30000000000000004"));
    form.SetProportionofOutliers1->trigger();
    QVERIFY(form.OutlierFactor() == factor);

    // Confirms the text as offered. Parsing it again would give 0.3, about 5.6e-17 less than the
    // factor in force, so the unchanged text has to leave the factor alone.
    prompts.AnswerInputQuery(QStringLiteral("0.3"));
    form.SetProportionofOutliers1->trigger();
    QCOMPARE(prompts.Last().Text, QStringLiteral("0.3"));
    QVERIFY(form.OutlierFactor() == factor);
}

void TestRunCommand::NewFactorChangesTheNextRun()
{
    // One outlier, so that the winsorising limits matter.
    const QList<QStringList> rows = {{"S1", "10", "11", "12", "13"},
                                     {"S2", "20", "21", "22", "35"}};
    const QByteArray withDefault = CoreReport(rows, 1.5);
    const QByteArray withTwo = CoreReport(rows, 2.0);
    // Guards the comparisons below: with equal reports they would pass even if the new factor were
    // ignored.
    QVERIFY(withTwo != withDefault);

    m_fixture.Create();
    TMainForm& form = m_fixture.Form();
    m_fixture.Type(rows);
    form.RunButton->trigger();
    QCOMPARE(form.Memo1->toPlainText().toUtf8(), withDefault);

    m_fixture.Prompts().AnswerInputQuery(QStringLiteral("2"));
    form.SetProportionofOutliers1->trigger();
    // The results on display are not recomputed.
    QCOMPARE(form.Memo1->toPlainText().toUtf8(), withDefault);

    // The first run ended on the Chart tab, where Run is disabled, and trigger() on a disabled
    // action does nothing.
    form.PageControl1->setCurrentIndex(0);
    form.RunButton->trigger();
    QCOMPARE(form.Memo1->toPlainText().toUtf8(), withTwo);

    // The dialog now offers the new factor.
    m_fixture.Prompts().AnswerInputQuery(std::nullopt);
    form.SetProportionofOutliers1->trigger();
    QCOMPARE(m_fixture.Prompts().Last().Text, QStringLiteral("2"));
}

void TestRunCommand::SpinnerRefusesAShapeTooLarge_data()
{
    QTest::addColumn<int>("sites");
    QTest::addColumn<int>("samples");
    QTest::addColumn<int>("analyses");
    QTest::addColumn<QString>("refused"); // the spinner set last

    // The samples row asks for 32000 x 32000 x 2 = 2 048 000 000 values, the sites row for 32000 x
    // 2000 x 2 = 128 000 000. Before its last spinner is set, the sites row stands at 2 x 2000 x 2
    // = 8000, which is accepted.
    QTest::addRow("samples") << 32000 << 32000 << 2 << "SampleEdit";
    QTest::addRow("analyses") << 32000 << 2 << 32000 << "AnalysesEdit";
    QTest::addRow("sites") << 32000 << 2000 << 2 << "RowEdit";
}

void TestRunCommand::SpinnerRefusesAShapeTooLarge()
{
    QFETCH(int, sites);
    QFETCH(int, samples);
    QFETCH(int, analyses);
    QFETCH(QString, refused);

    m_fixture.Create();
    TMainForm& form = m_fixture.Form();
    QList<std::pair<QSpinBox*, int>> settings = {
        {form.RowEdit, sites}, {form.SampleEdit, samples}, {form.AnalysesEdit, analyses}};
    // The refused spinner goes last; the others are accepted before it.
    std::stable_partition(settings.begin(), settings.end(),
                          [&refused](const auto& s) { return s.first->objectName() != refused; });
    for (int i = 0; i < 2; ++i)
        settings[i].first->setValue(settings[i].second);
    const tulve::NestedDataset& dataset = form.Dataset();
    // dataset refers to the window's live data, so the accepted figures are copied here to have
    // something to compare with after the refusal.
    const int acceptedSites = dataset.SiteCount();
    const int acceptedColumns = form.DataGridCells->ColCount();
    const int acceptedRows = form.DataGridCells->RowCount();
    const int before = settings[2].first->value();

    std::string why;
    // Asks the core for its reason, so the notice is held to that text without repeating it here.
    QVERIFY(!tulve::NestedDataset::ShapeAllowed(sites, samples, analyses, &why));
    m_fixture.Prompts().ExpectNotice();
    settings[2].first->setValue(settings[2].second);

    QCOMPARE(m_fixture.Prompts().Last().Text, QString::fromStdString(why));
    // The spinner goes back to the last accepted value, and dataset and grid keep their shape. A
    // spinner left at the refused number would no longer tell the size of the data.
    QCOMPARE(settings[2].first->value(), before);
    QCOMPARE(dataset.SiteCount(), acceptedSites);
    QCOMPARE(dataset.SampleCount(), form.SampleEdit->value());
    QCOMPARE(dataset.AnalysisCount(), form.AnalysesEdit->value());
    QCOMPARE(form.DataGridCells->ColCount(), acceptedColumns);
    QCOMPARE(form.DataGridCells->RowCount(), acceptedRows);
}

void TestRunCommand::GridGrowsTo32000SitesOfUniformRows()
{
    m_fixture.Create();
    TMainForm& form = m_fixture.Form();
    form.show();
    form.RowEdit->setValue(32000);

    QCOMPARE(form.DataGrid->model()->rowCount(), 32000);
    QCOMPARE(form.Dataset().SiteCount(), 32000);
    QHeaderView* rows = form.DataGrid->verticalHeader();
    QCOMPARE(rows->sectionResizeMode(31999), QHeaderView::Fixed);
    QCOMPARE(rows->sectionSize(31999), 18);
    // With uniform rows the last one starts at 31999 x 18 = 575 982 pixels.
    QCOMPARE(rows->sectionPosition(31999), 31999 * 18);

    form.DataGrid->scrollToBottom();
    // IndexOfCell counts rows from 1, so 32000 is the last row, 31999 in the header's count.
    const QModelIndex last = form.DataGridCells->IndexOfCell(4, 32000);
    QVERIFY(form.DataGrid->viewport()->rect().intersects(form.DataGrid->visualRect(last)));
    form.DataGrid->model()->setData(last, QStringLiteral("7"));
    QCOMPARE(m_fixture.Cell(4, 32000), QStringLiteral("7"));

    // Back to two sites: the rest is cut off.
    form.RowEdit->setValue(2);
    QCOMPARE(form.DataGrid->model()->rowCount(), 2);
    QCOMPARE(form.Dataset().SiteCount(), 2);
}

void TestRunCommand::LostDigitsGiveOneNoticeOnceTheResultsAreShown()
{
    m_fixture.Create();
    TMainForm& form = m_fixture.Form();
    form.RowEdit->setValue(8);
    m_fixture.Type(SiteRows(kNdSurvey));
    QCOMPARE(m_fixture.Cell(1, 1), QStringLiteral("0.5126125"));

    // The second pass checks that the notice returns with each run, once per run. ClearAsked()
    // keeps the counts apart, and the Data tab must be chosen again since the first pass ended on
    // the Chart tab.
    for (int run = 1; run <= 2; ++run) {
        m_fixture.Prompts().ClearAsked();
        m_fixture.Prompts().ExpectNotice();
        form.PageControl1->setCurrentIndex(0);
        form.RunButton->trigger();
        const QList<tulve::AskedPrompt>& asked = m_fixture.Prompts().Asked();
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked[0].Kind, PromptKind::Notice);
        // The notice has to name the affected figures and suggest a way out; the constant is
        // matched by its first digits, so more may follow.
        for (const char* named :
             {"classical Analysis standard deviation 3", "classical Sampling standard deviation 3",
              "Subtract the same constant from every value (for instance 0.51263"})
            QVERIFY2(asked[0].Text.contains(QLatin1String(named)), qPrintable(asked[0].Text));
        QVERIFY(!asked[0].Text.contains(QStringLiteral("robust iteration was stopped")));
        // The results it speaks of are on screen, untouched by the check.
        QCOMPARE(form.ActivePage(), TMainForm::Page::Chart);
        // The report stays the one the core gives for the file, so the notice adds no text to it.
        QCOMPARE(form.Memo1->toPlainText().toUtf8(), CliReport(kNdSurvey));
    }
}

QTEST_MAIN(TestRunCommand)
#include "tst_RunCommand.moc"
