// Time of one analysis run per value, on generated designs of growing size.
// The cost must grow no faster than n log n: compare the per-value counters.

#include <random>
#include <sstream>

#include <benchmark/benchmark.h>

#include "RandomDesigns.h"
#include "analysis/AnalysisResults.h"
#include "analysis/AnalysisRun.h"
#include "analysis/ClassicalAnova.h"
#include "analysis/PrecisionCheck.h"
#include "analysis/ResultsReport.h"
#include "dataset/NestedDataset.h"

namespace {

void RunAnalysis(benchmark::State& state)
{
    const int sites = static_cast<int>(state.range(0));
    const int samples = static_cast<int>(state.range(1));
    const int analyses = static_cast<int>(state.range(2));
    const tulve::NestedDataset data = bench::Survey(sites, samples, analyses);
    for (auto _ : state) {
        tulve::NestedDataset dataset = data;
        std::ostringstream out;
        tulve::ResultsReport report;
        report.OpenReport(out);
        tulve::AnalysisResults results;
        tulve::RunAnalysis(dataset, 1.5, tulve::kConsistencyConstant, results, report, {});
        benchmark::DoNotOptimize(results);
    }
    const double values = static_cast<double>(sites) * samples * analyses;
    state.counters["values"] = values;
    state.counters["per_value"] =
        benchmark::Counter(values * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The classical and robust stages of a run, with (last argument 1) and
// without (0) the list of what the robust stages pulled in: the two must lie
// within 5 % of each other.
void RobustAdjustmentsCost(benchmark::State& state)
{
    const int sites = static_cast<int>(state.range(0));
    const int samples = static_cast<int>(state.range(1));
    const int analyses = static_cast<int>(state.range(2));
    const bool listed = state.range(3) != 0;
    const tulve::NestedDataset data = bench::Survey(sites, samples, analyses);
    std::size_t adjusted = 0;
    for (auto _ : state) {
        tulve::NestedDataset dataset = data;
        tulve::AnalysisResults results;
        tulve::ComputeClassicalAnova(dataset, results.Classical);
        tulve::ComputeRobustAnova(dataset, results.Classical, 1.5, tulve::kConsistencyConstant,
                                  results.Robust, {}, listed ? &results.Adjustments : nullptr);
        adjusted = results.Adjustments.size();
        benchmark::DoNotOptimize(results);
    }
    state.counters["adjusted"] = static_cast<double>(adjusted);
}

// The precision check beside a run: the classical block again in double from
// the values as typed, and the storage spacing of the values.
void CheckPrecision(benchmark::State& state)
{
    const int sites = static_cast<int>(state.range(0));
    const int samples = static_cast<int>(state.range(1));
    const int analyses = static_cast<int>(state.range(2));
    tulve::NestedDataset dataset = bench::Survey(sites, samples, analyses);
    std::ostringstream out;
    tulve::ResultsReport report;
    report.OpenReport(out);
    tulve::AnalysisResults results;
    tulve::RunAnalysis(dataset, 1.5, tulve::kConsistencyConstant, results, report, {});
    for (auto _ : state)
        benchmark::DoNotOptimize(tulve::CheckPrecision(dataset, results));
    const double values = static_cast<double>(sites) * samples * analyses;
    state.counters["values"] = values;
    state.counters["per_value"] =
        benchmark::Counter(values * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(CheckPrecision)->Args({32000, 2, 2})->Args({32000, 25, 5})->Unit(benchmark::kMillisecond);

BENCHMARK(RunAnalysis)
    ->Args({500, 2, 2})
    ->Args({8000, 2, 2})
    ->Args({32000, 2, 2})
    ->Args({1000, 10, 10})
    ->Unit(benchmark::kMillisecond);

BENCHMARK(RobustAdjustmentsCost)
    ->ArgsProduct({{32000}, {2}, {2}, {0, 1}})
    ->ArgsProduct({{1000}, {10}, {10}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
