#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <QString>

#include "files/ProjectFile.h"
#include "session/CommandStates.h"
#include "session/FileDialogSettings.h"
#include "session/GridEdits.h"
#include "session/Page.h"
#include "session/RunRecord.h"

namespace tulve {

class BackgroundStep;
class DataGridModel;
class NestedDataset;
class TypedValueSums;
class PieChart;
class PieSeries;
class Prompts;
class ResultsReport;
class SessionWindow;
struct AnalysisResults;

// Whether a model is open. Close enters the closed state, in which the tabs
// are hidden and only New and Open of the project commands are available; New
// and Open from there return to the working state.
enum class SessionState
{
    Working,
    Closed
};

// The state of one TULVE session and the logic of the main window's commands,
// free of widgets: the dataset and the shape it accepted, the latest results,
// the report, the outlier factor and the consistency constant, WorkingDir,
// ModelModified, the current files, the working or closed state and whether
// Run is available.
//
// The session works on the grid's cells, the results chart and the window
// (tabs, caption, enabling, spinners, results text) through the references it
// is given, and asks the user only through `prompts`; none of them is owned,
// and all must outlive the session. Its handlers carry the window's handler
// names and throw on failure, as the window's handlers do: the window runs
// them through RunGuarded.
class ProjectSession
{
public:
    ProjectSession(Prompts& prompts, SessionWindow& window, DataGridModel& grid, PieChart& chart,
                   PieSeries& series);
    ~ProjectSession();
    ProjectSession(const ProjectSession&) = delete;
    ProjectSession& operator=(const ProjectSession&) = delete;

    NestedDataset& Dataset() noexcept { return *m_dataset; }
    const NestedDataset& Dataset() const noexcept { return *m_dataset; }
    const AnalysisResults& Results() const noexcept { return *m_results; }

    double OutlierFactor() const noexcept { return m_outlierFactor; }
    float Beta() const noexcept { return m_beta; }
    const QString& WorkingDir() const noexcept { return m_workingDir; }
    bool ModelModified() const noexcept { return m_modelModified; }
    // WorkingDir + "/Results/Results.txt", which every Run rewrites.
    QString ReportPath() const;
    SessionState State() const noexcept { return m_state; }
    bool RunAvailable() const noexcept { return m_runAvailable; }
    // The spinner positions of the dataset's current shape.
    const ProjectDimensions& AcceptedShape() const noexcept { return m_acceptedShape; }
    // The data and settings of the latest Run, which the uncertainty statement
    // rests on; null before the first Run.
    const RunRecord* LastRun() const noexcept { return m_lastRun.get(); }
    // The enabling inputs of this moment, for EnabledCommands.
    CommandContext Context() const;

    // The current file of each kind, as full paths; empty for none.
    const QString& ProjectFile() const noexcept { return m_projectFile; }
    const QString& ResultsFile() const noexcept { return m_resultsFile; }
    const QString& ChartFile() const noexcept { return m_chartFile; }
    const QString& ImportFile() const noexcept { return m_importFile; }
    const QString& ExportFile() const noexcept { return m_exportFile; }
    // The shared file dialogs' settings as the last command left them.
    const FileDialogs& Dialogs() const noexcept { return m_dialogs; }

    // The session's share of the window's creation: the outlier factor and β,
    // the grid and the dataset shaped to the spinners, the results cleared,
    // `currentDir` taken as WorkingDir with its Results and Projects folders
    // made, ModelModified cleared.
    void FormCreate(const QString& currentDir);
    // The start-up timer's share: Run becomes available and the enabling of
    // the active tab is applied.
    void Timer1Timer();
    // Applies the enabling of the active tab; the Data tab makes Run available.
    void PageControl1Change();

    // Reshape the grid and the dataset to the spinners. A shape the dataset
    // refuses puts the spinners back to the accepted shape and says why;
    // nothing is reshaped then.
    void RowEditChange();
    void AnalysesEditChange();
    void DataGridSelectCell();

    void RunButtonClick();
    void SetProportionofOutliers1Click();

    // The project commands. Open, Save and Save As act on the file kind of the
    // active tab: a project on the Data tab, the results text on the Results
    // tab, the chart's bitmap on the Chart tab. A file that cannot be read
    // completely or written throws with a message naming the file and the
    // reason, and leaves the model, the current files and the caption as they
    // were. Only what saves or replaces the grid's data clears ModelModified;
    // results and chart files leave it alone. New, Open of a project and Close
    // first ask "Save Changes to the Model?" (Yes, No, Cancel) while it is set;
    // Cancel, or Yes followed by a cancelled or failed save, cancels them and
    // leaves the model open as it was.
    void FileNewClick();
    void FileOpenClick();
    void FileSaveClick();
    void FileSaveAsClick();
    void FileCloseClick();
    void ToolsImportClick();
    void ToolsExportClick();

    // The grid's clipboard (GridEdits.h) in the user's locale. A paste that
    // needs more sites grows them through RowEditChange; each edit sets
    // ModelModified, as the cell selection that precedes it would.
    std::optional<GridRange> PasteIntoGrid(const QString& text, int column, int row);
    QString CopyFromGrid(const GridRange& range) const;
    void ClearGridCells(const GridRange& range);
    std::optional<GridRange> UndoGridEdit();
    // A new model begins: the grid's cells kept aside by a smaller design and
    // the grid's undo step are forgotten. New, Open, Close and Import call it.
    void StartNewModel();

    // Empties the dataset without allocating, for the window's destruction.
    void ReleaseDataset() noexcept;

private:
    // What a Cancel does to a step still running: one that only reads is left
    // to end alone, its results dropped; one that writes is waited for.
    enum class OnCancel
    {
        Abandon,
        Wait
    };
    // Runs `step` with the prompts' progress and Cancel. True when it did its
    // work (rethrowing what it threw), false when the user cancelled it.
    bool RunStep(const QString& label, std::unique_ptr<BackgroundStep> step, OnCancel onCancel);

    bool ResizeDatasetToSpinners();
    // Shapes the grid to the accepted shape and writes its header row.
    void ShapeGrid();
    // Grows or shrinks the sites through the normal dimension change.
    bool SetSites(int sites);
    // Why a run's pie has no slice to draw; empty when it has one.
    QString NoPieReason() const;
    void ResetModel();
    // New; returns false when the user cancelled it while saving the model.
    bool NewModel();
    // While ModelModified is set, asks whether to save the project and saves it
    // on Yes. Returns false when the command that asked is to stop: the user
    // answered Cancel or cancelled Save Project As (a failed save throws).
    bool OfferToSaveModel();
    // Save and Save As of the project; return false when the dialog was cancelled.
    bool SaveProject();
    bool SaveProjectAs();
    // The chosen path with the dialog's default extension, or nothing on Cancel.
    std::optional<QString> ChooseFile(FileCommand command, Page tab);
    // A new dataset of the accepted shape with the grid's texts; throws
    // CellConversionError naming the cell and shows it. The session's dataset
    // is not touched, so a refused cell leaves it as it was.
    NestedDataset DatasetFromGrid();
    // Makes `dataset` the model, shaping spinners and grid to it, and shows it.
    void ShowDataset(NestedDataset dataset);
    // False when the user cancelled the writing; the file is then as it was.
    bool WriteProject(const QString& path, NestedDataset& dataset);
    void WriteResultsText(const QString& path);
    void WriteChartBitmap(const QString& path);
    // False when the user cancelled the reading; nothing has changed then.
    bool ReadProject(const QString& path);
    // The grid-to-dataset transfer in the user's locale; a refused cell is
    // shown before the error goes on to the user. The values as their texts
    // read go to m_typedValues.
    void TransferGridToDataset();
    // After a cancelled Run: the model's dataset of `shape`, which the run
    // took, read again from the grid it was read from.
    void RestoreDatasetFromGrid(const ProjectDimensions& shape);
    void LoadResultsText(const QString& path);

    Prompts& m_prompts;
    SessionWindow& m_window;
    DataGridModel& m_grid;
    PieChart& m_chart;
    PieSeries& m_series;

    std::unique_ptr<NestedDataset> m_dataset;
    // The precision check's view of the dataset's values: the grid texts of
    // the last transfer, read in double.
    std::unique_ptr<TypedValueSums> m_typedValues;
    std::unique_ptr<AnalysisResults> m_results;
    std::unique_ptr<ResultsReport> m_report;
    std::unique_ptr<RunRecord> m_lastRun;
    long long m_runCount = 0;

    double m_outlierFactor = 0.0;
    float m_beta = 0.0f;
    QString m_workingDir;
    bool m_modelModified = false;
    SessionState m_state = SessionState::Working;
    bool m_runAvailable = true;
    ProjectDimensions m_acceptedShape;
    std::unique_ptr<GridEdits> m_gridEdits;

    // The current file of each kind; empty for none.
    QString m_projectFile;
    QString m_resultsFile;
    QString m_chartFile;
    QString m_importFile;
    QString m_exportFile;
    FileDialogs m_dialogs;
    // Cancelled steps whose threads may still run; each owns what it uses.
    std::vector<std::unique_ptr<BackgroundStep>> m_abandoned;
};

} // namespace tulve
