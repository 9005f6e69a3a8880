/*
 * Starts the desktop's opener for a document and reports the outcome through the caller's
 * callback. A failed start is reported at once, inside OpenDocument; otherwise a wait on the
 * process posts the report to the application's thread when it ends. The starter's m_alive token
 * links the two stages, so a report that arrives after the starter is gone is dropped.
 */
#include "session/DesktopProgramStarter.h"

#include <cerrno>
#include <utility>

#include <QCoreApplication>
#include <QFile>
#include <QMetaObject>

#include "launcher/ExeTls.h"

namespace tulve {

namespace {

std::string ToSystem(const QString& text)
{
    return QFile::encodeName(text).toStdString();
}

// Queued onto the application's thread. A waiting thread that outlives the
// application object drops its event.
void PostToApplication(std::function<void()> event)
{
    if (QCoreApplication* application = QCoreApplication::instance())
        QMetaObject::invokeMethod(application, std::move(event), Qt::QueuedConnection);
}

} // namespace

DesktopProgramStarter::DesktopProgramStarter() : m_alive(std::make_shared<int>(0)) {}

DesktopProgramStarter::~DesktopProgramStarter() = default;

void DesktopProgramStarter::OpenDocument(const QString& document, const QString& directory,
                                         Finished finished)
{
    ExecuteFileResult result =
        ExecuteFileProcess(ToSystem(document), {}, ToSystem(directory), kShow);
    DocumentOpening opening;
    opening.StartCode = result.Code;
    if (!opening.Started()) {
        // With no association the message names the opener, otherwise the document.
        const std::string name =
            result.Code == kShellNoAssociation ? kDocumentOpener : ToSystem(document);
        // A failure without a system error code (0) is worded as ENOENT.
        opening.Failure = QString::fromLocal8Bit(
            SysErrorMessageParam(result.SystemError != 0 ? result.SystemError : ENOENT, name));
        if (finished)
            finished(opening);
        return;
    }
    const ProcessHandle process = result.Process;
    WaitForApp(
        process,
        [alive = std::weak_ptr<int>(m_alive), process, opening, finished = std::move(finished)] {
            // The weak pointer doesn't keep the token alive, so it expires with the starter and
            // the callback is then skipped.
            if (alive.expired() || !finished)
                return;
            // The lambda isn't mutable, so its captured opening is const and the status goes into
            // a copy.
            DocumentOpening ended = opening;
            // An exit status that can't be had is reported as 0.
            ended.ExitStatus = process.ExitStatus().value_or(0);
            finished(ended);
        },
        PostToApplication);
}

} // namespace tulve
