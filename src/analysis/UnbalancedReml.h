#pragma once

#include <array>

#include "analysis/VarianceLevel.h"

namespace tulve {

class UnbalancedDesign;

// The restricted maximum likelihood estimates of the random nested model
// y = mu + site + sample + analysis, each effect normal with its own variance.
// Arrays are indexed by VarianceLevel; the Measurement entries stay 0.
struct UnbalancedRemlFigures
{
    // The mean of all values, as the report gives it.
    double Mean = 0.0;
    // The generalised least-squares mean at the estimates.
    double ModelMean = 0.0;

    // The components, each >= 0 and possibly exactly 0 when the likelihood is
    // largest on that boundary.
    std::array<double, kLevelCount> Variance{};
    std::array<double, kLevelCount> StandardDeviation{};

    // -2 log of the restricted likelihood at the estimates, with every
    // constant, so that it can be set beside another program's figure.
    double Criterion = 0.0;

    bool operator==(const UnbalancedRemlFigures&) const = default;
};

// Maximises the restricted likelihood over the three variances, the two upper
// ones >= 0. The likelihood of a site has a closed form (within a sample the
// covariance is compound symmetric, and so are the sample means within a site),
// so one evaluation costs one pass over the samples. The analysis variance is
// solved for in closed form and the two ratios to it are found by nested
// one-dimensional searches, each of which also tries the ratio 0.
//
// Needs an analysable design; throws std::invalid_argument with its Refusal
// text otherwise. Throws std::domain_error when the analyses agree exactly
// within every sample: the likelihood then grows without bound as the
// analysis variance goes to 0, and there is no estimate to give.
UnbalancedRemlFigures ComputeUnbalancedReml(const UnbalancedDesign& design);

} // namespace tulve
