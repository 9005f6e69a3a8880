#include "Datasets.h"

#include "analysis/AnalysisResults.h"
#include "analysis/ClassicalAnova.h"
#include "analysis/RobustAnova.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tulve {
namespace {

using test::MakeDataset;

TEST(Median, MiddleValueOrMeanOfTheTwoMiddleOnes)
{
    struct Case
    {
        std::vector<float> values;
        double median;
    };
    const Case cases[] = {
        {{5, 1, 3}, 3.0},
        {{4, 1, 3, 2}, 2.5},
        {{7}, 7.0},
        {{2, 2, 2, 9}, 2.0},
        {{1e30f, -1e30f}, 0.0},
        {{0.1f, 0.2f}, (static_cast<double>(0.1f) + 0.2f) * 0.5},
    };
    for (Case c : cases) {
        SCOPED_TRACE(c.values.size());
        EXPECT_EQ(Median(c.values), c.median);
    }
}

TEST(Median, NotANumberSortsLastInsteadOfBreakingTheSort)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<float> values{nan, 3, nan, 1, 2};
    EXPECT_EQ(Median(values), 3.0);
    std::vector<float> empty;
    EXPECT_THROW(Median(empty), std::invalid_argument);
}

RobustConvergence Robust(NestedDataset data, AnovaFigures& robust,
                         const IterationLimits& limits = {})
{
    AnalysisResults results;
    ComputeClassicalAnova(data, results.Classical);
    return ComputeRobustAnova(data, results.Classical, kDefaultOutlierFactor, kConsistencyConstant,
                              robust, limits);
}

// Datasets on which the designed end test never fires: sigma alternates
// between two neighbouring floats at one level for ever.
TEST(RobustAnova, AlternatingSigmaEndsAsACycle)
{
    struct Case
    {
        const char* name;
        NestedDataset data;
        std::size_t stage;
    };
    const Case cases[] = {
        {"analysis level",
         MakeDataset(2, 2, 2, {7.5f, 9.95f, 1.86f, 2.64f, 4.56f, 7.57f, 0.59f, 3.27f}), 0},
        {"sampling level",
         MakeDataset(2, 2, 2, {1.28f, 0.52f, 6.06f, 4.03f, 3.36f, 5.28f, 4.34f, 4.67f}), 1},
        {"geochemical level",
         MakeDataset(10, 2, 2,
                     {4.99f, 6.58f, 8.85f, 3.42f, 6.22f, 3.77f, 3.88f, 8.28f, 4.28f, 4.76f,
                      0.57f, 9.22f, 3.49f, 2.08f, 3.09f, 8.87f, 5.54f, 3.88f, 2.36f, 0.7f,
                      0.1f,  0.3f,  7.11f, 3.54f, 0.97f, 8.89f, 5.8f,  2.65f, 0.16f, 0.95f,
                      4.82f, 1.39f, 1.38f, 5.8f,  1.18f, 2.35f, 6.01f, 0.37f, 4.57f, 2.34f}),
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AnovaFigures robust;
        const RobustConvergence convergence = Robust(c.data, robust);
        EXPECT_EQ(convergence.End[c.stage], StageEnd::Cycle);
        EXPECT_LT(convergence.Passes[c.stage], 20);
        EXPECT_TRUE(std::isfinite(robust.StandardDeviation[c.stage == 0   ? 2
                                                           : c.stage == 1 ? 1
                                                                          : 0]));
    }
}

TEST(RobustAnova, SlowDecayStopsAtTheBoundAndOnlyThere)
{
    // Most residuals are exactly 0 (13 of 40 samples differ by 1 between their
    // analyses), so sigma shrinks by a small factor in each pass.
    std::initializer_list<float> values = {
        10, 11, 10, 11, 10, 11, 10, 11, 10, 11, 10, 11, 10, 11, 10, 11, 10, 11, 10, 11,
        10, 11, 10, 11, 10, 11, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10,
        10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10,
        10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10};
    const NestedDataset data = MakeDataset(20, 2, 2, values);

    AnovaFigures designed;
    const RobustConvergence free = Robust(data, designed);
    ASSERT_EQ(free.End[0], StageEnd::Converged);
    ASSERT_GT(free.Passes[0], 1000);

    AnovaFigures capped;
    const RobustConvergence byPasses = Robust(data, capped, {1'000'000'000, 100});
    EXPECT_EQ(byPasses.End[0], StageEnd::PassLimit);
    EXPECT_EQ(byPasses.Passes[0], 100);

    const RobustConvergence byVisits = Robust(data, capped, {80 * 250, 1'000'000});
    EXPECT_EQ(byVisits.End[0], StageEnd::PassLimit);
    EXPECT_EQ(byVisits.Passes[0], 250);

    // A bound the designed loop stays inside changes nothing.
    AnovaFigures roomy;
    const RobustConvergence loose = Robust(data, roomy, {80 * (free.Passes[0] + 1), 1'000'000});
    EXPECT_EQ(loose, free);
    EXPECT_EQ(roomy, designed);
}

} // namespace
} // namespace tulve
