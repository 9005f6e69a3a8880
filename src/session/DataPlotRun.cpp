/*
 * Recomputes a stored run's analyses and turns them into what the data plot displays.
 * DataPlotOfRun builds the plot and the spread trend. The other two functions take that plot with
 * a point, whose zero-based indices they resolve to a tool tip text or a grid cell.
 */
#include "session/DataPlotRun.h"

#include "analysis/AnalysisResults.h"
#include "analysis/ClassicalAnova.h"
#include "analysis/RobustAnova.h"
#include "session/RunRecord.h"

namespace tulve {

DataPlotViews DataPlotOfRun(const RunRecord& run)
{
    // A copy, so run.Data stays as recorded whatever the analyses do with their dataset.
    NestedDataset dataset = run.Data;
    AnalysisResults results;
    // Must come first: the robust analysis takes results.Classical as an input.
    ComputeClassicalAnova(dataset, results.Classical);
    ComputeRobustAnova(dataset, results.Classical, run.OutlierFactor, run.Beta, results.Robust, {},
                       &results.Adjustments);
    return {MakeDataPlot(dataset, results), ComputeSpreadTrend(dataset)};
}

QString DataPlotPointText(const DataPlot& plot, const DataPlotPoint& point)
{
    // at() throws std::out_of_range for a point whose indices don't belong to this plot.
    const DataPlot::Site& site = plot.Sites.at(static_cast<std::size_t>(point.Site));
    const DataPlot::Sample& sample = site.Samples.at(static_cast<std::size_t>(point.Sample));
    const int k = point.Analysis;
    QString text = QStringLiteral("Site %1 (row %2), sample %3, analysis %4: %5")
                       .arg(QString::fromStdString(site.Reference))
                       .arg(site.Row + 1)
                       .arg(point.Sample + 1)
                       .arg(point.Analysis + 1)
                       .arg(QString::number(plot.Value(sample, k), 'g', 8));
    if (plot.Pulled(sample, k))
        text += QStringLiteral("\nPulled in to %1")
                    .arg(QString::number(plot.PulledTo(sample, k), 'g', 8));
    if (sample.Adjusted)
        text += QStringLiteral("\nThe sample's mean was pulled in at the sampling level");
    if (site.Adjusted)
        text += QStringLiteral("\nThe site's mean was pulled in at the geochemical level");
    return text;
}

GridRange DataPlotCell(const DataPlot& plot, const DataPlotPoint& point)
{
    const DataPlot::Site& site = plot.Sites.at(static_cast<std::size_t>(point.Site));
    // Column 0 and row 0 aren't values, hence both offsets of 1. With 2 analyses per sample,
    // sample index 1 and analysis index 0 give column 1 + 1 * 2 + 0 = 3.
    return {1 + point.Sample * plot.Analyses + point.Analysis, site.Row + 1, 1, 1};
}

} // namespace tulve
