/*
 * Renders a finished statement in two forms, a fixed-width table for reading and CSV for further
 * processing, without changing it. For the table, UncertaintyTable writes the heading, has Block
 * lay out the classical and then the robust figures, and appends the bootstrap summary, the
 * sentences and the warnings. For CSV, StatementCsvRows flattens blocks, levels and intervals into
 * rows of ready text, which UncertaintyCsv joins under a header line. Optional figures pass
 * through StatementFigure on both paths: a missing one becomes "-" in the table and an empty field
 * in CSV.
 */
#include "analysis/UncertaintyText.h"

#include <algorithm>
#include <tuple>

#include "analysis/FigureFormat.h"
#include "analysis/LevelIndexes.h"
#include "analysis/StatementSentences.h"

namespace tulve {

using namespace level_indexes;

namespace {

constexpr std::size_t kLevelWidth = 14;
// The longest method name, "Graybill-Wang MLS sum", has 21 characters, so this width still leaves
// two spaces before the next column.
constexpr std::size_t kMethodWidth = 23;
constexpr std::size_t kFigureWidth = 14;

// At least one space after the text, then more up to the width, so that
// columns line up and a long figure only pushes its line to the right.
std::string Cell(std::string text, std::size_t width)
{
    // The separating space goes in before the width is tested: at width 14 a text of 13 characters
    // fills the cell exactly, while one of 14 gives a cell of 15 and still does not touch its
    // neighbour.
    text.push_back(' ');
    if (text.size() < width)
        text.append(width - text.size(), ' ');
    return text;
}

std::string Figure(const std::optional<double>& value)
{
    return Cell(StatementFigure(value), kFigureWidth);
}

std::string Trimmed(std::string line)
{
    // Every cell ends in padding, so a line built from cells would otherwise carry trailing
    // spaces. A line of nothing but spaces becomes empty.
    while (!line.empty() && line.back() == ' ')
        line.pop_back();
    return line;
}

std::string LevelText(std::size_t level)
{
    return std::string(LevelName(static_cast<VarianceLevel>(level)));
}

std::string Header(StatementScale scale)
{
    // The leading space is taken out of the level column's width, so the second column starts at
    // offset 14. Block builds its rows with the same widths and in the same order; a column added,
    // removed or moved here needs the same change there.
    std::string line = " " + Cell("Level", kLevelWidth - 1) + Cell("s", kFigureWidth) +
                       Cell("CI method", kMethodWidth) + Cell("s lower", kFigureWidth) +
                       Cell("s upper", kFigureWidth);
    if (scale == StatementScale::Linear)
        line += Cell("U' k=2 %", kFigureWidth) + Cell("U' lower %", kFigureWidth) +
                Cell("U' upper %", kFigureWidth) + Cell("nu_eff", kFigureWidth) +
                Cell("k", kFigureWidth) + Cell("U'_t %", kFigureWidth);
    else
        line += Cell("F_U", kFigureWidth) + Cell("F_U lower", kFigureWidth) +
                Cell("F_U upper", kFigureWidth) + Cell("nu_eff", kFigureWidth) +
                Cell("k", kFigureWidth) + Cell("F_U with k", kFigureWidth) +
                Cell("GM / F_U", kFigureWidth) + Cell("GM x F_U", kFigureWidth);
    return Trimmed(line) + "\n";
}

// The method and the limits on s of an interval, or "-" for each.
std::string LimitCells(const StatementInterval* interval)
{
    if (!interval)
        return Cell("-", kMethodWidth) + Figure({}) + Figure({});
    // An undefined interval still holds numbers, 0 by default, which would read as real limits;
    // they are replaced by "-". The method is named all the same, so the reader sees which one
    // gave no interval.
    auto value = [interval](double v) {
        return interval->Defined ? std::optional<double>(v) : std::nullopt;
    };
    // The one-sided percentile interval of a component estimated as 0.
    const std::string method = interval->OneSided
                                   ? std::string("bootstrap [0, upper]")
                                   : std::string(IntervalMethodName(interval->Method));
    return Cell(method, kMethodWidth) + Figure(value(interval->Lower)) +
           Figure(value(interval->Upper));
}

// The limits on U' or F_U of an interval, or "-" for each.
std::string UncertaintyLimitCells(const StatementInterval* interval)
{
    if (!interval || !interval->Defined)
        return Figure({}) + Figure({});
    return Figure(interval->UncertaintyLower) + Figure(interval->UncertaintyUpper);
}

// With a unit, each level's expanded uncertainty in it: U = 2 s and U_t = k s
// of the values, or the range GM / F_U to GM x F_U on the log scale.
std::string ExpandedLines(const BlockStatement& block, StatementScale scale,
                          const std::string& unit)
{
    std::string out;
    // Without a unit there is nothing to express the figures in, and the text is empty.
    if (unit.empty())
        return out;
    // The Geochemical level is left out, being no measurement uncertainty.
    for (std::size_t level : {S, A, M}) {
        const LevelStatement& l = block.Levels[level];
        out += " " + Cell(LevelText(level), kLevelWidth - 1);
        if (scale == StatementScale::Linear)
            out += "U = 2 s = " + StatementFigure(l.ExpandedK2) + " " + unit +
                   ", U_t = k s = " + StatementFigure(l.ExpandedT) + " " + unit + "\n";
        else
            out += "GM / F_U to GM x F_U: " + StatementFigure(l.RangeLower) + " to " +
                   StatementFigure(l.RangeUpper) + " " + unit + "\n";
    }
    return out;
}

// Lays out one block: a line with the mean, the column header, then for each level a full line
// with its first interval and a shorter line for each further one. A level with three intervals
// thus takes three lines, and its s and degrees of freedom stand only on the first.
std::string Block(const char* title, const BlockStatement& block, StatementScale scale,
                  const std::string& unit)
{
    std::string out = " " + std::string(title) + ": Mean = " + FormatFigure(block.Mean);
    if (block.GeometricMean)
        out += ", geometric mean (GM) = " + FormatFigure(*block.GeometricMean);
    out += "\n";
    if (block.CoverageApproximate)
        out += " (nu_eff, k and the t-based figure from the robust mean squares: an "
               "approximation)\n";
    out += "\n" + Header(scale);
    for (std::size_t level : {G, S, A, M}) {
        const LevelStatement& l = block.Levels[level];
        // The Geochemical level is no measurement uncertainty: its U' columns stay "-".
        const bool uncertainty = level != G;
        // A level may have no intervals at all, as in the robust block without a bootstrap; the
        // null pointer makes the limit cells print "-" instead of reading from an empty vector.
        const StatementInterval* first = l.Intervals.empty() ? nullptr : &l.Intervals.front();
        // For the Geochemical level only the limits are suppressed here. Its uncertainty, degrees
        // of freedom and coverage factor print as stored, so they show "-" because the statement
        // leaves them empty.
        std::string line = " " + Cell(LevelText(level), kLevelWidth - 1) +
                           Figure(l.StandardDeviation) + LimitCells(first) + Figure(l.Uncertainty) +
                           (uncertainty ? UncertaintyLimitCells(first) : Figure({}) + Figure({})) +
                           Figure(l.DegreesOfFreedom) + Figure(l.CoverageFactor) +
                           Figure(l.UncertaintyT);
        if (scale == StatementScale::Log)
            line += Figure(l.RangeLower) + Figure(l.RangeUpper);
        out += Trimmed(line) + "\n";
        for (std::size_t i = 1; i < l.Intervals.size(); ++i) {
            const StatementInterval* more = &l.Intervals[i];
            // The blank cells stand in for the level, s and the uncertainty, which keeps the
            // further limits under the same headings as the first ones. Nothing follows the
            // limits, so the line simply ends there.
            std::string next = " " + Cell("", kLevelWidth - 1) + Cell("", kFigureWidth) +
                               LimitCells(more) + Cell("", kFigureWidth) +
                               (uncertainty ? UncertaintyLimitCells(more) : std::string());
            out += Trimmed(next) + "\n";
        }
    }
    if (!unit.empty())
        out += "\n Expanded uncertainty in " + unit + ":\n" + ExpandedLines(block, scale, unit);
    return out;
}

std::string YesNo(const std::optional<bool>& value)
{
    // Three outcomes: an empty optional gives an empty field, which keeps "not assessed" distinct
    // from "no".
    return value ? (*value ? "yes" : "no") : std::string();
}

// A field as RFC 4180 has it: quoted, inner quotes doubled, where it holds a
// comma, a quote or a line break (a unit is the user's text).
std::string CsvField(const std::string& text)
{
    // Most units need no quoting and come back unchanged. Otherwise, a unit written as a,"b" comes
    // out as "a,""b""", which a CSV reader turns back into the original text.
    if (text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    std::string out = "\"";
    for (char c : text) {
        if (c == '"')
            out += '"';
        out += c;
    }
    return out + "\"";
}

std::string Share(double share)
{
    // Takes a fraction, not a percentage: 0.25 is printed as the figure for 25 followed by the
    // percent sign.
    return FormatFigure(100.0 * share) + " %";
}

} // namespace

std::string StatementFigure(const std::optional<double>& value, const std::string& missing)
{
    // Only an absent value gives the replacement text; a 0 that is present is formatted like any
    // other figure.
    return value ? FormatFigure(*value) : missing;
}

std::string UncertaintyTable(const UncertaintyStatement& statement)
{
    const bool log = statement.Scale == StatementScale::Log;
    std::string out = "\n";
    out += log ? " LOG-SCALE UNCERTAINTY STATEMENT (95% confidence; analyses of ln x, "
                 "F_U = exp(2 s))\n"
               : " UNCERTAINTY STATEMENT (95% confidence; U' = 200 s / mean, U'_t = 100 k s / "
                 "mean)\n";
    out += " Design: " + std::to_string(statement.Sites) + " sites x " +
           std::to_string(statement.Samples) + " samples x " + std::to_string(statement.Analyses) +
           " analyses\n\n";
    out += Block("CLASSICAL ANOVA", statement.Classical, statement.Scale, statement.Unit);
    out += "\n";
    out += Block("ROBUST ANOVA", statement.Robust, statement.Scale, statement.Unit);
    out += "\n";
    if (const auto& b = statement.Bootstrap) {
        out += " Bootstrap: " + std::to_string(b->Resamples) + " resamples of whole sites, seed " +
               std::to_string(b->Seed) + "; ";
        // The zero test has to come first: SitesPerGroup is 1 by default, so a run without a
        // jackknife would otherwise be described as leave-one-site-out.
        if (b->JackknifeGroups == 0)
            out += "no jackknife";
        else if (b->SitesPerGroup <= 1)
            out += "BCa acceleration from the leave-one-site-out jackknife";
        else
            out += "BCa acceleration from a jackknife leaving out " +
                   std::to_string(b->JackknifeGroups) + " groups of up to " +
                   std::to_string(b->SitesPerGroup) + " neighbouring sites";
        out += "\n";
        out += " Resamples with a robust component of 0:";
        for (std::size_t level : {G, S, A, M})
            out += std::string(level == G ? " " : ", ") + LevelText(level) + " " +
                   Share(b->ZeroShare[level]);
        out += "\n";
        out += " Resamples whose robust iteration stopped at its bound: " + Share(b->BoundShare) +
               "\n";
        out += " Intervals read at " + Share(b->AlphaPerSide) +
               " per side instead of 2.5 %: the expanded percentile level for " +
               std::to_string(statement.Sites) + " sites, which widens intervals from few sites";
        // Comparing with exactly 1.0 is intended, as 1 is the stored value for "not stretched".
        // One level that differs is enough to list all four: factors of 1, 1.2, 1 and 1 are all
        // printed, so the reader can see which levels were left alone.
        if (std::any_of(b->Stretch.begin(), b->Stretch.end(), [](double f) { return f != 1.0; })) {
            out += "; their limits' distances from the estimate then stretched on a log scale "
                   "by";
            for (std::size_t level : {G, S, A, M})
                out += std::string(level == G ? " " : ", ") + LevelText(level) + " " +
                       FormatFigure(b->Stretch[level]);
            out += ", as simulated surveys of that many sites need for 95 % coverage";
        }
        out += "\n";
    } else {
        out += " No bootstrap: the robust block has no confidence intervals.\n";
    }
    out += "\n Statement to quote:\n";
    // In these loops false stands for the classical block and true for the robust one. Both
    // blocks' sentences come before either fitness sentence.
    for (bool robust : {false, true})
        out += " " + BlockSentences(statement, robust) + "\n";
    for (bool robust : {false, true})
        out += " " + FitnessSentence(statement, robust) + "\n";
    for (const std::string& warning : statement.Warnings)
        out += " Warning: " + warning + "\n";
    return out;
}

std::vector<std::string> StatementCsvColumns()
{
    // The order is a contract with the list of fields in StatementCsvRows: names and values are
    // matched by position alone and nothing checks their number. A new column must go to the same
    // place in both lists.
    return {"scale",
            "statement_mean",
            "geometric_mean",
            "statement_standard_deviation",
            "zero_component",
            "interval_method",
            "interval_lower",
            "interval_upper",
            "uncertainty_k2",
            "uncertainty_lower",
            "uncertainty_upper",
            "degrees_of_freedom",
            "coverage_factor",
            "uncertainty_t",
            "coverage_approximate",
            "range_lower",
            "range_upper",
            "bootstrap_resamples",
            "bootstrap_seed",
            "bootstrap_zero_share",
            "bootstrap_bound_share",
            "unit",
            "expanded_uncertainty_k2",
            "expanded_uncertainty_t",
            "interval_one_sided",
            "measurement_share",
            "measurement_share_upper",
            "sampling_share_of_measurement",
            "fitness_met",
            "fitness_met_at_upper_limit",
            "target",
            "target_met",
            "target_met_at_upper_limit"};
}

std::vector<StatementCsvRow> StatementCsvRows(const UncertaintyStatement& statement)
{
    std::vector<StatementCsvRow> rows;
    const std::string scale = statement.Scale == StatementScale::Log ? "log" : "linear";
    auto text = [](const std::optional<double>& v) { return StatementFigure(v, ""); };
    // The tuples hold pointers, so the blocks, with their vectors and strings, are not copied. The
    // flag marks the robust block, the only one that bootstrap figures belong to.
    for (const auto& [name, block, robust] : {std::tuple{"classical", &statement.Classical, false},
                                              std::tuple{"robust", &statement.Robust, true}}) {
        for (std::size_t level : {G, S, A, M}) {
            const LevelStatement& l = block->Levels[level];
            // At least one pass, so that a level without intervals keeps its row. With one
            // interval per classical level and two per robust level, the result is 4 + 8 = 12
            // rows.
            const std::size_t count = std::max<std::size_t>(1, l.Intervals.size());
            for (std::size_t i = 0; i < count; ++i) {
                const StatementInterval* interval =
                    i < l.Intervals.size() ? &l.Intervals[i] : nullptr;
                // Leaves the field empty for an undefined interval, whose numbers mean nothing;
                // its method and one-sided flag are still written.
                auto limit = [&](double v) {
                    return interval && interval->Defined ? FormatFigure(v) : std::string();
                };
                const bool uncertainty = level != G;
                StatementCsvRow row;
                row.Block = name;
                row.Level = static_cast<VarianceLevel>(level);
                // Figures of the level and of the block, fitness included, are repeated on each of
                // the level's rows. This flag lets a reader of the rows take them once per level.
                row.FirstInterval = i == 0;
                const auto& b = statement.Bootstrap;
                // Keeps the bootstrap fields empty in classical rows even when a bootstrap was
                // run, and guards every access to the optional below.
                const bool boot = robust && b.has_value();
                const FitnessForPurpose& fit = block->Fitness;
                // The fields are already final CSV text. Only the unit is free text from the user,
                // so it alone goes through CsvField.
                row.Fields = {
                    scale,
                    FormatFigure(block->Mean),
                    text(block->GeometricMean),
                    FormatFigure(l.StandardDeviation),
                    l.Zero ? "yes" : "no",
                    interval ? std::string(IntervalMethodKey(interval->Method)) : std::string(),
                    interval ? limit(interval->Lower) : std::string(),
                    interval ? limit(interval->Upper) : std::string(),
                    text(l.Uncertainty),
                    interval && uncertainty ? limit(interval->UncertaintyLower) : std::string(),
                    interval && uncertainty ? limit(interval->UncertaintyUpper) : std::string(),
                    text(l.DegreesOfFreedom),
                    text(l.CoverageFactor),
                    text(l.UncertaintyT),
                    block->CoverageApproximate ? "yes" : "no",
                    text(l.RangeLower),
                    text(l.RangeUpper),
                    boot ? std::to_string(b->Resamples) : std::string(),
                    boot ? std::to_string(b->Seed) : std::string(),
                    boot ? FormatFigure(b->ZeroShare[level]) : std::string(),
                    boot ? FormatFigure(b->BoundShare) : std::string(),
                    CsvField(statement.Unit),
                    text(l.ExpandedK2),
                    text(l.ExpandedT),
                    interval ? (interval->OneSided ? "yes" : "no") : std::string(),
                    text(fit.MeasurementShare),
                    text(fit.MeasurementShareUpper),
                    text(fit.SamplingShareOfMeasurement),
                    YesNo(fit.Met),
                    YesNo(fit.MetAtUpperLimit),
                    text(fit.Target),
                    YesNo(fit.TargetMet),
                    YesNo(fit.TargetMetAtUpperLimit),
                };
                rows.push_back(std::move(row));
            }
        }
    }
    return rows;
}

std::string UncertaintyCsv(const std::vector<const UncertaintyStatement*>& statements)
{
    // These two columns come from the row's own members and not from Fields, which is why
    // StatementCsvColumns does not list them.
    std::string out = "block,level";
    for (const std::string& column : StatementCsvColumns())
        out += "," + column;
    out += "\n";
    // The pointers are borrowed and must not be null. An empty list gives the header line alone.
    for (const UncertaintyStatement* statement : statements) {
        for (const StatementCsvRow& row : StatementCsvRows(*statement)) {
            out += row.Block + "," + std::string(LevelName(row.Level));
            // Fields are joined as they are, since quoting was done when the row was built;
            // quoting again here would double the quotes of a unit.
            for (const std::string& field : row.Fields)
                out += "," + field;
            out += "\n";
        }
    }
    return out;
}

} // namespace tulve
