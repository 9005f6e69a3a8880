#pragma once

#include <QString>

namespace tulve {

// The folders and files TULVE keeps below its working folder (the current
// directory when the window starts, without a trailing separator): every path
// below it is joined here, so that they all agree on the names and the
// separator. Holds a copy of the working folder; never touches the disk.
class WorkingFolders
{
public:
    explicit WorkingFolders(QString workingDir) : m_workingDir(std::move(workingDir)) {}

    // Where results, reports, charts and printed PDFs are offered.
    QString Results() const { return Below(QStringLiteral("Results")); }
    // Where project files are offered.
    QString Projects() const { return Below(QStringLiteral("Projects")); }
    // The report every Run rewrites.
    QString Report() const { return Below(QStringLiteral("Results/Results.txt")); }
    // The start-up clip, which need not be there.
    QString Clip() const { return Below(QStringLiteral("Tav.avi")); }

private:
    QString Below(const QString& relative) const { return m_workingDir + u'/' + relative; }

    QString m_workingDir;
};

} // namespace tulve
