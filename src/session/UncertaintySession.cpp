/*
 * Keeps one statement per scale for the current run and refines it with a bootstrap on a worker
 * thread. Prepare stores a quick statement or a refusal, StartBootstrap launches the worker, and
 * Finished puts the fuller statement in its place. The worker touches no member data: it computes
 * from copies and posts its results to the session's thread, so no lock is needed. Each change
 * that outdates a bootstrap first stops the worker and then raises m_generation, which makes
 * messages already queued count for nothing. The text and save methods read whatever statement is
 * current.
 */
#include "session/UncertaintySession.h"

#include <exception>
#include <filesystem>
#include <ostream>
#include <sstream>
#include <stdexcept>

#include <QFileInfo>
#include <QMetaObject>

#include "analysis/AnalysisResults.h"
#include "analysis/AnalysisRun.h"
#include "analysis/BlockStatements.h"
#include "analysis/LogScaleData.h"
#include "analysis/ResultsCsv.h"
#include "analysis/ResultsReport.h"
#include "analysis/UncertaintyRun.h"
#include "analysis/UncertaintyText.h"
#include "chart/UncertaintyBars.h"
#include "chart/UncertaintyChartPainter.h"
#include "files/AtomicFileWrite.h"
#include "session/RunRecord.h"

namespace tulve {

namespace {

// Turns a failed write into an exception whose message names the content, the path and the reason.
// The path is passed as UTF-16, so names outside ASCII keep their characters.
void WriteWhole(const QString& path, const QByteArray& bytes, const QString& what)
{
    const Expected<void> written = WriteFileAtomically(
        std::filesystem::path(path.toStdU16String()),
        [&bytes](std::ostream& out) { out.write(bytes.constData(), bytes.size()); });
    if (!written)
        throw std::runtime_error(("Cannot write " + what + " to \"" + path +
                                  "\": " + QString::fromStdString(written.error().Reason))
                                     .toStdString());
}

} // namespace

UncertaintySession::UncertaintySession(QObject* parent) : QObject(parent) {}

// The worker captures `this`, and destroying a std::thread that is still joinable ends the
// program, so the join has to come before the members go.
UncertaintySession::~UncertaintySession()
{
    StopWorker();
}

// Blocks until the worker has returned, which after the flag is set takes until its next progress
// call at the latest or the end of its computation. The flag must be set before the join, or the
// wait would last for the whole bootstrap. Messages the worker has already posted stay queued, so
// callers that go on using the session also raise m_generation.
void UncertaintySession::StopWorker()
{
    if (m_cancel)
        *m_cancel = true;
    if (m_worker.joinable())
        m_worker.join();
    m_cancel.reset();
}

void UncertaintySession::SetRun(const RunRecord* run)
{
    // Only a run with the same Number is skipped; a null run always goes on, clears the session
    // and signals.
    if (run && m_run && run->Number == m_run->Number)
        return;
    StopWorker();
    ++m_generation;
    // Both scales are emptied, since their statements and refusals belong to the old run.
    m_scales = {};
    m_state = BootstrapState::None;
    m_run = run ? std::make_unique<RunRecord>(*run) : nullptr;
    m_results.reset();
    if (m_run) {
        // The saved CSV carries the designed figures beside the statement's,
        // as tulve-cli writes it; the run's analysis is repeated for them,
        // which takes no time beside the bootstrap.
        NestedDataset data = m_run->Data;
        // Only m_results is wanted here, so the report text goes to a stream nobody reads and the
        // chart slices are ignored.
        std::ostringstream discarded;
        ResultsReport report;
        report.OpenReport(discarded);
        m_results = std::make_unique<AnalysisResults>();
        RunAnalysis(data, m_run->OutlierFactor, m_run->Beta, *m_results, report,
                    [](const ChartSlice&) {});
        // Prepare comes first because StartBootstrap needs a stored statement; StartBootstrap also
        // emits StatementChanged, so this branch does not.
        Prepare();
        StartBootstrap();
    } else {
        Q_EMIT StatementChanged();
    }
}

void UncertaintySession::SetLogScale(bool log)
{
    if (log == m_log)
        return;
    // A bootstrap under way for the old scale is abandoned, not kept for later; coming back to
    // that scale starts it again unless an earlier one had finished.
    StopWorker();
    ++m_generation;
    m_log = log;
    m_state = BootstrapState::None;
    if (!m_run) {
        Q_EMIT StatementChanged();
        return;
    }
    Prepare();
    // A finished bootstrap is reused, so switching back and forth between two finished scales
    // computes nothing.
    if (m_scales[ScaleIndex()].Bootstrapped)
        m_state = BootstrapState::Done;
    if (m_state != BootstrapState::Done)
        StartBootstrap();
    else
        Q_EMIT StatementChanged();
}

// Has to run on each newly computed statement and after a change of unit or target, as the
// requests made here carry neither.
void UncertaintySession::Dress(UncertaintyStatement& statement) const
{
    statement.Unit = m_unit.toStdString();
    statement.Classical.Fitness = JudgeFitness(statement.Classical, statement.Scale, m_target);
    statement.Robust.Fitness = JudgeFitness(statement.Robust, statement.Scale, m_target);
}

void UncertaintySession::SetUnitAndTarget(const QString& unit, std::optional<double> target)
{
    if (unit == m_unit && target == m_target)
        return;
    m_unit = unit;
    m_target = target;
    // Neither changes a figure: the statements are dressed again, the
    // bootstrap keeps running.
    for (Scale& scale : m_scales)
        if (scale.Statement)
            Dress(*scale.Statement);
    Q_EMIT StatementChanged();
}

// Needs a run. It fills the current scale with either a statement or a refusal, and does so once
// per run.
void UncertaintySession::Prepare()
{
    Scale& scale = m_scales[ScaleIndex()];
    // Without this test a return to a scale would replace its bootstrapped intervals with a
    // statement that has none.
    if (scale.Statement || !scale.Refusal.isEmpty())
        return;
    const StatementScale which = m_log ? StatementScale::Log : StatementScale::Linear;
    // The logarithm exists only for values above zero, so one bad value refuses the whole log
    // scale; the linear scale is not affected.
    if (which == StatementScale::Log) {
        if (const auto bad = FirstNonPositiveValue(m_run->Data)) {
            scale.Refusal = QString::fromStdString(NonPositiveValueMessage(*bad));
            return;
        }
    }
    UncertaintyRequest request;
    request.Scale = which;
    request.Bootstrap = false;
    // A statistics routine that fails for these data must not end the window:
    // the statement is then refused, saying so, as the log scale refuses values.
    try {
        scale.Statement =
            ComputeUncertaintyStatement(m_run->Data, m_run->OutlierFactor, m_run->Beta, request);
        Dress(*scale.Statement);
    } catch (const std::exception&) {
        scale.Refusal = QStringLiteral(
            "The uncertainty statement could not be computed for these data: a statistic of "
            "the statement is not defined for them. The report's figures are not affected.");
    }
}

void UncertaintySession::StartBootstrap()
{
    StopWorker();
    // Raised even if no bootstrap follows, so that a result still queued from the last one is
    // ignored.
    ++m_generation;
    Scale& scale = m_scales[ScaleIndex()];
    // A refused scale ends here: the state is None and Message gives the refusal.
    if (!m_run || !scale.Statement) {
        m_state = BootstrapState::None;
        Q_EMIT StatementChanged();
        return;
    }
    m_state = BootstrapState::Running;
    Q_EMIT StatementChanged();

    UncertaintyRequest request;
    request.Scale = m_log ? StatementScale::Log : StatementScale::Linear;
    request.Settings = m_settings;
    // No resamples, as tulve-cli's --bootstrap 0: a statement without robust
    // intervals, reached the same way so that the states stay the same.
    request.Bootstrap = m_settings.Resamples > 0;
    // The flag is shared between session and worker, so it outlives m_cancel being reset while the
    // worker still reads it.
    auto cancel = std::make_shared<std::atomic<bool>>(false);
    m_cancel = cancel;
    // The worker carries this number as a plain copy; m_generation itself is read only on the
    // session's thread, inside the queued calls.
    const long long generation = m_generation;
    // The worker reads its own copy of the run: the session may take another
    // one meanwhile.
    auto run = std::make_shared<RunRecord>(*m_run);
    m_worker = std::thread([this, run, request, cancel, generation] {
        std::optional<UncertaintyStatement> statement;
        // An exception leaving a thread's function would end the program, so each one is caught
        // and reported as an empty statement.
        try {
            statement = ComputeUncertaintyStatement(
                run->Data, run->OutlierFactor, run->Beta, request,
                [this, cancel, generation](long long done, long long total) {
                    // Returning false asks the computation to stop; this progress call is the one
                    // place where the flag is looked at.
                    if (*cancel)
                        return false;
                    QMetaObject::invokeMethod(
                        this,
                        [this, generation, done, total] {
                            if (generation == m_generation)
                                Q_EMIT BootstrapProgress(done, total);
                        },
                        Qt::QueuedConnection);
                    return true;
                });
        } catch (...) {
            // Out of memory, say: the statement stays without robust intervals.
            statement.reset();
        }
        // Posted in the failed case too, because Finished must run for the state to leave Running.
        QMetaObject::invokeMethod(
            this, [this, generation, statement] { Finished(generation, statement); },
            Qt::QueuedConnection);
    });
}

void UncertaintySession::Finished(long long generation,
                                  std::optional<UncertaintyStatement> statement)
{
    // If bootstrap 3 is cancelled just after posting its result, m_generation is already 4 and the
    // result is dropped here.
    if (generation != m_generation)
        return;
    // The worker posts this call as its last act, so the join is short. It is needed all the same,
    // since a finished thread stays joinable.
    if (m_worker.joinable())
        m_worker.join();
    m_cancel.reset();
    // The current scale is the one that was bootstrapped: SetLogScale raises m_generation, so a
    // result for the other scale does not get this far.
    Scale& scale = m_scales[ScaleIndex()];
    if (statement) {
        scale.Statement = std::move(statement);
        Dress(*scale.Statement);
        scale.Bootstrapped = true;
        m_state = BootstrapState::Done;
    } else {
        // The stored statement is left alone, so the figures shown before stay on view.
        m_state = BootstrapState::Cancelled;
    }
    Q_EMIT StatementChanged();
}

void UncertaintySession::CancelBootstrap()
{
    if (m_state != BootstrapState::Running)
        return;
    StopWorker();
    // Keeps a result that was queued before the cancel from turning the state back to Done.
    ++m_generation;
    m_state = BootstrapState::Cancelled;
    Q_EMIT StatementChanged();
}

// The pointer leads into m_scales: SetRun empties what it points to and Finished overwrites it, so
// fetch it again after StatementChanged.
const UncertaintyStatement* UncertaintySession::Statement() const
{
    const Scale& scale = m_scales[ScaleIndex()];
    return m_run && scale.Statement ? &*scale.Statement : nullptr;
}

// The order matters: a missing run comes before a refusal, and a refusal before the bootstrap's
// state.
QString UncertaintySession::Message() const
{
    if (!m_run)
        return QStringLiteral(
            "A Run comes first: the statement shows the figures of the last Run.");
    const Scale& scale = m_scales[ScaleIndex()];
    if (!scale.Refusal.isEmpty())
        return scale.Refusal;
    switch (m_state) {
    case BootstrapState::Running:
        return QStringLiteral("Bootstrap of the robust intervals running...");
    case BootstrapState::Cancelled:
        // A repeated bootstrap may be cancelled after an earlier one finished; its intervals are
        // then still in the statement.
        return scale.Bootstrapped
                   ? QStringLiteral("Bootstrap cancelled: the robust intervals are those of the "
                                    "last finished bootstrap.")
                   : QStringLiteral(
                         "Bootstrap cancelled: the robust block has no confidence intervals.");
    case BootstrapState::None:
    case BootstrapState::Done:
        break;
    }
    return {};
}

QString UncertaintySession::TableText() const
{
    const UncertaintyStatement* statement = Statement();
    return statement ? QString::fromStdString(UncertaintyTable(*statement)) : QString();
}

QString UncertaintySession::CsvText() const
{
    const UncertaintyStatement* statement = Statement();
    if (!statement || !m_results)
        return {};
    // The position of the argument tells the scale, linear first and log second. The other is null
    // even if that scale has a statement, so the file matches what is shown.
    return QString::fromStdString(m_log ? ResultsCsv(*m_results, nullptr, statement)
                                        : ResultsCsv(*m_results, statement, nullptr));
}

void UncertaintySession::SaveCsv(const QString& path) const
{
    const QString csv = CsvText();
    if (!csv.isEmpty())
        WriteWhole(path, csv.toUtf8(), QStringLiteral("the statement"));
}

void UncertaintySession::SavePdf(const QString& path, const QPageLayout& layout) const
{
    const UncertaintyStatement* statement = Statement();
    if (!statement)
        return;
    const QByteArray pdf =
        StatementPdf({{statement}}, QStringLiteral("Uncertainty Statement"), layout);
    // Checked before writing, so that an empty result does not replace an existing file.
    if (pdf.isEmpty())
        throw std::runtime_error("The statement could not be made into a PDF.");
    WriteWhole(path, pdf, QStringLiteral("the statement"));
}

void UncertaintySession::SaveChart(const QString& path, QSize size) const
{
    const UncertaintyStatement* statement = Statement();
    if (!statement)
        return;
    // Lower case lets "chart.PNG" pass, and only the part after the last dot counts. A wrong
    // ending is rejected before anything is drawn or written.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix != QStringLiteral("png") && suffix != QStringLiteral("svg"))
        throw std::runtime_error(("The chart is saved as a .png or .svg file, not as \"" +
                                  QFileInfo(path).fileName() + "\".")
                                     .toStdString());
    const QByteArray bytes =
        UncertaintyChartFile(UncertaintyBars(*statement), m_log, size,
                             suffix == QStringLiteral("svg") ? UncertaintyChartFormat::Svg
                                                             : UncertaintyChartFormat::Png);
    // As with the PDF, no bytes means failure, and the file at `path` is left untouched.
    if (bytes.isEmpty())
        throw std::runtime_error("The chart could not be drawn.");
    WriteWhole(path, bytes, QStringLiteral("the chart"));
}

} // namespace tulve
