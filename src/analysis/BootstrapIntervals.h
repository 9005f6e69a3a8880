#pragma once

#include <vector>

namespace tulve {

// The two interval statistics of a bootstrap, on the replicates of one figure.
// Both read the replicates sorted ascending; neither throws for finite
// input, and each says by Defined = false when it cannot form its interval.

// Limits on one figure; Defined is false when the method cannot form them
// (BCa with every resample on one side of the estimate).
struct BootstrapLimits
{
    bool Defined = false;
    double Lower = 0.0;
    double Upper = 0.0;

    bool operator==(const BootstrapLimits&) const = default;
};

// The p-quantile of sorted values by linear interpolation between order
// statistics (Hyndman and Fan's type 7): position (n - 1) p from 0. Throws
// std::invalid_argument for no values.
double SortedQuantile(const std::vector<double>& sorted, double p);

// The percentile interval at `alpha` per side: the alpha and 1 - alpha
// quantiles of the replicates. Needs at least one replicate.
BootstrapLimits PercentileInterval(const std::vector<double>& sorted, double alpha);

// The jackknife acceleration of BCa from the figures with each group left
// out: a = sum u^3 / (6 (sum u^2)^1.5), u the mean of the figures less each
// one; 0 when they are all equal. Not a number when the sums overflow.
double JackknifeAcceleration(const std::vector<double>& leftOut);

// The bias-corrected and accelerated interval at `alpha` per side (Efron
// 1987): the bias correction z0 from the share of replicates below
// `estimate` (ties count half, as a component of 0 is often matched exactly
// by many resamples), then the percentile points moved by z0 and the
// acceleration. Undefined when every replicate lies on one side of the
// estimate, or when the acceleration folds a point over.
BootstrapLimits BcaInterval(const std::vector<double>& sorted, double estimate, double acceleration,
                            double alpha);

} // namespace tulve
