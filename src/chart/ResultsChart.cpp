/*
 * Creates a chart, adds one pie series to it and feeds that series the run's slices in order.
 */
#include "chart/ResultsChart.h"

#include "chart/PieChart.h"
#include "chart/PieSeries.h"

namespace tulve {

std::unique_ptr<PieChart> MakeResultsChart(const ChartSlices& slices)
{
    auto chart = std::make_unique<PieChart>();
    PieSeries* series = chart->AddSeries();
    for (const ChartSlice& slice : slices)
        series->AddSlice(slice);
    return chart;
}

} // namespace tulve
