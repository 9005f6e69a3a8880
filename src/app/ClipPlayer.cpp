/*
 * Turns a clip's images into pixmaps and shows them in a label, one per timer tick. Load and Clear
 * both go through SetClip, which stops the timer, so playing a new clip needs another Start.
 * ShowFrame records the index it shows in m_current, and Advance works out the next one from it,
 * wrapping by the frame count.
 */
#include "app/ClipPlayer.h"

#include <algorithm>

#include <QPalette>
#include <QTimer>

namespace tulve {

ClipPlayer::ClipPlayer(QWidget* parent) : QLabel(parent)
{
    setObjectName(QStringLiteral("TavAnimate"));
    setAlignment(Qt::AlignCenter);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);
    // The frames decide nothing about the layout: the area keeps the size the
    // window gives it, whatever clip is loaded.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);

    m_timer = new QTimer(this);
    connect(m_timer, &QTimer::timeout, this, &ClipPlayer::Advance);
}

ClipPlayer::~ClipPlayer() = default;

bool ClipPlayer::Load(const QString& path, QString* error)
{
    AviClip clip;
    const bool loaded = clip.Load(path, error);
    SetClip(clip);
    return loaded;
}

void ClipPlayer::SetClip(const AviClip& clip)
{
    Stop();
    m_frames.clear();
    m_frames.reserve(clip.FrameCount());
    for (const QImage& frame : clip.Frames())
        m_frames.append(QPixmap::fromImage(frame));
    // Rounds microseconds to the nearest millisecond: 66,667 gives 67,167 / 1000 = 67. The clamp
    // below then raises a period of 0 to 10 ms and caps long ones at a minute.
    const qint64 periodMs = (qint64(clip.FramePeriodMicroseconds()) + 500) / 1000;
    m_timer->setInterval(int(std::clamp<qint64>(periodMs, kMinimumIntervalMs, 60'000)));
    // Stays -1 for a clip without frames, which Start and Advance then ignore.
    m_current = -1;
    if (m_frames.isEmpty())
        clear();
    else
        ShowFrame(0);
}

void ClipPlayer::Clear()
{
    SetClip(AviClip());
}

void ClipPlayer::Start()
{
    if (!m_frames.isEmpty())
        m_timer->start();
}

void ClipPlayer::Stop()
{
    m_timer->stop();
}

bool ClipPlayer::IsPlaying() const
{
    return m_timer->isActive();
}

int ClipPlayer::IntervalMs() const
{
    return m_timer->interval();
}

void ClipPlayer::Advance()
{
    if (!m_frames.isEmpty())
        ShowFrame(int((m_current + 1) % m_frames.size()));
}

void ClipPlayer::ShowFrame(int index)
{
    m_current = index;
    setPixmap(m_frames.at(index));
}

} // namespace tulve
