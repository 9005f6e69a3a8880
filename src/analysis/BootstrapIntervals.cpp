/*
 * Turns the sorted replicates of one figure into limits. Both intervals end in the same
 * interpolated quantile and differ in the probabilities they ask for: the percentile interval uses
 * alpha and 1 - alpha directly, while BCa first shifts them by the bias and by the jackknife
 * acceleration the caller passes in.
 */
#include "analysis/BootstrapIntervals.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "analysis/Quantiles.h"

namespace tulve {

double SortedQuantile(const std::vector<double>& sorted, double p)
{
    if (sorted.empty())
        throw std::invalid_argument("a quantile of no values is not defined");
    // For 5 values and p = 0.9 the position is 3.6, so the result lies 0.6 of the way from
    // sorted[3] to sorted[4].
    const double position = (static_cast<double>(sorted.size()) - 1.0) * p;
    const auto below = static_cast<std::size_t>(std::floor(position));
    // At p = 1, or with a single value, there is no upper neighbour to read.
    if (below + 1 >= sorted.size())
        return sorted.back();
    const double fraction = position - static_cast<double>(below);
    return sorted[below] + fraction * (sorted[below + 1] - sorted[below]);
}

BootstrapLimits PercentileInterval(const std::vector<double>& sorted, double alpha)
{
    return {true, SortedQuantile(sorted, alpha), SortedQuantile(sorted, 1.0 - alpha)};
}

double JackknifeAcceleration(const std::vector<double>& leftOut)
{
    double mean = 0.0;
    for (double figure : leftOut)
        mean += figure;
    mean /= static_cast<double>(leftOut.size());
    double squares = 0.0;
    double cubes = 0.0;
    for (double figure : leftOut) {
        const double u = mean - figure;
        squares += u * u;
        cubes += u * u * u;
    }
    // BcaInterval answers this NAN with an undefined interval.
    if (!std::isfinite(squares) || !std::isfinite(cubes))
        return std::numeric_limits<double>::quiet_NaN();
    return squares > 0 ? cubes / (6.0 * std::pow(squares, 1.5)) : 0.0;
}

BootstrapLimits BcaInterval(const std::vector<double>& sorted, double estimate, double acceleration,
                            double alpha)
{
    if (sorted.empty() || !std::isfinite(acceleration))
        return {};
    const auto less = std::lower_bound(sorted.begin(), sorted.end(), estimate) - sorted.begin();
    const auto notAbove = std::upper_bound(sorted.begin(), sorted.end(), estimate) - sorted.begin();
    // With replicates 0, 0, 0, 1 and estimate 0, less is 0 and notAbove is 3, so the share is 1.5
    // / 4 = 0.375.
    const double share = (static_cast<double>(less) + 0.5 * static_cast<double>(notAbove - less)) /
                         static_cast<double>(sorted.size());
    // A share of 0 or 1 would make z0 infinite.
    if (!(share > 0 && share < 1))
        return {};
    const double z0 = StandardNormalQuantileBelow(share);
    auto adjusted = [&](double z, double& p) {
        const double denominator = 1.0 - acceleration * (z0 + z);
        if (!(denominator > 0))
            return false;
        // With z0 and the acceleration both 0 this gives back the probability of z, and so the
        // percentile interval.
        p = StandardNormalProbabilityBelow(z0 + (z0 + z) / denominator);
        return true;
    };
    double pLow = 0.0;
    double pHigh = 0.0;
    if (!adjusted(StandardNormalQuantileBelow(alpha), pLow) ||
        !adjusted(StandardNormalQuantileBelow(1.0 - alpha), pHigh))
        return {};
    return {true, SortedQuantile(sorted, pLow), SortedQuantile(sorted, pHigh)};
}

} // namespace tulve
