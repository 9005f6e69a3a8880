// TULVE's window program. Start-up runs in the designed order: the
// application, the splash window painted at once, the main window (whose
// creation does the rest of the set-up), the About box created hidden, then
// the event loop.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <QApplication>
#include <QIcon>

#include "app/QtPrompts.h"
#include "app/TAboutBox.h"
#include "app/TMainForm.h"
#include "app/TSplashForm.h"
#include "files/TemporaryFileRegistry.h"

namespace {

// Writes `text` to standard output; the status of the answer.
int Answer(std::string_view text)
{
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() ||
        std::fflush(stdout) != 0) {
        std::fprintf(stderr, "tulve: cannot write to standard output: %s\n", std::strerror(errno));
        return 1;
    }
    return 0;
}

// The window reads no argument, but --version and --help: both answer on
// standard output without a window, so that they work without a display.
std::optional<int> AnswerArguments(int argc, char** argv)
{
    const std::string_view version = "tulve " TULVE_VERSION "\n";
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--version")
            return Answer(version);
        if (argument == "--help")
            return Answer(std::string(version) +
                          "Usage: tulve [--help | --version]\n"
                          "\n"
                          "TULVE's window: the robust analysis of variance of a balanced nested\n"
                          "design. It works in the current folder (its Projects and Results\n"
                          "folders, the user guide TulveHelp.pdf and the clip Tav.avi); from the\n"
                          "desktop menu, tulve-start starts it in ~/TULVE. tulve-cli analyses\n"
                          "project files without the window.\n"
                          "\n"
                          "  --help     show this text\n"
                          "  --version  show the program's name and version\n");
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char** argv)
{
    if (const std::optional<int> answered = AnswerArguments(argc, argv))
        return *answered;
    // A save cut short by a closed session or a kill leaves no hidden
    // temporary file beside the file it was replacing.
    tulve::TemporaryFileRegistry::RemoveOnSignals();

    QApplication application(argc, argv);
    application.setApplicationName(QStringLiteral("TULVE"));
    application.setApplicationVersion(QStringLiteral(TULVE_VERSION));
    application.setWindowIcon(QIcon(QStringLiteral(":/icons/tulve.svg")));

    QString failure;
    try {
        // The splash window frees itself on its first timer tick.
        auto* splash = new TSplashForm;
        splash->ShowAndPaint();

        TMainForm mainForm;
        TAboutBox aboutBox(&mainForm);
        mainForm.SetAboutBox(&aboutBox);
        mainForm.show();
        // Without a window manager to keep it on top, the window shown last
        // would cover the splash.
        splash->raise();
        return application.exec();
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    } catch (...) {
        failure = QStringLiteral("TULVE could not start.");
    }
    tulve::QtPrompts().Error(failure);
    return 1;
}
