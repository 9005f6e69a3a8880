#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>

namespace tulve {

// A silent AVI clip of the kind an animation control plays, decoded whole into
// memory: the video stream of a RIFF 'AVI ' file, uncompressed (1, 4, 8, 16,
// 24 or 32 bits per pixel) or RLE8 / RLE4, with audio streams, index, junk and
// 'rec ' grouping skipped.
//
// Every size and offset in the file is checked against the data around it;
// a truncated, corrupt or unsupported file fails to load with a reason and
// leaves the clip empty. Frames are capped in size (kMaxSide), number
// (kMaxFrames) and decoded bytes (kMaxDecodedBytes), so a hostile header cannot
// make the reader allocate more than that.
//
// RLE frames are drawn over the previous frame, so a frame that only carries the
// pixels that changed comes out whole.
class AviClip
{
public:
    static constexpr int kMaxSide = 4096;
    static constexpr int kMaxFrames = 10000;
    static constexpr qsizetype kMaxDecodedBytes = qsizetype(256) << 20;
    static constexpr qint64 kMaxFileBytes = qint64(64) << 20;

    // Replaces the clip with the one in `path`, which must be a regular file
    // of at most kMaxFileBytes; it is opened without blocking, so a named
    // pipe, a device or a folder there fails at once, as a missing file does.
    // On failure the clip is empty and `error` (if given) says why.
    bool Load(const QString& path, QString* error = nullptr);
    // The same for a clip already in memory.
    bool LoadData(QByteArrayView data, QString* error = nullptr);
    void Clear();

    bool IsEmpty() const { return m_frames.isEmpty(); }
    int FrameCount() const { return int(m_frames.size()); }
    QSize FrameSize() const { return m_size; }
    // The time each frame stays on the screen, from the main header (or the
    // stream's rate when the main header leaves it zero).
    quint32 FramePeriodMicroseconds() const { return m_periodUs; }
    // Palette clips give QImage::Format_Indexed8 frames, others Format_RGB32;
    // rows are top-down whatever the file's order.
    const QImage& Frame(int index) const { return m_frames.at(index); }
    const QList<QImage>& Frames() const { return m_frames; }

private:
    QList<QImage> m_frames;
    QSize m_size;
    quint32 m_periodUs = 0;
};

} // namespace tulve
