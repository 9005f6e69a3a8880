// tulve-cli: the analysis of a project file without the window, for labs that
// process many datasets and for scripted checks of the figures.

#include "analysis/AnalysisResults.h"
#include "analysis/AnalysisRun.h"
#include "analysis/PrecisionWarning.h"
#include "analysis/ResultsReport.h"
#include "cli/ChartOutput.h"
#include "cli/CliOptions.h"
#include "cli/ResultsJson.h"
#include "files/ProjectFile.h"

#include <iostream>
#include <sstream>

int main(int argc, char** argv)
{
    std::ios::sync_with_stdio(false);
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    std::string error;
    const std::optional<tulve::CliOptions> options = tulve::ParseCliOptions(arguments, error);
    if (!options) {
        std::cerr << "tulve-cli: " << error << "\nTry 'tulve-cli --help' for more information.\n";
        return 2;
    }
    if (options->Help) {
        std::cout << tulve::CliUsage();
        return 0;
    }

    if (!options->ChartFile.empty() && !tulve::ChartOutputSupported(options->ChartFile, error)) {
        std::cerr << "tulve-cli: " << error << "\n";
        return 2;
    }

    tulve::Expected<tulve::NestedDataset> read = tulve::ReadProjectFile(options->ProjectFile);
    if (!read) {
        std::cerr << "tulve-cli: " << read.error().Message << "\n";
        return 1;
    }
    tulve::NestedDataset& dataset = read.value();

    // The report is built in memory and printed only when the run is complete,
    // so a failure never leaves half a report on standard output.
    std::ostringstream reportText;
    tulve::ResultsReport report;
    report.OpenReport(reportText);
    tulve::AnalysisResults results;
    tulve::ChartSlices slices;
    const tulve::RobustConvergence convergence = tulve::RunAnalysis(
        dataset, options->OutlierFactor, tulve::kConsistencyConstant, results, report,
        [&slices](const tulve::ChartSlice& slice) { slices.push_back(slice); });
    const tulve::PrecisionCheck precision = tulve::CheckPrecision(dataset, results);

    // The chart first: a run either delivers everything it was asked for, or
    // only a message.
    if (!options->ChartFile.empty() &&
        !tulve::WriteResultsChart(slices, options->ChartFile, error)) {
        std::cerr << "tulve-cli: " << error << "\n";
        return 1;
    }

    switch (options->Format) {
    case tulve::OutputFormat::Report:
        std::cout << reportText.str();
        break;
    case tulve::OutputFormat::Json:
        std::cout << tulve::ResultsJson(options->ProjectFile, dataset, options->OutlierFactor,
                                        results, convergence, precision);
        break;
    case tulve::OutputFormat::Csv:
        std::cout << tulve::ResultsCsv(results);
        break;
    }
    std::cout.flush();
    if (!std::cout)
        return 1;
    // A warning, not a failure: the figures are exactly those of the window.
    const std::string warning = tulve::PrecisionWarning(results, precision);
    if (!warning.empty())
        std::cerr << "tulve-cli: warning: " << warning << "\n";
    return 0;
}
