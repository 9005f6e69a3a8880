#include "analysis/RobustAnova.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <span>
#include <stdexcept>

#include "analysis/AnovaFigures.h"
#include "analysis/FigureFormat.h"
#include "analysis/LevelIndexes.h"
#include "analysis/Precision.h"
#include "analysis/VarianceComponents.h"
#include "dataset/NestedDataset.h"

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
// first repeats one. The stage keeps the locations of the last two passes
// anyway, in the two buffers it alternates between, so it compares the new
// locations with those of two passes back as it writes them, and only on the
// rare pass whose sigma equals, bit for bit, the sigma of two passes back:
// no pass copies its locations. Longer cycles occur too (on random data
// periods of 4, 6, 12, 60 and up to 3072 passes) and are caught by Brent's
// method: the state is also compared with one kept at pass 2^k - 1, which
// moves on at each power of two, so any period is found within about twice
// the passes the cycle takes to start and to go round, at the cost of one copy
// per power of two.
class PassGuard
{
public:
    PassGuard(long long residuals, const IterationLimits& limits)
        : m_residuals(residuals), m_limits(limits)
    {}

    // Before the first pass, with the start value of sigma and the start
    // locations: whether the stage ends at once, making no pass at all.
    bool Start(float sigma, std::span<const float> locations)
    {
        if (std::isnan(sigma)) {
            m_end = StageEnd::NotANumber;
            return true;
        }
        Remember(sigma, locations);
        return false;
    }

    // During a pass, once its sigma is known: whether the pass must tell the
    // guard if its locations repeat those of two passes back.
    bool SigmaRepeatsTwoBack(float sigma) const
    {
        const long long pass = m_passes + 1;
        return m_limits.DetectCycles && pass >= 2 &&
               m_sigmas[static_cast<std::size_t>(pass % 2)] == Bits(sigma);
    }

    // After each pass: `designedEnd` is whether the designed end test holds,
    // `sigma` and `locations` what the pass left, and `locationsRepeatTwoBack`
    // (asked for only where SigmaRepeatsTwoBack held) whether every location
    // equals, bit for bit, its value two passes back.
    bool Done(bool designedEnd, float sigma, std::span<const float> locations,
              bool locationsRepeatTwoBack)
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
            if (m_passes >= 2 && m_sigmas[static_cast<std::size_t>(m_passes % 2)] == Bits(sigma) &&
                locationsRepeatTwoBack)
                period = 2;
            else if (RepeatsAnchor(sigma, locations))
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
        Remember(sigma, locations);
        return false;
    }

    long long Passes() const noexcept { return m_passes; }
    StageEnd End() const noexcept { return m_end; }
    long long Period() const noexcept { return m_period; }

private:
    static std::uint32_t Bits(float value) { return std::bit_cast<std::uint32_t>(value); }

    // Keeps what the state after the current pass (the start being pass 0)
    // is compared by later.
    void Remember(float sigma, std::span<const float> locations)
    {
        if (!m_limits.DetectCycles)
            return;
        m_sigmas[static_cast<std::size_t>(m_passes % 2)] = Bits(sigma);
        if (m_passes == m_nextAnchorPass) {
            m_anchorSigma = Bits(sigma);
            m_anchorLocations.assign(locations.begin(), locations.end());
            m_anchorPass = m_passes;
            m_nextAnchorPass = 2 * m_passes + 1;
        }
    }

    // Sigma first: it tells almost every pass apart at the cost of one
    // comparison.
    bool RepeatsAnchor(float sigma, std::span<const float> locations) const
    {
        return m_anchorSigma == Bits(sigma) && m_anchorLocations.size() == locations.size() &&
               std::memcmp(m_anchorLocations.data(), locations.data(), locations.size_bytes()) == 0;
    }

    long long m_residuals;
    IterationLimits m_limits;
    std::array<std::uint32_t, 2> m_sigmas{}; // the bits of sigma after the last two passes
    std::uint32_t m_anchorSigma = 0;
    std::vector<float> m_anchorLocations;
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

// Passes until `guard` ends the stage; returns the last pass's sigma and
// leaves the last pass's locations in stage.Locations. Each pass writes its
// locations into the other of two buffers, the one holding those of two
// passes back, so the locations the final pass started from are still there
// for the listing of what it pulled in, and the cycle test needs no copy.
float IterateStage(const StageData& stage, float c, float divisor, float sigma, PassGuard& guard,
                   const AdjustmentSink& sink)
{
    const std::size_t members = static_cast<std::size_t>(stage.Members);
    std::vector<float> spare(stage.Groups);
    float* read = stage.Locations;
    float* write = spare.data();
    float lastStart = sigma;
    for (bool done = guard.Start(sigma, {read, stage.Groups}); !done;) {
        const float before = sigma;
        lastStart = before;
        const Limits w(c, sigma);
        float q = 0.0f;
        for (std::size_t g = 0; g < stage.Groups; ++g) {
            float d = 0.0f;
            for (std::size_t k = 0; k < members; ++k) {
                const std::size_t at = g * members + k;
                const float e = Store(static_cast<double>(stage.Data[at]) - read[g]);
                const float clipped = w(e);
                stage.Clipped[at] = clipped;
                Accumulate(d, clipped);
                Accumulate(q, static_cast<double>(clipped) * clipped);
            }
            stage.GroupSums[g] = d;
        }
        sigma = StoredRoot(Store(static_cast<double>(q) / divisor));
        auto moved = [&](std::size_t g) {
            return Store(static_cast<double>(read[g]) +
                         static_cast<double>(stage.GroupSums[g]) / stage.Members);
        };
        const bool compare = guard.SigmaRepeatsTwoBack(sigma);
        bool repeats = compare;
        if (compare) {
            for (std::size_t g = 0; g < stage.Groups; ++g) {
                const float location = moved(g);
                repeats = repeats && std::bit_cast<std::uint32_t>(location) ==
                                         std::bit_cast<std::uint32_t>(write[g]);
                write[g] = location;
            }
        } else {
            for (std::size_t g = 0; g < stage.Groups; ++g)
                write[g] = moved(g);
        }
        std::swap(read, write);
        done = guard.Done(sigma == before, sigma, {read, stage.Groups}, repeats);
    }
    // `write` now holds the locations the final pass started from.
    if (sink.Out && guard.Passes() > 0)
        ListFinalPass(stage, Limits(c, lastStart), lastStart, write, sink);
    if (read != stage.Locations)
        std::copy_n(read, stage.Groups, stage.Locations);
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

// With no sign bit set, the bits read as unsigned integers are in the order
// OrderedBefore gives, but that they also tell one not-a-number from another:
// so the middle number found is the same, and a middle that is not a number is
// not a number either way. The integer comparison halves the time of the
// selection that runs over every value of the design.
double MedianOfMagnitudes(std::vector<float>& values)
{
    auto before = [](float a, float b) {
        return std::bit_cast<std::uint32_t>(a) < std::bit_cast<std::uint32_t>(b);
    };
    if (values.empty())
        throw std::invalid_argument("The median of an empty list is not defined.");
    const std::size_t h = (values.size() - 1) / 2;
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(h);
    std::nth_element(values.begin(), middle, values.end(), before);
    if (values.size() % 2 == 1)
        return *middle;
    const float upper = *std::min_element(middle + 1, values.end(), before);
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
    // Unsigned as the arrays take them.
    const std::size_t perSample = static_cast<std::size_t>(analyses);
    const std::size_t sampleCount =
        static_cast<std::size_t>(sites) * static_cast<std::size_t>(samples);
    const std::size_t valueCount = sampleCount * perSample;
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
            for (std::size_t k = 0; k < perSample; ++k)
                median[p * perSample + k] =
                    Store(std::fabs(static_cast<double>(x[p * perSample + k]) - m[p]));
        sigma = Store(MedianOfMagnitudes(median));
        if (!(sigma > 0))
            sigma = StoredRoot(classical.MeanSquare[A]);
        const float c = LimitMultiplier(analyses, outlierFactor);
        const float divisor = Store(static_cast<double>(analyses - 1) * beta * samples * sites);
        PassGuard guard(static_cast<long long>(valueCount), limits);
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
            std::copy_n(m + std::ptrdiff_t{i} * samples, samples, median.begin());
            s[i] = Store(Median(median));
        }
        median.resize(sampleCount);
        for (int i = 0; i < sites; ++i)
            for (int j = 0; j < samples; ++j)
                median[static_cast<std::size_t>(i * samples + j)] =
                    Store(std::fabs(static_cast<double>(m[i * samples + j]) - s[i]));
        sigma = Store(kMadToSigma * MedianOfMagnitudes(median));
        if (!(sigma > 0))
            sigma = StoredRoot(static_cast<double>(classical.MeanSquare[S]) / analyses);
        const float c = LimitMultiplier(samples, outlierFactor);
        const float divisor = Store(static_cast<double>(sites) * beta * (samples - 1));
        PassGuard guard(static_cast<long long>(sampleCount), limits);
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
            median[static_cast<std::size_t>(i)] = std::fabs(s[i]);
        mu = Store(MedianOfMagnitudes(median));
        for (int i = 0; i < sites; ++i)
            median[static_cast<std::size_t>(i)] = Store(std::fabs(static_cast<double>(s[i]) - mu));
        sigma = Store(kMadToSigma * MedianOfMagnitudes(median));
        if (!(sigma > 0))
            sigma = StoredRoot(static_cast<double>(classical.MeanSquare[G]) / (analyses * samples));
        const float c = LimitMultiplier(sites, outlierFactor);
        const float divisor = Store(static_cast<double>(sites - 1) * beta);
        PassGuard guard(sites, limits);
        std::array<std::uint32_t, 2> recentMu{}; // mu after the last two passes
        // Few sites: each pass lists its own, and the final pass's list stays.
        RobustAdjustments siteClips;
        recentMu[0] = std::bit_cast<std::uint32_t>(mu);
        for (bool done = guard.Start(sigma, {&mu, 1}); !done;) {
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
            const long long pass = guard.Passes() + 1;
            std::uint32_t& twoBack = recentMu[static_cast<std::size_t>(pass % 2)];
            const bool muRepeats = pass >= 2 && twoBack == std::bit_cast<std::uint32_t>(mu);
            twoBack = std::bit_cast<std::uint32_t>(mu);
            const bool close = std::fabs(static_cast<double>(sigma) - before) <
                               kRelativeTolerance * static_cast<double>(sigma);
            done = guard.Done(close || sigma == before, sigma, {&mu, 1}, muRepeats);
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
