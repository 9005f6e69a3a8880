#pragma once

#include <memory>

#include <QMainWindow>
#include <QPointer>
#include <QString>

#include "app/WindowPrompts.h"
#include "session/Page.h"
#include "session/ProgramStarter.h"
#include "session/ProjectSession.h"
#include "session/SessionWindow.h"

class QAction;
class QCloseEvent;
class QDialog;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPrinter;
class QSpinBox;
class QStatusBar;
class QTabWidget;
class QTableView;
class QTimer;
class QToolBar;
class QToolButton;
class QWidget;
class TPieChartOptionsForm;
class TDataPlotForm;
class TUncertaintyForm;

namespace tulve {
class ClipPlayer;
class DataGridDelegate;
class DataGridModel;
class DataGridView;
struct GridRange;
class NestedDataset;
class PieChart;
class PieChartView;
class PieSeries;
} // namespace tulve

// The main window: menus dropped from the first tool bar, the command buttons,
// the Data, Chart and Results tabs. It builds the widgets, connects them,
// applies the command enabling and delegates: the session's state and the
// commands' logic live in its ProjectSession, the grid's texts in
// DataGridModel, the analysis in the core.
//
// Every dialog and message box goes through the WindowPrompts object the window
// owns (QtPrompts unless the constructor is given another), and every handler
// that a user action runs goes through RunGuarded, so an exception ends that
// handler with a message and the window stays usable. Handlers called directly
// (as tests and later commands do) are not guarded.
//
// The controls are public members under their designed names, as the design's
// form publishes them: the chart options dialog reaches Chart1 and Series1
// through MainForm, tests reach the rest. The window owns them all. Each menu
// item and each tool button is its own QAction (FileOpen, FileOpenButton), so
// each is enabled on its own. A designed edit box and its spinner are one
// QSpinBox: RowEdit and RowUpDown name the same control, and so on.
//
// Construction runs FormCreate and takes the current directory as WorkingDir;
// the tool bars and tabs stay disabled until Timer1Timer, 3000 ms later.
class TMainForm : public QMainWindow, public tulve::SessionWindow
{
    Q_OBJECT

public:
    using Page = tulve::Page;

    explicit TMainForm(std::unique_ptr<tulve::WindowPrompts> prompts = nullptr,
                       QWidget* parent = nullptr);
    ~TMainForm() override;

    tulve::WindowPrompts& prompts() { return *m_prompts; }
    tulve::ProjectSession& Session() { return *m_session; }
    tulve::NestedDataset& Dataset() { return m_session->Dataset(); }
    const tulve::AnalysisResults& Results() const { return m_session->Results(); }

    double OutlierFactor() const noexcept { return m_session->OutlierFactor(); }
    float Beta() const noexcept { return m_session->Beta(); }
    const QString& WorkingDir() const noexcept { return m_session->WorkingDir(); }
    bool ModelModified() const noexcept { return m_session->ModelModified(); }
    QString ReportPath() const { return m_session->ReportPath(); }

    // The window's side of the session (SessionWindow.h).
    Page ActivePage() const override;
    // Makes `page` the current tab without running PageControl1Change, as the
    // program's own switches do. Page::None is not a tab: use SetPagesVisible.
    void SetActivePage(Page page) override;
    // Shows or hides all three tabs; hidden, no page is active.
    void SetPagesVisible(bool visible) override;
    void SetCaption(const QString& caption) override;
    void ApplyCommandStates(const tulve::CommandStates& states) override;
    tulve::ProjectDimensions SpinnerPositions() const override;
    void SetSpinnerPositions(const tulve::ProjectDimensions& positions) override;
    QString ResultsText() const override;
    void SetResultsText(const QString& text) override;
    void FinishGridEditing() override;
    void ShowGridCell(int column, int row) override;
    void SetChartNote(const QString& note) override;

    // Starts the programs the window opens (the Help command's viewer); the
    // desktop's own unless replaced.
    void SetProgramStarter(std::unique_ptr<tulve::ProgramStarter> starter);

    // The About box shown by HelpAboutClick; not owned.
    void SetAboutBox(QDialog* aboutBox);
    // The chart options dialog on Chart1, created hidden with the window and
    // shown by ChartOptionsButtonClick; owned by the window.
    TPieChartOptionsForm* ChartOptionsForm() const { return m_chartOptions; }
    // The printer that print set-up chooses and printing uses, made on first use.
    QPrinter& Printer();

    // Panel1: ControlBar1 (ToolBar1, ToolBar2) and Panel2 with TavAnimate.
    QWidget* Panel1 = nullptr;
    QWidget* ControlBar1 = nullptr;
    QToolBar* ToolBar1 = nullptr;
    QToolBar* ToolBar2 = nullptr;
    QWidget* Panel2 = nullptr;
    tulve::ClipPlayer* TavAnimate = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QWidget* DataSheet = nullptr;
    QWidget* ChartSheet = nullptr;
    QWidget* ResultsSheet = nullptr;
    QStatusBar* StatusBar1 = nullptr;

    // Data tab.
    tulve::DataGridModel* DataGridCells = nullptr;
    tulve::DataGridDelegate* DataGridEditor = nullptr;
    tulve::DataGridView* DataGrid = nullptr;
    QSpinBox* RowEdit = nullptr;
    QSpinBox* RowUpDown = nullptr;
    QSpinBox* SampleEdit = nullptr;
    QSpinBox* SampleUpDown = nullptr;
    QSpinBox* AnalysesEdit = nullptr;
    QSpinBox* AnalysesUpDown = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;

    // Chart and Results tabs.
    tulve::PieChart* Chart1 = nullptr;
    tulve::PieSeries* Series1 = nullptr;
    tulve::PieChartView* Chart1View = nullptr;
    // Says on the Chart tab why a run drew no pie; hidden otherwise.
    QLabel* ChartNote = nullptr;
    QPlainTextEdit* Memo1 = nullptr;

    QTimer* Timer1 = nullptr;

    // Ctrl+PgDown and Ctrl+PgUp: the next and the previous visible tab, from
    // anywhere in the window, the grid and the results text included.
    QAction* NextPageKey = nullptr;
    QAction* PreviousPageKey = nullptr;

    // The statement window, made when Tools > "Uncertainty Statement..." is
    // first chosen; a child of the main window.
    TUncertaintyForm* UncertaintyForm = nullptr;
    // The data plot window, made when Tools > "Data Plot..." is first chosen.
    TDataPlotForm* DataPlotForm = nullptr;

    // The menus dropped from ToolBar1's buttons.
    QMenu* FileMenu = nullptr;
    QMenu* EditMenu = nullptr;
    QMenu* RunMenu = nullptr;
    QMenu* ToolsMenu = nullptr;
    QMenu* HelpMenu = nullptr;

    // Menu items.
    QAction* FileNew = nullptr;
    QAction* FileOpen = nullptr;
    QAction* FileSave = nullptr;
    QAction* FileSaveAs = nullptr;
    QAction* FilePrintSetup = nullptr;
    QAction* FilePrint = nullptr;
    QAction* FileClose = nullptr;
    QAction* FileExit = nullptr;
    QAction* EditUndo = nullptr;
    QAction* EditCut = nullptr;
    QAction* EditCopy = nullptr;
    QAction* EditPaste = nullptr;
    QAction* EditSelectAll = nullptr;
    QAction* RunRun = nullptr;
    QAction* ToolsImport = nullptr;
    QAction* ToolsExport = nullptr;
    QAction* ToolsChartOptions = nullptr;
    QAction* SetProportionofOutliers1 = nullptr;
    QAction* ToolsUncertaintyStatement = nullptr;
    QAction* ToolsDataPlot = nullptr;
    QAction* HelpContents = nullptr;
    QAction* HelpAbout = nullptr;

    // The data grid's own clipboard commands, on its keys and its context
    // menu; the Edit menu keeps to the Results text.
    QAction* DataGridUndo = nullptr;
    QAction* DataGridCut = nullptr;
    QAction* DataGridCopy = nullptr;
    QAction* DataGridPaste = nullptr;
    QAction* DataGridClear = nullptr;
    QAction* DataGridSelectAll = nullptr;

    // ToolBar2's buttons, left to right.
    QAction* FileNewButton = nullptr;
    QAction* FileOpenButton = nullptr;
    QAction* CloseButton = nullptr;
    QAction* FileSaveButton = nullptr;
    QAction* FilePrintButton = nullptr;
    QAction* RunButton = nullptr;
    QAction* ChartOptionsButton = nullptr;
    QAction* HelpButton = nullptr;

public Q_SLOTS:
    void Timer1Timer();
    void PageControl1Change();

    // Project commands (ProjectSession).
    void FileNewClick();
    void FileOpenClick();
    void FileSaveClick();
    void FileSaveAsClick();
    void FileCloseClick();
    void FilePrintClick();
    void ToolsImportClick();
    void ToolsExportClick();
    void HelpButtonClick();

    void FilePrintSetupClick();
    void FileExitClick();
    void EditUndoClick();
    void EditCutClick();
    void EditCopyClick();
    void EditPasteClick();
    void EditSelectAllClick();
    void HelpAboutClick();
    void ChartOptionsButtonClick();

    // Data grid.
    void RowEditChange();
    void AnalysesEditChange();
    void DataGridSelectCell();
    // The grid's clipboard: paste at the selection's first cell (or the
    // current cell), copy, cut or clear the selection, undo the last paste,
    // cut or clear, select the whole grid.
    void DataGridPasteClick();
    void DataGridCopyClick();
    void DataGridCutClick();
    void DataGridClearClick();
    void DataGridUndoClick();
    void DataGridSelectAllClick();

    // Analysis.
    void RunButtonClick();
    void SetProportionofOutliers1Click();
    void ToolsUncertaintyStatementClick();
    void ToolsDataPlotClick();
    // The data plot's double click: the value's cell on the Data tab.
    void ShowDataCell(const tulve::GridRange& cell);

protected:
    void closeEvent(QCloseEvent* event) override;
    // Ctrl+Tab and Ctrl+Shift+Tab take the focus on from the results text,
    // which keeps Tab as text.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    void FormDestroy();
    // Asks "Exit Program?"; on Yes runs Close and returns true.
    bool FormCloseQuery();

    void CreateActions();
    void CreateMenus();
    void CreateToolBars();
    void CreatePanel();
    void CreateDataSheet();
    void CreateGridActions();
    // The selected cells' bounding rectangle, or the current cell.
    tulve::GridRange SelectedGridRange() const;
    void PasteIntoGridAt(int column, int row);
    void SelectGridRange(const tulve::GridRange& range);
    void CreateChartSheet();
    void CreateResultsSheet();
    void CreatePages();
    void CreatePageKeys();
    // Makes the visible tab `step` places on, round the ends, current, as a
    // click on it does.
    void StepPage(int step);

    // Connects `action` to `handler` through the error wrapper.
    void Bind(QAction* action, void (TMainForm::*handler)());
    // Runs `handler` through the error wrapper; returns whether it completed.
    bool Guarded(void (TMainForm::*handler)());

    // Runs a session handler as the program's own change.
    void Delegate(void (tulve::ProjectSession::*handler)());

    std::unique_ptr<tulve::WindowPrompts> m_prompts;
    std::unique_ptr<tulve::ProgramStarter> m_starter;
    std::unique_ptr<tulve::ProjectSession> m_session;
    std::unique_ptr<QPrinter> m_printer;
    QPointer<QDialog> m_aboutBox;
    TPieChartOptionsForm* m_chartOptions = nullptr;

    // Set while the program itself switches tabs or reshapes the grid, whose
    // signals are then not the user's doing.
    bool m_programChange = false;
};

// The one main window of the running program (the designed instance name);
// null while there is none.
extern TMainForm* MainForm;
