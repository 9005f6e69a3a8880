#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include <gtest/gtest.h>

#include "analysis/AnalysisResults.h"
#include "analysis/AnalysisRun.h"
#include "analysis/FigureFormat.h"
#include "analysis/PrecisionCheck.h"
#include "analysis/PrecisionWarning.h"
#include "analysis/ResultsReport.h"
#include "dataset/TypedValueSums.h"
#include "files/ProjectFile.h"
#include "support/Datasets.h"
#include "support/ExampleProjects.h"
#include "support/Levels.h"

namespace tulve {
namespace {

using test::A;
using test::G;
using test::M;
using test::S;

struct Checked
{
    AnalysisResults Results;
    PrecisionCheck Check;
    std::string Report;
};

Checked Analyse(NestedDataset dataset)
{
    Checked out;
    std::ostringstream text;
    ResultsReport report;
    report.OpenReport(text);
    RunAnalysis(dataset, kDefaultOutlierFactor, kConsistencyConstant, out.Results, report, {});
    out.Check = CheckPrecision(dataset, out.Results);
    out.Report = text.str();
    return out;
}

const std::string kNdSurvey = "nd-isotope-8x2x2.prj";

// A project text as tulve-cli meets it: read with its values as typed, run,
// and checked against those.
Checked AnalyseText(const std::string& text)
{
    std::istringstream in(text);
    TypedValueSums typed;
    Expected<NestedDataset> read = ReadProjectFile(in, "survey.prj", &typed);
    if (!read) {
        ADD_FAILURE() << read.error().Message;
        return {};
    }
    Checked out;
    std::ostringstream report;
    ResultsReport writer;
    writer.OpenReport(report);
    RunAnalysis(read.value(), kDefaultOutlierFactor, kConsistencyConstant, out.Results, writer, {});
    out.Check = CheckPrecision(read.value(), out.Results, typed);
    out.Report = report.str();
    return out;
}

// A project of `sites` x `samples` x `analyses` whose value v (in file order)
// is the text value(v).
template <typename ValueText>
std::string ProjectText(int sites, int samples, int analyses, ValueText value)
{
    std::string text = std::to_string(sites) + "\n" + std::to_string(samples) + "\n" +
                       std::to_string(analyses) + "\n";
    int v = 0;
    for (int i = 0; i < sites; ++i) {
        text += "S" + std::to_string(i + 1);
        for (int n = 0; n < samples * analyses; ++n)
            text += " " + value(v++);
        text += "\n";
    }
    return text;
}

TEST(TrustworthyDigits, CountsDigitsWithinHalfAUnitOfTheLast)
{
    struct Case
    {
        double weight;
        double error;
        int digits;
    };
    const Case cases[] = {
        {1.0, 0.0, 8},     // exact: all printed digits
        {1.0, 1e-12, 8},   // never more than the report prints
        {1.0, 0.5e-3, 4},  // half a unit in the 4th digit
        {1.0, 0.51e-3, 3}, // a little more
        {9.99, 0.5e-3, 4}, // the leading digit's place decides, not its value
        {10.0, 0.5e-3, 5}, // an exact power of ten starts a new place
        {3.9949578e-6, 5.0258e-9, 2},
        {2.2775948e-5, 5.0258e-9, 3}, // the same error weighed against a total
        {1.0, 2.0, 0},
        {0.0, 1e-9, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.weight << " / " << c.error);
        EXPECT_EQ(TrustworthyDigits(c.weight, c.error), c.digits);
    }
}

TEST(PrecisionCheck, NdSurveyLosesDigitsInBothBlocks)
{
    const Checked run = Analyse(test::TestDataProject(kNdSurvey));
    const BlockDigits& classical = run.Check.Classical;
    // The double computation from the typed 7-digit values.
    ASSERT_TRUE(classical.StandardDeviation[A].DoubleValue);
    ASSERT_TRUE(classical.StandardDeviation[S].DoubleValue);
    EXPECT_EQ(FormatFigure(*classical.StandardDeviation[A].DoubleValue, 6), "3.99496E-006");
    EXPECT_EQ(FormatFigure(*classical.StandardDeviation[S].DoubleValue, 6), "1.24906E-005");
    EXPECT_EQ(classical.StandardDeviation[A].Digits, 3);
    EXPECT_EQ(classical.StandardDeviation[S].Digits, 3);
    EXPECT_GE(classical.Mean.Digits, 7) << "the mean itself is sound";

    // Values 0.51 apart from 0 carry 2^-25 of storage error, against a robust
    // total of 2.3E-005: 3 digits.
    const BlockDigits& robust = run.Check.Robust;
    for (std::size_t level : {G, S, A, M}) {
        EXPECT_EQ(robust.StandardDeviation[level].Digits, 3) << level;
        EXPECT_FALSE(robust.StandardDeviation[level].DoubleValue);
    }
    EXPECT_GE(robust.Mean.Digits, 7);

    const std::string warning = PrecisionWarning(run.Results, run.Check);
    for (const char* named : {"classical Analysis standard deviation 3",
                              "classical Sampling standard deviation 3", "for instance 0.51263,"})
        EXPECT_NE(warning.find(named), std::string::npos) << named << "\n" << warning;
    EXPECT_EQ(warning.find('\n'), std::string::npos);
}

TEST(PrecisionCheck, SubtractingTheSuggestedConstantRestoresTheDigits)
{
    const Checked nd = Analyse(test::TestDataProject(kNdSurvey));
    EXPECT_EQ(FormatFigure(SuggestedOffset(nd.Results)), "0.51263");
    // The same survey as typed with 0.51263 subtracted from every value.
    const Checked shifted = Analyse(test::TestDataProject("nd-isotope-shifted-8x2x2.prj"));
    EXPECT_EQ(PrecisionWarning(shifted.Results, shifted.Check), "");
    EXPECT_EQ(shifted.Results.Classical.StandardDeviationText[A], "3.9949582E-006 ");
    EXPECT_GE(shifted.Check.Robust.StandardDeviation[A].Digits, 7);
}

TEST(PrecisionCheck, ExamplesGiveNoWarning)
{
    int examples = 0;
    for (const auto& entry : std::filesystem::directory_iterator(TULVE_EXAMPLES_DIR)) {
        if (entry.path().extension() != ".prj")
            continue;
        SCOPED_TRACE(entry.path().string());
        ++examples;
        const Checked run = Analyse(test::ExampleProject(entry.path().filename().string()));
        EXPECT_EQ(LowFigures(run.Check), std::vector<LowFigure>{});
    }
    EXPECT_GE(examples, 3);
    const Checked worked = Analyse(test::WorkedExample());
    EXPECT_EQ(PrecisionWarning(worked.Results, worked.Check), "");
    EXPECT_EQ(worked.Check.Classical.SumOfSquares[G].Digits, 8) << "200 exactly";
}

// Surveys as labs type them: 3 to 5 significant digits, a spread of a few per
// cent split between the levels in various ways.
TEST(PrecisionCheck, OrdinarySurveysGiveNoWarning)
{
    struct Survey
    {
        int sites, samples, analyses;
        double mean, spread;
        int digits;
        double shareG, shareS; // of the variance; Analysis takes the rest
    };
    const Survey surveys[] = {
        {12, 3, 2, 41.2, 0.03, 3, 0.6, 0.3},      {40, 2, 2, 47.4, 0.05, 3, 0.5, 0.1},
        {200, 4, 3, 0.0457, 0.05, 4, 0.2, 0.3},   {500, 2, 2, 87654, 0.01, 5, 0.9, 0.09},
        {32000, 2, 2, 1234.5, 0.03, 5, 0.6, 0.3}, {30, 2, 2, 5.5, 0.02, 3, 0.98, 0.019},
    };
    std::uint64_t state = 42;
    auto gauss = [&state] {
        double sum = -6;
        for (int n = 0; n < 12; ++n) {
            state = state * 6364136223846793005u + 1442695040888963407u;
            sum += static_cast<double>(state >> 11) / 9007199254740992.0;
        }
        return sum;
    };
    for (const Survey& s : surveys) {
        SCOPED_TRACE(testing::Message()
                     << s.sites << "x" << s.samples << "x" << s.analyses << " about " << s.mean);
        const double sd = s.mean * s.spread;
        NestedDataset d;
        d.Resize(s.sites, s.samples, s.analyses);
        for (int i = 0; i < s.sites; ++i) {
            const double site = s.mean + sd * std::sqrt(s.shareG) * gauss();
            for (int j = 0; j < s.samples; ++j) {
                const double sample = site + sd * std::sqrt(s.shareS) * gauss();
                for (int k = 0; k < s.analyses; ++k) {
                    const double value = sample + sd * std::sqrt(1 - s.shareG - s.shareS) * gauss();
                    char typed[32];
                    std::snprintf(typed, sizeof typed, "%.*g", s.digits, value);
                    d.SetValue(i, j, k, std::strtof(typed, nullptr));
                }
            }
        }
        const Checked run = Analyse(std::move(d));
        EXPECT_EQ(PrecisionWarning(run.Results, run.Check), "");
    }
}

TEST(PrecisionCheck, TinyComponentIsWeighedAgainstTheTotal)
{
    // Sites 100 apart, analyses only a few storage steps (6.1E-005 at 1000):
    // the Analysis standard deviation is poor beside itself, but holds its
    // digits as a part of the total.
    NestedDataset d = test::MakeDataset(3, 2, 2,
                                        {1000, 1000.0001f, 1010, 1010.0002f, 1100, 1100.0001f, 1090,
                                         1090.0002f, 1200, 1200.0001f, 1210, 1210.0002f});
    const Checked run = Analyse(std::move(d));
    const FigureDigits& analysis = run.Check.Classical.StandardDeviation[A];
    ASSERT_TRUE(analysis.Digits);
    ASSERT_TRUE(analysis.DoubleValue);
    EXPECT_LT(TrustworthyDigits(
                  *analysis.DoubleValue,
                  std::fabs(run.Results.Classical.StandardDeviation[A] - *analysis.DoubleValue)),
              kTrustworthyDigitsWanted)
        << "beside itself";
    EXPECT_GE(*analysis.Digits, kTrustworthyDigitsWanted);
    EXPECT_EQ(PrecisionWarning(run.Results, run.Check), "");
}

TEST(PrecisionCheck, ZeroAndNotANumberAreNotJudged)
{
    // All values equal: every spread is 0 and the percentages are 0 / 0.
    const Checked flat = Analyse(test::MakeDataset(2, 2, 2, {5, 5, 5, 5, 5, 5, 5, 5}));
    for (const BlockDigits* block : {&flat.Check.Classical, &flat.Check.Robust}) {
        for (std::size_t level : {G, S, A, M}) {
            EXPECT_FALSE(block->StandardDeviation[level].Digits) << level;
            EXPECT_FALSE(block->PercentageVariance[level].Digits) << level;
        }
        EXPECT_FALSE(block->TotalStandardDeviation.Digits);
        EXPECT_GE(block->Mean.Digits, 7) << "5 is judged and sound";
    }
    EXPECT_EQ(PrecisionWarning(flat.Results, flat.Check), "");

    // Sample means closer than the analyses allow: a Sampling deviation of 0.
    const Checked negative = Analyse(test::MakeDataset(2, 2, 2, {10, 14, 14, 10, 20, 24, 24, 20}));
    ASSERT_EQ(negative.Results.Classical.StandardDeviation[S], 0.0f);
    EXPECT_FALSE(negative.Check.Classical.StandardDeviation[S].Digits);
    EXPECT_EQ(negative.Check.Classical.StandardDeviation[S].DoubleValue, 0.0);
}

// Values of about 1e-25 or 1e-20 with a spread of some ten per cent: the
// squares of their deviations lie below the normal floats, so the sums of
// squares lose their digits or become 0 and the report shows spreads of 0.
TEST(PrecisionCheck, SpreadsLostBelowTheSinglePrecisionRangeWarn)
{
    struct Case
    {
        float scale;
        const char* remedy;
    };
    for (const Case& c :
         {Case{1e-25f, "(for instance 1e+26)"}, Case{1e-20f, "(for instance 1e+21)"}}) {
        SCOPED_TRACE(c.scale);
        NestedDataset d =
            test::MakeDataset(2, 2, 2, {1.0f, 1.1f, 1.2f, 1.3f, 2.0f, 2.1f, 2.2f, 2.3f});
        for (int v = 0; v < 8; ++v)
            d.SetValue(v / 4, v / 2 % 2, v % 2, d.Value(v / 4, v / 2 % 2, v % 2) * c.scale);
        const Checked run = Analyse(std::move(d));
        const FigureDigits& analysis = run.Check.Classical.StandardDeviation[A];
        ASSERT_TRUE(analysis.Digits);
        EXPECT_LT(*analysis.Digits, kTrustworthyDigitsWanted);
        const std::string warning = PrecisionWarning(run.Results, run.Check);
        EXPECT_NE(warning.find("fall below the range of single precision"), std::string::npos)
            << warning;
        EXPECT_NE(warning.find(c.remedy), std::string::npos) << warning;
    }

    // Values near the largest float overflow the sums: INF where the double
    // computation has a number, and the remedy runs the other way.
    const Checked large =
        Analyse(test::MakeDataset(2, 2, 2, {1e38f, 2e38f, 3e38f, 3.4e38f, -1e38f, 1, 2, 3}));
    const std::string overflow = PrecisionWarning(large.Results, large.Check);
    EXPECT_NE(overflow.find("so large that single-precision sums overflow"), std::string::npos)
        << overflow;

    // A spread tiny beside the values' size is the cause however small both
    // are: the Nd survey in units a million million times smaller.
    NestedDataset nd = test::TestDataProject(kNdSurvey);
    for (int i = 0; i < nd.SiteCount(); ++i)
        for (int j = 0; j < nd.SampleCount(); ++j)
            for (int k = 0; k < nd.AnalysisCount(); ++k)
                nd.SetValue(i, j, k, nd.Value(i, j, k) * 1e-12f);
    const Checked small = Analyse(std::move(nd));
    const std::string warning = PrecisionWarning(small.Results, small.Check);
    EXPECT_NE(warning.find("Subtract the same constant"), std::string::npos) << warning;
}

TEST(PrecisionCheck, AllEqualValuesGiveExactZerosAndNoWarning)
{
    // The double computation of equal values finds spreads of a few units in
    // their 16th digit; the single-precision 0 is the exact answer, and so is
    // a spread of a unit in the last place that single-precision sums of some
    // values (0.1) leave.
    struct Case
    {
        const char* value;
        int sites, samples, analyses;
    };
    const Case cases[] = {
        {"3.91328", 5, 2, 4},  {"0.1", 7, 3, 3},         {"123456.7", 4, 5, 2},
        {"-2.5e-20", 3, 2, 2}, {"8.765432e30", 6, 2, 3}, {"0.30000001", 40, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const Checked run = AnalyseText(
            ProjectText(c.sites, c.samples, c.analyses, [&](int) { return std::string(c.value); }));
        for (std::size_t level : {G, S, A}) {
            const FigureDigits& sd = run.Check.Classical.StandardDeviation[level];
            if (run.Results.Classical.StandardDeviation[level] == 0.0f)
                EXPECT_FALSE(sd.Digits) << level;
            else
                EXPECT_GE(sd.Digits, 6) << level;
        }
        EXPECT_EQ(PrecisionWarning(run.Results, run.Check), "");
    }
}

TEST(PrecisionCheck, StorageRoundingOfTheTypedValuesIsCharged)
{
    // Integers near 1e9 lie 64 apart in single precision: 1000000001 and
    // 1000000003 are both stored as 1e9, and the Analysis spread of sqrt(2)
    // is gone. The stored values' decimals show no loss; the typed ones do.
    const std::string text = ProjectText(
        2, 2, 2, [](int v) { return std::to_string(1000000001 + 2 * (v % 2) + 128 * (v / 2)); });
    const Checked run = AnalyseText(text);
    ASSERT_EQ(run.Results.Classical.StandardDeviation[A], 0.0f);
    const FigureDigits& analysis = run.Check.Classical.StandardDeviation[A];
    ASSERT_TRUE(analysis.DoubleValue);
    EXPECT_DOUBLE_EQ(*analysis.DoubleValue, std::sqrt(2.0));
    ASSERT_TRUE(analysis.Digits);
    EXPECT_LT(*analysis.Digits, kTrustworthyDigitsWanted);
    EXPECT_NE(PrecisionWarning(run.Results, run.Check), "");

    // Nine typed digits where a float holds seven or eight: the double value
    // is that of the typed decimals, pair by pair (a - b)^2 / 2 over 6 pairs
    // of analyses, not that of the floats they are stored as.
    static const char* kValues[] = {"1.23456781", "1.23456789", "1.23456783", "1.23456787",
                                    "1.23456791", "1.23456795", "1.23456779", "1.23456785",
                                    "1.23456799", "1.23456777", "1.23456793", "1.23456781"};
    const Checked nine =
        AnalyseText(ProjectText(3, 2, 2, [](int v) { return std::string(kValues[v]); }));
    double squares = 0;
    for (int pair = 0; pair < 6; ++pair) {
        const double d =
            std::strtod(kValues[2 * pair], nullptr) - std::strtod(kValues[2 * pair + 1], nullptr);
        squares += d * d / 2;
    }
    const FigureDigits& sd = nine.Check.Classical.StandardDeviation[A];
    ASSERT_TRUE(sd.Digits && sd.DoubleValue);
    EXPECT_NEAR(*sd.DoubleValue, std::sqrt(squares / 6), 1e-15);
    EXPECT_LT(*sd.Digits, kTrustworthyDigitsWanted);
}

TEST(PrecisionCheck, OverflowAlwaysWarnsWithItsRemedy)
{
    // Every figure INF or NAN: nothing finite is left to judge, yet the
    // double computation has every figure.
    const Checked run = AnalyseText(ProjectText(5, 2, 2, [](int v) {
        return std::string(v % 3 == 0 ? "3.4e38" : v % 3 == 1 ? "3.3e38" : "-3.39e38");
    }));
    ASSERT_FALSE(std::isfinite(run.Results.Classical.SumOfSquares[A]));
    const std::string warning = PrecisionWarning(run.Results, run.Check);
    EXPECT_NE(warning.find("single-precision sums overflow"), std::string::npos) << warning;
    EXPECT_NE(warning.find("Divide every value by the same power of ten (for instance 1e+33)"),
              std::string::npos)
        << warning;
    EXPECT_EQ(run.Check.Classical.Mean.Digits, 0);
}

TEST(PrecisionWarning, NamesTheWorstFiguresAndFitsTheRemedyToTheCause)
{
    AnalysisResults results;
    results.Classical.Mean = 0.5126251f;
    results.Classical.TotalStandardDeviation = 2.2785855e-5f;
    PrecisionCheck check;
    auto set = [](FigureDigits& figure, int digits) { figure.Digits = digits; };
    for (std::size_t level : {G, S, A}) {
        set(check.Classical.StandardDeviation[level], 6);
        set(check.Classical.PercentageVariance[level], level == A ? 2 : 3);
        set(check.Classical.SumOfSquares[level], 3);
    }
    set(check.Classical.StandardDeviation[G], 3);
    set(check.Classical.StandardDeviation[S], 3);
    set(check.Classical.TotalStandardDeviation, 3);
    set(check.Classical.Mean, 7);

    // Only the classical comparison lost digits: long sums, not the spread.
    const std::string sums = PrecisionWarning(results, check);
    EXPECT_EQ(sums.rfind("Single precision has cost digits; trustworthy digits of the 8 printed: "
                         "classical Analysis percentage variance 2, classical Geochemical standard "
                         "deviation 3, classical Sampling standard deviation 3, classical total "
                         "standard deviation 3, classical Geochemical sum of squares 3, ",
                         0),
              0u)
        << sums;
    EXPECT_NE(sums.find("and 1 more figure below 4."), std::string::npos) << sums;
    EXPECT_NE(sums.find("subtracting a constant does not restore them"), std::string::npos);
    EXPECT_EQ(sums.find("Subtract the same constant"), std::string::npos);

    set(check.Robust.StandardDeviation[A], 3);
    const std::string spread = PrecisionWarning(results, check);
    EXPECT_NE(spread.find("Subtract the same constant from every value (for instance 0.51263, "
                          "near the mean)"),
              std::string::npos)
        << spread;
    EXPECT_NE(spread.find("and 2 more figures below 4."), std::string::npos) << spread;

    EXPECT_EQ(PrecisionWarning(results, PrecisionCheck{}), "");
}

} // namespace
} // namespace tulve
