#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "analysis/RobustAdjustment.h"

namespace tulve {

class NestedDataset;
struct AnovaFigures;

inline constexpr float kConsistencyConstant = 0.7785f;
inline constexpr double kDefaultOutlierFactor = 1.5;

// How each iteration of a robust stage ended.
enum class StageEnd : std::uint8_t
{
    Converged, // the designed end test: sigma unchanged (or, at the site level, within 1e-7)
    Cycle,     // the whole state (sigma and every location) equals an earlier one, bit for
               // bit: the iteration repeats itself for ever
    PassLimit, // passes x residuals reached the bound, or passes did
    NotANumber // sigma is not a number: no end test could ever fire
};

// The end's name as tulve-cli's JSON gives it: "converged", "cycle",
// "pass_limit" or "not_a_number".
const char* StageEndName(StageEnd end) noexcept;

struct RobustConvergence
{
    std::array<long long, 3> Passes{}; // analysis, sampling, geochemical level
    std::array<StageEnd, 3> End{};
    std::array<long long, 3> Period{}; // passes per repetition of a cycle; 0 for any other end

    bool operator==(const RobustConvergence&) const = default;
};

// Whether an outlier factor gives meaningful winsorising limits: finite and not
// negative. 0 is allowed and gives robust standard deviations of 0.
bool OutlierFactorValid(double factor) noexcept;

// Where an iteration that has not ended by itself is stopped. The defaults
// bound a run on any dataset the design limit admits to seconds; tests pass
// smaller ones.
//
// A pass is a function of the stage's state alone (sigma and the locations it
// moves), so once the state after a pass equals, bit for bit, an earlier one,
// the iteration repeats for ever and no end test can fire: the stage then ends
// as a cycle, keeping the state after that pass. Cycles of 2 passes end on the
// pass that first repeats a state, longer ones within about twice the passes
// the cycle takes to start and go round. DetectCycles = false leaves only the
// designed test and the bounds, as comparisons with the plain loop need.
struct IterationLimits
{
    long long MaxResidualVisits = 1'000'000'000; // passes x residuals of the stage
    long long MaxPasses = 1'000'000;
    bool DetectCycles = true; // keeps three copies of the stage's locations
};
// Sorts `values` (or enough of it) and returns its median: the middle value, or
// the mean of the two middle ones for an even count. Requires at least one value.
// Not-a-number values are ordered after every number.
double Median(std::vector<float>& values);

// Median for values whose sign bits are all clear (as std::fabs leaves them),
// faster: the same number wherever Median gives a number, and not a number
// wherever Median gives not a number. Requires at least one value.
double MedianOfMagnitudes(std::vector<float>& values);

// Huber's proposal 2 at each level, bottom up, from the classical means left
// in the work arrays and the classical mean squares in `classical`. Requires
// OutlierFactorValid(outlierFactor) (std::invalid_argument otherwise) and at
// least 2 sites, samples and analyses. A stage whose start sigma is not a
// number makes no pass and keeps its locations; one whose sigma becomes not a
// number ends after that pass. With `adjustments`, lists there the residuals
// that each stage's final pass winsorised; listing them changes no figure.
RobustConvergence ComputeRobustAnova(NestedDataset& dataset, const AnovaFigures& classical,
                                     double outlierFactor, float beta, AnovaFigures& robust,
                                     const IterationLimits& limits = {},
                                     RobustAdjustments* adjustments = nullptr);

} // namespace tulve
