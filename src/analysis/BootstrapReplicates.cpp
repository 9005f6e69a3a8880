/*
 * Repeats the robust analysis many times on a pool of threads. Resamples and jackknife groups form
 * one numbered job list: workers draw the next number from a shared counter, build that job's
 * dataset in scratch storage of their own and store the outcome in the slot of the same number.
 * Meanwhile the calling thread waits, reports progress and passes on a cancel through the stop
 * flag. Once the workers are joined, the slots are split into the two lists.
 */
#include "analysis/BootstrapReplicates.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

#include "analysis/AnovaFigures.h"
#include "analysis/BootstrapStream.h"
#include "analysis/ClassicalAnova.h"
#include "analysis/ComponentDeviations.h"
#include "analysis/RobustAnova.h"
#include "dataset/NestedDataset.h"

namespace tulve {

namespace {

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

} // namespace

BootstrapReplicate AnalyseReplicate(NestedDataset& work, double outlierFactor, float beta)
{
    // The robust stage needs the classical figures of the same data, so both stages run for each
    // replicate and only the deviations and the bound flag are kept.
    AnovaFigures classical;
    AnovaFigures robust;
    ComputeClassicalAnova(work, classical);
    const RobustConvergence convergence =
        ComputeRobustAnova(work, classical, outlierFactor, beta, robust);
    BootstrapReplicate replicate;
    replicate.S = ComponentDeviations(robust.MeanSquare, work.SampleCount(), work.AnalysisCount());
    replicate.Bound = std::any_of(convergence.End.begin(), convergence.End.end(),
                                  [](StageEnd end) { return end == StageEnd::PassLimit; });
    return replicate;
}

int JackknifeGroupStart(int g, int groups, int sites)
{
    // With 10 sites and 4 groups the starts are 0, 2, 5, 7 and, for g = 4, the end 10. The product
    // is formed in long long because g * sites could overflow an int.
    return static_cast<int>(static_cast<long long>(g) * sites / groups);
}

BootstrapReplicates RunBootstrapReplicates(const NestedDataset& data, double outlierFactor,
                                           float beta, int resamples, std::uint64_t seed,
                                           int groups, int threads,
                                           const BootstrapProgress& progress)
{
    const int sites = data.SiteCount();
    const int samples = data.SampleCount();
    const int analyses = data.AnalysisCount();
    const long long draws = resamples;
    const long long total = draws + groups;
    // Sized before the threads start and never resized, so workers can write their own slots
    // without a lock.
    std::vector<BootstrapReplicate> replicates(static_cast<std::size_t>(total));

    // hardware_concurrency may return 0 when the count is unknown; the clamp then still gives one
    // worker, and never more workers than jobs.
    int workers = threads > 0 ? threads : static_cast<int>(std::thread::hardware_concurrency());
    workers = static_cast<int>(std::clamp<long long>(workers, 1, total));

    std::atomic<long long> next{0};
    std::atomic<long long> done{0};
    std::atomic<bool> stop{false};
    std::mutex mutex;
    std::condition_variable finished;
    // Counts the workers that have not signed off; read and changed under the mutex once they run.
    int running = workers;
    std::exception_ptr failure;

    auto work = [&] {
        try {
            NestedDataset resample;
            resample.Resize(sites, samples, analyses);
            NestedDataset leftOut;
            // The stop flag is tested before a number is taken, so a stopped worker finishes its
            // current job and draws no other. The counter may run past total, as each worker that
            // finds no work left still adds 1.
            for (long long job; !stop.load() && (job = next.fetch_add(1)) < total;) {
                if (job < draws) {
                    BootstrapStream stream(seed, static_cast<std::uint64_t>(job));
                    for (int i = 0; i < sites; ++i)
                        CopySite(data, stream.Index(sites), resample, i);
                    replicates[static_cast<std::size_t>(job)] =
                        AnalyseReplicate(resample, outlierFactor, beta);
                } else {
                    const int g = static_cast<int>(job - draws);
                    const int first = JackknifeGroupStart(g, groups, sites);
                    const int last = JackknifeGroupStart(g + 1, groups, sites);
                    // Resized for each job because group sizes can differ by one; `to` then packs
                    // the remaining sites without a gap.
                    leftOut.Resize(sites - (last - first), samples, analyses);
                    int to = 0;
                    for (int i = 0; i < sites; ++i)
                        if (i < first || i >= last)
                            CopySite(data, i, leftOut, to++);
                    replicates[static_cast<std::size_t>(job)] =
                        AnalyseReplicate(leftOut, outlierFactor, beta);
                }
                done.fetch_add(1);
            }
        } catch (...) {
            // An exception leaving a thread function would end the program, so the first is kept
            // for the caller and the other workers are told to stop.
            const std::lock_guard lock(mutex);
            if (!failure)
                failure = std::current_exception();
            stop = true;
        }
        // Reached after success, stop and failure alike; otherwise the caller would wait forever
        // for running to become 0.
        const std::lock_guard lock(mutex);
        if (--running == 0)
            finished.notify_all();
    };

    std::vector<std::thread> pool;
    pool.reserve(static_cast<std::size_t>(workers));
    for (int t = 0; t < workers; ++t)
        pool.emplace_back(work);
    bool cancelled = false;
    {
        std::unique_lock lock(mutex);
        if (progress && !progress(0, total))
            cancelled = stop = true;
        while (running > 0) {
            // The timeout sets the pace of the progress calls; a spurious wakeup does no harm, as
            // running is tested again.
            finished.wait_for(lock, std::chrono::milliseconds(50));
            if (running > 0 && progress && !cancelled) {
                // Released during the callback so that a slow one does not hold up workers signing
                // off.
                lock.unlock();
                const bool goOn = progress(done.load(), total);
                lock.lock();
                if (!goOn)
                    cancelled = stop = true;
            }
        }
    }
    // A worker that has signed off may still be leaving its function, so the join must come before
    // the locals it refers to are destroyed.
    for (std::thread& thread : pool)
        thread.join();
    // A failure takes precedence over a cancel.
    if (failure)
        std::rethrow_exception(failure);
    BootstrapReplicates result;
    if (cancelled || done.load() < total) {
        result.Cancelled = true;
        return result;
    }
    // Its answer is ignored here: the work is complete and can no longer be cancelled.
    if (progress)
        progress(total, total);
    const auto split = replicates.begin() + static_cast<std::ptrdiff_t>(draws);
    result.Resamples.assign(replicates.begin(), split);
    result.Jackknife.assign(split, replicates.end());
    return result;
}

} // namespace tulve
