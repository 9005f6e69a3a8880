#pragma once

#include <string>

namespace tulve {

class NestedDataset;
struct AnalysisResults;
struct PrecisionCheck;
struct RobustConvergence;

// Rises by one with every change of the JSON's fields. Version 2 added
// format_version itself, each figure's trustworthy_digits (null where the
// figure is not judged) and, in the classical block, its double_value, and
// precision_warning (null, or the warning tulve-cli writes on standard error).
inline constexpr int kResultsJsonVersion = 2;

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
