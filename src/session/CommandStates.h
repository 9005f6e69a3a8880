#pragma once

#include <span>

#include "session/Page.h"

namespace tulve {

// What the enabled state of the window's commands depends on: the active tab
// (None in the closed state), whether a model is open (working) or closed, and
// whether Run is available (a run disables it until the Data tab is shown
// again or New starts a model).
struct CommandContext
{
    Page ActivePage = Page::Data;
    bool Working = true;
    bool RunAvailable = true;

    bool operator==(const CommandContext&) const = default;
};

// The enabled state of every menu item and tool button of the main window,
// under their designed names. ToolBar2Separators stands for the three
// separators of the command tool bar.
struct CommandStates
{
    bool FileNew = true;
    bool FileOpen = true;
    bool FileSave = true;
    bool FileSaveAs = true;
    bool FilePrintSetup = true;
    bool FilePrint = true;
    bool FileClose = true;
    bool FileExit = true;
    bool EditUndo = true;
    bool EditCut = true;
    bool EditCopy = true;
    bool EditPaste = true;
    bool EditSelectAll = true;
    bool RunRun = true;
    bool ToolsImport = true;
    bool ToolsExport = true;
    bool ToolsChartOptions = true;
    bool ToolsDataPlot = true;
    bool SetProportionofOutliers1 = true;
    bool ToolsUncertaintyStatement = true;
    bool HelpContents = true;
    bool HelpAbout = true;

    bool FileNewButton = true;
    bool FileOpenButton = true;
    bool CloseButton = true;
    bool FileSaveButton = true;
    bool FilePrintButton = true;
    bool RunButton = true;
    bool ChartOptionsButton = true;
    bool HelpButton = true;
    bool ToolBar2Separators = true;

    bool operator==(const CommandStates&) const = default;
};

// One member of CommandStates under the name of the menu item or tool button
// it enables.
struct CommandField
{
    const char* Name;
    bool CommandStates::*State;
};

// Every member of CommandStates, in the order they are declared, so that a
// test can walk the window's commands by name.
std::span<const CommandField> CommandFields() noexcept;

// The tab enabling table of the working state and the closed state's
// enabling. In the working state every tab but Data and Results (no tab
// included) takes the Chart tab's column; the Run menu item follows the Run
// button. The closed state leaves only New, Open, About, Exit, the outlier
// factor and the Help button enabled. The uncertainty statement and the data
// plot belong to an open model and are enabled in every tab of the working
// state.
CommandStates EnabledCommands(const CommandContext& context) noexcept;

} // namespace tulve
