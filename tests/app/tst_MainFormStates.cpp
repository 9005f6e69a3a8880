// The main window's states: start-up, the tab enabling table, closing, the
// Edit commands and the dialogs it shows, all driven headless.

#include <stdexcept>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include "MainFormFixture.h"
#include "app/ClipPlayer.h"
#include "app/TAboutBox.h"
#include "chart/PieSeries.h"
#include "dataset/NestedDataset.h"
#include "session/CommandStates.h"
#include "session/ProjectSession.h"
#include "session/RunGuarded.h"

using tulve::PromptKind;

// Lets a Page be stored in a QVariant, which the columns of the test data and QFETCH need. The
// macro specialises a Qt template and so has to stand outside any namespace.
Q_DECLARE_METATYPE(tulve::Page)

namespace {

// The items of the tab enabling table, by group.
struct Groups
{
    QList<QAction*> Print, Edit, ImportExport, Open, ChartOptions;
};

// The lists are filled by position, so their order must stay that of the members of Groups. Menu
// items and their toolbar buttons are separate actions and are listed side by side, which catches
// one of a pair left behind.
Groups GroupsOf(TMainForm& form)
{
    return {{form.FilePrint, form.FilePrintSetup, form.FilePrintButton},
            {form.EditUndo, form.EditCut, form.EditCopy, form.EditPaste, form.EditSelectAll},
            {form.ToolsImport, form.ToolsExport},
            {form.FileOpen, form.FileOpenButton},
            {form.ToolsChartOptions, form.ChartOptionsButton}};
}

// Names the actions of `actions` whose enabled state is not `enabled`.
QStringList Mismatches(const QList<QAction*>& actions, bool enabled)
{
    QStringList wrong;
    for (const QAction* action : actions)
        if (action->isEnabled() != enabled)
            wrong << action->objectName();
    return wrong;
}

} // namespace

// Puts the window into a state through its own actions and slots, then compares what is enabled,
// shown or asked with what the state calls for. Create(false) stops short of the start-up timer,
// the other calls go past it. Dialogs are answered by the fixture's prompts, which need their
// answers before the command is triggered, because the command asks while it runs.
class TestMainFormStates : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();

    void StartsShapedAndLocked();
    void TimerUnlocksOnce();
    void MenusDropOnTheirMnemonicOnceStarted_data();
    void MenusDropOnTheirMnemonicOnceStarted();
    void EveryCommandIsEnabledAsTheTableSays_data();
    void EveryCommandIsEnabledAsTheTableSays();
    void EnablingTableFollowsTheActiveTab_data();
    void EnablingTableFollowsTheActiveTab();
    void OnlyTheDataTabEnablesRunAgain();
    void ProgramTabSwitchLeavesTheTableAlone();
    void ExitAsksFirst_data();
    void ExitAsksFirst();
    void SelectingACellMarksTheModelModified();
    void EditCommandsActOnTheResultsText();
    void AboutShowsTheSameBoxEachTime();
    void PrintSetupGoesThroughThePrompts();
    void GuardShowsAnyFailureAndReturns_data();
    void GuardShowsAnyFailureAndReturns();
    void AnimationPlaysWhenTheClipIsThere_data();
    void AnimationPlaysWhenTheClipIsThere();

private:
    MainFormFixture m_fixture;
};

void TestMainFormStates::initTestCase()
{
    // Fixes the format of numbers for the whole run, so that comparisons of text do not depend on
    // the locale of the machine.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void TestMainFormStates::cleanup()
{
    // Runs after every test and data row, including one that failed and returned early, so no
    // window is carried over to the next. What Destroy() reports counts as a failure of the test
    // just run.
    const QStringList problems = m_fixture.Destroy();
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
}

void TestMainFormStates::StartsShapedAndLocked()
{
    m_fixture.Create(false);
    TMainForm& form = m_fixture.Form();

    QCOMPARE(form.windowTitle(), QStringLiteral("TULVE"));
    QVERIFY(!(form.windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(form.windowFlags() & Qt::WindowCloseButtonHint);
    QVERIFY(!form.ControlBar1->isEnabled());
    QVERIFY(!form.PageControl1->isEnabled());
    // Asks the toolbar's button and not the action: before the timer the action RunButton is
    // already enabled while the widget that shows it is locked.
    QVERIFY(!form.ToolBar2->widgetForAction(form.RunButton)->isEnabled());
    QVERIFY(form.Timer1->isActive());
    QCOMPARE(form.Timer1->interval(), 3000);
    QCOMPARE(form.ActivePage(), TMainForm::Page::Data);

    QCOMPARE(form.OutlierFactor(), 1.5);
    QCOMPARE(form.Beta(), 0.7785f);
    QVERIFY(!form.ModelModified());
    const tulve::NestedDataset& dataset = form.Dataset();
    QCOMPARE(dataset.SiteCount(), 2);
    QCOMPARE(dataset.SampleCount(), 2);
    QCOMPARE(dataset.AnalysisCount(), 2);
    // One heading row and 2 sites give 3 rows; one column for the site name and 2 samples x 2
    // analyses give 5 columns.
    QCOMPARE(form.DataGridCells->RowCount(), 3);
    QCOMPARE(form.DataGridCells->ColCount(), 5);
    QCOMPARE(m_fixture.Cell(0, 0), QStringLiteral("Site Ref."));
    // The heading of the last value column, its number padded on the left to six characters.
    QCOMPARE(m_fixture.Cell(4, 0), QStringLiteral("     4"));
    QCOMPARE(form.DataGrid->verticalHeader()->sectionResizeMode(0), QHeaderView::Fixed);

    QCOMPARE(form.WorkingDir(), QDir::currentPath());
    QVERIFY(QFileInfo(m_fixture.Path("Results")).isDir());
    QVERIFY(QFileInfo(m_fixture.Path("Projects")).isDir());
    QVERIFY(!form.TavAnimate->IsPlaying());
    QVERIFY(form.Memo1->toPlainText().isEmpty());
    QCOMPARE(form.Series1->Count(), 0);
}

void TestMainFormStates::TimerUnlocksOnce()
{
    m_fixture.Create(false);
    TMainForm& form = m_fixture.Form();
    // Called directly in place of the 3000 ms wait. The timer is still running at this point, so
    // the check below shows that the handler stops it and the unlocking happens once.
    form.Timer1Timer();

    QVERIFY(!form.Timer1->isActive());
    QVERIFY(form.ControlBar1->isEnabled());
    QVERIFY(form.PageControl1->isEnabled());
    for (QAction* action : {form.FileNewButton, form.CloseButton, form.FileSaveButton,
                            form.RunButton, form.HelpButton})
        QVERIFY2(form.ToolBar2->widgetForAction(action)->isEnabled(),
                 qPrintable(action->objectName()));
    // The buttons the timer enabled wholesale are set back by the Data tab's
    // column of the table.
    QVERIFY(!form.FilePrintButton->isEnabled());
    QVERIFY(!form.ChartOptionsButton->isEnabled());
}

void TestMainFormStates::MenusDropOnTheirMnemonicOnceStarted_data()
{
    QTest::addColumn<bool>("started");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("menu");
    // An empty menu name means that no popup may open. The same key opens FileMenu in the next
    // row, so the start-up lock is what makes the difference.
    QTest::addRow("Alt+F before the timer") << false << int(Qt::Key_F) << "";
    QTest::addRow("Alt+F") << true << int(Qt::Key_F) << "FileMenu";
    QTest::addRow("Alt+E") << true << int(Qt::Key_E) << "EditMenu";
    QTest::addRow("Alt+R") << true << int(Qt::Key_R) << "RunMenu";
    QTest::addRow("Alt+T") << true << int(Qt::Key_T) << "ToolsMenu";
    QTest::addRow("Alt+H") << true << int(Qt::Key_H) << "HelpMenu";
}

void TestMainFormStates::MenusDropOnTheirMnemonicOnceStarted()
{
    QFETCH(bool, started);
    QFETCH(int, key);
    QFETCH(QString, menu);

    m_fixture.Create(started);
    TMainForm& form = m_fixture.Form();
    form.show();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));

    // A dropped menu runs its own event loop until it closes: the timer looks
    // at what is open from inside that loop and closes it.
    QString opened;
    // Queued before the key is sent, because the key press may not return until the menu is
    // closed. With a menu open, the shot fires inside the menu's loop, notes the name and closes
    // it.
    QTimer::singleShot(0, &form, [&opened] {
        if (auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            opened = popup->objectName();
            popup->close();
        }
    });
    QTest::keyClick(&form, Qt::Key(key), Qt::AltModifier);
    // Where no menu opened, the shot has not fired yet. Running it here leaves `opened` empty for
    // the comparison and makes sure that it does not fire after the local it refers to is gone.
    QCoreApplication::processEvents();
    QCOMPARE(opened, menu);
}

void TestMainFormStates::EveryCommandIsEnabledAsTheTableSays_data()
{
    QTest::addColumn<tulve::Page>("page");
    QTest::addColumn<bool>("ran");
    QTest::addColumn<bool>("closed");

    const struct
    {
        const char* Name;
        tulve::Page Page;
    } tabs[] = {{"Data", tulve::Page::Data},
                {"Chart", tulve::Page::Chart},
                {"Results", tulve::Page::Results},
                {"no tab", tulve::Page::None}};
    // Four tab states, each with and without a run, give 8 rows; the closed state below adds 2
    // more.
    for (const auto& tab : tabs)
        for (bool ran : {false, true})
            QTest::addRow("%s%s", tab.Name, ran ? " after a run" : "") << tab.Page << ran << false;
    for (bool ran : {false, true})
        QTest::addRow("closed%s", ran ? " after a run" : "") << tulve::Page::None << ran << true;
}

void TestMainFormStates::EveryCommandIsEnabledAsTheTableSays()
{
    QFETCH(tulve::Page, page);
    QFETCH(bool, ran);
    QFETCH(bool, closed);

    m_fixture.Create();
    TMainForm& form = m_fixture.Form();
    // A run leaves the Chart tab active. For the Chart row the tab switch further down then
    // changes nothing, and the states checked are those the run itself set.
    if (ran) {
        m_fixture.Type(kWorkedExample);
        form.RunButtonClick();
    }
    if (closed) {
        form.FileCloseClick();
    } else if (page == tulve::Page::None) {
        // No tab is shown here, yet the project is still open, which sets this case apart from a
        // closed one with the same page.
        form.SetPagesVisible(false);
        form.PageControl1Change();
    } else {
        form.PageControl1->setCurrentIndex(page == tulve::Page::Data    ? 0
                                           : page == tulve::Page::Chart ? 1
                                                                        : 2);
    }

    // The Data tab makes Run available again, whatever a run did.
    const tulve::CommandContext context{page, !closed, !ran || page == tulve::Page::Data};
    // The last member of the context says whether Run is available. After a run on the Results tab
    // the context is {Results, true, false}; closed without a run it is {None, false, true}.
    // Comparing it first separates a wrong context from a wrong use of a right one.
    QCOMPARE(form.Session().Context(), context);
    const tulve::CommandStates states = tulve::EnabledCommands(context);
    QStringList wrong;
    // Walks the list of fields instead of naming commands, so a command added to that list is
    // checked here without a change to the test. `State` is a pointer to the member of
    // CommandStates that belongs to the action called `Name`.
    for (const tulve::CommandField& field : tulve::CommandFields()) {
        const bool enabled = states.*field.State;
        const QString name = QLatin1String(field.Name);
        // This field stands for all separators of the toolbar and not for one action, so
        // findChild() could not look it up.
        if (name == QLatin1String("ToolBar2Separators")) {
            for (const QAction* action : form.ToolBar2->actions())
                if (action->isSeparator() && action->isEnabled() != enabled)
                    wrong << name;
            continue;
        }
        // The lookup goes by object name. A name without an action is collected like a wrong
        // state, so one row reports all its mismatches together.
        const QAction* action = form.findChild<QAction*>(name);
        if (!action)
            wrong << name + QStringLiteral(" (no such action)");
        else if (action->isEnabled() != enabled)
            wrong << name;
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral(", "))));
}

void TestMainFormStates::EnablingTableFollowsTheActiveTab_data()
{
    QTest::addColumn<bool>("started");
    QTest::addColumn<int>("tab"); // -1: every tab hidden
    QTest::addColumn<bool>("print");
    QTest::addColumn<bool>("edit");
    QTest::addColumn<bool>("importExport");
    QTest::addColumn<bool>("open");
    QTest::addColumn<bool>("chartOptions");

    QTest::addRow("Data before the timer") << false << 0 << false << false << true << true << false;
    QTest::addRow("Data") << true << 0 << false << false << true << true << false;
    QTest::addRow("Chart") << true << 1 << true << false << false << false << true;
    QTest::addRow("Results") << true << 2 << true << true << false << true << false;
    QTest::addRow("no tab takes Chart's column")
        << true << -1 << true << false << false << false << true;
}

void TestMainFormStates::EnablingTableFollowsTheActiveTab()
{
    QFETCH(bool, started);
    QFETCH(int, tab);
    QFETCH(bool, print);
    QFETCH(bool, edit);
    QFETCH(bool, importExport);
    QFETCH(bool, open);
    QFETCH(bool, chartOptions);

    m_fixture.Create(started);
    TMainForm& form = m_fixture.Form();
    // Tab 0 needs no branch: the window starts on the Data tab, and the row checks the states as
    // creation left them.
    if (tab < 0) {
        form.SetPagesVisible(false);
        QCOMPARE(form.ActivePage(), TMainForm::Page::None);
        form.PageControl1Change();
    } else if (tab > 0) {
        // As the user picks a tab: the tab widget's own signal runs the table.
        form.PageControl1->setCurrentIndex(tab);
    }

    const Groups groups = GroupsOf(form);
    QStringList wrong = Mismatches(groups.Print, print) + Mismatches(groups.Edit, edit) +
                        Mismatches(groups.ImportExport, importExport) +
                        Mismatches(groups.Open, open) +
                        Mismatches(groups.ChartOptions, chartOptions);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral(", "))));
    // Run does not depend on the tab as long as nothing has been run, so both actions are enabled
    // in every row, even before the timer. The control bar is what shows whether the timer has
    // fired.
    QVERIFY(form.RunButton->isEnabled());
    QVERIFY(form.RunRun->isEnabled());
    QCOMPARE(form.ControlBar1->isEnabled(), started);
}

void TestMainFormStates::OnlyTheDataTabEnablesRunAgain()
{
    m_fixture.Create();
    TMainForm& form = m_fixture.Form();
    m_fixture.Type(kWorkedExample);
    form.RunButtonClick();
    QCOMPARE(form.ActivePage(), TMainForm::Page::Chart);

    // Goes from Chart to Results and back, since the run has left Chart active. Neither tab may
    // bring Run back.
    for (int tab : {1, 2, 1}) {
        form.PageControl1->setCurrentIndex(tab);
        QVERIFY(!form.RunButton->isEnabled());
        QVERIFY(!form.RunRun->isEnabled());
    }
    form.PageControl1->setCurrentIndex(0);
    QVERIFY(form.RunButton->isEnabled());
    QVERIFY(form.RunRun->isEnabled());
}

void TestMainFormStates::ProgramTabSwitchLeavesTheTableAlone()
{
    m_fixture.Create();
    TMainForm& form = m_fixture.Form();
    form.SetActivePage(TMainForm::Page::Results);
    QCOMPARE(form.ActivePage(), TMainForm::Page::Results);
    // The table would enable Copy and disable Import on the Results tab. Both still have the Data
    // tab's state, which shows that SetActivePage() changes the page without applying the table.
    QVERIFY(!form.EditCopy->isEnabled());
    QVERIFY(form.ToolsImport->isEnabled());
}

void TestMainFormStates::ExitAsksFirst_data()
{
    QTest::addColumn<bool>("yes");
    // 0 No, 1 Cancel, 2 Yes and Save As cancelled
    QTest::addColumn<int>("save");
    QTest::addColumn<bool>("closes");
    QTest::addRow("No keeps the window") << false << 0 << false;
    QTest::addRow("Yes closes it") << true << 0 << true;
    QTest::addRow("Yes, then Cancel keeps the window and the model") << true << 1 << false;
    QTest::addRow("Yes, then Yes and Save As cancelled keeps them") << true << 2 << false;
}

void TestMainFormStates::ExitAsksFirst()
{
    QFETCH(bool, yes);
    QFETCH(int, save);
    QFETCH(bool, closes);
    m_fixture.Create();
    TMainForm& form = m_fixture.Form();
    form.show();
    m_fixture.Type(kWorkedExample);
    // Marks the model as modified; the question about saving and the check of ModelModified() at
    // the end depend on it.
    form.DataGridSelectCell();

    // Answers are queued in the order in which the prompts come: Exit, then Save Changes, then the
    // file name. After a No to the first nothing else may be asked, so nothing else is queued.
    m_fixture.Prompts().AnswerQuestion(yes);
    if (yes && save == 0)
        m_fixture.Prompts().AnswerQuestion(false); // Close: do not save the changes
    if (yes && save == 1)
        m_fixture.Prompts().CancelQuestion();
    if (yes && save == 2) {
        m_fixture.Prompts().AnswerQuestion(true);
        m_fixture.Prompts().AnswerSaveFile(std::nullopt);
    }
    form.FileExit->trigger();

    // Keeps the questions alone, in order; the Save As prompt in the last row is of another kind
    // and would not match the expected texts.
    QStringList questions;
    for (const tulve::AskedPrompt& asked : m_fixture.Prompts().Asked()) {
        if (asked.Kind == PromptKind::Question)
            questions << asked.Text;
    }
    QStringList expected{QStringLiteral("Exit Program?")};
    if (yes)
        expected << QStringLiteral("Save Changes to the Model?");
    QCOMPARE(questions, expected);
    QCOMPARE(form.isVisible(), !closes);
    if (!closes) {
        // Column 4, row 2 is the last cell of a 2 x 2 x 2 grid. Its text, the site count and the
        // modified mark together show that nothing was cleared.
        QCOMPARE(m_fixture.Cell(4, 2), QStringLiteral("23"));
        QCOMPARE(form.Dataset().SiteCount(), 2);
        QVERIFY(form.ModelModified());
    }
}

void TestMainFormStates::SelectingACellMarksTheModelModified()
{
    m_fixture.Create();
    TMainForm& form = m_fixture.Form();
    form.show();
    // Reshaping the grid moves no cell of the user's.
    form.RowEdit->setValue(5);
    form.RowEdit->setValue(2);
    QVERIFY(!form.ModelModified());

    // Clicking the cell that is already current counts as well.
    const QModelIndex current = form.DataGrid->currentIndex();
    QVERIFY(current.isValid());
    // visualRect() is in the coordinates of the viewport, so the click goes to the viewport and
    // not to the table. The current cell does not change, so a handler that waits for such a
    // change would miss this click.
    QTest::mouseClick(form.DataGrid->viewport(), Qt::LeftButton, {},
                      form.DataGrid->visualRect(current).center());
    QVERIFY(form.ModelModified());
}

void TestMainFormStates::EditCommandsActOnTheResultsText()
{
    m_fixture.Create();
    TMainForm& form = m_fixture.Form();
    // The Edit commands are enabled on the Results tab, so the switch has to come before they are
    // triggered.
    form.PageControl1->setCurrentIndex(2);
    form.Memo1->setPlainText(QStringLiteral("Mean = 16.5"));
    QClipboard* clipboard = QGuiApplication::clipboard();

    form.EditSelectAll->trigger();
    form.EditCopy->trigger();
    QCOMPARE(clipboard->text(), QStringLiteral("Mean = 16.5"));
    form.EditCut->trigger();
    QCOMPARE(form.Memo1->toPlainText(), QString());
    form.EditUndo->trigger();
    QCOMPARE(form.Memo1->toPlainText(), QStringLiteral("Mean = 16.5"));

    clipboard->setText(QStringLiteral(" (robust)"));
    // Drops any selection the undo left and puts the cursor behind the text, so that the paste
    // appends instead of replacing.
    form.Memo1->moveCursor(QTextCursor::End);
    form.EditPaste->trigger();
    QCOMPARE(form.Memo1->toPlainText(), QStringLiteral("Mean = 16.5 (robust)"));
}

void TestMainFormStates::AboutShowsTheSameBoxEachTime()
{
    m_fixture.Create();
    TMainForm& form = m_fixture.Form();
    // The box is on the stack although the form is its parent. It is destroyed when the test
    // returns, before cleanup() destroys the form, and a QObject leaves its parent's list of
    // children on destruction, so it is not deleted twice.
    TAboutBox about(&form);
    form.SetAboutBox(&about);

    m_fixture.Prompts().ExpectModal();
    m_fixture.Prompts().ExpectModal();
    form.HelpAbout->trigger();
    form.HelpAbout->trigger();
    const QList<tulve::AskedPrompt>& asked = m_fixture.Prompts().Asked();
    QCOMPARE(asked.size(), 2);
    QCOMPARE(asked[0].Caption, QStringLiteral("About TULVE"));
    // The same pointer both times: the window shows the box it was given and builds no new one.
    QCOMPARE(asked[1].Dialog, asked[0].Dialog);
}

void TestMainFormStates::PrintSetupGoesThroughThePrompts()
{
    m_fixture.Create();
    TMainForm& form = m_fixture.Form();
    // Print setup is disabled on the Data tab, where the window starts.
    form.PageControl1->setCurrentIndex(2);
    QVERIFY(form.FilePrintSetup->isEnabled());
    m_fixture.Prompts().AnswerPrintSetup(false);
    form.FilePrintSetup->trigger();
    QCOMPARE(m_fixture.Prompts().Last().Kind, PromptKind::PrintSetup);
}

void TestMainFormStates::GuardShowsAnyFailureAndReturns_data()
{
    QTest::addColumn<int>("failure");
    QTest::addColumn<QString>("message");
    QTest::addRow("standard exception") << 0 << "Grid index out of range";
    // An empty message means that the wording is left open; the test then asks only that some text
    // is shown.
    QTest::addRow("index error of the dataset") << 1 << "";
    QTest::addRow("anything else") << 2 << "The command ended with an unknown error.";
}

void TestMainFormStates::GuardShowsAnyFailureAndReturns()
{
    QFETCH(int, failure);
    QFETCH(QString, message);

    // Prompts of its own, because RunGuarded() needs no window.
    tulve::ScriptedPrompts prompts;
    prompts.ExpectError();
    bool after = false;
    const bool completed = tulve::RunGuarded(prompts, [&] {
        if (failure == 0)
            throw std::out_of_range("Grid index out of range");
        // A dataset without any site has no value at (0, 0, 0), so the access has to throw. If it
        // did not, `after` would become true and the test would fail.
        if (failure == 1) {
            tulve::NestedDataset dataset;
            dataset.Value(0, 0, 0);
        }
        if (failure == 2)
            throw 42;
        after = true;
    });
    QVERIFY(!completed);
    QVERIFY(!after);
    QVERIFY(prompts.Problems().isEmpty());
    QCOMPARE(prompts.Last().Kind, PromptKind::Error);
    QVERIFY(!prompts.Last().Text.isEmpty());
    if (!message.isEmpty())
        QCOMPARE(prompts.Last().Text, message);

    // With nothing thrown the guard reports completion, and the count still at 1 shows that it
    // asked nothing.
    QVERIFY(tulve::RunGuarded(prompts, [] {}));
    QCOMPARE(prompts.Asked().size(), 1);
}

void TestMainFormStates::AnimationPlaysWhenTheClipIsThere_data()
{
    QTest::addColumn<QString>("clip"); // copied to WorkingDir/Tav.avi; empty: none
    QTest::addColumn<bool>("playing");
    QTest::addRow("no clip") << "" << false;
    QTest::addRow("shipped clip") << TULVE_RESOURCES_DIR "/Tav.avi" << true;
    QTest::addRow("not a clip") << TULVE_TEST_DATA_DIR "/worked-2x2x2.report" << false;
}

void TestMainFormStates::AnimationPlaysWhenTheClipIsThere()
{
    QFETCH(QString, clip);
    QFETCH(bool, playing);
    // The row is skipped, not failed, when its source file is absent. The empty name of the first
    // row is no missing file: it asks for a folder without a clip.
    if (!clip.isEmpty() && !QFileInfo::exists(clip))
        QSKIP("the clip is not in the tree");

    // The clip is copied from within Create() because the window is tested for playing as soon as
    // it exists.
    m_fixture.Create(true, [&clip](const QDir& folder) {
        if (!clip.isEmpty())
            QFile::copy(clip, folder.filePath(QStringLiteral("Tav.avi")));
    });
    QCOMPARE(m_fixture.Form().TavAnimate->IsPlaying(), playing);
    // Shows that the copy worked, so that a silent failure of QFile::copy() cannot pass for a file
    // that is no clip.
    QCOMPARE(QFileInfo::exists(m_fixture.Path(QStringLiteral("Tav.avi"))), !clip.isEmpty());
}

// Supplies main() with the application object that widgets need. The class with Q_OBJECT is
// defined in this source file, so its moc output has to be included after it.
QTEST_MAIN(TestMainFormStates)
#include "tst_MainFormStates.moc"
