#pragma once

#include <functional>

#include "analysis/ChartSlice.h"
#include "analysis/RobustAnova.h"

namespace tulve {

class NestedDataset;
class ResultsReport;
struct AnalysisResults;

// Receives the slices of a run, in the order Geochemical, Sampling, Analysis.
using SliceSink = std::function<void(const ChartSlice&)>;

// The three slices of the results pie for a run's robust percentages.
ChartSlices MakeChartSlices(const AnalysisResults& results);

// One analysis run in the designed order: classical stage, robust stage, the
// three chart slices handed to `addSlice`, the report tables, the report closed.
// Requires a dataset of at least 2 x 2 x 2 holding the grid's values and an
// open report (a report that failed to open just ignores the writes); throws
// std::invalid_argument for an invalid outlier factor before anything changes.
RobustConvergence RunAnalysis(NestedDataset& dataset, double outlierFactor, float beta,
                              AnalysisResults& results, ResultsReport& report,
                              const SliceSink& addSlice);

} // namespace tulve
