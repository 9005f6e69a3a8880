#include "analysis/PrecisionCheck.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

#include "analysis/AnalysisResults.h"
#include "analysis/LevelIndexes.h"
#include "dataset/NestedDataset.h"
#include "dataset/TypedValueSums.h"

namespace tulve {

using namespace level_indexes;

namespace {

constexpr int kReportDigits = 8;

// The decimal that the grid and the files show for a stored value, in double.
double TypedValue(float value)
{
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    double typed = value;
    std::from_chars(buffer, written.ptr, typed);
    return typed;
}

// The double computation's own rounding, relative to the largest value: its
// sums run over at most 32000 terms at each level, so they carry at most about
// 32000 x 2^-53 = 4e-12 of it, while single precision resolves no finer than
// 6e-8 of it.
constexpr double kDoubleRounding = 1e-10;

bool Judged(double figure)
{
    return std::isfinite(figure) && figure != 0.0;
}

// `zero`: the largest double value that is 0 within the double computation's
// rounding.
FigureDigits Compared(double figure, double exact, double reference, double zero)
{
    FigureDigits out;
    out.DoubleValue = exact;
    if (!std::isfinite(exact))
        return out;
    // Not finite where the double computation is: the single-precision sums
    // overflowed, and nothing of the figure is left.
    if (!std::isfinite(figure)) {
        out.Digits = 0;
        return out;
    }
    // A 0 where the double computation finds a spread is no true 0: values so
    // small that the squares of their deviations fall below single precision
    // give standard deviations of 0. A double value within its own rounding of
    // 0 finds none.
    if (Judged(figure) || (figure == 0.0 && std::fabs(exact) > zero))
        out.Digits = TrustworthyDigits(std::max(std::fabs(exact), std::fabs(reference)),
                                       std::fabs(figure - exact));
    return out;
}

FigureDigits Charged(double figure, double error, double reference)
{
    FigureDigits out;
    if (Judged(figure))
        out.Digits = TrustworthyDigits(std::max(std::fabs(figure), std::fabs(reference)), error);
    return out;
}

// The classical stage's formulas, in double throughout.
struct ClassicalInDouble
{
    double Mean = 0;
    std::array<double, kLevelCount> SumOfSquares{};
    std::array<double, kLevelCount> StandardDeviation{};
    std::array<double, kLevelCount> PercentageVariance{};
    double Total = 0;
};

ClassicalInDouble ComputeInDouble(const TypedValueSums& typed)
{
    const int sites = typed.SiteCount();
    const int samples = typed.SampleCount();
    const int analyses = typed.AnalysisCount();
    const std::vector<double>& m = typed.SampleMeans();
    // Indexes of the flat arrays, unsigned as the vectors take them.
    const std::size_t perSite = static_cast<std::size_t>(samples);
    std::vector<double> s(static_cast<std::size_t>(sites));
    double grand = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        double sum = 0;
        for (std::size_t j = 0; j < perSite; ++j)
            sum += m[i * perSite + j];
        s[i] = sum / samples;
        grand += s[i];
    }
    ClassicalInDouble out;
    out.Mean = grand / sites;

    double sumG = 0, sumS = 0;
    const double sumA = typed.WithinSampleSumOfSquares();
    for (std::size_t i = 0; i < s.size(); ++i) {
        sumG += (s[i] - out.Mean) * (s[i] - out.Mean);
        for (std::size_t j = 0; j < perSite; ++j) {
            const std::size_t p = i * perSite + j;
            sumS += (m[p] - s[i]) * (m[p] - s[i]);
        }
    }
    auto& ss = out.SumOfSquares;
    ss[G] = analyses * sumG * samples;
    ss[S] = analyses * sumS;
    ss[A] = sumA;
    const double msG = ss[G] / (sites - 1);
    const double msS = ss[S] / (static_cast<double>(samples - 1) * sites);
    const double msA = ss[A] / (static_cast<double>(analyses - 1) * samples * sites);

    auto& sd = out.StandardDeviation;
    sd[A] = std::sqrt(msA);
    sd[S] = msS - msA >= 0 ? std::sqrt((msS - msA) / analyses) : 0.0;
    sd[G] =
        msG - msS >= 0 ? std::sqrt((msG - msS) / (static_cast<double>(analyses) * samples)) : 0.0;
    const double total = sd[G] * sd[G] + sd[S] * sd[S] + sd[A] * sd[A];
    for (std::size_t level : {G, S, A})
        out.PercentageVariance[level] = sd[level] * sd[level] / total * 100;
    out.Total = std::sqrt(total);
    return out;
}

BlockDigits JudgeClassical(const TypedValueSums& typed, const AnovaFigures& figures)
{
    ClassicalInDouble exact = ComputeInDouble(typed);
    const double zeroDeviation = kDoubleRounding * typed.LargestMagnitude();
    const double values =
        static_cast<double>(typed.SiteCount()) * typed.SampleCount() * typed.AnalysisCount();
    // Each of the values may deviate by zeroDeviation at most.
    const double zeroSquares = values * zeroDeviation * zeroDeviation;
    // Without a spread beyond its own rounding, the double computation shares
    // out nothing, as the single-precision run does with its exact 0; and the
    // spreads that single-precision sums of equal values leave (a unit in the
    // last place of the values) are weighed against the values' size, beside
    // which they are the rounding they are.
    const bool spread = exact.Total > zeroDeviation;
    if (!spread)
        exact.PercentageVariance.fill(std::numeric_limits<double>::quiet_NaN());
    const double deviationScale = spread ? exact.Total : typed.LargestMagnitude();
    const double sumOfSquares =
        spread ? exact.SumOfSquares[G] + exact.SumOfSquares[S] + exact.SumOfSquares[A]
               : values * deviationScale * deviationScale;
    BlockDigits out;
    out.Mean = Compared(figures.Mean, exact.Mean, exact.Total, 0.0);
    out.TotalStandardDeviation =
        Compared(figures.TotalStandardDeviation, exact.Total, deviationScale, zeroDeviation);
    for (std::size_t level : {G, S, A}) {
        out.SumOfSquares[level] = Compared(figures.SumOfSquares[level], exact.SumOfSquares[level],
                                           sumOfSquares, zeroSquares);
        out.StandardDeviation[level] =
            Compared(figures.StandardDeviation[level], exact.StandardDeviation[level],
                     deviationScale, zeroDeviation);
        out.PercentageVariance[level] =
            Compared(figures.PercentageVariance[level], exact.PercentageVariance[level], 100, 0.0);
    }
    return out;
}

// Half the spacing of floats at the largest magnitude among the values: the
// storage error any value may carry.
double StorageError(const NestedDataset& dataset)
{
    float largest = 0.0f;
    const float* values = dataset.Values().data();
    for (std::size_t v = 0; v < dataset.Values().size(); ++v)
        if (std::isfinite(values[v]))
            largest = std::max(largest, std::fabs(values[v]));
    const double spacing = largest < std::numeric_limits<float>::min()
                               ? std::numeric_limits<float>::denorm_min()
                               : std::ldexp(1.0, std::ilogb(largest) - 23);
    return spacing / 2;
}

BlockDigits JudgeRobust(const NestedDataset& dataset, const AnovaFigures& figures)
{
    const double u = StorageError(dataset);
    const auto& sd = figures.StandardDeviation;
    const double total = figures.TotalStandardDeviation;
    const double variance = total * total;
    const double sdSum = static_cast<double>(sd[G]) + sd[S] + sd[A];
    BlockDigits out;
    out.Mean = Charged(figures.Mean, u, total);
    out.TotalStandardDeviation = Charged(total, u, total);
    const double mean = std::fabs(figures.Mean);
    for (std::size_t level : {G, S, A, M}) {
        out.StandardDeviation[level] = Charged(sd[level], u, total);
        // P = 100 s^2 / T with an error of u in s and in each term of T.
        const double share = figures.PercentageVariance[level] / 100;
        out.PercentageVariance[level] =
            Charged(figures.PercentageVariance[level],
                    200 * u * (sd[level] + share * sdSum) / variance, 100);
        if (level != G)
            out.RelativeUncertainty[level] =
                Charged(figures.RelativeUncertainty[level], 200 * u / mean, 200 * total / mean);
    }
    return out;
}

} // namespace

int TrustworthyDigits(double weight, double error)
{
    if (error == 0)
        return kReportDigits;
    if (!(weight > 0) || !std::isfinite(weight) || !std::isfinite(error))
        return 0;
    // The decimal exponent of the weight's leading digit, checked against
    // log10's rounding at exact powers of ten.
    int leading = static_cast<int>(std::floor(std::log10(weight)));
    if (std::pow(10.0, leading + 1) <= weight)
        ++leading;
    else if (std::pow(10.0, leading) > weight)
        --leading;
    // error <= 0.5 x 10^(leading - n + 1)  <=>  n <= leading + 1 - log10(2 error)
    const double most = std::floor(leading + 1 - std::log10(2 * error));
    return static_cast<int>(std::clamp(most, 0.0, static_cast<double>(kReportDigits)));
}

namespace {

PrecisionCheck Check(const NestedDataset& dataset, const AnalysisResults& results,
                     const TypedValueSums& typed)
{
    PrecisionCheck out;
    out.Classical = JudgeClassical(typed, results.Classical);
    out.Robust = JudgeRobust(dataset, results.Robust);
    out.LargestValue = typed.LargestMagnitude();
    return out;
}

} // namespace

TypedValueSums StoredValueSums(const NestedDataset& dataset)
{
    TypedValueSums sums(dataset.SiteCount(), dataset.SampleCount(), dataset.AnalysisCount());
    const float* stored = dataset.Values().data();
    for (std::size_t v = 0; v < dataset.Values().size(); ++v)
        sums.Add(TypedValue(stored[v]));
    return sums;
}

PrecisionCheck CheckPrecision(const NestedDataset& dataset, const AnalysisResults& results,
                              const TypedValueSums& typed)
{
    const bool usable = typed.Complete() && typed.SiteCount() == dataset.SiteCount() &&
                        typed.SampleCount() == dataset.SampleCount() &&
                        typed.AnalysisCount() == dataset.AnalysisCount();
    return usable ? Check(dataset, results, typed) : CheckPrecision(dataset, results);
}

PrecisionCheck CheckPrecision(const NestedDataset& dataset, const AnalysisResults& results)
{
    return Check(dataset, results, StoredValueSums(dataset));
}

} // namespace tulve
