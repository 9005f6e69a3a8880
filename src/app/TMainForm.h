#pragma once

#include "app/Prompts.h"

#include <memory>

#include <QMainWindow>
#include <QPointer>
#include <QString>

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

namespace tulve {
class ClipPlayer;
class DataGridDelegate;
class DataGridModel;
class NestedDataset;
class PieChart;
class PieChartView;
class PieSeries;
class ResultsReport;
struct AnalysisResults;
} // namespace tulve

// The main window: menus dropped from the first tool bar, the command buttons,
// the Data, Chart and Results tabs, and the window-wide state of a TULVE
// session (the dataset, the outlier factor, the working folder, the modified
// flag). It coordinates; the grid's texts live in DataGridModel, the transfers
// in GridTransfer.h, the analysis in the core.
//
// Every dialog and message box goes through the Prompts object the window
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
class TMainForm : public QMainWindow
{
    Q_OBJECT

public:
    // The active tab; None once every tab is hidden (the closed state of the
    // project commands), which QTabWidget itself cannot express.
    enum class Page
    {
        None,
        Data,
        Chart,
        Results
    };

    explicit TMainForm(std::unique_ptr<tulve::Prompts> prompts = nullptr,
                       QWidget* parent = nullptr);
    ~TMainForm() override;

    tulve::Prompts& prompts() { return *m_prompts; }
    tulve::NestedDataset& Dataset() { return *m_dataset; }
    const tulve::AnalysisResults& Results() const { return *m_results; }

    double OutlierFactor() const noexcept { return m_outlierFactor; }
    float Beta() const noexcept { return m_beta; }
    const QString& WorkingDir() const noexcept { return m_workingDir; }
    bool ModelModified() const noexcept { return m_modelModified; }
    QString ReportPath() const;

    Page ActivePage() const;
    // Makes `page` the current tab without running PageControl1Change, as the
    // program's own switches do. Page::None is not a tab: use SetPagesVisible.
    void SetActivePage(Page page);
    // Shows or hides all three tabs; hidden, no page is active.
    void SetPagesVisible(bool visible);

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
    QTableView* DataGrid = nullptr;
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
    QPlainTextEdit* Memo1 = nullptr;

    QTimer* Timer1 = nullptr;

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
    QAction* HelpContents = nullptr;
    QAction* HelpAbout = nullptr;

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

    // Project commands, filled in by a later change.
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

    // Analysis.
    void RunButtonClick();
    void SetProportionofOutliers1Click();

protected:
    void closeEvent(QCloseEvent* event) override;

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
    void CreateChartSheet();
    void CreateResultsSheet();
    void CreatePages();

    // Connects `action` to `handler` through the error wrapper.
    void Bind(QAction* action, void (TMainForm::*handler)());
    // Runs `handler` through the error wrapper; returns whether it completed.
    bool Guarded(void (TMainForm::*handler)());

    // Resizes the dataset to the spinners, or, for a shape the dataset refuses,
    // puts the spinners back and says why. Returns whether it resized.
    bool ResizeDatasetToSpinners();
    void SetSpinnersQuietly(int sites, int samples, int analyses);
    // The grid-to-dataset transfer in the user's locale; a refused cell is
    // made the current cell before the error goes on to the user.
    void TransferGridToDataset();
    void SelectCell(int column, int row);
    // Replaces the results text with the file's lines; throws when the file
    // cannot be opened.
    void LoadResultsText(const QString& path);

    std::unique_ptr<tulve::Prompts> m_prompts;
    std::unique_ptr<tulve::NestedDataset> m_dataset;
    std::unique_ptr<tulve::AnalysisResults> m_results;
    std::unique_ptr<tulve::ResultsReport> m_report;
    std::unique_ptr<QPrinter> m_printer;
    QPointer<QDialog> m_aboutBox;
    TPieChartOptionsForm* m_chartOptions = nullptr;

    double m_outlierFactor = 0.0;
    float m_beta = 0.0f;
    QString m_workingDir;
    bool m_modelModified = false;
    // The current file of each kind (the project commands); empty for none.
    QString m_projectFile;
    QString m_resultsFile;
    QString m_chartFile;
    QString m_importFile;
    QString m_exportFile;

    // The spinner positions of the dataset's current shape, to go back to when
    // a new shape is refused.
    int m_acceptedSites = 2;
    int m_acceptedSamples = 2;
    int m_acceptedAnalyses = 2;
    // Set while the program itself switches tabs or reshapes the grid, whose
    // signals are then not the user's doing.
    bool m_programChange = false;
};

// The one main window of the running program (the designed instance name);
// null while there is none.
extern TMainForm* MainForm;
