#pragma once

#include <cstdint>
#include <optional>
#include <string>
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
    // The uncertainty statement, printed after the report or added to the
    // JSON and CSV; the bootstrap settings need one of the two.
    bool Uncertainty = false;          // --uncertainty: on the values
    bool LogScale = false;             // --log: on ln x, with F_U
    std::optional<int> Resamples;      // --bootstrap B; 0 leaves the robust block without intervals
    std::optional<std::uint64_t> Seed; // --seed S
    int Threads = 0;                   // --threads T; 0: every core

    bool operator==(const CliOptions&) const = default;
};

// Parses the arguments after the program name. On wrong usage returns nothing
// and sets `error` to one line that says what is wrong.
std::optional<CliOptions> ParseCliOptions(const std::vector<std::string>& arguments,
                                          std::string& error);

std::string CliUsage();

} // namespace tulve
