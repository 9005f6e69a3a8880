/*
 * Turns reruns of the robust analysis on resampled sites into confidence limits for each level's
 * standard deviation. RunRobustBootstrap checks its input, analyses the data once for the
 * estimates, has the replicates computed and then passes them to ReadRobustBootstrapIntervals,
 * which needs those estimates and the jackknife group count already in the result. A
 * BootstrapReading steers the reading: a tail probability and a stretch factor per level, either
 * one alpha for all levels or the values StatementBootstrapReading derives from the number of
 * sites.
 */
#include "analysis/RobustBootstrap.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <stdexcept>
#include <vector>

#include "analysis/Quantiles.h"
#include "analysis/RobustAnova.h"
#include "dataset/NestedDataset.h"

namespace tulve {

double CalibratedBootstrapAlpha(int sites, double alpha)
{
    // Held as double so that n / (n - 1) is not an integer division; one site would divide by
    // zero.
    const double n = sites;
    // For 8 sites and alpha 0.025, sqrt(8 / 7) = 1.069 times t = 2.365 gives 2.528, and the normal
    // probability below -2.528 is 0.0057.
    return StandardNormalProbabilityBelow(-std::sqrt(n / (n - 1.0)) *
                                          StudentTQuantileBelow(1.0 - alpha, n - 1.0));
}

namespace {

// The stretch factors by level (Geochemical, Sampling, Analysis,
// Measurement) at the sites where the coverage study measured them.
struct StretchRow
{
    // Rows must stay in ascending order of Sites: the first and last row serve as the outer bounds
    // and neighbours are interpolated.
    int Sites;
    LevelFigures Stretch;
};
// Each is the smallest of 1, 1.1, 1.2, ... that covered at least 0.94 in
// 2000 normal surveys of 8 and 12 sites x 2 x 2 (standard error about
// 0.005); at 40 sites every level kept its promise unstretched.
constexpr StretchRow kStretchTable[] = {
    {8, {1.2, 1.2, 1.0, 1.0}},
    {12, {1.0, 1.1, 1.0, 1.1}},
    {40, {1.0, 1.0, 1.0, 1.0}},
};

// Raises the ratio limit / estimate to the power stretch, which multiplies its distance on the log
// scale. With estimate 10 and stretch 1.2, limits 5 and 20 become about 4.35 and 22.97. The
// negated comparison also turns away an estimate that is not a number, and an estimate of 0 never
// reaches the division.
BootstrapLimits Stretched(BootstrapLimits limits, double estimate, double stretch)
{
    if (!limits.Defined || stretch == 1.0 || !(estimate > 0.0))
        return limits;
    const auto move = [&](double limit) {
        return limit > 0.0 ? estimate * std::pow(limit / estimate, stretch) : limit;
    };
    limits.Lower = move(limits.Lower);
    limits.Upper = move(limits.Upper);
    return limits;
}

} // namespace

BootstrapReading StatementBootstrapReading(int sites)
{
    BootstrapReading reading;
    reading.Alpha.fill(CalibratedBootstrapAlpha(sites, 0.025));
    const auto& first = kStretchTable[0];
    const auto& last = kStretchTable[std::size(kStretchTable) - 1];
    if (sites <= first.Sites) {
        reading.Stretch = first.Stretch;
        return reading;
    }
    if (sites >= last.Sites) {
        reading.Stretch = last.Stretch;
        return reading;
    }
    for (std::size_t row = 1; row < std::size(kStretchTable); ++row) {
        const StretchRow& low = kStretchTable[row - 1];
        const StretchRow& high = kStretchTable[row];
        // The first row at or above `sites` closes the bracket; the early returns guarantee that
        // one exists.
        if (sites > high.Sites)
            continue;
        // Runs from 0 at the low row to 1 at the high row. For 10 sites, (1/8 - 1/10) / (1/8 -
        // 1/12) = 0.6, so the geochemical factor is 1.2 - 0.6 x 0.2 = 1.08.
        const double t = (1.0 / low.Sites - 1.0 / sites) / (1.0 / low.Sites - 1.0 / high.Sites);
        for (std::size_t level = 0; level < kLevelCount; ++level)
            reading.Stretch[level] =
                low.Stretch[level] + t * (high.Stretch[level] - low.Stretch[level]);
        break;
    }
    return reading;
}

void ReadRobustBootstrapIntervals(const BootstrapReplicates& replicates,
                                  const BootstrapReading& reading, RobustBootstrapResult& result)
{
    const auto resamples = static_cast<double>(replicates.Resamples.size());
    const auto bound = std::count_if(replicates.Resamples.begin(), replicates.Resamples.end(),
                                     [](const BootstrapReplicate& r) { return r.Bound; });
    result.BoundShare = static_cast<double>(bound) / resamples;

    for (std::size_t level = 0; level < kLevelCount; ++level) {
        // Cleared first, because the skips below leave a level as it stands here and a reused
        // result would otherwise keep old limits.
        result.Percentile[level] = {};
        result.Bca[level] = {};
        result.OneSided[level] = {};
        result.Acceleration[level] = 0.0;
        std::vector<double> theta;
        theta.reserve(replicates.Resamples.size());
        for (const BootstrapReplicate& r : replicates.Resamples)
            theta.push_back(r.S[level]);
        // Counts exact zeros over all resamples, before the finiteness test, so the share is
        // filled even for a level that gets no intervals.
        result.ZeroShare[level] =
            static_cast<double>(std::count(theta.begin(), theta.end(), 0.0)) / resamples;
        // One figure that is not finite rules out the whole level; a not-a-number value would also
        // break the ordering std::sort relies on.
        if (!std::all_of(theta.begin(), theta.end(), [](double v) { return std::isfinite(v); }))
            continue;
        std::sort(theta.begin(), theta.end());
        const double a = reading.Alpha[level];
        const double stretch = reading.Stretch[level];
        const double estimate = result.Estimate[level];
        result.Percentile[level] = Stretched(PercentileInterval(theta, a), estimate, stretch);
        // The whole error probability of both sides goes into the upper tail: a = 0.025 reads the
        // 0.95 quantile. SortedQuantile depends on the sort above.
        result.OneSided[level] = {true, 0.0, SortedQuantile(theta, 1.0 - 2.0 * a)};

        if (result.JackknifeGroups == 0)
            continue;
        std::vector<double> leftOut;
        leftOut.reserve(replicates.Jackknife.size());
        for (const BootstrapReplicate& r : replicates.Jackknife)
            leftOut.push_back(r.S[level]);
        const double acceleration = JackknifeAcceleration(leftOut);
        // Without a finite acceleration only the BCa interval stays undefined; the percentile and
        // one-sided limits already stored remain.
        if (!std::isfinite(acceleration))
            continue;
        result.Acceleration[level] = acceleration;
        result.Bca[level] =
            Stretched(BcaInterval(theta, estimate, acceleration, a), estimate, stretch);
    }
}

RobustBootstrapResult RunRobustBootstrap(const NestedDataset& data, double outlierFactor,
                                         float beta, double alpha,
                                         const BootstrapSettings& settings,
                                         const BootstrapProgress& progress)
{
    // Only Alpha is set, so Stretch keeps its default of 1 and the limits are used as read.
    BootstrapReading reading;
    reading.Alpha.fill(alpha);
    return RunRobustBootstrap(data, outlierFactor, beta, reading, settings, progress);
}

RobustBootstrapResult RunRobustBootstrap(const NestedDataset& data, double outlierFactor,
                                         float beta, const BootstrapReading& reading,
                                         const BootstrapSettings& settings,
                                         const BootstrapProgress& progress)
{
    const int sites = data.SiteCount();
    if (sites < 2 || data.SampleCount() < 2 || data.AnalysisCount() < 2)
        throw std::invalid_argument(
            "A bootstrap needs at least 2 sites, 2 replicate samples and 2 replicate analyses.");
    if (!OutlierFactorValid(outlierFactor))
        throw std::invalid_argument("The outlier factor must be a finite number of 0 or more.");
    if (settings.Resamples < 1)
        throw std::invalid_argument("A bootstrap needs at least one resample.");

    RobustBootstrapResult result;
    result.Resamples = settings.Resamples;
    result.Seed = settings.Seed;
    // The jackknife leaves out whole sites and must keep at least 2.
    const int groups = sites >= 3 ? std::min(sites, kMaxJackknifeGroups) : 0;
    result.JackknifeGroups = groups;
    // Rounded up, so it is the largest group size: 4500 sites in 2000 groups give 3, while up to
    // 2000 sites give 1.
    result.SitesPerGroup = groups > 0 ? (sites + groups - 1) / groups : 0;
    {
        // The caller's dataset is const, so the analysis runs on a copy, which the block releases
        // before the replicates start.
        NestedDataset work = data;
        result.Estimate = AnalyseReplicate(work, outlierFactor, beta).S;
    }

    const BootstrapReplicates replicates =
        RunBootstrapReplicates(data, outlierFactor, beta, settings.Resamples, settings.Seed, groups,
                               settings.Threads, progress);
    if (replicates.Cancelled) {
        // A fresh result, because `result` already holds the estimates and settings, and a
        // cancelled run must return nothing but the flag.
        RobustBootstrapResult none;
        none.Cancelled = true;
        return none;
    }
    ReadRobustBootstrapIntervals(replicates, reading, result);
    return result;
}

} // namespace tulve
