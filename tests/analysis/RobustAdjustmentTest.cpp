#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "analysis/AnalysisResults.h"
#include "analysis/ClassicalAnova.h"
#include "analysis/RobustAdjustment.h"
#include "analysis/RobustAnova.h"
#include "support/Datasets.h"
#include "support/ExampleProjects.h"

namespace tulve {
namespace {

using test::MakeDataset;

NestedDataset NitrateSurvey()
{
    return test::TestDataProject("nitrate-8x2x2.prj");
}

struct Outcome
{
    AnalysisResults Results;
    RobustConvergence Convergence;
    std::vector<float> SampleMeans;
    std::vector<float> SiteMeans;
};

Outcome Analyse(NestedDataset dataset, double factor, bool listed,
                const IterationLimits& limits = {})
{
    Outcome run;
    ComputeClassicalAnova(dataset, run.Results.Classical);
    run.Convergence =
        ComputeRobustAnova(dataset, run.Results.Classical, factor, kConsistencyConstant,
                           run.Results.Robust, limits, listed ? &run.Results.Adjustments : nullptr);
    const AnalysisWorkArrays& work = dataset.WorkArrays();
    run.SampleMeans.assign(work.SampleMeans.data(),
                           work.SampleMeans.data() + work.SampleMeans.size());
    run.SiteMeans.assign(work.SiteMeans.data(), work.SiteMeans.data() + work.SiteMeans.size());
    return run;
}

template <typename T> std::string Hex(const T& value)
{
    static_assert(std::is_trivially_copyable_v<T>);
    std::string out;
    const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
    for (std::size_t i = 0; i < sizeof value; ++i)
        out += "0123456789abcdef"[bytes[i] >> 4], out += "0123456789abcdef"[bytes[i] & 15];
    return out + " ";
}

// Bit patterns, so that results holding not-a-number compare too.
std::string Bits(const RobustAdjustments& adjustments)
{
    std::string out;
    for (const RobustAdjustment& a : adjustments)
        out += Hex(a.Level) + Hex(a.Site) + Hex(a.Sample) + Hex(a.Analysis) + Hex(a.Residual) +
               Hex(a.Limit) + Hex(a.Location) + Hex(a.Ratio) + "\n";
    return out;
}

std::string Bits(const Outcome& run)
{
    const AnovaFigures& r = run.Results.Robust;
    std::string out = Hex(r.Mean) + Hex(r.MeanSquare) + Hex(r.StandardDeviation) + "\n";
    for (const float m : run.SampleMeans)
        out += Hex(m);
    for (const float m : run.SiteMeans)
        out += Hex(m);
    return out;
}

// Listing what was pulled in must leave every figure, pass count and robust
// location exactly as the run without it, with the cycle test on or off.
TEST(RobustAdjustments, ListingChangesNoFigureNorPass)
{
    const float top = std::numeric_limits<float>::max();
    const std::vector<std::pair<std::string, NestedDataset>> cases = {
        {"nitrate survey", NitrateSurvey()},
        {"worked example", test::WorkedExample()},
        {"one wild analysis",
         MakeDataset(3, 2, 3,
                     {1, 2, 1.5, 2, 2.5, 90, 3, 3.5, 3, 4, 4.2, 3.9, 5, 5.5, 5.1, 6, 6.2, 6.1})},
        {"overflowing sums", MakeDataset(2, 2, 2, {top, top, -top, 1, 2, 3, top, 5})},
    };
    for (const auto& [name, dataset] : cases) {
        for (const bool cycles : {true, false}) {
            for (const double factor : {0.0, 1.5, 2.5}) {
                SCOPED_TRACE(name + (cycles ? "" : ", no cycle test") + ", factor " +
                             std::to_string(factor));
                IterationLimits limits;
                limits.DetectCycles = cycles;
                const Outcome plain = Analyse(dataset, factor, false, limits);
                const Outcome listed = Analyse(dataset, factor, true, limits);
                EXPECT_EQ(Bits(listed), Bits(plain));
                EXPECT_EQ(listed.Convergence, plain.Convergence);
                EXPECT_TRUE(plain.Results.Adjustments.empty());
                // The stage's own copy (no cycle test) finds what the guard's does.
                if (!cycles) {
                    EXPECT_EQ(Bits(listed.Results.Adjustments),
                              Bits(Analyse(dataset, factor, true).Results.Adjustments));
                }
            }
        }
    }
}

// Target C's two samples lie far apart (means 5805.5 and 3921.5): the robust
// sampling stage pulls both in, and nothing else at that level.
TEST(RobustAdjustments, NitrateSurveyNamesTargetCsSamples)
{
    const Outcome run = Analyse(NitrateSurvey(), 1.5, true);
    std::vector<RobustAdjustment> sampling;
    for (const RobustAdjustment& a : run.Results.Adjustments)
        if (a.Level == VarianceLevel::Sampling)
            sampling.push_back(a);
    ASSERT_EQ(sampling.size(), 2u);
    for (std::size_t j = 0; j < 2; ++j) {
        SCOPED_TRACE(j);
        EXPECT_EQ(sampling[j].Site, 2);
        EXPECT_EQ(sampling[j].Sample, static_cast<int>(j));
        EXPECT_EQ(sampling[j].Analysis, -1);
        EXPECT_EQ(sampling[j].Residual, j == 0 ? 942.0f : -942.0f);
    }
}

// What each entry says must hold together: the residual lay beyond the limit
// it was pulled to, on the same side, and the ratio is |residual| / sigma with
// the limit at factor x sqrt((K - 1) / K) x sigma.
TEST(RobustAdjustments, EveryEntryLayBeyondItsLimit)
{
    const Outcome run = Analyse(NitrateSurvey(), 1.5, true);
    ASSERT_FALSE(run.Results.Adjustments.empty());
    VarianceLevel previous = VarianceLevel::Analysis;
    for (const RobustAdjustment& a : run.Results.Adjustments) {
        SCOPED_TRACE(std::string(LevelName(a.Level)) + " site " + std::to_string(a.Site));
        EXPECT_GT(std::fabs(a.Residual), std::fabs(a.Limit));
        EXPECT_EQ(std::signbit(a.Residual), std::signbit(a.Limit));
        const double sigma = std::fabs(a.Residual) / a.Ratio;
        const double members = a.Level == VarianceLevel::Geochemical ? 8 : 2;
        EXPECT_NEAR(std::fabs(a.Limit) / sigma, 1.5 * std::sqrt((members - 1) / members), 1e-5);
        EXPECT_EQ(a.Analysis >= 0, a.Level == VarianceLevel::Analysis);
        EXPECT_EQ(a.Sample >= 0, a.Level != VarianceLevel::Geochemical);
        EXPECT_LE(static_cast<int>(a.Level), static_cast<int>(previous)) << "stage order";
        previous = a.Level;
    }
}

TEST(RobustAdjustments, ReportedByLevelThenLargestRatio)
{
    auto entry = [](VarianceLevel level, int site, double ratio) {
        RobustAdjustment a;
        a.Level = level;
        a.Site = site;
        a.Ratio = ratio;
        return a;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const RobustAdjustments ordered = ByLevelAndRatio({
        entry(VarianceLevel::Geochemical, 0, 9),
        entry(VarianceLevel::Sampling, 1, 2),
        entry(VarianceLevel::Analysis, 2, nan),
        entry(VarianceLevel::Analysis, 3, 1.5),
        entry(VarianceLevel::Analysis, 4, 3),
        entry(VarianceLevel::Analysis, 5, 1.5),
        entry(VarianceLevel::Sampling, 6, 4),
    });
    std::vector<int> sites;
    for (const RobustAdjustment& a : ordered)
        sites.push_back(a.Site);
    EXPECT_EQ(sites, (std::vector<int>{4, 3, 5, 2, 6, 1, 0}));
}

} // namespace
} // namespace tulve
