/*
 * Runs the whole uncertainty statement on example surveys, small hand-made grids and random
 * surveys, and checks its figures, intervals, warnings and printed table. Statement is the common
 * entry: it sends a dataset through ComputeUncertaintyStatement on a chosen scale, with a
 * bootstrap only on request. Six and WarningsNaming reduce the result to text and counts that can
 * be compared. Much of the file concerns figures that must be withheld, such as a coverage factor
 * on too few degrees of freedom, and the reasons given for that.
 */
#include <cmath>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "analysis/AnovaFigures.h"
#include "analysis/ClassicalAnova.h"
#include "analysis/FigureFormat.h"
#include "analysis/LogScaleData.h"
#include "analysis/Quantiles.h"
#include "analysis/RobustAnova.h"
#include "analysis/UncertaintyRun.h"
#include "analysis/UncertaintyText.h"
#include "support/Datasets.h"
#include "support/ExampleProjects.h"
#include "support/Levels.h"

namespace tulve {
namespace {

using test::MakeDataset;

using test::A;
using test::G;
using test::M;
using test::S;

NestedDataset LakeLead()
{
    return test::ExampleProject("lake-lead-12x3x2.prj");
}

// Without bootstrap settings the robust block comes out with no confidence intervals, so tests
// that read its intervals have to pass some.
UncertaintyStatement Statement(const NestedDataset& data,
                               StatementScale scale = StatementScale::Linear,
                               std::optional<BootstrapSettings> bootstrap = std::nullopt)
{
    UncertaintyRequest request;
    request.Scale = scale;
    request.Bootstrap = bootstrap.has_value();
    if (bootstrap)
        request.Settings = *bootstrap;
    return ComputeUncertaintyStatement(data, kDefaultOutlierFactor, kConsistencyConstant, request)
        .value();
}

// Comparing text at six significant digits ties the tests to the published precision and not to
// the last bits of a double.
std::string Six(double value)
{
    return FormatFigure(value, 6);
}

// A missing figure becomes a dash, so two statements that both withhold a figure compare as equal.
std::string Six(const std::optional<double>& value)
{
    return value ? FormatFigure(*value, 6) : "-";
}

// Counts the warnings that contain the text, from both blocks; a warning that contains it twice
// still counts once.
std::size_t WarningsNaming(const UncertaintyStatement& statement, const std::string& text)
{
    std::size_t count = 0;
    for (const std::string& warning : statement.Warnings)
        count += warning.find(text) != std::string::npos ? 1u : 0u;
    return count;
}

// The lake-lead example, classical block, computed independently of TULVE.
TEST(UncertaintyStatement, LakeLeadClassicalFiguresToSixDigits)
{
    const UncertaintyStatement statement = Statement(LakeLead());
    struct Case
    {
        std::size_t level;
        IntervalMethod method;
        const char* s;
        const char* lower;
        const char* upper;
        const char* u;
        const char* uLower;
        const char* uUpper;
    };
    // The columns can be checked against each other. U' is 200 s over the mean, here a factor of
    // about 4.856 for s and for its limits alike: 1.30333 gives 6.329 and 1.05988 gives 5.147. The
    // measurement s combines the first two rows, sqrt(1.30333² + 2.55503²) = 2.86825. The
    // geochemical level describes the spread between sites, so it has no uncertainty.
    const Case cases[] = {
        {A, IntervalMethod::ExactChiSquare, "1.30333", "1.05988", "1.69297", "6.32928", "5.14704",
         "8.22148"},
        {S, IntervalMethod::MlsDifference, "2.55503", "1.89626", "3.66384", "12.4078", "9.2087",
         "17.7925"},
        {M, IntervalMethod::GraybillWangSum, "2.86825", "2.30933", "3.89252", "13.9289", "11.2147",
         "18.903"},
        {G, IntervalMethod::MlsDifference, "10.1363", "7.09232", "17.3421", "-", "-", "-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(LevelName(static_cast<VarianceLevel>(c.level)));
        const LevelStatement& l = statement.Classical.Levels[c.level];
        ASSERT_EQ(l.Intervals.size(), 1u);
        const StatementInterval& ci = l.Intervals[0];
        EXPECT_EQ(ci.Method, c.method);
        EXPECT_TRUE(ci.Defined);
        EXPECT_EQ(Six(l.StandardDeviation), c.s);
        EXPECT_EQ(Six(ci.Lower), c.lower);
        EXPECT_EQ(Six(ci.Upper), c.upper);
        EXPECT_EQ(Six(l.Uncertainty), c.u);
        if (c.level != G) {
            EXPECT_EQ(Six(ci.UncertaintyLower), c.uLower);
            EXPECT_EQ(Six(ci.UncertaintyUpper), c.uUpper);
        }
    }
    const LevelStatement& m = statement.Classical.Levels[M];
    EXPECT_EQ(Six(m.DegreesOfFreedom), "29.5827");
    // This is Student's t at 0.975 for 29.58 degrees of freedom, between 2.045 at 29 and 2.042 at
    // 30. It replaces the 2 in U', so 13.9289 x 2.04348 / 2 = 14.2317.
    EXPECT_EQ(Six(m.CoverageFactor), "2.04348");
    EXPECT_EQ(Six(m.UncertaintyT), "14.2317");
    EXPECT_EQ(Six(statement.Classical.Levels[A].DegreesOfFreedom), "36");
    EXPECT_FALSE(statement.Classical.CoverageApproximate);
    EXPECT_TRUE(statement.Robust.CoverageApproximate);
}

// Sampling: the sample means of a site closer than the analyses allow
// (MS_S < MS_A); Geochemical: the site means closer than the samples allow
// (MS_G < MS_S). Neither so close that the upper limit falls to 0 as well.
TEST(UncertaintyStatement, ZeroComponentsKeepAnIntervalFromZeroButNoCoverageFactor)
{
    struct Case
    {
        const char* name;
        NestedDataset data;
        std::size_t zero;
    };
    // In the first grid the sample means of a site differ by 1, 0.5 and 0.5, so MS_S = 1.5 / 3 =
    // 0.5 against MS_A = 17 / 6 = 2.83. In the second the site means are 15.5, 16.5 and 14.5, so
    // MS_G = 4 against MS_S = 200 / 3 = 66.7.
    const Case cases[] = {
        {"sampling",
         MakeDataset(3, 2, 2, {10, 12, 11, 13, 20, 22, 20.5f, 22.5f, 15, 18, 15.5f, 18.5f}), S},
        {"geochemical", MakeDataset(3, 2, 2, {10, 11, 20, 21, 21, 22, 11, 12, 14, 15, 14, 15}), G},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const UncertaintyStatement statement = Statement(c.data);
        const LevelStatement& l = statement.Classical.Levels[c.zero];
        EXPECT_TRUE(l.Zero);
        EXPECT_EQ(l.StandardDeviation, 0.0);
        ASSERT_EQ(l.Intervals.size(), 1u);
        // An estimate of 0 does not show that the component is absent: the upper limit still says
        // how large it could be.
        EXPECT_TRUE(l.Intervals[0].Defined);
        EXPECT_EQ(l.Intervals[0].Lower, 0.0);
        EXPECT_GT(l.Intervals[0].Upper, 0.0);
        // A component estimated as 0 has no effective degrees of freedom, and the coverage factor
        // and the t-based uncertainty need them.
        EXPECT_FALSE(l.DegreesOfFreedom);
        EXPECT_FALSE(l.CoverageFactor);
        EXPECT_FALSE(l.UncertaintyT);
        // The other levels are untouched by the zero.
        EXPECT_FALSE(statement.Classical.Levels[A].Zero);
        EXPECT_TRUE(statement.Classical.Levels[M].CoverageFactor);
    }
}

// Sample means of each site equal (MS_S = 0): the measurement s is the one
// its Graybill-Wang interval is for, below s_A, and the MLS interval of
// Sampling, which would be [0, 0], is withheld with the reason.
TEST(UncertaintyStatement, MeasurementBelowAnalysisAndNoSamplingIntervalWhenMsSIsZero)
{
    // The two samples of a site average 11 and 11, 21 and 21, 16.5 and 16.5, so MS_S is exactly 0,
    // while MS_A = 17 / 6 = 2.83.
    const NestedDataset data =
        MakeDataset(3, 2, 2, {10, 12, 12, 10, 20, 22, 22, 20, 15, 18, 18, 15});
    const UncertaintyStatement statement = Statement(data);
    const BlockStatement& c = statement.Classical;
    const StatementInterval& sampling = c.Levels[S].Intervals.at(0);
    EXPECT_FALSE(sampling.Defined);
    EXPECT_EQ(sampling.Reason,
              "the sampling mean square lies too far below the analysis mean square for an "
              "interval");
    const double sA = c.Levels[A].StandardDeviation;
    // Adding the two reported components would give s_A = 1.683, because sampling is cut off at 0.
    // The statement works from the mean squares instead and gets sqrt(2.83 / 2) = 1.190.
    const LevelStatement& m = c.Levels[M];
    // (MS_S + (A - 1) MS_A) / A with MS_S = 0 and A = 2: s_A / sqrt(2).
    EXPECT_EQ(Six(m.StandardDeviation), Six(sA / std::sqrt(2.0)));
    EXPECT_LE(m.Intervals.at(0).Lower, m.StandardDeviation);
    EXPECT_GE(m.Intervals.at(0).Upper, m.StandardDeviation);
    EXPECT_EQ(WarningsNaming(statement, "Sampling (classical): no MLS difference interval: the "
                                        "sampling mean square lies too far below"),
              1u);
    EXPECT_EQ(WarningsNaming(statement, "the measurement s is below the analysis s"), 1u);
    const std::string table = UncertaintyTable(statement);
    const auto at = table.find(" Sampling     0  ");
    ASSERT_NE(at, std::string::npos) << table;
    // Takes the first matching row up to its line break, so dashes in other rows cannot satisfy
    // the check.
    const std::string line = table.substr(at, table.find('\n', at) - at);
    // The limits show dashes because the interval is undefined, while U' remains 0: a withheld
    // limit must not be printed as 0.
    EXPECT_NE(line.find("MLS difference         -             -             0 "), std::string::npos)
        << line;
}

// Every figure the report prints is the statement's s to the last digit.
TEST(UncertaintyStatement, StatementStandardDeviationsAreTheReports)
{
    for (const char* name : {"lake-lead-12x3x2.prj", "soil-copper-40x2x2.prj"}) {
        SCOPED_TRACE(name);
        NestedDataset data = test::ExampleProject(name);
        const UncertaintyStatement statement = Statement(data);
        AnovaFigures classical;
        AnovaFigures robust;
        ComputeClassicalAnova(data, classical);
        // The robust computation takes the classical figures as input, so the classical one has to
        // run first.
        ComputeRobustAnova(data, classical, kDefaultOutlierFactor, kConsistencyConstant, robust);
        for (std::size_t level : {G, S, A, M}) {
            SCOPED_TRACE(level);
            // The classical measurement s of the statement comes from the mean squares and can
            // differ from the sum of the reported components, so it is left out here.
            if (level != M) {
                EXPECT_EQ(FormatFigure(statement.Classical.Levels[level].StandardDeviation),
                          FormatFigure(classical.StandardDeviation[level]));
            }
            EXPECT_EQ(FormatFigure(statement.Robust.Levels[level].StandardDeviation),
                      FormatFigure(robust.StandardDeviation[level]));
        }
    }
}

TEST(UncertaintyStatement, TableShowsDashesForUndefinedFigures)
{
    const NestedDataset data =
        MakeDataset(3, 2, 2, {10, 12, 12, 10, 20, 22, 22, 20, 15, 18, 18, 15});
    const std::string table = UncertaintyTable(Statement(data));
    const auto at = table.find(" Sampling     0  ");
    ASSERT_NE(at, std::string::npos) << table;
    const std::string line = table.substr(at, table.find('\n', at) - at);
    // s, method, limits 0 and upper, U' 0, its limits, then nu, k and U'_t undefined.
    EXPECT_NE(line.find("MLS difference"), std::string::npos) << line;
    // The row must end in exactly these three dashes; the spacing is part of the match, so a
    // change of column width breaks it.
    const std::string undefined = "-             -             -";
    EXPECT_EQ(line.substr(line.size() - undefined.size()), undefined) << line;
    EXPECT_NE(table.find("No bootstrap: the robust block has no confidence intervals."),
              std::string::npos);
}

// Scaling every value by a constant leaves every relative figure unchanged;
// on the log scale it leaves s and F_U unchanged and scales the geometric mean.
TEST(UncertaintyStatement, RelativeFiguresDoNotDependOnTheUnit)
{
    const NestedDataset data = LakeLead();
    // The factor 1024 is a power of two, so scaling changes the exponent of each float and leaves
    // its digits alone. The two datasets then agree exactly apart from the unit.
    NestedDataset scaled = data;
    for (int i = 0; i < data.SiteCount(); ++i)
        for (int j = 0; j < data.SampleCount(); ++j)
            for (int k = 0; k < data.AnalysisCount(); ++k)
                scaled.SetValue(i, j, k, data.Value(i, j, k) * 1024.0f);
    for (StatementScale scale : {StatementScale::Linear, StatementScale::Log}) {
        SCOPED_TRACE(static_cast<int>(scale));
        const UncertaintyStatement a = Statement(data, scale);
        const UncertaintyStatement b = Statement(scaled, scale);
        for (std::size_t level : {S, A, M}) {
            SCOPED_TRACE(level);
            const LevelStatement& la = a.Classical.Levels[level];
            const LevelStatement& lb = b.Classical.Levels[level];
            EXPECT_EQ(Six(la.Uncertainty), Six(lb.Uncertainty));
            EXPECT_EQ(Six(la.Intervals[0].UncertaintyUpper), Six(lb.Intervals[0].UncertaintyUpper));
            EXPECT_EQ(Six(la.UncertaintyT), Six(lb.UncertaintyT));
        }
        if (scale == StatementScale::Log) {
            // Scaling adds ln 1024, about 6.93, to the mean of the logs, and taking the
            // exponential turns that back into a factor of 1024.
            EXPECT_EQ(Six(*b.Classical.GeometricMean / *a.Classical.GeometricMean), "1024");
        }
    }
}

TEST(UncertaintyStatement, LogScaleGivesTheUncertaintyFactorAroundTheGeometricMean)
{
    const UncertaintyStatement log = Statement(LakeLead(), StatementScale::Log);
    const BlockStatement& c = log.Classical;
    ASSERT_TRUE(c.GeometricMean);
    EXPECT_DOUBLE_EQ(*c.GeometricMean, std::exp(c.Mean));
    for (std::size_t level : {S, A, M}) {
        SCOPED_TRACE(level);
        const LevelStatement& l = c.Levels[level];
        const double s = l.StandardDeviation;
        // On the log scale the uncertainty is a factor, not a percentage: the range runs from the
        // geometric mean divided by F_U to the geometric mean times F_U.
        EXPECT_DOUBLE_EQ(*l.Uncertainty, std::exp(2 * s));
        EXPECT_DOUBLE_EQ(*l.UncertaintyT, std::exp(*l.CoverageFactor * s));
        EXPECT_DOUBLE_EQ(*l.RangeLower * *l.Uncertainty, *c.GeometricMean);
        EXPECT_DOUBLE_EQ(*l.RangeUpper / *l.Uncertainty, *c.GeometricMean);
        EXPECT_DOUBLE_EQ(l.Intervals[0].UncertaintyUpper, std::exp(2 * l.Intervals[0].Upper));
    }
    // For small s, F_U - 1 is close to the relative uncertainty U' / 100.
    const UncertaintyStatement linear = Statement(LakeLead());
    // For example, s = 0.0316 gives exp(0.0632) - 1 = 0.0653 against 0.0632, a gap of 0.002 and
    // well inside the tolerance.
    EXPECT_NEAR(*c.Levels[A].Uncertainty - 1, *linear.Classical.Levels[A].Uncertainty / 100, 0.01);
}

TEST(LogScaleData, TheFirstValueNotAboveZeroIsNamed)
{
    struct Case
    {
        const char* name;
        NestedDataset data;
        const char* message; // empty: no such value
    };
    // Clearing the reference of the second site checks that the message then leaves out the quoted
    // name instead of printing empty quotes.
    NestedDataset unnamed = MakeDataset(2, 2, 2, {1, 2, 3, 4, 5, 6, 7, -0.5f});
    unnamed.SetSiteReference(1, "");
    // The message must name the first offending cell in storage order: in the second case the 0 in
    // cell 5 comes before the -1 in cell 6. A tiny positive value such as 1e-30 is accepted, and
    // NaN counts as not above 0 although it compares false with everything.
    const Case cases[] = {
        {"positive", MakeDataset(2, 2, 2, {1, 2, 3, 4, 5, 6, 7, 1e-30f}), ""},
        {"zero then negative", MakeDataset(2, 2, 2, {1, 2, 3, 4, 5, 0, -1, 8}),
         "The log-scale statement needs values above 0, but site 2 (\"S2\"), sample 1, analysis "
         "2 holds 0."},
        {"last, no reference", unnamed,
         "The log-scale statement needs values above 0, but site 2, sample 2, analysis 2 holds "
         "-0.5."},
        {"not a number", MakeDataset(2, 2, 2, {std::nanf(""), 2, 3, 4, 5, 6, 7, 8}),
         "The log-scale statement needs values above 0, but site 1 (\"S1\"), sample 1, analysis "
         "1 holds NAN."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto bad = FirstNonPositiveValue(c.data);
        if (*c.message == '\0') {
            EXPECT_FALSE(bad);
            EXPECT_NO_THROW(LogScaleDataset(c.data));
            continue;
        }
        ASSERT_TRUE(bad);
        EXPECT_EQ(NonPositiveValueMessage(*bad), c.message);
        // The statement itself must refuse the data with the same text, so a caller that skips the
        // check up front still gets the position of the value.
        try {
            Statement(c.data, StatementScale::Log);
            ADD_FAILURE() << "no error";
        } catch (const std::domain_error& error) {
            EXPECT_STREQ(error.what(), c.message);
        }
    }
}

// MS_S only 0.8 % above MS_A: the classical Sampling nu_eff is about 3e-4,
// where t at 0.975 lies beyond the largest double.
NestedDataset SurveyWithTinySamplingDegrees()
{
    // Eight sites give 8 sampling and 16 analysis degrees of freedom. Satterthwaite's
    // approximation then agrees with the figure above: 0.008² / (1.008² / 8 + 1 / 16) is about
    // 3.4e-4.
    return MakeDataset(8, 2, 2, {96.2f,  94.5f,  100.0f, 102.6f, 99.0f, 99.5f,  103.2f, 96.7f,
                                 102.2f, 103.9f, 103.3f, 102.9f, 95.1f, 98.6f,  97.9f,  103.6f,
                                 91.3f,  100.7f, 92.1f,  103.3f, 97.5f, 100.3f, 104.7f, 108.5f,
                                 95.1f,  100.6f, 90.4f,  99.1f,  96.6f, 103.3f, 99.5f,  100.5f});
}

TEST(UncertaintyStatement, TooFewDegreesWithholdTheCoverageFactorWithOneWarning)
{
    {
        const UncertaintyStatement statement = Statement(SurveyWithTinySamplingDegrees());
        const LevelStatement& l = statement.Classical.Levels[S];
        // Unlike a component estimated as 0, this one is positive and has degrees of freedom;
        // there are just too few of them to support a k.
        ASSERT_TRUE(l.DegreesOfFreedom);
        EXPECT_LT(*l.DegreesOfFreedom, 0.01);
        EXPECT_FALSE(l.CoverageFactor);
        EXPECT_FALSE(l.UncertaintyT);
        // The k = 2 figures and the interval stay.
        EXPECT_TRUE(l.Uncertainty);
        EXPECT_TRUE(l.Intervals[0].Defined);
        // This text does not name a block, so the count also rules out a second sampling warning
        // from the robust block.
        EXPECT_EQ(WarningsNaming(statement, "Sampling: \u03bd_eff = "), 1u);
        EXPECT_EQ(WarningsNaming(statement, "coverage factor (classical)"), 1u);

        const std::string table = UncertaintyTable(statement);
        const auto at = table.find(" Sampling  ");
        const std::string line = table.substr(at, table.find('\n', at) - at);
        // Two dashes at the end, not three as for a zero component: nu_eff is printed, k and the
        // t-based uncertainty are withheld.
        const std::string withheld = "-             -";
        EXPECT_EQ(line.substr(line.size() - withheld.size()), withheld) << line;
    }
}

// Sampling degrees between 1 and 3 (MS_S about 1.6 x MS_A): the figures with
// a warning; many degrees: no warning.
TEST(UncertaintyStatement, FewDegreesGiveTheFiguresWithAWarning)
{
    NestedDataset data = SurveyWithTinySamplingDegrees();
    // Spread the sample means of the first sites until the Sampling nu_eff
    // passes 1, then 3.
    bool sawFew = false;
    // Steps of 0.5 are exact in a float, and the bound ends the search after 79 tries if the range
    // is never reached.
    for (float shift = 0.5f; shift < 40.0f && !sawFew; shift += 0.5f) {
        // Each try starts again from the original data, so the shifts do not add up. Moving the
        // second sample of four sites changes the spread between samples and leaves the
        // differences between analyses nearly as they were.
        NestedDataset moved = data;
        for (int i = 0; i < 4; ++i)
            for (int k = 0; k < 2; ++k)
                moved.SetValue(i, 1, k, data.Value(i, 1, k) + shift);
        const UncertaintyStatement statement = Statement(moved);
        const LevelStatement& l = statement.Classical.Levels[S];
        // While the sampling component is estimated as 0 there are no degrees of freedom to judge.
        if (!l.DegreesOfFreedom)
            continue;
        SCOPED_TRACE(*l.DegreesOfFreedom);
        std::size_t few = 0;
        // rfind with position 0 matches only at the start of the warning, so a text that mentions
        // Sampling further on is not counted.
        for (const std::string& warning : statement.Warnings)
            few += warning.rfind("Sampling: \u03bd_eff = ", 0) == 0 &&
                           warning.find("(classical): k and the t-based uncertainty rest on very "
                                        "few effective degrees of freedom.") != std::string::npos
                       ? 1u
                       : 0u;
        if (*l.DegreesOfFreedom >= 1 && *l.DegreesOfFreedom < 3) {
            sawFew = true;
            ASSERT_TRUE(l.CoverageFactor);
            // Student's t falls as the degrees of freedom grow, so between 1 and 3 of them k must
            // lie above t(3) = 3.18 and at or below t(1) = 12.71.
            EXPECT_GT(*l.CoverageFactor, StudentTQuantileBelow(0.975, 3.0));
            EXPECT_LE(*l.CoverageFactor, StudentTQuantileBelow(0.975, 1.0));
            EXPECT_EQ(few, 1u);
        }
    }
    // Without this the loop could run out without meeting such a survey, and the checks inside it
    // would never have run.
    EXPECT_TRUE(sawFew);
    EXPECT_EQ(WarningsNaming(Statement(LakeLead()), "\u03bd_eff"), 0u);
}

// Random 2..40 x 2 x 2 surveys with a small true sampling s.d.: wherever nu_eff
// is below 1 the t-based figures are withheld and a warning names the level;
// elsewhere k is finite and at most t(1).
TEST(UncertaintyStatement, RandomSurveysNeverGiveAnAbsurdCoverageFactor)
{
    std::mt19937_64 random(17);
    std::uniform_int_distribution<int> sites(2, 40);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::normal_distribution<double> normal(0.0, 1.0);
    // The largest k that may be quoted, about 12.71, because figures on fewer than 1 degree of
    // freedom are withheld.
    const double kOne = StudentTQuantileBelow(0.975, 1.0);
    int withheld = 0;
    for (int survey = 0; survey < 1000; ++survey) {
        const int n = sites(random);
        // The sampling s.d. runs from 0.05 to 3 and the analysis s.d. from 0.5 to 3, so in many
        // surveys sampling is lost in the analysis noise and nu_eff becomes small.
        const double sampling = 0.05 + 2.95 * unit(random);
        const double analysis = 0.5 + 2.5 * unit(random);
        NestedDataset data;
        data.Resize(n, 2, 2);
        for (int i = 0; i < n; ++i) {
            // Sites lie around 100 with an s.d. of 5, far enough above 0 for the log-scale
            // statement to accept the same data.
            const double site = 100 + 5 * normal(random);
            for (int j = 0; j < 2; ++j) {
                const double sample = site + sampling * normal(random);
                for (int k = 0; k < 2; ++k)
                    data.SetValue(i, j, k, static_cast<float>(sample + analysis * normal(random)));
            }
        }
        SCOPED_TRACE(survey);
        for (StatementScale scale : {StatementScale::Linear, StatementScale::Log}) {
            const UncertaintyStatement statement = Statement(data, scale);
            const LevelStatement& m = statement.Classical.Levels[M];
            // The limits and the estimate have to rest on the same mean squares, or s could fall
            // outside its own interval when MS_S is small.
            EXPECT_LE(m.Intervals[0].Lower, m.StandardDeviation);
            EXPECT_GE(m.Intervals[0].Upper, m.StandardDeviation);
            for (const BlockStatement* block : {&statement.Classical, &statement.Robust}) {
                for (std::size_t level : {S, A, M}) {
                    const LevelStatement& l = block->Levels[level];
                    // A component estimated as 0 has no degrees of freedom, which is a different
                    // case from having too few.
                    if (!l.DegreesOfFreedom)
                        continue;
                    const std::string name(LevelName(static_cast<VarianceLevel>(level)));
                    if (*l.DegreesOfFreedom < 1) {
                        ++withheld;
                        EXPECT_FALSE(l.CoverageFactor);
                        EXPECT_FALSE(l.UncertaintyT);
                        // The warnings of both blocks are in one list, so a level that falls short
                        // in each of them can match more than once.
                        EXPECT_GE(WarningsNaming(statement, name + ": \u03bd_eff"), 1u);
                    } else {
                        ASSERT_TRUE(l.CoverageFactor);
                        EXPECT_TRUE(std::isfinite(*l.CoverageFactor));
                        EXPECT_LE(*l.CoverageFactor, kOne);
                        ASSERT_TRUE(l.UncertaintyT);
                        EXPECT_TRUE(std::isfinite(*l.UncertaintyT));
                    }
                }
            }
        }
    }
    // The surveys reach the guard, or the test proves nothing.
    EXPECT_GT(withheld, 0);
}

// Robust intervals from fewer than 8 sites say how far their measured
// coverage falls short, naming the simulated design they rest on; from 8
// sites on the stretched intervals keep their promise and say nothing.
TEST(UncertaintyStatement, RobustIntervalsSayTheirMeasuredCoverage)
{
    const NestedDataset eight = SurveyWithTinySamplingDegrees();
    // Copies the leading sites of the eight-site survey, so the shorter cases differ from the full
    // one only in the number of sites, which may be at most 8.
    const auto firstSites = [&](int sites) {
        NestedDataset d;
        d.Resize(sites, 2, 2);
        for (int i = 0; i < sites; ++i)
            for (int j = 0; j < 2; ++j)
                for (int k = 0; k < 2; ++k)
                    d.SetValue(i, j, k, eight.Value(i, j, k));
        return d;
    };
    struct Case
    {
        const char* name;
        NestedDataset data;
        std::vector<std::string> shortfalls;
    };
    // The seven-site case quotes the coverage simulated for 5 sites and adds the real number of
    // sites, so the reader can see that the figure is borrowed. An empty list means that no such
    // warning may appear.
    const Case cases[] = {
        {"5 sites",
         firstSites(5),
         {"Geochemical (robust): with 5 sites this 95 % interval covered about 84 % in simulation.",
          "Sampling (robust): with 5 sites this 95 % interval covered about 90 % in simulation.",
          "Analysis (robust): with 5 sites this 95 % interval covered about 92 % in simulation."}},
        {"7 sites",
         firstSites(7),
         {"Geochemical (robust): with 5 sites this 95 % interval covered about 84 % in "
          "simulation; this survey has 7.",
          "Sampling (robust): with 5 sites this 95 % interval covered about 90 % in "
          "simulation; this survey has 7.",
          "Analysis (robust): with 5 sites this 95 % interval covered about 92 % in "
          "simulation; this survey has 7."}},
        {"8 sites", eight, {}},
        {"40 sites", test::ExampleProject("soil-copper-40x2x2.prj"), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A bootstrap is needed here, since without one the robust block has no intervals whose
        // coverage could be reported.
        const UncertaintyStatement statement =
            Statement(c.data, StatementScale::Linear, BootstrapSettings{200, 1, 0});
        std::vector<std::string> shortfalls;
        for (const std::string& warning : statement.Warnings)
            if (warning.find(" interval covered about ") != std::string::npos)
                shortfalls.push_back(warning);
        // Comparing the whole list fixes the order of the levels as well, and would catch an extra
        // warning for Measurement.
        EXPECT_EQ(shortfalls, c.shortfalls);
    }
}

// Values from the smallest to the largest a float holds: the sums overflow
// on the linear scale and ln x spans -103 to 88, yet both statements come out,
// every figure finite or withheld.
TEST(UncertaintyStatement, ExtremeValuesGiveAStatementOnBothScales)
{
    // The literal rounds to the smallest subnormal float, about 1.4e-45. The other value lies just
    // under the largest float, about 3.4e38.
    const float tiny = 1e-45f;
    const float huge = 3e38f;
    // The first grid mixes both extremes. The other two are constant except for a single 1, so
    // most groups have no spread at all.
    const NestedDataset cases[] = {
        MakeDataset(2, 2, 2, {tiny, huge, tiny, huge, huge, tiny, huge, huge}),
        MakeDataset(3, 2, 2, {huge, huge, huge, huge, huge, huge, huge, huge, huge, huge, huge, 1}),
        MakeDataset(3, 2, 2, {tiny, tiny, tiny, tiny, tiny, tiny, tiny, tiny, tiny, tiny, tiny, 1}),
    };
    for (const NestedDataset& data : cases) {
        for (StatementScale scale : {StatementScale::Linear, StatementScale::Log}) {
            SCOPED_TRACE(static_cast<int>(scale));
            const UncertaintyStatement statement =
                Statement(data, scale, BootstrapSettings{20, 1, 1});
            // Withheld figures pass; what must not get through is an infinity or a NaN presented
            // as a result.
            for (const BlockStatement* block : {&statement.Classical, &statement.Robust})
                for (const LevelStatement& l : block->Levels)
                    for (const auto& figure : {l.Uncertainty, l.CoverageFactor, l.UncertaintyT,
                                               l.RangeLower, l.RangeUpper, l.ExpandedK2})
                        EXPECT_TRUE(!figure || std::isfinite(*figure));
            // Mean squares that overflowed give no interval, not [0, 0].
            for (const LevelStatement& l : statement.Classical.Levels) {
                // Each classical level must hold at least one entry even when its interval is
                // withheld, because front is called without a check.
                const StatementInterval& interval = l.Intervals.front();
                if (interval.Defined) {
                    // The slack of one part in a million allows for rounding where a limit and s
                    // coincide.
                    EXPECT_LE(interval.Lower, l.StandardDeviation * (1 + 1e-6));
                    EXPECT_GE(interval.Upper, l.StandardDeviation * (1 - 1e-6));
                }
            }
            // The table must also be printable when many of its figures are missing or extreme.
            EXPECT_FALSE(UncertaintyTable(statement).empty());
        }
    }
}

} // namespace
} // namespace tulve
