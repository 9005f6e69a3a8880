/*
 * Runs a whole uncertainty analysis of a balanced dataset and collects its results and cautions in
 * one statement. The data, on the log scale if requested, go through the classical and then the
 * robust ANOVA; an optional bootstrap supplies the robust block with resampled intervals. Both
 * blocks are judged against the same target. The helpers above the entry function then read the
 * finished blocks and append warnings as text, so they must run after the blocks are filled in.
 */
#include "analysis/UncertaintyRun.h"

#include <array>
#include <cmath>
#include <iomanip>
#include <sstream>
#include <stdexcept>

#include "analysis/AnovaFigures.h"
#include "analysis/BlockStatements.h"
#include "analysis/ClassicalAnova.h"
#include "analysis/FigureFormat.h"
#include "analysis/LevelIndexes.h"
#include "analysis/LogScaleData.h"
#include "analysis/RobustAnova.h"
#include "dataset/NestedDataset.h"

namespace tulve {

using namespace level_indexes;

namespace {

// Takes a share from 0 to 1: 0.25 is formatted as the figure 25.
std::string Percent(double share)
{
    return FormatFigure(100.0 * share) + " %";
}

void AddBootstrapWarnings(const UncertaintyStatement& statement,
                          const RobustBootstrapResult& bootstrap, std::vector<std::string>& out)
{
    if (statement.Sites < kBootstrapMinimumSites)
        out.push_back("Only " + std::to_string(statement.Sites) +
                      " sites: bootstrap intervals from fewer than " +
                      std::to_string(kBootstrapMinimumSites) + " sites are not reliable.");
    // A jackknife group count of 0 is read as the sign that no jackknife was made, which the BCa
    // intervals depend on.
    if (bootstrap.JackknifeGroups == 0)
        out.push_back("The BCa intervals need at least 3 sites for their jackknife.");
    for (std::size_t level : {G, S, A, M})
        if (bootstrap.ZeroShare[level] > 0)
            out.push_back("In " + Percent(bootstrap.ZeroShare[level]) +
                          " of the resamples the robust " +
                          std::string(LevelName(static_cast<VarianceLevel>(level))) +
                          " component is 0, which makes its bootstrap interval less "
                          "trustworthy.");
    if (bootstrap.BoundShare > 0)
        out.push_back("In " + Percent(bootstrap.BoundShare) +
                      " of the resamples a robust iteration stopped at its bound before it "
                      "converged, which makes the bootstrap intervals less trustworthy.");
}

// The coverage of the recommended robust intervals that bench/'s coverage
// study measured on normal data (2000 surveys of 3, 5, 8 and 12 sites x 2 x
// 2, 2000 resamples, seed 2, standard error 0.005 to 0.011), by level: where
// it falls short of the promised 95 % by more than the study's own error,
// the statement says how far. A row stands for its sites up to the next
// row's; from 8 sites on the stretched intervals keep their promise.
struct MeasuredCoverage
{
    int Sites;
    // Shares between 0 and 1, indexed by the same level numbers as the Levels of a block; the rows
    // below must keep that order.
    std::array<double, kLevelCount> Coverage;
};
// Rows must stay in ascending order of Sites, because the lookup keeps the last row that fits.
constexpr MeasuredCoverage kMeasuredCoverage[] = {
    {3, {0.565, 0.754, 0.731, 0.791}},
    {5, {0.837, 0.896, 0.918, 0.936}},
    {8, {0.955, 0.947, 0.950, 0.938}},
    {12, {0.934, 0.956, 0.950, 0.957}},
};
// Both sides are rounded to whole percents before they are compared, so 0.926 would count as 93
// and pass, while 0.918 counts as 92 and is reported.
constexpr double kCoverageShortfall = 0.93;

void AddRobustCoverageWarnings(const UncertaintyStatement& statement, std::vector<std::string>& out)
{
    // Below 3 sites nothing was measured (and the warning that bootstrap
    // intervals are unreliable stands alone); from 40 on the study found
    // every level at its promise.
    const MeasuredCoverage* row = nullptr;
    // No break, so the last matching row wins: 4 sites use the row for 3, 20 sites the row for 12,
    // and 2 or 40 sites find none.
    for (const MeasuredCoverage& candidate : kMeasuredCoverage)
        if (statement.Sites >= candidate.Sites && statement.Sites < 40)
            row = &candidate;
    if (!row)
        return;
    for (std::size_t level : {G, S, A, M}) {
        const auto& intervals = statement.Robust.Levels[level].Intervals;
        // Only the first interval of a level is looked at, since the measured coverage is that of
        // the recommended one. A level without a defined first interval has nothing to qualify.
        if (intervals.empty() || !intervals.front().Defined)
            continue;
        const long percent = std::lround(100.0 * row->Coverage[level]);
        // With 5 sites the four entries round to 84, 90, 92 and 94, so the first three are
        // reported and the last is passed over.
        if (percent >= std::lround(100.0 * kCoverageShortfall))
            continue;
        // The message quotes the site count of the row, not of the survey, and adds the survey's
        // own count when they differ, as for 4 sites judged by the row for 3.
        out.push_back(std::string(LevelName(static_cast<VarianceLevel>(level))) +
                      " (robust): with " + std::to_string(row->Sites) +
                      " sites this 95 % interval covered about " + std::to_string(percent) +
                      " % in simulation" +
                      (statement.Sites == row->Sites
                           ? std::string(".")
                           : "; this survey has " + std::to_string(statement.Sites) + "."));
    }
}

// Two significant digits, in plain decimals down to 1e-5: a warning names
// the order of magnitude, not a figure to copy.
std::string Degrees(double nu)
{
    std::ostringstream out;
    out << std::setprecision(2) << nu;
    return out.str();
}

// One warning per block and level whose t-based figures are withheld or rest
// on very few degrees of freedom, naming the level as the JSON does.
void AddCoverageWarnings(const char* block, const BlockStatement& statement,
                         std::vector<std::string>& out)
{
    // The geochemical level is left out here, unlike in the interval warnings.
    for (std::size_t level : {S, A, M}) {
        const LevelStatement& l = statement.Levels[level];
        if (!l.DegreesOfFreedom)
            continue;
        const std::string name(LevelName(static_cast<VarianceLevel>(level)));
        const double nu = *l.DegreesOfFreedom;
        // The two cases exclude each other, so a level gets at most one of these messages. A value
        // equal to kMinimumCoverageDegrees falls into the milder case, and one equal to
        // kFewCoverageDegrees gets none.
        if (nu < kMinimumCoverageDegrees)
            out.push_back(name + ": \u03bd_eff = " + Degrees(nu) +
                          ", too few effective degrees of freedom for a t-based coverage factor (" +
                          block + "); k and the t-based uncertainty are not given.");
        else if (nu < kFewCoverageDegrees)
            out.push_back(name + ": \u03bd_eff = " + Degrees(nu) + " (" + block +
                          "): k and the t-based uncertainty rest on very few effective degrees "
                          "of freedom.");
    }
}

// The intervals withheld with a reason, and a measurement s below the
// analysis s, which surprises a reader unless said.
void AddIntervalWarnings(const char* block, const BlockStatement& statement,
                         std::vector<std::string>& out)
{
    // An interval that is undefined but carries no reason is skipped silently; a caller that wants
    // the gap explained has to set Reason.
    for (std::size_t level : {G, S, A, M})
        for (const StatementInterval& interval : statement.Levels[level].Intervals)
            if (!interval.Defined && !interval.Reason.empty())
                out.push_back(std::string(LevelName(static_cast<VarianceLevel>(level))) + " (" +
                              block + "): no " + (interval.OneSided ? "one-sided " : "") +
                              std::string(IntervalMethodName(interval.Method)) +
                              " interval: " + interval.Reason + ".");
    for (std::size_t level : {G, S, A, M}) {
        const auto& intervals = statement.Levels[level].Intervals;
        // A one-sided interval in first place is what marks a component estimated as 0. One
        // further down the list does not trigger the message.
        if (!intervals.empty() && intervals.front().OneSided && intervals.front().Defined)
            out.push_back(std::string(LevelName(static_cast<VarianceLevel>(level))) + " (" + block +
                          "): the component is estimated as 0; its interval is the one-sided "
                          "bootstrap percentile interval [0, upper].");
    }
    const LevelStatement& measurement = statement.Levels[M];
    const LevelStatement& analysis = statement.Levels[A];
    // Both conditions are needed: the message explains the low measurement s by the sampling
    // variance, so a sampling level that is not Zero must not produce it.
    if (statement.Levels[S].Zero && measurement.StandardDeviation < analysis.StandardDeviation)
        out.push_back(std::string("Measurement (") + block +
                      "): the sampling variance is estimated below 0, so the measurement s is "
                      "below the analysis s.");
}

} // namespace

// Returns an empty optional only when the bootstrap was cancelled; unusable input throws instead,
// so a caller can tell the two apart. Without a bootstrap the statement is still complete, but its
// Bootstrap summary stays unset and the warnings about resampling and simulated coverage are left
// out.
std::optional<UncertaintyStatement> ComputeUncertaintyStatement(const NestedDataset& data,
                                                                double outlierFactor, float beta,
                                                                const UncertaintyRequest& request,
                                                                const BootstrapProgress& progress)
{
    // Input is checked before any computing. The minimum of 2 at every level keeps the degrees of
    // freedom of a balanced design, such as sites - 1, above 0.
    if (!OutlierFactorValid(outlierFactor))
        throw std::invalid_argument("The outlier factor must be a finite number of 0 or more.");
    if (data.SiteCount() < 2 || data.SampleCount() < 2 || data.AnalysisCount() < 2)
        throw std::invalid_argument(
            "An analysis needs at least 2 sites, 2 replicate samples and 2 replicate analyses.");

    // A separate dataset in either case. The ANOVAs and the bootstrap all use it, so they work on
    // the same scale; the caller's data then serve only for the counts.
    NestedDataset work =
        request.Scale == StatementScale::Log ? LogScaleDataset(data) : NestedDataset(data);
    AnovaFigures classical;
    AnovaFigures robust;
    // The classical figures must come first, because the robust computation takes them as input.
    ComputeClassicalAnova(work, classical);
    ComputeRobustAnova(work, classical, outlierFactor, beta, robust);

    UncertaintyStatement statement;
    statement.Scale = request.Scale;
    statement.Sites = data.SiteCount();
    statement.Samples = data.SampleCount();
    statement.Analyses = data.AnalysisCount();
    const int n = statement.Sites;
    const int s = statement.Samples;
    const int a = statement.Analyses;
    statement.Classical =
        ClassicalBlockStatement(classical, n, s, a, request.Scale, kStatementAlpha);

    std::optional<RobustBootstrapResult> bootstrap;
    // Worked out even when no bootstrap is requested, since the summary further down reads from
    // the same object that steers the resampling.
    const BootstrapReading reading = StatementBootstrapReading(n);
    if (request.Bootstrap) {
        bootstrap =
            RunRobustBootstrap(work, outlierFactor, beta, reading, request.Settings, progress);
        // Leaves before the robust block is built, so a cancelled run never hands out a
        // half-filled statement.
        if (bootstrap->Cancelled)
            return std::nullopt;
    }
    statement.Unit = request.Unit;
    // Fitness is judged from the block itself, so each call has to follow the assignment of its
    // block; assigning the block afterwards would overwrite the verdict.
    statement.Classical.Fitness = JudgeFitness(statement.Classical, request.Scale, request.Target);
    // A null pointer tells the block builder that there are no resamples to draw on.
    statement.Robust = RobustBlockStatement(robust, n, s, a, request.Scale, kStatementAlpha,
                                            bootstrap ? &*bootstrap : nullptr);
    statement.Robust.Fitness = JudgeFitness(statement.Robust, request.Scale, request.Target);
    if (bootstrap) {
        BootstrapSummary summary;
        summary.Resamples = bootstrap->Resamples;
        summary.Seed = bootstrap->Seed;
        summary.JackknifeGroups = bootstrap->JackknifeGroups;
        summary.SitesPerGroup = bootstrap->SitesPerGroup;
        summary.ZeroShare = bootstrap->ZeroShare;
        summary.BoundShare = bootstrap->BoundShare;
        // Only the geochemical entry of the per-level alphas is recorded, as one figure for the
        // summary.
        summary.AlphaPerSide = reading.Alpha[G];
        summary.Stretch = reading.Stretch;
        statement.Bootstrap = summary;
        AddBootstrapWarnings(statement, *bootstrap, statement.Warnings);
        // Reads the robust intervals, so it depends on statement.Robust being set above. It
        // belongs inside this branch because the simulated coverage it quotes is that of bootstrap
        // intervals.
        AddRobustCoverageWarnings(statement, statement.Warnings);
    }
    // The order of the calls is the order of the warnings in the statement: bootstrap ones first,
    // then for the classical and the robust block in turn the intervals followed by the degrees of
    // freedom.
    AddIntervalWarnings("classical", statement.Classical, statement.Warnings);
    AddCoverageWarnings("classical", statement.Classical, statement.Warnings);
    AddIntervalWarnings("robust", statement.Robust, statement.Warnings);
    AddCoverageWarnings("robust", statement.Robust, statement.Warnings);
    return statement;
}

} // namespace tulve
