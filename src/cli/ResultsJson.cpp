#include "cli/ResultsJson.h"

#include "analysis/AnalysisResults.h"
#include "analysis/PrecisionWarning.h"
#include "analysis/RobustAnova.h"
#include "dataset/NestedDataset.h"
#include "files/PrintableText.h"

#include <charconv>
#include <cmath>

namespace tulve {

namespace {

template <typename T> std::string Number(T value)
{
    if (!std::isfinite(value))
        return "null";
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
            out += "\\ufffd";
        } else {
            out.append(text, i, length);
            i += length;
            continue;
        }
        ++i;
    }
    return out + "\"";
}

std::string Trimmed(std::string text)
{
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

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
    const std::size_t levels = robust ? 4 : 3;
    for (std::size_t l = 0; l < levels; ++l) {
        const auto level = static_cast<VarianceLevel>(l);
        const std::string inner = in + "    ";
        out += in + "  \"" + std::string(LevelName(level)) + "\": {\n";
        if (!robust)
            out += inner + "\"sum_of_squares\": " +
                   Figure(f.SumOfSquares[l], f.SumOfSquaresText[l], d.SumOfSquares[l]) + ",\n";
        if (level != VarianceLevel::Measurement)
            out += inner + "\"mean_square\": " + Number(f.MeanSquare[l]) + ",\n";
        out += inner + "\"standard_deviation\": " +
               Figure(f.StandardDeviation[l], f.StandardDeviationText[l], d.StandardDeviation[l]) +
               ",\n";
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

const char* EndName(StageEnd end)
{
    switch (end) {
    case StageEnd::Converged:
        return "converged";
    case StageEnd::Cycle:
        return "cycle";
    case StageEnd::PassLimit:
        return "pass_limit";
    case StageEnd::NotANumber:
        return "not_a_number";
    }
    return "";
}

} // namespace

std::string ResultsJson(const std::string& file, const NestedDataset& dataset, double outlierFactor,
                        const AnalysisResults& results, const RobustConvergence& convergence,
                        const PrecisionCheck& precision)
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
    static const char* kStage[] = {"Analysis", "Sampling", "Geochemical"};
    for (std::size_t stage = 0; stage < 3; ++stage) {
        out += std::string(stage ? ", " : "") + "{\"level\": \"" + kStage[stage] +
               "\", \"passes\": " + std::to_string(convergence.Passes[stage]) + ", \"end\": \"" +
               EndName(convergence.End[stage]) +
               "\", \"period\": " + std::to_string(convergence.Period[stage]) + "}";
    }
    out += "],\n";
    const std::string warning = PrecisionWarning(results, precision);
    out += "  \"precision_warning\": " + (warning.empty() ? std::string("null") : Quoted(warning)) +
           "\n}\n";
    return out;
}

std::string ResultsCsv(const AnalysisResults& results)
{
    std::string out = "block,level,mean,total_standard_deviation,sum_of_squares,mean_square,"
                      "standard_deviation,percentage_variance,relative_uncertainty\n";
    auto rows = [&out](const char* block, const AnovaFigures& f, bool robust) {
        const std::size_t levels = robust ? 4 : 3;
        for (std::size_t l = 0; l < levels; ++l) {
            const auto level = static_cast<VarianceLevel>(l);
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
            out.back() = '\n';
        }
    };
    rows("classical", results.Classical, false);
    rows("robust", results.Robust, true);
    return out;
}

} // namespace tulve
