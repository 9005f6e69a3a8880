#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "analysis/VarianceLevel.h"

namespace tulve {

class NestedDataset;

// Told how many of the analyses are done, on the thread that called the
// runner, at start, about every 50 ms and at the end; returning false cancels.
using BootstrapProgress = std::function<bool(long long done, long long total)>;

// The robust s of every level in one analysis, and whether some robust
// iteration stopped at its bound before it converged.
struct BootstrapReplicate
{
    std::array<double, kLevelCount> S{};
    bool Bound = false;

    bool operator==(const BootstrapReplicate&) const = default;
};

struct BootstrapReplicates
{
    bool Cancelled = false; // then both lists are empty
    std::vector<BootstrapReplicate> Resamples;
    std::vector<BootstrapReplicate> Jackknife; // one per group, in site order
};

// The robust analysis of a dataset, as the bootstrap repeats it.
BootstrapReplicate AnalyseReplicate(NestedDataset& work, double outlierFactor, float beta);

// Sites [first, last) form jackknife group g of `groups`; sizes differ by one at most.
int JackknifeGroupStart(int g, int groups, int sites);

// Runs the robust analysis on `resamples` resamples of whole sites, drawn
// with replacement (resample b from BootstrapStream(seed, b), so the result
// does not depend on the number of threads), and on the data with each of
// `groups` groups of neighbouring sites left out, on `threads` threads (0:
// every core). The dataset is only read; each thread works on a copy.
// Requires a dataset of at least 2 x 2 x 2, resamples >= 1 and groups from 0
// to sites - 2 (not checked here); rethrows the first exception of a worker.
BootstrapReplicates RunBootstrapReplicates(const NestedDataset& data, double outlierFactor,
                                           float beta, int resamples, std::uint64_t seed,
                                           int groups, int threads,
                                           const BootstrapProgress& progress);

} // namespace tulve
