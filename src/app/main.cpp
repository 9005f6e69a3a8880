// TULVE's window program. Start-up runs in the designed order: the
// application, the splash window painted at once, the main window (whose
// creation does the rest of the set-up), the About box created hidden, then
// the event loop.

#include <exception>
#include <memory>

#include <QApplication>
#include <QIcon>

#include "app/QtPrompts.h"
#include "app/TAboutBox.h"
#include "app/TMainForm.h"
#include "app/TSplashForm.h"

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    application.setApplicationName(QStringLiteral("TULVE"));
    application.setApplicationVersion(QStringLiteral("1.01"));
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
