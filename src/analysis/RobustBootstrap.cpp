#include "analysis/RobustBootstrap.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "analysis/AnovaFigures.h"
#include "analysis/BootstrapStream.h"
#include "analysis/ClassicalAnova.h"
#include "analysis/ComponentDeviations.h"
#include "analysis/Quantiles.h"
#include "analysis/RobustAnova.h"
#include "dataset/NestedDataset.h"

namespace tulve {

namespace {

using Deviations = std::array<double, kLevelCount>;

struct Replicate
{
    Deviations S{};
    bool Bound = false;
};

Replicate Analyse(NestedDataset& work, double outlierFactor, float beta)
{
    AnovaFigures classical;
    AnovaFigures robust;
    ComputeClassicalAnova(work, classical);
    const RobustConvergence convergence =
        ComputeRobustAnova(work, classical, outlierFactor, beta, robust);
    Replicate replicate;
    replicate.S = ComponentDeviations(robust.MeanSquare, work.SampleCount(), work.AnalysisCount());
    replicate.Bound = std::any_of(convergence.End.begin(), convergence.End.end(),
                                  [](StageEnd end) { return end == StageEnd::PassLimit; });
    return replicate;
}

// Copies site `from` of `data` into site `to` of `work`, whose samples and
// analyses per site are the same.
void CopySite(const NestedDataset& data, int from, NestedDataset& work, int to)
{
    const int samples = data.SampleCount();
    const int analyses = data.AnalysisCount();
    for (int j = 0; j < samples; ++j)
        for (int k = 0; k < analyses; ++k)
            work.SetValue(to, j, k, data.Value(from, j, k));
}

// Sites [first, last) form jackknife group g of `groups`; sizes differ by one at most.
int GroupStart(int g, int groups, int sites)
{
    return static_cast<int>(static_cast<long long>(g) * sites / groups);
}

BootstrapLimits Limits(double lower, double upper)
{
    return {true, lower, upper};
}

} // namespace

double SortedQuantile(const std::vector<double>& sorted, double p)
{
    if (sorted.empty())
        throw std::invalid_argument("a quantile of no values is not defined");
    const double position = (static_cast<double>(sorted.size()) - 1.0) * p;
    const auto below = static_cast<std::size_t>(std::floor(position));
    if (below + 1 >= sorted.size())
        return sorted.back();
    const double fraction = position - static_cast<double>(below);
    return sorted[below] + fraction * (sorted[below + 1] - sorted[below]);
}

RobustBootstrapResult RunRobustBootstrap(const NestedDataset& data, double outlierFactor,
                                         float beta, double alpha,
                                         const BootstrapSettings& settings,
                                         const BootstrapProgress& progress)
{
    const int sites = data.SiteCount();
    const int samples = data.SampleCount();
    const int analyses = data.AnalysisCount();
    if (sites < 2 || samples < 2 || analyses < 2)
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
        result.Estimate = Analyse(work, outlierFactor, beta).S;
    }

    const long long resamples = settings.Resamples;
    const long long total = resamples + groups;
    std::vector<Replicate> replicates(static_cast<std::size_t>(total));

    int threads = settings.Threads > 0 ? settings.Threads
                                       : static_cast<int>(std::thread::hardware_concurrency());
    threads = static_cast<int>(std::clamp<long long>(threads, 1, total));

    std::atomic<long long> next{0};
    std::atomic<long long> done{0};
    std::atomic<bool> stop{false};
    std::mutex mutex;
    std::condition_variable finished;
    int running = threads;
    std::exception_ptr failure;

    auto work = [&] {
        try {
            NestedDataset resample;
            resample.Resize(sites, samples, analyses);
            NestedDataset leftOut;
            for (long long job; !stop.load() && (job = next.fetch_add(1)) < total;) {
                if (job < resamples) {
                    BootstrapStream stream(settings.Seed, static_cast<std::uint64_t>(job));
                    for (int i = 0; i < sites; ++i)
                        CopySite(data, stream.Index(sites), resample, i);
                    replicates[static_cast<std::size_t>(job)] =
                        Analyse(resample, outlierFactor, beta);
                } else {
                    const int g = static_cast<int>(job - resamples);
                    const int first = GroupStart(g, groups, sites);
                    const int last = GroupStart(g + 1, groups, sites);
                    leftOut.Resize(sites - (last - first), samples, analyses);
                    int to = 0;
                    for (int i = 0; i < sites; ++i)
                        if (i < first || i >= last)
                            CopySite(data, i, leftOut, to++);
                    replicates[static_cast<std::size_t>(job)] =
                        Analyse(leftOut, outlierFactor, beta);
                }
                done.fetch_add(1);
            }
        } catch (...) {
            const std::lock_guard lock(mutex);
            if (!failure)
                failure = std::current_exception();
            stop = true;
        }
        const std::lock_guard lock(mutex);
        if (--running == 0)
            finished.notify_all();
    };

    std::vector<std::thread> pool;
    pool.reserve(static_cast<std::size_t>(threads));
    for (int t = 0; t < threads; ++t)
        pool.emplace_back(work);
    bool cancelled = false;
    {
        std::unique_lock lock(mutex);
        if (progress && !progress(0, total))
            cancelled = stop = true;
        while (running > 0) {
            finished.wait_for(lock, std::chrono::milliseconds(50));
            if (running > 0 && progress && !cancelled) {
                lock.unlock();
                const bool goOn = progress(done.load(), total);
                lock.lock();
                if (!goOn)
                    cancelled = stop = true;
            }
        }
    }
    for (std::thread& thread : pool)
        thread.join();
    if (failure)
        std::rethrow_exception(failure);
    if (cancelled || done.load() < total) {
        RobustBootstrapResult none;
        none.Cancelled = true;
        return none;
    }
    if (progress)
        progress(total, total);

    long long bound = 0;
    for (long long b = 0; b < resamples; ++b)
        bound += replicates[static_cast<std::size_t>(b)].Bound ? 1 : 0;
    result.BoundShare = static_cast<double>(bound) / static_cast<double>(resamples);

    const double zLow = StandardNormalQuantileBelow(alpha);
    const double zHigh = StandardNormalQuantileBelow(1.0 - alpha);
    for (std::size_t level = 0; level < kLevelCount; ++level) {
        std::vector<double> theta;
        theta.reserve(static_cast<std::size_t>(resamples));
        for (long long b = 0; b < resamples; ++b)
            theta.push_back(replicates[static_cast<std::size_t>(b)].S[level]);
        const double zeros = static_cast<double>(std::count(theta.begin(), theta.end(), 0.0));
        result.ZeroShare[level] = zeros / static_cast<double>(resamples);
        if (!std::all_of(theta.begin(), theta.end(), [](double v) { return std::isfinite(v); }))
            continue;
        std::sort(theta.begin(), theta.end());
        result.Percentile[level] =
            Limits(SortedQuantile(theta, alpha), SortedQuantile(theta, 1.0 - alpha));

        if (groups == 0)
            continue;
        // Acceleration from the jackknife: a = sum u^3 / (6 (sum u^2)^1.5),
        // u the mean of the leave-out figures less each one.
        double mean = 0.0;
        for (int g = 0; g < groups; ++g)
            mean += replicates[static_cast<std::size_t>(resamples + g)].S[level];
        mean /= groups;
        double squares = 0.0;
        double cubes = 0.0;
        for (int g = 0; g < groups; ++g) {
            const double u = mean - replicates[static_cast<std::size_t>(resamples + g)].S[level];
            squares += u * u;
            cubes += u * u * u;
        }
        if (!std::isfinite(squares) || !std::isfinite(cubes))
            continue;
        const double a = squares > 0 ? cubes / (6.0 * std::pow(squares, 1.5)) : 0.0;
        result.Acceleration[level] = a;

        // Bias correction from the share below the estimate; ties count half,
        // as a component of 0 is often matched exactly by many resamples.
        const double estimate = result.Estimate[level];
        const auto less = std::lower_bound(theta.begin(), theta.end(), estimate) - theta.begin();
        const auto notAbove =
            std::upper_bound(theta.begin(), theta.end(), estimate) - theta.begin();
        const double share =
            (static_cast<double>(less) + 0.5 * static_cast<double>(notAbove - less)) /
            static_cast<double>(resamples);
        if (!(share > 0 && share < 1))
            continue;
        const double z0 = StandardNormalQuantileBelow(share);
        auto adjusted = [&](double z, double& p) {
            const double denominator = 1.0 - a * (z0 + z);
            if (!(denominator > 0))
                return false;
            p = StandardNormalProbabilityBelow(z0 + (z0 + z) / denominator);
            return true;
        };
        double pLow = 0.0;
        double pHigh = 0.0;
        if (adjusted(zLow, pLow) && adjusted(zHigh, pHigh))
            result.Bca[level] = Limits(SortedQuantile(theta, pLow), SortedQuantile(theta, pHigh));
    }
    return result;
}

} // namespace tulve
