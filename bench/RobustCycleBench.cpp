// The robust stage on designs whose iteration truly cycles, and what the
// cycle test costs where it never fires.
//
// CycleEnds: time of the classical and robust stages on designs on which one
// robust stage repeats its whole state for ever; the counters give the passes
// that stage made before it ended and the period it found. Without the cycle
// test each would run to the pass bound (10^9 residual visits, seconds).
//
// CycleTestCost: the robust stage with and without the cycle test on survey
// data that converges; the difference is the cost of keeping and comparing
// the states.

#include <random>
#include <string>

#include <benchmark/benchmark.h>

#include "RandomDesigns.h"
#include "analysis/AnalysisResults.h"
#include "analysis/ClassicalAnova.h"
#include "analysis/RobustAnova.h"
#include "dataset/NestedDataset.h"

namespace {

tulve::NestedDataset MakeDataset(int sites, int samples, int analyses,
                                 std::initializer_list<float> values)
{
    tulve::NestedDataset d;
    d.Resize(sites, samples, analyses);
    auto v = values.begin();
    for (int i = 0; i < sites; ++i)
        for (int j = 0; j < samples; ++j)
            for (int k = 0; k < analyses; ++k)
                d.SetValue(i, j, k, *v++);
    return d;
}

struct CycleCase
{
    std::string Name;
    tulve::NestedDataset Data;
    double Factor;
    std::size_t Stage;
};

CycleCase Case(int index)
{
    switch (index) {
    case 0:
        return {"2 passes, 2x2x2",
                MakeDataset(2, 2, 2, {7.5f, 9.95f, 1.86f, 2.64f, 4.56f, 7.57f, 0.59f, 3.27f}), 1.5,
                0};
    case 1:
        return {"6 passes, 5x4x3",
                MakeDataset(5, 4, 3,
                            {-2.8f,  -2.98f, -2.81f, 0.9f,   0.73f,  0.8f,   0.79f,  0.8f,   0.94f,
                             2.8f,   3.0f,   2.82f,  -2.3f,  -2.7f,  -2.59f, 4.75f,  4.66f,  4.5f,
                             -6.23f, -6.33f, -6.5f,  5.8f,   5.74f,  5.9f,   -0.51f, -0.55f, -0.54f,
                             -5.4f,  -5.29f, -5.3f,  -1.2f,  -1.26f, -1.37f, -3.1f,  -2.7f,  -2.9f,
                             4.5f,   4.53f,  4.41f,  -0.51f, -0.45f, -0.43f, -0.86f, -0.7f,  -0.75f,
                             2.04f,  2.05f,  1.9f,   -0.52f, -0.54f, -0.4f,  2.86f,  2.66f,  2.6f,
                             -2.8f,  -2.8f,  -2.8f,  1.08f,  1.01f,  1.1f}),
                3.0, 1};
    default: {
        // The longest cycle the survey of 3000 designs met (seed 20261221).
        std::mt19937_64 random(20261221 + 688);
        return {"3072 passes, random 111x3x3", bench::RandomDesign(random), 3.0, 0};
    }
    }
}

void CycleEnds(benchmark::State& state)
{
    const CycleCase c = Case(static_cast<int>(state.range(0)));
    state.SetLabel(c.Name);
    tulve::RobustConvergence convergence;
    for (auto _ : state) {
        tulve::NestedDataset data = c.Data;
        tulve::AnalysisResults results;
        tulve::ComputeClassicalAnova(data, results.Classical);
        convergence = tulve::ComputeRobustAnova(data, results.Classical, c.Factor,
                                                tulve::kConsistencyConstant, results.Robust);
        benchmark::DoNotOptimize(results);
    }
    if (convergence.End[c.Stage] != tulve::StageEnd::Cycle)
        state.SkipWithError("the design no longer cycles");
    state.counters["passes"] = static_cast<double>(convergence.Passes[c.Stage]);
    state.counters["period"] = static_cast<double>(convergence.Period[c.Stage]);
}

void CycleTestCost(benchmark::State& state)
{
    const int sites = static_cast<int>(state.range(0));
    const int samples = static_cast<int>(state.range(1));
    const int analyses = static_cast<int>(state.range(2));
    tulve::IterationLimits limits;
    limits.DetectCycles = state.range(3) != 0;
    state.SetLabel(limits.DetectCycles ? "guarded" : "plain");
    tulve::NestedDataset classical = bench::Survey(sites, samples, analyses);
    tulve::AnalysisResults results;
    tulve::ComputeClassicalAnova(classical, results.Classical);
    long long passes = 0;
    for (auto _ : state) {
        tulve::NestedDataset data = classical;
        const tulve::RobustConvergence convergence = tulve::ComputeRobustAnova(
            data, results.Classical, 1.5, tulve::kConsistencyConstant, results.Robust, limits);
        passes = convergence.Passes[0] + convergence.Passes[1] + convergence.Passes[2];
        benchmark::DoNotOptimize(results);
    }
    state.counters["passes"] = static_cast<double>(passes);
}

// The analysis-level iteration's cost per value and pass at a million values,
// where it dominates a run; the cycle test must add nothing measurable.
void AnalysisPassCost(benchmark::State& state)
{
    const int sites = 32000;
    const int samples = static_cast<int>(state.range(0));
    const int analyses = static_cast<int>(state.range(1));
    tulve::IterationLimits limits;
    limits.DetectCycles = state.range(2) != 0;
    state.SetLabel(limits.DetectCycles ? "guarded" : "plain");
    tulve::NestedDataset classical = bench::Survey(sites, samples, analyses);
    tulve::AnalysisResults results;
    tulve::ComputeClassicalAnova(classical, results.Classical);
    long long visits = 0;
    for (auto _ : state) {
        tulve::NestedDataset data = classical;
        const tulve::RobustConvergence convergence = tulve::ComputeRobustAnova(
            data, results.Classical, 1.5, tulve::kConsistencyConstant, results.Robust, limits);
        visits += convergence.Passes[0] * sites * samples * analyses;
        benchmark::DoNotOptimize(results);
    }
    state.counters["per_value_pass"] = benchmark::Counter(
        static_cast<double>(visits), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(CycleEnds)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(CycleTestCost)
    ->Args({32000, 2, 2, 1})
    ->Args({32000, 2, 2, 0})
    ->Args({1000, 10, 10, 1})
    ->Args({1000, 10, 10, 0})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(AnalysisPassCost)
    ->ArgsProduct({{16}, {2}, {1, 0}})
    ->ArgsProduct({{8}, {4}, {1, 0}})
    ->Unit(benchmark::kMillisecond);
