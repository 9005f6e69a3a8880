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

} // namespace tulve
