// Fuzz target of the start-up clip's decoder, which reads whatever Tav.avi the
// working folder holds at every start-up: any bytes either fail with a reason
// and an empty clip, or give at least one frame, every frame of the size and
// kind the header declares and within the reader's caps.

#include <cstddef>
#include <cstdint>

#include <QByteArrayView>
#include <QImage>
#include <QString>

#include "FuzzInvariant.h"
#include "media/AviClip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    tulve::AviClip clip;
    QString error;
    const bool loaded =
        clip.LoadData(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)), &error);
    if (!loaded) {
        TULVE_FUZZ_REQUIRE(!error.isEmpty());
        TULVE_FUZZ_REQUIRE(clip.IsEmpty());
        TULVE_FUZZ_REQUIRE(clip.FrameSize().isEmpty());
        return 0;
    }
    const QSize frameSize = clip.FrameSize();
    TULVE_FUZZ_REQUIRE(clip.FrameCount() >= 1 && clip.FrameCount() <= tulve::AviClip::kMaxFrames);
    TULVE_FUZZ_REQUIRE(frameSize.width() >= 1 && frameSize.width() <= tulve::AviClip::kMaxSide);
    TULVE_FUZZ_REQUIRE(frameSize.height() >= 1 && frameSize.height() <= tulve::AviClip::kMaxSide);
    TULVE_FUZZ_REQUIRE(clip.FramePeriodMicroseconds() >= 1);
    qsizetype decoded = 0;
    const QImage::Format format = clip.Frame(0).format();
    for (const QImage& frame : clip.Frames()) {
        TULVE_FUZZ_REQUIRE(frame.size() == frameSize);
        TULVE_FUZZ_REQUIRE(frame.format() == format);
        TULVE_FUZZ_REQUIRE(format == QImage::Format_Indexed8 || format == QImage::Format_RGB32);
        decoded += frame.sizeInBytes();
    }
    // Counted as if no frame shared its pixels with the one before, as the
    // reader's budget counts them.
    TULVE_FUZZ_REQUIRE(decoded <= tulve::AviClip::kMaxDecodedBytes);
    return 0;
}
