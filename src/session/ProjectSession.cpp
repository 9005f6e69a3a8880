#include "session/ProjectSession.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <future>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <type_traits>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>

#include "analysis/AnalysisResults.h"
#include "analysis/AnalysisRun.h"
#include "analysis/PrecisionCheck.h"
#include "analysis/ResultsReport.h"
#include "analysis/RobustAnova.h"
#include "analysis/RunNotice.h"
#include "chart/ChartExport.h"
#include "chart/PieChart.h"
#include "chart/PieSeries.h"
#include "chart/PieSlice.h"
#include "dataset/NestedDataset.h"
#include "dataset/TypedValueSums.h"
#include "files/AtomicFileWrite.h"
#include "files/ExchangeText.h"
#include "files/InputFile.h"
#include "files/ResultsFile.h"
#include "files/TokenCount.h"
#include "files/TokenFormat.h"
#include "files/TokenReader.h"
#include "session/BackgroundStep.h"
#include "session/DataGridModel.h"
#include "session/GridTransfer.h"
#include "session/LocaleNumbers.h"
#include "session/Prompts.h"
#include "session/SessionWindow.h"
#include "session/WorkingFolders.h"

namespace tulve {

namespace {

const QString kSiteRefHeader = QStringLiteral("Site Ref.");

// Through UTF-16, which every platform's path type converts from correctly.
std::filesystem::path ToPath(const QString& text)
{
    return std::filesystem::path(text.toStdU16String());
}

QString Shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// The hourglass while a file is written, restored however the writing ends.
class BusyCursor
{
public:
    BusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

// The bytes of a save on their way to the file, handed on in blocks: before
// each block the user's Cancel is looked at, and a cancelled save throws
// StepCancelled, so the atomic write never puts its file in the old one's place.
class StepOutputBuffer : public std::streambuf
{
public:
    StepOutputBuffer(std::ostream& out, const BackgroundStep& step)
        : m_out(out), m_step(step), m_block(kBlockBytes)
    {
        setp(m_block.data(), m_block.data() + m_block.size());
    }

    // Hands on the rest; throws StepCancelled when the save was cancelled.
    void Finish()
    {
        Pass();
        m_out.flush();
    }

protected:
    int_type overflow(int_type c) override
    {
        Pass();
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }

    int sync() override
    {
        Pass();
        return m_out ? 0 : -1;
    }

private:
    static constexpr std::size_t kBlockBytes = 64 * 1024;

    void Pass()
    {
        if (m_step.CancelRequested())
            throw StepCancelled();
        m_out.write(pbase(), pptr() - pbase());
        setp(m_block.data(), m_block.data() + m_block.size());
    }

    std::ostream& m_out;
    const BackgroundStep& m_step;
    std::vector<char> m_block;
};

// What the analysis thread of a Run makes, for the window's thread to show.
struct AnalysisStep
{
    NestedDataset Dataset;
    // The values as the grid's texts read, for the precision check: those
    // that differ from the decimals their floats show, and then their sums.
    std::vector<TypedText> Texts;
    TypedValueSums Typed;
    AnalysisResults Results;
    RobustConvergence Convergence;
    ChartSlices Slices;
    PrecisionCheck Precision;
};

// Writes through `write` into `out` in blocks that a Cancel stops.
void WriteCancellably(std::ostream& out, const BackgroundStep& step,
                      const std::function<void(std::ostream&)>& write)
{
    StepOutputBuffer buffer(out, step);
    std::ostream stream(&buffer);
    // Without it the stream would swallow the cancel as a failed write.
    stream.exceptions(std::ios::badbit);
    write(stream);
    buffer.Finish();
}

// The whole text of a results file; nothing, with the reason, when it cannot
// be read.
std::optional<QString> ReadText(const QString& path, QString& reason)
{
    Expected<std::string> text = ReadResultsFile(ToPath(path));
    if (!text) {
        reason = QString::fromStdString(text.error().Reason);
        return std::nullopt;
    }
    return QString::fromUtf8(text.value());
}

[[noreturn]] void ThrowFileError(const FileError& error)
{
    throw std::runtime_error(error.Message);
}

// A named pipe or device chosen to be read as a project would hold the window:
// opening a pipe waits for a writer, a device may never end.
void RefuseSpecialFile(const QString& path)
{
    if (const Expected<void> regular = CheckRegularFile(ToPath(path)); !regular)
        throw std::runtime_error(regular.error().Message);
}

// The long steps allocate their datasets on threads of their own, whose
// memory pools would keep every freed block of a large design: the arrays of
// a megabyte and more go to the system and back instead, so a second Open or
// Run does not add a design's worth of memory that nothing uses.
void ReturnLargeBlocksToTheSystem()
{
#if defined(__GLIBC__)
    static const bool once = [] {
        mallopt(M_MMAP_THRESHOLD, 1024 * 1024);
        return true;
    }();
    static_cast<void>(once);
#endif
}

} // namespace

ProjectSession::ProjectSession(Prompts& prompts, SessionWindow& window, DataGridModel& grid,
                               PieChart& chart, PieSeries& series)
    : m_prompts(prompts), m_window(window), m_grid(grid), m_chart(chart), m_series(series),
      m_dataset(std::make_unique<NestedDataset>()),
      m_typedValues(std::make_unique<TypedValueSums>()),
      m_results(std::make_unique<AnalysisResults>()), m_report(std::make_unique<ResultsReport>()),
      m_gridEdits(std::make_unique<GridEdits>(m_grid, m_prompts,
                                              [this](int sites) { return SetSites(sites); }))
{
    ReturnLargeBlocksToTheSystem();
}

ProjectSession::~ProjectSession() = default;

bool ProjectSession::RunStep(const QString& label, std::unique_ptr<BackgroundStep> step,
                             OnCancel onCancel)
{
    std::erase_if(m_abandoned, [](const std::unique_ptr<BackgroundStep>& abandoned) {
        return abandoned->Finished();
    });
    const bool finished = m_prompts.AwaitStep(label, *step);
    if (!finished && onCancel == OnCancel::Abandon) {
        // Its thread ends in its own time; what it makes is never looked at.
        m_abandoned.push_back(std::move(step));
        return false;
    }
    try {
        step->Wait();
    } catch (const StepCancelled&) {
        return false;
    }
    // A Cancel that came too late to stop the step: its work is done and
    // counts, as if the user had not pressed it.
    return true;
}

QString ProjectSession::ReportPath() const
{
    return WorkingFolders(m_workingDir).Report();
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
    const WorkingFolders folders(m_workingDir);
    for (const QString& folder : {folders.Results(), folders.Projects()})
        std::filesystem::create_directories(ToPath(folder), ignored);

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

void ProjectSession::RestoreDatasetFromGrid(const ProjectDimensions& shape)
{
    m_dataset->Resize(shape.Sites, shape.Samples, shape.Analyses);
    GridToDataset(m_grid, *m_dataset, QLocale(), m_typedValues.get());
}

void ProjectSession::TransferGridToDataset()
{
    try {
        GridToDataset(m_grid, *m_dataset, QLocale(), m_typedValues.get());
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
    // The analysis thread takes the model's dataset with it, so a cancelled
    // run, whose thread may go on for a while, shares nothing with the
    // session, and a large design is not held twice while it runs.
    auto run = std::make_shared<AnalysisStep>();
    const ProjectDimensions shape = {m_dataset->SiteCount(), m_dataset->SampleCount(),
                                     m_dataset->AnalysisCount()};
    run->Dataset = std::move(*m_dataset);
    // Empty, not moved-from, while the run has it.
    *m_dataset = NestedDataset();
    try {
        GridToDataset(m_grid, run->Dataset, QLocale(), run->Texts);
    } catch (const CellConversionError& error) {
        // What was read before the refused cell is the model's, as it always was.
        *m_dataset = std::move(run->Dataset);
        m_window.ShowGridCell(error.Column(), error.Row());
        throw;
    }
    auto step = std::make_unique<BackgroundStep>([run, factor = m_outlierFactor,
                                                  beta = m_beta](const BackgroundStep& running) {
        if (running.CancelRequested())
            return;
        // The report's file is written once the run is back: a cancelled
        // run leaves the old one as it was.
        std::ostream nowhere(nullptr);
        ResultsReport report;
        report.OpenReport(nowhere);
        // The values as typed are summed beside the analysis, which only
        // reads the values too.
        std::future<TypedValueSums> typed =
            std::async(std::launch::async, [&run] { return TypedSums(run->Dataset, run->Texts); });
        try {
            run->Convergence =
                RunAnalysis(run->Dataset, factor, beta, run->Results, report,
                            [&run](const ChartSlice& slice) { run->Slices.push_back(slice); });
        } catch (...) {
            typed.wait();
            throw;
        }
        run->Typed = typed.get();
        if (!running.CancelRequested())
            run->Precision = CheckPrecision(run->Dataset, run->Results, run->Typed);
    });
    if (!RunStep(QStringLiteral("Running the analysis"), std::move(step), OnCancel::Abandon)) {
        // The grid is as it was when the run began: reading it again gives
        // the model the dataset the run took, every value as the grid holds it.
        RestoreDatasetFromGrid(shape);
        return;
    }

    *m_dataset = std::move(run->Dataset);
    *m_typedValues = std::move(run->Typed);
    *m_results = std::move(run->Results);
    const RobustConvergence convergence = run->Convergence;
    m_series.Clear();
    m_window.SetResultsText({});
    bool reportOpened = false;
    bool reportWritten = false;
    {
        // The report must not stay open when writing it throws.
        struct CloseOnExit
        {
            ResultsReport& Report;
            ~CloseOnExit() { Report.CloseReport(); }
        } closeOnExit{*m_report};

        reportOpened = m_report->OpenReport(ToPath(ReportPath()));
        reportWritten = reportOpened;
        for (const ChartSlice& slice : run->Slices)
            m_series.AddSlice(slice);
        m_report->WriteReportTables(*m_results);
        m_report->CloseReport();
        // The old record goes first: two copies of a large design at once
        // would double the peak of every later Run.
        m_lastRun.reset();
        m_lastRun = std::make_unique<RunRecord>(
            RunRecord{*m_dataset, m_outlierFactor, m_beta, ++m_runCount});

        m_window.SetChartNote(NoPieReason());
        m_window.SetActivePage(Page::Chart);
        m_runAvailable = false;
        PageControl1Change();
    }
    reportWritten = reportWritten && !m_report->WriteFailed();
    // The report text is the run's own: when the file could not be written
    // (or read back), the old file's text would sit beside the new chart.
    QString reason;
    std::optional<QString> shown;
    if (reportWritten)
        shown = ReadText(ReportPath(), reason);
    m_window.SetResultsText(shown ? *shown
                                  : QString::fromStdString(ResultsReport::Text(*m_results)));

    // The notices wait until the results are on screen: the report's file
    // first, then one notice at most of the run itself.
    if (!reportOpened)
        m_prompts.Notice(QStringLiteral("Cannot open results output file"));
    const QString notice =
        QString::fromStdString(RunNotice(convergence, *m_results, run->Precision));
    if (!notice.isEmpty())
        m_prompts.Notice(notice);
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
    QString reason;
    const std::optional<QString> text = ReadText(path, reason);
    if (!text)
        throw std::runtime_error(QStringLiteral("Cannot read results file \"%1\": %2.")
                                     .arg(Shown(path), reason)
                                     .toStdString());
    m_window.SetResultsText(*text);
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

void ProjectSession::ResetModel()
{
    m_dataset->Resize(0, 0, 0);
    // The old model's cells go at once: shaping would first put every one of
    // them aside, only for StartNewModel to forget them.
    m_grid.Discard();
    m_window.SetSpinnerPositions({2, 2, 2});
    RowEditChange();
    AnalysesEditChange();
    // After the shaping, which puts the old design's cells beyond 2 x 2 x 2
    // aside: none of them belongs to the new model.
    StartNewModel();
    // The grid is shaped to 2 x 2 x 2 first, so that blanking it never walks
    // through the cells of a large design that is about to be cut off.
    for (int row = 1; row < m_grid.RowCount(); ++row)
        for (int column = 0; column < m_grid.ColCount(); ++column)
            m_grid.SetCell(column, row, QStringLiteral(" "));
    m_window.SetResultsText({});
    m_series.Clear();
    m_lastRun.reset();
}

std::optional<QString> ProjectSession::ChooseFile(FileCommand command, Page tab)
{
    m_dialogs = SetUpFileDialogs(command, tab, m_dialogs, m_workingDir);
    const bool save = ShowsSaveDialog(command);
    const FileDialogSettings& settings = save ? m_dialogs.SaveDialog1 : m_dialogs.OpenDialog1;
    const FileDialogRequest request = DialogRequest(settings, save);
    std::optional<QString> path = save ? m_prompts.SaveFile(request) : m_prompts.OpenFile(request);
    if (!path || path->isEmpty())
        return std::nullopt;
    if (save)
        return WithDefaultExtension(*path, settings.DefaultExtension);
    return path;
}

bool ProjectSession::OfferToSaveModel()
{
    // A cell still being typed is a change of the model too.
    m_window.FinishGridEditing();
    if (!m_modelModified)
        return true;
    switch (m_prompts.QuestionWithCancel(QStringLiteral("Save Changes to the Model?"))) {
    case QuestionAnswer::No:
        return true;
    case QuestionAnswer::Cancel:
        return false;
    case QuestionAnswer::Yes:
        break;
    }
    // A user who answered Yes asked to keep the work: a save that does not
    // happen stops the command rather than let it discard the model.
    return SaveProject();
}

NestedDataset ProjectSession::DatasetFromGrid()
{
    m_window.FinishGridEditing();
    NestedDataset dataset;
    dataset.Resize(m_acceptedShape.Sites, m_acceptedShape.Samples, m_acceptedShape.Analyses);
    try {
        GridToDataset(m_grid, dataset, QLocale());
    } catch (const CellConversionError& error) {
        m_window.ShowGridCell(error.Column(), error.Row());
        throw;
    }
    // What is written must open again: the readers stop at a longer word.
    for (int site = 0; site < dataset.SiteCount(); ++site) {
        const std::size_t bytes = SiteReferenceForFile(dataset.SiteReference(site)).size();
        if (bytes > TokenReader::kMaxTokenLength) {
            m_window.ShowGridCell(0, site + 1);
            throw std::runtime_error(
                QStringLiteral("The site reference in site row %1 is %2 bytes long; a file keeps "
                               "at most %3 bytes of a reference, or it could not be opened "
                               "again. Nothing was written.")
                    .arg(site + 1)
                    .arg(bytes)
                    .arg(TokenReader::kMaxTokenLength)
                    .toStdString());
        }
    }
    return dataset;
}

void ProjectSession::ShowDataset(NestedDataset dataset)
{
    m_acceptedShape = {dataset.SiteCount(), dataset.SampleCount(), dataset.AnalysisCount()};
    *m_dataset = std::move(dataset);
    m_window.SetSpinnerPositions(m_acceptedShape);
    ShapeGrid();
    DatasetToGrid(*m_dataset, m_grid, QLocale());
}

bool ProjectSession::WriteProject(const QString& path, NestedDataset& dataset)
{
    BusyCursor busy;
    Expected<void> written;
    const ProjectDimensions shape = m_acceptedShape;
    auto step = std::make_unique<BackgroundStep>([&](const BackgroundStep& running) {
        written = WriteFileAtomically(ToPath(path), [&](std::ostream& out) {
            WriteCancellably(out, running, [&](std::ostream& stream) {
                WriteProjectFile(stream, dataset, shape);
            });
        });
    });
    if (!RunStep(QStringLiteral("Saving %1").arg(QFileInfo(path).fileName()), std::move(step),
                 OnCancel::Wait))
        return false;
    if (!written)
        ThrowFileError(written.error());
    *m_dataset = std::move(dataset);
    m_modelModified = false;
    return true;
}

void ProjectSession::WriteResultsText(const QString& path)
{
    BusyCursor busy;
    // Every line of the text ended, as the results text's own save writes it
    // (a text that ends in a line end has no empty last line); written as the
    // project files are, so a failed save keeps the old file, a link stays a
    // link and a named pipe or device in the file's place is refused.
    QString text = m_window.ResultsText();
    if (!text.isEmpty() && !text.endsWith(QLatin1Char('\n')))
        text += QLatin1Char('\n');
    const QByteArray bytes = text.toUtf8();
    const Expected<void> written = WriteFileAtomically(
        ToPath(path), [&bytes](std::ostream& out) { out.write(bytes.constData(), bytes.size()); });
    if (!written)
        throw std::runtime_error(
            QStringLiteral("Cannot write results file \"%1\": %2.")
                .arg(Shown(path), QString::fromStdString(written.error().Reason))
                .toStdString());
}

void ProjectSession::WriteChartBitmap(const QString& path)
{
    BusyCursor busy;
    QString error;
    if (!SaveChartAsBitmap(m_chart, path, kChartTabSize, &error))
        throw std::runtime_error(error.toStdString());
}

bool ProjectSession::SaveProject()
{
    if (m_projectFile.isEmpty())
        return SaveProjectAs();
    NestedDataset dataset = DatasetFromGrid();
    return WriteProject(m_projectFile, dataset);
}

bool ProjectSession::SaveProjectAs()
{
    const std::optional<QString> path = ChooseFile(FileCommand::SaveAs, Page::Data);
    if (!path)
        return false;
    // The name and the caption change only once the file is written, so a
    // refused cell or a failed write leaves the project as it was.
    NestedDataset dataset = DatasetFromGrid();
    if (!WriteProject(*path, dataset))
        return false;
    m_projectFile = *path;
    m_window.SetCaption(QStringLiteral("TULVE - ") + QFileInfo(*path).fileName());
    return true;
}

bool ProjectSession::ReadProject(const QString& path)
{
    RefuseSpecialFile(path);
    // Shared with the reading thread, which a Cancel leaves to end alone.
    auto read = std::make_shared<std::optional<Expected<NestedDataset>>>();
    auto step = std::make_unique<BackgroundStep>(
        [read, file = ToPath(path)](const BackgroundStep& running) {
            if (!running.CancelRequested())
                read->emplace(ReadProjectFile(file));
        });
    if (!RunStep(QStringLiteral("Opening %1").arg(QFileInfo(path).fileName()), std::move(step),
                 OnCancel::Abandon))
        return false;
    if (!read->has_value())
        return false;
    Expected<NestedDataset>& project = **read;
    if (!project)
        ThrowFileError(project.error());
    ResetModel();
    ShowDataset(std::move(project).value());
    m_projectFile = path;
    m_modelModified = false;
    return true;
}

void ProjectSession::FileNewClick()
{
    NewModel();
}

bool ProjectSession::NewModel()
{
    if (!OfferToSaveModel())
        return false;
    ResetModel();
    m_projectFile.clear();
    m_resultsFile.clear();
    m_chartFile.clear();
    m_state = SessionState::Working;
    m_runAvailable = true;
    m_window.SetPagesVisible(true);
    m_window.SetActivePage(Page::Data);
    m_window.SetCaption(QStringLiteral("TULVE"));
    PageControl1Change();
    m_modelModified = false;
    return true;
}

void ProjectSession::FileOpenClick()
{
    const Page tab = m_state == SessionState::Working ? m_window.ActivePage() : Page::None;
    if (tab == Page::Data) {
        if (!OfferToSaveModel())
            return;
        const std::optional<QString> path = ChooseFile(FileCommand::Open, tab);
        if (!path || !ReadProject(*path))
            return;
        m_window.SetCaption(QStringLiteral("TULVE - ") + QFileInfo(*path).fileName());
    } else if (tab == Page::Results) {
        // Only the results text is replaced: the data and the chart stay.
        const std::optional<QString> path = ChooseFile(FileCommand::Open, tab);
        if (!path)
            return;
        LoadResultsText(*path);
        m_resultsFile = *path;
    } else {
        // The closed state: New first, so the window is back at work with an
        // empty design whatever the dialog brings.
        if (!NewModel())
            return;
        m_window.SetActivePage(Page::Data);
        const std::optional<QString> path = ChooseFile(FileCommand::Open, Page::None);
        if (!path)
            return;
        ReadProject(*path);
    }
}

void ProjectSession::FileSaveClick()
{
    switch (m_window.ActivePage()) {
    case Page::Data:
        SaveProject();
        return;
    case Page::Results:
        if (m_resultsFile.isEmpty())
            FileSaveAsClick();
        else
            WriteResultsText(m_resultsFile);
        return;
    default:
        if (m_chartFile.isEmpty())
            FileSaveAsClick();
        else
            WriteChartBitmap(m_chartFile);
        return;
    }
}

void ProjectSession::FileSaveAsClick()
{
    const Page tab = m_window.ActivePage();
    if (tab == Page::Data) {
        SaveProjectAs();
        return;
    }
    const std::optional<QString> path = ChooseFile(FileCommand::SaveAs, tab);
    if (!path)
        return;
    if (tab == Page::Results) {
        WriteResultsText(*path);
        m_resultsFile = *path;
    } else {
        WriteChartBitmap(*path);
        m_chartFile = *path;
    }
}

void ProjectSession::FileCloseClick()
{
    m_window.SetActivePage(Page::Data);
    // A failed save throws and ends Close here, with the model still open;
    // Cancel, or a cancelled Save Project As, ends it the same way.
    if (!OfferToSaveModel())
        return;
    // Answered: the model is closed and must not be asked about again.
    m_modelModified = false;

    m_state = SessionState::Closed;
    m_window.SetPagesVisible(false);
    PageControl1Change();
    m_dataset->Resize(0, 0, 0);
    StartNewModel();
    m_projectFile.clear();
    m_resultsFile.clear();
    m_chartFile.clear();
    m_window.SetResultsText({});
    m_series.Clear();
    m_lastRun.reset();
    m_window.SetCaption(QStringLiteral("TULVE"));
}

void ProjectSession::ToolsImportClick()
{
    m_window.SetActivePage(Page::Data);
    if (m_state != SessionState::Working || m_window.ActivePage() != Page::Data)
        return;
    const std::optional<QString> path = ChooseFile(FileCommand::Import, Page::Data);
    if (!path)
        return;
    RefuseSpecialFile(*path);
    const ProjectDimensions shape = m_acceptedShape;
    struct ImportStep
    {
        std::optional<Expected<NestedDataset>> Read;
        long long Tokens = 0;
    };
    auto import = std::make_shared<ImportStep>();
    auto step = std::make_unique<BackgroundStep>(
        [import, shape, file = ToPath(*path)](const BackgroundStep& running) {
            if (running.CancelRequested())
                return;
            import->Read.emplace(ReadImportFile(file, shape.Sites, shape.Samples, shape.Analyses));
            if (!running.CancelRequested())
                import->Tokens = CountFileTokens(file);
        });
    if (!RunStep(QStringLiteral("Importing %1").arg(QFileInfo(*path).fileName()), std::move(step),
                 OnCancel::Abandon) ||
        !import->Read)
        return;
    Expected<NestedDataset>& read = *import->Read;
    const long long perSite = 1 + static_cast<long long>(shape.Samples) * shape.Analyses;
    const long long due = perSite * shape.Sites;
    const long long tokens = import->Tokens;
    if (!read) {
        // Dimensions on the Data tab larger than the file's are the common
        // mistake; the reader then stops at the first token out of place.
        const FileError& error = read.error();
        const QString why =
            error.Line > 0 && tokens < due
                ? QStringLiteral(" The file holds %1 words and numbers where the Data tab's %2 "
                                 "sites of %3 x %4 values call for %5; nothing was imported.")
                      .arg(tokens)
                      .arg(shape.Sites)
                      .arg(shape.Samples)
                      .arg(shape.Analyses)
                      .arg(due)
                : QStringLiteral(" Nothing was imported.");
        throw std::runtime_error(error.Message + why.toStdString());
    }
    // The file's values replace the grid's at the same shape; the cells a
    // smaller design put aside belonged to the model they replace.
    StartNewModel();
    ShowDataset(std::move(read).value());
    m_importFile = *path;
    m_modelModified = false;

    if (tokens > due) {
        const long long sites = (tokens - due + perSite - 1) / perSite;
        m_prompts.Notice(
            QStringLiteral("Imported the first %1 sites of \"%2\", as the Data tab's dimensions "
                           "call for; %3 more %4 in the file %5 left out.")
                .arg(shape.Sites)
                .arg(Shown(*path))
                .arg(sites)
                .arg(sites == 1 ? QStringLiteral("site") : QStringLiteral("sites"))
                .arg(sites == 1 ? QStringLiteral("was") : QStringLiteral("were")));
    }
}

void ProjectSession::ToolsExportClick()
{
    if (m_state != SessionState::Working || m_window.ActivePage() != Page::Data)
        return;
    const std::optional<QString> path = ChooseFile(FileCommand::Export, Page::Data);
    if (!path)
        return;
    NestedDataset dataset = DatasetFromGrid();
    Expected<void> written;
    auto step = std::make_unique<BackgroundStep>([&](const BackgroundStep& running) {
        written = WriteFileAtomically(ToPath(*path), [&](std::ostream& out) {
            WriteCancellably(out, running,
                             [&](std::ostream& stream) { WriteExportFile(stream, dataset); });
        });
    });
    if (!RunStep(QStringLiteral("Exporting %1").arg(QFileInfo(*path).fileName()), std::move(step),
                 OnCancel::Wait))
        return;
    if (!written)
        ThrowFileError(written.error());
    *m_dataset = std::move(dataset);
    m_exportFile = *path;
    m_modelModified = false;
}

void ProjectSession::ReleaseDataset() noexcept
{
    // Resize(0, 0, 0) would build the empty arrays before dropping the old
    // ones; a moved-in empty dataset frees them and allocates nothing.
    static_assert(std::is_nothrow_default_constructible_v<NestedDataset>);
    static_assert(std::is_nothrow_move_assignable_v<NestedDataset>);
    *m_dataset = NestedDataset();
    m_lastRun.reset();
}

} // namespace tulve
