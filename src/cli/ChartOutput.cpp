/*
 * Draws charts and uncertainty statements without a window and writes them to files for the
 * command line. The functions ending in Supported draw nothing and only say whether an output is
 * possible. Each writing function first makes sure that a GUI application object exists, then
 * draws, and reports a failure as a FileError that carries the path. An application object made
 * here lasts only until the function that asked for it returns.
 */
#include "cli/ChartOutput.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <ostream>

#include <QGuiApplication>

#include "chart/ChartExport.h"
#include "chart/DataPlot.h"
#include "chart/DataPlotRenderer.h"
#include "chart/PieChart.h"
#include "chart/ResultsChart.h"
#include "chart/SpreadPlotRenderer.h"
#include "chart/StatementDocument.h"
#include "files/AtomicFileWrite.h"

namespace tulve {

namespace {

// Qt's start-up chatter (a missing runtime folder, say) is no business of a
// command-line tool's standard error; real failures still get through.
void QuietMessages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    // Debug, info and warning messages are dropped.
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "tulve-cli: %s\n", qPrintable(message));
}

// A failure of `path` worded as `message`.
FileError Failure(const std::string& path, std::string message)
{
    FileError error;
    error.File = path;
    error.Message = std::move(message);
    return error;
}

// The chart component's exporters report a bool and a sentence.
Expected<void> Exported(bool exported, const std::string& path, std::string message)
{
    if (exported)
        return {};
    return Failure(path, std::move(message));
}

} // namespace

Expected<void> ChartOutputSupported(const std::string& path)
{
    if (ChartFileFormatFor(QString::fromStdString(path)))
        return {};
    return Failure(path, "--chart writes .bmp, .png or .svg files, not \"" + path + "\"");
}

// Fonts need a GUI application object; the command line needs no display, so
// it draws on the offscreen platform unless the caller chose another. Null
// when one exists already.
std::unique_ptr<QGuiApplication> GuiApplication()
{
    if (QGuiApplication::instance())
        return nullptr;
    // Qt picks its platform plugin while the application object is constructed, so the variable
    // has to be set before that.
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // QGuiApplication keeps a reference to argc and uses argv throughout its life, which outlasts
    // this call, so both need static storage.
    static int argc = 1;
    static char name[] = "tulve-cli";
    static char* argv[] = {name, nullptr};
    // Installed before the construction so that start-up messages already pass through it. The
    // handler applies to the whole process and stays installed after the application object is
    // gone.
    qInstallMessageHandler(QuietMessages);
    return std::make_unique<QGuiApplication>(argc, argv);
}

Expected<void> WriteResultsChart(const ChartSlices& slices, const std::string& path)
{
    // Declared ahead of the chart because locals are destroyed in reverse order: the chart goes
    // first, while the application object still exists.
    const std::unique_ptr<QGuiApplication> application = GuiApplication();
    const std::unique_ptr<PieChart> chart = MakeResultsChart(slices);
    std::string error;
    const bool exported = ExportChart(*chart, std::filesystem::path(path), kChartTabSize, &error);
    return Exported(exported, path, error);
}

Expected<void> PlotOutputSupported(const std::string& option, const std::string& path)
{
    if (ChartFileFormatFor(QString::fromStdString(path)))
        return {};
    return Failure(path, option + " writes .bmp, .png or .svg files, not \"" + path + "\"");
}

Expected<void> WriteDataPlot(const NestedDataset& dataset, const AnalysisResults& results,
                             const std::string& path)
{
    const std::unique_ptr<QGuiApplication> application = GuiApplication();
    std::string error;
    const bool exported =
        ExportDataPlot(MakeDataPlot(dataset, results), std::filesystem::path(path), &error);
    return Exported(exported, path, error);
}

Expected<void> WriteSpreadPlot(const SpreadTrend& trend, const std::string& path)
{
    const std::unique_ptr<QGuiApplication> application = GuiApplication();
    std::string error;
    const bool exported = ExportSpreadPlot(trend, std::filesystem::path(path), &error);
    return Exported(exported, path, error);
}

Expected<void> StatementPdfSupported()
{
    // Being built with this implementation is the whole condition; there is no path whose format
    // could be refused.
    return {};
}

Expected<void> WriteStatementPdf(const std::vector<const UncertaintyStatement*>& statements,
                                 const std::string& path)
{
    const std::unique_ptr<QGuiApplication> application = GuiApplication();
    std::vector<StatementDocumentPart> parts;
    // One part for each statement, in the caller's order.
    for (const UncertaintyStatement* statement : statements)
        parts.push_back({statement});
    const QByteArray pdf = StatementPdf(parts, QStringLiteral("Uncertainty Statement"));
    // An empty result is how a failed rendering shows here. Testing it before the write leaves a
    // file already at `path` untouched.
    if (pdf.isEmpty())
        return Failure(path, "cannot make the statement's PDF for " + path);
    // The document is complete in memory before the writing starts. The lambda borrows `pdf`, so
    // it must run before this function returns. The size is passed explicitly because a PDF can
    // contain zero bytes.
    return WriteFileAtomically(std::filesystem::path(path), [&pdf](std::ostream& out) {
        out.write(pdf.constData(), pdf.size());
    });
}

} // namespace tulve
