#pragma once

// The generated designs of the benchmarks and the cycle survey: the same seed
// gives the same design on the same standard library.

#include "dataset/NestedDataset.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>

namespace bench {

// Values as a project file keeps them: 6 significant digits.
inline float AsStored(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return std::strtof(text, nullptr);
}

// Four kinds of data: plain nested normal scatter; the same with one value in
// twenty an outlier; coarse values with one or two decimals, so that equal
// residuals are common; and designs in which some sites repeat one value, so
// that most residuals are exactly 0.
inline tulve::NestedDataset RandomDesign(std::mt19937_64& random)
{
    std::uniform_int_distribution<int> siteCount(2, 200);
    std::uniform_int_distribution<int> levelCount(2, 4);
    std::uniform_int_distribution<int> kindOf(0, 3);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::normal_distribution<double> normal(0.0, 1.0);
    const int sites = siteCount(random);
    const int samples = levelCount(random);
    const int analyses = levelCount(random);
    const int kind = kindOf(random);
    auto scale = [&] { return std::pow(10.0, 2.0 * unit(random) - 1.0); };
    const double site = scale() * 3, sample = scale(), analysis = scale() * 0.5;
    const double centre = (unit(random) - 0.3) * 20;

    tulve::NestedDataset d;
    d.Resize(sites, samples, analyses);
    for (int i = 0; i < sites; ++i) {
        const double si = centre + site * normal(random);
        const bool constant = kind == 3 && unit(random) < 0.7;
        for (int j = 0; j < samples; ++j) {
            const double sj = si + sample * normal(random);
            for (int k = 0; k < analyses; ++k) {
                double v = constant ? si : sj + analysis * normal(random);
                if (kind == 1 && unit(random) < 0.05)
                    v += (unit(random) < 0.5 ? -1 : 1) * 10 * analysis * (1 + 5 * unit(random));
                if (kind == 2) {
                    const double step = unit(random) < 0.5 ? 0.1 : 0.01;
                    v = std::round(v / step) * step;
                }
                d.SetValue(i, j, k, AsStored(v));
            }
        }
    }
    return d;
}

// Realistic survey data: site levels spread widely, samples and analyses
// scattered around them, and about one value in fifty an outlier.
inline tulve::NestedDataset Survey(int sites, int samples, int analyses)
{
    std::mt19937 random(20261221);
    std::normal_distribution<double> normal(0.0, 1.0);
    std::uniform_real_distribution<double> uniform(0.0, 1.0);
    tulve::NestedDataset d;
    d.Resize(sites, samples, analyses);
    for (int i = 0; i < sites; ++i) {
        const double site = 100.0 + 20.0 * normal(random);
        for (int j = 0; j < samples; ++j) {
            const double sample = site + 5.0 * normal(random);
            for (int k = 0; k < analyses; ++k) {
                double value = sample + 2.0 * normal(random);
                if (uniform(random) < 0.02)
                    value *= 3.0;
                d.SetValue(i, j, k, static_cast<float>(value));
            }
        }
    }
    return d;
}

} // namespace bench
