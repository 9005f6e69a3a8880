// Time per value of the two classical estimates of a staggered design (two
// samples a site, the second analysed once), on surveys of growing size. Both
// must grow linearly: compare the per-value counters down the sizes.

#include <vector>

#include <benchmark/benchmark.h>

#include "RandomDesigns.h"
#include "analysis/UnbalancedAnova.h"
#include "analysis/UnbalancedDesign.h"
#include "analysis/UnbalancedReml.h"
#include "dataset/NestedDataset.h"

namespace {

tulve::UnbalancedDesign Staggered(int sites)
{
    const tulve::NestedDataset data = bench::Survey(sites, 2, 2);
    std::vector<bool> missing;
    for (int i = 0; i < sites; ++i)
        missing.insert(missing.end(), {false, false, false, true});
    return tulve::UnbalancedDesign::FromDataset(data, missing);
}

template <class Estimate> void Run(benchmark::State& state, Estimate estimate)
{
    const tulve::UnbalancedDesign design = Staggered(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(estimate(design));
    const double values = static_cast<double>(design.ValueCount());
    state.counters["values"] = values;
    state.counters["per_value"] =
        benchmark::Counter(values * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void StaggeredAnova(benchmark::State& state)
{
    Run(state, tulve::ComputeUnbalancedAnova);
}

void StaggeredReml(benchmark::State& state)
{
    Run(state, tulve::ComputeUnbalancedReml);
}

} // namespace

BENCHMARK(StaggeredAnova)->Arg(1000)->Arg(8000)->Arg(32000)->Unit(benchmark::kMillisecond);
BENCHMARK(StaggeredReml)->Arg(1000)->Arg(8000)->Arg(32000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
