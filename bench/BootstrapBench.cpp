// Time of the robust bootstrap of the uncertainty statement: 2000 resamples of
// whole sites plus the jackknife of its BCa intervals, on every core. The
// counter per_resample is the wall time divided by the resamples.

#include <thread>

#include <benchmark/benchmark.h>

#include "RandomDesigns.h"
#include "analysis/RobustAnova.h"
#include "analysis/RobustBootstrap.h"
#include "dataset/NestedDataset.h"

namespace {

// Arguments: sites, threads (0: every core).
void Bootstrap(benchmark::State& state)
{
    const int sites = static_cast<int>(state.range(0));
    const int threads = static_cast<int>(state.range(1));
    const tulve::NestedDataset data = bench::Survey(sites, 2, 2);
    const tulve::BootstrapSettings settings{tulve::kDefaultBootstrapResamples, 1, threads};
    for (auto _ : state) {
        const tulve::RobustBootstrapResult result = tulve::RunRobustBootstrap(
            data, tulve::kDefaultOutlierFactor, tulve::kConsistencyConstant, 0.025, settings);
        benchmark::DoNotOptimize(result);
    }
    state.counters["threads"] =
        threads > 0 ? threads : static_cast<double>(std::thread::hardware_concurrency());
    state.counters["per_resample"] = benchmark::Counter(
        static_cast<double>(settings.Resamples) * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(Bootstrap)
    ->Args({40, 0})
    ->Args({40, 1})
    ->Args({32000, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

BENCHMARK_MAIN();
