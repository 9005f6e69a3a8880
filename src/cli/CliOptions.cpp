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

// A whole decimal number from `low` to `high`, nothing else.
template <typename T> std::optional<T> ParseWhole(const std::string& text, T low, T high)
{
    T value{};
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    if (text.empty() || result.ec != std::errc() || result.ptr != end || value < low ||
        value > high)
        return std::nullopt;
    return value;
}

constexpr int kMaxResamples = 10'000'000;
constexpr int kMaxThreads = 4096;

} // namespace

std::string CliUsage()
{
    return "Usage: tulve-cli [--factor F] [--format report|json|csv] [--chart OUT_FILE]\n"
           "                 [--plot OUT_FILE] [--spread-plot OUT_FILE] [--uncertainty]\n"
           "                 [--log] [--bootstrap B] [--seed S] [--threads T]\n"
           "                 PROJECT_FILE\n"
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
           "  --plot OUT_FILE  also write the variability chart of the data (every value, the\n"
           "                   means, and in red what the robust analysis pulled in; beyond\n"
           "                   60 sites the 60 with the largest adjustments) as BMP, PNG or SVG\n"
           "  --spread-plot OUT_FILE\n"
           "                   also write each site's spread of samples and of analyses against\n"
           "                   its mean, with least-squares lines, their 95 % intervals and\n"
           "                   whether the spread is proportional, as BMP, PNG or SVG\n"
           "  --uncertainty    add the uncertainty statement: for every level of both blocks\n"
           "                   s with its 95 % confidence interval, U' with k = 2 and its\n"
           "                   interval, nu_eff, the t-based k and U'_t; printed as a table\n"
           "                   after the report, or added to the JSON and CSV\n"
           "  --log            add the statement of the analyses of ln x, with the\n"
           "                   uncertainty factor F_U = exp(2 s); every value must be above 0\n"
           "  --bootstrap B    resamples of the robust bootstrap (default 2000; 0: none, and\n"
           "                   the robust block gets no intervals)\n"
           "  --seed S         seed of the bootstrap, a whole number from 0 to 2^64 - 1\n"
           "                   (default 1); the statement reports it\n"
           "  --threads T      threads of the bootstrap (default 0: every core); the result\n"
           "                   is the same with any number\n"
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
        if (is("--plot")) {
            const auto value = valueOf("--plot");
            if (!value)
                return std::nullopt;
            if (value->empty()) {
                error = "--plot needs a file name";
                return std::nullopt;
            }
            options.PlotFile = *value;
            continue;
        }
        if (is("--spread-plot")) {
            const auto value = valueOf("--spread-plot");
            if (!value)
                return std::nullopt;
            if (value->empty()) {
                error = "--spread-plot needs a file name";
                return std::nullopt;
            }
            options.SpreadPlotFile = *value;
            continue;
        }
        if (!optionsEnded && argument == "--uncertainty") {
            options.Uncertainty = true;
            continue;
        }
        if (!optionsEnded && argument == "--log") {
            options.LogScale = true;
            continue;
        }
        if (is("--bootstrap")) {
            const auto value = valueOf("--bootstrap");
            if (!value)
                return std::nullopt;
            options.Resamples = ParseWhole(*value, 0, kMaxResamples);
            if (!options.Resamples) {
                error = "--bootstrap must be a whole number from 0 to " +
                        std::to_string(kMaxResamples) + ", not \"" + *value + "\"";
                return std::nullopt;
            }
            continue;
        }
        if (is("--seed")) {
            const auto value = valueOf("--seed");
            if (!value)
                return std::nullopt;
            options.Seed = ParseWhole<std::uint64_t>(*value, 0, UINT64_MAX);
            if (!options.Seed) {
                error = "--seed must be a whole number from 0 to 18446744073709551615, not \"" +
                        *value + "\"";
                return std::nullopt;
            }
            continue;
        }
        if (is("--threads")) {
            const auto value = valueOf("--threads");
            if (!value)
                return std::nullopt;
            const auto threads = ParseWhole(*value, 0, kMaxThreads);
            if (!threads) {
                error = "--threads must be a whole number from 0 to " +
                        std::to_string(kMaxThreads) + ", not \"" + *value + "\"";
                return std::nullopt;
            }
            options.Threads = *threads;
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
    if (!options.Uncertainty && !options.LogScale &&
        (options.Resamples || options.Seed || options.Threads != 0)) {
        error = "--bootstrap, --seed and --threads set the uncertainty statement: add "
                "--uncertainty or --log";
        return std::nullopt;
    }
    return options;
}

} // namespace tulve
