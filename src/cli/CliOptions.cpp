/*
 * Turns the command line into a CliOptions, or into one line saying what is wrong with it, and
 * builds the help text from the same option table. ParseCliOptions walks the arguments from left
 * to right, looks up an option's row in CliOptionTable and hands its value to the row's Apply
 * function, which checks and stores it. Apply answers with nothing on success and with a message
 * on failure, and the first message ends the parse. The rule that ties several options together is
 * tested after the loop, so their order on the command line doesn't matter. CliUsage reads the
 * same rows, so the names it prints are those the parser accepts.
 */
#include "cli/CliOptions.h"

#include <charconv>
#include <cmath>

#include "analysis/RobustAnova.h"

namespace tulve {

namespace {

// Reads a decimal number that must fill the whole text: "1.5x" stops at the x, so result.ptr is
// not the end and nothing is returned. Spaces are refused too, and the decimal sign is a point
// whatever the locale. "inf" and "nan" do parse, so the range is left for the callers to test.
std::optional<double> ParseFactor(const std::string& text)
{
    std::string_view view(text);
    // std::from_chars accepts no plus sign, so one is dropped here to let "+2" through as 2. A
    // lone "+" is kept and then fails as a number.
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
    // A number too large for T comes back as an error code, so it cannot wrap round into the
    // range. For an int, "-1" parses and then fails the lower limit; for an unsigned T the minus
    // sign itself is refused. A leading plus sign is refused for both.
    if (text.empty() || result.ec != std::errc() || result.ptr != end || value < low ||
        value > high)
        return std::nullopt;
    return value;
}

// The Apply functions use these limits both for the check and for the wording of the message, so a
// change here keeps the two in step.
constexpr int kMaxResamples = 10'000'000;
constexpr int kMaxThreads = 4096;

// The quotes make an empty value visible in a message, as "".
std::string Quoted(const std::string& value)
{
    return "\"" + value + "\"";
}

// The factor is stored only after both tests have passed; the default stays in place otherwise.
// ParseFactor runs first because the range test needs a number.
std::optional<std::string> ApplyFactor(CliOptions& options, const std::string& value)
{
    const auto factor = ParseFactor(value);
    if (!factor || !OutlierFactorValid(*factor))
        return "--factor must be a finite number of 0 or more, not " + Quoted(value);
    options.OutlierFactor = *factor;
    return std::nullopt;
}

// The comparison is exact, so "JSON" or "js" is refused and the format set so far is kept.
std::optional<std::string> ApplyFormat(CliOptions& options, const std::string& value)
{
    if (value == "report")
        options.Format = OutputFormat::Report;
    else if (value == "json")
        options.Format = OutputFormat::Json;
    else if (value == "csv")
        options.Format = OutputFormat::Csv;
    else
        return "--format must be report, json or csv, not " + Quoted(value);
    return std::nullopt;
}

// An empty name can arrive as "--chart=" or as an empty argument. It has to be refused, because an
// empty ChartFile means that no chart was asked for and the option would be dropped without a
// word.
std::optional<std::string> ApplyChart(CliOptions& options, const std::string& value)
{
    if (value.empty())
        return std::string("--chart needs a file name");
    options.ChartFile = value;
    return std::nullopt;
}

// Refuses an empty name for the same reason as ApplyChart: empty is the field's "none".
std::optional<std::string> ApplyPlot(CliOptions& options, const std::string& value)
{
    if (value.empty())
        return std::string("--plot needs a file name");
    options.PlotFile = value;
    return std::nullopt;
}

// Follows the same rule as the other output files, with its own field, so the three charts can be
// asked for together.
std::optional<std::string> ApplySpreadPlot(CliOptions& options, const std::string& value)
{
    if (value.empty())
        return std::string("--spread-plot needs a file name");
    options.SpreadPlotFile = value;
    return std::nullopt;
}

std::optional<std::string> ApplyStatementPdf(CliOptions& options, const std::string& value)
{
    if (value.empty())
        return std::string("--statement-pdf needs a file name");
    options.StatementPdfFile = value;
    // The PDF holds the uncertainty statement, so asking for it switches the statement on. That
    // also satisfies the test at the end of ParseCliOptions: "--statement-pdf a.pdf --seed 7"
    // needs no --uncertainty.
    options.Uncertainty = true;
    return std::nullopt;
}

std::optional<std::string> ApplyResamples(CliOptions& options, const std::string& value)
{
    // The result goes straight into the field, even when it is empty; that does no harm, as the
    // parser returns no options after an error. The test below asks whether a value is present,
    // not whether it is nonzero, so "0" is accepted and stays distinct from an option that was not
    // given.
    options.Resamples = ParseWhole(value, 0, kMaxResamples);
    if (!options.Resamples)
        return "--bootstrap must be a whole number from 0 to " + std::to_string(kMaxResamples) +
               ", not " + Quoted(value);
    return std::nullopt;
}

std::optional<std::string> ApplySeed(CliOptions& options, const std::string& value)
{
    // The type is named because the two limits have different types and T could not be deduced
    // from them. The upper limit is the largest 64-bit number, so 18446744073709551615 is accepted
    // and 18446744073709551616 overflows and is refused.
    options.Seed = ParseWhole<std::uint64_t>(value, 0, UINT64_MAX);
    if (!options.Seed)
        return "--seed must be a whole number from 0 to 18446744073709551615, not " + Quoted(value);
    return std::nullopt;
}

std::optional<std::string> ApplyThreads(CliOptions& options, const std::string& value)
{
    // Threads is a plain int with 0 as its default, unlike Resamples and Seed. An explicit
    // "--threads 0" therefore leaves the same options as giving no --threads at all.
    const auto threads = ParseWhole(value, 0, kMaxThreads);
    if (!threads)
        return "--threads must be a whole number from 0 to " + std::to_string(kMaxThreads) +
               ", not " + Quoted(value);
    options.Threads = *threads;
    return std::nullopt;
}

std::optional<std::string> ApplyUnit(CliOptions& options, const std::string& value)
{
    // A line break is refused because the unit has to stay on one line. An empty text is refused
    // because an empty Unit stands for no unit.
    if (value.empty() || value.find_first_of("\r\n") != std::string::npos)
        return std::string("--unit needs a unit on one line, such as mg/kg");
    options.Unit = value;
    return std::nullopt;
}

std::optional<std::string> ApplyTarget(CliOptions& options, const std::string& value)
{
    const auto target = ParseFactor(value);
    // ParseFactor lets "inf" and "nan" through, so finiteness is tested here. Zero is refused as
    // well: "20" gives a target of 20 percent, while "0" and "-5" give the message.
    if (!target || !std::isfinite(*target) || !(*target > 0))
        return "--target must be a percentage above 0, not " + Quoted(value);
    options.Target = *target;
    return std::nullopt;
}

// The usage line's width, and the column where the help's explanations start.
constexpr std::size_t kUsageWidth = 88;
constexpr std::size_t kHelpColumn = 19;

} // namespace

// The table is built on the first call and lives until the program ends, so the parser can keep a
// pointer to a row. A row without a Synopsis is a flag: TakesValue is then false and its Apply
// function receives an empty string. The order of the rows is also the order of the usage line and
// of the help.
const std::vector<CliOption>& CliOptionTable()
{
    static const std::vector<CliOption> table = {
        {.Name = "--factor",
         .Synopsis = "F",
         .Apply = ApplyFactor,
         .Help = {{"F", "outlier factor of the robust analysis: residuals beyond F robust\n"
                        "standard deviations are winsorised (default 1.5; any finite\n"
                        "number of 0 or more)"}}},
        {.Name = "--format",
         .Synopsis = "report|json|csv",
         .Apply = ApplyFormat,
         .Help = {{"report", "the 27-line results report, byte for byte as TULVE writes it to\n"
                             "Results/Results.txt (the default)"},
                  {"json", "every figure of both blocks as a number and as its report text,\n"
                           "with its trustworthy digits, the design's dimensions and the\n"
                           "outlier factor"},
                  {"csv", "one row per block and level"}}},
        {.Name = "--chart",
         .Synopsis = "OUT_FILE",
         .Apply = ApplyChart,
         .Help = {{"OUT_FILE", "also write the results pie chart, 655 x 409 pixels, as BMP, PNG\n"
                               "or SVG according to the extension of OUT_FILE"}}},
        {.Name = "--plot",
         .Synopsis = "OUT_FILE",
         .Apply = ApplyPlot,
         .Help = {{"OUT_FILE",
                   "also write the variability chart of the data (every value, the\n"
                   "means, and in red what the robust analysis pulled in; beyond\n"
                   "60 sites the 60 with the largest adjustments) as BMP, PNG or SVG"}}},
        {.Name = "--spread-plot",
         .Synopsis = "OUT_FILE",
         .Apply = ApplySpreadPlot,
         .Help = {{"OUT_FILE", "also write each site's spread\n"
                               "of samples and of analyses against its mean, with least-squares\n"
                               "lines, their 95 % intervals and whether the spread is\n"
                               "proportional, as BMP, PNG or SVG"}}},
        {.Name = "--uncertainty",
         .Apply = [](CliOptions& options, const std::string&) -> std::optional<std::string> {
             // Sets the same field as --statement-pdf, so giving both options is harmless.
             options.Uncertainty = true;
             return std::nullopt;
         },
         .Help = {{"", "add the uncertainty statement: for every level of both blocks\n"
                       "s with its 95 % confidence interval, U' with k = 2 and its\n"
                       "interval, nu_eff, the t-based k and U'_t; printed as a table\n"
                       "after the report, or added to the JSON and CSV"}}},
        {.Name = "--log",
         .Apply = [](CliOptions& options, const std::string&) -> std::optional<std::string> {
             // Independent of Uncertainty: either field alone allows the bootstrap settings, and
             // both may be set in one run.
             options.LogScale = true;
             return std::nullopt;
         },
         .Help = {{"", "add the statement of the analyses of ln x, with the\n"
                       "uncertainty factor F_U = exp(2 s); every value must be above 0"}}},
        {.Name = "--bootstrap",
         .Synopsis = "B",
         .Apply = ApplyResamples,
         .Help = {{"B", "resamples of the robust bootstrap (default 2000; 0: none, and\n"
                        "the robust block gets no intervals)"}}},
        {.Name = "--seed",
         .Synopsis = "S",
         .Apply = ApplySeed,
         .Help = {{"S", "seed of the bootstrap, a whole number from 0 to 2^64 - 1\n"
                        "(default 1); the statement reports it"}}},
        {.Name = "--threads",
         .Synopsis = "T",
         .Apply = ApplyThreads,
         .Help = {{"T", "threads of the bootstrap (default 0: every core); the result\n"
                        "is the same with any number"}}},
        {.Name = "--unit",
         .Synopsis = "TEXT",
         .Apply = ApplyUnit,
         .Help = {{"TEXT", "the unit of the values (\"mg/kg\"): the statement adds each\n"
                           "level's expanded uncertainty U = 2 s and U_t = k s in it, and\n"
                           "its sentences give the mean and U in it"}}},
        {.Name = "--target",
         .Synopsis = "P",
         .Apply = ApplyTarget,
         .Help = {{"P", "a target relative uncertainty in percent (above 0): the\n"
                        "statement's fitness for purpose says whether the measurement\n"
                        "U' (k = 2), and the upper limit of its interval, meet it"}}},
        {.Name = "--statement-pdf",
         .Synopsis = "OUT_FILE",
         .Apply = ApplyStatementPdf,
         .Help = {{"OUT_FILE", "also write the uncertainty\n"
                               "statement as the window prints it (design, table, sentences,\n"
                               "bar chart, warnings; with --log the log-scale statement on\n"
                               "further pages) to the PDF file OUT_FILE; implies --uncertainty"}}},
        {.Name = "--help",
         .ShortName = "-h",
         .AnswersAlone = true,
         .Apply = [](CliOptions& options, const std::string&) -> std::optional<std::string> {
             // AnswersAlone makes the parser return right after this, so no project file is needed
             // and ProjectFile may be empty when Help is set.
             options.Help = true;
             return std::nullopt;
         },
         .Help = {{"", "show this text"}}},
        {.Name = "--version",
         .AnswersAlone = true,
         .Apply = [](CliOptions& options, const std::string&) -> std::optional<std::string> {
             // Returns from the parser in the same way as --help; whichever of the two comes first
             // on the command line is the one that is set.
             options.Version = true;
             return std::nullopt;
         },
         .Help = {{"", "show the program's name and version"}}},
    };
    return table;
}

std::string CliVersion()
{
    // The two texts are joined by the compiler, so TULVE_VERSION must be a macro that expands to a
    // string literal.
    return "tulve-cli " TULVE_VERSION;
}

std::string CliUsage()
{
    // The options that do the work, wrapped under the program's name; the two
    // that answer alone need no place there.
    const std::string lead = "Usage: tulve-cli ";
    std::string usage = lead;
    // Index in `usage` where the current line begins; the line's length so far is usage.size() -
    // lineStart.
    std::size_t lineStart = 0;
    bool lineEmpty = true;
    for (const CliOption& option : CliOptionTable()) {
        if (option.AnswersAlone)
            continue;
        std::string item = "[" + std::string(option.Name);
        if (option.TakesValue())
            item += " " + std::string(option.Synopsis);
        item += "]";
        // The 1 is the space before the item. The lead takes 17 columns, and the items for
        // --factor, --format and --chart bring the line to 75; "[--plot OUT_FILE]" would make it
        // 75 + 1 + 17 = 93, over 88, so it starts a new line. An item is never moved from an empty
        // line, so one wider than the limit would still be printed instead of leaving a blank
        // line.
        if (!lineEmpty && usage.size() - lineStart + 1 + item.size() > kUsageWidth) {
            usage += "\n";
            lineStart = usage.size();
            usage += std::string(lead.size(), ' ');
            lineEmpty = true;
        }
        usage += (lineEmpty ? "" : " ") + item;
        lineEmpty = false;
    }
    // The project file gets a line of its own, indented to the same column as the options above
    // it.
    usage += "\n" + std::string(lead.size(), ' ') + "PROJECT_FILE\n";

    usage += "\n"
             "Analyses the balanced nested design held in a TULVE project file (.prj) with the\n"
             "classical and the robust nested analysis of variance, exactly as a Run in TULVE\n"
             "does, and prints the results to standard output.\n"
             "\n"
             "Options:\n";
    // Unlike the usage line, this list includes the options that answer alone. An option with
    // several help rows, such as --format, repeats its name in front of each.
    for (const CliOption& option : CliOptionTable()) {
        for (const CliHelpRow& row : option.Help) {
            std::string label = "  " + std::string(option.Name);
            if (!row.Argument.empty())
                label += " " + std::string(row.Argument);
            label += " ";
            // "  --factor F " has 13 characters and is padded to 19. A label that is already
            // longer is left whole, so the text after "  --spread-plot OUT_FILE " starts at column
            // 25; that is why the first line of such a help text is kept short in the table.
            if (label.size() < kHelpColumn)
                label.resize(kHelpColumn, ' ');
            usage += label;
            std::string_view text = row.Text;
            // Prints the text line by line. The first line follows the label, and later ones are
            // indented to the help column. The last line has no '\n', so `end` is npos, substr
            // takes all that is left and the loop stops; a text must therefore not end in '\n', or
            // an extra line of spaces would follow.
            for (bool first = true;; first = false) {
                const std::size_t end = text.find('\n');
                if (!first)
                    usage += std::string(kHelpColumn, ' ');
                usage += std::string(text.substr(0, end)) + "\n";
                if (end == std::string_view::npos)
                    break;
                text.remove_prefix(end + 1);
            }
        }
    }
    usage += "\n"
             "Exit status: 0 on success; 1 when the project file cannot be read, is not a\n"
             "complete project, or the chart or the statement's PDF cannot be written (a\n"
             "message on standard error names the file, the line and the token), or when\n"
             "anything else stops the run (one message on standard error); 2 for wrong usage.\n"
             "A chart or PDF file that is write-protected, a folder or a named pipe is refused\n"
             "before anything is done; both are written only after the results reached\n"
             "standard output.\n"
             "\n"
             "When single precision has left a figure of the report fewer than 4 trustworthy\n"
             "digits, one warning line on standard error names the worst figures and the\n"
             "remedy; the exit status stays 0.\n";
    return usage;
}

// When an option is repeated, the later value replaces the earlier one. `error` is written only on
// failure, and the options gathered up to then are discarded.
std::optional<CliOptions> ParseCliOptions(const std::vector<std::string>& arguments,
                                          std::string& error)
{
    CliOptions options;
    bool haveFile = false;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // After "--" the remaining arguments are file names, even those that begin with a dash. A
        // second "--" is then an ordinary name.
        if (!optionsEnded && argument == "--") {
            optionsEnded = true;
            continue;
        }
        const CliOption* matched = nullptr;
        std::optional<std::string> value;
        if (!optionsEnded) {
            for (const CliOption& option : CliOptionTable()) {
                const std::string name(option.Name);
                if (argument == name ||
                    (!option.ShortName.empty() && argument == option.ShortName)) {
                    matched = &option;
                    break;
                }
                // "--option=VALUE" for an option that takes one.
                if (option.TakesValue() && argument.rfind(name + "=", 0) == 0) {
                    matched = &option;
                    value = argument.substr(name.size() + 1);
                    break;
                }
            }
        }
        if (matched) {
            if (matched->TakesValue() && !value) {
                if (i + 1 >= arguments.size()) {
                    error = std::string(matched->Name) + " needs a value";
                    return std::nullopt;
                }
                // Moving `i` on keeps the value from being read again as an argument. It is taken
                // as it stands, even with a leading dash: "--target -5" passes "-5" to
                // ApplyTarget, which refuses it.
                value = arguments[++i];
            }
            if (const auto wrong = matched->Apply(options, value.value_or(std::string()))) {
                error = *wrong;
                return std::nullopt;
            }
            // Returns before the tests for a project file and for the bootstrap settings.
            // Arguments after this one are not looked at, but a mistake before it has already been
            // reported.
            if (matched->AnswersAlone)
                return options;
            continue;
        }
        // The length test leaves a lone "-" to be taken as the project file's name.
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
    // Tested only now because --uncertainty, --log or --statement-pdf may come after the settings
    // that depend on them. "--seed 0" counts as given, since Seed is an optional; "--threads 0"
    // equals the default and does not trigger the message.
    if (!options.Uncertainty && !options.LogScale &&
        (options.Resamples || options.Seed || options.Threads != 0 || !options.Unit.empty() ||
         options.Target)) {
        error = "--bootstrap, --seed, --threads, --unit and --target set the uncertainty "
                "statement: add --uncertainty or --log";
        return std::nullopt;
    }
    return options;
}

} // namespace tulve
