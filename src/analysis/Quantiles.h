#pragma once

namespace tulve {

// The quantile functions of the uncertainty statement, each named after the
// tail its probability measures, because the two tails of the chi-square and F
// distributions are easily swapped in the published formulas. "Below p" is the
// value x with P(X <= x) = p; "Above q" the value x with P(X > x) = q.
//
// Degrees of freedom may be fractional (Welch-Satterthwaite) and must be
// positive and finite; probabilities lie strictly between 0 and 1. Anything
// else throws std::domain_error. A quantile beyond the range of a double (t
// with far less than one degree of freedom) is returned as infinity, never
// thrown: a caller tests std::isfinite.

double ChiSquaredQuantileBelow(double p, double degrees);
double ChiSquaredQuantileAbove(double q, double degrees);

// F with `degrees1` in the numerator and `degrees2` in the denominator.
double FisherFQuantileBelow(double p, double degrees1, double degrees2);
double FisherFQuantileAbove(double q, double degrees1, double degrees2);

// The F point with an infinite denominator: chi-square over its degrees.
double FisherFInfiniteQuantileBelow(double p, double degrees);
double FisherFInfiniteQuantileAbove(double q, double degrees);

double StudentTQuantileBelow(double p, double degrees);

double StandardNormalQuantileBelow(double p);
double StandardNormalProbabilityBelow(double z);

} // namespace tulve
