/*
 * Derives the enabled state of the main window's commands from the context alone, so equal
 * contexts give equal results and nothing is remembered between calls. EnabledCommands starts with
 * every flag on, then either switches off the closed state's set and returns, or sets the flags
 * that depend on the active page. CommandFields exposes the same flags by name through a static
 * table of member pointers, so a caller can read a computed CommandStates in a loop.
 */
#include "session/CommandStates.h"

namespace tulve {

namespace {

// Kept by hand in step with the struct: a member added to CommandStates without an entry here
// compiles, but a walk through CommandFields misses it.
const CommandField kFields[] = {
    {"FileNew", &CommandStates::FileNew},
    {"FileOpen", &CommandStates::FileOpen},
    {"FileSave", &CommandStates::FileSave},
    {"FileSaveAs", &CommandStates::FileSaveAs},
    {"FilePrintSetup", &CommandStates::FilePrintSetup},
    {"FilePrint", &CommandStates::FilePrint},
    {"FileClose", &CommandStates::FileClose},
    {"FileExit", &CommandStates::FileExit},
    {"EditUndo", &CommandStates::EditUndo},
    {"EditCut", &CommandStates::EditCut},
    {"EditCopy", &CommandStates::EditCopy},
    {"EditPaste", &CommandStates::EditPaste},
    {"EditSelectAll", &CommandStates::EditSelectAll},
    {"RunRun", &CommandStates::RunRun},
    {"ToolsImport", &CommandStates::ToolsImport},
    {"ToolsExport", &CommandStates::ToolsExport},
    {"ToolsChartOptions", &CommandStates::ToolsChartOptions},
    {"ToolsDataPlot", &CommandStates::ToolsDataPlot},
    {"SetProportionofOutliers1", &CommandStates::SetProportionofOutliers1},
    {"ToolsUncertaintyStatement", &CommandStates::ToolsUncertaintyStatement},
    {"HelpContents", &CommandStates::HelpContents},
    {"HelpAbout", &CommandStates::HelpAbout},
    {"FileNewButton", &CommandStates::FileNewButton},
    {"FileOpenButton", &CommandStates::FileOpenButton},
    {"CloseButton", &CommandStates::CloseButton},
    {"FileSaveButton", &CommandStates::FileSaveButton},
    {"FilePrintButton", &CommandStates::FilePrintButton},
    {"RunButton", &CommandStates::RunButton},
    {"ChartOptionsButton", &CommandStates::ChartOptionsButton},
    {"HelpButton", &CommandStates::HelpButton},
    {"ToolBar2Separators", &CommandStates::ToolBar2Separators},
};

} // namespace

std::span<const CommandField> CommandFields() noexcept
{
    return kFields;
}

CommandStates EnabledCommands(const CommandContext& context) noexcept
{
    CommandStates states;
    // Returns before the page rules, so ActivePage and RunAvailable have no effect while no model
    // is open.
    if (!context.Working) {
        // Close disables the project's commands and leaves the Help button
        // alone, although it disables the Help menu item.
        states.FileSave = states.FileSaveAs = states.FilePrintSetup = states.FilePrint = false;
        states.FileClose = false;
        states.EditUndo = states.EditCut = states.EditCopy = states.EditPaste = false;
        states.EditSelectAll = false;
        states.RunRun = states.RunButton = false;
        states.ToolsImport = states.ToolsExport = false;
        states.ToolsChartOptions = states.ChartOptionsButton = false;
        states.ToolsUncertaintyStatement = false;
        states.ToolsDataPlot = false;
        states.HelpContents = false;
        states.CloseButton = states.FileSaveButton = states.FilePrintButton = false;
        states.ToolBar2Separators = false;
        return states;
    }

    const bool data = context.ActivePage == Page::Data;
    const bool results = context.ActivePage == Page::Results;
    // Defined as the remainder, so Page::None also lands here and disables FileOpen while enabling
    // the chart options.
    const bool chart = !data && !results;
    states.FilePrint = states.FilePrintSetup = states.FilePrintButton = !data;
    states.EditUndo = states.EditCut = states.EditCopy = states.EditPaste = results;
    states.EditSelectAll = results;
    states.ToolsImport = states.ToolsExport = data;
    states.FileOpen = states.FileOpenButton = !chart;
    states.ToolsChartOptions = states.ChartOptionsButton = chart;
    // The Data page enables Run even when RunAvailable is false; on other pages the flag decides.
    states.RunButton = states.RunRun = data || context.RunAvailable;
    return states;
}

} // namespace tulve
