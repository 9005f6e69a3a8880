#include "session/ProjectSession.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <type_traits>

#include <QDir>
#include <QFile>
#include <QLocale>

#include "analysis/AnalysisResults.h"
#include "analysis/AnalysisRun.h"
#include "analysis/ResultsReport.h"
#include "analysis/RobustAnova.h"
#include "chart/PieChart.h"
#include "chart/PieSeries.h"
#include "chart/PieSlice.h"
#include "dataset/NestedDataset.h"
#include "session/DataGridModel.h"
#include "session/GridTransfer.h"
#include "session/LocaleNumbers.h"
#include "session/Prompts.h"
#include "session/SessionWindow.h"

namespace tulve {

namespace {

const QString kSiteRefHeader = QStringLiteral("Site Ref.");

// Through UTF-16, which every platform's path type converts from correctly.
std::filesystem::path ToPath(const QString& text)
{
    return std::filesystem::path(text.toStdU16String());
}

} // namespace

ProjectSession::ProjectSession(Prompts& prompts, SessionWindow& window, DataGridModel& grid,
                               PieChart& chart, PieSeries& series)
    : m_prompts(prompts), m_window(window), m_grid(grid), m_chart(chart), m_series(series),
      m_dataset(std::make_unique<NestedDataset>()), m_results(std::make_unique<AnalysisResults>()),
      m_report(std::make_unique<ResultsReport>()),
      m_gridEdits(std::make_unique<GridEdits>(m_grid, m_prompts,
                                              [this](int sites) { return SetSites(sites); }))
{}

ProjectSession::~ProjectSession() = default;

QString ProjectSession::ReportPath() const
{
    return m_workingDir + QStringLiteral("/Results/Results.txt");
}

CommandContext ProjectSession::Context() const
{
    return {m_window.ActivePage(), m_state == SessionState::Working, m_runAvailable};
}

void ProjectSession::FormCreate(const QString& currentDir)
{
    m_outlierFactor = kDefaultOutlierFactor;
    m_beta = kConsistencyConstant;

    RowEditChange();
    AnalysesEditChange();
    m_window.SetResultsText({});
    m_series.Clear();

    m_workingDir = currentDir;
    // A folder that cannot be made is not reported here: the commands that
    // write into it report their own failures.
    std::error_code ignored;
    for (const char* folder : {"Results", "Projects"})
        std::filesystem::create_directories(ToPath(m_workingDir) / folder, ignored);

    m_modelModified = false;
}

void ProjectSession::Timer1Timer()
{
    m_runAvailable = true;
    PageControl1Change();
}

void ProjectSession::PageControl1Change()
{
    if (m_window.ActivePage() == Page::Data)
        m_runAvailable = true;
    m_window.ApplyCommandStates(EnabledCommands(Context()));
}

bool ProjectSession::ResizeDatasetToSpinners()
{
    const ProjectDimensions shape = m_window.SpinnerPositions();
    std::string why;
    if (!NestedDataset::ShapeAllowed(shape.Sites, shape.Samples, shape.Analyses, &why)) {
        m_window.SetSpinnerPositions(m_acceptedShape);
        m_prompts.Notice(QString::fromStdString(why));
        return false;
    }
    try {
        m_dataset->Resize(shape.Sites, shape.Samples, shape.Analyses);
    } catch (...) {
        m_window.SetSpinnerPositions(m_acceptedShape);
        throw;
    }
    m_acceptedShape = shape;
    return true;
}

// The dataset is resized before the grid is reshaped, unlike the designed
// order: a refused or failed resize then leaves both as they were. Both
// handlers shape rows and columns alike: the grid keeps each text at its
// site, sample and analysis, so a change of samples or analyses moves texts
// rather than reading them under the new layout.
void ProjectSession::RowEditChange()
{
    if (ResizeDatasetToSpinners())
        ShapeGrid();
}

void ProjectSession::AnalysesEditChange()
{
    if (ResizeDatasetToSpinners())
        ShapeGrid();
}

void ProjectSession::ShapeGrid()
{
    m_grid.Reshape(m_acceptedShape.Sites, m_acceptedShape.Samples, m_acceptedShape.Analyses);
    m_grid.SetCell(0, 0, kSiteRefHeader);
    for (int column = 1; column < m_grid.ColCount(); ++column)
        m_grid.SetCell(column, 0, QStringLiteral("     ") + QString::number(column));
}

bool ProjectSession::SetSites(int sites)
{
    ProjectDimensions shape = m_acceptedShape;
    shape.Sites = sites;
    m_window.SetSpinnerPositions(shape);
    RowEditChange();
    return m_acceptedShape.Sites == sites;
}

void ProjectSession::DataGridSelectCell()
{
    m_modelModified = true;
}

void ProjectSession::TransferGridToDataset()
{
    try {
        GridToDataset(m_grid, *m_dataset, QLocale());
    } catch (const CellConversionError& error) {
        // The message names the cell; showing it as well saves the user the
        // search through thousands of rows.
        m_window.ShowGridCell(error.Column(), error.Row());
        throw;
    }
}

void ProjectSession::RunButtonClick()
{
    m_window.FinishGridEditing();
    if (const std::optional<GridCell> empty = FirstEmptyValueCell(m_grid)) {
        // Shown as a refused cell is: in a grid of thousands of rows the
        // message alone leaves the user searching.
        m_window.ShowGridCell(empty->Column, empty->Row);
        m_prompts.Notice(QStringLiteral("Incomplete Dataset"));
        return;
    }
    TransferGridToDataset();
    m_series.Clear();
    m_window.SetResultsText({});

    RobustConvergence convergence;
    {
        // The report must not stay open when the analysis throws.
        struct CloseOnExit
        {
            ResultsReport& Report;
            ~CloseOnExit() { Report.CloseReport(); }
        } closeOnExit{*m_report};

        if (!m_report->OpenReport(ToPath(ReportPath())))
            m_prompts.Notice(QStringLiteral("Cannot open results output file"));
        convergence = RunAnalysis(*m_dataset, m_outlierFactor, m_beta, *m_results, *m_report,
                                  [this](const ChartSlice& slice) { m_series.AddSlice(slice); });

        m_window.SetChartNote(NoPieReason());
        m_window.SetActivePage(Page::Chart);
        m_runAvailable = false;
        PageControl1Change();
    }
    LoadResultsText(ReportPath());

    for (StageEnd end : convergence.End) {
        if (end == StageEnd::PassLimit) {
            m_prompts.Notice(QStringLiteral(
                "The robust iteration was stopped at its limit before it settled; the robust "
                "results are those of its last pass."));
            break;
        }
    }
}

QString ProjectSession::NoPieReason() const
{
    const double multiplier = m_series.ValuesMultiplier();
    for (const PieSlice& slice : m_series.Slices()) {
        const double value = slice.Value * multiplier;
        if (std::isfinite(value) && value > 0.0)
            return {};
    }
    const FloatArray<3>& values = m_dataset->Values();
    const float* first = values.data();
    const bool allEqual =
        std::all_of(first, first + values.size(), [first](float value) { return value == *first; });
    if (allEqual)
        return QStringLiteral("There is no pie: all values are equal, so there is no variance to "
                              "divide between the Geochemical, Sampling and Analysis parts.");
    if (m_outlierFactor == 0.0)
        return QStringLiteral("There is no pie: with a proportion of outliers of 0 the robust "
                              "analysis leaves no variance to divide. Set a larger proportion "
                              "(Tools menu) and run again.");
    return QStringLiteral("There is no pie: the robust analysis found no variance to divide; "
                          "the Results tab shows its figures.");
}

std::optional<GridRange> ProjectSession::PasteIntoGrid(const QString& text, int column, int row)
{
    m_window.FinishGridEditing();
    const std::optional<GridRange> pasted = m_gridEdits->Paste(text, column, row, QLocale());
    if (pasted)
        m_modelModified = true;
    return pasted;
}

QString ProjectSession::CopyFromGrid(const GridRange& range) const
{
    return m_gridEdits->Copy(range);
}

void ProjectSession::ClearGridCells(const GridRange& range)
{
    m_window.FinishGridEditing();
    m_gridEdits->Clear(range);
    m_modelModified = true;
}

std::optional<GridRange> ProjectSession::UndoGridEdit()
{
    const std::optional<GridRange> undone = m_gridEdits->Undo();
    if (undone)
        m_modelModified = true;
    return undone;
}

void ProjectSession::StartNewModel()
{
    m_grid.StartNewModel();
    m_gridEdits->Forget();
}

void ProjectSession::LoadResultsText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("Cannot open file \"%1\": %2")
                                     .arg(QDir::toNativeSeparators(path), file.errorString())
                                     .toStdString());
    // Results files saved by the Windows program end their lines in CR LF.
    QString text = QString::fromUtf8(file.readAll());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_window.SetResultsText(text);
}

void ProjectSession::SetProportionofOutliers1Click()
{
    const QLocale locale;
    const QString shown = FloatToStr(m_outlierFactor, locale);
    const std::optional<QString> answer = m_prompts.InputQuery(
        QStringLiteral("Set Proportion of Outliers"),
        QStringLiteral("Proportion of Outliers (x standard deviation)"), shown);
    // Confirming the text unchanged keeps the factor exact, even one whose
    // 15-digit text would read back as a neighbouring number.
    if (!answer || *answer == shown)
        return;
    const std::optional<double> factor = ReadLocaleNumber(*answer, locale);
    if (!factor)
        throw std::invalid_argument(
            QStringLiteral("'%1' is not a valid number.").arg(*answer).toStdString());
    if (!OutlierFactorValid(*factor))
        throw std::invalid_argument(
            QStringLiteral("The proportion of outliers must be 0 or more; '%1' was not accepted.")
                .arg(*answer)
                .toStdString());
    m_outlierFactor = *factor;
}

void ProjectSession::ReleaseDataset() noexcept
{
    // Resize(0, 0, 0) would build the empty arrays before dropping the old
    // ones; a moved-in empty dataset frees them and allocates nothing.
    static_assert(std::is_nothrow_default_constructible_v<NestedDataset>);
    static_assert(std::is_nothrow_move_assignable_v<NestedDataset>);
    *m_dataset = NestedDataset();
}

} // namespace tulve
