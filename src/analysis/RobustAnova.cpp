#include "analysis/RobustAnova.h"

#include "analysis/AnovaFigures.h"
#include "analysis/FigureFormat.h"
#include "analysis/LevelIndexes.h"
#include "analysis/Precision.h"
#include "analysis/VarianceComponents.h"
#include "dataset/NestedDataset.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace tulve {

using namespace level_indexes;
using namespace precision;

namespace {

constexpr double kMadToSigma = 1.483;
constexpr double kRelativeTolerance = 1e-7;

// Not-a-number sorts after every number, so the order stays a strict weak one
// even for data whose sums overflowed.
bool OrderedBefore(float a, float b)
{
    return a < b || (!std::isnan(a) && std::isnan(b));
}

// c = sqrt((K - 1) / K) x f: the quotient formed in float from the counts, the
// product with the factor in double, the limit multiplier stored as float.
float LimitMultiplier(int count, double factor)
{
    const float ratio = static_cast<float>(count - 1) / static_cast<float>(count);
    return Store(std::sqrt(static_cast<double>(ratio)) * factor);
}

// The winsorising limits of one pass, each rounded to float before use.
struct Limits
{
    float High;
    float Low;

    Limits(float c, float sigma)
        : High(Store(static_cast<double>(c) * sigma)), Low(Store(-(static_cast<double>(c) * sigma)))
    {}

    float operator()(float e) const { return std::max(Low, std::min(High, e)); }
};

// Decides after each pass whether a stage's iteration ends. The designed test
// is exact equality of sigma with its value before the pass; it cannot fire
// when sigma alternates between two neighbouring floats, and it fires only
// after very many passes when sigma decays towards 0, so a stage also ends on
// such a cycle and at a bound on the work done. Where the designed test fires
// first, the stage ends exactly where the designed loop does.
class PassGuard
{
public:
    PassGuard(long long residuals, const IterationLimits& limits)
        : m_residuals(residuals), m_limits(limits)
    {}

    // `before` is sigma at the start of the pass, `designedEnd` whether the
    // designed end test holds, `sigma` the value after the pass.
    bool Done(float before, bool designedEnd, float sigma)
    {
        ++m_passes;
        if (designedEnd) {
            m_end = StageEnd::Converged;
            return true;
        }
        if (m_passes >= 2 && sigma == m_twoBefore) {
            m_end = StageEnd::Cycle;
            return true;
        }
        if (m_passes >= m_limits.MaxPasses ||
            m_passes * m_residuals >= m_limits.MaxResidualVisits) {
            m_end = StageEnd::PassLimit;
            return true;
        }
        m_twoBefore = before;
        return false;
    }

    long long Passes() const noexcept { return m_passes; }
    StageEnd End() const noexcept { return m_end; }

private:
    long long m_residuals;
    IterationLimits m_limits;
    long long m_passes = 0;
    float m_twoBefore = 0.0f;
    StageEnd m_end = StageEnd::Converged;
};

} // namespace

bool OutlierFactorValid(double factor) noexcept
{
    return std::isfinite(factor) && factor >= 0.0;
}

double Median(std::vector<float>& values)
{
    if (values.empty())
        throw std::invalid_argument("The median of an empty list is not defined.");
    const std::size_t h = (values.size() - 1) / 2;
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(h);
    std::nth_element(values.begin(), middle, values.end(), OrderedBefore);
    if (values.size() % 2 == 1)
        return *middle;
    const float upper = *std::min_element(middle + 1, values.end(), OrderedBefore);
    return (static_cast<double>(*middle) + upper) * 0.5;
}

RobustConvergence ComputeRobustAnova(NestedDataset& dataset, const AnovaFigures& classical,
                                     double outlierFactor, float beta, AnovaFigures& robust,
                                     const IterationLimits& limits)
{
    if (!OutlierFactorValid(outlierFactor))
        throw std::invalid_argument("The outlier factor must be a finite number of 0 or more.");

    const int sites = dataset.SiteCount();
    const int samples = dataset.SampleCount();
    const int analyses = dataset.AnalysisCount();
    const std::size_t sampleCount = static_cast<std::size_t>(sites) * samples;
    const std::size_t valueCount = sampleCount * analyses;
    AnalysisWorkArrays& work = dataset.WorkArrays();
    const float* x = dataset.Values().data();
    float* m = work.SampleMeans.data();
    float* s = work.SiteMeans.data();
    float* analysisResiduals = work.AnalysisResiduals.data();
    float* sampleResiduals = work.SampleResiduals.data();
    float* siteResiduals = work.SiteResiduals.data();
    std::vector<float>& median = work.MedianWork;

    robust = AnovaFigures{};
    RobustConvergence convergence;
    auto record = [&convergence](std::size_t stage, const PassGuard& guard) {
        convergence.Passes[stage] = guard.Passes();
        convergence.End[stage] = guard.End();
    };

    // Stage 1, analysis level: locations are the sample means.
    float sigma;
    {
        median.resize(valueCount);
        for (std::size_t p = 0; p < sampleCount; ++p)
            for (int k = 0; k < analyses; ++k)
                median[p * analyses + k] =
                    Store(std::fabs(static_cast<double>(x[p * analyses + k]) - m[p]));
        sigma = Store(Median(median));
        if (!(sigma > 0))
            sigma = StoredRoot(classical.MeanSquare[A]);
        const float c = LimitMultiplier(analyses, outlierFactor);
        const float divisor = Store(static_cast<double>(analyses - 1) * beta * samples * sites);
        PassGuard guard(static_cast<long long>(valueCount), limits);
        for (;;) {
            const float before = sigma;
            const Limits w(c, sigma);
            float q = 0.0f;
            for (std::size_t p = 0; p < sampleCount; ++p) {
                float d = 0.0f;
                for (int k = 0; k < analyses; ++k) {
                    const std::size_t at = p * analyses + k;
                    const float e = Store(static_cast<double>(x[at]) - m[p]);
                    const float clipped = w(e);
                    analysisResiduals[at] = clipped;
                    Accumulate(d, clipped);
                    Accumulate(q, static_cast<double>(clipped) * clipped);
                }
                sampleResiduals[p] = d;
            }
            sigma = StoredRoot(Store(static_cast<double>(q) / divisor));
            for (std::size_t p = 0; p < sampleCount; ++p)
                m[p] = Store(static_cast<double>(m[p]) +
                             static_cast<double>(sampleResiduals[p]) / analyses);
            if (guard.Done(before, sigma == before, sigma))
                break;
        }
        record(0, guard);
        robust.MeanSquare[A] = Store(static_cast<double>(sigma) * sigma);
    }

    // Stage 2, sampling level: locations are the site means, data the robust
    // sample means of stage 1.
    {
        median.resize(static_cast<std::size_t>(samples));
        for (int i = 0; i < sites; ++i) {
            std::copy_n(m + static_cast<std::size_t>(i) * samples, samples, median.begin());
            s[i] = Store(Median(median));
        }
        median.resize(sampleCount);
        for (int i = 0; i < sites; ++i)
            for (int j = 0; j < samples; ++j)
                median[i * samples + j] =
                    Store(std::fabs(static_cast<double>(m[i * samples + j]) - s[i]));
        sigma = Store(kMadToSigma * Median(median));
        if (!(sigma > 0))
            sigma = StoredRoot(static_cast<double>(classical.MeanSquare[S]) / analyses);
        const float c = LimitMultiplier(samples, outlierFactor);
        const float divisor = Store(static_cast<double>(sites) * beta * (samples - 1));
        PassGuard guard(static_cast<long long>(sampleCount), limits);
        for (;;) {
            const float before = sigma;
            const Limits w(c, sigma);
            float q = 0.0f;
            for (int i = 0; i < sites; ++i) {
                float d = 0.0f;
                for (int j = 0; j < samples; ++j) {
                    const float e = Store(static_cast<double>(m[i * samples + j]) - s[i]);
                    const float clipped = w(e);
                    sampleResiduals[i * samples + j] = clipped;
                    Accumulate(d, clipped);
                    Accumulate(q, static_cast<double>(clipped) * clipped);
                }
                siteResiduals[i] = d;
            }
            for (int i = 0; i < sites; ++i)
                s[i] = Store(static_cast<double>(s[i]) +
                             static_cast<double>(siteResiduals[i]) / samples);
            sigma = StoredRoot(Store(static_cast<double>(q) / divisor));
            if (guard.Done(before, sigma == before, sigma))
                break;
        }
        record(1, guard);
        robust.MeanSquare[S] = Store(static_cast<double>(analyses) * sigma * sigma);
    }

    // Stage 3, geochemical level: location is the robust grand mean, data the
    // robust site means of stage 2.
    float mu;
    {
        median.resize(static_cast<std::size_t>(sites));
        for (int i = 0; i < sites; ++i)
            median[i] = std::fabs(s[i]);
        mu = Store(Median(median));
        for (int i = 0; i < sites; ++i)
            median[i] = Store(std::fabs(static_cast<double>(s[i]) - mu));
        sigma = Store(kMadToSigma * Median(median));
        if (!(sigma > 0))
            sigma = StoredRoot(static_cast<double>(classical.MeanSquare[G]) / (analyses * samples));
        const float c = LimitMultiplier(sites, outlierFactor);
        const float divisor = Store(static_cast<double>(sites - 1) * beta);
        PassGuard guard(sites, limits);
        for (;;) {
            const float before = sigma;
            const Limits w(c, sigma);
            float r = 0.0f;
            float q = 0.0f;
            for (int i = 0; i < sites; ++i) {
                const float e = Store(static_cast<double>(s[i]) - mu);
                const float clipped = w(e);
                siteResiduals[i] = clipped;
                Accumulate(r, clipped);
                Accumulate(q, static_cast<double>(clipped) * clipped);
            }
            sigma = StoredRoot(Store(static_cast<double>(q) / divisor));
            mu = Store(static_cast<double>(r) / sites + mu);
            const bool close = std::fabs(static_cast<double>(sigma) - before) <
                               kRelativeTolerance * static_cast<double>(sigma);
            if (guard.Done(before, close || sigma == before, sigma))
                break;
        }
        record(2, guard);
        robust.MeanSquare[G] = Store(static_cast<double>(sigma) * sigma * analyses * samples);
        robust.Mean = mu;
        robust.MeanText = FormatFigure(mu);
    }

    // Stage 4, the robust figures from the robust mean squares.
    ComputeLevelDeviations(robust, samples, analyses);
    auto& sd = robust.StandardDeviation;
    sd[M] = StoredRoot(static_cast<double>(sd[S]) * sd[S] + static_cast<double>(sd[A]) * sd[A]);
    for (std::size_t level : {G, S, A, M})
        robust.StandardDeviationText[level] = PadFigure(FormatFigure(sd[level]));

    ComputeShares(robust, {G, S, A, M});

    for (std::size_t level : {S, A, M}) {
        robust.RelativeUncertainty[level] = 200.0 * sd[level] / mu;
        robust.RelativeUncertaintyText[level] =
            PadFigure(FormatFigure(robust.RelativeUncertainty[level]));
    }
    return convergence;
}

} // namespace tulve
