#pragma once

#include <QList>
#include <QString>

#include "session/ProgramStarter.h"

namespace tulve {

// A program starter that starts nothing: it records each request, and the
// test decides later how the opening went.
class RecordingStarter : public ProgramStarter
{
public:
    struct Request
    {
        QString Document;
        QString Directory;
        Finished Done;
    };

    void OpenDocument(const QString& document, const QString& directory, Finished finished) override
    {
        m_requests.append({document, directory, std::move(finished)});
    }

    const QList<Request>& Requests() const { return m_requests; }
    // Reports `opening` for the latest request, as the desktop would.
    void Finish(const DocumentOpening& opening) { m_requests.constLast().Done(opening); }

private:
    QList<Request> m_requests;
};

} // namespace tulve
