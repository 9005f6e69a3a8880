#pragma once

#include <memory>

#include "analysis/ChartSlice.h"

namespace tulve {

class PieChart;

// A chart with TULVE's initial settings and one pie series (Series1) holding
// `slices` in their order: the chart of a run as the Chart tab first shows it.
std::unique_ptr<PieChart> MakeResultsChart(const ChartSlices& slices);

} // namespace tulve
