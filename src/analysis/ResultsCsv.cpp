/*
 * Turns a run's figures into one CSV text: a header, three classical rows, four robust rows, then
 * whatever the statements hold beyond these. The designed rows come first because building them
 * marks in `used` the linear rows they took in. The later pass over the linear rows writes just
 * the unmarked ones, so no interval is lost or written twice.
 */
#include "analysis/ResultsCsv.h"

#include <charconv>
#include <cmath>
#include <vector>

#include "analysis/AnalysisResults.h"
#include "analysis/UncertaintyText.h"

namespace tulve {

namespace {

// The shortest text that reads back as the same float; "null" where the value
// is not finite, as the JSON writes it.
std::string Number(float value)
{
    if (!std::isfinite(value))
        return "null";
    // to_chars writes no closing null, so the text ends at result.ptr. The buffer is far longer
    // than the shortest form of a float.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string Trimmed(std::string text)
{
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

} // namespace

std::string ResultsCsv(const AnalysisResults& results, const UncertaintyStatement* linear,
                       const UncertaintyStatement* log)
{
    const bool statement = linear || log;
    std::string out = "block,level,mean,total_standard_deviation,sum_of_squares,mean_square,"
                      "standard_deviation,percentage_variance,relative_uncertainty";
    const std::vector<std::string> columns = StatementCsvColumns();
    if (statement)
        for (const std::string& column : columns)
            out += "," + column;
    out += "\n";
    std::vector<StatementCsvRow> linearRows;
    if (linear)
        linearRows = StatementCsvRows(*linear);
    // One mark per linear row, set when a designed row takes it in.
    std::vector<bool> used(linearRows.size(), false);
    // The statement's fields of a designed row: its first interval, or empty.
    auto statementFields = [&](const std::string& block, VarianceLevel level) {
        std::string fields;
        // Without a statement the header has no further columns, so not even commas may follow.
        if (!statement)
            return fields;
        for (std::size_t r = 0; r < linearRows.size(); ++r) {
            if (linearRows[r].Block == block && linearRows[r].Level == level &&
                linearRows[r].FirstInterval) {
                used[r] = true;
                for (const std::string& field : linearRows[r].Fields)
                    fields += "," + field;
                return fields;
            }
        }
        // One comma per column: three columns would give ",,,". With a log statement alone, every
        // designed row ends this way.
        return std::string(columns.size(), ',');
    };
    auto rows = [&out, &statementFields](const char* block, const AnovaFigures& f, bool robust) {
        // The level's number is also its index in the figure arrays. Measurement, the fourth, is
        // left out of the classical rows.
        const std::size_t levels = robust ? 4 : 3;
        for (std::size_t l = 0; l < levels; ++l) {
            const auto level = static_cast<VarianceLevel>(l);
            // The Measurement deviation is combined from sampling and analysis (3 and 4 give 5),
            // so it has no mean square.
            const bool hasMeanSquare = level != VarianceLevel::Measurement;
            const bool hasUncertainty = robust && level != VarianceLevel::Geochemical;
            const std::string fields[] = {
                block,
                std::string(LevelName(level)),
                Trimmed(f.MeanText),
                Trimmed(f.TotalStandardDeviationText),
                robust ? std::string() : Trimmed(f.SumOfSquaresText[l]),
                hasMeanSquare ? Number(f.MeanSquare[l]) : std::string(),
                Trimmed(f.StandardDeviationText[l]),
                Trimmed(f.PercentageVarianceText[l]),
                hasUncertainty ? Trimmed(f.RelativeUncertaintyText[l]) : std::string(),
            };
            for (const std::string& field : fields) {
                out.append(field);
                out.push_back(',');
            }
            // The last comma goes because the statement's fields bring their own leading one.
            out.pop_back();
            out += statementFields(block, level) + "\n";
        }
    };
    rows("classical", results.Classical, false);
    rows("robust", results.Robust, true);
    // The statement's further rows, the seven designed figures left empty.
    auto extra = [&out](const StatementCsvRow& row) {
        // Seven commas after the level leave seven empty fields; each statement field then adds
        // its own comma.
        out += row.Block + "," + std::string(LevelName(row.Level)) + ",,,,,,,";
        for (const std::string& field : row.Fields)
            out += "," + field;
        out += "\n";
    };
    for (std::size_t r = 0; r < linearRows.size(); ++r)
        if (!used[r])
            extra(linearRows[r]);
    if (log)
        for (const StatementCsvRow& row : StatementCsvRows(*log))
            extra(row);
    return out;
}

} // namespace tulve
