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

// The level per side at which the statement reads its bootstrap intervals,
// for a nominal `alpha` per side: the expanded percentile interval
// (Hesterberg 2015), Phi(-sqrt(n / (n - 1)) t(1 - alpha; n - 1)) for n sites,
// which widens the intervals of few sites, where resampling sites makes them
// too narrow, and hardly those of many: 0.0057 at 8 sites, 0.011 at 12, 0.020
// at 40 for alpha = 0.025. The coverage study in bench/ chose it. Needs
// sites >= 2 and 0 < alpha < 0.5.
double CalibratedBootstrapAlpha(int sites, double alpha);

// One figure per level, in level order.
using LevelFigures = std::array<double, kLevelCount>;

// How each level's bootstrap interval is read: at Alpha per side, then each
// limit's distance from the estimate, on a log scale, multiplied by Stretch
// (1: the limits as read). A limit of 0, or an estimate of 0, is not moved.
struct BootstrapReading
{
    LevelFigures Alpha{};
    LevelFigures Stretch{1.0, 1.0, 1.0, 1.0};

    bool operator==(const BootstrapReading&) const = default;
};

// Resampling few sites gives intervals too narrow for their level: the
// statement reads its 95 % intervals at CalibratedBootstrapAlpha, stretched
// by factors that bench/'s coverage study chose per level at 8 and 12 sites
// (for normal data, at least 93 % coverage), falling to 1 at 40 sites,
// linearly in 1 / sites between, and constant below 8 and above 40. Needs
// sites >= 2.
BootstrapReading StatementBootstrapReading(int sites);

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
    // The 1 - 2 alpha quantile: the upper limit of the one-sided interval
    // [0, upper] of a component estimated as 0, at the same confidence.
    std::array<BootstrapLimits, kLevelCount> OneSided;
    std::array<double, kLevelCount> Acceleration{};
    std::array<double, kLevelCount> ZeroShare{};
    double BoundShare = 0.0;

    bool operator==(const RobustBootstrapResult&) const = default;
};

// The intervals of RobustBootstrapResult read from `replicates` at each
// level's `alpha` per side, into `result`, whose Estimate and JackknifeGroups
// must be filled (Resamples and Seed are left alone); the one-sided interval
// is read at the level's alpha and not stretched. Needs at least one
// resample and, with groups, one jackknife figure per group; a level with a
// figure that is not finite keeps undefined intervals.
void ReadRobustBootstrapIntervals(const BootstrapReplicates& replicates,
                                  const BootstrapReading& reading, RobustBootstrapResult& result);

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
RobustBootstrapResult RunRobustBootstrap(const NestedDataset& data, double outlierFactor,
                                         float beta, const BootstrapReading& reading,
                                         const BootstrapSettings& settings,
                                         const BootstrapProgress& progress = {});

} // namespace tulve
