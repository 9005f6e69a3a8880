// Time of one analysis run per value, on generated designs of growing size.
// The cost must grow no faster than n log n: compare the per-value counters.

#include "analysis/AnalysisResults.h"
#include "analysis/AnalysisRun.h"
#include "analysis/PrecisionCheck.h"
#include "analysis/ResultsReport.h"
#include "dataset/NestedDataset.h"

#include <benchmark/benchmark.h>

#include <random>
#include <sstream>

namespace {

// Realistic survey data: site levels spread widely, samples and analyses
// scattered around them, and about one value in fifty an outlier.
tulve::NestedDataset Survey(int sites, int samples, int analyses)
{
    std::mt19937 random(20261221);
    std::normal_distribution<double> normal(0.0, 1.0);
    std::uniform_real_distribution<double> uniform(0.0, 1.0);
    tulve::NestedDataset d;
    d.Resize(sites, samples, analyses);
    for (int i = 0; i < sites; ++i) {
        const double site = 100.0 + 20.0 * normal(random);
        for (int j = 0; j < samples; ++j) {
            const double sample = site + 5.0 * normal(random);
            for (int k = 0; k < analyses; ++k) {
                double value = sample + 2.0 * normal(random);
                if (uniform(random) < 0.02)
                    value *= 3.0;
                d.SetValue(i, j, k, static_cast<float>(value));
            }
        }
    }
    return d;
}

void RunAnalysis(benchmark::State& state)
{
    const int sites = static_cast<int>(state.range(0));
    const int samples = static_cast<int>(state.range(1));
    const int analyses = static_cast<int>(state.range(2));
    const tulve::NestedDataset data = Survey(sites, samples, analyses);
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

// The precision check beside a run: the classical block again in double from
// the values as typed, and the storage spacing of the values.
void CheckPrecision(benchmark::State& state)
{
    const int sites = static_cast<int>(state.range(0));
    const int samples = static_cast<int>(state.range(1));
    const int analyses = static_cast<int>(state.range(2));
    tulve::NestedDataset dataset = Survey(sites, samples, analyses);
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

BENCHMARK_MAIN();
