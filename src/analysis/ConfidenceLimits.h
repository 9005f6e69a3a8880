#pragma once

namespace tulve {

// Confidence limits on a variance, or on a linear combination of independent
// mean squares, at `alpha` per side: the two-sided interval has confidence
// 1 - 2 alpha, and each limit alone is a one-sided limit of confidence 1 - alpha.
// Mean squares must be 0 or more and degrees of freedom positive.
struct VarianceLimits
{
    double Lower = 0.0;
    double Upper = 0.0;

    bool operator==(const VarianceLimits&) const = default;
};

// The exact interval on the variance estimated by `meanSquare` with `degrees`
// degrees of freedom: [nu MS / chi2 above alpha, nu MS / chi2 below alpha].
VarianceLimits ChiSquareLimits(double meanSquare, double degrees, double alpha);

// The modified large-sample interval on c1 MS1 - c2 MS2 (Ting, Burdick,
// Graybill, Jeyaratnam and Lu 1990), with c1, c2 > 0. The limits are not
// floored: a caller that reports a variance floors them at 0.
VarianceLimits MlsDifferenceLimits(double c1, double meanSquare1, double degrees1, double c2,
                                   double meanSquare2, double degrees2, double alpha);

// The Graybill-Wang modified large-sample interval on c1 MS1 + c2 MS2, with
// c1, c2 >= 0.
VarianceLimits GraybillWangSumLimits(double c1, double meanSquare1, double degrees1, double c2,
                                     double meanSquare2, double degrees2, double alpha);

// Welch-Satterthwaite degrees of freedom of c1 MS1 + c2 MS2 (c2 may be negative
// for a difference): (c1 MS1 + c2 MS2)^2 / ((c1 MS1)^2 / nu1 + (c2 MS2)^2 / nu2).
// Not a number when both terms are 0.
double SatterthwaiteDegrees(double c1, double meanSquare1, double degrees1, double c2,
                            double meanSquare2, double degrees2);

} // namespace tulve
