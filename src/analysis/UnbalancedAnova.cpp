/*
 * Estimates three variance components from a nested design with unequal counts. One pass over the
 * design collects the sample means, the site means and the grand total; a second uses them to sum
 * the squared deviations and the squared counts. The mean squares and the coefficients K1 to K3
 * follow from those sums, and the components are then solved from the bottom up: analysis,
 * sampling, geochemical. The divisions rely on the design having passed its own refusal check at
 * the start.
 */
#include "analysis/UnbalancedAnova.h"

#include <cmath>
#include <stdexcept>
#include <vector>

#include "analysis/UnbalancedDesign.h"

namespace tulve {

namespace {

constexpr std::size_t kG = LevelIndex(VarianceLevel::Geochemical);
constexpr std::size_t kS = LevelIndex(VarianceLevel::Sampling);
constexpr std::size_t kA = LevelIndex(VarianceLevel::Analysis);

double Sum(const std::vector<double>& values)
{
    double sum = 0.0;
    for (double v : values)
        sum += v;
    return sum;
}

} // namespace

UnbalancedAnovaFigures ComputeUnbalancedAnova(const UnbalancedDesign& design)
{
    // A design that passes has n - b, b - a and a - 1 all at least 1 and no empty site, so none of
    // the divisions by a count or by degrees of freedom below meets a zero.
    if (const auto refusal = design.Refusal())
        throw std::invalid_argument(*refusal);

    UnbalancedAnovaFigures f;
    f.Sites = design.SiteCount();
    f.Samples = design.SampleCount();
    f.Values = design.ValueCount();
    const double n = static_cast<double>(f.Values);

    // Means first and squares of deviations after, rather than the shorter
    // raw-sum formulas, whose differences of large sums lose the digits of a
    // survey whose spread is small beside its level.
    double total = 0.0;
    std::vector<std::vector<double>> sampleMeans;
    std::vector<double> siteMeans;
    std::vector<double> siteCounts;
    for (const UnbalancedDesign::Site& site : design.Sites()) {
        double siteTotal = 0.0;
        double siteCount = 0.0;
        std::vector<double>& means = sampleMeans.emplace_back();
        for (const UnbalancedDesign::Sample& sample : site) {
            const double sampleTotal = Sum(sample);
            means.push_back(sampleTotal / static_cast<double>(sample.size()));
            siteTotal += sampleTotal;
            siteCount += static_cast<double>(sample.size());
        }
        // Divides by the number of analyses, not of samples: samples {10, 12} and {20} give 42 / 3
        // = 14, not the 15.5 that averaging the sample means 11 and 20 would give.
        siteMeans.push_back(siteTotal / siteCount);
        siteCounts.push_back(siteCount);
        total += siteTotal;
    }
    f.Mean = total / n;

    double ssA = 0.0;
    double ssS = 0.0;
    double ssG = 0.0;
    // Σ_ij n_ij²/n_i, Σ_ij n_ij² and Σ_i n_i² of the coefficients.
    double squaredWithinSite = 0.0;
    double squaredSamples = 0.0;
    double squaredSites = 0.0;
    const auto& sites = design.Sites();
    for (std::size_t i = 0; i < sites.size(); ++i) {
        const double ni = siteCounts[i];
        for (std::size_t j = 0; j < sites[i].size(); ++j) {
            const double mean = sampleMeans[i][j];
            for (double y : sites[i][j])
                ssA += (y - mean) * (y - mean);
            const double nij = static_cast<double>(sites[i][j].size());
            ssS += nij * (mean - siteMeans[i]) * (mean - siteMeans[i]);
            squaredWithinSite += nij * nij / ni;
            squaredSamples += nij * nij;
        }
        ssG += ni * (siteMeans[i] - f.Mean) * (siteMeans[i] - f.Mean);
        squaredSites += ni * ni;
    }

    const int a = f.Sites;
    const int b = f.Samples;
    f.SumOfSquares[kA] = ssA;
    f.SumOfSquares[kS] = ssS;
    f.SumOfSquares[kG] = ssG;
    f.DegreesOfFreedom[kA] = static_cast<int>(f.Values) - b;
    f.DegreesOfFreedom[kS] = b - a;
    f.DegreesOfFreedom[kG] = a - 1;
    for (std::size_t level : {kG, kS, kA})
        f.MeanSquare[level] = f.SumOfSquares[level] / f.DegreesOfFreedom[level];

    // One site with samples of 2 and 1 analyses and another with a single analysis give n = 4, b =
    // 3, a = 2 and the sums 5/3 + 1 = 2.667, 6 and 10, hence K1 = 1.333, K2 = 2.667 - 1.5 = 1.167
    // and K3 = 4 - 2.5 = 1.5.
    f.K1 = (n - squaredWithinSite) / (b - a);
    f.K2 = (squaredWithinSite - squaredSamples / n) / (a - 1);
    f.K3 = (n - squaredSites / n) / (a - 1);

    // The geochemical component takes the sampling one as estimated, even when
    // that is negative: truncating first would bias it.
    f.Component[kA] = f.MeanSquare[kA];
    f.Component[kS] = (f.MeanSquare[kS] - f.MeanSquare[kA]) / f.K1;
    f.Component[kG] = (f.MeanSquare[kG] - f.MeanSquare[kA] - f.K2 * f.Component[kS]) / f.K3;
    for (std::size_t level : {kG, kS, kA}) {
        f.Variance[level] = f.Component[level] > 0.0 ? f.Component[level] : 0.0;
        f.StandardDeviation[level] = std::sqrt(f.Variance[level]);
    }
    return f;
}

} // namespace tulve
