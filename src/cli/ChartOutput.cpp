#include "cli/ChartOutput.h"

#include "chart/ChartExport.h"
#include "chart/DataPlot.h"
#include "chart/DataPlotRenderer.h"
#include "chart/PieChart.h"
#include "chart/ResultsChart.h"
#include "chart/SpreadPlotRenderer.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace tulve {

namespace {

// Qt's start-up chatter (a missing runtime folder, say) is no business of a
// command-line tool's standard error; real failures still get through.
void QuietMessages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "tulve-cli: %s\n", qPrintable(message));
}

// Fonts need a GUI application object; the command line needs no display,
// so it draws on the offscreen platform unless the caller chose another.
std::unique_ptr<QGuiApplication> GuiApplication()
{
    std::unique_ptr<QGuiApplication> application;
    if (!QGuiApplication::instance()) {
        if (std::getenv("QT_QPA_PLATFORM") == nullptr)
            qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "tulve-cli";
        static char* argv[] = {name, nullptr};
        qInstallMessageHandler(QuietMessages);
        application = std::make_unique<QGuiApplication>(argc, argv);
    }
    return application;
}

} // namespace

bool ChartOutputSupported(const std::string& path, std::string& error)
{
    if (ChartFileFormatFor(QString::fromStdString(path)))
        return true;
    error = "--chart writes .bmp, .png or .svg files, not \"" + path + "\"";
    return false;
}

bool WriteResultsChart(const ChartSlices& slices, const std::string& path, std::string& error)
{
    const std::unique_ptr<QGuiApplication> application = GuiApplication();
    const std::unique_ptr<PieChart> chart = MakeResultsChart(slices);
    return ExportChart(*chart, std::filesystem::path(path), kChartTabSize, &error);
}

bool PlotOutputSupported(const std::string& option, const std::string& path, std::string& error)
{
    if (ChartFileFormatFor(QString::fromStdString(path)))
        return true;
    error = option + " writes .bmp, .png or .svg files, not \"" + path + "\"";
    return false;
}

bool WriteDataPlot(const NestedDataset& dataset, const AnalysisResults& results,
                   const std::string& path, std::string& error)
{
    const std::unique_ptr<QGuiApplication> application = GuiApplication();
    return ExportDataPlot(MakeDataPlot(dataset, results), std::filesystem::path(path), &error);
}

bool WriteSpreadPlot(const SpreadTrend& trend, const std::string& path, std::string& error)
{
    const std::unique_ptr<QGuiApplication> application = GuiApplication();
    return ExportSpreadPlot(trend, std::filesystem::path(path), &error);
}

} // namespace tulve
