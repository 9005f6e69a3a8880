#include "cli/ChartOutput.h"

namespace tulve {

// A build without the chart component (TULVE_BUILD_GUI off) analyses only.
bool ChartOutputSupported(const std::string&, std::string& error)
{
    error = "this tulve-cli was built without the chart component, so --chart is not available";
    return false;
}

bool WriteResultsChart(const ChartSlices&, const std::string&, std::string& error)
{
    ChartOutputSupported({}, error);
    return false;
}

bool StatementPdfSupported(std::string& error)
{
    error = "this tulve-cli was built without the chart component, so --statement-pdf is not "
            "available";
    return false;
}

bool WriteStatementPdf(const std::vector<const UncertaintyStatement*>&, const std::string&,
                       std::string& error)
{
    StatementPdfSupported(error);
    return false;
}

bool PlotOutputSupported(const std::string& option, const std::string&, std::string& error)
{
    error =
        "this tulve-cli was built without the chart component, so " + option + " is not available";
    return false;
}

bool WriteDataPlot(const NestedDataset&, const AnalysisResults&, const std::string&,
                   std::string& error)
{
    PlotOutputSupported("--plot", {}, error);
    return false;
}

bool WriteSpreadPlot(const SpreadTrend&, const std::string&, std::string& error)
{
    PlotOutputSupported("--spread-plot", {}, error);
    return false;
}

} // namespace tulve
