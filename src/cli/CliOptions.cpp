#include "cli/CliOptions.h"

#include "analysis/RobustAnova.h"

#include <charconv>

namespace tulve {

namespace {

std::optional<double> ParseFactor(const std::string& text)
{
    std::string_view view(text);
    if (view.size() > 1 && view[0] == '+')
        view.remove_prefix(1);
    double value = 0.0;
    const char* end = view.data() + view.size();
    const auto result = std::from_chars(view.data(), end, value);
    if (view.empty() || result.ec != std::errc() || result.ptr != end)
        return std::nullopt;
    return value;
}

} // namespace

std::string CliUsage()
{
    return "Usage: tulve-cli [--factor F] [--format report|json|csv] [--chart OUT_FILE] "
           "PROJECT_FILE\n"
           "\n"
           "Analyses the balanced nested design held in a TULVE project file (.prj) with the\n"
           "classical and the robust nested analysis of variance, exactly as a Run in TULVE\n"
           "does, and prints the results to standard output.\n"
           "\n"
           "Options:\n"
           "  --factor F       outlier factor of the robust analysis: residuals beyond F robust\n"
           "                   standard deviations are winsorised (default 1.5; any finite\n"
           "                   number of 0 or more)\n"
           "  --format report  the 27-line results report, byte for byte as TULVE writes it to\n"
           "                   Results/Results.txt (the default)\n"
           "  --format json    every figure of both blocks as a number and as its report text,\n"
           "                   with its trustworthy digits, the design's dimensions and the\n"
           "                   outlier factor\n"
           "  --format csv     one row per block and level\n"
           "  --chart OUT_FILE also write the results pie chart, 655 x 409 pixels, as BMP, PNG\n"
           "                   or SVG according to the extension of OUT_FILE\n"
           "  --help           show this text\n"
           "\n"
           "Exit status: 0 on success; 1 when the project file cannot be read, is not a\n"
           "complete project, or the chart cannot be written (a message on standard error\n"
           "names the file, the line and the token); 2 for wrong usage.\n"
           "\n"
           "When single precision has left a figure of the report fewer than 4 trustworthy\n"
           "digits, one warning line on standard error names the worst figures and the\n"
           "remedy; the exit status stays 0.\n";
}

std::optional<CliOptions> ParseCliOptions(const std::vector<std::string>& arguments,
                                          std::string& error)
{
    CliOptions options;
    bool haveFile = false;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // Whether the argument is `option`, as "--option VALUE" or "--option=VALUE".
        auto is = [&](const std::string& option) {
            return !optionsEnded && (argument == option || argument.rfind(option + "=", 0) == 0);
        };
        // The option's value; nothing, with the reason in `error`, when it is missing.
        auto valueOf = [&](const std::string& option) -> std::optional<std::string> {
            if (argument != option)
                return argument.substr(option.size() + 1);
            if (i + 1 >= arguments.size()) {
                error = option + " needs a value";
                return std::nullopt;
            }
            return arguments[++i];
        };
        if (!optionsEnded && (argument == "--help" || argument == "-h")) {
            options.Help = true;
            return options;
        }
        if (!optionsEnded && argument == "--") {
            optionsEnded = true;
            continue;
        }
        if (is("--factor")) {
            const auto value = valueOf("--factor");
            if (!value)
                return std::nullopt;
            const auto factor = ParseFactor(*value);
            if (!factor || !OutlierFactorValid(*factor)) {
                error = "--factor must be a finite number of 0 or more, not \"" + *value + "\"";
                return std::nullopt;
            }
            options.OutlierFactor = *factor;
            continue;
        }
        if (is("--format")) {
            const auto value = valueOf("--format");
            if (!value)
                return std::nullopt;
            if (*value == "report")
                options.Format = OutputFormat::Report;
            else if (*value == "json")
                options.Format = OutputFormat::Json;
            else if (*value == "csv")
                options.Format = OutputFormat::Csv;
            else {
                error = "--format must be report, json or csv, not \"" + *value + "\"";
                return std::nullopt;
            }
            continue;
        }
        if (is("--chart")) {
            const auto value = valueOf("--chart");
            if (!value)
                return std::nullopt;
            if (value->empty()) {
                error = "--chart needs a file name";
                return std::nullopt;
            }
            options.ChartFile = *value;
            continue;
        }
        if (!optionsEnded && argument.size() > 1 && argument[0] == '-') {
            error = "unknown option " + argument;
            return std::nullopt;
        }
        if (haveFile) {
            error = "only one project file can be analysed at a time (extra argument \"" +
                    argument + "\")";
            return std::nullopt;
        }
        options.ProjectFile = argument;
        haveFile = true;
    }
    if (!haveFile) {
        error = "no project file given";
        return std::nullopt;
    }
    return options;
}

} // namespace tulve
