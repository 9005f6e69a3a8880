#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "analysis/UnbalancedAnova.h"
#include "analysis/UnbalancedDesign.h"
#include "analysis/UnbalancedReml.h"

namespace tulve {
namespace {

using Sites = std::vector<UnbalancedDesign::Site>;

constexpr std::size_t kG = LevelIndex(VarianceLevel::Geochemical);
constexpr std::size_t kS = LevelIndex(VarianceLevel::Sampling);
constexpr std::size_t kA = LevelIndex(VarianceLevel::Analysis);

const std::string kFolder = std::string(TULVE_TEST_DATA_DIR) + "/unbalanced/";

std::vector<std::vector<std::string>> ReadCsv(const std::string& path)
{
    std::ifstream in(path);
    EXPECT_TRUE(in) << path;
    std::vector<std::vector<std::string>> rows;
    std::string line;
    std::getline(in, line); // the header
    while (std::getline(in, line)) {
        std::vector<std::string>& row = rows.emplace_back();
        std::istringstream fields(line);
        std::string field;
        while (std::getline(fields, field, ','))
            row.push_back(field);
    }
    return rows;
}

// design -> sites, from rows of design, site, sample, value with sites and
// samples numbered from 1 in order.
std::map<std::string, Sites> ReadDesigns()
{
    std::map<std::string, Sites> designs;
    for (const auto& row : ReadCsv(kFolder + "designs.csv")) {
        Sites& sites = designs[row.at(0)];
        const std::size_t site = std::stoul(row.at(1));
        const std::size_t sample = std::stoul(row.at(2));
        sites.resize(std::max(sites.size(), site));
        sites[site - 1].resize(std::max(sites[site - 1].size(), sample));
        sites[site - 1][sample - 1].push_back(std::stod(row.at(3)));
    }
    return designs;
}

TEST(UnbalancedReml, AgreesWithLme4OnEveryStoredDesign)
{
    const std::map<std::string, Sites> designs = ReadDesigns();
    const auto reference = ReadCsv(kFolder + "lme4-reml.csv");
    ASSERT_EQ(reference.size(), designs.size());
    for (const auto& row : reference) {
        SCOPED_TRACE(row.at(0));
        const UnbalancedRemlFigures f =
            ComputeUnbalancedReml(UnbalancedDesign(designs.at(row.at(0))));
        const double expected[] = {std::stod(row.at(1)), std::stod(row.at(2)),
                                   std::stod(row.at(3))};
        const double total = expected[0] + expected[1] + expected[2];
        const std::size_t levels[] = {kG, kS, kA};
        for (std::size_t level = 0; level < 3; ++level) {
            SCOPED_TRACE(LevelName(static_cast<VarianceLevel>(levels[level])));
            // Five significant digits; a component on its bound of 0 (which
            // lme4 may leave a rounding above it) has no digits of its own and
            // is held to those of the total.
            const double scale = expected[level] > 1e-9 * total ? expected[level] : total;
            EXPECT_NEAR(f.Variance[levels[level]], expected[level], 5e-6 * scale);
        }
        EXPECT_NEAR(f.ModelMean, std::stod(row.at(4)), 1e-7 * std::abs(std::stod(row.at(4))));
        EXPECT_NEAR(f.Criterion, std::stod(row.at(5)), 1e-8 * std::stod(row.at(5)));
    }
}

TEST(UnbalancedReml, ComponentOnItsBoundIsExactlyZero)
{
    struct Case
    {
        const char* design;
        VarianceLevel zero;
    };
    const Case cases[] = {
        {"staggered-no-sampling-10", VarianceLevel::Sampling},
        {"no-site-spread-10", VarianceLevel::Geochemical},
    };
    const std::map<std::string, Sites> designs = ReadDesigns();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.design);
        const UnbalancedRemlFigures f =
            ComputeUnbalancedReml(UnbalancedDesign(designs.at(c.design)));
        for (std::size_t level : {kG, kS, kA}) {
            if (level == LevelIndex(c.zero)) {
                EXPECT_EQ(f.Variance[level], 0.0);
                EXPECT_EQ(f.StandardDeviation[level], 0.0);
            } else {
                EXPECT_GT(f.Variance[level], 0.0);
            }
        }
    }
}

TEST(UnbalancedReml, BalancedDesignWithPositiveComponentsGivesTheAnovaEstimates)
{
    const UnbalancedDesign design(ReadDesigns().at("balanced-6x2x2"));
    ASSERT_TRUE(design.IsBalanced());
    const UnbalancedAnovaFigures anova = ComputeUnbalancedAnova(design);
    const UnbalancedRemlFigures reml = ComputeUnbalancedReml(design);
    for (std::size_t level : {kG, kS, kA}) {
        SCOPED_TRACE(level);
        ASSERT_GT(anova.Component[level], 0.0);
        // The search stops within about 1e-6 of the maximum, on one side or the
        // other as the platform's exp and log round (Windows' differ from
        // glibc's); that is still far inside the 5 significant digits promised.
        EXPECT_NEAR(reml.Variance[level], anova.Component[level], 2e-6 * anova.Component[level]);
    }
    EXPECT_DOUBLE_EQ(reml.Mean, anova.Mean);
}

TEST(UnbalancedReml, DesignsWithoutAnEstimateAreRefused)
{
    EXPECT_THROW(ComputeUnbalancedReml(UnbalancedDesign(Sites{{{1, 2}}, {{3}}})),
                 std::invalid_argument);
    // Analyses that agree within every sample: no analysis variance at all.
    EXPECT_THROW(ComputeUnbalancedReml(UnbalancedDesign(Sites{{{1, 1}, {2}}, {{4, 4}, {3}}})),
                 std::domain_error);
}

} // namespace
} // namespace tulve
