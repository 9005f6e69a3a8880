// tulve-cli: the analysis of a project file without the window, for labs that
// process many datasets and for scripted checks of the figures.

#include "analysis/AnalysisResults.h"
#include "analysis/AnalysisRun.h"
#include "analysis/LogScaleData.h"
#include "analysis/ResultsReport.h"
#include "analysis/UncertaintyRun.h"
#include "analysis/UncertaintyText.h"
#include "cli/ChartOutput.h"
#include "cli/CliOptions.h"
#include "cli/ResultsJson.h"
#include "files/ProjectFile.h"

#include <iostream>
#include <optional>
#include <sstream>
#include <unistd.h>

namespace {

// The statement asked for on one scale, or nothing; the bootstrap's progress
// goes to a terminal's standard error only, so that scripts see none of it.
std::optional<tulve::UncertaintyStatement> Statement(const tulve::NestedDataset& dataset,
                                                     const tulve::CliOptions& options,
                                                     tulve::StatementScale scale)
{
    tulve::UncertaintyRequest request;
    request.Scale = scale;
    const int resamples = options.Resamples.value_or(tulve::kDefaultBootstrapResamples);
    request.Bootstrap = resamples > 0;
    if (request.Bootstrap)
        request.Settings.Resamples = resamples;
    request.Settings.Seed = options.Seed.value_or(tulve::kDefaultBootstrapSeed);
    request.Settings.Threads = options.Threads;
    tulve::BootstrapProgress progress;
    if (::isatty(STDERR_FILENO)) {
        const char* what =
            scale == tulve::StatementScale::Log ? "log-scale bootstrap" : "bootstrap";
        progress = [what](long long done, long long total) {
            std::cerr << "\rtulve-cli: " << what << " " << (total ? 100 * done / total : 100)
                      << " %" << (done == total ? "\n" : "") << std::flush;
            return true;
        };
    }
    return tulve::ComputeUncertaintyStatement(dataset, options.OutlierFactor,
                                              tulve::kConsistencyConstant, request, progress);
}

} // namespace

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
    if (options->LogScale) {
        if (const auto bad = tulve::FirstNonPositiveValue(dataset)) {
            std::cerr << "tulve-cli: " << options->ProjectFile << ": "
                      << tulve::NonPositiveValueMessage(*bad) << "\n";
            return 1;
        }
    }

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

    std::optional<tulve::UncertaintyStatement> linear;
    std::optional<tulve::UncertaintyStatement> log;
    if (options->Uncertainty)
        linear = Statement(dataset, *options, tulve::StatementScale::Linear);
    if (options->LogScale)
        log = Statement(dataset, *options, tulve::StatementScale::Log);
    const tulve::UncertaintyStatement* linearStatement = linear ? &*linear : nullptr;
    const tulve::UncertaintyStatement* logStatement = log ? &*log : nullptr;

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
        if (linear)
            std::cout << tulve::UncertaintyTable(*linear);
        if (log)
            std::cout << tulve::UncertaintyTable(*log);
        break;
    case tulve::OutputFormat::Json:
        std::cout << tulve::ResultsJson(options->ProjectFile, dataset, options->OutlierFactor,
                                        results, convergence, linearStatement, logStatement);
        break;
    case tulve::OutputFormat::Csv:
        std::cout << tulve::ResultsCsv(results, linearStatement, logStatement);
        break;
    }
    std::cout.flush();
    return std::cout ? 0 : 1;
}
