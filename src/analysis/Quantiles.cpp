#include "analysis/Quantiles.h"

#include <cmath>
#include <stdexcept>

#include <boost/math/distributions/chi_squared.hpp>
#include <boost/math/distributions/fisher_f.hpp>
#include <boost/math/distributions/normal.hpp>
#include <boost/math/distributions/students_t.hpp>

namespace tulve {

namespace {

// A quantile far out in a tail (t with a small fraction of a degree of
// freedom, say) can exceed the largest double. Boost's default policy throws
// then, which would end a whole statement for one figure; this one returns
// infinity (or Boost's best value) instead, and the caller withholds the figure.
using Reporting = boost::math::policies::policy<
    boost::math::policies::overflow_error<boost::math::policies::ignore_error>,
    boost::math::policies::underflow_error<boost::math::policies::ignore_error>,
    boost::math::policies::denorm_error<boost::math::policies::ignore_error>,
    boost::math::policies::evaluation_error<boost::math::policies::ignore_error>,
    boost::math::policies::rounding_error<boost::math::policies::ignore_error>,
    boost::math::policies::indeterminate_result_error<boost::math::policies::ignore_error>>;

using ChiSquared = boost::math::chi_squared_distribution<double, Reporting>;
using FisherF = boost::math::fisher_f_distribution<double, Reporting>;
using StudentT = boost::math::students_t_distribution<double, Reporting>;
using Normal = boost::math::normal_distribution<double, Reporting>;

// Boost's default policy already throws std::domain_error on bad arguments;
// the explicit test also refuses infinite degrees, which some distributions
// would accept as a limit and others not.
void RequireDegrees(double degrees)
{
    if (!(degrees > 0) || !std::isfinite(degrees))
        throw std::domain_error("degrees of freedom must be positive and finite");
}

void RequireProbability(double p)
{
    if (!(p > 0 && p < 1))
        throw std::domain_error("a quantile needs a probability strictly between 0 and 1");
}

} // namespace

double ChiSquaredQuantileBelow(double p, double degrees)
{
    RequireDegrees(degrees);
    RequireProbability(p);
    // Lower tail: P(X <= x) = p.
    return boost::math::quantile(ChiSquared(degrees), p);
}

double ChiSquaredQuantileAbove(double q, double degrees)
{
    RequireDegrees(degrees);
    RequireProbability(q);
    // Upper tail: P(X > x) = q, through the complement for full accuracy far out.
    return boost::math::quantile(boost::math::complement(ChiSquared(degrees), q));
}

double FisherFQuantileBelow(double p, double degrees1, double degrees2)
{
    RequireDegrees(degrees1);
    RequireDegrees(degrees2);
    RequireProbability(p);
    // Lower tail.
    return boost::math::quantile(FisherF(degrees1, degrees2), p);
}

double FisherFQuantileAbove(double q, double degrees1, double degrees2)
{
    RequireDegrees(degrees1);
    RequireDegrees(degrees2);
    RequireProbability(q);
    // Upper tail.
    return boost::math::quantile(boost::math::complement(FisherF(degrees1, degrees2), q));
}

double FisherFInfiniteQuantileBelow(double p, double degrees)
{
    // Lower tail of F(degrees, infinity) = lower tail of chi-square / degrees.
    return ChiSquaredQuantileBelow(p, degrees) / degrees;
}

double FisherFInfiniteQuantileAbove(double q, double degrees)
{
    // Upper tail of F(degrees, infinity) = upper tail of chi-square / degrees.
    return ChiSquaredQuantileAbove(q, degrees) / degrees;
}

double StudentTQuantileBelow(double p, double degrees)
{
    RequireDegrees(degrees);
    RequireProbability(p);
    // Lower tail: 0.975 gives the two-sided 95 % coverage factor.
    return boost::math::quantile(StudentT(degrees), p);
}

double StandardNormalQuantileBelow(double p)
{
    RequireProbability(p);
    // Lower tail.
    return boost::math::quantile(Normal(), p);
}

double StandardNormalProbabilityBelow(double z)
{
    if (std::isnan(z))
        throw std::domain_error("the normal probability of not-a-number is not defined");
    if (std::isinf(z))
        return z > 0 ? 1.0 : 0.0;
    // Lower tail: P(Z <= z).
    return boost::math::cdf(Normal(), z);
}

} // namespace tulve
