/*
 * Checks the quantile functions against printed table values, then the variance limits and degrees
 * of freedom from ConfidenceLimits.h. The quantiles come first because a swapped tail or swapped
 * degrees there would be hard to recognise in a confidence limit. Where no printed figure is at
 * hand, the tests check relations that must hold, such as the order of the limits around the
 * estimate.
 */
#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>

#include <gtest/gtest.h>

#include "analysis/ConfidenceLimits.h"
#include "analysis/FigureFormat.h"
#include "analysis/Quantiles.h"

namespace tulve {
namespace {

// Table values (Abramowitz and Stegun; any statistics table) to the digits
// printed there. A swapped tail misses them by far more than the tolerance.
TEST(Quantiles, EachFunctionMeasuresItsNamedTail)
{
    struct Case
    {
        const char* name;
        // Held as a function so that the quantile is computed inside the loop, where the trace
        // names the case if it fails.
        std::function<double()> quantile;
        double table;
    };
    // Several rows ask for one table value from both sides: 0.975 below and 0.025 above are the
    // same chi-squared point, 54.437. The lower F point is the reciprocal of the upper one with
    // the degrees exchanged, so 0.05 below for 6 and 12 is 1 over the table's 4.000 for 12 and 6.
    const Case cases[] = {
        {"chi2 below 0.975, 36", [] { return ChiSquaredQuantileBelow(0.975, 36); }, 54.437},
        {"chi2 below 0.025, 36", [] { return ChiSquaredQuantileBelow(0.025, 36); }, 21.336},
        {"chi2 above 0.025, 36", [] { return ChiSquaredQuantileAbove(0.025, 36); }, 54.437},
        {"chi2 above 0.95, 6", [] { return ChiSquaredQuantileAbove(0.95, 6); }, 1.635},
        {"F above 0.05, 6, 12", [] { return FisherFQuantileAbove(0.05, 6, 12); }, 2.996},
        {"F below 0.95, 6, 12", [] { return FisherFQuantileBelow(0.95, 6, 12); }, 2.996},
        {"F below 0.05, 6, 12", [] { return FisherFQuantileBelow(0.05, 6, 12); }, 1 / 4.000},
        {"F inf above 0.05, 6", [] { return FisherFInfiniteQuantileAbove(0.05, 6); }, 2.099},
        {"F inf below 0.05, 12", [] { return FisherFInfiniteQuantileBelow(0.05, 12); }, 0.4355},
        {"t below 0.975, 10", [] { return StudentTQuantileBelow(0.975, 10); }, 2.228},
        {"t below 0.025, 10", [] { return StudentTQuantileBelow(0.025, 10); }, -2.228},
        {"z below 0.975", [] { return StandardNormalQuantileBelow(0.975); }, 1.960},
        {"P(Z <= 1.96)", [] { return StandardNormalProbabilityBelow(1.959964); }, 0.975},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The tolerance is relative, about 0.027 at 54.437 and 0.0002 at 0.4355. It needs the
        // absolute value because a negative tolerance, as -2.228 would give, could never be met.
        EXPECT_NEAR(c.quantile(), c.table, 5e-4 * std::fabs(c.table));
    }
}

TEST(Quantiles, FractionalDegreesLieBetweenTheirNeighbours)
{
    // The quantile falls as the degrees grow, so 30 degrees give the lower bound and 29 the upper.
    // Both comparisons are strict, so rounding the degrees to a whole number would fail one of
    // them.
    const double k = StudentTQuantileBelow(0.975, 29.5827);
    EXPECT_LT(StudentTQuantileBelow(0.975, 30), k);
    EXPECT_LT(k, StudentTQuantileBelow(0.975, 29));
    EXPECT_EQ(FormatFigure(k, 6), "2.04348");
}

TEST(Quantiles, RefuseWhatHasNoQuantile)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A quantile needs a probability strictly between 0 and 1 and degrees that are positive and
    // finite. Infinite degrees are refused here too; for F they have functions of their own.
    EXPECT_THROW(ChiSquaredQuantileBelow(0.0, 5), std::domain_error);
    EXPECT_THROW(ChiSquaredQuantileAbove(1.0, 5), std::domain_error);
    EXPECT_THROW(ChiSquaredQuantileBelow(0.5, 0), std::domain_error);
    EXPECT_THROW(StudentTQuantileBelow(0.975, inf), std::domain_error);
    EXPECT_THROW(StudentTQuantileBelow(0.975, nan), std::domain_error);
    EXPECT_THROW(FisherFQuantileAbove(0.05, 6, -1), std::domain_error);
    EXPECT_THROW(StandardNormalProbabilityBelow(nan), std::domain_error);
    // An infinite argument is fine in this direction: the probability below minus infinity is
    // exactly 0. Only NaN is refused.
    EXPECT_EQ(StandardNormalProbabilityBelow(-inf), 0.0);
}

// Burdick and Graybill (1992), the difference of two mean squares: MS1 = 202.00
// with 6 degrees, MS2 = 13.84 with 12, coefficient 1/6 on each.
TEST(ConfidenceLimits, MlsDifferenceMatchesTheTextbook)
{
    // Each mean square is passed as coefficient, value and degrees. The estimate is (202.00 -
    // 13.84) / 6 = 31.36, and the upper limit is only required to lie above it.
    const VarianceLimits limits = MlsDifferenceLimits(1.0 / 6, 202.0, 6, 1.0 / 6, 13.84, 12, 0.05);
    EXPECT_EQ(FormatFigure(limits.Lower, 5), "13.597");
    EXPECT_GT(limits.Upper, (202.0 - 13.84) / 6);
}

TEST(ConfidenceLimits, LimitsBracketTheEstimateAndWidenWithConfidence)
{
    struct Case
    {
        const char* name;
        std::function<VarianceLimits(double alpha)> limits;
        double estimate;
    };
    // Each estimate repeats the coefficients and mean squares of its call: 1.7, then 13.1 / 2 =
    // 6.55 for the difference and 16.5 / 2 = 8.25 for the sum. Changing one side without the other
    // breaks the bracket.
    const Case cases[] = {
        {"chi-square", [](double a) { return ChiSquareLimits(1.7, 36, a); }, 1.7},
        {"MLS difference",
         [](double a) { return MlsDifferenceLimits(0.5, 14.8, 24, 0.5, 1.7, 36, a); },
         (14.8 - 1.7) / 2},
        {"Graybill-Wang sum",
         [](double a) { return GraybillWangSumLimits(0.5, 14.8, 24, 0.5, 1.7, 36, a); },
         (14.8 + 1.7) / 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A smaller alpha means more confidence, so 0.005 must give the wider interval at both
        // ends.
        const VarianceLimits wide = c.limits(0.005);
        const VarianceLimits narrow = c.limits(0.05);
        EXPECT_LT(wide.Lower, narrow.Lower);
        EXPECT_LT(narrow.Lower, c.estimate);
        EXPECT_LT(c.estimate, narrow.Upper);
        EXPECT_LT(narrow.Upper, wide.Upper);
    }
}

// The degrees are the squared sum of the terms over the sum of each squared term divided by its
// degrees: 9 / (9 / 12) = 12, and 16 / (4 / 10 + 4 / 10) = 20.
TEST(ConfidenceLimits, SatterthwaiteDegreesOfASumAndOfNothing)
{
    // One term alone keeps its own degrees.
    EXPECT_DOUBLE_EQ(SatterthwaiteDegrees(1, 3.0, 12, 1, 0.0, 40), 12.0);
    // Two equal terms with equal degrees double them.
    EXPECT_DOUBLE_EQ(SatterthwaiteDegrees(1, 2.0, 10, 1, 2.0, 10), 20.0);
    // With both terms 0 the ratio is 0 / 0, which is returned as NaN and does not throw.
    EXPECT_TRUE(std::isnan(SatterthwaiteDegrees(1, 0.0, 10, 1, 0.0, 10)));
}

} // namespace
} // namespace tulve
