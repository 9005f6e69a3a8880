#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <thread>

#include <QObject>
#include <QPageLayout>
#include <QSize>
#include <QString>

#include "analysis/RobustBootstrap.h"
#include "analysis/UncertaintyStatement.h"
#include "chart/StatementDocument.h"

namespace tulve {

struct AnalysisResults;
struct RunRecord;

// The logic of the uncertainty statement window, free of widgets: the
// statement of one Run on the chosen scale, and the robust bootstrap, which
// runs on threads of its own so that the window stays responsive.
//
// A new run or scale shows its statement without robust intervals at once
// (the classical figures take no time) and starts the bootstrap; the statement
// with the bootstrap's intervals replaces it when the bootstrap is done.
// Progress and completion arrive as signals on the thread that owns the
// session. Cancelling keeps the statement of the last finished bootstrap, or
// the one without robust intervals.
// Destroying the session cancels a running bootstrap and waits for it.
class UncertaintySession : public QObject
{
    Q_OBJECT

public:
    enum class BootstrapState
    {
        None, // no statement, or not started
        Running,
        Done,
        Cancelled,
    };

    explicit UncertaintySession(QObject* parent = nullptr);
    ~UncertaintySession() override;

    // Takes a copy of `run` and shows its statement; null shows none. The run
    // already shown (same Number) keeps its statements and bootstrap.
    void SetRun(const RunRecord* run);
    bool HasRun() const noexcept { return m_run != nullptr; }

    void SetLogScale(bool log);
    bool LogScale() const noexcept { return m_log; }

    // Apply from the next bootstrap on; 0 resamples give no robust intervals.
    void SetResamples(int resamples) noexcept { m_settings.Resamples = resamples; }
    void SetSeed(std::uint64_t seed) noexcept { m_settings.Seed = seed; }
    const BootstrapSettings& Settings() const noexcept { return m_settings; }

    // The unit of the values and a target U' in percent, for the statement's
    // sentences and fitness for purpose; they change no figure, so they apply
    // at once, also to a statement being bootstrapped.
    void SetUnitAndTarget(const QString& unit, std::optional<double> target);
    const QString& Unit() const noexcept { return m_unit; }
    const std::optional<double>& Target() const noexcept { return m_target; }

    // Starts the bootstrap of the shown scale again (after a cancel, or with
    // new settings); cancels one that is running first.
    void StartBootstrap();
    void CancelBootstrap();
    BootstrapState State() const noexcept { return m_state; }

    // The statement of the shown scale; null without a run, or when the log
    // scale refuses the data.
    const UncertaintyStatement* Statement() const;
    // Why there is no statement, or the bootstrap's state; empty otherwise.
    QString Message() const;

    // The shown statement as the readable table; empty without one.
    QString TableText() const;
    // The run's results with the shown statement, in tulve-cli's CSV layout
    // (--format csv with --uncertainty, or with --log on the log scale);
    // empty without a statement.
    QString CsvText() const;

    // The saves of the shown statement, each written whole or not at all as
    // every save is (a failed save keeps the old file, a link stays a link, a
    // named pipe or device in the file's place is refused): the CSV of
    // CsvText, the printed statement as a PDF on `layout`'s pages (upright),
    // and the bar chart alone of `size` pixels, as PNG or SVG by the name's
    // extension. Each throws std::runtime_error with a message for the user
    // naming the file and the reason; without a statement they do nothing.
    void SaveCsv(const QString& path) const;
    void SavePdf(const QString& path, const QPageLayout& layout = StatementPageLayout()) const;
    void SaveChart(const QString& path, QSize size) const;

Q_SIGNALS:
    // The statement, the state or the message changed.
    void StatementChanged();
    void BootstrapProgress(long long done, long long total);

private:
    struct Scale
    {
        std::optional<UncertaintyStatement> Statement;
        QString Refusal;
        bool Bootstrapped = false;
    };

    std::size_t ScaleIndex() const noexcept { return m_log ? 1 : 0; }
    // The statement without bootstrap for the shown scale, if not yet made.
    void Prepare();
    void StopWorker();
    // Gives a statement the unit and the target's fitness verdicts.
    void Dress(UncertaintyStatement& statement) const;
    void Finished(long long generation, std::optional<UncertaintyStatement> statement);

    std::unique_ptr<RunRecord> m_run;
    std::unique_ptr<AnalysisResults> m_results;
    bool m_log = false;
    BootstrapSettings m_settings;
    QString m_unit;
    std::optional<double> m_target;
    std::array<Scale, 2> m_scales;
    BootstrapState m_state = BootstrapState::None;

    std::thread m_worker;
    std::shared_ptr<std::atomic<bool>> m_cancel;
    long long m_generation = 0;
};

} // namespace tulve
