#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "analysis/RobustAdjustment.h"

namespace tulve {

class NestedDataset;
struct AnalysisResults;

// The data of a run as the variability chart shows them: every value, the
// sample and site means, the grand means and what the robust analysis pulled
// in. Built from the dataset and results of one run; holds copies, so the
// grid may change afterwards.
struct DataPlot
{
    // A sample's analyses are the `Analyses` entries of the value arrays
    // from First on.
    struct Sample
    {
        float Mean = 0.0f;     // the mean of the analyses
        bool Adjusted = false; // winsorised at the sampling level
        std::size_t First = 0;
    };
    struct Site
    {
        int Row = 0; // 0-based grid row
        std::string Reference;
        std::vector<Sample> Samples;
        float Mean = 0.0f;
        bool Adjusted = false;     // winsorised at the geochemical level
        double LargestRatio = 0.0; // the largest |residual| / sigma of its adjustments; 0: none
    };
    // Every value of the run in grid order, shared by the copies a view or a
    // file makes, so that a plot of millions of values is held once.
    struct Values
    {
        std::vector<float> Value;
        std::vector<float> PulledTo;       // where the robust analysis counted it
        std::vector<unsigned char> Pulled; // winsorised at the analysis level
    };

    std::vector<Site> Sites; // the sites shown
    int SiteCount = 0;       // the sites of the design, shown or not
    int Analyses = 0;
    float ClassicalMean = 0.0f;
    float RobustMean = 0.0f;
    std::shared_ptr<const Values> Data = std::make_shared<const Values>();

    float Value(const Sample& sample, int analysis) const
    {
        return Data->Value[sample.First + static_cast<std::size_t>(analysis)];
    }
    float PulledTo(const Sample& sample, int analysis) const
    {
        return Data->PulledTo[sample.First + static_cast<std::size_t>(analysis)];
    }
    bool Pulled(const Sample& sample, int analysis) const
    {
        return Data->Pulled[sample.First + static_cast<std::size_t>(analysis)] != 0;
    }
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
