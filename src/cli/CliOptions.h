#pragma once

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
    std::string ChartFile; // empty: no chart
    bool Help = false;

    bool operator==(const CliOptions&) const = default;
};

// Parses the arguments after the program name. On wrong usage returns nothing
// and sets `error` to one line that says what is wrong.
std::optional<CliOptions> ParseCliOptions(const std::vector<std::string>& arguments,
                                          std::string& error);

std::string CliUsage();

} // namespace tulve
