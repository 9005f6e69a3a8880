// tulve-cli: the analysis of a project file without the window, for labs that
// process many datasets and for scripted checks of the figures.

#include <cerrno>
#include <cstring>
#include <iostream>
#include <optional>
#include <sstream>
#include <unistd.h>

#include "analysis/AnalysisResults.h"
#include "analysis/AnalysisRun.h"
#include "analysis/LogScaleData.h"
#include "analysis/PrecisionCheck.h"
#include "analysis/ResultsCsv.h"
#include "analysis/ResultsReport.h"
#include "analysis/RunNotice.h"
#include "analysis/SpreadTrend.h"
#include "analysis/UncertaintyRun.h"
#include "analysis/UncertaintyText.h"
#include "cli/ChartOutput.h"
#include "cli/CliOptions.h"
#include "cli/GuardedMain.h"
#include "cli/ResultsJson.h"
#include "dataset/TypedValueSums.h"
#include "files/PrintableText.h"
#include "files/ProjectFile.h"
#include "files/TemporaryFileRegistry.h"
#include "files/WriteTarget.h"
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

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
    request.Unit = options.Unit;
    request.Target = options.Target;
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

// One line on standard error, whatever a file name or argument in the message
// holds (a line break, bytes that are not UTF-8).
void Complain(const std::string& message)
{
    std::cerr << "tulve-cli: " << tulve::PrintableName(message) << "\n";
}

// Writes all of `text` to standard output; a failure (a full disk, a closed
// descriptor) is the run's failure, with the system's reason.
int PrintResult(const std::string& text)
{
    const char* next = text.data();
    const char* const end = next + text.size();
    while (next < end) {
        const ssize_t written = ::write(STDOUT_FILENO, next, static_cast<std::size_t>(end - next));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            Complain(std::string("cannot write to standard output: ") +
                     (written < 0 ? std::strerror(errno) : "nothing was written"));
            return 1;
        }
        next += written;
    }
    return 0;
}

int Run(const std::vector<std::string>& arguments)
{
    std::string error;
    const std::optional<tulve::CliOptions> options = tulve::ParseCliOptions(arguments, error);
    if (!options) {
        Complain(error);
        std::cerr << "Try 'tulve-cli --help' for more information.\n";
        return 2;
    }
    if (options->Help)
        return PrintResult(tulve::CliUsage());
    if (options->Version)
        return PrintResult(tulve::CliVersion() + "\n");

    // Output files of a kind this build cannot write are wrong usage.
    const auto refusedUsage = [](const tulve::Expected<void>& check, bool pointToHelp) {
        if (check)
            return false;
        Complain(check.error().Message);
        if (pointToHelp)
            std::cerr << "Try 'tulve-cli --help' for more information.\n";
        return true;
    };
    if (!options->ChartFile.empty() &&
        refusedUsage(tulve::ChartOutputSupported(options->ChartFile), true))
        return 2;
    if (!options->PlotFile.empty() &&
        refusedUsage(tulve::PlotOutputSupported("--plot", options->PlotFile), true))
        return 2;
    if (!options->SpreadPlotFile.empty() &&
        refusedUsage(tulve::PlotOutputSupported("--spread-plot", options->SpreadPlotFile), true))
        return 2;
    if (!options->StatementPdfFile.empty() && refusedUsage(tulve::StatementPdfSupported(), false))
        return 2;

    // A run delivers everything it was asked for or only a message: a chart
    // target that would be refused stops the run before any work is done,
    // and the chart is written only once standard output has taken the results,
    // so that a failed output leaves an earlier chart as it was.
    for (const std::string* target :
         {&options->ChartFile, &options->PlotFile, &options->SpreadPlotFile}) {
        if (target->empty())
            continue;
        if (const tulve::Expected<void> refusal = tulve::CheckWriteTarget(*target); !refusal) {
            Complain("Cannot write chart file " + tulve::PrintableName(*target) + ": " +
                     refusal.error().Reason);
            return 1;
        }
    }
    if (!options->StatementPdfFile.empty()) {
        if (const tulve::Expected<void> refusal =
                tulve::CheckWriteTarget(options->StatementPdfFile);
            !refusal) {
            Complain("Cannot write " + tulve::PrintableName(options->StatementPdfFile) + ": " +
                     refusal.error().Reason);
            return 1;
        }
    }

    // The values as typed, for the precision check, are summed up as they are
    // read: a design of millions of values needs no second copy of them.
    tulve::TypedValueSums typed;
    tulve::Expected<tulve::NestedDataset> read =
        tulve::ReadProjectFile(options->ProjectFile, &typed);
    if (!read) {
        Complain(read.error().Message);
        return 1;
    }
    tulve::NestedDataset& dataset = read.value();
    if (options->LogScale) {
        if (const auto bad = tulve::FirstNonPositiveValue(dataset)) {
            Complain(options->ProjectFile + ": " + tulve::NonPositiveValueMessage(*bad));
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
    const tulve::PrecisionCheck precision = tulve::CheckPrecision(dataset, results, typed);

    std::optional<tulve::UncertaintyStatement> linear;
    std::optional<tulve::UncertaintyStatement> log;
    if (options->Uncertainty)
        linear = Statement(dataset, *options, tulve::StatementScale::Linear);
    if (options->LogScale)
        log = Statement(dataset, *options, tulve::StatementScale::Log);
    const tulve::UncertaintyStatement* linearStatement = linear ? &*linear : nullptr;
    const tulve::UncertaintyStatement* logStatement = log ? &*log : nullptr;
    std::optional<tulve::SpreadTrend> spread;
    if (options->Uncertainty || !options->SpreadPlotFile.empty())
        spread = tulve::ComputeSpreadTrend(dataset);

    std::string output;
    switch (options->Format) {
    case tulve::OutputFormat::Report:
        output = reportText.str();
        if (linear)
            output += tulve::UncertaintyTable(*linear);
        if (log)
            output += tulve::UncertaintyTable(*log);
        break;
    case tulve::OutputFormat::Json:
        output = tulve::ResultsJson(options->ProjectFile, dataset, options->OutlierFactor, results,
                                    convergence, precision, linearStatement, logStatement,
                                    spread ? &*spread : nullptr);
        break;
    case tulve::OutputFormat::Csv:
        output = tulve::ResultsCsv(results, linearStatement, logStatement);
        break;
    }
    if (const int status = PrintResult(output); status != 0)
        return status;
    const auto failed = [](const tulve::Expected<void>& written) {
        if (written)
            return false;
        Complain(written.error().Message);
        return true;
    };
    if (!options->ChartFile.empty() && failed(tulve::WriteResultsChart(slices, options->ChartFile)))
        return 1;
    if (!options->PlotFile.empty() &&
        failed(tulve::WriteDataPlot(dataset, results, options->PlotFile)))
        return 1;
    if (spread && !options->SpreadPlotFile.empty() &&
        failed(tulve::WriteSpreadPlot(*spread, options->SpreadPlotFile)))
        return 1;
    if (!options->StatementPdfFile.empty() &&
        failed(
            tulve::WriteStatementPdf({linearStatement, logStatement}, options->StatementPdfFile)))
        return 1;
    // Warnings, not failures: the figures are exactly those of the window,
    // which shows the same notices.
    for (const std::string& warning : tulve::RunNoticeParts(convergence, results, precision))
        std::cerr << "tulve-cli: warning: " << warning << "\n";
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    std::ios::sync_with_stdio(false);
#ifdef _WIN32
    // The results are the same bytes as on Linux, LF line ends included, so
    // that a `> out.txt` gives the same file on either system.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
#endif
    // A save cut short by Ctrl+C, a closed terminal or a kill leaves no hidden
    // temporary file beside the chart.
    tulve::TemporaryFileRegistry::RemoveOnSignals();
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    return tulve::RunGuardedMain([&arguments] { return Run(arguments); }, std::cerr);
}
