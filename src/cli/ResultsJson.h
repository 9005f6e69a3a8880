#pragma once

#include <string>

namespace tulve {

class NestedDataset;
struct AnalysisResults;
struct PrecisionCheck;
struct RobustConvergence;
struct SpreadTrend;
struct UncertaintyStatement;

// Rises by one with every change of the JSON: fields are added, never renamed
// or dropped. Output without the field is version 1. 2 added this field, the
// end kind "not_a_number" and each stage's "period" (the passes of one round of
// a cycle, 0 for any other end); 3 made "file" valid UTF-8 whatever bytes the
// name holds; 4 added each figure's trustworthy_digits (null where the figure
// is not judged), in the classical block its double_value, and
// precision_warning (null, or the warning tulve-cli writes on standard error);
// 5 added the uncertainty statements; 6 judges a classical 0 whose double
// value is not 0, so its trustworthy_digits is then a number, not null; 7
// added to each statement its unit, statement_text and fitness_for_purpose,
// to each level expanded_uncertainty_k2 and expanded_uncertainty_t, to each
// interval one_sided and reason, to the bootstrap alpha_per_side, made coverage_factor and
// uncertainty_t null below one effective degree of freedom, and put the recommended interval first
// in intervals.
// 8 added robust_adjustments, the residuals each robust stage's final pass
// winsorised, and the uncertainty object's spread_trend.
// 9 added the bootstrap's stretch, by level the factor its limits were
// stretched by so that intervals from few sites keep their coverage.
inline constexpr int kResultsJsonVersion = 9;

// Every figure of both blocks as a number (the exact stored value, shortest
// round trip; null where it is not finite), as its report text and with its
// trustworthy digits, with the design's dimensions, the outlier factor and how
// each robust stage ended, and the residuals the robust stages pulled in.
//
// With an uncertainty statement (on the values, on ln x, or both) the document
// also carries the statements as "uncertainty" and "log_uncertainty", every
// figure as a number (null where it is not defined) and every interval with its
// method; the linear one carries `spread`, the duplicate spread against
// concentration, as "spread_trend".
std::string ResultsJson(const std::string& file, const NestedDataset& dataset, double outlierFactor,
                        const AnalysisResults& results, const RobustConvergence& convergence,
                        const PrecisionCheck& precision,
                        const UncertaintyStatement* linear = nullptr,
                        const UncertaintyStatement* log = nullptr,
                        const SpreadTrend* spread = nullptr);

} // namespace tulve
