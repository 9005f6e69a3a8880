// Compares the guarded robust iteration with the plain one on random designs,
// and measures how long the cycles of the whole stage state are.
//
//   tulve_cycle_survey [designs] [seed] [threads]
//
// Each design (2 to 200 sites, 2 to 4 samples and analyses) runs at outlier
// factors 1.5, 2 and 3 twice: guarded as TULVE runs it, and plain, with the
// cycle test switched off, so that a stage ends only by its designed test or
// the pass bound (the default bounds in both). Wherever
// the plain run ends every stage by its designed test, the guarded run must
// give the same results, the same passes and the same robust means, bit for
// bit. Where the guarded run ends a stage as a cycle, the plain run must not
// end that stage by itself. The program prints the counts, the periods found
// and the passes that cycles took, and exits 1 on any disagreement.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "RandomDesigns.h"
#include "analysis/AnalysisResults.h"
#include "analysis/ClassicalAnova.h"
#include "analysis/RobustAnova.h"
#include "dataset/NestedDataset.h"

namespace {

using tulve::RobustConvergence;
using tulve::StageEnd;

struct Run
{
    RobustConvergence Convergence;
    tulve::AnalysisResults Results;
    std::vector<float> SampleMeans;
    std::vector<float> SiteMeans;
    double Seconds = 0;
};

Run Analyse(const tulve::NestedDataset& design, double factor, const tulve::IterationLimits& limits)
{
    tulve::NestedDataset data = design;
    Run run;
    const auto start = std::chrono::steady_clock::now();
    tulve::ComputeClassicalAnova(data, run.Results.Classical);
    run.Convergence =
        tulve::ComputeRobustAnova(data, run.Results.Classical, factor, tulve::kConsistencyConstant,
                                  run.Results.Robust, limits);
    run.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const auto& work = data.WorkArrays();
    run.SampleMeans.assign(work.SampleMeans.data(),
                           work.SampleMeans.data() + work.SampleMeans.size());
    run.SiteMeans.assign(work.SiteMeans.data(), work.SiteMeans.data() + work.SiteMeans.size());
    return run;
}

bool Identical(const std::vector<float>& a, const std::vector<float>& b)
{
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

bool EveryStageConverged(const RobustConvergence& c)
{
    return std::all_of(c.End.begin(), c.End.end(),
                       [](StageEnd end) { return end == StageEnd::Converged; });
}

// The first stage at which the two runs part, or 3 when they never do.
std::size_t FirstDifference(const RobustConvergence& a, const RobustConvergence& b)
{
    for (std::size_t stage = 0; stage < 3; ++stage)
        if (a.End[stage] != b.End[stage] || a.Passes[stage] != b.Passes[stage])
            return stage;
    return 3;
}

struct Tally
{
    long long runs = 0;
    long long plainEnded = 0;      // every stage of the plain run ended by its designed test
    long long sameResults = 0;     // ... and the guarded run agreed bit for bit
    long long disagreements = 0;   // any breach of the two rules
    long long guardedCycles = 0;   // runs with a stage the guard ended as a cycle
    long long plainNeverEnded = 0; // runs parting where the guard found a cycle and the plain
                                   // run ran to its bound
    std::map<long long, long long> periods;     // period -> stages ended as a cycle
    std::map<std::string, long long> guardEnds; // stage/end -> count, guarded run
    std::vector<long long> cyclePasses;         // passes of each stage ended as a cycle
    std::vector<long long> limitPasses;         // passes of each stage stopped at the bound
    double guardedSeconds = 0, plainSeconds = 0;
    std::vector<std::string> notes;
};

} // namespace

int main(int argc, char** argv)
{
    const long long designs = argc > 1 ? std::atoll(argv[1]) : 3000;
    const unsigned long long seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 20261221;
    const int threads = argc > 3 ? std::atoi(argv[3]) : 6;
    const double factors[] = {1.5, 2.0, 3.0};
    const char* stageName[] = {"analysis", "sampling", "geochemical"};

    tulve::IterationLimits guarded;
    tulve::IterationLimits plain;
    plain.DetectCycles = false;

    Tally total;
    std::mutex lock;
    std::atomic<long long> next{0};
    auto work = [&] {
        for (long long n; (n = next++) < designs;) {
            std::mt19937_64 random(seed + static_cast<unsigned long long>(n));
            const tulve::NestedDataset design = bench::RandomDesign(random);
            for (double factor : factors) {
                const Run g = Analyse(design, factor, guarded);
                const Run p = Analyse(design, factor, plain);
                const std::string name = "design " + std::to_string(n) + " (" +
                                         std::to_string(design.SiteCount()) + "x" +
                                         std::to_string(design.SampleCount()) + "x" +
                                         std::to_string(design.AnalysisCount()) + "), factor " +
                                         std::to_string(factor).substr(0, 3);

                std::lock_guard<std::mutex> hold(lock);
                ++total.runs;
                total.guardedSeconds += g.Seconds;
                total.plainSeconds += p.Seconds;
                if (EveryStageConverged(p.Convergence)) {
                    ++total.plainEnded;
                    if (g.Convergence == p.Convergence && g.Results == p.Results &&
                        Identical(g.SampleMeans, p.SampleMeans) &&
                        Identical(g.SiteMeans, p.SiteMeans))
                        ++total.sameResults;
                    else {
                        ++total.disagreements;
                        total.notes.push_back(name + ": the guard changed a run that ends");
                    }
                }
                // Both runs go the same way up to the first stage where they
                // part; there the guard must have found a cycle that the plain
                // run could only run to its bound. After it they analyse
                // different states and are not compared.
                const std::size_t parted = FirstDifference(g.Convergence, p.Convergence);
                if (parted < 3) {
                    if (g.Convergence.End[parted] == StageEnd::Cycle &&
                        p.Convergence.End[parted] == StageEnd::PassLimit) {
                        ++total.plainNeverEnded;
                    } else {
                        ++total.disagreements;
                        total.notes.push_back(name + ": at the " + stageName[parted] +
                                              " stage the guarded run ends " +
                                              StageEndName(g.Convergence.End[parted]) +
                                              ", the plain run " +
                                              StageEndName(p.Convergence.End[parted]));
                    }
                }
                bool cycled = false;
                for (std::size_t stage = 0; stage < 3; ++stage) {
                    ++total.guardEnds[std::string(stageName[stage]) + " " +
                                      StageEndName(g.Convergence.End[stage])];
                    if (g.Convergence.End[stage] == StageEnd::PassLimit)
                        total.limitPasses.push_back(g.Convergence.Passes[stage]);
                    if (g.Convergence.End[stage] == StageEnd::Cycle) {
                        cycled = true;
                        ++total.periods[g.Convergence.Period[stage]];
                        total.cyclePasses.push_back(g.Convergence.Passes[stage]);
                    }
                }
                if (cycled)
                    ++total.guardedCycles;
            }
        }
    };
    std::vector<std::thread> pool;
    for (int t = 0; t < std::max(threads, 1); ++t)
        pool.emplace_back(work);
    for (std::thread& t : pool)
        t.join();

    std::printf("designs %lld, seed %llu, runs %lld (factors 1.5, 2, 3)\n", designs, seed,
                total.runs);
    std::printf("plain run ends every stage by itself: %lld runs; guarded identical: %lld\n",
                total.plainEnded, total.sameResults);
    std::printf("runs with a stage ended as a cycle: %lld; of them parting from the plain run "
                "where it ran to its bound: %lld\n",
                total.guardedCycles, total.plainNeverEnded);
    std::printf("periods of the stages ended as a cycle (period: stages):");
    for (const auto& [period, count] : total.periods)
        std::printf(" %lld: %lld", period, count);
    std::printf("\n");
    auto spread = [](const char* what, std::vector<long long>& passes) {
        if (passes.empty())
            return;
        std::sort(passes.begin(), passes.end());
        std::printf("passes of a stage %s: median %lld, 99th percentile %lld, most %lld\n", what,
                    passes[passes.size() / 2], passes[passes.size() * 99 / 100], passes.back());
    };
    spread("ended as a cycle", total.cyclePasses);
    spread("stopped at the bound", total.limitPasses);
    std::printf("ends of the guarded stages:");
    for (const auto& [what, count] : total.guardEnds)
        std::printf(" [%s %lld]", what.c_str(), count);
    std::printf("\n");
    std::printf("time: guarded %.2f s, plain %.2f s\n", total.guardedSeconds, total.plainSeconds);
    for (const std::string& note : total.notes)
        std::printf("  %s\n", note.c_str());
    std::printf("disagreements: %lld\n", total.disagreements);
    return total.disagreements == 0 ? 0 : 1;
}
