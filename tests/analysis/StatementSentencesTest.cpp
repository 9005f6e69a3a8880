/*
 * Fills uncertainty statements by hand and checks the sentences and fitness verdicts drawn from
 * them, so no analysis of variance or bootstrap runs here. BlockSentences words one block, the
 * robust one when its flag is true and the classical one when it is false. JudgeFitness works out
 * the verdicts, and FitnessSentence words them after they have been stored in the block. Whole
 * strings are compared, so a change of rounding or wording shows up here.
 */
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "analysis/BlockStatements.h"
#include "analysis/StatementSentences.h"
#include "support/Levels.h"

namespace tulve {
namespace {

using test::A;
using test::G;
using test::M;
using test::S;

// The first pair limits s, the second the uncertainty derived from it. Tests that want no interval
// use a default StatementInterval instead, which reads as "no 95 % CI".
StatementInterval Limits(double lower, double upper, double uLower, double uUpper)
{
    StatementInterval interval;
    interval.Method = IntervalMethod::BootstrapBca;
    interval.Defined = true;
    interval.Lower = lower;
    interval.Upper = upper;
    interval.UncertaintyLower = uLower;
    interval.UncertaintyUpper = uUpper;
    return interval;
}

// A robust block whose Measurement level reads as the example sentence of a
// laboratory report: s = 359.8 around 4412.6, nu_eff = 8.64.
UncertaintyStatement Example()
{
    UncertaintyStatement statement;
    BlockStatement& b = statement.Robust;
    b.Mean = 4412.6;
    LevelStatement& m = b.Levels[M];
    // These figures hang together: 2 x 359.8 = 719.6 is 16.31 % of 4412.6, and 2.2814 x 359.8 =
    // 820.9 is 18.6 % of it. Changing s or the mean means recomputing them.
    m.StandardDeviation = 359.8;
    m.Uncertainty = 16.31;
    m.Intervals = {Limits(270, 545, 12.24, 24.7)};
    m.DegreesOfFreedom = 8.6449;
    m.CoverageFactor = 2.2814;
    m.UncertaintyT = 18.6;
    m.ExpandedK2 = 719.6;
    m.ExpandedT = 820.9;
    LevelStatement& s = b.Levels[S];
    s.StandardDeviation = 200;
    s.Uncertainty = 9.065;
    s.Intervals = {Limits(0, 300, 0, 13.6)};
    // With fewer than 1 degree of freedom CoverageFactor stays unset, and the sentence has to give
    // the reason instead of a k.
    s.DegreesOfFreedom = 0.3125;
    s.ExpandedK2 = 400;
    LevelStatement& a = b.Levels[A];
    a.Zero = true;
    a.Uncertainty = 0;
    a.Intervals = {StatementInterval{}};
    a.ExpandedK2 = 0;
    return statement;
}

TEST(StatementSentences, RoundedAsTheGumAdvises)
{
    UncertaintyStatement statement = Example();
    // Uncertainties and their limits keep two significant digits (16.31 becomes 16, 9.065 becomes
    // 9.1), k keeps three (2.2814 becomes 2.28).
    EXPECT_EQ(
        BlockSentences(statement, true),
        "Measurement uncertainty (robust): U\u2032 = 16 % (95 % CI 12 % to 25 %), k = 2; with "
        "k = 2.28 from \u03bd_eff = 8.6, U\u2032 = 19 %. "
        "Sampling uncertainty (robust): U\u2032 = 9.1 % (95 % CI 0 % to 14 %), k = 2; no "
        "t-based k (\u03bd_eff = 0.31 < 1). "
        "Analysis uncertainty (robust): U\u2032 = 0 % (no 95 % CI), k = 2; no t-based k (the "
        "component is estimated as 0).");
    // The mean is quoted once a unit is set, rounded to the last digit of its U: 719.6 gives 720,
    // so 4412.6 gives 4410.
    statement.Unit = "mg/kg";
    const std::string withUnit = BlockSentences(statement, true);
    EXPECT_NE(withUnit.find("U\u2032 = 19 %; mean 4410 \u00b1 720 mg/kg (k = 2). Sampling"),
              std::string::npos)
        << withUnit;
    // U = 400 ends in the tens, so the mean does too; a U of 0 quotes no mean.
    EXPECT_NE(withUnit.find("< 1); mean 4410 \u00b1 400 mg/kg (k = 2). Analysis"),
              std::string::npos)
        << withUnit;
    // The phrase is 33 characters long, so a match shows that no mean follows it.
    EXPECT_EQ(withUnit.substr(withUnit.size() - 33), "the component is estimated as 0).");
}

TEST(StatementSentences, LogScaleQuotesTheFactorAndTheRange)
{
    UncertaintyStatement statement;
    statement.Scale = StatementScale::Log;
    statement.Unit = "mg/kg";
    BlockStatement& b = statement.Classical;
    b.Mean = std::log(40.0);
    b.GeometricMean = 40.0;
    LevelStatement& m = b.Levels[M];
    m.Uncertainty = 1.1634;
    m.Intervals = {Limits(0.06, 0.1, 1.127, 1.2214)};
    m.DegreesOfFreedom = 30;
    m.CoverageFactor = 2.042;
    m.UncertaintyT = 1.1668;
    m.RangeLower = 40.0 / 1.1634;
    m.RangeUpper = 40.0 * 1.1634;
    const std::string text = BlockSentences(statement, false);
    // Cutting at ". " keeps the first sentence whole, since the decimal points in figures such as
    // 1.16 have no space after them.
    EXPECT_EQ(text.substr(0, text.find(". ") + 1),
              "Measurement uncertainty factor (classical, ln x): F_U = 1.16 (95 % CI 1.13 to "
              "1.22), k = 2; with k = 2.04 from \u03bd_eff = 30, F_U = 1.17; geometric mean 40.0 "
              "mg/kg, range 34.4 to 46.5 mg/kg (k = 2).");
}

// s_G = 4, s_S = s_A = 1: the measurement variance is 2 / 18 of the total,
// and 4 / 20 = 20 % with s_M at its upper limit 2, just meeting the guide.
TEST(FitnessForPurpose, SharesAndVerdictsOnTheEstimateAndTheUpperLimit)
{
    BlockStatement b;
    b.Levels[G].StandardDeviation = 4;
    b.Levels[S].StandardDeviation = 1;
    b.Levels[A].StandardDeviation = 1;
    b.Levels[M].StandardDeviation = std::sqrt(2.0);
    b.Levels[M].Uncertainty = 15;
    // The uncertainty of 15 lies under the target of 20 but its upper limit of 25 does not, so the
    // two target verdicts must differ.
    b.Levels[M].Intervals = {Limits(1, 2, 10, 25)};
    const FitnessForPurpose f = JudgeFitness(b, StatementScale::Linear, 20.0);
    EXPECT_DOUBLE_EQ(*f.MeasurementShare, 2.0 / 18.0);
    EXPECT_DOUBLE_EQ(*f.MeasurementShareUpper, 0.2);
    EXPECT_DOUBLE_EQ(*f.SamplingShareOfMeasurement, 0.5);
    EXPECT_EQ(f.Met, true);
    EXPECT_EQ(f.MetAtUpperLimit, true);
    EXPECT_EQ(f.Target, 20.0);
    EXPECT_EQ(f.TargetMet, true);
    EXPECT_EQ(f.TargetMetAtUpperLimit, false);

    // No interval, no target, or the log scale: those verdicts are not given.
    b.Levels[M].Intervals = {StatementInterval{}};
    const FitnessForPurpose bare = JudgeFitness(b, StatementScale::Linear, std::nullopt);
    EXPECT_FALSE(bare.MeasurementShareUpper);
    EXPECT_FALSE(bare.MetAtUpperLimit);
    EXPECT_FALSE(bare.Target);
    EXPECT_FALSE(bare.TargetMet);
    EXPECT_FALSE(JudgeFitness(b, StatementScale::Log, 20.0).TargetMet);

    UncertaintyStatement statement;
    // By now b has lost its interval; the upper-limit figures in the sentence come from the
    // verdicts stored in f.
    statement.Robust = b;
    statement.Robust.Fitness = f;
    EXPECT_EQ(FitnessSentence(statement, true),
              "Fitness for purpose (robust): the measurement variance is 11 % of the total (20 % "
              "at the upper limit of s_M), sampling 50 % of the measurement variance; at most 20 "
              "% of the total: met (at the upper limit: met); target U\u2032 \u2264 20 %: met (at "
              "the upper limit: not met).");
}

} // namespace
} // namespace tulve
