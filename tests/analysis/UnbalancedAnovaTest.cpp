/*
 * Checks the nested analysis of variance for unequal numbers of samples and analyses against
 * results reached by other routes: the balanced formulas, closed forms for a staggered design, and
 * quadratic forms of projection matrices. Normal supplies simulated designs, QuadraticForms
 * recomputes the figures from the raw values, and ExpectAgreesWithQuadraticForms compares the two
 * level by level. The remaining tests cover a negative component, a large constant offset and a
 * design that is refused.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <random>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "analysis/AnalysisResults.h"
#include "analysis/ClassicalAnova.h"
#include "analysis/UnbalancedAnova.h"
#include "analysis/UnbalancedDesign.h"
#include "support/Datasets.h"

namespace tulve {
namespace {

using Sites = std::vector<UnbalancedDesign::Site>;

constexpr std::size_t kG = LevelIndex(VarianceLevel::Geochemical);
constexpr std::size_t kS = LevelIndex(VarianceLevel::Sampling);
constexpr std::size_t kA = LevelIndex(VarianceLevel::Analysis);

// The tolerance is a fraction of the expected value, so an expected 0 demands an exact 0.
void ExpectRelative(double actual, double expected, double tolerance)
{
    EXPECT_NEAR(actual, expected, tolerance * std::abs(expected)) << "expected " << expected;
}

// The figures worked out another way: every sum of squares as a quadratic form
// y'Qy of its projection matrix, and the expected mean squares from the model
// itself, E[y'Qy] = sA² tr(Q) + sS² tr(Q Zs Zs') + sG² tr(Q Zg Zg'), where
// Zs Zs' and Zg Zg' are 1 for two values of one sample and of one site. The
// components then solve the three equations of the mean squares.
struct Independent
{
    std::array<double, 3> ss{}; // geochemical, sampling, analysis
    std::array<double, 3> df{}; // traces of the projections
    std::array<double, 3> ms{};
    std::array<double, 3> sampling{}; // coefficient of sS² in E[MS]
    std::array<double, 3> sites{};    // coefficient of sG² in E[MS]
    std::array<double, 3> component{};
};

// Flattens the design into one vector of values with a site and a sample label each, then sums
// over every pair of values. Counting the groups inside the pair loop makes the work grow with the
// cube of the number of values, which is fine for the hundred or so used here. The design must
// leave degrees of freedom at all three levels, or the divisions at the end are by 0.
Independent QuadraticForms(const Sites& design)
{
    std::vector<double> y;
    std::vector<int> site;
    std::vector<int> sample;
    // Numbered across the whole design, not within a site, so that the first samples of two sites
    // never share a label.
    int sampleId = 0;
    for (std::size_t i = 0; i < design.size(); ++i)
        for (const auto& values : design[i]) {
            for (double v : values) {
                y.push_back(v);
                site.push_back(static_cast<int>(i));
                sample.push_back(sampleId);
            }
            sampleId += values.empty() ? 0 : 1;
        }
    const std::size_t n = y.size();
    auto count = [&](const std::vector<int>& group, int id) {
        return static_cast<double>(std::count(group.begin(), group.end(), id));
    };
    Independent r;
    for (std::size_t p = 0; p < n; ++p)
        for (std::size_t q = 0; q < n; ++q) {
            const bool sameSample = sample[p] == sample[q];
            const bool sameSite = site[p] == site[q];
            // Entry (p, q) of the projection onto the sample means: two values in one sample give
            // 1/2 for each pair, values of different samples give 0.
            const double pSample = sameSample ? 1.0 / count(sample, sample[p]) : 0.0;
            const double pSite = sameSite ? 1.0 / count(site, site[p]) : 0.0;
            const double pAll = 1.0 / static_cast<double>(n);
            // The three matrices telescope: added up they leave the identity minus the grand mean,
            // so the three sums of squares add up to the total about the mean.
            const std::array<double, 3> qpq{pSite - pAll, pSample - pSite,
                                            (p == q ? 1.0 : 0.0) - pSample};
            for (std::size_t level = 0; level < 3; ++level) {
                r.ss[level] += y[p] * qpq[level] * y[q];
                // The diagonal entries add up to the trace, which is the degrees of freedom of the
                // projection.
                if (p == q)
                    r.df[level] += qpq[level];
                // Multiplying by Zs Zs' and taking the trace amounts to adding the entries of Q
                // over the pairs that share a sample; the next line does the same for sites.
                r.sampling[level] += sameSample ? qpq[level] : 0.0;
                r.sites[level] += sameSite ? qpq[level] : 0.0;
            }
        }
    for (std::size_t level = 0; level < 3; ++level) {
        r.ms[level] = r.ss[level] / r.df[level];
        // The traces belong to sums of squares; dividing by the degrees of freedom makes them
        // coefficients of the mean squares.
        r.sampling[level] /= r.df[level];
        r.sites[level] /= r.df[level];
    }
    // Solved from the bottom up, because each level needs the components below it. A negative
    // sampling component goes into the geochemical line unclipped.
    r.component[2] = r.ms[2];
    r.component[1] = (r.ms[1] - r.component[2]) / r.sampling[1];
    r.component[0] = (r.ms[0] - r.component[2] - r.sampling[0] * r.component[1]) / r.sites[0];
    return r;
}

void ExpectAgreesWithQuadraticForms(const Sites& sites, const UnbalancedAnovaFigures& f)
{
    const Independent r = QuadraticForms(sites);
    // QuadraticForms orders its arrays geochemical, sampling, analysis; this maps that order to
    // the indices of the figures under test.
    const std::array<std::size_t, 3> levels{kG, kS, kA};
    for (std::size_t level = 0; level < 3; ++level) {
        SCOPED_TRACE(LevelName(static_cast<VarianceLevel>(levels[level])));
        ExpectRelative(f.SumOfSquares[levels[level]], r.ss[level], 1e-9);
        EXPECT_NEAR(f.DegreesOfFreedom[levels[level]], r.df[level], 1e-9);
        ExpectRelative(f.MeanSquare[levels[level]], r.ms[level], 1e-9);
        // A component is a difference of mean squares and loses digits when they are close, hence
        // the wider tolerance.
        ExpectRelative(f.Component[levels[level]], r.component[level], 1e-8);
        // Analysis and sampling mean squares carry nothing of the sites.
        if (level > 0) {
            EXPECT_NEAR(r.sites[level], 0.0, 1e-9);
        }
    }
    // Deviations within a sample cancel whatever its values share, so the analysis mean square
    // holds no sampling variance either.
    EXPECT_NEAR(r.sampling[2], 0.0, 1e-9);
    // K1 multiplies the sampling variance in the sampling mean square, K2 the same variance in the
    // geochemical one, and K3 the site variance in the geochemical one.
    ExpectRelative(f.K1, r.sampling[1], 1e-12);
    ExpectRelative(f.K2, r.sampling[0], 1e-12);
    ExpectRelative(f.K3, r.sites[0], 1e-12);
}

// Sites scatter around 50 with s.d. 4, samples within a site with s.d. 2 and analyses with s.d. 1.
// The standard leaves the algorithm of normal_distribution to each library, so a seed does not fix
// the values across platforms and no test may hard-code them.
Sites Normal(int sites, int samples, int analyses, unsigned seed)
{
    std::mt19937 random(seed);
    std::normal_distribution<double> noise;
    Sites design(static_cast<std::size_t>(sites));
    for (auto& site : design) {
        const double siteLevel = 50.0 + 4.0 * noise(random);
        for (int j = 0; j < samples; ++j) {
            const double sampleLevel = siteLevel + 2.0 * noise(random);
            auto& values = site.emplace_back();
            for (int k = 0; k < analyses; ++k)
                values.push_back(sampleLevel + noise(random));
        }
    }
    return design;
}

TEST(UnbalancedAnova, BalancedDataGivesTheBalancedFormulas)
{
    const int a = 5;
    const int b = 3;
    const int m = 4;
    const Sites sites = Normal(a, b, m, 7);
    const UnbalancedAnovaFigures f = ComputeUnbalancedAnova(UnbalancedDesign(sites));
    EXPECT_DOUBLE_EQ(f.K1, m);
    EXPECT_DOUBLE_EQ(f.K2, m);
    EXPECT_DOUBLE_EQ(f.K3, b * m);
    EXPECT_EQ(f.DegreesOfFreedom[kA], a * b * (m - 1));
    EXPECT_EQ(f.DegreesOfFreedom[kS], a * (b - 1));
    EXPECT_EQ(f.DegreesOfFreedom[kG], a - 1);
    ExpectRelative(f.Component[kS], (f.MeanSquare[kS] - f.MeanSquare[kA]) / m, 1e-12);
    ExpectRelative(f.Component[kG], (f.MeanSquare[kG] - f.MeanSquare[kS]) / (b * m), 1e-12);

    // And the designed single-precision path gives the same deviations, to
    // its own rounding.
    NestedDataset data;
    data.Resize(a, b, m);
    // Both paths must start from the same single-precision values, or the comparison would also
    // measure the rounding of the input.
    Sites rounded = sites;
    for (int i = 0; i < a; ++i)
        for (int j = 0; j < b; ++j)
            for (int k = 0; k < m; ++k) {
                auto& v = rounded[i][j][k];
                v = static_cast<float>(v);
                data.SetValue(i, j, k, static_cast<float>(v));
            }
    const UnbalancedAnovaFigures fromRounded = ComputeUnbalancedAnova(UnbalancedDesign(rounded));
    AnalysisResults results;
    ComputeClassicalAnova(data, results.Classical);
    ExpectRelative(fromRounded.Mean, results.Classical.Mean, 1e-6);
    for (std::size_t level : {kG, kS, kA}) {
        SCOPED_TRACE(level);
        ExpectRelative(fromRounded.SumOfSquares[level], results.Classical.SumOfSquares[level],
                       1e-5);
        ExpectRelative(fromRounded.StandardDeviation[level],
                       results.Classical.StandardDeviation[level], 1e-5);
    }
}

TEST(UnbalancedAnova, StaggeredSurveyGivesTheClosedForms)
{
    // Entered as a user would: a 12 x 2 x 2 grid with sample 2, analysis 2
    // missing at every site.
    const int sites = 12;
    NestedDataset data;
    data.Resize(sites, 2, 2);
    std::vector<bool> missing;
    const Sites values = Normal(sites, 2, 2, 21);
    for (int i = 0; i < sites; ++i)
        for (int j = 0; j < 2; ++j)
            for (int k = 0; k < 2; ++k) {
                data.SetValue(i, j, k, static_cast<float>(values[i][j][k]));
                // The mask runs in the order of the loops, analysis fastest, with one flag per
                // cell. It leaves three values at each site, a pair and a single.
                missing.push_back(j == 1 && k == 1);
            }
    const UnbalancedAnovaFigures f =
        ComputeUnbalancedAnova(UnbalancedDesign::FromDataset(data, missing));

    double sumD2 = 0.0;
    double sumDiff2 = 0.0;
    std::vector<double> siteMeans;
    for (int i = 0; i < sites; ++i) {
        const double x11 = data.Value(i, 0, 0);
        const double x12 = data.Value(i, 0, 1);
        const double x21 = data.Value(i, 1, 0);
        sumDiff2 += (x11 - x12) * (x11 - x12);
        // The difference between the mean of the pair and the single value; with weights 2 and 1
        // it adds 2 x 1 / 3 = 2/3 of its square to the sampling sum of squares.
        const double d = (x11 + x12) / 2 - x21;
        sumD2 += d * d;
        siteMeans.push_back((x11 + x12 + x21) / 3);
    }
    double grand = 0.0;
    for (double mean : siteMeans)
        grand += mean / sites;
    double spread = 0.0;
    for (double mean : siteMeans)
        spread += (mean - grand) * (mean - grand);
    // A pair contributes half its squared difference on one degree of freedom, which gives the 2
    // in the divisor.
    const double sA2 = sumDiff2 / (2 * sites);
    const double msS = 2.0 / 3.0 * sumD2 / sites;
    // The expected sampling mean square is sA² + 4/3 sS², since 3 - (2² + 1²) / 3 = 4/3; the
    // factor 0.75 inverts that. The 5/3 used for the geochemical level is (2² + 1²) / 3.
    const double sS2 = 0.75 * (msS - sA2);
    const double msG = 3 * spread / (sites - 1);
    const double sG2 = (msG - sA2 - 5.0 / 3.0 * sS2) / 3;

    ExpectRelative(f.K1, 4.0 / 3.0, 1e-12);
    ExpectRelative(f.K2, 5.0 / 3.0, 1e-12);
    ExpectRelative(f.K3, 3.0, 1e-12);
    // A negative estimate would be reported as 0 while the square roots below gave NaN, so the
    // draw has to be positive for the comparison to mean anything.
    ASSERT_GT(sS2, 0.0);
    ASSERT_GT(sG2, 0.0);
    ExpectRelative(f.StandardDeviation[kA], std::sqrt(sA2), 1e-6);
    ExpectRelative(f.StandardDeviation[kS], std::sqrt(sS2), 1e-6);
    ExpectRelative(f.StandardDeviation[kG], std::sqrt(sG2), 1e-6);
    ExpectRelative(f.Mean, grand, 1e-12);
}

TEST(UnbalancedAnova, TenPercentMissingAgreesWithTheQuadraticForms)
{
    // 20 x 3 x 2 with 12 of the 120 values missing at random.
    const Sites full = Normal(20, 3, 2, 1234);
    std::mt19937 random(99);
    std::vector<int> cells(120);
    std::iota(cells.begin(), cells.end(), 0);
    std::shuffle(cells.begin(), cells.end(), random);
    Sites sites = full;
    std::vector<std::vector<std::vector<bool>>> gone(
        20, std::vector<std::vector<bool>>(3, std::vector<bool>(2, false)));
    // The first 12 entries of a permutation are distinct, so exactly 12 values go. Cell 77 is site
    // 77 / 6 = 12, sample 38 % 3 = 2, analysis 77 % 2 = 1, all counted from 0.
    for (int c = 0; c < 12; ++c)
        gone[cells[c] / 6][cells[c] / 2 % 3][cells[c] % 2] = true;
    for (int i = 0; i < 20; ++i)
        for (int j = 0; j < 3; ++j) {
            auto& values = sites[i][j];
            values.clear();
            for (int k = 0; k < 2; ++k)
                if (!gone[i][j][k])
                    values.push_back(full[i][j][k]);
        }
    const UnbalancedDesign design(sites);
    ASSERT_FALSE(design.IsBalanced());
    ASSERT_EQ(design.ValueCount(), 108u);
    const UnbalancedAnovaFigures f = ComputeUnbalancedAnova(design);
    ExpectAgreesWithQuadraticForms(sites, f);
}

TEST(UnbalancedAnova, NegativeComponentIsReportedAsZeroAndStillUsedBelow)
{
    // Sample means closer than their analyses: the sampling estimate is
    // negative, and the geochemical one is solved with it as it is.
    const Sites sites{{{10, 12}, {11}}, {{20, 23}, {21.4}}, {{15, 17}, {16.1}, {15.9, 16.2}}};
    const UnbalancedAnovaFigures f = ComputeUnbalancedAnova(UnbalancedDesign(sites));
    ASSERT_LT(f.Component[kS], 0.0);
    // Component keeps the signed estimate while Variance and StandardDeviation stop at 0. Here the
    // analysis mean square is 8.545 / 4 = 2.14 and the sample means of a site differ by at most
    // 0.1.
    EXPECT_EQ(f.Variance[kS], 0.0);
    EXPECT_EQ(f.StandardDeviation[kS], 0.0);
    EXPECT_GT(f.Variance[kG], 0.0);
    ExpectAgreesWithQuadraticForms(sites, f);
}

TEST(UnbalancedAnova, AConstantAddedToEveryValueChangesOnlyTheMean)
{
    // Raw-sum formulas lose these digits; deviations from the means keep them.
    const Sites sites{{{1.25, 1.5}, {2.0}}, {{3.5, 3.0}, {2.75}}, {{0.5, 1.0}, {1.5, 0.25}}};
    // The values are multiples of 0.25, so adding 1e7 is exact and any difference arises in the
    // computation. Ten squares near 1e14 add up to about 1e15, where doubles are 0.125 apart, too
    // coarse for sums of squares of order 1.
    Sites shifted = sites;
    for (auto& site : shifted)
        for (auto& sample : site)
            for (double& v : sample)
                v += 1e7;
    const UnbalancedAnovaFigures f = ComputeUnbalancedAnova(UnbalancedDesign(sites));
    const UnbalancedAnovaFigures g = ComputeUnbalancedAnova(UnbalancedDesign(shifted));
    ExpectRelative(g.Mean - 1e7, f.Mean, 1e-8);
    for (std::size_t level : {kG, kS, kA}) {
        SCOPED_TRACE(level);
        ExpectRelative(g.SumOfSquares[level], f.SumOfSquares[level], 1e-7);
        ExpectRelative(g.Component[level], f.Component[level], 1e-6);
    }
}

TEST(UnbalancedAnova, DesignThatCannotBeAnalysedIsRefusedWithItsMessage)
{
    // Four samples with one analysis each leave nothing to estimate the analysis variance from.
    // The exception must carry the same text that Refusal gives.
    const UnbalancedDesign design(Sites{{{1}, {2}}, {{3}, {4}}});
    try {
        ComputeUnbalancedAnova(design);
        FAIL() << "no refusal";
    } catch (const std::invalid_argument& e) {
        EXPECT_EQ(e.what(), *design.Refusal());
    }
}

} // namespace
} // namespace tulve
