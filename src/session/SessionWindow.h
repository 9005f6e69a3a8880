#pragma once

#include <QString>

#include "files/ProjectFile.h"
#include "session/Page.h"

namespace tulve {

struct CommandStates;

// What the project session needs of the window that shows it: the tabs, the
// caption, the enabling of the commands, the dimension spinners, the results
// text and the grid's editor. The main window implements it; the session's
// tests implement it without widgets.
//
// None of these runs a handler of the window: switching the tab does not run
// PageControl1Change, and setting the spinners does not reshape anything.
class SessionWindow
{
public:
    virtual ~SessionWindow() = default;

    virtual Page ActivePage() const = 0;
    // Page::None is not a tab and is ignored: use SetPagesVisible.
    virtual void SetActivePage(Page page) = 0;
    // Shows or hides all three tabs; hidden, no page is active.
    virtual void SetPagesVisible(bool visible) = 0;
    virtual void SetCaption(const QString& caption) = 0;
    virtual void ApplyCommandStates(const CommandStates& states) = 0;

    // The positions of the sites, samples and analyses spinners.
    virtual ProjectDimensions SpinnerPositions() const = 0;
    virtual void SetSpinnerPositions(const ProjectDimensions& positions) = 0;

    // The Results tab's text, lines joined by "\n".
    virtual QString ResultsText() const = 0;
    virtual void SetResultsText(const QString& text) = 0;

    // Ends the edits in progress of a grid cell and of the dimension
    // spinners, so the cell holds what was typed and the design has the
    // dimensions typed; a spinner text that cannot be applied is put back to
    // the spinner's position. Every command that reads the grid calls it first.
    virtual void FinishGridEditing() = 0;
    // Makes a grid cell the current one and scrolls it into view.
    virtual void ShowGridCell(int column, int row) = 0;
    // A line on the Chart tab saying why it shows no pie; empty for none.
    virtual void SetChartNote(const QString& note) { static_cast<void>(note); }
};

} // namespace tulve
