#include "analysis/UnbalancedReml.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <vector>

#include <boost/math/tools/minima.hpp>

#include "analysis/UnbalancedDesign.h"

namespace tulve {

namespace {

constexpr std::size_t kG = LevelIndex(VarianceLevel::Geochemical);
constexpr std::size_t kS = LevelIndex(VarianceLevel::Sampling);
constexpr std::size_t kA = LevelIndex(VarianceLevel::Analysis);

// What the likelihood needs of the data: the analyses enter only through
// their sample means and the pooled sum of squares within samples.
struct Summary
{
    std::vector<double> count;        // n_ij, sample by sample
    std::vector<std::size_t> size;    // n_ij again, as an index
    std::size_t largest = 0;          // the largest n_ij
    std::vector<double> mean;         // the sample means
    std::vector<std::size_t> siteEnd; // one past each site's last sample
    double within = 0.0;              // sum of squares within samples
    double values = 0.0;              // n
};

// -2 log of the restricted likelihood, without its constants, with the
// analysis variance profiled out, at the ratios rs = sS²/sA² and rg = sG²/sA².
// With sA² = 1 a sample mean has variance tau = rs + 1/n_ij; the site's
// covariance of sample means is diag(tau) + rg 11', whose inverse and
// determinant have closed forms through the weights w = 1/tau.
struct Profile
{
    double criterion = 0.0;
    double quadratic = 0.0; // (y - mu)' V0^-1 (y - mu) at the GLS mean
    double logDetV = 0.0;   // log |V0| without the terms free of the ratios
    double logDetX = 0.0;   // log 1' V0^-1 1
    double mean = 0.0;
};

// Scratch of one evaluation, kept from one to the next: the search makes
// thousands of them.
struct Scratch
{
    std::vector<double> inverse; // 1/tau, by n_ij
    std::vector<double> logTau;  // log tau, by n_ij
    std::vector<double> siteMean;
    std::vector<double> siteWeight;
};

Profile Evaluate(const Summary& s, double rs, double rg, Scratch& t)
{
    // A sample's tau depends on its n_ij alone, and n_ij takes few values.
    t.inverse.resize(s.largest + 1);
    t.logTau.resize(s.largest + 1);
    for (std::size_t n = 1; n <= s.largest; ++n) {
        const double tau = rs + 1.0 / static_cast<double>(n);
        t.inverse[n] = 1.0 / tau;
        t.logTau[n] = std::log(tau);
    }
    Profile p;
    const std::size_t sites = s.siteEnd.size();
    t.siteMean.resize(sites);
    t.siteWeight.resize(sites);
    double weightSum = 0.0;
    double weightedMean = 0.0;
    double spreadWithin = 0.0;
    std::size_t first = 0;
    for (std::size_t i = 0; i < sites; ++i) {
        double w = 0.0;
        double wy = 0.0;
        for (std::size_t j = first; j < s.siteEnd[i]; ++j) {
            p.logDetV += t.logTau[s.size[j]];
            w += t.inverse[s.size[j]];
            wy += s.mean[j] * t.inverse[s.size[j]];
        }
        const double m = wy / w;
        for (std::size_t j = first; j < s.siteEnd[i]; ++j)
            spreadWithin += (s.mean[j] - m) * (s.mean[j] - m) * t.inverse[s.size[j]];
        p.logDetV += std::log1p(rg * w);
        t.siteMean[i] = m;
        t.siteWeight[i] = w / (1.0 + rg * w);
        weightSum += t.siteWeight[i];
        weightedMean += t.siteWeight[i] * m;
        first = s.siteEnd[i];
    }
    p.mean = weightedMean / weightSum;
    double spreadBetween = 0.0;
    for (std::size_t i = 0; i < sites; ++i)
        spreadBetween += t.siteWeight[i] * (t.siteMean[i] - p.mean) * (t.siteMean[i] - p.mean);
    p.quadratic = s.within + spreadWithin + spreadBetween;
    p.logDetX = std::log(weightSum);
    p.criterion = (s.values - 1.0) * std::log(p.quadratic) + p.logDetV + p.logDetX;
    return p;
}

// The ratio in [0, upper] where f is least, searched on a log scale so that a
// small ratio is found to the same relative precision as a large one, and 0
// itself tried, where the likelihood of a component often peaks.
template <class F> double LeastRatio(F f, double upper)
{
    const int bits = 40;
    const auto found = boost::math::tools::brent_find_minima(
        [&](double u) { return f(std::exp(u)); }, -46.0, std::log(upper), bits);
    const double atZero = f(0.0);
    return atZero <= found.second ? 0.0 : std::exp(found.first);
}

} // namespace

UnbalancedRemlFigures ComputeUnbalancedReml(const UnbalancedDesign& design)
{
    if (const auto refusal = design.Refusal())
        throw std::invalid_argument(*refusal);

    Summary s;
    double total = 0.0;
    for (const UnbalancedDesign::Site& site : design.Sites()) {
        for (const UnbalancedDesign::Sample& sample : site) {
            double sum = 0.0;
            for (double y : sample)
                sum += y;
            const double mean = sum / static_cast<double>(sample.size());
            for (double y : sample)
                s.within += (y - mean) * (y - mean);
            s.count.push_back(static_cast<double>(sample.size()));
            s.size.push_back(sample.size());
            s.largest = std::max(s.largest, sample.size());
            s.mean.push_back(mean);
            total += sum;
        }
        s.siteEnd.push_back(s.mean.size());
    }
    s.values = static_cast<double>(design.ValueCount());
    if (!(s.within > 0.0))
        throw std::domain_error("The analyses agree exactly within every sample, so the analysis "
                                "variance is 0 and the restricted likelihood has no maximum.");

    // The ratios cannot sensibly exceed the spread of the sample means over
    // the pooled analysis variance by many orders; the bound only has to lie
    // well beyond the estimate.
    double lowest = s.mean.front();
    double highest = s.mean.front();
    for (double m : s.mean) {
        lowest = std::min(lowest, m);
        highest = std::max(highest, m);
    }
    const double analysis = s.within / (s.values - static_cast<double>(s.mean.size()));
    const double spread = (highest - lowest) * (highest - lowest);
    const double upper = std::max(1e6, 1e4 * spread / analysis);

    Scratch scratch;
    auto bestSampling = [&](double rg) {
        return LeastRatio([&](double rs) { return Evaluate(s, rs, rg, scratch).criterion; }, upper);
    };
    const double rg = LeastRatio(
        [&](double ratio) { return Evaluate(s, bestSampling(ratio), ratio, scratch).criterion; },
        upper);
    const double rs = bestSampling(rg);
    const Profile p = Evaluate(s, rs, rg, scratch);

    UnbalancedRemlFigures f;
    f.Mean = total / s.values;
    f.ModelMean = p.mean;
    const double sA2 = p.quadratic / (s.values - 1.0);
    f.Variance[kA] = sA2;
    f.Variance[kS] = rs * sA2;
    f.Variance[kG] = rg * sA2;
    for (std::size_t level : {kG, kS, kA})
        f.StandardDeviation[level] = std::sqrt(f.Variance[level]);

    // The constants left out of the search: V = sA² V0, log n_ij of each
    // sample's mean, and (n - 1) log 2 pi.
    double logCounts = 0.0;
    for (double n : s.count)
        logCounts += std::log(n);
    const double logDetV = p.logDetV + logCounts + s.values * std::log(sA2);
    const double logDetX = p.logDetX - std::log(sA2);
    f.Criterion =
        logDetV + logDetX + (s.values - 1.0) + (s.values - 1.0) * std::log(2.0 * std::numbers::pi);
    return f;
}

} // namespace tulve
