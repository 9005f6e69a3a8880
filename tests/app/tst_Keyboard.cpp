// The main window from the keyboard alone: out of the grid and back, from tab
// to tab, to each spinner by its label's mnemonic, and every control that
// takes the focus on the Tab chain.

#include <QAbstractSpinBox>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSet>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include "MainFormFixture.h"
#include "app/MenuBarButton.h"

using Page = TMainForm::Page;

// Sends real key events to whichever widget has the focus and checks where the focus or the active
// tab ends up. Most tests begin with ShowActiveWindow(), since a window has to be active for its
// widgets to hold the keyboard focus, and compare through Focused() where a spinner may be the
// target.
class TestKeyboard : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup();
    void CtrlTabLeavesTheGridBothWays_data();
    void CtrlTabLeavesTheGridBothWays();
    void CtrlPageKeysSwitchTabsFromAnywhere_data();
    void CtrlPageKeysSwitchTabsFromAnywhere();
    void PageKeysWaitForTheStartUpAndTheTabs();
    void EachSpinnerHasAFreeMnemonic();
    void EveryControlIsOnTheFocusChain();
    void OpenLeavesTheFocusInTheGrid_data();
    void OpenLeavesTheFocusInTheGrid();

private:
    TMainForm& ShowActiveWindow();
    // The control that has the focus; a spinner's inner line edit counts as
    // its spinner.
    static QWidget* Focused();

    MainFormFixture m_fixture;
};

void TestKeyboard::cleanup()
{
    const QStringList problems = m_fixture.Destroy();
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
}

TMainForm& TestKeyboard::ShowActiveWindow()
{
    m_fixture.Create();
    TMainForm& form = m_fixture.Form();
    form.show();
    form.activateWindow();
    // Only a warning: QVERIFY contains a plain return and cannot be used in a function that
    // returns a reference. A window that stays inactive shows up in the focus checks of the
    // calling test.
    if (!QTest::qWaitForWindowActive(&form))
        qWarning("the window did not become active");
    return form;
}

QWidget* TestKeyboard::Focused()
{
    QWidget* widget = QApplication::focusWidget();
    // The cast gives null for a null parent as well, so a top-level widget is returned as itself.
    // The result is null when nothing has the focus.
    if (widget != nullptr && qobject_cast<QAbstractSpinBox*>(widget->parentWidget()))
        return widget->parentWidget();
    return widget;
}

void TestKeyboard::CtrlTabLeavesTheGridBothWays_data()
{
    QTest::addColumn<bool>("typing"); // a cell editor is open
    QTest::addColumn<bool>("backwards");
    QTest::addRow("Ctrl+Tab") << false << false;
    QTest::addRow("Ctrl+Shift+Tab") << false << true;
    QTest::addRow("Ctrl+Tab while typing keeps the text") << true << false;
    QTest::addRow("Ctrl+Shift+Tab while typing keeps the text") << true << true;
}

void TestKeyboard::CtrlTabLeavesTheGridBothWays()
{
    QFETCH(bool, typing);
    QFETCH(bool, backwards);
    TMainForm& form = ShowActiveWindow();
    form.DataGrid->setFocus();
    form.DataGrid->setCurrentIndex(form.DataGridCells->IndexOfCell(1, 1));
    QCOMPARE(QApplication::focusWidget(), form.DataGrid);
    // Plain Tab stays in the grid: it moves along the row.
    QTest::keyClick(form.DataGrid, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), form.DataGrid);
    // IndexOfCell() takes the column first, then the row: Tab has moved from column 1 to column 2
    // within row 1.
    QCOMPARE(form.DataGrid->currentIndex(), form.DataGridCells->IndexOfCell(2, 1));
    if (typing) {
        QTest::keyClick(form.DataGrid, '4'); // opens the cell's editor
        QVERIFY(qobject_cast<QLineEdit*>(QApplication::focusWidget()) != nullptr);
        // The editor opened by the 4 has taken the focus, so the second digit goes to it and not
        // to the grid. The cell's text is now 42, but not yet committed.
        QTest::keyClick(QApplication::focusWidget(), '2');
    }

    QWidget* typedInto = QApplication::focusWidget();
    // Shift+Tab reaches Qt widgets as Key_Backtab with the Shift modifier, so the backward case
    // uses that key and not Key_Tab.
    if (backwards)
        QTest::keyClick(typedInto, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    else
        QTest::keyClick(typedInto, Qt::Key_Tab, Qt::ControlModifier);

    // On to the first spinner below the grid, or back to the tab bar above it.
    QCOMPARE(Focused(), backwards ? static_cast<QWidget*>(form.PageControl1->tabBar())
                                  : static_cast<QWidget*>(form.RowEdit));
    QCOMPARE(form.ActivePage(), Page::Data);
    // Leaving by Ctrl+Tab must close the editor and store its text; a cancelled edit would lose
    // the 42.
    if (typing)
        QCOMPARE(m_fixture.Cell(2, 1), QStringLiteral("42"));
}

void TestKeyboard::CtrlPageKeysSwitchTabsFromAnywhere_data()
{
    QTest::addColumn<QString>("from");
    QTest::addRow("the grid") << "grid";
    QTest::addRow("a cell being typed") << "editor";
    QTest::addRow("a spinner") << "spinner";
    QTest::addRow("the results text") << "results";
}

void TestKeyboard::CtrlPageKeysSwitchTabsFromAnywhere()
{
    QFETCH(QString, from);
    TMainForm& form = ShowActiveWindow();
    Page start = Page::Data;
    if (from == "grid" || from == "editor") {
        form.DataGrid->setFocus();
        if (from == "editor")
            QTest::keyClicks(form.DataGrid, QStringLiteral("7"));
    } else if (from == "spinner") {
        form.SampleEdit->setFocus();
    } else {
        form.PageControl1->setCurrentWidget(form.ResultsSheet);
        form.Memo1->setFocus();
        start = Page::Results;
    }
    // Looks the focus widget up at each press, because a change of tab moves the focus and the
    // widget that got the previous key may be hidden by then.
    auto press = [](Qt::Key key) {
        QTest::keyClick(QApplication::focusWidget(), key, Qt::ControlModifier);
    };

    // The tabs in their order, Data, Chart, Results, round the ends.
    const QList<Page> order{Page::Data, Page::Chart, Page::Results};
    // Adding 2 modulo 3 goes one tab back without a negative index. From Data (0) the checks
    // expect Chart, Data, then Results; from Results (2) they expect Data (3 % 3), Results, then
    // Chart (4 % 3). The last check therefore sees the chart options both disabled and enabled
    // across the rows.
    const qsizetype at = order.indexOf(start);
    press(Qt::Key_PageDown);
    QCOMPARE(form.ActivePage(), order[(at + 1) % 3]);
    press(Qt::Key_PageUp);
    QCOMPARE(form.ActivePage(), start);
    press(Qt::Key_PageUp);
    QCOMPARE(form.ActivePage(), order[(at + 2) % 3]);
    // The menus follow the tab, as after a click on it.
    QCOMPARE(form.ToolsChartOptions->isEnabled(), form.ActivePage() == Page::Chart);
}

void TestKeyboard::PageKeysWaitForTheStartUpAndTheTabs()
{
    // Within the first seconds the tabs do not respond, to a click or a key.
    m_fixture.Create(false);
    TMainForm& form = m_fixture.Form();
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QTest::keyClick(&form, Qt::Key_PageDown, Qt::ControlModifier);
    QCOMPARE(form.ActivePage(), Page::Data);
    // Called directly, so the test need not wait for the start-up timer to run out.
    form.Timer1Timer();
    QTest::keyClick(&form, Qt::Key_PageDown, Qt::ControlModifier);
    QCOMPARE(form.ActivePage(), Page::Chart);

    // Closed, no tab is shown, and none is brought back by the keys.
    form.FileClose->trigger();
    QTest::keyClick(&form, Qt::Key_PageDown, Qt::ControlModifier);
    QTest::keyClick(&form, Qt::Key_PageUp, Qt::ControlModifier);
    QCOMPARE(form.ActivePage(), Page::None);
}

void TestKeyboard::EachSpinnerHasAFreeMnemonic()
{
    TMainForm& form = ShowActiveWindow();
    // Every mnemonic of the window: the menus' and the labels'.
    QMap<QChar, QString> owners;
    // Returns the letter after the ampersand in upper case, or a null QChar if there is no
    // ampersand or nothing follows it. Upper case makes &r and &R the same key, as they are for
    // Alt. A letter already taken is replaced in the map, so the map does not grow; the count at
    // the end relies on that.
    auto take = [&owners](const QString& text) {
        const qsizetype amp = text.indexOf(QLatin1Char('&'));
        if (amp < 0 || amp + 1 >= text.size())
            return QChar();
        const QChar letter = text.at(amp + 1).toUpper();
        if (owners.contains(letter))
            qWarning("Alt+%s is both \"%s\" and \"%s\"", qPrintable(QString(letter)),
                     qPrintable(owners[letter]), qPrintable(text));
        owners.insert(letter, text);
        return letter;
    };
    for (const QToolButton* button : form.ToolBar1->findChildren<QToolButton*>())
        if (dynamic_cast<const tulve::MenuBarButton*>(button) != nullptr)
            QVERIFY2(!take(button->text()).isNull(), qPrintable(button->text()));
    for (int tab = 0; tab < form.PageControl1->count(); ++tab)
        take(form.PageControl1->tabText(tab));
    // Counted after the menus and tabs are in, so a clash among those gives a warning but does not
    // change the comparison at the end, which is about the three labels.
    const int menus = int(owners.size());

    // The first mnemonic has to work from inside the grid, the later ones from the spinner reached
    // just before.
    form.DataGrid->setFocus();
    for (QLabel* label : {form.Label1, form.Label2, form.Label3}) {
        const QChar letter = take(label->text());
        QVERIFY2(!letter.isNull(), qPrintable(label->text()));
        QCOMPARE(label->buddy(), label == form.Label1   ? form.RowEdit
                                 : label == form.Label2 ? form.SampleEdit
                                                        : form.AnalysesEdit);
        QTest::keyClick(QApplication::focusWidget(), letter.toLower().toLatin1(), Qt::AltModifier);
        QCOMPARE(Focused(), label->buddy());
    }
    QCOMPARE(owners.size(), menus + 3); // no letter taken twice
}

void TestKeyboard::EveryControlIsOnTheFocusChain()
{
    TMainForm& form = ShowActiveWindow();
    // The run comes first so that the Chart and Results tabs are walked in the state a run leaves
    // them in, with the controls it enables.
    m_fixture.Type(kWorkedExample);
    form.RunButton->trigger();

    for (QWidget* sheet : {form.DataSheet, form.ChartSheet, form.ResultsSheet}) {
        form.PageControl1->setCurrentWidget(sheet);
        QTabBar* tabs = form.PageControl1->tabBar();
        tabs->setFocus();
        QCOMPARE(QApplication::focusWidget(), tabs);

        // Walks on from the tab bar as a user does, Tab everywhere and
        // Ctrl+Tab where Tab is the control's own, until the walk comes back.
        QSet<QWidget*> reached{tabs};
        // The limit turns a chain that never returns to the tab bar into a failure of the
        // comparison after the loop, instead of an endless walk.
        for (int step = 0; step < 50; ++step) {
            QWidget* focus = QApplication::focusWidget();
            // The grid uses Tab to move between cells and the memo takes it as text, so the walk
            // would stay in them without Ctrl.
            const bool ownTab = focus == form.DataGrid || focus == form.Memo1;
            QTest::keyClick(focus, Qt::Key_Tab,
                            ownTab ? Qt::ControlModifier : Qt::KeyboardModifiers());
            QWidget* now = Focused();
            QVERIFY2(now != nullptr && now->window() == &form,
                     qPrintable(QStringLiteral("the focus left the window after %1 steps on %2")
                                    .arg(step)
                                    .arg(sheet->objectName())));
            if (now == tabs)
                break;
            reached.insert(now);
        }
        QCOMPARE(QApplication::focusWidget(), tabs);

        // Every visible, enabled control that takes the focus by Tab was met.
        for (QWidget* widget : form.findChildren<QWidget*>()) {
            // A widget with a focus proxy hands the focus on and is never the focus widget itself,
            // so the walk could not have recorded it. Hidden and disabled controls are passed over
            // by Tab.
            if (!(widget->focusPolicy() & Qt::TabFocus) || !widget->isVisibleTo(&form) ||
                !widget->isEnabled() || !widget->isVisible() || widget->focusProxy() != nullptr)
                continue;
            // Focused() recorded the spinner in its place, and the spinner is checked as a widget
            // of its own.
            if (qobject_cast<QAbstractSpinBox*>(widget->parentWidget()))
                continue; // the spinner's own line edit
            QVERIFY2(reached.contains(widget),
                     qPrintable(QStringLiteral("%1 (%2) on the %3 tab cannot be reached")
                                    .arg(widget->objectName(), widget->metaObject()->className(),
                                         sheet->objectName())));
        }
        // The sweep above skips controls that are hidden or disabled, so it would also pass if the
        // grid or a spinner had become so. Naming them here makes them compulsory.
        if (sheet == form.DataSheet) {
            for (QWidget* control :
                 {static_cast<QWidget*>(form.DataGrid), static_cast<QWidget*>(form.RowEdit),
                  static_cast<QWidget*>(form.SampleEdit), static_cast<QWidget*>(form.AnalysesEdit)})
                QVERIFY2(reached.contains(control), qPrintable(control->objectName()));
        }
        if (sheet == form.ResultsSheet)
            QVERIFY(reached.contains(form.Memo1));
    }
}

void TestKeyboard::OpenLeavesTheFocusInTheGrid_data()
{
    QTest::addColumn<bool>("closed"); // Open from the closed state, tabs hidden
    QTest::addRow("on the Data tab") << false;
    QTest::addRow("after Close") << true;
}

void TestKeyboard::OpenLeavesTheFocusInTheGrid()
{
    QFETCH(bool, closed);
    TMainForm& form = ShowActiveWindow();
    if (closed)
        form.FileClose->trigger();
    const QString project = m_fixture.Path("survey.prj");
    QFile file(project);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Three counts of 2, then one line per site: its name and 2 x 2 = 4 values. Row 0 of the grid
    // holds the headings, so S2 lands in column 0, row 2.
    file.write("2\n2\n2\nS1 10 11 12 13\nS2 20 21 22 23\n");
    file.close();
    // Moves the focus away from the grid, so that finding it there afterwards is the work of Open.
    if (!closed)
        form.RowEdit->setFocus();
    m_fixture.Prompts().AnswerOpenFile(project);
    form.FileOpenButton->trigger();
    QCOMPARE(m_fixture.Cell(0, 2), QStringLiteral("S2"));
    QCOMPARE(QApplication::focusWidget(), form.DataGrid);
}

QTEST_MAIN(TestKeyboard)
#include "tst_Keyboard.moc"
