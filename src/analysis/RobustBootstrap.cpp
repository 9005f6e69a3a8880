#include "analysis/RobustBootstrap.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "analysis/Quantiles.h"
#include "analysis/RobustAnova.h"
#include "dataset/NestedDataset.h"

namespace tulve {

double CalibratedBootstrapAlpha(int sites, double alpha)
{
    const double n = sites;
    return StandardNormalProbabilityBelow(-std::sqrt(n / (n - 1.0)) *
                                          StudentTQuantileBelow(1.0 - alpha, n - 1.0));
}

RobustBootstrapResult RunRobustBootstrap(const NestedDataset& data, double outlierFactor,
                                         float beta, double alpha,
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
    result.SitesPerGroup = groups > 0 ? (sites + groups - 1) / groups : 0;
    {
        NestedDataset work = data;
        result.Estimate = AnalyseReplicate(work, outlierFactor, beta).S;
    }

    const BootstrapReplicates replicates =
        RunBootstrapReplicates(data, outlierFactor, beta, settings.Resamples, settings.Seed, groups,
                               settings.Threads, progress);
    if (replicates.Cancelled) {
        RobustBootstrapResult none;
        none.Cancelled = true;
        return none;
    }

    const auto resamples = static_cast<double>(replicates.Resamples.size());
    const auto bound = std::count_if(replicates.Resamples.begin(), replicates.Resamples.end(),
                                     [](const BootstrapReplicate& r) { return r.Bound; });
    result.BoundShare = static_cast<double>(bound) / resamples;

    for (std::size_t level = 0; level < kLevelCount; ++level) {
        std::vector<double> theta;
        theta.reserve(replicates.Resamples.size());
        for (const BootstrapReplicate& r : replicates.Resamples)
            theta.push_back(r.S[level]);
        result.ZeroShare[level] =
            static_cast<double>(std::count(theta.begin(), theta.end(), 0.0)) / resamples;
        if (!std::all_of(theta.begin(), theta.end(), [](double v) { return std::isfinite(v); }))
            continue;
        std::sort(theta.begin(), theta.end());
        result.Percentile[level] = PercentileInterval(theta, alpha);
        result.OneSided[level] = {true, 0.0, SortedQuantile(theta, 1.0 - 2.0 * alpha)};

        if (groups == 0)
            continue;
        std::vector<double> leftOut;
        leftOut.reserve(replicates.Jackknife.size());
        for (const BootstrapReplicate& r : replicates.Jackknife)
            leftOut.push_back(r.S[level]);
        const double a = JackknifeAcceleration(leftOut);
        if (!std::isfinite(a))
            continue;
        result.Acceleration[level] = a;
        result.Bca[level] = BcaInterval(theta, result.Estimate[level], a, alpha);
    }
    return result;
}

} // namespace tulve
