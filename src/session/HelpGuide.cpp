/*
 * Picks the copy of the guide to open and later puts the outcome of that opening into words.
 * LocateHelpGuide looks at the disk and may answer with a bare name; HelpOpeningMessage gives such
 * a name its folder again, so both calls need the same working folder. Neither starts a program or
 * shows anything: the texts go back to the caller.
 */
#include "session/HelpGuide.h"

#include <QDir>
#include <QFileInfo>

namespace tulve {

namespace {

QString Shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// The guide as the user would look for it.
QString GuidePath(const QString& guide, const QString& workingDir)
{
    // A bare name opened in "/home/a" is shown as "/home/a/TulveHelp.pdf"; an installed guide
    // already carries its full path.
    return Shown(QFileInfo(guide).isAbsolute() ? guide : workingDir + QLatin1Char('/') + guide);
}

} // namespace

QString LocateHelpGuide(const QString& workingDir, const QString& installedDir)
{
    const QString name = QLatin1String(kHelpGuideName);
    if (QFileInfo::exists(workingDir + QLatin1Char('/') + name))
        return name;
    // An empty folder has to be skipped: QDir takes an empty path as the current directory, which
    // would then be searched instead.
    if (!installedDir.isEmpty()) {
        const QString installed = QDir(installedDir).absoluteFilePath(name);
        if (QFileInfo(installed).isFile())
            return installed;
    }
    return name;
}

QString InstalledDataFolder(const QString& programFolder)
{
    // Works on the text alone, so "/usr/bin" gives "/usr/share/tulve" whether or not that folder
    // exists.
    return QDir::cleanPath(programFolder + QStringLiteral("/../share/tulve"));
}

QString HelpOpeningMessage(const DocumentOpening& opening, const QString& guide,
                           const QString& workingDir)
{
    const QString path = GuidePath(guide, workingDir);
    const QString missing =
        QStringLiteral("The user guide \"%1\" was not found. Start TULVE from the desktop menu, "
                       "which puts the guide into your TULVE folder, or copy TulveHelp.pdf into "
                       "the folder TULVE was started in.")
            .arg(path);
    // The start is judged before the exit status, whose default of 0 would otherwise make a failed
    // start look like a guide that was shown.
    if (!opening.Started()) {
        switch (opening.StartCode) {
        case 2:
            return missing;
        case 3:
            return QStringLiteral("The user guide cannot be opened: the working folder \"%1\" "
                                  "no longer exists.")
                .arg(Shown(workingDir));
        case 31:
            return QStringLiteral("The user guide cannot be opened: xdg-open, which opens it in "
                                  "your PDF viewer, was not found (%1). Install the package "
                                  "xdg-utils.")
                .arg(opening.Failure);
        default:
            return QStringLiteral("The user guide \"%1\" cannot be opened: %2.")
                .arg(path, opening.Failure);
        }
    }
    switch (opening.ExitStatus) {
    case 0:
        return {};
    case 2:
        return missing;
    case 3:
        return QStringLiteral("No program to show PDF files was found, so the user guide \"%1\" "
                              "cannot be shown. Install a PDF viewer (for instance Evince or "
                              "Okular) and choose Help again.")
            .arg(path);
    case 4:
        return QStringLiteral("Your PDF viewer could not open the user guide \"%1\".").arg(path);
    // Status 1 ends up here, like every other status without a text of its own.
    default:
        return QStringLiteral("The user guide \"%1\" could not be opened: xdg-open ended with "
                              "status %2.")
            .arg(path)
            .arg(opening.ExitStatus);
    }
}

} // namespace tulve
