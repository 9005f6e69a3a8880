#include <cmath>
#include <numeric>
#include <vector>

#include <gtest/gtest.h>

#include "analysis/BootstrapIntervals.h"

namespace tulve {
namespace {

// Replicates 1, 2, ..., 100: every quantile is easy to follow by hand.
std::vector<double> OneToHundred()
{
    std::vector<double> v(100);
    std::iota(v.begin(), v.end(), 1.0);
    return v;
}

TEST(SortedQuantile, InterpolatesBetweenOrderStatistics)
{
    const std::vector<double> v{1, 2, 3, 4};
    EXPECT_EQ(SortedQuantile(v, 0.0), 1.0);
    EXPECT_EQ(SortedQuantile(v, 1.0), 4.0);
    EXPECT_EQ(SortedQuantile(v, 0.5), 2.5);
    EXPECT_DOUBLE_EQ(SortedQuantile(v, 0.1), 1.3);
    EXPECT_EQ(SortedQuantile({7}, 0.975), 7.0);
}

TEST(PercentileInterval, TakesTheQuantilesOfEachTail)
{
    // Positions 99 x 0.025 = 2.475 and 99 x 0.975 = 96.525 from 0.
    const BootstrapLimits limits = PercentileInterval(OneToHundred(), 0.025);
    EXPECT_TRUE(limits.Defined);
    EXPECT_DOUBLE_EQ(limits.Lower, 3.475);
    EXPECT_DOUBLE_EQ(limits.Upper, 97.525);
    const BootstrapLimits one = PercentileInterval({0.5}, 0.025);
    EXPECT_EQ(one.Lower, 0.5);
    EXPECT_EQ(one.Upper, 0.5);
}

TEST(JackknifeAcceleration, IsTheSkewnessOfTheLeaveOutFigures)
{
    // Mean 3, u = 2, 1, 0, -3: a = -18 / (6 x 14^1.5).
    EXPECT_NEAR(JackknifeAcceleration({1, 2, 3, 6}), -0.0572702661, 1e-10);
    // Mirrored figures have the opposite skewness; symmetric ones none.
    EXPECT_NEAR(JackknifeAcceleration({-1, -2, -3, -6}), 0.0572702661, 1e-10);
    EXPECT_EQ(JackknifeAcceleration({1, 2, 3}), 0.0);
    EXPECT_EQ(JackknifeAcceleration({4, 4, 4}), 0.0);
    EXPECT_TRUE(std::isnan(JackknifeAcceleration({-1e300, 1e300})));
}

// The points worked independently from z0 = Phi^-1(share) and
// Phi(z0 + (z0 + z) / (1 - a (z0 + z))).
TEST(BcaInterval, MovesThePercentilePointsByBiasAndAcceleration)
{
    struct Case
    {
        const char* name;
        double estimate;
        double acceleration;
        double lower;
        double upper;
    };
    const Case cases[] = {
        // Share 0.5, no acceleration: the percentile interval itself.
        {"unbiased", 50.5, 0.0, 3.475, 97.525},
        // Share 0.4: z0 = -0.253347, points 0.006819 and 0.926926.
        {"biased", 40.5, 0.0, 1.6750833424, 92.7656311879},
        // z0 = 0, a = 0.1: points 0.050631 and 0.992611.
        {"accelerated", 50.5, 0.1, 6.0124195449, 99.2684505286},
        {"both", 40.5, -0.05, 1.3022097478, 90.7366547004},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const BootstrapLimits limits =
            BcaInterval(OneToHundred(), c.estimate, c.acceleration, 0.025);
        ASSERT_TRUE(limits.Defined);
        EXPECT_NEAR(limits.Lower, c.lower, 1e-8);
        EXPECT_NEAR(limits.Upper, c.upper, 1e-8);
    }
}

TEST(BcaInterval, IsUndefinedWhereItsPointsAreNot)
{
    struct Case
    {
        const char* name;
        std::vector<double> replicates;
        double estimate;
        double acceleration;
        bool defined;
    };
    const Case cases[] = {
        {"every replicate above", OneToHundred(), 0.5, 0.0, false},
        {"every replicate below", OneToHundred(), 100.5, 0.0, false},
        // Every replicate ties the estimate: share 0.5, a zero-width interval.
        {"all tied", std::vector<double>(20, 0.0), 0.0, 0.0, true},
        // 1 - a (z0 + z) <= 0 folds the upper point over.
        {"acceleration folds", OneToHundred(), 50.5, 0.6, false},
        {"no acceleration", OneToHundred(), 50.5, std::nan(""), false},
        {"no replicates", {}, 0.0, 0.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BcaInterval(c.replicates, c.estimate, c.acceleration, 0.025).Defined, c.defined);
    }
}

// A component of 0 matched by half the resamples, a quarter on each side:
// ties count half, so the share below is 0.25 + 0.5 x 0.5 = 0.5, z0 = 0 and
// the interval is the percentile one. Counting ties as below (or above) would
// move it.
TEST(BcaInterval, TiesWithTheEstimateCountHalf)
{
    std::vector<double> v(100, 0.0);
    for (std::size_t i = 0; i < 25; ++i) {
        v[i] = -1.0;
        v[75 + i] = static_cast<double>(i + 1);
    }
    const BootstrapLimits limits = BcaInterval(v, 0.0, 0.0, 0.025);
    const BootstrapLimits percentile = PercentileInterval(v, 0.025);
    ASSERT_TRUE(limits.Defined);
    EXPECT_NEAR(limits.Lower, percentile.Lower, 1e-9);
    EXPECT_NEAR(limits.Upper, percentile.Upper, 1e-9);
}

} // namespace
} // namespace tulve
