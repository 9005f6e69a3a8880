/*
 * Works out how the shared open and save dialogs are set up for each file command, and converts
 * the result for the prompt. SetUpFileDialogs carries state from one command to the next: the
 * caller passes in the previous dialogs and keeps the returned ones. DialogRequest then translates
 * one dialog's settings into Qt's form, and WithDefaultExtension completes a chosen path that
 * lacks an extension.
 */
#include "session/FileDialogSettings.h"

#include <QFileInfo>

#include "session/WorkingFolders.h"

namespace tulve {

namespace {

const QString kProjectFilter = QStringLiteral("Project files (*.prj)|*.prj");
const QString kResultsFilter = QStringLiteral("Results files (*.rsl)|*.rsl");

} // namespace

bool ShowsSaveDialog(FileCommand command) noexcept
{
    return command == FileCommand::SaveAs || command == FileCommand::Export;
}

FileDialogs SetUpFileDialogs(FileCommand command, Page tab, const FileDialogs& previous,
                             const QString& workingDir)
{
    // Starting from the previous settings is what makes unset fields persist; a fresh FileDialogs
    // would lose them.
    FileDialogs dialogs = previous;
    // A reference into the copy, so the assignments below change only the dialog this command
    // shows.
    FileDialogSettings& dialog =
        ShowsSaveDialog(command) ? dialogs.SaveDialog1 : dialogs.OpenDialog1;
    const QString projects = WorkingFolders(workingDir).Projects();
    const QString results = WorkingFolders(workingDir).Results();
    switch (command) {
    case FileCommand::SaveAs:
        // Save As replaces all four fields, so nothing from an earlier Export remains in
        // SaveDialog1.
        if (tab == Page::Data)
            dialog = {QStringLiteral("Save Project As"), kProjectFilter, QStringLiteral("PRJ"),
                      projects};
        else if (tab == Page::Results)
            dialog = {QStringLiteral("Save Results As"), kResultsFilter, QStringLiteral("RSL"),
                      results};
        else
            dialog = {QStringLiteral("Save Chart As"), QStringLiteral("Bitmap File (*.bmp)|*.bmp"),
                      QStringLiteral("BMP"), results};
        break;
    case FileCommand::Open:
        if (tab == Page::Data) {
            dialog.Title = QStringLiteral("Open Project");
            dialog.Filter = kProjectFilter;
            dialog.InitialFolder = projects;
        } else if (tab == Page::Results) {
            dialog.Title = QStringLiteral("Open Results");
            dialog.Filter = kResultsFilter;
            dialog.InitialFolder = results;
        } else {
            // InitialFolder is left alone here: after Open on the Results tab, this dialog still
            // starts in the results folder.
            dialog.Title = QStringLiteral("Open Project");
            dialog.Filter = kProjectFilter;
        }
        break;
    case FileCommand::Import:
        dialog.Title = QStringLiteral("Import Project");
        dialog.Filter = QStringLiteral("All Files (*.*)|*.*");
        break;
    case FileCommand::Export:
        dialog.Title = QStringLiteral("Export Project As");
        dialog.Filter = QStringLiteral("Text files (*.txt)|*.txt");
        // The folder stays as the last Save As left it, or empty if there was none.
        dialog.DefaultExtension = QStringLiteral("TXT");
        break;
    }
    return dialogs;
}

FileDialogRequest DialogRequest(const FileDialogSettings& settings, bool save)
{
    FileDialogRequest request;
    request.Title = settings.Title;
    // Every designed description names its pattern already, which is the
    // form Qt reads; "*.*" is Qt's "*", as a name without an extension must
    // show too.
    request.Filter = settings.Filter.section(QLatin1Char('|'), 0, 0);
    // For example, "All Files (*.*)|*.*" is cut at the bar to "All Files (*.*)" and becomes "All
    // Files (*)".
    request.Filter.replace(QStringLiteral("(*.*)"), QStringLiteral("(*)"));
    if (save)
        request.DefaultSuffix = settings.DefaultExtension.toLower();
    request.Directory = settings.InitialFolder;
    request.ConfirmOverwrite = save;
    return request;
}

QString WithDefaultExtension(const QString& path, const QString& extension)
{
    if (extension.isEmpty() || path.isEmpty())
        return path;
    // Only the file name is examined, so a dot in a folder doesn't count: "runs.old/site" with
    // "PRJ" becomes "runs.old/site.prj".
    const QString name = QFileInfo(path).fileName();
    // An inner or leading dot counts as an extension, so "site.v2" is kept. A trailing dot
    // doesn't: "site." gains just "prj". A path ending in a slash has no file name and is returned
    // unchanged.
    if (name.isEmpty() || (name.contains(QLatin1Char('.')) && !name.endsWith(QLatin1Char('.'))))
        return path;
    return path + (path.endsWith(QLatin1Char('.')) ? QString() : QStringLiteral(".")) +
           extension.toLower();
}

} // namespace tulve
