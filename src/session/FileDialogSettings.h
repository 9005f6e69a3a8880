#pragma once

#include <QString>

#include "session/Page.h"
#include "session/Prompts.h"

namespace tulve {

// The file commands that show one of the two shared file dialogs.
enum class FileCommand
{
    Open,   // OpenDialog1
    SaveAs, // SaveDialog1
    Import, // OpenDialog1
    Export  // SaveDialog1
};

// What a command sets on a shared dialog before showing it. Filter is in the
// designed form, a description and a pattern joined by "|"; InitialFolder is a
// full path, empty while no command has set one.
struct FileDialogSettings
{
    QString Title;
    QString Filter;
    QString DefaultExtension;
    QString InitialFolder;

    bool operator==(const FileDialogSettings&) const = default;
};

// The two shared dialogs: what a command does not set keeps the value the last
// command left, so each command's settings depend on the ones before.
struct FileDialogs
{
    FileDialogSettings OpenDialog1;
    FileDialogSettings SaveDialog1;

    bool operator==(const FileDialogs&) const = default;
};

// Whether the command shows SaveDialog1 (otherwise OpenDialog1).
bool ShowsSaveDialog(FileCommand command) noexcept;

// The dialogs as `command` on `tab` leaves them, from `previous`: the title, the
// filter and, where the command sets them, the default extension and the
// initial folder (below `workingDir`) of the dialog it shows; the other dialog
// is untouched. Open on any tab but Data and Results (no tab included) is the
// closed state's Open Project; Save As on any tab but Data and Results saves
// the chart. Import and Export set the same on every tab (their callers show
// them on the Data tab only). OpenDialog1 never gets a default extension.
FileDialogs SetUpFileDialogs(FileCommand command, Page tab, const FileDialogs& previous,
                             const QString& workingDir);

// The prompt's request for a dialog with these settings: Qt's name filter from
// the description, the default extension in lower case (file names are case
// sensitive here, and the filters' patterns are lower case), the initial folder.
FileDialogRequest DialogRequest(const FileDialogSettings& settings, bool save);

// `path` with "." and the lower-cased `extension` appended when its file name
// has no extension of its own; unchanged otherwise or for an empty extension.
QString WithDefaultExtension(const QString& path, const QString& extension);

} // namespace tulve
