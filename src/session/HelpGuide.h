#pragma once

#include <QString>

#include "session/ProgramStarter.h"

namespace tulve {

// The user guide that the Help command opens, and what the user is told when
// it cannot be shown. On Windows the shell itself tells the user that the
// viewer or the document is missing; xdg-open only sets its exit status, so
// TULVE says it in the shell's place.

inline constexpr const char* kHelpGuideName = "TulveHelp.pdf";

// The guide to open, with `workingDir` as the viewer's directory: the guide in
// the working folder, by its bare name as the designed command gives it;
// failing that the one installed in `installedDir`, as a full path; failing
// both the bare name, for the opener to report missing.
QString LocateHelpGuide(const QString& workingDir, const QString& installedDir);

// Where an installed TULVE keeps the guide: share/tulve beside the program's
// bin folder.
QString InstalledDataFolder(const QString& programFolder);

// The message for an opening of `guide` in `workingDir` that did not show the
// guide; empty when it did.
QString HelpOpeningMessage(const DocumentOpening& opening, const QString& guide,
                           const QString& workingDir);

} // namespace tulve
