#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "analysis/AnalysisResults.h"
#include "analysis/ClassicalAnova.h"
#include "analysis/RobustAnova.h"
#include "support/Datasets.h"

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

// Against Median on magnitudes with the values that make orderings differ:
// zeros, ties, infinities, subnormals and not-a-number, odd and even counts.
TEST(Median, OfMagnitudesAgreesWithMedian)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const float tiny = std::numeric_limits<float>::denorm_min();
    const std::vector<std::vector<float>> cases = {
        {0.0f},
        {3, 1, 2},
        {0, 0, 0, 5},
        {inf, 1, inf, 2},
        {tiny, 0, 2 * tiny},
        {nan, 1, 2},
        {nan, 1, nan, 2},
        {nan, nan, 1},
        {nan, inf, 1, 0},
        {1e-30f, 1e30f, 0.5f, 0.25f, 0.5f, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c));
        std::vector<float> plain = c, magnitudes = c;
        const double expected = Median(plain);
        const double got = MedianOfMagnitudes(magnitudes);
        if (std::isnan(expected))
            EXPECT_TRUE(std::isnan(got));
        else
            EXPECT_EQ(got, expected);
    }
    std::vector<float> empty;
    EXPECT_THROW(MedianOfMagnitudes(empty), std::invalid_argument);
}

RobustConvergence Robust(NestedDataset data, AnovaFigures& robust,
                         const IterationLimits& limits = {}, double factor = kDefaultOutlierFactor)
{
    AnalysisResults results;
    ComputeClassicalAnova(data, results.Classical);
    return ComputeRobustAnova(data, results.Classical, factor, kConsistencyConstant, robust,
                              limits);
}

// The iteration with no cycle test, as designed; bounded so that a test ends.
IterationLimits PlainLoop()
{
    IterationLimits plain;
    plain.MaxPasses = 100'000;
    plain.DetectCycles = false;
    return plain;
}

std::string Trimmed(std::string text)
{
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

// The robust block as the report prints it: mean; standard deviations and
// percentages of Geochemical, Sampling, Analysis, Measurement; uncertainties
// of Sampling, Analysis, Measurement.
std::vector<std::string> RobustTexts(const AnovaFigures& robust)
{
    std::vector<std::string> texts{robust.MeanText};
    for (const auto* column : {&robust.StandardDeviationText, &robust.PercentageVarianceText})
        for (const std::string& text : *column)
            texts.push_back(Trimmed(text));
    for (std::size_t level = 1; level < 4; ++level)
        texts.push_back(Trimmed(robust.RelativeUncertaintyText[level]));
    return texts;
}

// Sigma comes back to its value of two passes before while the locations are
// still moving; the designed loop then ends by its own test, later.
TEST(RobustAnova, SigmaReturningAloneIsNoCycle)
{
    struct Case
    {
        const char* name;
        NestedDataset data;
        double factor;
        std::size_t stage;
        long long passes;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {"analysis sigma alternates, then settles",
         MakeDataset(4, 4, 4,
                     {23.9558f,   23.2844f,  24.2549f,   23.736f,     7.02517f,    5.95081f,
                      7.41497f,   7.51975f,  0.244682f,  -1.59392f,   -0.713107f,  -0.657396f,
                      6.81169f,   4.62775f,  5.64503f,   4.66436f,    -0.0745979f, -0.186776f,
                      -0.363558f, 0.544118f, 2.41652f,   5.20011f,    3.20303f,    -1.56844f,
                      -1.16808f,  -2.46309f, -3.20811f,  -1.36684f,   1.40181f,    1.82349f,
                      0.746931f,  1.31388f,  -1.23681f,  -1.46201f,   -1.56481f,   -1.47658f,
                      2.98339f,   3.09876f,  4.08311f,   4.17671f,    1.93404f,    1.39564f,
                      1.68264f,   4.4282f,   -0.209141f, 3.01926f,    9.69144f,    0.0896036f,
                      0.0797144f, 2.26199f,  0.654084f,  -0.0524741f, -4.77641f,   -1.56692f,
                      -5.20327f,  -4.13473f, -2.5702f,   -1.00567f,   0.244166f,   0.551267f,
                      -0.781304f, -2.22909f, -1.45193f,  -2.61997f}),
         1.5,
         0,
         63,
         {"1.681407", "3.4389994", "2.5768034", "0.94078511", "2.7431719", "61.114586", "34.31178",
          "4.5736354", "38.885414", "306.50562", "111.90451", "326.29482"}},
        {"geochemical sigma returns once",
         MakeDataset(6, 2, 2,
                     {2.4116f,    2.45641f,  -0.457688f, -0.420974f, -6.53865f, -6.53007f,
                      -0.559387f, -0.60107f, 2.39059f,   2.39059f,   2.39059f,  2.39059f,
                      3.58739f,   3.58739f,  3.58739f,   3.58739f,   5.46624f,  5.46624f,
                      5.46624f,   5.46624f,  -5.14784f,  -5.14784f,  -5.14784f, -5.14784f}),
         2.0,
         2,
         6,
         {"0.62273711", "4.4528718", "2.1629817", "0.016629579", "2.1630456", "80.908318",
          "19.090553", "0.0011284317", "19.091681", "694.6693", "5.3408022", "694.68982"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AnovaFigures guarded;
        const RobustConvergence convergence = Robust(c.data, guarded, {}, c.factor);
        for (StageEnd end : convergence.End)
            EXPECT_EQ(end, StageEnd::Converged);
        EXPECT_EQ(convergence.Passes[c.stage], c.passes);
        EXPECT_EQ(RobustTexts(guarded), c.texts);

        AnovaFigures plain;
        EXPECT_EQ(Robust(c.data, plain, PlainLoop(), c.factor), convergence);
        EXPECT_EQ(plain, guarded);
    }
}

// Datasets on which the designed end test never fires: the whole state of one
// stage repeats, after 2 passes or after more.
TEST(RobustAnova, RepeatedStateEndsAsACycle)
{
    struct Case
    {
        const char* name;
        NestedDataset data;
        double factor;
        std::size_t stage;
        long long period;
    };
    const Case cases[] = {
        {"analysis level",
         MakeDataset(2, 2, 2, {7.5f, 9.95f, 1.86f, 2.64f, 4.56f, 7.57f, 0.59f, 3.27f}), 1.5, 0, 2},
        {"sampling level",
         MakeDataset(2, 2, 2, {1.28f, 0.52f, 6.06f, 4.03f, 3.36f, 5.28f, 4.34f, 4.67f}), 1.5, 1, 2},
        {"geochemical level",
         MakeDataset(10, 2, 2,
                     {4.99f, 6.58f, 8.85f, 3.42f, 6.22f, 3.77f, 3.88f, 8.28f, 4.28f, 4.76f,
                      0.57f, 9.22f, 3.49f, 2.08f, 3.09f, 8.87f, 5.54f, 3.88f, 2.36f, 0.7f,
                      0.1f,  0.3f,  7.11f, 3.54f, 0.97f, 8.89f, 5.8f,  2.65f, 0.16f, 0.95f,
                      4.82f, 1.39f, 1.38f, 5.8f,  1.18f, 2.35f, 6.01f, 0.37f, 4.57f, 2.34f}),
         1.5, 2, 2},
        {"sampling level, six passes round",
         MakeDataset(5, 4, 3,
                     {-2.8f,  -2.98f, -2.81f, 0.9f,  0.73f,  0.8f,   0.79f,  0.8f,  0.94f,  2.8f,
                      3.0f,   2.82f,  -2.3f,  -2.7f, -2.59f, 4.75f,  4.66f,  4.5f,  -6.23f, -6.33f,
                      -6.5f,  5.8f,   5.74f,  5.9f,  -0.51f, -0.55f, -0.54f, -5.4f, -5.29f, -5.3f,
                      -1.2f,  -1.26f, -1.37f, -3.1f, -2.7f,  -2.9f,  4.5f,   4.53f, 4.41f,  -0.51f,
                      -0.45f, -0.43f, -0.86f, -0.7f, -0.75f, 2.04f,  2.05f,  1.9f,  -0.52f, -0.54f,
                      -0.4f,  2.86f,  2.66f,  2.6f,  -2.8f,  -2.8f,  -2.8f,  1.08f, 1.01f,  1.1f}),
         3.0, 1, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AnovaFigures robust;
        const RobustConvergence guarded = Robust(c.data, robust, {}, c.factor);
        EXPECT_EQ(guarded.End[c.stage], StageEnd::Cycle);
        EXPECT_EQ(guarded.Period[c.stage], c.period);
        EXPECT_LT(guarded.Passes[c.stage], 4 * c.period + 10) << "a cycle ends within a few rounds";
        EXPECT_TRUE(std::isfinite(robust.StandardDeviation[c.stage == 0   ? 2
                                                           : c.stage == 1 ? 1
                                                                          : 0]));

        // The plain loop agrees on every stage before, and never ends this one.
        AnovaFigures unused;
        const RobustConvergence plain = Robust(c.data, unused, PlainLoop(), c.factor);
        for (std::size_t stage = 0; stage < c.stage; ++stage) {
            EXPECT_EQ(plain.End[stage], guarded.End[stage]);
            EXPECT_EQ(plain.Passes[stage], guarded.Passes[stage]);
        }
        EXPECT_EQ(plain.End[c.stage], StageEnd::PassLimit);
    }
}

// Values at the single-precision limit overflow the sums: a sigma that is not a
// number can satisfy no end test, so its stage stops at once instead of
// running to the pass bound.
TEST(RobustAnova, SigmaNotANumberEndsTheStageAtOnce)
{
    const float top = std::numeric_limits<float>::max();
    const NestedDataset overflow = MakeDataset(2, 2, 2, {top, top, top, top, top, top, top, top});
    struct Case
    {
        const char* name;
        double factor;
        std::array<StageEnd, 3> ends;
        std::array<long long, 3> passes;
    };
    const Case cases[] = {
        // An infinite sigma is a number: stage 1 ends by its test, and its
        // means become not a number, so the later stages start from one.
        {"from the start",
         1.5,
         {StageEnd::Converged, StageEnd::NotANumber, StageEnd::NotANumber},
         {1, 0, 0}},
        // Limits of 0 x infinity: the first pass makes sigma not a number.
        {"after a pass",
         0.0,
         {StageEnd::NotANumber, StageEnd::NotANumber, StageEnd::NotANumber},
         {1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AnovaFigures robust;
        const RobustConvergence convergence = Robust(overflow, robust, {}, c.factor);
        EXPECT_EQ(convergence.End, c.ends);
        EXPECT_EQ(convergence.Passes, c.passes);
        EXPECT_EQ(convergence.Period, (std::array<long long, 3>{}));
        EXPECT_EQ(robust.MeanText, "NAN");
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
