// The project commands as a user tries them in the window: the menu items and
// buttons, the caption, the hidden tabs of the closed state and the reports
// the reopened projects give.

#include <QLocale>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTabWidget>
#include <QTest>

#include "MainFormFixture.h"
#include "chart/PieSeries.h"

using tulve::PromptKind;

namespace {

// The report tulve-cli prints for a project file.
QByteArray CliReport(const QString& project)
{
    QProcess cli;
    cli.start(QStringLiteral(TULVE_CLI), {project});
    if (!cli.waitForFinished(60000) || cli.exitCode() != 0)
        return "<tulve-cli failed: " + cli.readAllStandardError() + ">";
    return cli.readAllStandardOutput();
}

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

private:
    // Types the worked example and selects a cell, as the user does.
    void TypeWorkedExample();

    MainFormFixture m_fixture;
};

void TestProjectCommands::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void TestProjectCommands::cleanup()
{
    const QStringList problems = m_fixture.Destroy();
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
}

void TestProjectCommands::TypeWorkedExample()
{
    m_fixture.Type(kWorkedExample);
    TMainForm& form = m_fixture.Form();
    form.DataGrid->setCurrentIndex(form.DataGridCells->IndexOfCell(2, 2));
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
    QCOMPARE(form.Memo1->toPlainText().toUtf8(), CliReport(project));
}

void TestProjectCommands::CancelledOpenKeepsTheProject()
{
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

    form.PageControl1->setCurrentWidget(form.ResultsSheet);
    m_fixture.Prompts().AnswerSaveFile(m_fixture.Path("Results/run1"));
    form.FileSave->trigger();
    QCOMPARE(MainFormFixture::ReadFile(m_fixture.Path("Results/run1.rsl")),
             MainFormFixture::ReadFile(form.ReportPath()));
    QVERIFY2(form.ModelModified(), "a results file does not save the grid");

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
    form.show();
    TypeWorkedExample();
    m_fixture.Prompts().AnswerQuestion(false); // Save Changes to the Model?
    form.FileClose->trigger();

    m_fixture.Prompts().ClearAsked();
    m_fixture.Prompts().AnswerQuestion(true); // Exit Program?
    form.FileExit->trigger();
    QCOMPARE(m_fixture.Prompts().Asked().size(), 1);
    QCOMPARE(m_fixture.Prompts().Last().Text, QStringLiteral("Exit Program?"));
    QVERIFY(!form.isVisible());
}

QTEST_MAIN(TestProjectCommands)
#include "tst_ProjectCommands.moc"
