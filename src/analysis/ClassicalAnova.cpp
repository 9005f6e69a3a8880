/*
 * Splits the variation of a balanced nested design into parts between sites, between samples
 * within a site and between analyses within a sample. Means are built upwards, from analyses to
 * samples to sites to the grand mean, and each sum of squares then takes deviations from the mean
 * one level up, so the passes depend on their order. The sample and site means stay behind in the
 * dataset's work arrays, while the figures and their texts go to the caller's block.
 */
#include "analysis/ClassicalAnova.h"

#include "analysis/AnovaFigures.h"
#include "analysis/FigureFormat.h"
#include "analysis/LevelIndexes.h"
#include "analysis/Precision.h"
#include "analysis/VarianceComponents.h"
#include "dataset/NestedDataset.h"

namespace tulve {

using namespace level_indexes;
using namespace precision;

void ComputeClassicalAnova(NestedDataset& dataset, AnovaFigures& classical)
{
    const int sites = dataset.SiteCount();
    const int samples = dataset.SampleCount();
    const int analyses = dataset.AnalysisCount();
    AnalysisWorkArrays& work = dataset.WorkArrays();
    // Resize shapes the work arrays with the values, so the flat loops below
    // stay inside every array.
    const float* x = dataset.Values().data();
    float* m = work.SampleMeans.data();
    float* s = work.SiteMeans.data();

    classical = AnovaFigures{};

    for (int i = 0; i < sites; ++i) {
        for (int j = 0; j < samples; ++j) {
            float sum = 0.0f;
            // Values lie site by site, then sample by sample: with 2 samples and 2 analyses, i = 1
            // and j = 1 start at (1 * 2 + 1) * 2 = 6. The index is widened before multiplying, so
            // the product is not formed in int.
            const float* values = x + (std::ptrdiff_t{i} * samples + j) * analyses;
            for (int k = 0; k < analyses; ++k)
                Accumulate(sum, values[k]);
            m[i * samples + j] = Store(static_cast<double>(sum) / analyses);
        }
    }

    for (int i = 0; i < sites; ++i) {
        float sum = 0.0f;
        for (int j = 0; j < samples; ++j)
            Accumulate(sum, m[i * samples + j]);
        s[i] = Store(static_cast<double>(sum) / samples);
    }

    float grand = 0.0f;
    for (int i = 0; i < sites; ++i)
        Accumulate(grand, s[i]);
    // Every site has the same number of values, so the mean of the site means is the overall mean,
    // apart from rounding.
    const float g = Store(static_cast<double>(grand) / sites);
    classical.Mean = g;
    classical.MeanText = FormatFigure(g);

    float sumG = 0.0f;
    for (int i = 0; i < sites; ++i)
        Accumulate(sumG, Square(static_cast<double>(s[i]) - g));
    float sumS = 0.0f;
    for (int i = 0; i < sites; ++i)
        for (int j = 0; j < samples; ++j)
            Accumulate(sumS, Square(static_cast<double>(m[i * samples + j]) - s[i]));
    float sumA = 0.0f;
    for (int i = 0; i < sites; ++i) {
        for (int j = 0; j < samples; ++j) {
            const double mean = m[i * samples + j];
            const float* values = x + (std::ptrdiff_t{i} * samples + j) * analyses;
            for (int k = 0; k < analyses; ++k)
                Accumulate(sumA, Square(values[k] - mean));
        }
    }
    auto& ss = classical.SumOfSquares;
    // Each squared site deviation stands for samples * analyses values, and each squared sample
    // deviation below for analyses values.
    ss[G] = Store(static_cast<double>(analyses) * sumG * samples);
    ss[S] = Store(static_cast<double>(analyses) * sumS);
    ss[A] = sumA;
    for (std::size_t level : {G, S, A})
        classical.SumOfSquaresText[level] = PadFigure(FormatFigure(ss[level]));

    // Degrees of freedom in integer arithmetic, as designed.
    auto& ms = classical.MeanSquare;
    // With 10 sites, 2 samples and 2 analyses the divisors are 9, 10 and 20, together 39, one less
    // than the 40 values.
    ms[G] = Store(static_cast<double>(ss[G]) / (sites - 1));
    ms[S] = Store(static_cast<double>(ss[S]) / ((samples - 1) * sites));
    ms[A] = Store(static_cast<double>(ss[A]) / ((analyses - 1) * samples * sites));

    ComputeLevelDeviations(classical, samples, analyses);
    for (std::size_t level : {G, S, A})
        classical.StandardDeviationText[level] =
            PadFigure(FormatFigure(classical.StandardDeviation[level]));

    ComputeShares(classical, {G, S, A});
}

} // namespace tulve
