#include "analysis/RobustAnova.h"

#include "analysis/AnovaFigures.h"
#include "analysis/FigureFormat.h"
#include "analysis/LevelIndexes.h"
#include "analysis/Precision.h"
#include "analysis/VarianceComponents.h"
#include "dataset/NestedDataset.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <span>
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
// is exact equality of sigma with its value before the pass. It can never fire
// once the stage's whole state (sigma and the locations it moves) repeats an
// earlier state, since a pass depends on that state alone; nor when sigma is
// not a number; and it fires only after very many passes when sigma decays
// towards 0. So a stage also ends when its state repeats, bit for bit, when
// sigma is not a number, and at a bound on the work done. Where the designed
// test fires first, the stage ends exactly where the designed loop does: a
// repeated state proves that the loop would never end.
//
// Most cycles alternate between two states; they are caught on the pass that
// first repeats one, by keeping the states of the last two passes. Longer
// cycles occur too (on random data periods of 4, 6, 12, 60 and up to 3072
// passes) and are caught by Brent's method: the state is also compared with
// one kept at pass 2^k - 1, which moves on at each power of two, so any period
// is found within about twice the passes the cycle takes to start and to go
// round, at the cost of one more copy.
class PassGuard
{
public:
    // `locations` are read after each pass; they must outlive the guard.
    PassGuard(std::span<const float> locations, long long residuals, const IterationLimits& limits)
        : m_locations(locations), m_residuals(residuals), m_limits(limits)
    {}

    // Before the first pass, with the start value of sigma: whether the stage
    // ends at once, making no pass at all.
    bool Start(float sigma)
    {
        if (std::isnan(sigma)) {
            m_end = StageEnd::NotANumber;
            return true;
        }
        Remember(sigma);
        return false;
    }

    // After each pass: `designedEnd` is whether the designed end test holds,
    // `sigma` the value the pass left.
    bool Done(bool designedEnd, float sigma)
    {
        ++m_passes;
        if (designedEnd) {
            m_end = StageEnd::Converged;
            return true;
        }
        if (std::isnan(sigma)) {
            m_end = StageEnd::NotANumber;
            return true;
        }
        if (m_limits.DetectCycles) {
            long long period = 0;
            if (m_passes >= 2 && Repeats(Recent(m_passes - 2), sigma))
                period = 2;
            else if (Repeats(m_anchor, sigma))
                period = m_passes - m_anchorPass;
            if (period > 0) {
                m_end = StageEnd::Cycle;
                m_period = period;
                return true;
            }
        }
        if (m_passes >= m_limits.MaxPasses ||
            m_passes * m_residuals >= m_limits.MaxResidualVisits) {
            m_end = StageEnd::PassLimit;
            return true;
        }
        Remember(sigma);
        return false;
    }

    long long Passes() const noexcept { return m_passes; }

    // Whether the guard keeps the state before each pass (for its cycle test).
    bool KeepsStates() const noexcept { return m_limits.DetectCycles; }

    // After at least one pass of a guard that keeps states: the locations
    // the last pass started from.
    const float* LocationsBeforeLastPass() const
    {
        return m_recent[static_cast<std::size_t>((m_passes - 1) % 2)].Locations.data();
    }
    StageEnd End() const noexcept { return m_end; }
    long long Period() const noexcept { return m_period; }

private:
    struct State
    {
        std::uint32_t Sigma = 0; // the bits, so that equal means identical
        std::vector<float> Locations;
    };

    static std::uint32_t Bits(float value) { return std::bit_cast<std::uint32_t>(value); }

    State& Recent(long long pass) { return m_recent[static_cast<std::size_t>(pass % 2)]; }

    void Keep(State& state, float sigma) const
    {
        state.Sigma = Bits(sigma);
        state.Locations.assign(m_locations.begin(), m_locations.end());
    }

    // Stores the state after the current pass (the start being pass 0).
    void Remember(float sigma)
    {
        if (!m_limits.DetectCycles)
            return;
        Keep(Recent(m_passes), sigma);
        if (m_passes == m_nextAnchorPass) {
            Keep(m_anchor, sigma);
            m_anchorPass = m_passes;
            m_nextAnchorPass = 2 * m_passes + 1;
        }
    }

    // Sigma first: it tells almost every pass apart at the cost of one
    // comparison. A state not yet kept has no locations and matches nothing.
    bool Repeats(const State& earlier, float sigma) const
    {
        return earlier.Sigma == Bits(sigma) && earlier.Locations.size() == m_locations.size() &&
               std::memcmp(earlier.Locations.data(), m_locations.data(),
                           m_locations.size_bytes()) == 0;
    }

    std::span<const float> m_locations;
    long long m_residuals;
    IterationLimits m_limits;
    std::array<State, 2> m_recent;
    State m_anchor;
    long long m_anchorPass = 0;
    long long m_nextAnchorPass = 0;
    long long m_passes = 0;
    long long m_period = 0;
    StageEnd m_end = StageEnd::Converged;
};

// The analysis and sampling stages share one shape: groups of members (the
// analyses of each sample, the samples of each site), each datum's residual
// from its group's location winsorised, the clipped residuals summed per group
// and each location moved by its group's mean clipped residual.
struct StageData
{
    const float* Data; // groups x members
    float* Locations;  // groups, moved by each pass
    float* Clipped;    // groups x members, the last pass's winsorised residuals
    float* GroupSums;  // groups, the last pass's sums of them
    std::size_t Groups;
    int Members;
};

// Where a stage's adjustments go, and how its groups and members map onto
// the grid: at the analysis level a group is a sample (site x samples +
// sample) and a member an analysis, at the sampling level a group is a site
// and a member a sample.
struct AdjustmentSink
{
    RobustAdjustments* Out = nullptr; // nothing is listed without it
    VarianceLevel Level = VarianceLevel::Analysis;
    int Samples = 0;
};

// Lists the residuals the final pass winsorised. Looking for them on every
// pass would slow each pass by a fifth, and a pass cannot know it is the last;
// so afterwards the final pass's clipped residuals, still in place, are
// searched for values at a limit, and only those residuals are formed again
// from the locations and the sigma the pass started from.
void ListFinalPass(const StageData& stage, const Limits& w, float sigma, const float* locations,
                   const AdjustmentSink& sink)
{
    const std::size_t members = static_cast<std::size_t>(stage.Members);
    const bool analysisLevel = sink.Level == VarianceLevel::Analysis;
    const auto samples = static_cast<std::uint32_t>(sink.Samples);
    for (std::size_t g = 0; g < stage.Groups; ++g) {
        for (std::size_t k = 0; k < members; ++k) {
            const std::size_t at = g * members + k;
            const float clipped = stage.Clipped[at];
            if (clipped != w.High && clipped != w.Low) [[likely]]
                continue;
            const float e = Store(static_cast<double>(stage.Data[at]) - locations[g]);
            if (e == clipped)
                continue; // exactly at the limit: nothing was pulled
            RobustAdjustment& a = sink.Out->emplace_back();
            a.Level = sink.Level;
            const auto group = static_cast<std::uint32_t>(g);
            a.Site = static_cast<int>(analysisLevel ? group / samples : group);
            a.Sample = static_cast<int>(analysisLevel ? group % samples : k);
            a.Analysis = analysisLevel ? static_cast<int>(k) : -1;
            a.Residual = e;
            a.Limit = clipped;
            a.Location = locations[g];
            a.Ratio = std::fabs(static_cast<double>(e)) / sigma;
        }
    }
}

// Passes until `guard` ends the stage; returns the last pass's sigma. The
// guard keeps the state each pass starts from for its cycle test, which is
// all the final pass's listing needs; without the test, and only when a
// listing is asked for, the stage copies the locations before each pass itself.
float IterateStage(const StageData& stage, float c, float divisor, float sigma, PassGuard& guard,
                   const AdjustmentSink& sink)
{
    const std::size_t members = static_cast<std::size_t>(stage.Members);
    std::vector<float> ownCopy;
    const bool copyEachPass = sink.Out && !guard.KeepsStates();
    float lastStart = sigma;
    for (bool done = guard.Start(sigma); !done;) {
        const float before = sigma;
        lastStart = before;
        const Limits w(c, sigma);
        if (copyEachPass)
            ownCopy.assign(stage.Locations, stage.Locations + stage.Groups);
        float q = 0.0f;
        for (std::size_t g = 0; g < stage.Groups; ++g) {
            float d = 0.0f;
            for (std::size_t k = 0; k < members; ++k) {
                const std::size_t at = g * members + k;
                const float e = Store(static_cast<double>(stage.Data[at]) - stage.Locations[g]);
                const float clipped = w(e);
                stage.Clipped[at] = clipped;
                Accumulate(d, clipped);
                Accumulate(q, static_cast<double>(clipped) * clipped);
            }
            stage.GroupSums[g] = d;
        }
        sigma = StoredRoot(Store(static_cast<double>(q) / divisor));
        for (std::size_t g = 0; g < stage.Groups; ++g)
            stage.Locations[g] = Store(static_cast<double>(stage.Locations[g]) +
                                       static_cast<double>(stage.GroupSums[g]) / stage.Members);
        done = guard.Done(sigma == before, sigma);
    }
    if (sink.Out && guard.Passes() > 0)
        ListFinalPass(stage, Limits(c, lastStart), lastStart,
                      copyEachPass ? ownCopy.data() : guard.LocationsBeforeLastPass(), sink);
    return sigma;
}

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
                                     const IterationLimits& limits, RobustAdjustments* adjustments)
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
    if (adjustments)
        adjustments->clear();
    RobustConvergence convergence;
    auto record = [&convergence](std::size_t stage, const PassGuard& guard) {
        convergence.Passes[stage] = guard.Passes();
        convergence.End[stage] = guard.End();
        convergence.Period[stage] = guard.Period();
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
        PassGuard guard({m, sampleCount}, static_cast<long long>(valueCount), limits);
        sigma =
            IterateStage({x, m, analysisResiduals, sampleResiduals, sampleCount, analyses}, c,
                         divisor, sigma, guard, {adjustments, VarianceLevel::Analysis, samples});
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
        PassGuard guard({s, static_cast<std::size_t>(sites)}, static_cast<long long>(sampleCount),
                        limits);
        sigma = IterateStage(
            {m, s, sampleResiduals, siteResiduals, static_cast<std::size_t>(sites), samples}, c,
            divisor, sigma, guard, {adjustments, VarianceLevel::Sampling, samples});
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
        PassGuard guard({&mu, 1}, sites, limits);
        // Few sites: each pass lists its own, and the final pass's list stays.
        RobustAdjustments siteClips;
        for (bool done = guard.Start(sigma); !done;) {
            const float before = sigma;
            const Limits w(c, sigma);
            if (adjustments)
                siteClips.clear();
            float r = 0.0f;
            float q = 0.0f;
            for (int i = 0; i < sites; ++i) {
                const float e = Store(static_cast<double>(s[i]) - mu);
                const float clipped = w(e);
                if (adjustments && clipped != e) [[unlikely]] {
                    RobustAdjustment& a = siteClips.emplace_back();
                    a.Level = VarianceLevel::Geochemical;
                    a.Site = i;
                    a.Residual = e;
                    a.Limit = clipped;
                    a.Location = mu;
                    a.Ratio = std::fabs(static_cast<double>(e)) / before;
                }
                siteResiduals[i] = clipped;
                Accumulate(r, clipped);
                Accumulate(q, static_cast<double>(clipped) * clipped);
            }
            sigma = StoredRoot(Store(static_cast<double>(q) / divisor));
            mu = Store(static_cast<double>(r) / sites + mu);
            const bool close = std::fabs(static_cast<double>(sigma) - before) <
                               kRelativeTolerance * static_cast<double>(sigma);
            done = guard.Done(close || sigma == before, sigma);
        }
        record(2, guard);
        if (adjustments)
            adjustments->insert(adjustments->end(), siteClips.begin(), siteClips.end());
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

const char* StageEndName(StageEnd end) noexcept
{
    switch (end) {
    case StageEnd::Converged:
        return "converged";
    case StageEnd::Cycle:
        return "cycle";
    case StageEnd::PassLimit:
        return "pass_limit";
    case StageEnd::NotANumber:
        return "not_a_number";
    }
    return "";
}

} // namespace tulve
