// The start-up animation area: loading, looping, timing and placing a clip.

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

#include "AviFixture.h"
#include "app/ClipPlayer.h"

using namespace avi_fixture;
using tulve::ClipPlayer;

namespace {

// Grabbing renders the widget, so the tests compare what it paints rather than its stored frame.
QRgb ShownColourAt(ClipPlayer& player, QPoint at)
{
    return player.grab().toImage().pixel(at);
}

} // namespace

class ClipPlayerTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void PlayerLoadFailureLeavesAreaEmpty();
    void PlayerLoopsThroughFramesUntilStopped();
    void PlayerInterval_data();
    void PlayerInterval();
    void PlayerCentresClipOnWhite();
};

void ClipPlayerTest::PlayerLoadFailureLeavesAreaEmpty()
{
    ClipPlayer player;
    // A clip is set first so that the failed load has something to clear; an empty player would
    // pass the checks below anyway.
    player.SetClip(ThreeColourClip(3, 2, 100000));
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("Tav.avi"));
    QString error;
    QVERIFY(!player.Load(missing, &error));
    QVERIFY2(error.contains(missing), qPrintable(error));
    QCOMPARE(player.FrameCount(), 0);
    QVERIFY(player.pixmap().isNull());
    player.Start();
    QVERIFY(!player.IsPlaying());
}

void ClipPlayerTest::PlayerLoopsThroughFramesUntilStopped()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("clip.avi"));
    {
        // The inner block destroys the QFile at its end, which closes it and flushes the bytes
        // before the player reads the same path.
        AviFixture fixture;
        fixture.Frames.clear();
        // Each frame is two rows of three pixels, all with one palette index, so a single pixel
        // identifies the frame.
        for (char index : {0, 1, 3})
            fixture.Frames.append(Dib8(QList<QByteArray>(2, QByteArray(3, index))));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(fixture.Write());
    }
    ClipPlayer player;
    player.resize(3, 2);
    QString error;
    QVERIFY2(player.Load(path, &error), qPrintable(error));
    QCOMPARE(player.FrameCount(), 3);
    QCOMPARE(player.CurrentFrame(), 0);
    QVERIFY(!player.IsPlaying());

    player.Start();
    QVERIFY(player.IsPlaying());
    QList<QRgb> shown{ShownColourAt(player, {1, 1})};
    // Advance is called directly, so the order of frames doesn't depend on real time. Four ticks
    // over three frames go 0, 1, 2, 0, 1, which covers the wrap.
    for (int tick = 0; tick < 4; ++tick) {
        player.Advance();
        shown.append(ShownColourAt(player, {1, 1}));
    }
    QCOMPARE(shown, (QList<QRgb>{kWhite, kRed, kBlue, kWhite, kRed}));
    player.Stop();
    QVERIFY(!player.IsPlaying());

    // Playing again gives the second load a running clip to stop.
    player.Start();
    QVERIFY(player.Load(path));
    QVERIFY2(!player.IsPlaying(), "loading stops the old clip");
    QCOMPARE(player.CurrentFrame(), 0);
}

void ClipPlayerTest::PlayerInterval_data()
{
    QTest::addColumn<quint32>("periodUs");
    QTest::addColumn<int>("intervalMs");
    // Microseconds become milliseconds: 66667 is 66.667 ms and gives 67, where truncation would
    // give 66. A period of 1 would round to 0, so the minimum applies, and 0xFFFFFFFF is about
    // 4294967 ms, far over the cap.
    QTest::addRow("ten frames a second") << 100000u << 100;
    QTest::addRow("rounded to the millisecond") << 66667u << 67;
    QTest::addRow("faster than the screen is held back") << 1u << ClipPlayer::kMinimumIntervalMs;
    QTest::addRow("absurdly slow is capped at a minute") << 0xFFFFFFFFu << 60000;
}

void ClipPlayerTest::PlayerInterval()
{
    QFETCH(quint32, periodUs);
    QFETCH(int, intervalMs);
    ClipPlayer player;
    player.SetClip(ThreeColourClip(3, 2, periodUs));
    QCOMPARE(player.IntervalMs(), intervalMs);
}

void ClipPlayerTest::PlayerCentresClipOnWhite()
{
    ClipPlayer player;
    player.resize(119, 57);
    player.SetClip(ThreeColourClip(5, 3, 100000));
    // A red frame makes the clip's edges visible against the white area.
    player.Advance(); // the red frame
    const QImage shown = player.grab().toImage();
    // (119 - 5) / 2 = 57 and (57 - 3) / 2 = 27.
    QCOMPARE(shown.pixel(56, 28), kWhite);
    // The clip covers columns 57 to 61 and rows 27 to 29, so the checks pair the last pixel inside
    // each edge with the first one outside it.
    QCOMPARE(shown.pixel(57, 28), kRed);
    QCOMPARE(shown.pixel(61, 28), kRed);
    QCOMPARE(shown.pixel(62, 28), kWhite);
    QCOMPARE(shown.pixel(59, 26), kWhite);
    QCOMPARE(shown.pixel(59, 27), kRed);
    QCOMPARE(shown.pixel(59, 29), kRed);
    QCOMPARE(shown.pixel(59, 30), kWhite);
    QCOMPARE(shown.pixel(0, 0), kWhite);
    QCOMPARE(shown.pixel(118, 56), kWhite);
}
QTEST_MAIN(ClipPlayerTest)
#include "tst_ClipPlayer.moc"
