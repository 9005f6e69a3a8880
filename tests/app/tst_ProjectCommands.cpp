// The project commands as a user tries them in the window: the menu items and
// buttons, the caption, the hidden tabs of the closed state and the reports
// the reopened projects give.

#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QProcess>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

#include "MainFormFixture.h"
#include "chart/PieSeries.h"

using tulve::PromptKind;

namespace {

// The report tulve-cli prints for a project file.
QByteArray CliReport(const QString& project)
{
    // A run that fails, or takes longer than 60 seconds, comes back as marked text with the
    // program's error output, so the comparison with the window's report fails and shows the
    // cause.
    QProcess cli;
    cli.start(QStringLiteral(TULVE_CLI), {project});
    if (!cli.waitForFinished(60000) || cli.exitCode() != 0)
        return "<tulve-cli failed: " + cli.readAllStandardError() + ">";
    return cli.readAllStandardOutput();
}

// The site lines of a project file as a user types them: reference, values.
QList<QStringList> SiteRows(const QByteArray& project)
{
    const QStringList lines = QString::fromUtf8(project).split(QLatin1Char('\n'));
    QList<QStringList> rows;
    // The first three lines hold the dimensions, so the sites start at index 3. "S1 10 11 12 13 "
    // becomes five cells; the space at its end yields no sixth, and the empty piece after the last
    // line break is skipped.
    for (qsizetype line = 3; line < lines.size(); ++line)
        if (!lines[line].trimmed().isEmpty())
            rows << lines[line].split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return rows;
}

// Reads the grid back in the shape of kWorkedExample. Rows count from 1, while column 0 is the
// site reference, so 2 rows and 5 columns cover two sites with four values each.
QList<QStringList> GridRows(const MainFormFixture& fixture, int rows, int columns)
{
    QList<QStringList> shown;
    for (int row = 1; row <= rows; ++row) {
        QStringList cells;
        for (int column = 0; column < columns; ++column)
            cells << fixture.Cell(column, row);
        shown << cells;
    }
    return shown;
}

} // namespace

// Each test creates its own window through m_fixture and queues the answers to the prompts before
// it triggers the action that asks, because the prompt is answered while trigger() runs.
class TestProjectCommands : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();

    void SavedProjectReopensToTheSameGridAndReport();
    void CancelledOpenKeepsTheProject();
    void ReportSavedOnTheResultsTabOpensAgain();
    void ExitAfterCloseAsksNothingMore();
    void SevenDigitValuesSurviveSaveAndOpen();
    void CellTypedAfterSaveIsOfferedAtClose_data();
    void CellTypedAfterSaveIsOfferedAtClose();

private:
    // Types the worked example and selects a cell, as the user does.
    void TypeWorkedExample();

    MainFormFixture m_fixture;
};

void TestProjectCommands::initTestCase()
{
    // Fixes the default locale before the first window exists, so that text formatted through it
    // does not depend on the machine.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void TestProjectCommands::cleanup()
{
    // QtTest calls this after each test and each data row, also after a failed one, so the window
    // is torn down before the next Create(). Problems found at that point fail the test that has
    // just run.
    const QStringList problems = m_fixture.Destroy();
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
}

void TestProjectCommands::TypeWorkedExample()
{
    m_fixture.Type(kWorkedExample);
    TMainForm& form = m_fixture.Form();
    // Column 2 of row 2 holds 21. CellTypedAfterSaveIsOfferedAtClose types over this cell, so its
    // expected file depends on the choice.
    form.DataGrid->setCurrentIndex(form.DataGridCells->IndexOfCell(2, 2));
    // The save and close tests rely on starting from a changed model.
    QVERIFY(form.ModelModified());
}

void TestProjectCommands::SavedProjectReopensToTheSameGridAndReport()
{
    m_fixture.Create();
    TMainForm& form = m_fixture.Form();
    TypeWorkedExample();

    m_fixture.Prompts().AnswerSaveFile(m_fixture.Path("Projects/survey1"));
    form.FileSaveButton->trigger();
    const QString project = m_fixture.Path("Projects/survey1.prj");
    QVERIFY(QFileInfo::exists(project));
    QCOMPARE(form.windowTitle(), QStringLiteral("TULVE - survey1.prj"));

    form.CloseButton->trigger();
    for (int tab = 0; tab < form.PageControl1->count(); ++tab)
        QVERIFY(!form.PageControl1->isTabVisible(tab));
    QCOMPARE(form.windowTitle(), QStringLiteral("TULVE"));
    for (QAction* off : {form.FileSave, form.FileSaveButton, form.CloseButton, form.RunButton,
                         form.ToolsImport, form.HelpContents})
        QVERIFY2(!off->isEnabled(), qPrintable(off->objectName()));
    for (QAction* on : {form.FileOpen, form.FileOpenButton, form.FileNew, form.HelpButton})
        QVERIFY2(on->isEnabled(), qPrintable(on->objectName()));

    m_fixture.Prompts().AnswerOpenFile(project);
    form.FileOpenButton->trigger();
    QCOMPARE(m_fixture.Prompts().Last().File.Title, QStringLiteral("Open Project"));
    QCOMPARE(form.ActivePage(), TMainForm::Page::Data);
    QVERIFY(form.HelpContents->isEnabled());
    QCOMPARE(GridRows(m_fixture, 2, 5), kWorkedExample);

    form.RunButton->trigger();
    QCOMPARE(form.Series1->Count(), 3);
    // tulve-cli reads the saved file by itself, so the comparison covers that file as well as the
    // reopened grid.
    QCOMPARE(form.Memo1->toPlainText().toUtf8(), CliReport(project));
}

void TestProjectCommands::CancelledOpenKeepsTheProject()
{
    // QFile::copy does not create folders, so Projects has to be made before the example is copied
    // into it.
    m_fixture.Create(true, [](const QDir& folder) {
        folder.mkdir(QStringLiteral("Projects"));
        QFile::copy(QStringLiteral(TULVE_EXAMPLES_DIR "/worked-2x2x2.prj"),
                    folder.filePath(QStringLiteral("Projects/worked.prj")));
    });
    TMainForm& form = m_fixture.Form();
    const QString project = m_fixture.Path("Projects/worked.prj");
    m_fixture.Prompts().AnswerOpenFile(project);
    form.FileOpen->trigger();
    QCOMPARE(form.windowTitle(), QStringLiteral("TULVE - worked.prj"));
    const QList<QStringList> opened = GridRows(m_fixture, 2, 5);

    m_fixture.Prompts().AnswerOpenFile(std::nullopt);
    form.FileOpen->trigger();
    QCOMPARE(GridRows(m_fixture, 2, 5), opened);
    QCOMPARE(form.windowTitle(), QStringLiteral("TULVE - worked.prj"));
    form.RunButton->trigger();
    QCOMPARE(form.Memo1->toPlainText().toUtf8(), CliReport(project));
}

void TestProjectCommands::ReportSavedOnTheResultsTabOpensAgain()
{
    m_fixture.Create();
    TMainForm& form = m_fixture.Form();
    TypeWorkedExample();
    form.RunButton->trigger();
    const QString report = form.Memo1->toPlainText();

    // What File Save writes depends on the tab in front: here it is the report, and the name run1
    // gains .rsl instead of .prj.
    form.PageControl1->setCurrentWidget(form.ResultsSheet);
    m_fixture.Prompts().AnswerSaveFile(m_fixture.Path("Results/run1"));
    form.FileSave->trigger();
    QCOMPARE(MainFormFixture::ReadFile(m_fixture.Path("Results/run1.rsl")),
             MainFormFixture::ReadFile(form.ReportPath()));
    QVERIFY2(form.ModelModified(), "a results file does not save the grid");

    // Emptied first, so that the text compared below can come only from the opened file.
    form.Memo1->clear();
    m_fixture.Prompts().AnswerOpenFile(m_fixture.Path("Results/run1.rsl"));
    form.FileOpen->trigger();
    QCOMPARE(form.Memo1->toPlainText(), report);
    QCOMPARE(GridRows(m_fixture, 2, 5), kWorkedExample);
}

void TestProjectCommands::ExitAfterCloseAsksNothingMore()
{
    m_fixture.Create();
    TMainForm& form = m_fixture.Form();
    // Shown so that the last check means something: a window that was not shown would be invisible
    // without any exit.
    form.show();
    TypeWorkedExample();
    m_fixture.Prompts().AnswerQuestion(false); // Save Changes to the Model?
    form.FileClose->trigger();

    // Forgets the question asked by the close, so the count below covers the exit alone.
    m_fixture.Prompts().ClearAsked();
    m_fixture.Prompts().AnswerQuestion(true); // Exit Program?
    form.FileExit->trigger();
    QCOMPARE(m_fixture.Prompts().Asked().size(), 1);
    QCOMPARE(m_fixture.Prompts().Last().Text, QStringLiteral("Exit Program?"));
    QVERIFY(!form.isVisible());
}

// A 143Nd/144Nd survey typed with 7 digits: the grid and the file keep them,
// so the reopened project runs to tulve-cli's report of the saved file.
void TestProjectCommands::SevenDigitValuesSurviveSaveAndOpen()
{
    m_fixture.Create();
    TMainForm& form = m_fixture.Form();
    const QByteArray survey =
        MainFormFixture::ReadFile(QStringLiteral(TULVE_TEST_DATA_DIR "/nd-isotope-8x2x2.prj"));
    QList<QStringList> typed = SiteRows(survey);
    QCOMPARE(typed.size(), 8);
    form.RowEdit->setValue(8);
    m_fixture.Type(typed);
    QCOMPARE(m_fixture.Cell(1, 1), QStringLiteral("0.5126125"));
    form.DataGrid->setCurrentIndex(form.DataGridCells->IndexOfCell(1, 1));

    m_fixture.Prompts().AnswerSaveFile(m_fixture.Path("Projects/nd"));
    form.FileSaveButton->trigger();
    const QString project = m_fixture.Path("Projects/nd.prj");
    // Only the typed trailing zero of 0.5126640 is not a digit of the value.
    QByteArray expected = survey;
    expected.replace("0.5126640", "0.512664");
    QCOMPARE(MainFormFixture::ReadFile(project), expected);

    form.CloseButton->trigger();
    m_fixture.Prompts().AnswerOpenFile(project);
    form.FileOpenButton->trigger();
    QCOMPARE(m_fixture.Cell(1, 1), QStringLiteral("0.5126125"));
    QList<QStringList> shown = GridRows(m_fixture, 8, 5);
    // Index 5 is the sixth site and index 2 its second value, since index 0 holds the reference.
    // This is the cell whose trailing zero is gone after reopening.
    typed[5][2] = QStringLiteral("0.512664");
    QCOMPARE(shown, typed);

    m_fixture.Prompts().ExpectNotice(); // the digits single precision costs this survey
    form.RunButton->trigger();
    QCOMPARE(form.Memo1->toPlainText().toUtf8(), CliReport(project));
}

void TestProjectCommands::CellTypedAfterSaveIsOfferedAtClose_data()
{
    QTest::addColumn<bool>("pressEnter");
    QTest::addRow("typed and entered") << true;
    // Here the editor is still open when Close is triggered, so closing has to take the typed text
    // over first.
    QTest::addRow("still being typed") << false;
}

// After a save the current cell stays current: typing into it selects no
// cell, and the edit must still count as a change of the model.
void TestProjectCommands::CellTypedAfterSaveIsOfferedAtClose()
{
    QFETCH(bool, pressEnter);
    m_fixture.Create();
    TMainForm& form = m_fixture.Form();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    TypeWorkedExample();
    m_fixture.Prompts().AnswerSaveFile(m_fixture.Path("Projects/survey1"));
    form.FileSaveButton->trigger();
    // With the flag cleared by the save, the question at close can come only from the cell typed
    // next.
    QVERIFY(!form.ModelModified());

    QCOMPARE(form.DataGrid->currentIndex(), form.DataGridCells->IndexOfCell(2, 2));
    // A key typed on the grid opens the cell's editor and replaces the old text, so 21 becomes 7
    // and not 217.
    QTest::keyClicks(form.DataGrid, QStringLiteral("7"));
    auto* editor = form.DataGrid->findChild<QLineEdit*>();
    QVERIFY(editor != nullptr);
    if (pressEnter)
        QTest::keyClick(editor, Qt::Key_Return);

    m_fixture.Prompts().AnswerQuestion(true); // Save Changes to the Model?
    form.CloseButton->trigger();
    QCOMPARE(m_fixture.Prompts().Last().Text, QStringLiteral("Save Changes to the Model?"));
    // Yes saves to the known file without asking for a name. The file has one dimension per line,
    // then the sites with a space after each value.
    QCOMPARE(MainFormFixture::ReadFile(m_fixture.Path("Projects/survey1.prj")),
             QByteArray("2\n2\n2\nS1 10 11 12 13 \nS2 20 7 22 23 \n"));
}

QTEST_MAIN(TestProjectCommands)
#include "tst_ProjectCommands.moc"
