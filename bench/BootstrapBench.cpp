// Time of the robust bootstrap of the uncertainty statement: 2000 resamples of
// whole sites plus the jackknife of its BCa intervals, on every core. The
// counter per_resample is the wall time divided by the resamples.

#include <random>
#include <thread>

#include <benchmark/benchmark.h>

#include "analysis/RobustAnova.h"
#include "analysis/RobustBootstrap.h"
#include "dataset/NestedDataset.h"

namespace {

// Survey data as in the analysis benchmark: site levels spread widely,
// samples and analyses scattered around them, one value in fifty an outlier.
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

// Arguments: sites, threads (0: every core).
void Bootstrap(benchmark::State& state)
{
    const int sites = static_cast<int>(state.range(0));
    const int threads = static_cast<int>(state.range(1));
    const tulve::NestedDataset data = Survey(sites, 2, 2);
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
