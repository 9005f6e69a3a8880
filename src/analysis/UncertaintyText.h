#pragma once

#include <string>
#include <vector>

#include "analysis/UncertaintyStatement.h"

namespace tulve {

// The uncertainty statement as text, its figures in the report's format of 8
// significant digits.

// A readable table of both blocks, every level, every interval with its method
// (with a unit, each level's expanded uncertainty in it), then the bootstrap's
// settings and shares, the sentences to quote and the fitness for purpose
// (StatementSentences), and the warnings; "-" marks a figure that is not
// defined. Lines end in "\n".
std::string UncertaintyTable(const UncertaintyStatement& statement);

// The text of one figure: FormatFigure, or `missing` when there is none.
std::string StatementFigure(const std::optional<double>& value, const std::string& missing = "-");

// The statement as CSV fields: one row per block, level and interval (a level
// without intervals still has one row, with empty interval fields). Empty
// fields stand for figures that are not defined. The columns follow
// StatementCsvColumns; `block` is "classical" or "robust".
struct StatementCsvRow
{
    std::string Block;
    VarianceLevel Level = VarianceLevel::Geochemical;
    bool FirstInterval = true; // the level's first row
    std::vector<std::string> Fields;

    bool operator==(const StatementCsvRow&) const = default;
};

std::vector<std::string> StatementCsvColumns();
std::vector<StatementCsvRow> StatementCsvRows(const UncertaintyStatement& statement);

// A stand-alone CSV file of one or more statements: the columns "block" and
// "level", then StatementCsvColumns; lines end in "\n".
std::string UncertaintyCsv(const std::vector<const UncertaintyStatement*>& statements);

} // namespace tulve
