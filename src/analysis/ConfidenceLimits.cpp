#include "analysis/ConfidenceLimits.h"

#include <cmath>
#include <limits>

#include "analysis/Quantiles.h"

namespace tulve {

namespace {

// The notation of Burdick and Graybill (1992): F(a: n1, n2) is the F point
// with a in its UPPER tail. With an infinite denominator it is chi-square over
// its degrees.
//   G = 1 - 1 / F(alpha: nu, inf)        (upper-tail point)
//   H = 1 / F(1 - alpha: nu, inf) - 1    (lower-tail point)
double G(double degrees, double alpha)
{
    return 1.0 - 1.0 / FisherFInfiniteQuantileAbove(alpha, degrees);
}

double H(double degrees, double alpha)
{
    return 1.0 / FisherFInfiniteQuantileBelow(alpha, degrees) - 1.0;
}

double RootOfNonNegative(double value)
{
    return std::sqrt(value > 0 ? value : 0.0);
}

} // namespace

VarianceLimits ChiSquareLimits(double meanSquare, double degrees, double alpha)
{
    const double sum = degrees * meanSquare;
    // The lower limit divides by the point with alpha in the upper tail (the
    // larger one), the upper limit by the point with alpha in the lower tail.
    return {sum / ChiSquaredQuantileAbove(alpha, degrees),
            sum / ChiSquaredQuantileBelow(alpha, degrees)};
}

VarianceLimits MlsDifferenceLimits(double c1, double meanSquare1, double degrees1, double c2,
                                   double meanSquare2, double degrees2, double alpha)
{
    const double g1 = G(degrees1, alpha);
    const double h1 = H(degrees1, alpha);
    const double g2 = G(degrees2, alpha);
    const double h2 = H(degrees2, alpha);
    const double fUpper = FisherFQuantileAbove(alpha, degrees1, degrees2); // F(alpha: n1, n2)
    const double fLower = FisherFQuantileBelow(alpha, degrees1, degrees2); // F(1 - alpha: n1, n2)
    // The cross terms enter as they are, not squared (the published erratum).
    const double g12 = (std::pow(fUpper - 1.0, 2) - g1 * g1 * fUpper * fUpper - h2 * h2) / fUpper;
    const double h12 = (std::pow(1.0 - fLower, 2) - h1 * h1 * fLower * fLower - g2 * g2) / fLower;

    const double a = c1 * meanSquare1;
    const double b = c2 * meanSquare2;
    const double estimate = a - b;
    const double lowerVariance = g1 * g1 * a * a + h2 * h2 * b * b + g12 * a * b;
    const double upperVariance = h1 * h1 * a * a + g2 * g2 * b * b + h12 * a * b;
    return {estimate - RootOfNonNegative(lowerVariance),
            estimate + RootOfNonNegative(upperVariance)};
}

VarianceLimits GraybillWangSumLimits(double c1, double meanSquare1, double degrees1, double c2,
                                     double meanSquare2, double degrees2, double alpha)
{
    const double a = c1 * meanSquare1;
    const double b = c2 * meanSquare2;
    const double g1 = G(degrees1, alpha);
    const double g2 = G(degrees2, alpha);
    const double h1 = H(degrees1, alpha);
    const double h2 = H(degrees2, alpha);
    const double estimate = a + b;
    return {estimate - std::sqrt(g1 * g1 * a * a + g2 * g2 * b * b),
            estimate + std::sqrt(h1 * h1 * a * a + h2 * h2 * b * b)};
}

double SatterthwaiteDegrees(double c1, double meanSquare1, double degrees1, double c2,
                            double meanSquare2, double degrees2)
{
    const double a = c1 * meanSquare1;
    const double b = c2 * meanSquare2;
    const double denominator = a * a / degrees1 + b * b / degrees2;
    if (!(denominator > 0))
        return std::numeric_limits<double>::quiet_NaN();
    return (a + b) * (a + b) / denominator;
}

} // namespace tulve
