/*
 * Writes the results of one analysis as a JSON text, built by joining strings. ResultsJson lays
 * out the top level and calls one helper for each nested part: Block for the figures, Statement
 * for an uncertainty statement and Adjustments for the values the robust analysis changed. These
 * rest on Number and Quoted, which keep numbers and texts valid JSON whatever they hold. A helper
 * that writes several lines takes the indent of its closing brace and starts with its opening
 * brace, so the caller can put it directly after a key. Commas are placed by hand, so a new key
 * has to fit the pattern around it.
 */
#include "cli/ResultsJson.h"

#include <charconv>
#include <cmath>
#include <optional>

#include "analysis/AnalysisResults.h"
#include "analysis/PrecisionWarning.h"
#include "analysis/RobustAnova.h"
#include "analysis/SpreadTrend.h"
#include "analysis/StatementSentences.h"
#include "analysis/UncertaintyText.h"
#include "dataset/NestedDataset.h"
#include "files/PrintableText.h"

namespace tulve {

namespace {

// Gives the shortest text that reads back as the same value of type T. A float is therefore not
// widened first: 0.1f is written 0.1, not 0.10000000149011612.
template <typename T> std::string Number(T value)
{
    // JSON has no notation for infinity or NaN, so both become null.
    if (!std::isfinite(value))
        return "null";
    // The shortest form of a double takes at most 24 characters, so the buffer has room to spare.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// A JSON string. JSON text is UTF-8, but a file name is any bytes: each byte
// that is not part of well-formed UTF-8 becomes U+FFFD, the replacement
// character, so the output stays valid for every parser.
std::string Quoted(const std::string& text)
{
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        // A plain char may be signed. Without this cast a byte such as 0xC3 could be negative and
        // pass the test for control characters below.
        const auto u = static_cast<unsigned char>(c);
        const std::size_t length = Utf8SequenceLength(text, i);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            static const char* hex = "0123456789abcdef";
            out += "\\u00";
            out += hex[u >> 4];
            out += hex[u & 15];
        } else if (length == 0) {
            // Only one byte is skipped after this, so a run of three bad bytes gives three
            // replacement characters and the reading picks up again at the next good one.
            out += "\\ufffd";
        } else {
            // A well-formed sequence is copied whole and the index moves past it, so the step at
            // the end of the loop must be skipped.
            out.append(text, i, length);
            i += length;
            continue;
        }
        ++i;
    }
    return out + "\"";
}

// Removes spaces at the end only; leading spaces stay, and a text of nothing but spaces becomes
// empty.
std::string Trimmed(std::string text)
{
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

// Pairs the number with its report text, so a reader can use either. An unknown digit count is
// written as null, while "double_value" is left out altogether when there is none.
template <typename T>
std::string Figure(T value, const std::string& text, const FigureDigits& digits)
{
    std::string out = "{\"value\": " + Number(value) + ", \"text\": " + Quoted(Trimmed(text)) +
                      ", \"trustworthy_digits\": " +
                      (digits.Digits ? std::to_string(*digits.Digits) : std::string("null"));
    if (digits.DoubleValue)
        out += ", \"double_value\": " + Number(*digits.DoubleValue);
    return out + "}";
}

// Writes the classical or the robust block. The index of a level serves both the arrays and the
// VarianceLevel, so the enumerators must keep the order of the arrays.
std::string Block(const AnovaFigures& f, const BlockDigits& d, bool robust,
                  const std::string& indent)
{
    const std::string in = indent + "  ";
    std::string out = "{\n";
    out += in + "\"mean\": " + Figure(f.Mean, f.MeanText, d.Mean) + ",\n";
    out +=
        in + "\"total_standard_deviation\": " +
        Figure(f.TotalStandardDeviation, f.TotalStandardDeviationText, d.TotalStandardDeviation) +
        ",\n";
    out += in + "\"levels\": {\n";
    // The robust block has one level more than the classical one, and it leaves out the sums of
    // squares.
    const std::size_t levels = robust ? 4 : 3;
    for (std::size_t l = 0; l < levels; ++l) {
        const auto level = static_cast<VarianceLevel>(l);
        const std::string inner = in + "    ";
        out += in + "  \"" + std::string(LevelName(level)) + "\": {\n";
        if (!robust)
            out += inner + "\"sum_of_squares\": " +
                   Figure(f.SumOfSquares[l], f.SumOfSquaresText[l], d.SumOfSquares[l]) + ",\n";
        // A plain number, since the mean square has no report text or digit count here.
        if (level != VarianceLevel::Measurement)
            out += inner + "\"mean_square\": " + Number(f.MeanSquare[l]) + ",\n";
        out += inner + "\"standard_deviation\": " +
               Figure(f.StandardDeviation[l], f.StandardDeviationText[l], d.StandardDeviation[l]) +
               ",\n";
        // Ends without a comma because it may be the last key of the level. The relative
        // uncertainty, which only the robust block writes and not for the geochemical level,
        // brings its own comma in front.
        out +=
            inner + "\"percentage_variance\": " +
            Figure(f.PercentageVariance[l], f.PercentageVarianceText[l], d.PercentageVariance[l]);
        if (robust && level != VarianceLevel::Geochemical)
            out += ",\n" + inner + "\"relative_uncertainty\": " +
                   Figure(f.RelativeUncertainty[l], f.RelativeUncertaintyText[l],
                          d.RelativeUncertainty[l]);
        out += "\n" + in + "  }" + (l + 1 < levels ? ",\n" : "\n");
    }
    out += in + "}\n" + indent + "}";
    return out;
}

// A missing value is null, and so is one that is present but not finite, through Number.
std::string Optional(const std::optional<double>& value)
{
    return value ? Number(*value) : "null";
}

std::string Bool(bool value)
{
    return value ? "true" : "false";
}

// Unlike Block, this writes the same levels and the same keys for the classical and the robust
// statement. What does not apply is written as null, so a reader can count on the key being there.
std::string StatementBlock(const BlockStatement& block, const std::string& indent)
{
    const std::string in = indent + "  ";
    std::string out = "{\n";
    out += in + "\"mean\": " + Number(block.Mean) + ",\n";
    out += in + "\"geometric_mean\": " + Optional(block.GeometricMean) + ",\n";
    out += in + "\"coverage_approximate\": " + Bool(block.CoverageApproximate) + ",\n";
    out += in + "\"levels\": {\n";
    for (std::size_t l = 0; l < kLevelCount; ++l) {
        const LevelStatement& level = block.Levels[l];
        const std::string inner = in + "    ";
        out += in + "  \"" + std::string(LevelName(static_cast<VarianceLevel>(l))) + "\": {\n";
        out += inner + "\"standard_deviation\": " + Number(level.StandardDeviation) + ",\n";
        out += inner + "\"zero_component\": " + Bool(level.Zero) + ",\n";
        out += inner + "\"intervals\": [";
        for (std::size_t i = 0; i < level.Intervals.size(); ++i) {
            const StatementInterval& interval = level.Intervals[i];
            // An interval that is not defined gives null for its limits, whatever numbers its
            // fields hold.
            auto limit = [&interval](double v) {
                return interval.Defined ? Number(v) : std::string("null");
            };
            // The geochemical level gets no uncertainty limits, even when its interval is defined;
            // its lower and upper limits are still written.
            const bool uncertainty = static_cast<VarianceLevel>(l) != VarianceLevel::Geochemical;
            out += std::string(i ? ", " : "") + "{\"method\": \"" +
                   std::string(IntervalMethodKey(interval.Method)) +
                   "\", \"lower\": " + limit(interval.Lower) +
                   ", \"upper\": " + limit(interval.Upper) + ", \"uncertainty_lower\": " +
                   (uncertainty ? limit(interval.UncertaintyLower) : "null") +
                   ", \"uncertainty_upper\": " +
                   (uncertainty ? limit(interval.UncertaintyUpper) : "null") +
                   ", \"one_sided\": " + Bool(interval.OneSided) + ", \"reason\": " +
                   (interval.Reason.empty() ? std::string("null") : Quoted(interval.Reason)) + "}";
        }
        out += "],\n";
        out += inner + "\"uncertainty_k2\": " + Optional(level.Uncertainty) + ",\n";
        out += inner + "\"degrees_of_freedom\": " + Optional(level.DegreesOfFreedom) + ",\n";
        out += inner + "\"coverage_factor\": " + Optional(level.CoverageFactor) + ",\n";
        out += inner + "\"uncertainty_t\": " + Optional(level.UncertaintyT) + ",\n";
        out += inner + "\"range_lower\": " + Optional(level.RangeLower) + ",\n";
        out += inner + "\"range_upper\": " + Optional(level.RangeUpper) + ",\n";
        out += inner + "\"expanded_uncertainty_k2\": " + Optional(level.ExpandedK2) + ",\n";
        out += inner + "\"expanded_uncertainty_t\": " + Optional(level.ExpandedT) + "\n";
        out += in + "  }" + (l + 1 < kLevelCount ? ",\n" : "\n");
    }
    out += in + "}\n" + indent + "}";
    return out;
}

// The slope and the intercept are plain numbers, but their limits are optional and become null
// when there is no interval.
std::string Line(const SpreadLine& line)
{
    return "{\"slope\": " + Number(line.Slope) + ", \"slope_lower\": " + Optional(line.SlopeLower) +
           ", \"slope_upper\": " + Optional(line.SlopeUpper) +
           ", \"intercept\": " + Number(line.Intercept) +
           ", \"intercept_lower\": " + Optional(line.InterceptLower) +
           ", \"intercept_upper\": " + Optional(line.InterceptUpper) +
           ", \"proportional\": " + Bool(line.Proportional) + "}";
}

// An empty verdict is written as null, not as an empty string.
std::string Trend(const SpreadTrend& trend, const std::string& indent)
{
    const std::string in = indent + "  ";
    return "{\n" + in + "\"sampling\": " + Line(trend.Sampling) + ",\n" + in +
           "\"analysis\": " + Line(trend.Analysis) + ",\n" + in +
           "\"positive_data\": " + Bool(trend.PositiveData) + ",\n" + in +
           "\"verdict\": " + (trend.Verdict.empty() ? std::string("null") : Quoted(trend.Verdict)) +
           "\n" + indent + "}";
}

// Three outcomes: true, false, or null when there is no answer. A reader must not take null for
// false.
std::string OptionalBool(const std::optional<bool>& value)
{
    return value ? Bool(*value) : "null";
}

// Without a target, for example, "target" is null; the key itself is still written.
std::string Fitness(const FitnessForPurpose& f)
{
    return "{\"measurement_share\": " + Optional(f.MeasurementShare) +
           ", \"measurement_share_upper\": " + Optional(f.MeasurementShareUpper) +
           ", \"sampling_share_of_measurement\": " + Optional(f.SamplingShareOfMeasurement) +
           ", \"met\": " + OptionalBool(f.Met) +
           ", \"met_at_upper_limit\": " + OptionalBool(f.MetAtUpperLimit) +
           ", \"target\": " + Optional(f.Target) +
           ", \"target_met\": " + OptionalBool(f.TargetMet) +
           ", \"target_met_at_upper_limit\": " + OptionalBool(f.TargetMetAtUpperLimit) + "}";
}

// `trend` may be null, and the "spread_trend" key is then left out.
std::string Statement(const UncertaintyStatement& statement, const std::string& indent,
                      const SpreadTrend* trend = nullptr)
{
    const std::string in = indent + "  ";
    // The scale changes only its name and the formula text here; the remaining keys are the same
    // for both, so a reader must check "scale" before using the uncertainties.
    const bool log = statement.Scale == StatementScale::Log;
    std::string out = "{\n";
    out += in + "\"scale\": \"" + (log ? "log" : "linear") + "\",\n";
    out += in + "\"confidence\": " + Number(kStatementConfidence) + ",\n";
    // These texts tell the reader how the figures are defined; nothing is computed from them. With
    // s = 5 and a mean of 100, U' is 200 * 5 / 100 = 10 percent, and the form with k gives the
    // same at k = 2. On the log scale, s = 0.1 gives exp(0.2), about 1.22, a factor and not a
    // percentage.
    out += in + "\"uncertainty\": \"" +
           (log ? "F_U = exp(2 s) of ln x; with k: exp(k s)"
                : "U' = 200 s / mean in percent; with k: 100 k s / mean") +
           "\",\n";
    out += in +
           "\"unit\": " + (statement.Unit.empty() ? std::string("null") : Quoted(statement.Unit)) +
           ",\n";
    out += in + "\"classical\": " + StatementBlock(statement.Classical, in) + ",\n";
    out += in + "\"robust\": " + StatementBlock(statement.Robust, in) + ",\n";
    out += in + "\"bootstrap\": ";
    // Without a bootstrap the key stays, with null as its value.
    if (const auto& b = statement.Bootstrap) {
        out += "{\"resamples\": " + std::to_string(b->Resamples) +
               ", \"seed\": " + std::to_string(b->Seed) +
               ", \"jackknife_groups\": " + std::to_string(b->JackknifeGroups) +
               ", \"sites_per_group\": " + std::to_string(b->SitesPerGroup) + ", \"zero_share\": {";
        // The comma goes in front of each entry but the first. The shares are keyed by level name,
        // so a reader need not know the order of the array.
        for (std::size_t l = 0; l < kLevelCount; ++l)
            out += std::string(l ? ", " : "") + "\"" +
                   std::string(LevelName(static_cast<VarianceLevel>(l))) +
                   "\": " + Number(b->ZeroShare[l]);
        out += "}, \"bound_share\": " + Number(b->BoundShare) +
               ", \"alpha_per_side\": " + Number(b->AlphaPerSide) + ", \"stretch\": {";
        for (std::size_t l = 0; l < kLevelCount; ++l)
            out += std::string(l ? ", " : "") + "\"" +
                   std::string(LevelName(static_cast<VarianceLevel>(l))) +
                   "\": " + Number(b->Stretch[l]);
        out += "}}";
    } else {
        out += "null";
    }
    out += ",\n" + in + "\"warnings\": [";
    // With no warnings the array is written empty, as [].
    for (std::size_t w = 0; w < statement.Warnings.size(); ++w)
        out += std::string(w ? ", " : "") + Quoted(statement.Warnings[w]);
    out += "],\n";
    out += in + "\"statement_text\": {\"classical\": " + Quoted(BlockSentences(statement, false)) +
           ", \"robust\": " + Quoted(BlockSentences(statement, true)) + "},\n";
    // No comma at the end, since the spread trend that may follow writes its own.
    out += in + "\"fitness_for_purpose\": {\"classical\": " + Fitness(statement.Classical.Fitness) +
           ", \"robust\": " + Fitness(statement.Robust.Fitness) + "}";
    if (trend)
        out += ",\n" + in + "\"spread_trend\": " + Trend(*trend, in);
    out += "\n" + indent + "}";
    return out;
}

// Counts 1-based; the site by its reference as well, since that is what a
// chemist looks it up by. A limit of 0 (an outlier factor of 0) has no side,
// so it is written 0, never -0.
std::string Adjustments(const NestedDataset& dataset, const RobustAdjustments& adjustments)
{
    // Works on an ordered copy, so the list in the results keeps its own order.
    const RobustAdjustments ordered = ByLevelAndRatio(adjustments);
    if (ordered.empty())
        return "[]";
    std::string out = "[\n";
    for (std::size_t n = 0; n < ordered.size(); ++n) {
        const RobustAdjustment& a = ordered[n];
        // An index beyond the dataset gives an empty reference instead of a lookup out of range;
        // the row number is still written.
        const std::string site = a.Site < dataset.SiteCount() ? dataset.SiteReference(a.Site) : "";
        // A negative sample or analysis index means that the adjustment has none, and gives null;
        // index 0 is written as 1. Adding 0.0f turns -0 into 0 and leaves other limits unchanged.
        out += "    {\"level\": \"" + std::string(LevelName(a.Level)) +
               "\", \"site_row\": " + std::to_string(a.Site + 1) + ", \"site\": " + Quoted(site) +
               ", \"sample\": " + (a.Sample < 0 ? "null" : std::to_string(a.Sample + 1)) +
               ", \"analysis\": " + (a.Analysis < 0 ? "null" : std::to_string(a.Analysis + 1)) +
               ", \"residual\": " + Number(a.Residual) + ", \"limit\": " + Number(a.Limit + 0.0f) +
               ", \"ratio\": " + Number(a.Ratio) + "}" + (n + 1 < ordered.size() ? ",\n" : "\n");
    }
    return out + "  ]";
}

} // namespace

// `linear`, `log` and `spread` may each be null. `spread` is written inside the linear statement,
// so it has no effect when `linear` is null.
std::string ResultsJson(const std::string& file, const NestedDataset& dataset, double outlierFactor,
                        const AnalysisResults& results, const RobustConvergence& convergence,
                        const PrecisionCheck& precision, const UncertaintyStatement* linear,
                        const UncertaintyStatement* log, const SpreadTrend* spread)
{
    std::string out = "{\n";
    out += "  \"format_version\": " + std::to_string(kResultsJsonVersion) + ",\n";
    out += "  \"file\": " + Quoted(file) + ",\n";
    out += "  \"sites\": " + std::to_string(dataset.SiteCount()) + ",\n";
    out += "  \"samples\": " + std::to_string(dataset.SampleCount()) + ",\n";
    out += "  \"analyses\": " + std::to_string(dataset.AnalysisCount()) + ",\n";
    out += "  \"outlier_factor\": " + Number(outlierFactor) + ",\n";
    out += "  \"classical\": " + Block(results.Classical, precision.Classical, false, "  ") + ",\n";
    out += "  \"robust\": " + Block(results.Robust, precision.Robust, true, "  ") + ",\n";
    out += "  \"robust_iterations\": [";
    // The names must follow the order of the stages in Passes, End and Period, which share one
    // index.
    static const char* kStage[] = {"Analysis", "Sampling", "Geochemical"};
    for (std::size_t stage = 0; stage < 3; ++stage) {
        out += std::string(stage ? ", " : "") + "{\"level\": \"" + kStage[stage] +
               "\", \"passes\": " + std::to_string(convergence.Passes[stage]) + ", \"end\": \"" +
               StageEndName(convergence.End[stage]) +
               "\", \"period\": " + std::to_string(convergence.Period[stage]) + "}";
    }
    out += "],\n";
    out += "  \"robust_adjustments\": " + Adjustments(dataset, results.Adjustments) + ",\n";
    // An empty warning means there is nothing to report and is written as null.
    const std::string warning = PrecisionWarning(results, precision);
    out += "  \"precision_warning\": " + (warning.empty() ? std::string("null") : Quoted(warning));
    // The line before ends without a comma, so each optional part starts with one. The text is
    // therefore valid with both statements, with either one or with none.
    if (linear)
        out += ",\n  \"uncertainty\": " + Statement(*linear, "  ", spread);
    if (log)
        out += ",\n  \"log_uncertainty\": " + Statement(*log, "  ");
    out += "\n}\n";
    return out;
}

} // namespace tulve
