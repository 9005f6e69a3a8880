#pragma once

#include <memory>

#include "session/ProgramStarter.h"

namespace tulve {

// The ProgramStarter of the running program: documents open through the
// launcher's ExecuteFile (xdg-open), and the opener's exit status is learned
// by a waiting thread (WaitForApp) whose event is posted to the Qt
// application's thread. Needs a QCoreApplication for that.
class DesktopProgramStarter : public ProgramStarter
{
public:
    DesktopProgramStarter();
    ~DesktopProgramStarter() override;

    void OpenDocument(const QString& document, const QString& directory,
                      Finished finished) override;

private:
    // Events posted by waiting threads run only while this lives.
    std::shared_ptr<int> m_alive;
};

} // namespace tulve
