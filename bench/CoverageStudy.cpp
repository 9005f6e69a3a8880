// The coverage of the statement's 95 % intervals on simulated surveys with
// known components, so that the robust intervals can be chosen and checked.
//
//   tulve_coverage_study [surveys] [resamples] [threads] [seed]
//
// Defaults: 1000 surveys per design, 2000 resamples, every core, seed 1.
// Designs: 8, 12 and 40 sites x 2 samples x 2 analyses, true s.d. 2
// (Geochemical), 1 (Sampling) and 1 (Analysis) around 100, once normal and
// once with 5 % of the analyses contaminated by an extra error of 5 times
// the analysis s.d. (the robust figures aim at the uncontaminated components).
//
// For every design, level and method the program prints the share of
// surveys whose interval holds the true s (coverage) and the interval's mean
// width. The classical rows are the statement's intervals; the robust rows
// are the bootstrap percentile and BCa intervals at several nominal levels
// per side (alpha), each read from the same resamples, and the interval the
// statement recommends (its calibrated level). A component estimated as 0
// gets the one-sided interval [0, upper] as in the statement.

#include "analysis/AnovaFigures.h"
#include "analysis/BlockStatements.h"
#include "analysis/BootstrapIntervals.h"
#include "analysis/BootstrapReplicates.h"
#include "analysis/ClassicalAnova.h"
#include "analysis/RobustAnova.h"
#include "analysis/RobustBootstrap.h"
#include "analysis/UncertaintyRun.h"
#include "dataset/NestedDataset.h"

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

namespace {

using tulve::kLevelCount;

constexpr double kSigmaG = 2.0;
constexpr double kSigmaS = 1.0;
constexpr double kSigmaA = 1.0;
constexpr double kContamination = 0.05;
constexpr double kContaminationScale = 5.0;

const std::array<double, kLevelCount> kTrue = {kSigmaG, kSigmaS, kSigmaA,
                                               std::sqrt(kSigmaS* kSigmaS + kSigmaA * kSigmaA)};
const std::array<double, 5> kAlphas = {0.025, 0.015, 0.01, 0.005, 0.0025};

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

// Per level: classical, statement's recommended robust, then percentile and
// BCa at each alpha, then the scaled mean-square intervals.
constexpr std::size_t kMethods = 2 + 2 * kAlphas.size() + kEfficiencies.size();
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
    work = data;
    const auto estimate =
        tulve::AnalyseReplicate(work, tulve::kDefaultOutlierFactor, tulve::kConsistencyConstant).S;
    const int groups = std::min(sites, tulve::kMaxJackknifeGroups);
    const tulve::BootstrapReplicates replicates =
        tulve::RunBootstrapReplicates(data, tulve::kDefaultOutlierFactor,
                                      tulve::kConsistencyConstant, resamples, seed, groups, 1, {});
    for (std::size_t level = 0; level < kLevelCount; ++level) {
        const double truth = kTrue[level];
        const auto& classical = statement->Classical.Levels[level].Intervals.front();
        tallies[level][0].Add(classical.Defined, classical.Lower, classical.Upper, truth);
        const auto& robust = statement->Robust.Levels[level].Intervals.front();
        tallies[level][1].Add(robust.Defined, robust.Lower, robust.Upper, truth);

        std::vector<double> theta;
        for (const auto& r : replicates.Resamples)
            theta.push_back(r.S[level]);
        std::sort(theta.begin(), theta.end());
        std::vector<double> leftOut;
        for (const auto& r : replicates.Jackknife)
            leftOut.push_back(r.S[level]);
        const double a = tulve::JackknifeAcceleration(leftOut);
        const bool zero = !(estimate[level] > 0);
        for (std::size_t e = 0; e < kEfficiencies.size(); ++e) {
            const auto& interval = scaled[e].Levels[level].Intervals.front();
            tallies[level][2 + 2 * kAlphas.size() + e].Add(interval.Defined, interval.Lower,
                                                           interval.Upper, truth);
        }
        for (std::size_t i = 0; i < kAlphas.size(); ++i) {
            const double alpha = kAlphas[i];
            if (zero) {
                const double upper = tulve::SortedQuantile(theta, 1.0 - 2.0 * alpha);
                tallies[level][2 + 2 * i].Add(true, 0.0, upper, truth);
                tallies[level][3 + 2 * i].Add(true, 0.0, upper, truth);
                continue;
            }
            const auto p = tulve::PercentileInterval(theta, alpha);
            tallies[level][2 + 2 * i].Add(p.Defined, p.Lower, p.Upper, truth);
            const auto b = tulve::BcaInterval(theta, estimate[level], a, alpha);
            tallies[level][3 + 2 * i].Add(b.Defined, b.Lower, b.Upper, truth);
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    const int surveys = argc > 1 ? std::atoi(argv[1]) : 1000;
    const int resamples = argc > 2 ? std::atoi(argv[2]) : tulve::kDefaultBootstrapResamples;
    int threads = argc > 3 ? std::atoi(argv[3]) : 0;
    const std::uint64_t seed = argc > 4 ? std::strtoull(argv[4], nullptr, 10) : 1;
    if (surveys < 1 || resamples < 1 || threads < 0) {
        std::fprintf(stderr,
                     "usage: tulve_coverage_study [surveys] [resamples] [threads] [seed]\n");
        return 2;
    }
    if (threads == 0)
        threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));

    std::printf("Coverage of the 95 %% intervals: %d surveys per design, %d resamples\n", surveys,
                resamples);
    std::printf("%-12s %5s %-12s %-22s %8s %10s\n", "data", "sites", "level", "method", "coverage",
                "mean width");
    const char* levels[kLevelCount] = {"Geochemical", "Sampling", "Analysis", "Measurement"};
    int design = 0;
    for (bool contaminated : {false, true}) {
        for (int sites : {8, 12, 40}) {
            ++design;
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
                    else if (m < 2 + 2 * kAlphas.size())
                        method = std::string(m % 2 == 0 ? "percentile" : "BCa") +
                                 " a=" + std::to_string(kAlphas[(m - 2) / 2]).substr(0, 6);
                    else
                        method =
                            "robust MS, df x " +
                            std::to_string(kEfficiencies[m - 2 - 2 * kAlphas.size()]).substr(0, 4);
                    const Tally& t = total[l][m];
                    std::printf("%-12s %5d %-12s %-22s %8.3f %10.4f\n",
                                contaminated ? "5% outliers" : "normal", sites, levels[l],
                                method.c_str(),
                                static_cast<double>(t.Covered) / static_cast<double>(t.Surveys),
                                t.Covered ? t.Width / static_cast<double>(t.Surveys) : 0.0);
                }
            }
            std::fflush(stdout);
        }
    }
    return 0;
}
