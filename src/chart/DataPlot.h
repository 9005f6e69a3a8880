#pragma once

#include "analysis/RobustAdjustment.h"

#include <string>
#include <vector>

namespace tulve {

class NestedDataset;
struct AnalysisResults;

// The data of a run as the variability chart shows them: every value, the
// sample and site means, the grand means and what the robust analysis pulled
// in. Built from the dataset and results of one run; holds copies, so the
// grid may change afterwards.
struct DataPlot
{
    struct Sample
    {
        std::vector<float> Values;   // the analyses, in grid order
        std::vector<bool> Pulled;    // per analysis: winsorised at the analysis level
        std::vector<float> PulledTo; // where the robust analysis counted it, if pulled
        float Mean = 0.0f;           // the mean of the analyses
        bool Adjusted = false;       // winsorised at the sampling level

        bool operator==(const Sample&) const = default;
    };
    struct Site
    {
        int Row = 0; // 0-based grid row
        std::string Reference;
        std::vector<Sample> Samples;
        float Mean = 0.0f;
        bool Adjusted = false;     // winsorised at the geochemical level
        double LargestRatio = 0.0; // the largest |residual| / sigma of its adjustments; 0: none

        bool operator==(const Site&) const = default;
    };

    std::vector<Site> Sites; // the sites shown, in grid order
    int SiteCount = 0;       // the sites of the design, shown or not
    float ClassicalMean = 0.0f;
    float RobustMean = 0.0f;

    bool operator==(const DataPlot&) const = default;
};

// Every site of the run. Requires `results` to come from a run on `dataset`.
DataPlot MakeDataPlot(const NestedDataset& dataset, const AnalysisResults& results);

inline constexpr int kPlotSiteLimit = 60;

// The plot a file or a page shows: all sites up to `limit`, beyond that the
// `limit` sites with the largest adjustments (ties and unadjusted sites in
// grid order), kept in the order they stand in `plot`.
DataPlot LimitedDataPlot(const DataPlot& plot, int limit = kPlotSiteLimit);

// The same sites ordered by their mean, lowest first (ties and means that are
// not numbers in grid order, the latter last).
DataPlot SortedBySiteMean(const DataPlot& plot);

// The chart's title: "Data and robust adjustments", with "(60 of N sites)"
// when not every site is shown.
std::string DataPlotTitle(const DataPlot& plot);

} // namespace tulve
