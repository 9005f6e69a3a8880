#pragma once

#include <QLabel>
#include <QList>
#include <QPixmap>
#include <QString>

#include "media/AviClip.h"

class QTimer;

namespace tulve {

// The start-up animation area (TavAnimate): shows an AviClip frame by frame,
// centred on a white background, and starts again after the last frame until
// stopped.
//
// Inactive when created; Load() puts the first frame on the screen without
// starting it. The player has no size of its own: the main window gives it
// the 119 x 57 white area, and a larger clip is cropped around its centre.
class ClipPlayer : public QLabel
{
    Q_OBJECT

public:
    // Frames are never shown for less than this, whatever the clip asks for,
    // so a corrupt frame period cannot keep the event loop busy.
    static constexpr int kMinimumIntervalMs = 10;

    explicit ClipPlayer(QWidget* parent = nullptr);
    ~ClipPlayer() override;

    // Stops and replaces the clip with the one in `path`. On failure the area
    // is left white and empty and `error` (if given) says why.
    bool Load(const QString& path, QString* error = nullptr);
    void SetClip(const AviClip& clip);
    void Clear();

    void Start();
    void Stop();
    bool IsPlaying() const;

    int FrameCount() const { return int(m_frames.size()); }
    int CurrentFrame() const { return m_current; }
    // The timer interval that Start() uses, in milliseconds.
    int IntervalMs() const;

public Q_SLOTS:
    // One tick of the timer: the next frame, or the first after the last.
    void Advance();

private:
    void ShowFrame(int index);

    QList<QPixmap> m_frames;
    int m_current = -1;
    QTimer* m_timer = nullptr;
};

} // namespace tulve
