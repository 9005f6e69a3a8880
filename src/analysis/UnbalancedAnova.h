#pragma once

#include <array>
#include <cstddef>

#include "analysis/VarianceLevel.h"

namespace tulve {

class UnbalancedDesign;

// The classical figures of an unbalanced nested design, in double. Arrays are
// indexed by VarianceLevel; the Measurement entries stay 0, as in the balanced
// classical block.
struct UnbalancedAnovaFigures
{
    // The mean of all values (not of the site means).
    double Mean = 0.0;

    std::array<double, kLevelCount> SumOfSquares{};
    std::array<int, kLevelCount> DegreesOfFreedom{};
    std::array<double, kLevelCount> MeanSquare{};

    // The variance components as estimated; a negative one is kept here so
    // that a caller can tell how far below 0 it fell.
    std::array<double, kLevelCount> Component{};
    // The components as reported: a negative one is 0.
    std::array<double, kLevelCount> Variance{};
    std::array<double, kLevelCount> StandardDeviation{};

    // The coefficients of the expected mean squares:
    // E[MS_S] = sA² + k1 sS², E[MS_G] = sA² + k2 sS² + k3 sG².
    double K1 = 0.0;
    double K2 = 0.0;
    double K3 = 0.0;

    int Sites = 0;
    int Samples = 0;
    std::size_t Values = 0;

    bool operator==(const UnbalancedAnovaFigures&) const = default;
};

// The ANOVA method with unequal numbers: sums of squares of the analyses
// about their sample means, of the sample means about their site means
// (weighted by the number of analyses) and of the site means about the mean
// (weighted by the number of values), with n - B, B - a and a - 1 degrees of
// freedom, and the components solved from the expected mean squares.
//
// On a balanced design k1 = k2 = analyses and k3 = samples x analyses, which
// gives the balanced formulas, though computed in double throughout.
//
// Throws std::invalid_argument with the design's Refusal text when it cannot
// be analysed.
UnbalancedAnovaFigures ComputeUnbalancedAnova(const UnbalancedDesign& design);

} // namespace tulve
