/*
 * Puts a run's adjustments into reporting order, sorting the list it was passed by value and
 * returning it.
 */
#include "analysis/RobustAdjustment.h"

#include <algorithm>
#include <cmath>

namespace tulve {

RobustAdjustments ByLevelAndRatio(RobustAdjustments adjustments)
{
    // Analysis, Sampling, Geochemical: the order the stages run in.
    auto rank = [](VarianceLevel level) {
        return level == VarianceLevel::Analysis ? 0 : level == VarianceLevel::Sampling ? 1 : 2;
    };
    std::stable_sort(adjustments.begin(), adjustments.end(),
                     [&rank](const RobustAdjustment& a, const RobustAdjustment& b) {
                         if (rank(a.Level) != rank(b.Level))
                             return rank(a.Level) < rank(b.Level);
                         // Two ratios that are not numbers compare as equal, and the stable sort
                         // keeps their grid order. 2.1, NaN, 3.4 becomes 3.4, 2.1, NaN.
                         return a.Ratio > b.Ratio || (!std::isnan(a.Ratio) && std::isnan(b.Ratio));
                     });
    return adjustments;
}

} // namespace tulve
