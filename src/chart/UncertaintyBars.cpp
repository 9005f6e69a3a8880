#include "chart/UncertaintyBars.h"

#include <cmath>

namespace tulve {

std::vector<UncertaintyBar> UncertaintyBars(const UncertaintyStatement& statement)
{
    const bool log = statement.Scale == StatementScale::Log;
    std::vector<UncertaintyBar> bars;
    for (VarianceLevel level :
         {VarianceLevel::Sampling, VarianceLevel::Analysis, VarianceLevel::Measurement}) {
        for (const BlockStatement* block : {&statement.Classical, &statement.Robust}) {
            const LevelStatement& l = block->Levels[LevelIndex(level)];
            const StatementInterval* interval = nullptr;
            for (const StatementInterval& candidate : l.Intervals) {
                if (candidate.Defined) {
                    interval = &candidate;
                    break;
                }
            }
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
