/*
 * Implements the chart output functions for a build that cannot draw: each returns a failure
 * naming the command-line option concerned, so callers can use the same interface in either build.
 * Paths and data are ignored, and nothing is written.
 */
#include "cli/ChartOutput.h"

namespace tulve {

// A build without the chart component (TULVE_BUILD_GUI off) analyses only.

namespace {

FileError NotAvailable(const std::string& option)
{
    // File keeps its default, since the failure concerns the build and not a particular path.
    FileError error;
    error.Message =
        "this tulve-cli was built without the chart component, so " + option + " is not available";
    return error;
}

} // namespace

Expected<void> ChartOutputSupported(const std::string&)
{
    return NotAvailable("--chart");
}

Expected<void> WriteResultsChart(const ChartSlices&, const std::string&)
{
    return NotAvailable("--chart");
}

Expected<void> StatementPdfSupported()
{
    return NotAvailable("--statement-pdf");
}

Expected<void> WriteStatementPdf(const std::vector<const UncertaintyStatement*>&,
                                 const std::string&)
{
    return NotAvailable("--statement-pdf");
}

Expected<void> PlotOutputSupported(const std::string& option, const std::string&)
{
    // The option comes from the caller, because nothing else here tells which plot was asked for.
    return NotAvailable(option);
}

Expected<void> WriteDataPlot(const NestedDataset&, const AnalysisResults&, const std::string&)
{
    return NotAvailable("--plot");
}

Expected<void> WriteSpreadPlot(const SpreadTrend&, const std::string&)
{
    return NotAvailable("--spread-plot");
}

} // namespace tulve
