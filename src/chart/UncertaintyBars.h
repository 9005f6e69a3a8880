#pragma once

#include <cstdint>
#include <vector>

#include "analysis/UncertaintyStatement.h"

namespace tulve {

// One bar of the uncertainty chart: U' (or F_U on the log scale) of a level
// and block with k = 2 or with the t-based k, and its confidence interval as
// whiskers when there is one.
struct UncertaintyBar
{
    VarianceLevel Level = VarianceLevel::Sampling;
    bool Robust = false;
    bool TBased = false;
    // The figure exists and is finite (a t-based figure of a zero component,
    // or one whose k is withheld for too few degrees of freedom, does not).
    bool Defined = false;
    double Value = 0.0;
    bool HasWhiskers = false;
    double Low = 0.0;
    double High = 0.0;

    bool operator==(const UncertaintyBar&) const = default;
};

// Why an interval of a statement is not shown as one: the method could not
// form it, its limits are equal, or it does not contain its level's estimate.
enum class IntervalFault : std::uint8_t
{
    None,
    NotFormed,
    ZeroWidth,
    ExcludesEstimate,
};

IntervalFault JudgeInterval(const StatementInterval& interval, double estimate) noexcept;

// The level's first interval that is one (JudgeInterval gives None), or null.
const StatementInterval* ShownInterval(const LevelStatement& level) noexcept;

// The bars of Sampling, Analysis and Measurement, in that order, each level
// with classical k = 2, classical t-based, robust k = 2, robust t-based. The
// whiskers of a t-based bar are the limits on s taken through the same k; a
// bar takes its level's ShownInterval (for a robust bar BCa before percentile)
// and has no whiskers without one.
std::vector<UncertaintyBar> UncertaintyBars(const UncertaintyStatement& statement);

} // namespace tulve
