/*
 * Judges which confidence intervals can be shown and turns a statement into the figures of its bar
 * chart. UncertaintyBars visits level, block and kind of k in a fixed order, takes one interval
 * per level through ShownInterval, and carries its limits on s over to the scale of the bar.
 */
#include "chart/UncertaintyBars.h"

#include <algorithm>
#include <cmath>

namespace tulve {

IntervalFault JudgeInterval(const StatementInterval& interval, double estimate) noexcept
{
    // Checked first, because an infinite upper limit would pass the width test and a NaN would be
    // reported as zero width.
    if (!interval.Defined || !std::isfinite(interval.Lower) || !std::isfinite(interval.Upper))
        return IntervalFault::NotFormed;
    // Written as a negation so that reversed limits are caught along with equal ones.
    if (!(interval.Lower < interval.Upper))
        return IntervalFault::ZeroWidth;
    // The estimate comes from the single-precision mean squares, the limits
    // from double ones: a last-digit difference at a limit is no fault.
    const double slack = 1e-7 * std::max(std::abs(estimate), std::abs(interval.Upper));
    // With limits 2 and 5 the slack is 5e-7, so an estimate of 1.9999999 still counts as inside.
    if (estimate < interval.Lower - slack || estimate > interval.Upper + slack)
        return IntervalFault::ExcludesEstimate;
    return IntervalFault::None;
}

const StatementInterval* ShownInterval(const LevelStatement& level) noexcept
{
    // The order of Intervals is the order of preference: a later one is used only when those
    // before it have a fault.
    for (const StatementInterval& candidate : level.Intervals)
        if (JudgeInterval(candidate, level.StandardDeviation) == IntervalFault::None)
            return &candidate;
    return nullptr;
}

std::vector<UncertaintyBar> UncertaintyBars(const UncertaintyStatement& statement)
{
    const bool log = statement.Scale == StatementScale::Log;
    std::vector<UncertaintyBar> bars;
    for (VarianceLevel level :
         {VarianceLevel::Sampling, VarianceLevel::Analysis, VarianceLevel::Measurement}) {
        for (const BlockStatement* block : {&statement.Classical, &statement.Robust}) {
            const LevelStatement& l = block->Levels[LevelIndex(level)];
            const StatementInterval* interval = ShownInterval(l);
            for (bool tBased : {false, true}) {
                UncertaintyBar bar;
                bar.Level = level;
                bar.Robust = block == &statement.Robust;
                bar.TBased = tBased;
                const std::optional<double> k = tBased ? l.CoverageFactor : 2.0;
                const std::optional<double> value = tBased ? l.UncertaintyT : l.Uncertainty;
                // The chart's scale comes from the bars it draws, so a figure
                // that is withheld or not finite is not drawn at all.
                if (value && k && std::isfinite(*value)) {
                    bar.Defined = true;
                    bar.Value = *value;
                    if (interval) {
                        // The limits of s go through the bar's own k. For k = 2, a limit of 5 and
                        // a mean of 50 this gives 20 %; on the log scale a limit of 0.1 gives
                        // exp(0.2), about 1.22.
                        auto through = [&](double s) {
                            return log ? std::exp(*k * s) : 100.0 * *k * s / block->Mean;
                        };
                        const double low = through(interval->Lower);
                        const double high = through(interval->Upper);
                        // If either end is not finite, as with a mean of 0, both whiskers are
                        // dropped and the bar stays.
                        if (std::isfinite(low) && std::isfinite(high)) {
                            bar.HasWhiskers = true;
                            bar.Low = low;
                            bar.High = high;
                        }
                    }
                }
                // Undefined bars are added too: the layout reads level and slot from a bar's
                // index, so the list always has 12 entries.
                bars.push_back(bar);
            }
        }
    }
    return bars;
}

} // namespace tulve
