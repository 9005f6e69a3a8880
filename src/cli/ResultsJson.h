#pragma once

#include <string>

namespace tulve {

class NestedDataset;
struct AnalysisResults;
struct RobustConvergence;
struct UncertaintyStatement;

// Every figure of both blocks as a number (the exact stored value, shortest
// round trip; null where it is not finite) and as its report text, with the
// design's dimensions, the outlier factor and how each robust stage ended.
//
// With an uncertainty statement (on the values, on ln x, or both) the document
// also carries "format_version": 2 and the statements as "uncertainty" and
// "log_uncertainty", every figure as a number (null where it is not defined)
// and every interval with its method. Without one it is exactly the document
// of version 1, which had no version field.
std::string ResultsJson(const std::string& file, const NestedDataset& dataset, double outlierFactor,
                        const AnalysisResults& results, const RobustConvergence& convergence,
                        const UncertaintyStatement* linear = nullptr,
                        const UncertaintyStatement* log = nullptr);

// One row per block and level, the figures as their report texts. With a
// statement, the columns of StatementCsvColumns follow the designed ones: the
// designed rows carry the first interval of the linear statement for their
// block and level, and rows follow for the classical Measurement level, every
// further interval and the log-scale statement, their designed fields empty.
std::string ResultsCsv(const AnalysisResults& results, const UncertaintyStatement* linear = nullptr,
                       const UncertaintyStatement* log = nullptr);

} // namespace tulve
