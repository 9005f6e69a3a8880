#pragma once

#include <string>

namespace tulve {

struct AnalysisResults;
struct UncertaintyStatement;

// The results of a run as CSV, as tulve-cli writes them and the statement
// window saves them: one file layout for both, so that a spreadsheet made for
// one reads the other.
//
// One row per block and level, the figures as their report texts. With a
// statement, the columns of StatementCsvColumns follow the designed ones: the
// designed rows carry the first interval of the linear statement for their
// block and level, and rows follow for the classical Measurement level, every
// further interval and the log-scale statement, their designed fields empty.
// A mean square that is not finite is written "null". Lines end in "\n".
std::string ResultsCsv(const AnalysisResults& results, const UncertaintyStatement* linear = nullptr,
                       const UncertaintyStatement* log = nullptr);

} // namespace tulve
