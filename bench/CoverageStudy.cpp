// The coverage of the statement's 95 % intervals on simulated surveys with
// known components, so that the robust intervals can be chosen and checked.
//
//   tulve_coverage_study [surveys] [resamples] [threads] [seed] [sites,...]
//
// Defaults: 1000 surveys per design, 2000 resamples, every core, seed 1,
// sites 8,12,40. Designs: that many sites x 2 samples x 2 analyses, true s.d. 2
// (Geochemical), 1 (Sampling) and 1 (Analysis) around 100, once normal and
// once with 5 % of the analyses contaminated by an extra error of 5 times
// the analysis s.d. (the robust figures aim at the uncontaminated components).
//
// For every design, level and method the program prints the share of
// surveys whose interval holds the true s (coverage), its standard error and
// the interval's mean width. The classical rows are the statement's
// intervals; "robust (statement)" is the interval the statement recommends
// as it reads it, the rows "robust a=" the interval it would recommend (BCa
// where defined, else percentile, [0, upper] for a component estimated as 0)
// at other levels per side, and the rows "robust stretch" the same at the
// statement's level per side with every level's limits stretched by that
// factor, each read from the same resamples: the stretch table in
// RobustBootstrap comes from them.
// A survey's seed depends on its design's place in 8,12,40 (others follow),
// so a run of fewer designs repeats their rows exactly.

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "analysis/AnovaFigures.h"
#include "analysis/BlockStatements.h"
#include "analysis/BootstrapIntervals.h"
#include "analysis/BootstrapReplicates.h"
#include "analysis/ClassicalAnova.h"
#include "analysis/RobustAnova.h"
#include "analysis/RobustBootstrap.h"
#include "analysis/UncertaintyRun.h"
#include "dataset/NestedDataset.h"

namespace {

using tulve::kLevelCount;

constexpr double kSigmaG = 2.0;
constexpr double kSigmaS = 1.0;
constexpr double kSigmaA = 1.0;
constexpr double kContamination = 0.05;
constexpr double kContaminationScale = 5.0;

const std::array<double, kLevelCount> kTrue = {kSigmaG, kSigmaS, kSigmaA,
                                               std::sqrt(kSigmaS* kSigmaS + kSigmaA * kSigmaA)};
const std::array<double, 4> kAlphas = {0.025, 0.011, 0.0057, 0.002};
// Stretch factors tried on the intervals read at the statement's level.
const std::array<double, 10> kStretches = {1.0, 1.1, 1.2, 1.3, 1.4, 1.5, 1.6, 1.8, 2.0, 2.3};

struct Tally
{
    long long Surveys = 0;
    long long Covered = 0;
    double Width = 0.0;

    void Add(bool defined, double lower, double upper, double truth)
    {
        ++Surveys;
        if (!defined)
            return; // an interval that is not there covers nothing
        Covered += lower <= truth && truth <= upper ? 1 : 0;
        Width += upper - lower;
    }
    void Merge(const Tally& other)
    {
        Surveys += other.Surveys;
        Covered += other.Covered;
        Width += other.Width;
    }
};

// The chi-square and MLS intervals of the classical block on the robust mean
// squares, their degrees of freedom scaled by these factors.
const std::array<double, 3> kEfficiencies = {1.0, 0.8, 0.65};

// Per level: classical, statement's recommended robust, then the recommended
// robust interval at each alpha, then at each stretch, then the scaled
// mean-square intervals.
constexpr std::size_t kStretchRows = 2 + kAlphas.size();
constexpr std::size_t kScaledRows = kStretchRows + kStretches.size();
constexpr std::size_t kMethods = kScaledRows + kEfficiencies.size();
using Tallies = std::array<std::array<Tally, kMethods>, kLevelCount>;

tulve::NestedDataset Simulate(int sites, bool contaminated, std::mt19937_64& random)
{
    std::normal_distribution<double> normal(0.0, 1.0);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    tulve::NestedDataset d;
    d.Resize(sites, 2, 2);
    for (int i = 0; i < sites; ++i) {
        const double site = 100.0 + kSigmaG * normal(random);
        for (int j = 0; j < 2; ++j) {
            const double sample = site + kSigmaS * normal(random);
            for (int k = 0; k < 2; ++k) {
                double value = sample + kSigmaA * normal(random);
                if (contaminated && unit(random) < kContamination)
                    value += kContaminationScale * kSigmaA * normal(random);
                d.SetValue(i, j, k, static_cast<float>(value));
            }
        }
    }
    return d;
}

void OneSurvey(int sites, bool contaminated, int resamples, std::uint64_t seed, Tallies& tallies)
{
    std::mt19937_64 random(seed);
    const tulve::NestedDataset data = Simulate(sites, contaminated, random);
    tulve::UncertaintyRequest request;
    request.Settings = {resamples, seed, 1};
    const auto statement = tulve::ComputeUncertaintyStatement(data, tulve::kDefaultOutlierFactor,
                                                              tulve::kConsistencyConstant, request);

    tulve::NestedDataset work = data;
    tulve::AnovaFigures classicalFigures;
    tulve::AnovaFigures robustFigures;
    tulve::ComputeClassicalAnova(work, classicalFigures);
    tulve::ComputeRobustAnova(work, classicalFigures, tulve::kDefaultOutlierFactor,
                              tulve::kConsistencyConstant, robustFigures);
    std::array<tulve::BlockStatement, kEfficiencies.size()> scaled;
    for (std::size_t e = 0; e < kEfficiencies.size(); ++e)
        scaled[e] = tulve::ClassicalBlockStatement(robustFigures, sites, 2, 2,
                                                   tulve::StatementScale::Linear,
                                                   tulve::kStatementAlpha, kEfficiencies[e]);
    tulve::RobustBootstrapResult bootstrap;
    {
        work = data;
        bootstrap.Estimate =
            tulve::AnalyseReplicate(work, tulve::kDefaultOutlierFactor, tulve::kConsistencyConstant)
                .S;
    }
    bootstrap.JackknifeGroups = std::min(sites, tulve::kMaxJackknifeGroups);
    const tulve::BootstrapReplicates replicates = tulve::RunBootstrapReplicates(
        data, tulve::kDefaultOutlierFactor, tulve::kConsistencyConstant, resamples, seed,
        bootstrap.JackknifeGroups, 1, {});
    const auto recommended = [&](const tulve::BootstrapReading& reading) {
        tulve::ReadRobustBootstrapIntervals(replicates, reading, bootstrap);
        return tulve::RobustBlockStatement(robustFigures, sites, 2, 2,
                                           tulve::StatementScale::Linear, tulve::kStatementAlpha,
                                           &bootstrap);
    };
    std::array<tulve::BlockStatement, kAlphas.size()> atAlpha;
    for (std::size_t i = 0; i < kAlphas.size(); ++i) {
        tulve::BootstrapReading reading;
        reading.Alpha.fill(kAlphas[i]);
        atAlpha[i] = recommended(reading);
    }
    std::array<tulve::BlockStatement, kStretches.size()> atStretch;
    for (std::size_t i = 0; i < kStretches.size(); ++i) {
        tulve::BootstrapReading reading = tulve::StatementBootstrapReading(sites);
        reading.Stretch.fill(kStretches[i]);
        atStretch[i] = recommended(reading);
    }
    const auto add = [](Tally& tally, const tulve::BlockStatement& block, std::size_t level,
                        double truth) {
        const auto& intervals = block.Levels[level].Intervals;
        if (intervals.empty())
            tally.Add(false, 0.0, 0.0, truth);
        else
            tally.Add(intervals.front().Defined, intervals.front().Lower, intervals.front().Upper,
                      truth);
    };
    for (std::size_t level = 0; level < kLevelCount; ++level) {
        const double truth = kTrue[level];
        add(tallies[level][0], statement->Classical, level, truth);
        add(tallies[level][1], statement->Robust, level, truth);
        for (std::size_t i = 0; i < kAlphas.size(); ++i)
            add(tallies[level][2 + i], atAlpha[i], level, truth);
        for (std::size_t i = 0; i < kStretches.size(); ++i)
            add(tallies[level][kStretchRows + i], atStretch[i], level, truth);
        for (std::size_t e = 0; e < kEfficiencies.size(); ++e)
            add(tallies[level][kScaledRows + e], scaled[e], level, truth);
    }
}

} // namespace

int main(int argc, char** argv)
{
    const int surveys = argc > 1 ? std::atoi(argv[1]) : 1000;
    const int resamples = argc > 2 ? std::atoi(argv[2]) : tulve::kDefaultBootstrapResamples;
    int threads = argc > 3 ? std::atoi(argv[3]) : 0;
    const std::uint64_t seed = argc > 4 ? std::strtoull(argv[4], nullptr, 10) : 1;
    std::vector<int> siteCounts = {8, 12, 40};
    if (argc > 5) {
        siteCounts.clear();
        for (const char* p = argv[5];;) {
            char* end = nullptr;
            const long n = std::strtol(p, &end, 10);
            siteCounts.push_back(end == p ? 0 : static_cast<int>(std::min(n, 100000L)));
            if (*end != ',')
                break;
            p = end + 1;
        }
    }
    const bool sitesValid = !siteCounts.empty() && std::all_of(siteCounts.begin(), siteCounts.end(),
                                                               [](int n) { return n >= 3; });
    if (surveys < 1 || surveys > 100000 || resamples < 1 || threads < 0 || !sitesValid) {
        std::fprintf(stderr, "usage: tulve_coverage_study [surveys (at most 100000)] [resamples] "
                             "[threads] [seed] [sites,... (each at least 3)]\n");
        return 2;
    }
    if (threads == 0)
        threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));

    std::printf("Coverage of the 95 %% intervals: %d surveys per design, %d resamples\n", surveys,
                resamples);
    std::printf("%-12s %5s %-12s %-22s %8s %6s %10s\n", "data", "sites", "level", "method",
                "coverage", "s.e.", "mean width");
    const char* levels[kLevelCount] = {"Geochemical", "Sampling", "Analysis", "Measurement"};
    const std::array<int, 3> standard = {8, 12, 40};
    for (bool contaminated : {false, true}) {
        for (std::size_t d = 0; d < siteCounts.size(); ++d) {
            const int sites = siteCounts[d];
            const auto place = std::find(standard.begin(), standard.end(), sites);
            const std::size_t index = place != standard.end()
                                          ? static_cast<std::size_t>(place - standard.begin())
                                          : standard.size() + d;
            const std::size_t design = place != standard.end()
                                           ? (contaminated ? 3 : 0) + index + 1
                                           : 10 + 2 * index + (contaminated ? 1 : 0);
            Tallies total{};
            std::mutex mutex;
            std::atomic<int> next{0};
            std::vector<std::thread> pool;
            for (int t = 0; t < threads; ++t) {
                pool.emplace_back([&] {
                    Tallies mine{};
                    for (int s; (s = next.fetch_add(1)) < surveys;)
                        OneSurvey(sites, contaminated, resamples,
                                  seed * 1000003u + static_cast<std::uint64_t>(design) * 100000u +
                                      static_cast<std::uint64_t>(s),
                                  mine);
                    const std::lock_guard lock(mutex);
                    for (std::size_t l = 0; l < kLevelCount; ++l)
                        for (std::size_t m = 0; m < kMethods; ++m)
                            total[l][m].Merge(mine[l][m]);
                });
            }
            for (auto& thread : pool)
                thread.join();
            for (std::size_t l = 0; l < kLevelCount; ++l) {
                for (std::size_t m = 0; m < kMethods; ++m) {
                    std::string method;
                    if (m == 0)
                        method = "classical";
                    else if (m == 1)
                        method = "robust (statement)";
                    else if (m < kStretchRows)
                        method = "robust a=" + std::to_string(kAlphas[m - 2]).substr(0, 6);
                    else if (m < kScaledRows)
                        method = "robust stretch " +
                                 std::to_string(kStretches[m - kStretchRows]).substr(0, 4);
                    else
                        method = "robust MS, df x " +
                                 std::to_string(kEfficiencies[m - kScaledRows]).substr(0, 4);
                    const Tally& t = total[l][m];
                    const double n = static_cast<double>(t.Surveys);
                    const double coverage = static_cast<double>(t.Covered) / n;
                    std::printf("%-12s %5d %-12s %-22s %8.3f %6.4f %10.4f\n",
                                contaminated ? "5% outliers" : "normal", sites, levels[l],
                                method.c_str(), coverage,
                                std::sqrt(coverage * (1.0 - coverage) / n),
                                t.Covered ? t.Width / n : 0.0);
                }
            }
            std::fflush(stdout);
        }
    }
    return 0;
}
