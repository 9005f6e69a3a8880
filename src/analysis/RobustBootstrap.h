#pragma once

#include <array>
#include <cstdint>

#include "analysis/BootstrapIntervals.h"
#include "analysis/BootstrapReplicates.h"
#include "analysis/VarianceLevel.h"

namespace tulve {

class NestedDataset;

inline constexpr int kDefaultBootstrapResamples = 2000;
inline constexpr std::uint64_t kDefaultBootstrapSeed = 1;
// Above this many sites the BCa acceleration comes from a grouped jackknife
// (this many groups of neighbouring sites) instead of leaving out one site at
// a time: its cost would otherwise grow with the square of the sites.
inline constexpr int kMaxJackknifeGroups = 2000;
// Fewer sites than this make bootstrap intervals unreliable.
inline constexpr int kBootstrapMinimumSites = 8;

struct BootstrapSettings
{
    int Resamples = kDefaultBootstrapResamples; // at least 1
    std::uint64_t Seed = kDefaultBootstrapSeed;
    int Threads = 0; // 0: every core of the machine

    bool operator==(const BootstrapSettings&) const = default;
};

struct RobustBootstrapResult
{
    bool Cancelled = false; // then nothing else is filled
    int Resamples = 0;
    std::uint64_t Seed = 0;
    int JackknifeGroups = 0;
    int SitesPerGroup = 0;
    std::array<double, kLevelCount> Estimate{}; // robust s of the data (ComponentDeviations)
    std::array<BootstrapLimits, kLevelCount> Percentile;
    std::array<BootstrapLimits, kLevelCount> Bca;
    std::array<double, kLevelCount> Acceleration{};
    std::array<double, kLevelCount> ZeroShare{};
    double BoundShare = 0.0;

    bool operator==(const RobustBootstrapResult&) const = default;
};

// The robust analysis rerun on resamples of whole sites, drawn with
// replacement, each site's block of samples and analyses kept intact
// (RunBootstrapReplicates); the percentile and the BCa interval at `alpha` per
// side on each level's robust s (PercentileInterval, BcaInterval).
// Resample b draws its sites from BootstrapStream(seed, b), so the result does
// not depend on the number of threads. Requires at least 2 sites, samples and
// analyses and a valid outlier factor (std::invalid_argument otherwise); BCa
// needs at least 3 sites for its jackknife and is undefined with fewer. The
// dataset is only read; each thread works on a copy.
RobustBootstrapResult RunRobustBootstrap(const NestedDataset& data, double outlierFactor,
                                         float beta, double alpha,
                                         const BootstrapSettings& settings,
                                         const BootstrapProgress& progress = {});

} // namespace tulve
