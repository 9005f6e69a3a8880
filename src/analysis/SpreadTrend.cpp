/*
 * Reduces each site to its mean, the spread of its sample means and the pooled spread of its
 * analyses, then fits a line of each spread against the mean. ComputeSpreadTrend makes one pass
 * over the sites to collect the points and to note whether every value is positive. FitLine
 * supplies the coefficients and their limits, from which Proportional decides whether a verdict is
 * given.
 */
#include "analysis/SpreadTrend.h"

#include <cmath>

#include "analysis/Quantiles.h"
#include "dataset/NestedDataset.h"

namespace tulve {

namespace {

// Takes both vectors by value because they end up stored in the line. For x = 1, 2, 3 and y = 1,
// 2, 4, sxx is 2 and sxy is 3, so the slope is 1.5 and the intercept 7/3 - 3 = -0.67.
SpreadLine FitLine(std::vector<double> x, std::vector<double> y)
{
    SpreadLine line;
    const auto n = static_cast<double>(x.size());
    double meanX = 0.0;
    double meanY = 0.0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        meanX += x[i];
        meanY += y[i];
    }
    meanX /= n;
    meanY /= n;
    double sxx = 0.0;
    double sxy = 0.0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        sxx += (x[i] - meanX) * (x[i] - meanX);
        sxy += (x[i] - meanX) * (y[i] - meanY);
    }
    const bool finite = std::isfinite(sxx) && std::isfinite(sxy) && std::isfinite(meanY);
    // Sites that all share one mean leave no slope to estimate: the line is then flat at the mean
    // spread.
    line.Slope = !finite ? std::nan("") : sxx > 0 ? sxy / sxx : 0.0;
    line.Intercept = meanY - line.Slope * meanX;
    // Two points leave no degree of freedom for the residuals, and equal x values would divide by
    // zero below.
    if (x.size() >= 3 && sxx > 0 && std::isfinite(sxx)) {
        double residuals = 0.0;
        for (std::size_t i = 0; i < x.size(); ++i) {
            const double r = y[i] - line.Intercept - line.Slope * x[i];
            residuals += r * r;
        }
        const double s = std::sqrt(residuals / (n - 2));
        if (std::isfinite(s)) {
            const double t = StudentTQuantileBelow(0.975, n - 2);
            const double slopeHalf = t * s / std::sqrt(sxx);
            const double interceptHalf = t * s * std::sqrt(1.0 / n + meanX * meanX / sxx);
            line.SlopeLower = line.Slope - slopeHalf;
            line.SlopeUpper = line.Slope + slopeHalf;
            line.InterceptLower = line.Intercept - interceptHalf;
            line.InterceptUpper = line.Intercept + interceptHalf;
        }
    }
    line.X = std::move(x);
    line.Y = std::move(y);
    return line;
}

// The four limits are set together, so testing SlopeLower also covers the intercept's limits
// dereferenced here.
bool Proportional(const SpreadLine& line, bool positive)
{
    return positive && line.SlopeLower && *line.SlopeLower > 0 && *line.InterceptLower <= 0 &&
           *line.InterceptUpper >= 0;
}

} // namespace

SpreadTrend ComputeSpreadTrend(const NestedDataset& dataset)
{
    const int sites = dataset.SiteCount();
    const int samples = dataset.SampleCount();
    const int analyses = dataset.AnalysisCount();
    SpreadTrend trend;
    trend.PositiveData = true;
    std::vector<double> siteMeans, sampleSpreads, analysisSpreads;
    for (int i = 0; i < sites; ++i) {
        std::vector<double> means(static_cast<std::size_t>(samples));
        double within = 0.0;
        for (int j = 0; j < samples; ++j) {
            double sum = 0.0;
            for (int k = 0; k < analyses; ++k) {
                const double v = dataset.Value(i, j, k);
                // A value that is not a number fails the comparison too, and clears the flag for
                // good.
                trend.PositiveData = trend.PositiveData && v > 0;
                sum += v;
            }
            const double mean = sum / analyses;
            means[static_cast<std::size_t>(j)] = mean;
            for (int k = 0; k < analyses; ++k) {
                const double d = dataset.Value(i, j, k) - mean;
                within += d * d;
            }
        }
        double siteMean = 0.0;
        for (const double m : means)
            siteMean += m;
        siteMean /= samples;
        double between = 0.0;
        for (const double m : means)
            between += (m - siteMean) * (m - siteMean);
        siteMeans.push_back(siteMean);
        sampleSpreads.push_back(std::sqrt(between / (samples - 1)));
        // Each sample gives up one degree of freedom for its own mean. Samples (1, 3) and (2, 2)
        // have squared deviations of 2 in total over 2 x 1 degrees, a spread of 1.
        analysisSpreads.push_back(
            std::sqrt(within / (static_cast<double>(samples) * (analyses - 1))));
    }
    // This call must copy the site means, since the next one moves them away.
    trend.Sampling = FitLine(siteMeans, std::move(sampleSpreads));
    trend.Analysis = FitLine(std::move(siteMeans), std::move(analysisSpreads));
    trend.Sampling.Proportional = Proportional(trend.Sampling, trend.PositiveData);
    trend.Analysis.Proportional = Proportional(trend.Analysis, trend.PositiveData);
    if (trend.Sampling.Proportional || trend.Analysis.Proportional)
        trend.Verdict = kProportionalSpreadVerdict;
    return trend;
}

} // namespace tulve
