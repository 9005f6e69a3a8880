#pragma once

#include <string>

namespace tulve {

class NestedDataset;
struct AnalysisResults;
struct RobustConvergence;

// Raised with every change of the JSON output that a script could notice.
// Output without the field is version 1; 2 added the field itself and made
// "file" valid UTF-8 whatever bytes the name holds.
inline constexpr int kResultsJsonFormatVersion = 2;

// Every figure of both blocks as a number (the exact stored value, shortest
// round trip; null where it is not finite) and as its report text, with the
// design's dimensions, the outlier factor and how each robust stage ended.
std::string ResultsJson(const std::string& file, const NestedDataset& dataset, double outlierFactor,
                        const AnalysisResults& results, const RobustConvergence& convergence);

// One row per block and level, the figures as their report texts.
std::string ResultsCsv(const AnalysisResults& results);

} // namespace tulve
