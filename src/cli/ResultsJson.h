#pragma once

#include <string>

namespace tulve {

class NestedDataset;
struct AnalysisResults;
struct PrecisionCheck;
struct RobustConvergence;

// Rises by one with every change of the JSON: fields are added, never renamed
// or dropped. Output without the field is version 1. 2 added this field, the
// end kind "not_a_number" and each stage's "period" (the passes of one round of
// a cycle, 0 for any other end); 3 made "file" valid UTF-8 whatever bytes the
// name holds; 4 added each figure's trustworthy_digits (null where the figure
// is not judged), in the classical block its double_value, and
// precision_warning (null, or the warning tulve-cli writes on standard error).
inline constexpr int kResultsJsonVersion = 4;

// Every figure of both blocks as a number (the exact stored value, shortest
// round trip; null where it is not finite), as its report text and with its
// trustworthy digits, with the design's dimensions, the outlier factor and how
// each robust stage ended.
std::string ResultsJson(const std::string& file, const NestedDataset& dataset, double outlierFactor,
                        const AnalysisResults& results, const RobustConvergence& convergence,
                        const PrecisionCheck& precision);

// One row per block and level, the figures as their report texts.
std::string ResultsCsv(const AnalysisResults& results);

} // namespace tulve
