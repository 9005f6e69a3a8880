// The project commands of a session, without a window: New, Open, Save, Save
// As, Close, Import and Export with their files, states, names and questions.

#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <pthread.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QLocale>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>

#include "ScriptedPrompts.h"
#include "analysis/ChartSlice.h"
#include "chart/ChartExport.h"
#include "chart/PieChart.h"
#include "chart/PieSeries.h"
#include "dataset/NestedDataset.h"
#include "session/CommandStates.h"
#include "session/DataGridModel.h"
#include "session/GridTransfer.h"
#include "session/ProjectSession.h"
#include "session/RunGuarded.h"
#include "session/SessionWindow.h"

using tulve::CommandStates;
using tulve::Page;
using tulve::ProjectDimensions;
using tulve::ProjectSession;
using tulve::PromptKind;
using tulve::SessionState;

namespace {

// The window as the session sees it: tabs, caption, enabling, spinners and
// the results text, kept in plain members.
class FakeWindow : public tulve::SessionWindow
{
public:
    // Hidden pages report None while Active keeps the last tab, so a closed model has no page for
    // the session although the tab is not forgotten.
    Page ActivePage() const override { return Visible ? Active : Page::None; }
    void SetActivePage(Page page) override
    {
        // None is no tab to go to, so it leaves Active as it was.
        if (page != Page::None)
            Active = page;
    }
    void SetPagesVisible(bool visible) override { Visible = visible; }
    void SetCaption(const QString& caption) override { Caption = caption; }
    void ApplyCommandStates(const CommandStates& states) override { States = states; }
    ProjectDimensions SpinnerPositions() const override { return Spinners; }
    void SetSpinnerPositions(const ProjectDimensions& positions) override { Spinners = positions; }
    QString ResultsText() const override { return Text; }
    void SetResultsText(const QString& text) override { Text = text; }
    void FinishGridEditing() override {}
    // Kept column first, so a check against {0, 2} means the reference column in grid row 2.
    void ShowGridCell(int column, int row) override { ShownCell = {column, row}; }

    Page Active = Page::Data;
    bool Visible = true;
    // Starts as the bare caption, so a check for TULVE also holds when the session has not set a
    // caption at all.
    QString Caption = QStringLiteral("TULVE");
    CommandStates States;
    ProjectDimensions Spinners;
    QString Text;
    // Empty until the session points at a cell, as it does when a save is refused because of that
    // cell's text.
    std::optional<std::pair<int, int>> ShownCell;
};

// A started session in a fresh working folder.
struct SessionFixture
{
    // Starts the session by hand, with no event loop to do it: FormCreate gets the temporary
    // folder, then Timer1Timer is called directly. The series must exist before the session is
    // built on it. Tests write straight into Projects and Results below the folder, and WriteFile
    // makes no folders, so they rely on this start to have made them.
    SessionFixture()
    {
        Series = Chart.AddSeries();
        Session = std::make_unique<ProjectSession>(Prompts, Window, Grid, Chart, *Series);
        Session->FormCreate(Dir.path());
        Session->Timer1Timer();
    }

    QString Path(const QString& relative) const { return Dir.filePath(relative); }

    // Setting the fake spinners fires no signal, so both change handlers are called here. The grid
    // then has a row per site below the header and 1 + samples * analyses columns: 2 sites of 2 x
    // 3 values give 7 columns, the reference included.
    void SetShape(int sites, int samples, int analyses)
    {
        Window.Spinners = {sites, samples, analyses};
        Session->RowEditChange();
        Session->AnalysesEditChange();
    }

    // Types `rows` from grid row 1 on, each row starting with its reference,
    // and selects a cell as the user does.
    void Type(const QList<QStringList>& rows)
    {
        // Cells not named in rows keep their text, so one short row edits a typed grid in place.
        // The grid must already have the shape the rows need.
        for (int row = 0; row < rows.size(); ++row)
            for (int column = 0; column < rows[row].size(); ++column)
                Grid.SetCell(column, row + 1, rows[row][column]);
        // This call leaves the model marked as modified, even when no cell was written before it.
        // Tests that write through Grid.SetCell call it themselves where they need that mark.
        Session->DataGridSelectCell();
    }

    // Starts below the header row and includes the reference column, so comparing the result
    // checks the grid's shape as well as its texts.
    QList<QStringList> Rows() const
    {
        QList<QStringList> rows;
        for (int row = 1; row < Grid.RowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < Grid.ColCount(); ++column)
                cells << Grid.Cell(column, row);
            rows << cells;
        }
        return rows;
    }

    // Runs a command as the window does: an error ends it and is shown.
    bool Run(void (ProjectSession::*command)())
    {
        // True means that the command ended without an error, and a command the user cancelled
        // counts as that too; false means an error was shown. The session is dereferenced first
        // because unique_ptr has no ->* operator.
        return tulve::RunGuarded(Prompts, [&] { ((*Session).*command)(); });
    }

    QTemporaryDir Dir;
    tulve::ScriptedPrompts Prompts;
    tulve::DataGridModel Grid;
    tulve::PieChart Chart;
    tulve::PieSeries* Series = nullptr;
    FakeWindow Window;
    // Declared last so that it is destroyed first, while the prompts, window, grid and chart it
    // works with still exist.
    std::unique_ptr<ProjectSession> Session;
};

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    // QVERIFY cannot be used in a function that returns a value, so a failed open comes back as a
    // text that matches no expected content and names the path.
    if (!file.open(QIODevice::ReadOnly))
        return "<cannot read " + path.toUtf8() + ">";
    return file.readAll();
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // A failure here returns from this helper, not from the test that called it. Opening for
    // writing empties an existing file and creates a missing one, but the folder has to exist.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A named pipe with a writer that lets every reader finish instead of waiting
// for ever, so that a pipe that is read shows as a failure, not a hang. The
// writer is released and joined when the pipe goes.
class FedPipe
{
public:
    explicit FedPipe(const QString& path) : m_name(QFile::encodeName(path))
    {
        // When the pipe cannot be made no thread is started, and Made reports it to the test.
        m_made = ::mkfifo(m_name.constData(), 0600) == 0;
        if (m_made)
            m_writer = std::thread([this] {
                // A reader that closes early must not end the test by SIGPIPE.
                sigset_t pipeSignal;
                sigemptyset(&pipeSignal);
                sigaddset(&pipeSignal, SIGPIPE);
                // The mask belongs to this thread alone. With SIGPIPE blocked, a write to a pipe
                // whose reader has gone returns an error, which the loop ignores before it waits
                // for the next reader.
                pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);
                while (!m_stop) {
                    // Waits here until a reader opens the pipe. The reader gets five bytes and
                    // then the end of the data, because the descriptor is closed right after the
                    // write.
                    const int fd = ::open(m_name.constData(), O_WRONLY);
                    if (fd < 0)
                        return;
                    [[maybe_unused]] const ssize_t written = ::write(fd, "S1 1\n", 5);
                    ::close(fd);
                }
            });
    }
    ~FedPipe()
    {
        // No thread was started when mkfifo failed, so there is nothing to release or join.
        if (!m_writer.joinable())
            return;
        // Set before the pipe is opened below: the writer wakes from its open, writes, closes and
        // then finds the flag in the loop condition. In the other order it could go round once
        // more and wait for a reader that does not come.
        m_stop = true;
        // Opening for reading with O_NONBLOCK returns at once and frees a writer that waits in its
        // open. The descriptor is held until after the join, in case the writer has passed the
        // flag check but not yet reached its open.
        const int release = ::open(m_name.constData(), O_RDONLY | O_NONBLOCK);
        m_writer.join();
        if (release >= 0)
            ::close(release);
    }
    // The thread works through a pointer to this object, so the object must stay where it is.
    // Deleting the copy also leaves the class without a move, which is why the tests build it in
    // place inside an optional.
    FedPipe(const FedPipe&) = delete;
    FedPipe& operator=(const FedPipe&) = delete;

    bool Made() const { return m_made; }

private:
    QByteArray m_name;
    bool m_made = false;
    // Atomic because the test's thread sets it while the writer's thread reads it.
    std::atomic<bool> m_stop = false;
    std::thread m_writer;
};

const QList<QStringList> kSurvey = {
    {"S1", "10.2", "10.4", "9.8", "10"},
    {"S2", "7.5", "7.7", "8.1", "8"},
};
const QByteArray kSurveyFile = "2\n2\n2\nS1 10.2 10.4 9.8 10 \nS2 7.5 7.7 8.1 8 \n";
// A blank cell of a new design holds one space, not an empty text.
const QList<QStringList> kBlankDesign = {
    {" ", " ", " ", " ", " "},
    {" ", " ", " ", " ", " "},
};

// Commands on the session's own state, for tables.
using Command = void (ProjectSession::*)();

} // namespace

Q_DECLARE_METATYPE(Command)

class TestProjectSession : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void SaveAsWritesTheProjectAndNamesIt();
    void CloseThenOpenBringsTheSameGridBack();
    void OpenCancelledOrOfResultsKeepsTheData();
    void ProjectThatCannotBeReadChangesNothing_data();
    void ProjectThatCannotBeReadChangesNothing();
    void ModifiedModelIsOfferedForSaving_data();
    void ModifiedModelIsOfferedForSaving();
    void ResultsAndChartFilesLeaveModelModified();
    void SaveAfterNewNamesTheBlankCellAndWritesNothing();
    void FailedWriteKeepsNameAndOldFile();
    void WriteProtectedFileIsRefusedAndKept_data();
    void WriteProtectedFileIsRefusedAndKept();
    void ResultsFileKeepsLinksAndRefusesPipes();
    void ReferenceTooLongToReadBackIsNotWritten_data();
    void ReferenceTooLongToReadBackIsNotWritten();
    void ResultsFileThatIsNoTextIsRefused_data();
    void ResultsFileThatIsNoTextIsRefused();
    void ProjectOrImportFromAPipeIsRefused_data();
    void ProjectOrImportFromAPipeIsRefused();
    void ExportThenImportRestoresTheDesign_data();
    void ExportThenImportRestoresTheDesign();
    void ImportThatCannotBeReadChangesNothing_data();
    void ImportThatCannotBeReadChangesNothing();
    void ImportOfMoreSitesSaysHowManyWereLeftOut_data();
    void ImportOfMoreSitesSaysHowManyWereLeftOut();
    void CloseAsksOnceAndClosesTheModel_data();
    void CloseAsksOnceAndClosesTheModel();
    void FailedSaveKeepsCloseFromClosing();
    void NewModelEndsTheLastRun_data();
    void NewModelEndsTheLastRun();
    void CancelledStepLeavesEverythingAsItWas_data();
    void CancelledStepLeavesEverythingAsItWas();
    void RunChargesTheGridTextsStorageRounding();
    void RunWarnsOfOverflowAndNotOfEqualValues();
};

void TestProjectSession::SaveAsWritesTheProjectAndNamesIt()
{
    SessionFixture f;
    f.Type(kSurvey);
    QVERIFY(f.Session->ModelModified());
    // Answers are scripted before the command, because the dialog is answered while the command
    // runs. No project file is known yet, so Save asks as Save As does, and the bare name ends up
    // with the prj suffix.
    f.Prompts.AnswerSaveFile(f.Path("Projects/survey1"));
    QVERIFY(f.Run(&ProjectSession::FileSaveClick));

    const tulve::FileDialogRequest& asked = f.Prompts.Last().File;
    QCOMPARE(asked.Title, QStringLiteral("Save Project As"));
    QCOMPARE(asked.Filter, QStringLiteral("Project files (*.prj)"));
    QCOMPARE(asked.DefaultSuffix, QStringLiteral("prj"));
    QCOMPARE(asked.Directory, f.Path("Projects"));
    QCOMPARE(ReadFile(f.Path("Projects/survey1.prj")), kSurveyFile);
    QCOMPARE(f.Session->ProjectFile(), f.Path("Projects/survey1.prj"));
    QCOMPARE(f.Window.Caption, QStringLiteral("TULVE - survey1.prj"));
    QVERIFY(!f.Session->ModelModified());

    // Known now: Save writes again without a dialog.
    f.Grid.SetCell(1, 1, QStringLiteral("11"));
    // Forgets the dialog of the first save, so that the empty list below speaks for the second
    // save alone.
    f.Prompts.ClearAsked();
    QVERIFY(f.Run(&ProjectSession::FileSaveClick));
    QVERIFY(f.Prompts.Asked().isEmpty());
    // The cell was changed without the selection call that marks the model, so this also shows
    // that Save takes the grid's present text.
    QVERIFY(ReadFile(f.Path("Projects/survey1.prj")).contains("S1 11 10.4"));
    QCOMPARE(f.Prompts.Problems(), QStringList());
}

void TestProjectSession::CloseThenOpenBringsTheSameGridBack()
{
    SessionFixture f;
    WriteFile(f.Path("Projects/survey1.prj"), kSurveyFile);
    f.Window.Text = QStringLiteral("a report");
    f.Series->AddSlice({"Geochemical", 50.0, {}});

    // Nothing has been typed since the start, so Close finds an unmodified model and asks nothing.
    QVERIFY(f.Run(&ProjectSession::FileCloseClick));
    QCOMPARE(f.Session->State(), SessionState::Closed);
    QCOMPARE(f.Window.ActivePage(), Page::None);
    QVERIFY(f.Window.States == tulve::EnabledCommands({Page::None, false, false}));
    QCOMPARE(f.Window.Caption, QStringLiteral("TULVE"));
    QCOMPARE(f.Session->Dataset().SiteCount(), 0);
    QVERIFY(f.Window.Text.isEmpty());
    QCOMPARE(f.Series->Count(), 0);

    // From the closed state Open starts a new model first, so even a
    // cancelled dialog leaves the window at work on an empty design.
    f.Prompts.AnswerOpenFile(std::nullopt);
    QVERIFY(f.Run(&ProjectSession::FileOpenClick));
    QCOMPARE(f.Prompts.Last().File.Title, QStringLiteral("Open Project"));
    QCOMPARE(f.Session->State(), SessionState::Working);
    QCOMPARE(f.Window.ActivePage(), Page::Data);
    QCOMPARE(f.Rows(), kBlankDesign);
    QVERIFY2(f.Window.States.HelpContents, "New enables the Help menu item again");
    QVERIFY(f.Window.States == tulve::EnabledCommands({Page::Data, true, true}));

    f.Prompts.AnswerOpenFile(f.Path("Projects/survey1.prj"));
    QVERIFY(f.Run(&ProjectSession::FileOpenClick));
    QCOMPARE(f.Rows(), kSurvey);
    QCOMPARE(f.Window.Caption, QStringLiteral("TULVE - survey1.prj"));
    QCOMPARE(f.Session->ProjectFile(), f.Path("Projects/survey1.prj"));
    // Indices count from 0. The values of S2 are stored as the pairs 7.5 7.7 and 8.1 8, so (1, 1,
    // 0) is the second site, its second pair, the first value in it: 8.1.
    QCOMPARE(f.Session->Dataset().Value(1, 1, 0), 8.1f);
    QCOMPARE(f.Session->Dataset().SiteReference(1), std::string("S2"));
    QCOMPARE(f.Prompts.Problems(), QStringList());
}

void TestProjectSession::OpenCancelledOrOfResultsKeepsTheData()
{
    SessionFixture f;
    f.Type(kSurvey);
    f.Window.Text = QStringLiteral("the last run's report");
    f.Series->AddSlice({"Geochemical", 50.0, {}});

    // The model is modified: Open asks first; No goes on to the dialog.
    f.Prompts.AnswerQuestion(false);
    f.Prompts.AnswerOpenFile(std::nullopt);
    QVERIFY(f.Run(&ProjectSession::FileOpenClick));
    QCOMPARE(f.Rows(), kSurvey);
    QCOMPARE(f.Window.Text, QStringLiteral("the last run's report"));
    QCOMPARE(f.Series->Count(), 1);
    QVERIFY(f.Session->ProjectFile().isEmpty());

    // A results file replaces the results text only, and asks nothing.
    WriteFile(f.Path("Results/old.rsl"), "line one\r\nline two\r\n");
    // Open goes by the active tab. On Results it reads a results file, which replaces nothing of
    // the model, so the modified grid is not offered for saving.
    f.Window.Active = Page::Results;
    f.Prompts.AnswerOpenFile(f.Path("Results/old.rsl"));
    QVERIFY(f.Run(&ProjectSession::FileOpenClick));
    QCOMPARE(f.Prompts.Last().File.Title, QStringLiteral("Open Results"));
    QCOMPARE(f.Prompts.Last().File.Directory, f.Path("Results"));
    // Windows line ends in the file come out as plain newlines in the text.
    QCOMPARE(f.Window.Text, QStringLiteral("line one\nline two\n"));
    QCOMPARE(f.Session->ResultsFile(), f.Path("Results/old.rsl"));
    QCOMPARE(f.Rows(), kSurvey);
    QCOMPARE(f.Series->Count(), 1);
    QVERIFY(f.Session->ModelModified());
    QCOMPARE(f.Prompts.Problems(), QStringList());
}

void TestProjectSession::ProjectThatCannotBeReadChangesNothing_data()
{
    QTest::addColumn<QByteArray>("content"); // empty: no such file
    QTest::addColumn<QString>("reason");

    // An empty reason is found in whatever message comes, so for this row the path is the real
    // check.
    QTest::addRow("missing") << QByteArray() << "";
    QTest::addRow("ends inside the second site")
        << QByteArray("2\n2\n2\nS1 1 2 3 4 \nS2 5 6\n") << "site 2";
    QTest::addRow("not a project") << QByteArray("S1 1 2 3 4\nS2 5 6 7 8\n") << "line 1";
    QTest::addRow("a value too many")
        << QByteArray("2\n2\n2\n101 10 11 12 13 14\n102 20 21 22\n") << "line 4, site 1 (101)";
    QTest::addRow("a site more than declared")
        << QByteArray("2\n2\n2\nS1 1 2 3 4\nS2 5 6 7 8\nS3 1 1 1 1\n") << "line 6 holds a third";
    // The length is given because the text holds zero bytes, at which a plain C string would end:
    // 2 bytes of byte order mark and 3 times 4 bytes make 14. The literals are split so that the
    // digit 2 is not drawn into the escape before it.
    QTest::addRow("UTF-16") << QByteArray("\xFF\xFE"
                                          "2\0\n\0"
                                          "2\0\n\0"
                                          "2\0\n\0",
                                          14)
                            << "is UTF-16 text; save it as UTF-8 or plain text";
}

void TestProjectSession::ProjectThatCannotBeReadChangesNothing()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, reason);
    SessionFixture f;
    const QString path = f.Path("Projects/bad.prj");
    if (!content.isEmpty())
        WriteFile(path, content);
    f.Type(kSurvey);
    f.Window.Text = QStringLiteral("report");

    // Typing modified the model, so Open asks first; No leads on to the dialog that names the bad
    // file.
    f.Prompts.AnswerQuestion(false);
    f.Prompts.AnswerOpenFile(path);
    f.Prompts.ExpectError();
    QVERIFY(!f.Run(&ProjectSession::FileOpenClick));
    const QString message = f.Prompts.Last().Text;
    QVERIFY2(message.contains(path) && message.contains(reason), qPrintable(message));
    // Some of these files are readable up to their last site, so the grid must not be filled while
    // reading: a fault at the end would leave it half replaced.
    QCOMPARE(f.Rows(), kSurvey);
    QCOMPARE(f.Window.Text, QStringLiteral("report"));
    QCOMPARE(f.Window.Caption, QStringLiteral("TULVE"));
    QVERIFY(f.Session->ProjectFile().isEmpty());
    QVERIFY(f.Session->ModelModified());
    QCOMPARE(f.Prompts.Problems(), QStringList());
}

void TestProjectSession::ModifiedModelIsOfferedForSaving_data()
{
    QTest::addColumn<Command>("command");
    QTest::addColumn<Page>("tab");
    QTest::addColumn<bool>("named"); // a project file is known
    QTest::addColumn<int>("answer"); // 0 No, 1 Yes, 2 Yes and Save As cancelled, 3 Cancel
    QTest::addColumn<bool>("goesOn");

    const Command newModel = &ProjectSession::FileNewClick;
    const Command open = &ProjectSession::FileOpenClick;
    QTest::addRow("New, No") << newModel << Page::Data << true << 0 << true;
    QTest::addRow("New, Yes saves") << newModel << Page::Data << true << 1 << true;
    // Save by itself goes by the active tab, but the question is about the model, so Yes must
    // write the project here and not the chart.
    QTest::addRow("New on the Chart tab, Yes saves the project")
        << newModel << Page::Chart << true << 1 << true;
    QTest::addRow("New, Yes, Save As") << newModel << Page::Results << false << 1 << true;
    QTest::addRow("New, Save As cancelled") << newModel << Page::Data << false << 2 << false;
    QTest::addRow("Open, No") << open << Page::Data << true << 0 << true;
    QTest::addRow("Open, Yes saves") << open << Page::Data << true << 1 << true;
    QTest::addRow("Open, Save As cancelled") << open << Page::Data << false << 2 << false;
    QTest::addRow("New, Cancel") << newModel << Page::Data << true << 3 << false;
    QTest::addRow("Open, Cancel") << open << Page::Data << false << 3 << false;
}

void TestProjectSession::ModifiedModelIsOfferedForSaving()
{
    QFETCH(Command, command);
    QFETCH(Page, tab);
    QFETCH(bool, named);
    QFETCH(int, answer);
    QFETCH(bool, goesOn);

    SessionFixture f;
    const QString project = f.Path("Projects/survey1.prj");
    // These values differ from kSurvey's, so comparing the file with kSurveyFile at the end tells
    // whether a save took place.
    WriteFile(project, "2\n2\n2\nold 1 1 1 1 \nold 1 1 1 1 \n");
    if (named) {
        f.Prompts.AnswerOpenFile(project);
        QVERIFY(f.Run(&ProjectSession::FileOpenClick));
    }
    // Typed after the open, which would otherwise put the file's values in the grid and leave
    // nothing to ask about.
    f.Type(kSurvey);
    f.Window.Active = tab;

    if (answer == 3)
        f.Prompts.CancelQuestion();
    else
        f.Prompts.AnswerQuestion(answer != 0);
    // A known project file is saved without a dialog, so an answer for Save As is scripted in the
    // unnamed rows only.
    if ((answer == 1 || answer == 2) && !named)
        f.Prompts.AnswerSaveFile(answer == 1 ? std::optional<QString>(f.Path("Projects/survey1"))
                                             : std::nullopt);
    // An Open that goes on reaches its file dialog, which is cancelled here. The grid then still
    // holds kSurvey, unlike after New, which leaves a blank design.
    if (goesOn && command == &ProjectSession::FileOpenClick)
        f.Prompts.AnswerOpenFile(std::nullopt);
    // Removes the record of the opening above, so the first prompt found below is the question of
    // the command under test. The answers scripted just before stay in force.
    f.Prompts.ClearAsked();
    QVERIFY(f.Run(command));

    QCOMPARE(f.Prompts.Asked().constFirst().Text, QStringLiteral("Save Changes to the Model?"));
    QVERIFY(f.Prompts.Asked().constFirst().Cancellable);
    QCOMPARE(ReadFile(project) == kSurveyFile, answer == 1);
    const bool newDesign = goesOn && command == &ProjectSession::FileNewClick;
    QCOMPARE(f.Rows(), newDesign ? kBlankDesign : kSurvey);
    // The mark goes when Yes has saved or New has started afresh. After No and a cancelled Open
    // dialog the typed data is in no file yet, so the mark has to stay.
    QCOMPARE(f.Session->ModelModified(), !newDesign && answer != 1);
    QCOMPARE(f.Prompts.Problems(), QStringList());
}

void TestProjectSession::ResultsAndChartFilesLeaveModelModified()
{
    SessionFixture f;
    f.Type(kSurvey);
    f.Window.Text = QStringLiteral("line one\nline two");
    f.Series->AddSlice({"Geochemical", 60.0, {255, 0, 0}});
    f.Series->AddSlice({"Sampling", 40.0, {0, 0, 255}});

    f.Window.Active = Page::Results;
    f.Prompts.AnswerSaveFile(f.Path("Results/run1"));
    QVERIFY(f.Run(&ProjectSession::FileSaveClick));
    QCOMPARE(f.Prompts.Last().File.Title, QStringLiteral("Save Results As"));
    // The text had no line end after its last line and the file gets one; the second text below
    // already ends with one and gets no other.
    QCOMPARE(ReadFile(f.Path("Results/run1.rsl")), QByteArray("line one\nline two\n"));
    QCOMPARE(f.Session->ResultsFile(), f.Path("Results/run1.rsl"));
    f.Window.Text = QStringLiteral("line three\n");
    // No answer is scripted for this save: the results file is known by now, so it is written
    // without a dialog.
    QVERIFY(f.Run(&ProjectSession::FileSaveClick));
    QCOMPARE(ReadFile(f.Path("Results/run1.rsl")), QByteArray("line three\n"));

    f.Window.Active = Page::Chart;
    f.Prompts.AnswerSaveFile(f.Path("Results/pie"));
    QVERIFY(f.Run(&ProjectSession::FileSaveClick));
    const tulve::AskedPrompt asked = f.Prompts.Last();
    QCOMPARE(asked.File.Title, QStringLiteral("Save Chart As"));
    QCOMPARE(asked.File.Directory, f.Path("Results"));
    QCOMPARE(f.Session->ChartFile(), f.Path("Results/pie.bmp"));
    QImageReader reader(f.Path("Results/pie.bmp"));
    QCOMPARE(reader.format(), QByteArray("bmp"));
    const QImage bitmap = reader.read();
    QCOMPARE(bitmap.size(), tulve::kChartTabSize);
    QVERIFY(
        bitmap ==
        tulve::RenderChartImage(f.Chart, tulve::kChartTabSize).convertToFormat(bitmap.format()));
    // Save writes the same bitmap again without a dialog.
    QFile::remove(f.Path("Results/pie.bmp"));
    f.Prompts.ClearAsked();
    QVERIFY(f.Run(&ProjectSession::FileSaveClick));
    QVERIFY(f.Prompts.Asked().isEmpty());
    // The bitmap was removed before the save, so its return shows that Save wrote it again and did
    // not just skip a chart that had not changed.
    QVERIFY(QFile::exists(f.Path("Results/pie.bmp")));

    QVERIFY2(f.Session->ModelModified(), "no file of these holds the grid's data");
    QCOMPARE(f.Rows(), kSurvey);
    QCOMPARE(f.Window.Caption, QStringLiteral("TULVE"));
    QCOMPARE(f.Prompts.Problems(), QStringList());
}

void TestProjectSession::SaveAfterNewNamesTheBlankCellAndWritesNothing()
{
    SessionFixture f;
    QVERIFY(f.Run(&ProjectSession::FileNewClick));
    f.Session->DataGridSelectCell();
    f.Prompts.AnswerSaveFile(f.Path("Projects/survey1"));
    f.Prompts.ExpectError();
    QVERIFY(!f.Run(&ProjectSession::FileSaveClick));

    const QString message = f.Prompts.Last().Text;
    // The blank reference is passed over, and the first blank value is the one named. Grid row 0
    // is the header and column 0 the reference, so site row 1, value column 1 is also grid cell
    // {1, 1}.
    QVERIFY2(message.contains(QStringLiteral("site row 1, value column 1")), qPrintable(message));
    QCOMPARE(f.Window.ShownCell, (std::optional<std::pair<int, int>>{{1, 1}}));
    QVERIFY(!QFile::exists(f.Path("Projects/survey1.prj")));
    QCOMPARE(f.Window.Caption, QStringLiteral("TULVE"));
    QVERIFY(f.Session->ProjectFile().isEmpty());
    QVERIFY(f.Session->ModelModified());
    QCOMPARE(f.Prompts.Problems(), QStringList());
}

void TestProjectSession::FailedWriteKeepsNameAndOldFile()
{
    SessionFixture f;
    const QString project = f.Path("Projects/survey1.prj");
    WriteFile(project, kSurveyFile);
    f.Prompts.AnswerOpenFile(project);
    QVERIFY(f.Run(&ProjectSession::FileOpenClick));
    f.Grid.SetCell(1, 1, QStringLiteral("99"));
    f.Session->DataGridSelectCell();

    // Save As takes the kind of file from the active tab, so the three rounds try a project, a
    // results file and a chart against a folder that does not exist.
    for (Page tab : {Page::Data, Page::Results, Page::Chart}) {
        f.Window.Active = tab;
        const QString missing = f.Path("no such folder/file");
        f.Prompts.AnswerSaveFile(missing);
        f.Prompts.ExpectError();
        QVERIFY(!f.Run(&ProjectSession::FileSaveAsClick));
        QVERIFY2(f.Prompts.Last().Text.contains(QDir::toNativeSeparators(f.Path("no such folder"))),
                 qPrintable(f.Prompts.Last().Text));
    }
    QCOMPARE(f.Session->ProjectFile(), project);
    QVERIFY(f.Session->ResultsFile().isEmpty());
    QVERIFY(f.Session->ChartFile().isEmpty());
    QCOMPARE(f.Window.Caption, QStringLiteral("TULVE - survey1.prj"));
    // The file still has 10.2 where the grid has 99. That change is in no file, so the model must
    // also stay modified.
    QCOMPARE(ReadFile(project), kSurveyFile);
    QVERIFY(f.Session->ModelModified());
    QCOMPARE(f.Prompts.Problems(), QStringList());
}

// Every save leaves a file its owner has made read-only alone, as editors do
// (the superuser too), and the window goes on as if the save was not asked.
void TestProjectSession::WriteProtectedFileIsRefusedAndKept_data()
{
    QTest::addColumn<Command>("command");
    QTest::addColumn<Page>("tab");
    QTest::addColumn<QString>("name");

    QTest::addRow("project, Save As")
        << Command(&ProjectSession::FileSaveAsClick) << Page::Data << "Projects/kept.prj";
    QTest::addRow("export") << Command(&ProjectSession::ToolsExportClick) << Page::Data
                            << "kept.txt";
    QTest::addRow("results") << Command(&ProjectSession::FileSaveAsClick) << Page::Results
                             << "Results/kept.rsl";
    QTest::addRow("chart") << Command(&ProjectSession::FileSaveAsClick) << Page::Chart
                           << "Results/kept.bmp";
}

void TestProjectSession::WriteProtectedFileIsRefusedAndKept()
{
    QFETCH(Command, command);
    QFETCH(Page, tab);
    QFETCH(QString, name);
    SessionFixture f;
    const QString project = f.Path("Projects/survey1.prj");
    WriteFile(project, kSurveyFile);
    f.Prompts.AnswerOpenFile(project);
    QVERIFY(f.Run(&ProjectSession::FileOpenClick));
    f.Grid.SetCell(1, 1, QStringLiteral("99"));
    f.Session->DataGridSelectCell();
    f.Window.Text = QStringLiteral("the report");
    f.Series->AddSlice({"Geochemical", 60.0, {255, 0, 0}});
    f.Window.Active = tab;

    const QString path = f.Path(name);
    WriteFile(path, "old\n");
    // Read permission stays, so ReadFile can still show that the old bytes were kept.
    const QFile::Permissions readOnly = QFile::ReadOwner | QFile::ReadGroup;
    QVERIFY(QFile::setPermissions(path, readOnly));
    // What the current user may do is left out: the superuser may do anything.
    const auto ownerGroupOther = [](const QString& file) {
        return QFile::permissions(file) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
    };
    f.Prompts.AnswerSaveFile(path);
    f.Prompts.ExpectError();
    QVERIFY(!f.Run(command));
    const QString message = f.Prompts.Last().Text;
    QVERIFY2(message.contains(path + QStringLiteral(" is write-protected")), qPrintable(message));
    QCOMPARE(ReadFile(path), QByteArray("old\n"));
    QCOMPARE(ownerGroupOther(path), readOnly);

    // The names are those from before the refused save: the opened project, and none for results
    // and chart. A name taken over too early would send the next plain Save to the protected file.
    QCOMPARE(f.Session->ProjectFile(), project);
    QVERIFY(f.Session->ResultsFile().isEmpty());
    QVERIFY(f.Session->ChartFile().isEmpty());
    QCOMPARE(f.Window.Caption, QStringLiteral("TULVE - survey1.prj"));
    QVERIFY(f.Session->ModelModified());
    QCOMPARE(f.Prompts.Problems(), QStringList());

    // Save over the project itself, once it is made read-only, is refused too.
    if (tab == Page::Data) {
        // Both rows of the Data tab come here, Save As and Export. Now the project's own file is
        // protected, so plain Save, which asks for no name, has to refuse as well.
        QVERIFY(QFile::setPermissions(project, readOnly));
        f.Prompts.ExpectError();
        QVERIFY(!f.Run(&ProjectSession::FileSaveClick));
        QVERIFY2(f.Prompts.Last().Text.contains(project + QStringLiteral(" is write-protected")),
                 qPrintable(f.Prompts.Last().Text));
        QCOMPARE(ReadFile(project), kSurveyFile);
        QVERIFY(f.Session->ModelModified());
        QCOMPARE(f.Prompts.Problems(), QStringList());
    }
}

// Results files are written as every other file: a named pipe in the file's
// place is refused and stays, a link is written through and stays a link.
void TestProjectSession::ResultsFileThatIsNoTextIsRefused_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");

    QTest::addRow("named pipe") << "pipe"
                                << "it is a named pipe, not a regular file";
    QTest::addRow("folder") << "folder"
                            << "it is a folder, not a file";
    QTest::addRow("larger than 64 MiB") << "large"
                                        << "it is larger than 64 MiB, too large for a results file";
}

void TestProjectSession::ResultsFileThatIsNoTextIsRefused()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    SessionFixture f;
    f.Window.Active = Page::Results;
    f.Window.Text = QStringLiteral("the report");
    const QString path = f.Path("Results/odd.rsl");

    // Filled in the pipe row alone; the optional lets the pipe be built in place and be ended
    // before the checks.
    std::optional<FedPipe> pipe;
    if (kind == "pipe") {
        pipe.emplace(path);
        QVERIFY(pipe->Made());
    } else if (kind == "folder") {
        QVERIFY(QDir().mkpath(path));
    } else {
        // Sparse: no disk space is taken.
        QFile large(path);
        QVERIFY(large.open(QIODevice::WriteOnly));
        // 67,108,865 bytes, one more than 64 MiB, so the row stands directly past the limit.
        QVERIFY(large.resize(qint64(64) * 1024 * 1024 + 1));
    }

    f.Prompts.AnswerOpenFile(path);
    f.Prompts.ExpectError();
    const bool ran = f.Run(&ProjectSession::FileOpenClick);
    // The outcome is kept in ran so that the writer thread can be joined first; a failed check
    // returns from the test at once.
    pipe.reset();
    QVERIFY(!ran);
    const QString message = f.Prompts.Last().Text;
    QVERIFY2(message.contains(path) && message.contains(reason), qPrintable(message));
    QCOMPARE(f.Window.Text, QStringLiteral("the report"));
    // A refused file leaves no name behind, so a later Save on this tab would still ask for one
    // instead of writing over the odd file.
    QCOMPARE(f.Session->ResultsFile(), QString());
    QCOMPARE(f.Prompts.Problems(), QStringList());
}

void TestProjectSession::ReferenceTooLongToReadBackIsNotWritten_data()
{
    QTest::addColumn<Command>("command");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("written");

    QTest::addRow("Save As") << Command(&ProjectSession::FileSaveAsClick) << "Projects/long"
                             << "Projects/long.prj";
    QTest::addRow("Export") << Command(&ProjectSession::ToolsExportClick) << "long"
                            << "long.txt";
}

void TestProjectSession::ReferenceTooLongToReadBackIsNotWritten()
{
    QFETCH(Command, command);
    QFETCH(QString, name);
    QFETCH(QString, written);
    // The readers take words of up to 65,536 bytes; "é" is two of them.
    const QString longest = QString(65534, QLatin1Char('x')) + QStringLiteral("\u00e9");
    SessionFixture f;
    // 65,534 letters and one character of two bytes make 65,536 bytes in UTF-8, although the
    // QString has just 65,535 units. A limit counted in QString units would let one more byte
    // through.
    f.Type({{"S1", "10.2", "10.4", "9.8", "10"}, {longest, "7.5", "7.7", "8.1", "8"}});

    // At the limit the file reads back whole.
    f.Prompts.AnswerSaveFile(f.Path(name));
    QVERIFY(f.Run(command));
    // Wipes the reference in the grid, so the text compared below can have come from nowhere but
    // the file.
    f.Grid.SetCell(0, 2, QString());
    f.Session->DataGridSelectCell();
    if (written.endsWith(QStringLiteral(".prj"))) {
        // Open asks about the modified model and Import does not, so the answer to the question is
        // scripted in this branch alone.
        f.Prompts.AnswerQuestion(false);
        f.Prompts.AnswerOpenFile(f.Path(written));
        QVERIFY(f.Run(&ProjectSession::FileOpenClick));
    } else {
        f.Prompts.AnswerOpenFile(f.Path(written));
        QVERIFY(f.Run(&ProjectSession::ToolsImportClick));
    }
    QCOMPARE(f.Grid.Cell(0, 2), longest);
    // Removed so that its absence at the end shows that the refused command wrote nothing.
    QVERIFY(QFile::remove(f.Path(written)));

    // One byte more could never be opened again: refused, naming the row.
    f.Grid.SetCell(0, 2, longest + QLatin1Char('x'));
    f.Session->DataGridSelectCell();
    f.Prompts.AnswerSaveFile(f.Path(name));
    f.Prompts.ExpectError();
    QVERIFY(!f.Run(command));
    const QString message = f.Prompts.Last().Text;
    QVERIFY2(message.contains(QStringLiteral("site row 2")) &&
                 message.contains(QStringLiteral("65536")),
             qPrintable(message.left(300)));
    QVERIFY(!QFileInfo::exists(f.Path(written)));
    // Column 0 holds the reference and grid row 2 is site 2, so the window is led to the text that
    // is too long.
    QCOMPARE(f.Window.ShownCell, (std::optional<std::pair<int, int>>{{0, 2}}));
    QCOMPARE(f.Prompts.Problems(), QStringList());
}

void TestProjectSession::ProjectOrImportFromAPipeIsRefused_data()
{
    QTest::addColumn<Command>("command");
    QTest::addColumn<bool>("asks"); // "Save Changes to the Model?"
    QTest::addRow("Open") << Command(&ProjectSession::FileOpenClick) << true;
    QTest::addRow("Import") << Command(&ProjectSession::ToolsImportClick) << false;
}

void TestProjectSession::ProjectOrImportFromAPipeIsRefused()
{
    QFETCH(Command, command);
    QFETCH(bool, asks);
    SessionFixture f;
    f.Type(kSurvey);
    const QString path = f.Path("Projects/pipe.prj");
    // Built in place, as a FedPipe can be neither copied nor moved. Import is given the same path
    // with the prj suffix, so its refusal must name the kind of file and not the suffix.
    std::optional<FedPipe> pipe(std::in_place, path);
    QVERIFY(pipe->Made());

    if (asks)
        f.Prompts.AnswerQuestion(false);
    f.Prompts.AnswerOpenFile(path);
    f.Prompts.ExpectError();
    const bool ran = f.Run(command);
    pipe.reset();
    QVERIFY(!ran);
    const QString message = f.Prompts.Last().Text;
    QVERIFY2(message.contains(path) &&
                 message.contains(QStringLiteral("it is a named pipe, not a regular file")),
             qPrintable(message));
    QCOMPARE(f.Rows(), kSurvey);
    QCOMPARE(f.Prompts.Problems(), QStringList());
}

void TestProjectSession::ResultsFileKeepsLinksAndRefusesPipes()
{
    SessionFixture f;
    f.Window.Active = Page::Results;
    f.Window.Text = QStringLiteral("Mean = 16.5");

    const QString pipe = f.Path("Results/pipe.rsl");
    // Made without a FedPipe, so nothing reads from the other end and a plain open for writing
    // would wait. The refusal has to come before that.
    QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    f.Prompts.AnswerSaveFile(pipe);
    f.Prompts.ExpectError();
    QVERIFY(!f.Run(&ProjectSession::FileSaveAsClick));
    QVERIFY2(f.Prompts.Last().Text.contains(QStringLiteral("named pipe")),
             qPrintable(f.Prompts.Last().Text));
    // Still there and still no regular file, so the refused save neither removed the pipe nor put
    // a file in its place.
    QVERIFY(QFileInfo(pipe).exists() && !QFileInfo(pipe).isFile());
    QCOMPARE(f.Session->ResultsFile(), QString());

    const QString target = f.Path("Results/target.rsl");
    WriteFile(target, "old\n");
    // Set explicitly, so that the permissions checked after the save do not depend on the umask of
    // the process.
    QVERIFY(QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner));
    const QString link = f.Path("Results/link.rsl");
    QVERIFY(QFile::link(target, link));
    f.Prompts.AnswerSaveFile(link);
    QVERIFY(f.Run(&ProjectSession::FileSaveAsClick));
    // A save that renamed a new file onto this path would replace the link; here the bytes have to
    // arrive in the target, which also keeps its permissions.
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(ReadFile(target), QByteArray("Mean = 16.5\n"));
    // permissions() reports the rights of the current user beside those of the owner, hence the
    // two extra flags.
    QCOMPARE(QFile::permissions(target),
             QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    // The name kept is the link that was chosen, not the file it leads to.
    QCOMPARE(f.Session->ResultsFile(), link);
    QCOMPARE(f.Prompts.Problems(), QStringList());
}

void TestProjectSession::ExportThenImportRestoresTheDesign_data()
{
    QTest::addColumn<QByteArray>("layout"); // empty: the export itself

    QTest::addRow("as exported") << QByteArray();
    // Tabs, repeated blanks and line ends separate words alike, and a site may begin in the middle
    // of a line. Three sites of one reference and four values make 15 words in each of these
    // layouts.
    QTest::addRow("tabs and several blanks")
        << QByteArray("A1\t1.5   2\t\t3 4\nB2  5 6\t7 8\r\nC3 9 10 11 12");
    QTest::addRow("one value per line")
        << QByteArray("A1\n1.5\n2\n3\n4\nB2\n5\n6\n7\n8\nC3\n9\n10\n11\n12\n");
}

void TestProjectSession::ExportThenImportRestoresTheDesign()
{
    QFETCH(QByteArray, layout);
    SessionFixture f;
    f.SetShape(3, 2, 2);
    const QList<QStringList> design = {
        {"A1", "1.5", "2", "3", "4"}, {"B2", "5", "6", "7", "8"}, {"C3", "9", "10", "11", "12"}};
    f.Type(design);

    f.Prompts.AnswerSaveFile(f.Path("survey"));
    QVERIFY(f.Run(&ProjectSession::ToolsExportClick));
    const tulve::FileDialogRequest& asked = f.Prompts.Last().File;
    QCOMPARE(asked.Title, QStringLiteral("Export Project As"));
    QCOMPARE(asked.Filter, QStringLiteral("Text files (*.txt)"));
    QCOMPARE(asked.DefaultSuffix, QStringLiteral("txt"));
    const QByteArray exported = ReadFile(f.Path("survey.txt"));
    QCOMPARE(exported, QByteArray("A1 1.5 2 3 4 \nB2 5 6 7 8 \nC3 9 10 11 12 \n"));
    QCOMPARE(f.Session->ExportFile(), f.Path("survey.txt"));
    // Export clears the modified mark as a save does, so the New below asks nothing.
    QVERIFY(!f.Session->ModelModified());
    if (!layout.isEmpty())
        WriteFile(f.Path("survey.txt"), layout);

    QVERIFY(f.Run(&ProjectSession::FileNewClick));
    // The exported text carries no counts, so the Data tab must have the right shape before Import
    // can divide the words into sites.
    f.SetShape(3, 2, 2);
    // Marks the fresh design as modified, to show that Import asks nothing about it and clears the
    // mark afterwards.
    f.Session->DataGridSelectCell();
    f.Prompts.AnswerOpenFile(f.Path("survey.txt"));
    QVERIFY(f.Run(&ProjectSession::ToolsImportClick));
    QCOMPARE(f.Prompts.Last().File.Title, QStringLiteral("Import Project"));
    QCOMPARE(f.Rows(), design);
    QCOMPARE(f.Session->ImportFile(), f.Path("survey.txt"));
    QVERIFY(!f.Session->ModelModified());
    // Import fills the grid but makes the text file no project, so the caption stays bare and the
    // next Save would ask for a name.
    QCOMPARE(f.Window.Caption, QStringLiteral("TULVE"));
    QVERIFY(f.Session->ProjectFile().isEmpty());
    QCOMPARE(f.Prompts.Problems(), QStringList());
}

void TestProjectSession::ImportThatCannotBeReadChangesNothing_data()
{
    QTest::addColumn<QByteArray>("content"); // empty: no such file
    QTest::addColumn<QString>("reason");

    // Two sites of 2 x 2 where 2 x 3 are due: the first site meets the
    // second's reference where its fifth value is due, and the file ends early.
    QTest::addRow("fewer values") << QByteArray("A 1 2 3 4\nB 5 6 7 8\n")
                                  << "holds 10 words and numbers where the Data tab's 2 sites "
                                     "of 2 x 3 values call for 14";
    // The count is right here, 14 words for two sites of 1 + 6, so the message names the line
    // where the x stands and not the number of words due.
    QTest::addRow("a word for a value")
        << QByteArray("A 1 2 3 4 5 6\nB 7 x 9 10 11 12\n") << "line 2";
    QTest::addRow("missing") << QByteArray() << "Nothing was imported.";
    // There is no byte order mark this time, so the zero bytes have to give the encoding away. The
    // length of 10 keeps the constructor from stopping at the first of them.
    QTest::addRow("UTF-16") << QByteArray("A\0 \0"
                                          "1\0 \0"
                                          "2\0",
                                          10)
                            << "is UTF-16 text; save it as UTF-8 or plain text";
}

void TestProjectSession::ImportThatCannotBeReadChangesNothing()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, reason);
    SessionFixture f;
    f.SetShape(2, 2, 3);
    const QList<QStringList> typed = {{"S1", "1", "2", "3", "4", "5", "6"},
                                      {"S2", "7", "8", "9", "10", "11", "12"}};
    f.Type(typed);
    const QString path = f.Path("import.txt");
    if (!content.isEmpty())
        WriteFile(path, content);
    f.Prompts.AnswerOpenFile(path);
    f.Prompts.ExpectError();
    QVERIFY(!f.Run(&ProjectSession::ToolsImportClick));

    const QString message = f.Prompts.Last().Text;
    QVERIFY2(message.contains(path) && message.contains(reason), qPrintable(message));
    // Only the row with too few words may blame the count: 10 are there, and 2 sites of 1 + 2 * 3
    // words call for 14. In the other rows such a sentence would mislead.
    QCOMPARE(message.contains("call for"), QByteArray(QTest::currentDataTag()) == "fewer values");
    QCOMPARE(f.Rows(), typed);
    QVERIFY(f.Session->ImportFile().isEmpty());
    QVERIFY(f.Session->ModelModified());
    QCOMPARE(f.Prompts.Problems(), QStringList());
}

void TestProjectSession::ImportOfMoreSitesSaysHowManyWereLeftOut_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("notice"); // empty: none

    QTest::addRow("exactly the sites") << QByteArray("A 1 2 3 4\nB 5 6 7 8\n") << "";
    QTest::addRow("one more") << QByteArray("A 1 2 3 4\nB 5 6 7 8\nC 9 9 9 9\n")
                              << "1 more site in the file was left out";
    // Twelve words remain after the first two sites. At five words a site they make two whole
    // sites and a started third, and the started one is counted too.
    QTest::addRow("two and a part more")
        << QByteArray("A 1 2 3 4\nB 5 6 7 8\nC 9 9 9 9\nD 9 9 9 9\nE 9\n")
        << "3 more sites in the file were left out";
}

void TestProjectSession::ImportOfMoreSitesSaysHowManyWereLeftOut()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, notice);
    SessionFixture f;
    WriteFile(f.Path("long.txt"), content);
    f.Prompts.AnswerOpenFile(f.Path("long.txt"));
    if (!notice.isEmpty())
        f.Prompts.ExpectNotice();
    // A notice is no error: the command succeeds, and the two sites that have room are in the
    // grid.
    QVERIFY(f.Run(&ProjectSession::ToolsImportClick));

    QCOMPARE(f.Rows(), (QList<QStringList>{{"A", "1", "2", "3", "4"}, {"B", "5", "6", "7", "8"}}));
    if (!notice.isEmpty()) {
        const QString shown = f.Prompts.Last().Text;
        QVERIFY2(shown.contains(notice) && shown.contains(f.Path("long.txt")) &&
                     shown.contains("first 2 sites"),
                 qPrintable(shown));
    }
    QCOMPARE(f.Prompts.Problems(), QStringList());
}

void TestProjectSession::CloseAsksOnceAndClosesTheModel_data()
{
    QTest::addColumn<bool>("modified");
    // 0 No, 1 Yes and Save As, 2 Yes and Save As cancelled, 3 Cancel
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closes");

    QTest::addRow("unmodified: no question") << false << 0 << true;
    QTest::addRow("No") << true << 0 << true;
    QTest::addRow("Yes with no project file") << true << 1 << true;
    // Yes asked to keep the work: a save that does not happen keeps the model.
    QTest::addRow("Yes, Save As cancelled") << true << 2 << false;
    QTest::addRow("Cancel") << true << 3 << false;
}

void TestProjectSession::CloseAsksOnceAndClosesTheModel()
{
    QFETCH(bool, modified);
    QFETCH(int, answer);
    QFETCH(bool, closes);
    SessionFixture f;
    // Close is given from the Chart tab, where Save would write a bitmap; the dialog that Yes
    // leads to must still be the project's.
    f.Window.Active = Page::Chart;
    if (modified) {
        f.Type(kSurvey);
        if (answer == 3)
            f.Prompts.CancelQuestion();
        else
            f.Prompts.AnswerQuestion(answer != 0);
        if (answer == 1 || answer == 2)
            f.Prompts.AnswerSaveFile(answer == 1 ? std::optional<QString>(f.Path("Projects/kept"))
                                                 : std::nullopt);
    }
    QVERIFY(f.Run(&ProjectSession::FileCloseClick));
    // Index 0 is the question about the changes and index 1 the dialog that follows Yes; starting
    // the fixture has asked nothing.
    if (answer == 1 || answer == 2)
        QCOMPARE(f.Prompts.Asked().at(1).File.Title, QStringLiteral("Save Project As"));
    QCOMPARE(QFile::exists(f.Path("Projects/kept.prj")), answer == 1);
    if (!closes) {
        // Cancel and a cancelled Save As end alike: the model stays open, modified and with its
        // grid untouched.
        QCOMPARE(f.Session->State(), SessionState::Working);
        QVERIFY(f.Session->ModelModified());
        QCOMPARE(f.Rows(), kSurvey);
        QCOMPARE(f.Prompts.Problems(), QStringList());
        return;
    }
    QCOMPARE(f.Session->State(), SessionState::Closed);
    QVERIFY(!f.Session->ModelModified());
    QVERIFY(f.Session->ProjectFile().isEmpty());

    // Closing again, as Exit does, asks nothing more.
    QVERIFY(f.Run(&ProjectSession::FileCloseClick));
    QCOMPARE(f.Prompts.Problems(), QStringList());
}

void TestProjectSession::FailedSaveKeepsCloseFromClosing()
{
    SessionFixture f;
    // The x is no number, so the save that Yes starts ends in an error. That error must end the
    // Close as well, or the typed grid would be gone without a file.
    f.Type({{"S1", "1", "x", "3", "4"}});
    f.Prompts.AnswerQuestion(true);
    f.Prompts.AnswerSaveFile(f.Path("Projects/survey1"));
    f.Prompts.ExpectError();
    QVERIFY(!f.Run(&ProjectSession::FileCloseClick));

    QCOMPARE(f.Session->State(), SessionState::Working);
    QCOMPARE(f.Window.ActivePage(), Page::Data);
    QCOMPARE(f.Grid.Cell(2, 1), QStringLiteral("x"));
    QVERIFY(f.Session->ModelModified());
    QCOMPARE(f.Prompts.Problems(), QStringList());
}

void TestProjectSession::NewModelEndsTheLastRun_data()
{
    QTest::addColumn<Command>("command");
    QTest::addRow("New") << &ProjectSession::FileNewClick;
    QTest::addRow("Open") << &ProjectSession::FileOpenClick;
    QTest::addRow("Close") << &ProjectSession::FileCloseClick;
}

// What the statement window shows belongs to the model the Run was made on.
void TestProjectSession::NewModelEndsTheLastRun()
{
    QFETCH(Command, command);
    SessionFixture f;
    WriteFile(f.Path("Projects/survey1.prj"), kSurveyFile);
    f.Type(kSurvey);
    QVERIFY(f.Run(&ProjectSession::RunButtonClick));
    QVERIFY(f.Session->LastRun() != nullptr);

    // On the Results tab Open would read a results file, so the Data tab is made active to have it
    // ask for a project.
    f.Window.SetActivePage(Page::Data);
    f.Prompts.AnswerQuestion(false); // Save Changes to the Model?
    if (command == &ProjectSession::FileOpenClick)
        f.Prompts.AnswerOpenFile(f.Path("Projects/survey1.prj"));
    QVERIFY(f.Run(command));
    QVERIFY(f.Session->LastRun() == nullptr);
    QCOMPARE(f.Prompts.Problems(), QStringList());
}

// Every file of the working folder with its bytes, hidden ones included: a
// cancelled save leaves no temporary file behind.
QMap<QString, QByteArray> FolderContents(const QString& folder)
{
    // Keyed and sorted by relative path, so two listings compare equal whatever order the iterator
    // gives.
    QMap<QString, QByteArray> contents;
    QDirIterator files(folder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        contents.insert(QDir(folder).relativeFilePath(path), ReadFile(path));
    }
    return contents;
}

// Cases instead of method pointers, because one method occurs in several of them with other
// answers: Open after No and after Yes, Save As to a new file and over the project.
enum class LongCommand
{
    Open,
    OpenAfterSaving,
    Save,
    SaveAs,
    SaveAsOverTheProject,
    Export,
    Import,
    Run
};

// The label is that of the last step started. In the second row the save is cancelled, so the step
// of opening a file must not follow it.
void TestProjectSession::CancelledStepLeavesEverythingAsItWas_data()
{
    QTest::addColumn<LongCommand>("command");
    QTest::addColumn<QString>("label");
    QTest::addRow("open") << LongCommand::Open << "Opening other.prj";
    QTest::addRow("open, the model saved first")
        << LongCommand::OpenAfterSaving << "Saving survey1.prj";
    QTest::addRow("save") << LongCommand::Save << "Saving survey1.prj";
    QTest::addRow("save as") << LongCommand::SaveAs << "Saving new.prj";
    QTest::addRow("save as over the project")
        << LongCommand::SaveAsOverTheProject << "Saving survey1.prj";
    QTest::addRow("export") << LongCommand::Export << "Exporting survey.txt";
    QTest::addRow("import") << LongCommand::Import << "Importing survey.txt";
    QTest::addRow("run") << LongCommand::Run << "Running the analysis";
}

// Cancel on a step's progress: the grid, the dataset, the files, the names,
// the caption, ModelModified and the last run's results stay as they were.
void TestProjectSession::CancelledStepLeavesEverythingAsItWas()
{
    QFETCH(LongCommand, command);
    QFETCH(QString, label);
    SessionFixture f;
    f.Type(kSurvey);
    // Gives the session a known project file and, with the Run after it, a report, slices and a
    // run number, so that a cancelled step has something to lose.
    f.Prompts.AnswerSaveFile(f.Path("Projects/survey1.prj"));
    QVERIFY(f.Run(&ProjectSession::FileSaveClick));
    QVERIFY(f.Run(&ProjectSession::RunButtonClick));
    f.Window.SetActivePage(Page::Data);
    WriteFile(f.Path("Projects/other.prj"), "2\n2\n2\nA 1 2 3 4 \nB 5 6 7 8 \n");
    WriteFile(f.Path("survey.txt"), "A 1 2 3 4\nB 5 6 7 8\n");
    // Changes one value of the saved survey, 10.2 to 10.5. Grid and project file now differ and
    // the model is modified, so a step that wrote or cleared something would show below.
    f.Type({{"S1", "10.5"}});

    const QList<QStringList> rows = f.Rows();
    // Taken as a copy, so that it keeps the values from before the command while the session goes
    // on with its own.
    const tulve::NestedDataset dataset = f.Session->Dataset();
    const QMap<QString, QByteArray> files = FolderContents(f.Dir.path());
    const QString caption = f.Window.Caption;
    const QString results = f.Window.Text;
    const std::size_t slices = f.Series->Slices().size();
    const long long run = f.Session->LastRun()->Number;
    QVERIFY(f.Session->ModelModified());

    f.Prompts.ClearAsked();
    switch (command) {
    case LongCommand::Open:
        f.Prompts.AnswerQuestion(false);
        f.Prompts.AnswerOpenFile(f.Path("Projects/other.prj"));
        // Cancelling is no error, so Run has to return true here and in the cases below.
        f.Prompts.CancelStep();
        QVERIFY(f.Run(&ProjectSession::FileOpenClick));
        break;
    case LongCommand::OpenAfterSaving:
        // The save that Yes asked for is cancelled: so is the Open.
        f.Prompts.AnswerQuestion(true);
        // The known project file is saved without a dialog, so the cancel meets the save directly
        // after Yes. No file to open is scripted, because the Open must not get that far.
        f.Prompts.CancelStep();
        QVERIFY(f.Run(&ProjectSession::FileOpenClick));
        break;
    case LongCommand::Save:
        f.Prompts.CancelStep();
        QVERIFY(f.Run(&ProjectSession::FileSaveClick));
        break;
    case LongCommand::SaveAs:
        f.Prompts.AnswerSaveFile(f.Path("Projects/new.prj"));
        f.Prompts.CancelStep();
        QVERIFY(f.Run(&ProjectSession::FileSaveAsClick));
        break;
    case LongCommand::SaveAsOverTheProject:
        // Goes over the file already in use, whose old bytes must survive although the new text
        // was on its way to the same path.
        f.Prompts.AnswerSaveFile(f.Path("Projects/survey1.prj"));
        f.Prompts.CancelStep();
        QVERIFY(f.Run(&ProjectSession::FileSaveAsClick));
        break;
    case LongCommand::Export:
        // survey.txt exists already, so a cancelled export has to leave its text whole and must
        // not become the known export file.
        f.Prompts.AnswerSaveFile(f.Path("survey.txt"));
        f.Prompts.CancelStep();
        QVERIFY(f.Run(&ProjectSession::ToolsExportClick));
        break;
    case LongCommand::Import:
        f.Prompts.AnswerOpenFile(f.Path("survey.txt"));
        f.Prompts.CancelStep();
        QVERIFY(f.Run(&ProjectSession::ToolsImportClick));
        break;
    case LongCommand::Run:
        f.Prompts.CancelStep();
        QVERIFY(f.Run(&ProjectSession::RunButtonClick));
        break;
    }

    // The last label tells which step met the cancel. That progress must also be the last prompt,
    // so no message or further dialog came after it.
    QCOMPARE(f.Prompts.Steps().constLast(), label);
    QCOMPARE(f.Prompts.Last().Kind, PromptKind::Progress);
    QCOMPARE(f.Rows(), rows);
    if (command == LongCommand::Run) {
        // A Run reads the grid into the model's dataset as it starts; a
        // cancelled one leaves it so.
        tulve::NestedDataset read;
        // Given the shape of the grid before the reading, two sites of 2 x 2 values, so that it
        // can be compared with the session's dataset as a whole.
        read.Resize(2, 2, 2);
        tulve::GridToDataset(f.Grid, read, QLocale());
        QVERIFY(f.Session->Dataset() == read);
    } else {
        QVERIFY(f.Session->Dataset() == dataset);
    }
    QCOMPARE(FolderContents(f.Dir.path()), files);
    QCOMPARE(f.Window.Caption, caption);
    QCOMPARE(f.Window.Text, results);
    QCOMPARE(f.Series->Slices().size(), slices);
    QCOMPARE(f.Session->LastRun()->Number, run);
    QCOMPARE(f.Session->ProjectFile(), f.Path("Projects/survey1.prj"));
    QVERIFY(f.Session->ImportFile().isEmpty());
    QVERIFY(f.Session->ExportFile().isEmpty());
    QVERIFY(f.Session->ModelModified());
    QCOMPARE(f.Prompts.Problems(), QStringList());

    // Nothing of the cancelled step lingers: the same command goes through.
    QVERIFY(f.Run(&ProjectSession::FileSaveClick));
    QVERIFY(!f.Session->ModelModified());
    // 10.5 reaches the file now, so the edit was kept through the cancelled step and the progress
    // of this save was not cancelled in its turn.
    QVERIFY(ReadFile(f.Path("Projects/survey1.prj")).contains("S1 10.5 10.4"));
}

// The precision check reads the grid's texts, not the floats they are stored
// as: 1000000001 and 1000000003 are both stored as 1e9, so the stored values
// are all equal and only the texts show the spread that was lost.
void TestProjectSession::RunChargesTheGridTextsStorageRounding()
{
    SessionFixture f;
    f.Type({{"S1", "1000000001", "1000000003", "1000000001", "1000000003"},
            {"S2", "1000000001", "1000000003", "1000000001", "1000000003"}});
    f.Prompts.ExpectNotice();
    // Floats near 1e9 are 64 apart, so both texts round to the same one. The loss is told in a
    // notice and the Run itself still succeeds.
    QVERIFY(f.Run(&ProjectSession::RunButtonClick));
    QVERIFY(!f.Prompts.Asked().isEmpty());
    const QString notice = f.Prompts.Last().Text;
    QVERIFY2(notice.contains(QStringLiteral("classical Analysis standard deviation 0")) &&
                 notice.contains(QStringLiteral("Subtract the same constant")),
             qPrintable(notice));
    QCOMPARE(f.Prompts.Problems(), QStringList());
}

void TestProjectSession::RunWarnsOfOverflowAndNotOfEqualValues()
{
    SessionFixture f;
    // Written in the default locale, because the grid's texts are read in it and a fixed decimal
    // point could be unreadable there.
    const QString big = QLocale().toString(3.4e38, 'g', 2);
    const QString near = QLocale().toString(3.3e38, 'g', 2);
    // Both values fit a float, whose largest is about 3.4028e38, but the sum of any two of them
    // does not. The inputs are therefore accepted, and the overflow belongs to the calculation.
    f.Type({{"S1", big, near, big, near}, {"S2", near, big, big, near}});
    f.Prompts.ExpectNotice();
    QVERIFY(f.Run(&ProjectSession::RunButtonClick));
    QVERIFY(!f.Prompts.Asked().isEmpty());
    const QString notice = f.Prompts.Last().Text;
    QVERIFY2(notice.contains(QStringLiteral("overflow")) &&
                 notice.contains(QStringLiteral("Divide every value by the same power of ten")),
             qPrintable(notice));
    QCOMPARE(f.Prompts.Problems(), QStringList());

    // Equal values: spreads of exactly 0, and no notice at all.
    f.Prompts.ClearAsked();
    const QString same = QLocale().toString(3.91328, 'g', 6);
    f.Type({{"S1", same, same, same, same}, {"S2", same, same, same, same}});
    QVERIFY(f.Run(&ProjectSession::RunButtonClick));
    // No notice is expected of this Run, and the record cleared above must stay empty. A spread of
    // 0 is right for equal texts, unlike in the rounding test, where the same 0 hides a
    // difference.
    QCOMPARE(f.Prompts.Asked().size(), 0);
    QCOMPARE(f.Prompts.Problems(), QStringList());
}

// The chart is drawn into a QImage in these tests, so they run under a GUI application, which this
// macro creates when the GUI module is linked.
QTEST_MAIN(TestProjectSession)
#include "tst_ProjectSession.moc"
