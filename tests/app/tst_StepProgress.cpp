// The window's progress for a long step: nothing for a quick one; a dialog
// with Cancel for a long one, while the window's events go on.

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

#include <QApplication>
#include <QProgressDialog>
#include <QTest>
#include <QTimer>

#include "app/QtPrompts.h"
#include "session/BackgroundStep.h"

using tulve::BackgroundStep;

namespace {

QProgressDialog* ShownProgress()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* progress = qobject_cast<QProgressDialog*>(widget);
            progress && progress->isVisible())
            return progress;
    return nullptr;
}

} // namespace

class TestStepProgress : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void QuickStepShowsNothing();
    void LongStepOffersCancel();
    void WhatAStepThrowsReachesTheCommand();
};

void TestStepProgress::QuickStepShowsNothing()
{
    tulve::QtPrompts prompts;
    bool ran = false;
    BackgroundStep step([&](const BackgroundStep&) { ran = true; });
    QVERIFY(prompts.AwaitStep(QStringLiteral("Opening quick.prj"), step));
    step.Wait();
    QVERIFY(ran);
    QVERIFY(ShownProgress() == nullptr);
}

void TestStepProgress::LongStepOffersCancel()
{
    tulve::QtPrompts prompts;
    std::atomic<bool> stopped = false;
    BackgroundStep step([&](const BackgroundStep& running) {
        while (!running.CancelRequested())
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        stopped = true;
    });
    // The user, looking at the window: once the progress shows, Cancel.
    QString shown;
    int ticks = 0;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        ++ticks;
        if (QProgressDialog* progress = ShownProgress()) {
            shown = progress->labelText();
            progress->cancel();
        }
    });
    user.start(50);
    QVERIFY(!prompts.AwaitStep(QStringLiteral("Opening survey.prj"), step));
    user.stop();
    QCOMPARE(shown, QStringLiteral("Opening survey.prj"));
    // The window's own events went on while the step ran.
    QVERIFY(ticks > 1);
    QVERIFY(step.CancelRequested());
    step.Wait();
    QVERIFY(stopped);
    QTRY_VERIFY(ShownProgress() == nullptr);
}

void TestStepProgress::WhatAStepThrowsReachesTheCommand()
{
    tulve::QtPrompts prompts;
    BackgroundStep step([](const BackgroundStep&) { throw std::runtime_error("disk full"); });
    QVERIFY(prompts.AwaitStep(QStringLiteral("Saving survey.prj"), step));
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, step.Wait());
}

QTEST_MAIN(TestStepProgress)
#include "tst_StepProgress.moc"
