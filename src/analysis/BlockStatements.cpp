#include "analysis/BlockStatements.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "analysis/AnovaFigures.h"
#include "analysis/ConfidenceLimits.h"
#include "analysis/LevelIndexes.h"
#include "analysis/Quantiles.h"
#include "analysis/RobustBootstrap.h"

namespace tulve {

using namespace level_indexes;

namespace {

struct Design
{
    double NuG;
    double NuS;
    double NuA;
    double A;
    double AS;
};

Design DesignOf(int sites, int samples, int analyses, double degreesScale = 1.0)
{
    return {degreesScale * (sites - 1), degreesScale * sites * (samples - 1),
            degreesScale * sites * samples * (analyses - 1), static_cast<double>(analyses),
            static_cast<double>(analyses) * samples};
}

// The uncertainty a standard deviation stands for on the block's scale, with
// coverage factor k: U' = 100 k s / mean in percent, or F = exp(k s).
double UncertaintyOf(double s, double k, double mean, StatementScale scale)
{
    return scale == StatementScale::Linear ? 100.0 * k * s / mean : std::exp(k * s);
}

// A figure that overflowed (values near the float limit, a mean of 0) is
// shown as not defined rather than as INF or NAN.
std::optional<double> Finite(double value)
{
    return std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

// Everything of a level but its intervals.
BlockStatement Skeleton(const std::array<float, kLevelCount>& ms,
                        const std::array<double, kLevelCount>& s, double mean, const Design& d,
                        StatementScale scale, double alpha)
{
    BlockStatement block;
    block.Mean = mean;
    if (scale == StatementScale::Log)
        block.GeometricMean = std::exp(mean);
    const double msS = ms[S];
    const double msA = ms[A];
    // Welch-Satterthwaite: Analysis has its own degrees; Sampling on
    // MS_S - MS_A (the 1/A cancels); Measurement on MS_S/A + (1 - 1/A) MS_A.
    const std::array<double, kLevelCount> nu = {
        0.0,
        SatterthwaiteDegrees(1.0, msS, d.NuS, -1.0, msA, d.NuA),
        d.NuA,
        SatterthwaiteDegrees(1.0 / d.A, msS, d.NuS, 1.0 - 1.0 / d.A, msA, d.NuA),
    };
    for (std::size_t level : {G, S, A, M}) {
        LevelStatement& l = block.Levels[level];
        l.StandardDeviation = s[level];
        l.Zero = !(s[level] > 0);
        if (level == G)
            continue;
        l.Uncertainty = Finite(UncertaintyOf(s[level], 2.0, mean, scale));
        l.ExpandedK2 = Finite(2.0 * s[level]);
        if (scale == StatementScale::Log && l.Uncertainty) {
            l.RangeLower = Finite(*block.GeometricMean / *l.Uncertainty);
            l.RangeUpper = Finite(*block.GeometricMean * *l.Uncertainty);
        }
        if (l.Zero || !(nu[level] > 0) || !std::isfinite(nu[level]))
            continue;
        l.DegreesOfFreedom = nu[level];
        // Below one effective degree of freedom the t point grows without
        // bound (1.5e13 at 0.09, beyond a double at 3e-4): no figure based on
        // it means anything, so it is withheld rather than shown.
        if (nu[level] < kMinimumCoverageDegrees)
            continue;
        // Two-sided: the point with 1 - alpha below it.
        const double k = StudentTQuantileBelow(1.0 - alpha, nu[level]);
        if (!std::isfinite(k))
            continue;
        l.CoverageFactor = k;
        l.UncertaintyT = Finite(UncertaintyOf(s[level], k, mean, scale));
        l.ExpandedT = Finite(k * s[level]);
    }
    return block;
}

// An interval on s from limits on s, floored at 0 (and starting at 0 for a
// component estimated as 0), with the uncertainty it stands for.
StatementInterval Interval(IntervalMethod method, double lower, double upper, bool zero,
                           double mean, StatementScale scale)
{
    StatementInterval interval;
    interval.Method = method;
    // Mean squares that overflowed single precision give no limits.
    if (!std::isfinite(lower) || !std::isfinite(upper))
        return interval;
    interval.Defined = true;
    interval.Lower = zero ? 0.0 : std::max(0.0, lower);
    interval.Upper = std::max(0.0, upper);
    interval.UncertaintyLower = UncertaintyOf(interval.Lower, 2.0, mean, scale);
    interval.UncertaintyUpper = UncertaintyOf(interval.Upper, 2.0, mean, scale);
    return interval;
}

StatementInterval VarianceInterval(IntervalMethod method, const VarianceLimits& variance, bool zero,
                                   double mean, StatementScale scale)
{
    // A limit that is not a number (mean squares that overflowed) must stay
    // one: floored at 0 it would pass for an interval [0, 0].
    auto root = [](double v) {
        return std::isfinite(v) ? std::sqrt(std::max(0.0, v))
                                : std::numeric_limits<double>::quiet_NaN();
    };
    return Interval(method, root(variance.Lower), root(variance.Upper), zero, mean, scale);
}

// Whether an interval computed in double holds an estimate the report
// stored in single precision: within the float's rounding of it.
bool Contains(const StatementInterval& interval, double estimate)
{
    const double slack = 4.0 * std::numeric_limits<float>::epsilon() * std::fabs(estimate);
    return interval.Lower - slack <= estimate && estimate <= interval.Upper + slack;
}

// The report's standard deviations, so that the statement prints the digits
// the report prints.
std::array<double, kLevelCount> ReportDeviations(const AnovaFigures& figures)
{
    std::array<double, kLevelCount> s{};
    for (std::size_t level : {G, S, A, M})
        s[level] = figures.StandardDeviation[level];
    return s;
}

} // namespace

BlockStatement ClassicalBlockStatement(const AnovaFigures& classical, int sites, int samples,
                                       int analyses, StatementScale scale, double alpha,
                                       double degreesScale)
{
    const Design d = DesignOf(sites, samples, analyses, degreesScale);
    const auto& ms = classical.MeanSquare;
    const double msG = ms[G];
    const double msS = ms[S];
    const double msA = ms[A];
    // The report has no classical Measurement level. Its s is the one the
    // Graybill-Wang interval is for, MS_S / A + (1 - 1/A) MS_A, not the sum
    // of the floored components: never negative, always inside its interval,
    // and below s_A where the sampling estimate is negative.
    std::array<double, kLevelCount> s = ReportDeviations(classical);
    const double measurement = msS / d.A + (1.0 - 1.0 / d.A) * msA;
    // Overflowed mean squares keep their NAN, as the report's figures do.
    s[M] = std::isnan(measurement) ? measurement : std::sqrt(std::max(0.0, measurement));
    BlockStatement block = Skeleton(ms, s, classical.Mean, d, scale, alpha);
    const VarianceLimits limits[kLevelCount] = {
        MlsDifferenceLimits(1.0 / d.AS, msG, d.NuG, 1.0 / d.AS, msS, d.NuS, alpha),
        MlsDifferenceLimits(1.0 / d.A, msS, d.NuS, 1.0 / d.A, msA, d.NuA, alpha),
        ChiSquareLimits(msA, d.NuA, alpha),
        GraybillWangSumLimits(1.0 / d.A, msS, d.NuS, 1.0 - 1.0 / d.A, msA, d.NuA, alpha),
    };
    const IntervalMethod methods[kLevelCount] = {
        IntervalMethod::MlsDifference, IntervalMethod::MlsDifference,
        IntervalMethod::ExactChiSquare, IntervalMethod::GraybillWangSum};
    // An MLS difference whose upper limit is 0 as well is no interval: the
    // mean square lies so far below the one beneath that nothing is learnt.
    const char* tooFarBelow[kLevelCount] = {
        "the geochemical mean square lies too far below the sampling mean square for an "
        "interval",
        "the sampling mean square lies too far below the analysis mean square for an interval",
        nullptr, nullptr};
    for (std::size_t level : {G, S, A, M}) {
        LevelStatement& l = block.Levels[level];
        StatementInterval interval =
            VarianceInterval(methods[level], limits[level], l.Zero, block.Mean, scale);
        if (tooFarBelow[level] && interval.Defined && !(interval.Upper > 0)) {
            interval = StatementInterval{};
            interval.Method = methods[level];
            interval.Reason = tooFarBelow[level];
        }
        l.Intervals.push_back(interval);
    }
    return block;
}

BlockStatement RobustBlockStatement(const AnovaFigures& robust, int sites, int samples,
                                    int analyses, StatementScale scale, double alpha,
                                    const RobustBootstrapResult* bootstrap)
{
    const Design d = DesignOf(sites, samples, analyses);
    BlockStatement block =
        Skeleton(robust.MeanSquare, ReportDeviations(robust), robust.Mean, d, scale, alpha);
    block.CoverageApproximate = true;
    if (!bootstrap || bootstrap->Cancelled)
        return block;
    for (std::size_t level : {G, S, A, M}) {
        LevelStatement& l = block.Levels[level];
        // A component estimated as 0 has the one-sided interval [0, upper]:
        // BCa's bias correction, with many resamples tied at 0, puts its
        // upper limit far too low.
        if (l.Zero) {
            const BootstrapLimits& limits = bootstrap->OneSided[level];
            StatementInterval interval;
            interval.Method = IntervalMethod::BootstrapPercentile;
            if (limits.Defined && limits.Upper > 0)
                interval = Interval(interval.Method, 0.0, limits.Upper, true, block.Mean, scale);
            else if (limits.Defined)
                interval.Reason = "nearly every resample gives a component of 0, so no upper "
                                  "limit can be read";
            interval.OneSided = true;
            l.Intervals.push_back(interval);
            continue;
        }
        for (const auto& [method, limits] :
             {std::pair{IntervalMethod::BootstrapBca, bootstrap->Bca[level]},
              std::pair{IntervalMethod::BootstrapPercentile, bootstrap->Percentile[level]}}) {
            if (limits.Defined) {
                StatementInterval interval =
                    Interval(method, limits.Lower, limits.Upper, l.Zero, block.Mean, scale);
                // Too few distinct resamples (2 sites, say) can give limits
                // that are no interval around the estimate at all.
                const char* reason = nullptr;
                if (interval.Defined && !(interval.Upper > interval.Lower))
                    reason = "every resample gives the same figure, so the interval has no width";
                else if (interval.Defined && !Contains(interval, l.StandardDeviation))
                    reason = "the interval does not contain its own estimate";
                if (reason) {
                    interval = StatementInterval{};
                    interval.Method = method;
                    interval.Reason = reason;
                }
                l.Intervals.push_back(interval);
            } else {
                StatementInterval undefined;
                undefined.Method = method;
                l.Intervals.push_back(undefined);
            }
        }
        // The recommended interval comes first: BCa where it is defined.
        std::stable_partition(l.Intervals.begin(), l.Intervals.end(),
                              [](const StatementInterval& i) { return i.Defined; });
    }
    return block;
}

FitnessForPurpose JudgeFitness(const BlockStatement& block, StatementScale scale,
                               const std::optional<double>& target)
{
    FitnessForPurpose fit;
    const double sG = block.Levels[G].StandardDeviation;
    const double sS = block.Levels[S].StandardDeviation;
    const LevelStatement& m = block.Levels[M];
    const double sM = m.StandardDeviation;
    auto share = [sG](double measurement) -> std::optional<double> {
        const double total = sG * sG + measurement * measurement;
        return total > 0 && std::isfinite(total)
                   ? std::optional<double>(measurement * measurement / total)
                   : std::nullopt;
    };
    fit.MeasurementShare = share(sM);
    const StatementInterval* interval = m.Intervals.empty() ? nullptr : &m.Intervals.front();
    if (interval && interval->Defined)
        fit.MeasurementShareUpper = share(interval->Upper);
    if (sM > 0 && std::isfinite(sM))
        // s_S^2 + s_A^2 = s_M^2 up to rounding: a share, at most 1.
        fit.SamplingShareOfMeasurement = std::min(1.0, sS * sS / (sM * sM));
    if (fit.MeasurementShare)
        fit.Met = *fit.MeasurementShare <= kFitMeasurementShare;
    if (fit.MeasurementShareUpper)
        fit.MetAtUpperLimit = *fit.MeasurementShareUpper <= kFitMeasurementShare;
    if (target && scale == StatementScale::Linear) {
        fit.Target = target;
        if (m.Uncertainty)
            fit.TargetMet = *m.Uncertainty <= *target;
        if (interval && interval->Defined && std::isfinite(interval->UncertaintyUpper))
            fit.TargetMetAtUpperLimit = interval->UncertaintyUpper <= *target;
    }
    return fit;
}

} // namespace tulve
