#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "analysis/FigureFormat.h"
#include "analysis/LogScaleData.h"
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

std::string Six(double value)
{
    return FormatFigure(value, 6);
}

std::string Six(const std::optional<double>& value)
{
    return value ? FormatFigure(*value, 6) : "-";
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
        EXPECT_TRUE(l.Intervals[0].Defined);
        EXPECT_EQ(l.Intervals[0].Lower, 0.0);
        EXPECT_GT(l.Intervals[0].Upper, 0.0);
        EXPECT_FALSE(l.DegreesOfFreedom);
        EXPECT_FALSE(l.CoverageFactor);
        EXPECT_FALSE(l.UncertaintyT);
        // The other levels are untouched by the zero.
        EXPECT_FALSE(statement.Classical.Levels[A].Zero);
        EXPECT_TRUE(statement.Classical.Levels[M].CoverageFactor);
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
        EXPECT_DOUBLE_EQ(*l.Uncertainty, std::exp(2 * s));
        EXPECT_DOUBLE_EQ(*l.UncertaintyT, std::exp(*l.CoverageFactor * s));
        EXPECT_DOUBLE_EQ(*l.RangeLower * *l.Uncertainty, *c.GeometricMean);
        EXPECT_DOUBLE_EQ(*l.RangeUpper / *l.Uncertainty, *c.GeometricMean);
        EXPECT_DOUBLE_EQ(l.Intervals[0].UncertaintyUpper, std::exp(2 * l.Intervals[0].Upper));
    }
    // For small s, F_U - 1 is close to the relative uncertainty U' / 100.
    const UncertaintyStatement linear = Statement(LakeLead());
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
    NestedDataset unnamed = MakeDataset(2, 2, 2, {1, 2, 3, 4, 5, 6, 7, -0.5f});
    unnamed.SetSiteReference(1, "");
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
        try {
            Statement(c.data, StatementScale::Log);
            ADD_FAILURE() << "no error";
        } catch (const std::domain_error& error) {
            EXPECT_STREQ(error.what(), c.message);
        }
    }
}

} // namespace
} // namespace tulve
