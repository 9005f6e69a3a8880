#pragma once

#include <functional>

#include <QString>

namespace tulve {

// How asking the desktop to open a document went. StartCode is the shell's
// result of the start (above 32 when the opener was started, else an error
// code: 2 no such document, 3 no such folder, 31 no opener); once a started
// opener has ended, ExitStatus is its exit status - for xdg-open 0 opened,
// 1 a wrong command line, 2 no such file, 3 no tool found, 4 the action
// failed. Failure is the system's message for a start that failed.
struct DocumentOpening
{
    int StartCode = 0;
    int ExitStatus = 0;
    QString Failure;

    bool Started() const noexcept { return StartCode > 32; }
    bool operator==(const DocumentOpening&) const = default;
};

// The one way the window starts other programs. The desktop's one starts them
// through the launcher; window tests put a recorder in its place, so that
// nothing is started and every request is seen.
class ProgramStarter
{
public:
    using Finished = std::function<void(const DocumentOpening&)>;

    virtual ~ProgramStarter() = default;

    // Opens `document` with the desktop's default application, with
    // `directory` as its current directory and the folder a relative name is
    // found in. Never waits for the application: `finished` runs on the
    // calling (user-interface) thread once the outcome is known - before this
    // returns when nothing could be started, later when the opener ends - and
    // never after the starter is destroyed.
    virtual void OpenDocument(const QString& document, const QString& directory,
                              Finished finished) = 0;
};

} // namespace tulve
