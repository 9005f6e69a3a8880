/*
 * Carries one analysis from the checked input to the closed report. The results object links the
 * steps: the classical figures are written first because the robust stage takes them as input, and
 * the slices and tables then read what both stages stored. An exception from a stage leaves this
 * code before a slice is handed out or a table written.
 */
#include "analysis/AnalysisRun.h"

#include <stdexcept>

#include "analysis/AnalysisResults.h"
#include "analysis/ClassicalAnova.h"
#include "analysis/ResultsReport.h"
#include "dataset/NestedDataset.h"

namespace tulve {

ChartSlices MakeChartSlices(const AnalysisResults& results)
{
    // Measurement gets no slice: its variance is the sampling and analysis variances together, so
    // it would count them twice.
    const auto& percentage = results.Robust.PercentageVariance;
    return {
        {"Geochemical", percentage[LevelIndex(VarianceLevel::Geochemical)], {0, 0, 255}},
        {"Sampling", percentage[LevelIndex(VarianceLevel::Sampling)], {255, 0, 0}},
        {"Analysis", percentage[LevelIndex(VarianceLevel::Analysis)], {255, 255, 0}},
    };
}

RobustConvergence RunAnalysis(NestedDataset& dataset, double outlierFactor, float beta,
                              AnalysisResults& results, ResultsReport& report,
                              const SliceSink& addSlice)
{
    if (!OutlierFactorValid(outlierFactor))
        throw std::invalid_argument("The outlier factor must be a finite number of 0 or more.");
    // A count of 1 would leave a level with 0 degrees of freedom; 2 x 2 x 2 gives 1, 2 and 4.
    if (dataset.SiteCount() < 2 || dataset.SampleCount() < 2 || dataset.AnalysisCount() < 2)
        throw std::invalid_argument(
            "An analysis needs at least 2 sites, 2 replicate samples and 2 replicate analyses.");

    ComputeClassicalAnova(dataset, results.Classical);
    const RobustConvergence convergence = ComputeRobustAnova(
        dataset, results.Classical, outlierFactor, beta, results.Robust, {}, &results.Adjustments);
    if (addSlice)
        for (const ChartSlice& slice : MakeChartSlices(results))
            addSlice(slice);
    report.WriteReportTables(results);
    report.CloseReport();
    return convergence;
}

} // namespace tulve
