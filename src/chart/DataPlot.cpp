/*
 * Turns the dataset and results of a run into a DataPlot, then derives reduced or reordered plots
 * from it. MakeDataPlot lays the values out in one flat array and marks the robust adjustments on
 * sites, samples and values. The derived plots copy the site list but share that array, which
 * works because each sample carries its own start position.
 */
#include "chart/DataPlot.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "analysis/AnalysisResults.h"
#include "dataset/NestedDataset.h"

namespace tulve {

DataPlot MakeDataPlot(const NestedDataset& dataset, const AnalysisResults& results)
{
    DataPlot plot;
    const int sites = dataset.SiteCount();
    const int samples = dataset.SampleCount();
    const int analyses = dataset.AnalysisCount();
    plot.SiteCount = sites;
    plot.Analyses = analyses;
    plot.ClassicalMean = results.Classical.Mean;
    plot.RobustMean = results.Robust.Mean;
    auto values = std::make_shared<DataPlot::Values>();
    const std::size_t count = static_cast<std::size_t>(sites) * static_cast<std::size_t>(samples) *
                              static_cast<std::size_t>(analyses);
    values->Value.reserve(count);
    plot.Sites.resize(static_cast<std::size_t>(sites));
    for (int i = 0; i < sites; ++i) {
        DataPlot::Site& site = plot.Sites[static_cast<std::size_t>(i)];
        site.Row = i;
        site.Reference = dataset.SiteReference(i);
        site.Samples.resize(static_cast<std::size_t>(samples));
        double siteSum = 0.0;
        for (int j = 0; j < samples; ++j) {
            DataPlot::Sample& sample = site.Samples[static_cast<std::size_t>(j)];
            // The start of this sample's run of values: with 2 samples of 2 analyses, site 1's
            // first sample starts at 4.
            sample.First = values->Value.size();
            double sum = 0.0;
            for (int k = 0; k < analyses; ++k) {
                const float value = dataset.Value(i, j, k);
                values->Value.push_back(value);
                sum += value;
            }
            sample.Mean = static_cast<float>(sum / analyses);
            siteSum += sample.Mean;
        }
        // The mean of the sample means, summed in double and rounded to float at the end.
        site.Mean = static_cast<float>(siteSum / samples);
    }
    // Values start out as not pulled; the loop below overwrites just the adjusted ones.
    values->PulledTo = values->Value;
    values->Pulled.assign(count, 0);
    for (const RobustAdjustment& a : results.Adjustments) {
        // Indices outside the design are skipped, as they would address past the arrays.
        if (a.Site < 0 || a.Site >= sites)
            continue;
        DataPlot::Site& site = plot.Sites[static_cast<std::size_t>(a.Site)];
        // NaN ratios are left out, so LimitedDataPlot can order sites by this number.
        if (!std::isnan(a.Ratio))
            site.LargestRatio = std::max(site.LargestRatio, a.Ratio);
        if (a.Level == VarianceLevel::Geochemical) {
            site.Adjusted = true;
            continue;
        }
        if (a.Sample < 0 || a.Sample >= samples)
            continue;
        DataPlot::Sample& sample = site.Samples[static_cast<std::size_t>(a.Sample)];
        if (a.Level == VarianceLevel::Sampling) {
            sample.Adjusted = true;
        } else if (a.Analysis >= 0 && a.Analysis < analyses) {
            const std::size_t at = sample.First + static_cast<std::size_t>(a.Analysis);
            values->Pulled[at] = 1;
            // A location of 10 and a limit of 2 put the value at 12.
            values->PulledTo[at] = a.Location + a.Limit;
        }
    }
    plot.Data = std::move(values);
    return plot;
}

DataPlot LimitedDataPlot(const DataPlot& plot, int limit)
{
    // A negative limit means no limit.
    if (limit < 0 || static_cast<int>(plot.Sites.size()) <= limit)
        return plot;
    std::vector<std::size_t> order(plot.Sites.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Sorts positions, not sites. With ratios 2, 0, 3 and limit 2 the order is 2, 0, 1, cut to 2,
    // 0 and sorted back to 0, 2.
    std::stable_sort(order.begin(), order.end(), [&plot](std::size_t a, std::size_t b) {
        return plot.Sites[a].LargestRatio > plot.Sites[b].LargestRatio;
    });
    order.resize(static_cast<std::size_t>(limit));
    std::sort(order.begin(), order.end());
    // SiteCount keeps the design's total, from which DataPlotTitle sees that sites were dropped.
    DataPlot limited = plot;
    limited.Sites.clear();
    for (const std::size_t i : order)
        limited.Sites.push_back(plot.Sites[i]);
    return limited;
}

DataPlot SortedBySiteMean(const DataPlot& plot)
{
    DataPlot sorted = plot;
    std::stable_sort(sorted.Sites.begin(), sorted.Sites.end(),
                     [](const DataPlot::Site& a, const DataPlot::Site& b) {
                         // NaN ranks after every number, which keeps the ordering consistent for
                         // the sort: 3, NaN, 1 becomes 1, 3, NaN.
                         return a.Mean < b.Mean || (!std::isnan(a.Mean) && std::isnan(b.Mean));
                     });
    return sorted;
}

std::string DataPlotTitle(const DataPlot& plot)
{
    std::string title = "Data and robust adjustments";
    if (static_cast<int>(plot.Sites.size()) < plot.SiteCount)
        title += " (" + std::to_string(plot.Sites.size()) + " of " +
                 std::to_string(plot.SiteCount) + " sites)";
    return title;
}

} // namespace tulve
