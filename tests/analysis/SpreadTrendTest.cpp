/*
 * Checks the straight line fitted to the spread within sites against their concentration, and the
 * verdict drawn from it. Sites builds data whose means and spreads are known in advance,
 * ComputeSpreadTrend turns them into a Sampling and an Analysis line, and the tests compare slope,
 * intercept, intervals and verdict. Designs that allow no interval, or no line, come last.
 */
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "analysis/SpreadTrend.h"
#include "dataset/NestedDataset.h"

namespace tulve {
namespace {

// Sites of 2 samples x 2 analyses: sample means mean +- half, analyses
// +- within about them.
NestedDataset Sites(const std::vector<double>& means, const std::vector<double>& halves,
                    double within = 0.25)
{
    NestedDataset d;
    d.Resize(static_cast<int>(means.size()), 2, 2);
    // For a mean of 10, a half of 0.75 and a within of 0.25, the first sample gets 11.0 and 10.5,
    // the second 9.5 and 9.0.
    for (std::size_t i = 0; i < means.size(); ++i)
        for (int j = 0; j < 2; ++j)
            for (int k = 0; k < 2; ++k)
                d.SetValue(static_cast<int>(i), j, k,
                           static_cast<float>(means[i] + (j ? -halves[i] : halves[i]) +
                                              (k ? -within : within)));
    return d;
}

// The least-squares line and its intervals against figures worked by hand
// (t = 3.182446 on 3 degrees of freedom): spreads sqrt 2 x (0.75, 1.5, 2, 3,
// 3.5) at the means 10 to 50.
TEST(SpreadTrend, LineAndIntervalsOfATextbookFixture)
{
    const SpreadTrend trend =
        ComputeSpreadTrend(Sites({10, 20, 30, 40, 50}, {0.75, 1.5, 2, 3, 3.5}));
    const SpreadLine& line = trend.Sampling;
    ASSERT_EQ(line.X.size(), 5u);
    EXPECT_DOUBLE_EQ(line.X[2], 30.0);
    // The sample means 10.75 and 9.25 differ by 1.5, and 1.5 / sqrt 2 equals 0.75 x sqrt 2.
    EXPECT_DOUBLE_EQ(line.Y[0], 0.75 * std::sqrt(2.0)) << "|d| / sqrt 2 for two samples";
    // Without the factor sqrt 2, the slope is 70 / 1000 = 0.07 and the intercept 2.15 - 0.07 x 30
    // = 0.05.
    EXPECT_NEAR(line.Slope, 0.09899494936611666, 1e-12);
    EXPECT_NEAR(line.Intercept, 0.07071067811865461, 1e-10);
    ASSERT_TRUE(line.SlopeLower && line.InterceptLower);
    EXPECT_NEAR(*line.SlopeLower, 0.08062108705574264, 1e-9);
    EXPECT_NEAR(*line.SlopeUpper, 0.11736881167649069, 1e-9);
    EXPECT_NEAR(*line.InterceptLower, -0.5386813942129777, 1e-8);
    EXPECT_NEAR(*line.InterceptUpper, 0.6801027504502869, 1e-8);
    // Every site's analyses differ alike: a flat line, no trend.
    EXPECT_NEAR(trend.Analysis.Slope, 0.0, 1e-7);
    EXPECT_NEAR(trend.Analysis.Y[4], 0.25 * std::sqrt(2.0), 1e-6);
    EXPECT_FALSE(trend.Analysis.Proportional);
}

TEST(SpreadTrend, VerdictOnlyForSpreadProportionalToPositiveData)
{
    struct Case
    {
        const char* name;
        std::vector<double> means, halves;
        double within;
        bool proportional;
    };
    // The lowest mean decides the last case: 0.75 - 0.03 - 0.25 = 0.47 is above 0, but with a
    // within of 0.8 the lowest value is -0.08.
    const std::vector<double> means = {0.75, 10, 20, 30, 40, 50};
    const Case cases[] = {
        {"proportional", means, {0.03, 0.75, 1.5, 2, 3, 3.5}, 0.25, true},
        {"the same spread everywhere", means, {1.5, 1.6, 1.4, 1.5, 1.55, 1.45}, 0.25, false},
        {"spread with an offset", means, {5.1, 5.5, 6, 6.5, 7.1, 7.4}, 0.25, false},
        {"proportional but one value below 0", means, {0.03, 0.75, 1.5, 2, 3, 3.5}, 0.8, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SpreadTrend trend = ComputeSpreadTrend(Sites(c.means, c.halves, c.within));
        EXPECT_EQ(trend.Sampling.Proportional, c.proportional);
        EXPECT_EQ(trend.Verdict, c.proportional ? kProportionalSpreadVerdict : "");
    }
}

TEST(SpreadTrend, TwoSitesOrOneConcentrationHaveNoIntervals)
{
    // Two points fix a line exactly and leave no degrees of freedom for an interval.
    EXPECT_FALSE(ComputeSpreadTrend(Sites({10, 20}, {1, 2})).Sampling.SlopeLower);
    // With equal means the concentrations have no spread, so a slope cannot be determined.
    const SpreadTrend flat = ComputeSpreadTrend(Sites({10, 10, 10}, {1, 2, 3}));
    EXPECT_FALSE(flat.Sampling.SlopeLower);
    EXPECT_EQ(flat.Verdict, "");
    // A value that is not finite gives no line rather than a made-up one.
    NestedDataset infinite = Sites({10, 20, 30}, {1, 2, 3});
    infinite.SetValue(1, 0, 0, std::numeric_limits<float>::infinity());
    const SpreadTrend huge = ComputeSpreadTrend(infinite);
    EXPECT_TRUE(std::isnan(huge.Sampling.Slope));
    EXPECT_FALSE(huge.Sampling.SlopeLower);
    EXPECT_EQ(huge.Verdict, "");
}

} // namespace
} // namespace tulve
