#include "chart/UncertaintyBars.h"

#include <algorithm>
#include <cmath>

namespace tulve {

IntervalFault JudgeInterval(const StatementInterval& interval, double estimate) noexcept
{
    if (!interval.Defined || !std::isfinite(interval.Lower) || !std::isfinite(interval.Upper))
        return IntervalFault::NotFormed;
    if (!(interval.Lower < interval.Upper))
        return IntervalFault::ZeroWidth;
    // The estimate comes from the single-precision mean squares, the limits
    // from double ones: a last-digit difference at a limit is no fault.
    const double slack = 1e-7 * std::max(std::abs(estimate), std::abs(interval.Upper));
    if (estimate < interval.Lower - slack || estimate > interval.Upper + slack)
        return IntervalFault::ExcludesEstimate;
    return IntervalFault::None;
}

const StatementInterval* ShownInterval(const LevelStatement& level) noexcept
{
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
                if (value && k) {
                    bar.Defined = true;
                    bar.Value = *value;
                    if (interval) {
                        auto through = [&](double s) {
                            return log ? std::exp(*k * s) : 100.0 * *k * s / block->Mean;
                        };
                        bar.HasWhiskers = true;
                        bar.Low = through(interval->Lower);
                        bar.High = through(interval->Upper);
                    }
                }
                bars.push_back(bar);
            }
        }
    }
    return bars;
}

} // namespace tulve
