// The data grid as a user works it: pasting and copying blocks, clearing and
// undoing, moving with the keys, reshaping the design, a dimension typed but
// not confirmed, and what Run says about an empty cell or a missing pie.

#include <sstream>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

#include "MainFormFixture.h"
#include "analysis/AnalysisResults.h"
#include "analysis/AnalysisRun.h"
#include "analysis/ResultsReport.h"
#include "app/DataGridDelegate.h"
#include "chart/PieSeries.h"
#include "dataset/NestedDataset.h"
#include "session/LocaleNumbers.h"
#include "support/ExampleProjects.h"

using Block = QList<QStringList>;

namespace {

// Tests switch the default locale, so init and cleanup both put this one back. Figures typed with
// a full stop can then be read the same way at the start of every test.
const QLocale kEnglish(QLocale::English, QLocale::UnitedStates);

// The report the core writes for `dataset`, as tulve-cli gives it.
QByteArray CoreReport(const tulve::NestedDataset& dataset, double outlierFactor = 1.5)
{
    // RunAnalysis is handed a copy, so the caller's dataset stays as it was and can be compared
    // again afterwards. The chart slices go to an empty callback because only the report text
    // matters here.
    tulve::NestedDataset copy = dataset;
    std::ostringstream text;
    tulve::ResultsReport report;
    report.OpenReport(text);
    tulve::AnalysisResults results;
    tulve::RunAnalysis(copy, outlierFactor, tulve::kConsistencyConstant, results, report,
                       [](const tulve::ChartSlice&) {});
    return QByteArray::fromStdString(text.str());
}

// Read from the example project afresh on every call: 40 sites of 2 samples with 2 analyses each,
// that is 160 values.
tulve::NestedDataset SoilCopper()
{
    return tulve::test::ExampleProject("soil-copper-40x2x2.prj");
}

// The dataset as a text editor holds it: a reference and the values per
// line, tab-separated, numbers in `locale`.
QString TabText(const tulve::NestedDataset& dataset, const QLocale& locale)
{
    // Samples form the outer loop and analyses the inner one, which is the order of the grid's
    // columns. With 2 analyses, sample 2's first analysis is the fourth field of the line,
    // counting the reference. Each line ends with a line feed, the last one too.
    QString text;
    for (int site = 0; site < dataset.SiteCount(); ++site) {
        text += QString::fromStdString(dataset.SiteReference(site));
        for (int sample = 0; sample < dataset.SampleCount(); ++sample)
            for (int analysis = 0; analysis < dataset.AnalysisCount(); ++analysis)
                text += QLatin1Char('\t') +
                        tulve::GridFigure(dataset.Value(site, sample, analysis), locale);
        text += QLatin1Char('\n');
    }
    return text;
}

// Takes in the header row and the reference column as well as the values. Comparing two snapshots
// therefore also shows a changed number of rows or columns, not just a changed figure.
Block Snapshot(const tulve::DataGridModel& grid)
{
    return grid.Cells(0, 0, grid.ColCount(), grid.RowCount());
}

// This is the application's real clipboard, shared by all tests, so a test sets it right before it
// pastes and relies on nothing left there by another.
void SetClipboard(const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
}

QString Clipboard()
{
    return QGuiApplication::clipboard()->text();
}

// Types `text` into a spinner's edit box without confirming it.
void TypeIntoSpinner(QSpinBox* spinner, const QString& text)
{
    // The text is set on the spinner's inner line edit directly. No Return is pressed and the
    // focus does not move, so editingFinished is not emitted and the text stays as a user leaves
    // it in the middle of typing.
    auto* edit = spinner->findChild<QLineEdit*>();
    QVERIFY(edit != nullptr);
    edit->setText(text);
}

} // namespace

// Every test gets a new main window from m_fixture in init and gives it up in cleanup. Tests act
// through the form's own spinners, actions and keys, then read the result back from DataGridCells,
// Dataset() or the Results text in Memo1. Grid cells are named column first, then row: row 0 is
// the header, column 0 the site reference, so the first site's first value is (1, 1). Reports are
// compared byte for byte with what the core writes for the same numbers.
class TestDataGridEditing : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void PasteGrowsTheSitesAndRunsAsTheCore_data();
    void PasteGrowsTheSitesAndRunsAsTheCore();
    void UndoAfterAPasteRestoresTheGridExactly();
    void TooWideABlockIsRefused();
    void BlockPastedIntoACellEditorFillsTheGrid();
    void PastedTextIsFoundByRun();
    void CopyCutClearAndSelectAllOnTheGridsKeys();

    void ChangingAnalysesKeepsEveryValueInPlace();
    void SitesCutOffComeBackUntilANewModel_data();
    void SitesCutOffComeBackUntilANewModel();
    void CutOffCellsNeverEnterARun();
    void RunAppliesADimensionTypedButNotConfirmed_data();
    void RunAppliesADimensionTypedButNotConfirmed();

    void EnterMovesDownTabMovesAlongAndWraps();
    void HeadersNameSitesSamplesAndAnalyses();
    void IncompleteDatasetShowsTheFirstEmptyCell();
    void RunWithoutDrawableSlicesSaysWhy_data();
    void RunWithoutDrawableSlicesSaysWhy();
    void F9Runs();
    void WindowIsNoSmallerThanDesigned();

private:
    // Shows the window and makes it active, so that its keys and shortcuts
    // are delivered as a user's.
    void Show();
    // Sends one key press and release to whichever widget has the focus; call Show first, or
    // shortcuts have no active window to go to.
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

    MainFormFixture m_fixture;
};

void TestDataGridEditing::init()
{
    // The locale is set before the window is created, so that the window is built under English
    // whatever the machine's own settings are.
    QLocale::setDefault(kEnglish);
    m_fixture.Create();
}

void TestDataGridEditing::cleanup()
{
    // Destroy hands back the problems it found as a list. They are checked last because QVERIFY2
    // returns on failure, and the locale must be back before that.
    const QStringList problems = m_fixture.Destroy();
    QLocale::setDefault(kEnglish);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
}

void TestDataGridEditing::Show()
{
    TMainForm& form = m_fixture.Form();
    form.show();
    form.activateWindow();
    // Activation is up to the window system and takes time. Without this wait the first keys could
    // arrive before the window is active, and its shortcuts would not fire. The grid takes the
    // focus only after that.
    QVERIFY(QTest::qWaitForWindowActive(&form));
    form.DataGrid->setFocus();
}

void TestDataGridEditing::Key(int key, Qt::KeyboardModifiers modifiers)
{
    // The focus widget is looked up for each key because it changes during a test: the first
    // character typed in the grid opens a cell editor, and the next one has to go to that editor.
    // The grid is the fallback when nothing has the focus.
    QWidget* target = QApplication::focusWidget();
    QTest::keyClick(target != nullptr ? target : m_fixture.Form().DataGrid, Qt::Key(key),
                    modifiers);
}

void TestDataGridEditing::PasteGrowsTheSitesAndRunsAsTheCore_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addRow("full stops under C") << QLocale::c();
    QTest::addRow("decimal commas under German") << QLocale(QLocale::German, QLocale::Germany);
}

void TestDataGridEditing::PasteGrowsTheSitesAndRunsAsTheCore()
{
    QFETCH(QLocale, locale);
    // The window already exists, built under English by init. The paste and the run must therefore
    // follow the default locale as it is now, not as it was when the form was made.
    QLocale::setDefault(locale);
    TMainForm& form = m_fixture.Form();
    const tulve::NestedDataset soil = SoilCopper();
    Show();
    SetClipboard(TabText(soil, locale));
    // Cell (0, 1) is the first site's reference, so the 40 lines land on rows 1 to 40 and the 5
    // fields on columns 0 to 4. The grid has to grow for that, and site 40's reference, index 39
    // in the dataset, ends up in row 40.
    form.DataGrid->setCurrentIndex(form.DataGridCells->IndexOfCell(0, 1));
    Key(Qt::Key_V, Qt::ControlModifier);

    QCOMPARE(form.RowEdit->value(), 40);
    QCOMPARE(form.Dataset().SiteCount(), 40);
    QCOMPARE(m_fixture.Cell(0, 40), QString::fromStdString(soil.SiteReference(39)));
    QVERIFY(form.ModelModified());
    // The paste leaves its whole block selected: 40 rows of 5 columns, 200 cells.
    QCOMPARE(form.DataGrid->selectionModel()->selectedIndexes().size(), 40 * 5);

    form.RunButton->trigger();
    // The expected report comes from the project file, not from the pasted text. A figure misread
    // under either locale, or a report written with that locale's decimal sign, would show up
    // here.
    QCOMPARE(form.Memo1->toPlainText().toUtf8(), CoreReport(soil));
}

void TestDataGridEditing::UndoAfterAPasteRestoresTheGridExactly()
{
    TMainForm& form = m_fixture.Form();
    m_fixture.Type(kWorkedExample);
    const Block before = Snapshot(*form.DataGridCells);
    Show();
    SetClipboard(QStringLiteral("9\t9\n9\t9\n9\t9\n"));
    // Three rows of two columns from (3, 2) cover rows 2 to 4 and columns 3 and 4. One row
    // overwrites existing values and two rows are new, so the undo has to restore both the figures
    // and the number of sites.
    form.DataGrid->setCurrentIndex(form.DataGridCells->IndexOfCell(3, 2));
    Key(Qt::Key_Insert, Qt::ShiftModifier);
    QCOMPARE(form.RowEdit->value(), 4);
    QCOMPARE(m_fixture.Cell(4, 4), QStringLiteral("9"));

    // A single undo takes back the whole paste, growth included; the user does not have to step
    // back through cells and rows separately.
    Key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(form.RowEdit->value(), 2);
    QCOMPARE(form.Dataset().SiteCount(), 2);
    QCOMPARE(Snapshot(*form.DataGridCells), before);
    // Nothing of the paste waits aside to come back.
    form.RowEdit->setValue(4);
    QCOMPARE(m_fixture.Cell(3, 3), QString());
    QCOMPARE(m_fixture.Cell(4, 4), QString());
}

void TestDataGridEditing::TooWideABlockIsRefused()
{
    TMainForm& form = m_fixture.Form();
    m_fixture.Type(kWorkedExample);
    const Block before = Snapshot(*form.DataGridCells);
    // From column 2 only columns 2, 3 and 4 remain in a row of five, so a block of four is one too
    // wide. Rows may grow with a paste, columns may not.
    SetClipboard(QStringLiteral("1\t2\t3\t4\n"));
    form.DataGrid->setCurrentIndex(form.DataGridCells->IndexOfCell(2, 1));
    // The expectation is set before the trigger because the notice comes up while the paste action
    // is still running.
    m_fixture.Prompts().ExpectNotice();
    form.DataGridPaste->trigger();
    QCOMPARE(m_fixture.Prompts().Last().Text,
             QStringLiteral("The pasted block has 4 columns, but only 3 fit from the current "
                            "cell to the end of the row; nothing was pasted."));
    QCOMPARE(Snapshot(*form.DataGridCells), before);
}

void TestDataGridEditing::BlockPastedIntoACellEditorFillsTheGrid()
{
    TMainForm& form = m_fixture.Form();
    Show();
    const QModelIndex first = form.DataGridCells->IndexOfCell(0, 1);
    form.DataGrid->setCurrentIndex(first);
    form.DataGrid->edit(first);
    auto* editor = form.DataGrid->viewport()->findChild<QLineEdit*>();
    QVERIFY(editor != nullptr && editor->hasFocus());
    // This text is never confirmed. The block pasted over it must replace it, which the check for
    // "A" in the same cell shows.
    editor->setText(QStringLiteral("typed"));

    SetClipboard(QStringLiteral("A\t1\t2\t3\t4\nB\t5\t6\t7\t8\nC\t9\t10\t11\t12\n"));
    // The key goes to the editor, not to the grid. Because the clipboard holds more than one cell,
    // the paste is passed on to the grid and starts at the cell being edited.
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(form.Dataset().SiteCount(), 3);
    QCOMPARE(m_fixture.Cell(0, 1), QStringLiteral("A"));
    QCOMPARE(m_fixture.Cell(4, 3), QStringLiteral("12"));

    // One cell's text still pastes into the editor, as into any edit box.
    form.DataGrid->edit(first);
    // The new editor is found through the focus. Qt deletes a closed editor later, from the event
    // loop, so a search among the viewport's children could still return the first one.
    editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY(editor != nullptr);
    editor->clear();
    SetClipboard(QStringLiteral("Lake 7\n"));
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    // The line feed after the text is dropped and does not make this a block. The cell keeps "A"
    // because the editor has not been confirmed yet.
    QCOMPARE(editor->text(), QStringLiteral("Lake 7"));
    QCOMPARE(m_fixture.Cell(0, 1), QStringLiteral("A"));
}

void TestDataGridEditing::PastedTextIsFoundByRun()
{
    TMainForm& form = m_fixture.Form();
    // Text that is no number is accepted by the paste and kept as it is. It sits left-aligned
    // among right-aligned figures, and the complaint comes only when the analysis is run.
    SetClipboard(QStringLiteral("S1\t10\tn.d.\t12\t13\nS2\t20\t21\t22\t23\n"));
    form.DataGrid->setCurrentIndex(form.DataGridCells->IndexOfCell(0, 1));
    form.DataGridPaste->trigger();
    QCOMPARE(m_fixture.Cell(2, 1), QStringLiteral("n.d."));
    QCOMPARE(form.DataGridCells->data(form.DataGridCells->IndexOfCell(2, 1), Qt::TextAlignmentRole)
                 .toInt(),
             int(Qt::AlignLeft | Qt::AlignVCenter));
    QCOMPARE(form.DataGridCells->data(form.DataGridCells->IndexOfCell(1, 1), Qt::TextAlignmentRole)
                 .toInt(),
             int(Qt::AlignRight | Qt::AlignVCenter));

    m_fixture.Prompts().ExpectError();
    form.RunButton->trigger();
    QCOMPARE(m_fixture.Prompts().Last().Text,
             QStringLiteral("'n.d.' is not a valid number (site row 1, value column 2)"));
    // The message counts value columns from 1 without the reference, which equals the grid's own
    // column number: value column 2 is cell (2, 1). The cursor is put on that cell so the user can
    // correct it at once.
    QCOMPARE(form.DataGrid->currentIndex(), form.DataGridCells->IndexOfCell(2, 1));
}

void TestDataGridEditing::CopyCutClearAndSelectAllOnTheGridsKeys()
{
    // German makes the comma the decimal sign, so the copied text also shows that cells leave the
    // grid as the user sees them.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    TMainForm& form = m_fixture.Form();
    m_fixture.Type({{"S1", "10,5", "11", "12", "13"}, {"S2", "20", "21,25", "22", "23"}});
    const Block before = Snapshot(*form.DataGridCells);
    Show();
    QItemSelectionModel* selection = form.DataGrid->selectionModel();
    const auto select = [&](int column, int row, int lastColumn, int lastRow) {
        const QModelIndex first = form.DataGridCells->IndexOfCell(column, row);
        // The current cell is moved with NoUpdate so that the move itself selects nothing; the
        // selection is then replaced as a whole. Arguments are the first column and row, then the
        // last column and row, both inclusive.
        selection->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
        selection->select(
            QItemSelection(first, form.DataGridCells->IndexOfCell(lastColumn, lastRow)),
            QItemSelectionModel::ClearAndSelect);
    };

    select(1, 1, 2, 2);
    Key(Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(Clipboard(), QStringLiteral("10,5\t11\n20\t21,25\n"));

    select(0, 2, 4, 2);
    Key(Qt::Key_X, Qt::ControlModifier);
    // Row 2 from column 0 on is the whole second site, reference included. The cut fills the
    // clipboard first and empties the cells, and one undo brings all five back.
    QCOMPARE(Clipboard(), QStringLiteral("S2\t20\t21,25\t22\t23\n"));
    QCOMPARE(m_fixture.Cell(0, 2), QString());
    QCOMPARE(m_fixture.Cell(4, 2), QString());
    Key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Snapshot(*form.DataGridCells), before);

    // Delete and Backspace clear the selection; each is undone on its own.
    select(3, 1, 4, 1);
    Key(Qt::Key_Delete);
    QCOMPARE(m_fixture.Cell(3, 1), QString());
    QCOMPARE(m_fixture.Cell(2, 1), QStringLiteral("11"));
    select(1, 2, 1, 2);
    Key(Qt::Key_Backspace);
    QCOMPARE(m_fixture.Cell(1, 2), QString());
    // Only the Backspace is taken back: "20" returns to (1, 2) while (3, 1), emptied by the
    // earlier Delete, stays empty. Were the two joined into one step, the last comparison would
    // fail.
    Key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(m_fixture.Cell(1, 2), QStringLiteral("20"));
    QCOMPARE(m_fixture.Cell(3, 1), QString());

    Key(Qt::Key_A, Qt::ControlModifier);
    // The header cells do not count: 2 sites of 5 columns give 10 selected cells.
    QCOMPARE(selection->selectedIndexes().size(), 2 * 5);
    // The Edit menu keeps to the Results text: disabled on the Data tab.
    QVERIFY(!form.EditCopy->isEnabled());
    QVERIFY(!form.EditPaste->isEnabled());
}

void TestDataGridEditing::ChangingAnalysesKeepsEveryValueInPlace()
{
    TMainForm& form = m_fixture.Form();
    form.AnalysesEdit->setValue(3);
    // With 3 analyses a row holds the reference, three values of sample 1 and three of sample 2.
    // The third analyses, 12 and 21 for S1 and 39 and 48 for S2, are the ones that disappear
    // below.
    const Block typed = {{"S1", "10", "11", "12", "20", "25", "21"},
                         {"S2", "30", "31", "39", "40", "41", "48"}};
    m_fixture.Type(typed);
    const Block before = Snapshot(*form.DataGridCells);

    // One click on the down arrow.
    form.AnalysesEdit->stepDown();
    QCOMPARE(form.DataGridCells->ColCount(), 5);
    // Column 3 is sample 2, analysis 1: it holds what was typed there.
    QCOMPARE(m_fixture.Cell(3, 1), QStringLiteral("20"));
    // Site 2, sample 2, analysis 2 was in column 5 and is now in column 4. Had the grid just
    // dropped its last two columns, the value here would be 40 and not 41.
    QCOMPARE(m_fixture.Cell(4, 2), QStringLiteral("41"));
    form.RunButton->trigger();
    tulve::NestedDataset expected;
    expected.Resize(2, 2, 2);
    for (int site = 0; site < 2; ++site)
        for (int sample = 0; sample < 2; ++sample)
            for (int analysis = 0; analysis < 2; ++analysis)
                expected.SetValue(site, sample, analysis,
                                  typed[site][sample * 3 + analysis + 1].toFloat());
    // The index steps by 3, the width at which the values were typed, not by the present 2. For
    // site 1, sample 1, analysis 0 that is 1 * 3 + 0 + 1 = 4, the "40" of S2.
    QCOMPARE(form.Dataset().Value(1, 1, 0), 40.0f);
    QCOMPARE(form.Memo1->toPlainText().toUtf8(), CoreReport(expected));

    // The run has moved to another tab; this goes back to the one with the spinners and the grid.
    // Stepping up again must bring back the third analyses from where they were set aside.
    form.PageControl1->setCurrentIndex(0);
    form.AnalysesEdit->stepUp();
    QCOMPARE(Snapshot(*form.DataGridCells), before);

    // A new sample is empty, and the header follows the new columns.
    form.SampleEdit->setValue(3);
    // Three samples of three analyses make columns 1 to 9, so column 7 is the first of the new
    // sample. Existing values do not move, and the header cell holds the column number padded to
    // six characters.
    QCOMPARE(m_fixture.Cell(7, 1), QString());
    QCOMPARE(m_fixture.Cell(9, 0), QStringLiteral("     9"));
    QCOMPARE(m_fixture.Cell(6, 2), QStringLiteral("48"));
}

void TestDataGridEditing::SitesCutOffComeBackUntilANewModel_data()
{
    // "kept" tells whether the cells of a removed site come back when the number of sites is
    // raised again. Only commands that really replace the model may drop them, which is why an
    // Open the user cancels counts as no command.
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("kept");
    QTest::addRow("no command") << "" << true;
    QTest::addRow("cancelled Open") << "cancelled Open" << true;
    QTest::addRow("New") << "New" << false;
    QTest::addRow("Open") << "Open" << false;
    QTest::addRow("Close, then New") << "Close" << false;
    QTest::addRow("Import") << "Import" << false;
}

void TestDataGridEditing::SitesCutOffComeBackUntilANewModel()
{
    QFETCH(QString, command);
    QFETCH(bool, kept);
    TMainForm& form = m_fixture.Form();
    tulve::ScriptedPrompts& prompts = m_fixture.Prompts();
    form.RowEdit->setValue(40);
    form.DataGridCells->SetCell(0, 40, QStringLiteral("CU-40"));
    form.DataGridCells->SetCell(4, 40, QStringLiteral("17.5"));

    // One click too many on the down arrow.
    form.RowEdit->stepDown();
    // The row count includes the header, so 39 sites make 40 rows. Row 40 is no longer in the
    // grid, but its two cells are held aside.
    QCOMPARE(form.DataGridCells->RowCount(), 40);
    QCOMPARE(form.Dataset().SiteCount(), 39);
    QVERIFY(form.DataGridCells->HasCellsAside());

    if (command == "cancelled Open") {
        // No file name stands for the user cancelling the dialog. Answers are given before the
        // action is triggered, since the dialog is asked for during it.
        prompts.AnswerOpenFile(std::nullopt);
        form.FileOpen->trigger();
    } else if (command == "New") {
        form.FileNew->trigger();
    } else if (command == "Open") {
        prompts.AnswerOpenFile(QStringLiteral(TULVE_EXAMPLES_DIR "/worked-2x2x2.prj"));
        form.FileOpen->trigger();
    } else if (command == "Close") {
        form.FileClose->trigger();
        form.FileNew->trigger();
    } else if (command == "Import") {
        QFile file(m_fixture.Path(QStringLiteral("sites.txt")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Exactly 39 sites, as many as the grid has at this point. The import needs no other size,
        // so the cells set aside must be dropped because the data is new, not because the grid was
        // resized.
        for (int site = 1; site <= 39; ++site)
            file.write(QByteArray("S") + QByteArray::number(site) + " 1 2 3 4\n");
        file.close();
        prompts.AnswerOpenFile(file.fileName());
        form.ToolsImport->trigger();
        QCOMPARE(m_fixture.Cell(4, 39), QStringLiteral("4"));
    }
    QCOMPARE(form.DataGridCells->HasCellsAside(), kept);

    form.RowEdit->setValue(40);
    // Raising the count to 40 is the step that would bring the old site back. After a new model,
    // row 40 has to be empty in both the reference and the last value.
    QCOMPARE(m_fixture.Cell(0, 40), kept ? QStringLiteral("CU-40") : QString());
    QCOMPARE(m_fixture.Cell(4, 40), kept ? QStringLiteral("17.5") : QString());
}

void TestDataGridEditing::CutOffCellsNeverEnterARun()
{
    TMainForm& form = m_fixture.Form();
    form.AnalysesEdit->setValue(3);
    // The 999s mark what must not be counted: the third analysis of both samples and, below, a
    // value in a third site. Once both dimensions are back at 2, the values left are 10 to 13 and
    // 20 to 23, and a single 999 reaching the run would change the report.
    m_fixture.Type({{"S1", "10", "11", "999", "12", "13", "999"},
                    {"S2", "20", "21", "999", "22", "23", "999"}});
    form.RowEdit->setValue(3);
    form.DataGridCells->SetCell(1, 3, QStringLiteral("999"));
    form.RowEdit->setValue(2);
    form.AnalysesEdit->setValue(2);
    form.RunButton->trigger();
    QCOMPARE(form.Memo1->toPlainText().toUtf8(),
             MainFormFixture::ReadFile(QStringLiteral(TULVE_TEST_DATA_DIR "/worked-2x2x2.report")));
}

void TestDataGridEditing::RunAppliesADimensionTypedButNotConfirmed_data()
{
    // "sites" is the number that must hold after Run. For text that cannot be used it is the old
    // number, 2, which the spinner's box must show again too.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("sites");
    QTest::addRow("a new number of sites") << "3" << 3;
    QTest::addRow("below the smallest, put back") << "1" << 2;
    QTest::addRow("above the largest, put back") << "40000" << 2;
    QTest::addRow("not a number, put back") << "x" << 2;
}

void TestDataGridEditing::RunAppliesADimensionTypedButNotConfirmed()
{
    QFETCH(QString, typed);
    QFETCH(int, sites);
    TMainForm& form = m_fixture.Form();
    m_fixture.Type(kWorkedExample);
    TypeIntoSpinner(form.RowEdit, typed);
    // Typing alone changes nothing; the dataset still has its 2 sites until Run takes up the text.
    QCOMPARE(form.Dataset().SiteCount(), 2);

    // Only the row with 3 sites gets a notice, as its third site is empty. Text that is put back
    // is put back silently, and the run goes on with 2 sites.
    if (sites != 2)
        m_fixture.Prompts().ExpectNotice();
    form.RunButton->trigger();
    QCOMPARE(form.RowEdit->text(), QString::number(sites));
    QCOMPARE(form.Dataset().SiteCount(), sites);
    QCOMPARE(form.DataGridCells->RowCount(), sites + 1);
    if (sites == 2) {
        // The three slices are the Geochemical, Sampling and Analysis parts of the variance.
        QCOMPARE(form.Series1->Count(), 3);
        QCOMPARE(form.ActivePage(), TMainForm::Page::Chart);
    } else {
        // The new site has no values yet: the screen and the command agree.
        QCOMPARE(m_fixture.Prompts().Last().Text, QStringLiteral("Incomplete Dataset"));
        QCOMPARE(form.Series1->Count(), 0);
    }
}

void TestDataGridEditing::EnterMovesDownTabMovesAlongAndWraps()
{
    TMainForm& form = m_fixture.Form();
    Show();
    const auto at = [&form](int column, int row) {
        return form.DataGridCells->IndexOfCell(column, row);
    };
    form.DataGrid->setCurrentIndex(at(1, 1));
    // The first digit is typed on the grid and opens the editor; the second goes to the editor,
    // which has the focus by then. Return confirms "12" and moves down.
    Key(Qt::Key_1);
    Key(Qt::Key_2);
    Key(Qt::Key_Return);
    // Confirming closes the editor, and the move may follow only when the event loop runs, so the
    // comparison is retried for a while.
    QTRY_COMPARE(form.DataGrid->currentIndex(), at(1, 2));
    QCOMPARE(m_fixture.Cell(1, 1), QStringLiteral("12"));
    // Typing in the next cell starts afresh.
    Key(Qt::Key_7);
    Key(Qt::Key_Tab);
    QTRY_COMPARE(form.DataGrid->currentIndex(), at(2, 2));
    QCOMPARE(m_fixture.Cell(1, 2), QStringLiteral("7"));
    // A Tab in a Qt item view normally opens an editor on the next cell. Here it should only move,
    // so there is either no editor left or just a hidden one still waiting to be deleted.
    QVERIFY(form.DataGrid->viewport()->findChild<QLineEdit*>() == nullptr ||
            !form.DataGrid->viewport()->findChild<QLineEdit*>()->isVisible());

    // Enter without typing moves down too; Tab wraps at the row's end.
    form.DataGrid->setCurrentIndex(at(4, 1));
    Key(Qt::Key_Tab);
    // Column 4 is the last, so Tab goes on to the reference of the next row and Shift+Tab comes
    // back the same way. No editor is open now, so these moves are compared at once.
    QCOMPARE(form.DataGrid->currentIndex(), at(0, 2));
    Key(Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(form.DataGrid->currentIndex(), at(4, 1));
    Key(Qt::Key_Enter);
    QCOMPARE(form.DataGrid->currentIndex(), at(4, 2));
    Key(Qt::Key_Return);
    // Row 2 is the last site. Enter stays there and does not wrap round or add a row.
    QCOMPARE(form.DataGrid->currentIndex(), at(4, 2));
}

void TestDataGridEditing::HeadersNameSitesSamplesAndAnalyses()
{
    TMainForm& form = m_fixture.Form();
    form.SampleEdit->setValue(3);
    QAbstractItemModel* model = form.DataGrid->model();
    // With 2 analyses per sample, column c is sample (c - 1) / 2 + 1 and analysis (c - 1) % 2 + 1.
    // Column 6 gives 5 / 2 + 1 = 3 and 5 % 2 + 1 = 2.
    QCOMPARE(model->headerData(2, Qt::Horizontal, Qt::ToolTipRole).toString(),
             QStringLiteral("sample 1, analysis 2"));
    QCOMPARE(model->headerData(3, Qt::Horizontal, Qt::ToolTipRole).toString(),
             QStringLiteral("sample 2, analysis 1"));
    QCOMPARE(model->headerData(6, Qt::Horizontal, Qt::ToolTipRole).toString(),
             QStringLiteral("sample 3, analysis 2"));
    form.RowEdit->setValue(32000);
    QCOMPARE(model->headerData(0, Qt::Vertical).toString(), QStringLiteral("1"));
    // Sections of the view's vertical header count from 0 and leave out the grid's header row, so
    // section 31999 carries the number 32000.
    QCOMPARE(model->headerData(31999, Qt::Vertical).toString(), QStringLiteral("32000"));

    // The row numbers fit their header; a long reference is cut off and its
    // tool tip shows it whole, a short one needs none.
    Show();
    QHeaderView* rows = form.DataGrid->verticalHeader();
    QVERIFY(rows->isVisible());
    QVERIFY(rows->width() >= rows->fontMetrics().horizontalAdvance(QStringLiteral("32000")));
    form.DataGridCells->SetCell(0, 1, QStringLiteral("Lake Windermere, north shore"));
    form.DataGridCells->SetCell(0, 2, QStringLiteral("S2"));
    // The option is filled in by hand the way a view does it for painting. TextCutOff depends on
    // the font and the cell's rectangle given here, so both must be the grid's real ones.
    QStyleOptionViewItem option;
    option.initFrom(form.DataGrid);
    option.widget = form.DataGrid;
    option.font = form.DataGrid->font();
    option.fontMetrics = QFontMetrics(option.font);
    option.rect = form.DataGrid->visualRect(form.DataGridCells->IndexOfCell(0, 1));
    QVERIFY(form.DataGridEditor->TextCutOff(option, form.DataGridCells->IndexOfCell(0, 1)));
    QVERIFY(!form.DataGridEditor->TextCutOff(option, form.DataGridCells->IndexOfCell(0, 2)));
    // Fitting the column to its texts ends the cut.
    form.DataGrid->resizeColumnToContents(0);
    // The option still holds the rectangle from before the resize, so it has to be read again. The
    // last check makes sure that fitting the column leaves its width for the user to drag.
    option.rect = form.DataGrid->visualRect(form.DataGridCells->IndexOfCell(0, 1));
    QVERIFY(!form.DataGridEditor->TextCutOff(option, form.DataGridCells->IndexOfCell(0, 1)));
    QCOMPARE(form.DataGrid->horizontalHeader()->sectionResizeMode(0), QHeaderView::Interactive);
}

void TestDataGridEditing::IncompleteDatasetShowsTheFirstEmptyCell()
{
    TMainForm& form = m_fixture.Form();
    form.RowEdit->setValue(3000);
    for (int row = 1; row <= 3000; ++row)
        for (int column = 1; column < 5; ++column)
            if (!(row == 2871 && column == 3) && !(row == 2990 && column == 1))
                form.DataGridCells->SetCell(column, row, QStringLiteral("1"));
    Show();
    m_fixture.Prompts().ExpectNotice();
    form.RunButton->trigger();
    QCOMPARE(m_fixture.Prompts().Last().Text, QStringLiteral("Incomplete Dataset"));
    const QModelIndex empty = form.DataGridCells->IndexOfCell(3, 2871);
    QCOMPARE(form.DataGrid->currentIndex(), empty);
    QCOMPARE(form.DataGrid->selectionModel()->selectedIndexes(), QModelIndexList{empty});
    // Row 2871 is far below the part shown at first, so the grid must have scrolled for the cell
    // to lie within the viewport.
    QVERIFY(form.DataGrid->viewport()->rect().contains(form.DataGrid->visualRect(empty)));
}

void TestDataGridEditing::RunWithoutDrawableSlicesSaysWhy_data()
{
    // An empty factor leaves the proportion of outliers as it is, and an empty note means that the
    // pie is drawn. The last row makes sure that the note does not appear when there is something
    // to draw.
    QTest::addColumn<Block>("typed");
    QTest::addColumn<QString>("factor");
    QTest::addColumn<QString>("note");
    QTest::addRow("all values equal")
        << Block{{"A", "5", "5", "5", "5"}, {"B", "5", "5", "5", "5"}} << ""
        << "There is no pie: all values are equal, so there is no variance to divide between "
           "the Geochemical, Sampling and Analysis parts.";
    QTest::addRow("proportion of outliers 0")
        << kWorkedExample << "0"
        << "There is no pie: with a proportion of outliers of 0 the robust analysis leaves no "
           "variance to divide. Set a larger proportion (Tools menu) and run again.";
    QTest::addRow("values differ") << kWorkedExample << ""
                                   << "";
}

void TestDataGridEditing::RunWithoutDrawableSlicesSaysWhy()
{
    QFETCH(Block, typed);
    QFETCH(QString, factor);
    QFETCH(QString, note);
    TMainForm& form = m_fixture.Form();
    Show();
    if (!factor.isEmpty()) {
        // The answer is queued before the menu command asks for it. The new proportion has to be
        // in place before Run, as the note is about that run.
        m_fixture.Prompts().AnswerInputQuery(factor);
        form.SetProportionofOutliers1->trigger();
    }
    m_fixture.Type(typed);
    form.RunButton->trigger();
    QCOMPARE(form.ActivePage(), TMainForm::Page::Chart);
    // isVisible is true only when all parents are shown too, which is why this test shows the
    // window before anything else.
    QCOMPARE(form.ChartNote->isVisible(), !note.isEmpty());
    QCOMPARE(form.ChartNote->text(), note);
    if (!note.isEmpty()) {
        QVERIFY(form.ChartNote->width() >= 360);
        // The note wraps, so its height has to be at least what its text needs at the present
        // width, or the last lines would be cut off.
        QVERIFY(form.ChartNote->height() >=
                form.ChartNote->heightForWidth(form.ChartNote->width()));
    }
}

void TestDataGridEditing::F9Runs()
{
    TMainForm& form = m_fixture.Form();
    m_fixture.Type(kWorkedExample);
    Show();
    // The key goes to the grid, which has the focus, and must still reach the window's shortcut
    // instead of being taken as typing in a cell.
    Key(Qt::Key_F9);
    QCOMPARE(form.Series1->Count(), 3);
    QCOMPARE(form.ActivePage(), TMainForm::Page::Chart);
    QVERIFY(
        form.RunRun->shortcut().toString(QKeySequence::NativeText).contains(QLatin1String("F9")));
}

void TestDataGridEditing::WindowIsNoSmallerThanDesigned()
{
    TMainForm& form = m_fixture.Form();
    Show();
    const QSize designed = form.size();
    form.resize(designed / 2);
    // Asking for half the size must have no effect: the size at first show is also the smallest
    // one allowed.
    QCOMPARE(form.size(), designed);
    // Every label of the Data tab shows its whole text.
    for (QLabel* label : {form.Label1, form.Label2, form.Label3}) {
        QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(label->text()));
        // mapTo turns the label's corner into the sheet's coordinates, since a label may sit
        // inside another container. A label wide enough for its text could still reach past the
        // sheet's edge.
        QVERIFY(form.DataSheet->rect().contains(
            QRect(label->mapTo(form.DataSheet, QPoint(0, 0)), label->size())));
    }
}

// The Q_OBJECT class is defined in this source file and not in a header, so the code moc generates
// for it is included below; without that the program does not link.
QTEST_MAIN(TestDataGridEditing)
#include "tst_DataGridEditing.moc"
