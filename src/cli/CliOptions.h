#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tulve {

enum class OutputFormat
{
    Report,
    Json,
    Csv
};

// What one call of tulve-cli asks for.
struct CliOptions
{
    std::string ProjectFile;
    double OutlierFactor = 1.5;
    OutputFormat Format = OutputFormat::Report;
    std::string ChartFile;      // empty: no chart
    std::string PlotFile;       // --plot: the variability chart; empty: none
    std::string SpreadPlotFile; // --spread-plot: spread against concentration; empty: none
    bool Help = false;
    bool Version = false;
    // The uncertainty statement, printed after the report or added to the
    // JSON and CSV; the bootstrap settings need one of the two.
    bool Uncertainty = false;          // --uncertainty: on the values
    bool LogScale = false;             // --log: on ln x, with F_U
    std::optional<int> Resamples;      // --bootstrap B; 0 leaves the robust block without intervals
    std::optional<std::uint64_t> Seed; // --seed S
    int Threads = 0;                   // --threads T; 0: every core
    std::string Unit;                  // --unit TEXT: of the values, for the statement
    std::optional<double> Target;      // --target P: target U' in percent
    // --statement-pdf OUT_FILE: the printed statement as a PDF; implies --uncertainty.
    std::string StatementPdfFile;

    bool operator==(const CliOptions&) const = default;
};

// One row of an option's help: the option with `Argument` (a value's
// placeholder, one of its values, or nothing) and its explanation, whose lines
// are separated by '\n'.
struct CliHelpRow
{
    std::string_view Argument = {};
    std::string_view Text = {};
};

// One option of tulve-cli: the single table from which the parser, --help and
// the manual page's check all take the options, so that a new option is one
// new row. `Apply` stores the value (empty for a flag) and returns nothing, or
// the line that says why the value is wrong.
struct CliOption
{
    std::string_view Name = {};      // "--factor"
    std::string_view ShortName = {}; // "-h", or empty
    std::string_view Synopsis = {};  // the value in the usage line ("F"); empty: a flag
    bool AnswersAlone = false;       // --help, --version: the run does nothing else
    std::optional<std::string> (*Apply)(CliOptions&, const std::string& value) = nullptr;
    std::vector<CliHelpRow> Help = {};

    bool TakesValue() const noexcept { return !Synopsis.empty(); }
};

// Every option, in the order --help lists them.
const std::vector<CliOption>& CliOptionTable();

// Parses the arguments after the program name. On wrong usage returns nothing
// and sets `error` to one line that says what is wrong.
std::optional<CliOptions> ParseCliOptions(const std::vector<std::string>& arguments,
                                          std::string& error);

std::string CliUsage();

// "tulve-cli 1.01", the program's name and the version of the build.
std::string CliVersion();

} // namespace tulve
