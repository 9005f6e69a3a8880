/*
 * Tests how AviClip turns AVI data into frames, using clips built in memory by AviFixture, damaged
 * copies of them, and files on disk. The data functions fill tables, and the matching test runs
 * once per row: it loads the data, then compares pixels, frame period or error text. Tests of
 * refused input first load a good clip where they check that a failed load also clears the old
 * one. Helpers here encode one small picture at every tested depth and read frames back as palette
 * indexes, top row first, while most of the encoded data stores the bottom row first.
 */
#include <climits>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include "AviFixture.h"
#include "media/AviClip.h"

using namespace avi_fixture;
using tulve::AviClip;

namespace {

// These go into the compression field of the bitmap header, where the fixture's default of 0 means
// uncompressed.
constexpr quint32 kRle8 = 1;
constexpr quint32 kRle4 = 2;

// Comparing indexes rather than colours also tells apart two palette entries of the same colour.
// It works only for frames that have a palette.
QList<QByteArray> Indexes(const QImage& frame)
{
    QList<QByteArray> rows;
    for (int y = 0; y < frame.height(); ++y) {
        QByteArray row;
        for (int x = 0; x < frame.width(); ++x)
            row += char(frame.pixelIndex(x, y));
        rows.append(row);
    }
    return rows;
}

// A 5 x 2 picture in two colours, A and B, with the same pattern at every
// depth; five pixels leave a partial byte or word at the end of every row.
const char* const kPattern[2] = {"ABBAB", "BAAAB"};

// Returns the pattern as one uncompressed frame. Up to 8 bits, A is index 0 and B is index 1;
// above that, A is written as red and B as blue.
QByteArray EncodePattern(int bits)
{
    QByteArray out;
    for (int fileRow = 0; fileRow < 2; ++fileRow) {
        // The fixture's height is positive by default, which means bottom-up rows, so the first
        // row written is kPattern[1].
        const char* row = kPattern[1 - fileRow];
        QByteArray bytes;
        for (int x = 0; x < 5; ++x) {
            const bool b = row[x] == 'B';
            switch (bits) {
            case 1:
                // The leftmost pixel is the highest bit, and a new byte starts every eight pixels.
                // "ABBAB" sets 0x40, 0x20 and 0x08, giving 0x68.
                if (x % 8 == 0)
                    bytes += '\0';
                if (b)
                    bytes[bytes.size() - 1] = char(bytes.back() | (0x80 >> (x % 8)));
                break;
            case 4:
                // The left pixel of each pair takes the high nibble, so "ABBAB" becomes 0x01,
                // 0x10, 0x10, with the last low nibble unused.
                if (x % 2 == 0)
                    bytes += char(b ? 0x10 : 0);
                else if (b)
                    bytes[bytes.size() - 1] = char(bytes.back() | 0x01);
                break;
            case 8:
                bytes += char(b ? 1 : 0);
                break;
            case 16:
                // Uncompressed 16-bit pixels hold five bits per colour: red in bits 10 to 14, blue
                // in bits 0 to 4.
                bytes += U16(b ? 0x001F : 0x7C00);
                break;
            case 24:
                // The file stores blue first, then green, then red.
                bytes += b ? Bytes({255, 0, 0}) : Bytes({0, 0, 255});
                break;
            case 32:
                bytes += b ? Bytes({255, 0, 0, 0}) : Bytes({0, 0, 255, 0});
                break;
            }
        }
        // DIB rows fill whole groups of four bytes. Five pixels take 15 bytes at 24 bits and get
        // one more; at 32 bits they take 20, and the outer remainder keeps the padding at 0
        // instead of 4.
        bytes.append(QByteArray((4 - bytes.size() % 4) % 4, '\0'));
        out += bytes;
    }
    return out;
}

// Depth and palette stay at the fixture's defaults, 8 bits and four colours, so a caller that
// wants RLE4 must change both compression and depth.
AviFixture RleFixture(int width, int height, const QList<QByteArray>& frames)
{
    AviFixture fixture;
    fixture.Width = width;
    fixture.Height = height;
    fixture.Compression = kRle8;
    fixture.Handler = "mrle";
    fixture.Frames = frames;
    return fixture;
}

} // namespace

// Lets a whole fixture be stored in a column of a test table. It has to stand outside any
// namespace and before the first use of the type in addColumn or QFETCH.
Q_DECLARE_METATYPE(avi_fixture::AviFixture)

class MediaAviTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test pairs a test with its table by the `_data` ending, so the two names must be changed
    // together.
    void PaletteAndRowOrder_data();
    void PaletteAndRowOrder();
    void UncompressedDepths_data();
    void UncompressedDepths();
    void RunLengthFrames_data();
    void RunLengthFrames();
    void FileLayouts_data();
    void FileLayouts();
    void FramePeriod_data();
    void FramePeriod();
    void RejectsBadFiles_data();
    void RejectsBadFiles();
    void SurvivesTruncationAndCorruption_data();
    void SurvivesTruncationAndCorruption();
    void ShippedClipFitsTheAnimationArea();
    void OnlyARegularFileOfBoundedSizeIsRead_data();
    void OnlyARegularFileOfBoundedSizeIsRead();
};

void MediaAviTest::PaletteAndRowOrder_data()
{
    QTest::addColumn<bool>("topDown");
    QTest::addRow("bottom-up rows") << false;
    QTest::addRow("top-down rows (negative height)") << true;
}

void MediaAviTest::PaletteAndRowOrder()
{
    QFETCH(bool, topDown);
    AviFixture fixture;
    fixture.TopDown = topDown;
    // The flag is turned round because Dib8 asks for bottom-up rows. Both table rows therefore
    // describe the same picture, once per storage order, and share the checks below.
    fixture.Frames = {Dib8({Bytes({1, 2, 3}), Bytes({0, 0, 1})}, !topDown)};

    AviClip clip;
    QString error;
    QVERIFY2(clip.LoadData(fixture.Write(), &error), qPrintable(error));
    QCOMPARE(clip.FrameCount(), 1);
    QCOMPARE(clip.FrameSize(), QSize(3, 2));
    const QImage& frame = clip.Frame(0);
    QCOMPARE(frame.format(), QImage::Format_Indexed8);
    // Index 0 is white in the fixture's palette, so the top row 1, 2, 3 reads red, green, blue.
    QCOMPARE(frame.pixel(0, 0), kRed);
    QCOMPARE(frame.pixel(1, 0), kGreen);
    QCOMPARE(frame.pixel(2, 0), kBlue);
    QCOMPARE(frame.pixel(0, 1), kWhite);
    QCOMPARE(frame.pixel(1, 1), kWhite);
    QCOMPARE(frame.pixel(2, 1), kRed);
}

void MediaAviTest::UncompressedDepths_data()
{
    QTest::addColumn<int>("bits");
    for (int bits : {1, 4, 8, 16, 24, 32})
        QTest::addRow("%d bits per pixel", bits) << bits;
}

void MediaAviTest::UncompressedDepths()
{
    QFETCH(int, bits);
    AviFixture fixture;
    fixture.Width = 5;
    fixture.Bits = bits;
    // Deeper pixels carry their own colour and need no palette. At 8 bits and below the entries
    // follow EncodePattern: 0 for A, 1 for B.
    fixture.Palette = bits <= 8 ? QList<QRgb>{kRed, kBlue} : QList<QRgb>{};
    fixture.Frames = {EncodePattern(bits)};

    AviClip clip;
    QString error;
    QVERIFY2(clip.LoadData(fixture.Write(), &error), qPrintable(error));
    const QImage& frame = clip.Frame(0);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 5; ++x) {
            const QRgb expected = kPattern[y][x] == 'B' ? kBlue : kRed;
            QVERIFY2(frame.pixel(x, y) == expected,
                     qPrintable(QStringLiteral("pixel %1,%2").arg(x).arg(y)));
        }
    }
}

void MediaAviTest::RunLengthFrames_data()
{
    QTest::addColumn<quint32>("compression");
    QTest::addColumn<QList<QByteArray>>("chunks");
    QTest::addColumn<QList<QByteArray>>("lastFrame"); // indexes, top row first

    // 4 x 3: bottom row a run, middle row an odd absolute run (padded) and a
    // run, top row two runs and an end of bitmap.
    const QByteArray key = Bytes({4, 1, 0, 0, 0, 3, 2, 3, 2, 0, 1, 1, 0, 0, 2, 3, 2, 0, 0, 1});
    // Traced in file order: 4,1 paints 1 1 1 1 and 0,0 ends the line; 0,3 copies 2 3 2 and skips a
    // pad byte, 1,1 paints the last pixel, 0,0 ends the line; 2,3 and 2,0 paint 3 3 0 0, and 0,1
    // ends the bitmap. The list here has the rows the other way up.
    const QList<QByteArray> keyPicture{Bytes({3, 3, 0, 0}), Bytes({2, 3, 2, 1}),
                                       Bytes({1, 1, 1, 1})};
    QTest::addRow("RLE8 runs, padded absolute run, ends of line")
        << kRle8 << QList<QByteArray>{key} << keyPicture;

    // Move to x 2 of the middle row, paint one pixel, stop: the rest of the
    // previous frame stays.
    const QByteArray delta = Bytes({0, 2, 2, 1, 1, 0, 0, 1});
    // Each frame starts at the bottom left. The codes 0,2,2,1 move two right and one up, and 1,0
    // paints one pixel, so the middle row 2 3 2 1 becomes 2 3 0 1.
    QTest::addRow("RLE8 delta frame draws over the previous one")
        << kRle8 << QList<QByteArray>{key, delta}
        << QList<QByteArray>{Bytes({3, 3, 0, 0}), Bytes({2, 3, 0, 1}), Bytes({1, 1, 1, 1})};
    // Data that runs out between two codes counts as the end of the frame. The run 2,3 changes the
    // bottom row from 1 1 1 1 to 3 3 1 1, and the rest stays.
    QTest::addRow("RLE8 data ending without end of bitmap")
        << kRle8 << QList<QByteArray>{key, Bytes({2, 3})}
        << QList<QByteArray>{Bytes({3, 3, 0, 0}), Bytes({2, 3, 2, 1}), Bytes({3, 3, 1, 1})};
    // The empty chunk still counts as a frame, so three chunks must give three frames, the third
    // equal to the second.
    QTest::addRow("empty chunk repeats the previous frame")
        << kRle8 << QList<QByteArray>{key, delta, QByteArray()}
        << QList<QByteArray>{Bytes({3, 3, 0, 0}), Bytes({2, 3, 0, 1}), Bytes({1, 1, 1, 1})};

    // 4 x 3 RLE4: bottom row a run of alternating nibbles, middle row an
    // absolute run of three nibbles (two bytes, no pad) and a run of one, top
    // row skipped by the end of line codes.
    QTest::addRow("RLE4 nibble runs and absolute run")
        << kRle4 << QList<QByteArray>{Bytes({4, 0x12, 0, 0, 0, 3, 0x32, 0x10, 1, 0x30, 0, 1})}
        << QList<QByteArray>{Bytes({0, 0, 0, 0}), Bytes({3, 2, 1, 3}), Bytes({1, 2, 1, 2})};
}

void MediaAviTest::RunLengthFrames()
{
    QFETCH(quint32, compression);
    QFETCH(QList<QByteArray>, chunks);
    QFETCH(QList<QByteArray>, lastFrame);
    AviFixture fixture = RleFixture(4, 3, chunks);
    fixture.Compression = compression;
    // The depth has to go with the compression, as RLE4 runs name their colours in nibbles.
    fixture.Bits = compression == kRle4 ? 4 : 8;

    AviClip clip;
    QString error;
    QVERIFY2(clip.LoadData(fixture.Write(), &error), qPrintable(error));
    QCOMPARE(clip.FrameCount(), chunks.size());
    // Checking the last frame is enough to catch many mistakes in the earlier ones, because each
    // frame is drawn over the one before it.
    QCOMPARE(Indexes(clip.Frames().back()), lastFrame);
}

void MediaAviTest::FileLayouts_data()
{
    QTest::addColumn<AviFixture>("fixture");
    AviFixture plain;
    // The two frames differ, so a reader that skips, repeats or swaps a frame is noticed in every
    // layout.
    plain.Frames = {Dib8({Bytes({1, 2, 3}), Bytes({0, 0, 1})}),
                    Dib8({Bytes({3, 2, 1}), Bytes({1, 0, 0})})};
    QTest::addRow("plain") << plain;
    AviFixture rec = plain;
    rec.RecLists = true;
    QTest::addRow("frames grouped in 'rec ' lists") << rec;
    AviFixture junk = plain;
    // Each JUNK chunk has 3 bytes and a pad byte its size does not count. A reader that forgets
    // the pad is one byte off for all that follows.
    junk.Junk = true;
    QTest::addRow("odd-sized JUNK chunks everywhere") << junk;
    AviFixture audio = plain;
    // Video becomes stream 1, with chunks named 01dc beside the audio's 00wb, so frames must be
    // chosen by stream number and not by position.
    audio.AudioFirst = true;
    audio.RecLists = true;
    QTest::addRow("audio stream first, interleaved") << audio;
    AviFixture noIndex = plain;
    // This drops the idx1 chunk and its flag in the main header. In the other layouts the index is
    // all zeros, so frames have to be found by walking the movi list there as well.
    noIndex.Index = false;
    QTest::addRow("no index") << noIndex;
    AviFixture handler = plain;
    // Four zero bytes replace the codec code; an uncompressed clip must load without one.
    handler.Handler = QByteArray(4, '\0');
    QTest::addRow("no handler code") << handler;
}

void MediaAviTest::FileLayouts()
{
    QFETCH(AviFixture, fixture);
    AviClip clip;
    QString error;
    QVERIFY2(clip.LoadData(fixture.Write(), &error), qPrintable(error));
    QCOMPARE(clip.FrameCount(), 2);
    // The extra parentheses keep the preprocessor from splitting the macro's arguments at the
    // commas inside the braces.
    QCOMPARE(Indexes(clip.Frame(0)), (QList<QByteArray>{Bytes({1, 2, 3}), Bytes({0, 0, 1})}));
    QCOMPARE(Indexes(clip.Frame(1)), (QList<QByteArray>{Bytes({3, 2, 1}), Bytes({1, 0, 0})}));
}

void MediaAviTest::FramePeriod_data()
{
    QTest::addColumn<quint32>("mainHeaderUs");
    QTest::addColumn<quint32>("scale");
    QTest::addColumn<quint32>("rate");
    QTest::addColumn<quint32>("periodUs");
    // The stream's 10 frames a second would give 100000, so 66667 can only have come from the main
    // header.
    QTest::addRow("main header wins over the stream rate") << 66667u << 1u << 10u << 66667u;
    // The period is scale divided by rate: 2 / 25 s is 80000 microseconds.
    QTest::addRow("stream rate when the main header has none") << 0u << 2u << 25u << 80000u;
}

void MediaAviTest::FramePeriod()
{
    QFETCH(quint32, mainHeaderUs);
    QFETCH(quint32, scale);
    QFETCH(quint32, rate);
    QFETCH(quint32, periodUs);
    AviFixture fixture;
    fixture.PeriodUs = mainHeaderUs;
    fixture.Scale = scale;
    fixture.Rate = rate;
    AviClip clip;
    QString error;
    QVERIFY2(clip.LoadData(fixture.Write(), &error), qPrintable(error));
    QCOMPARE(clip.FramePeriodMicroseconds(), periodUs);
}

void MediaAviTest::RejectsBadFiles_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("reason");

    const AviFixture good;
    // Starts each time from a valid clip and applies one change, so that the reason reported
    // belongs to that change.
    auto with = [&](auto change) {
        AviFixture fixture = good;
        change(fixture);
        return fixture.Write();
    };

    QTest::addRow("empty file") << QByteArray() << "not an AVI file";
    QTest::addRow("wave file") << List("RIFF", "WAVE", Chunk("fmt ", QByteArray(16, '\0')))
                               << "not an AVI file";
    // The sizes written in the file stay as they were, so they now promise three bytes more than
    // there are.
    QTest::addRow("truncated") << good.Write().chopped(3) << "truncated";
    QTest::addRow("chunk larger than its list")
        << List("RIFF", "AVI ", List("LIST", "hdrl", "avih" + U32(1000) + QByteArray(56, '\0')))
        << "runs past the end of its list";
    QTest::addRow("no header list")
        << List("RIFF", "AVI ", List("LIST", "movi", QByteArray())) << "header list is missing";
    QTest::addRow("no video stream") << with([](AviFixture& f) {
        // An audio stream takes the video's place, so the header has a stream, only none with
        // pictures.
        f.Video = false;
        f.AudioFirst = true;
    }) << "no video stream";
    QTest::addRow("no frames") << with([](AviFixture& f) { f.Frames.clear(); }) << "no frames";
    QTest::addRow("zero width") << with([](AviFixture& f) { f.Width = 0; }) << "frame size";
    QTest::addRow("wider than 4096") << with([](AviFixture& f) { f.Width = 4097; }) << "frame size";
    QTest::addRow("most negative height") << with([](AviFixture& f) {
        // INT_MIN has no positive counterpart in an int, so a reader that simply negates a
        // negative height would overflow. TopDown stays false so that the fixture writes the value
        // without negating it itself.
        f.Height = INT_MIN;
        f.TopDown = false;
    }) << "frame size";
    QTest::addRow("bit-field compression")
        << with([](AviFixture& f) { f.Compression = 3; }) << "compression";
    QTest::addRow("Cinepak codec") << with([](AviFixture& f) {
        f.Handler = "cvid";
        // These are the letters of `cvid` as a little-endian number, so both headers name the same
        // codec.
        f.Compression = 0x64697663;
    }) << "codec 'cvid'";
    QTest::addRow("RLE8 at 24 bits") << with([](AviFixture& f) {
        f.Compression = kRle8;
        f.Bits = 24;
    }) << "not supported";
    QTest::addRow("top-down RLE8") << with([](AviFixture& f) {
        f.Compression = kRle8;
        f.TopDown = true;
    }) << "not supported";
    QTest::addRow("palette larger than 4 bits allow") << with([](AviFixture& f) {
        f.Bits = 4;
        f.Palette = QList<QRgb>(17, kRed);
        // Three pixels of 4 bits take two bytes, padded to four, so two rows need these 8 bytes.
        // The frame is right and only the 17th colour is one too many for 16 indexes.
        f.Frames = {QByteArray(8, '\0')};
    }) << "palette of 17 colours";
    // The header announces 256 colours, but only the fixture's four are stored.
    QTest::addRow("palette cut short")
        << with([](AviFixture& f) { f.ColoursUsed = 256; }) << "palette is truncated";
    QTest::addRow("header claims a million frames")
        << with([](AviFixture& f) { f.TotalFrames = 1000000; }) << "header claims";
    // Both sources of the period are zero here, so there is nothing left to fall back on.
    QTest::addRow("no frame rate") << with([](AviFixture& f) {
        f.PeriodUs = 0;
        f.Rate = 0;
    }) << "no frame rate";
    QTest::addRow("frame shorter than its picture") << with([](AviFixture& f) {
        // Three pixels are padded to four bytes, so two rows need 8. The first frame is whole,
        // which shows that the message counts frames from 0.
        f.Frames = {QByteArray(8, '\0'), QByteArray(7, '\0')};
    }) << "frame 1: chunk holds 7 of the 8 bytes";
    // Three pixels are painted in a row of four, then a run of two would reach column 5.
    QTest::addRow("RLE run past the right edge")
        << RleFixture(4, 3, {Bytes({3, 1, 2, 1, 0, 1})}).Write() << "right edge";
    QTest::addRow("RLE absolute run past the right edge")
        << RleFixture(4, 3, {Bytes({2, 1, 0, 3, 1, 1, 1, 0})}).Write() << "right edge";
    // With a height of 1, the end of line moves above the only row, and the next run has nowhere
    // to go.
    QTest::addRow("RLE rows past the top")
        << RleFixture(4, 1, {Bytes({4, 1, 0, 0, 1, 1})}).Write() << "top of the picture";
    // The delta moves five to the right in a picture four wide.
    QTest::addRow("RLE delta outside the picture")
        << RleFixture(4, 3, {Bytes({0, 2, 5, 0, 0, 1})}).Write() << "delta moves outside";
    QTest::addRow("RLE delta cut short")
        << RleFixture(4, 3, {Bytes({0, 2})}).Write() << "delta is truncated";
    // The code promises four pixels, but only two bytes follow.
    QTest::addRow("RLE absolute run cut short")
        << RleFixture(4, 3, {Bytes({0, 4, 1, 1})}).Write() << "absolute run is truncated";

    QByteArray nested = Chunk("00dc", Bytes({0, 1}));
    // The innermost item is a proper frame chunk, so the depth of the lists around it is the only
    // thing to object to.
    for (int depth = 0; depth < 6; ++depth)
        nested = List("LIST", "rec ", nested);
    AviFixture deep = RleFixture(4, 3, {});
    QByteArray deepFile = deep.Write();
    // Put the nest in place of the empty movi list's payload.
    const qsizetype movi = deepFile.indexOf("movi");
    // The list starts 8 bytes before its type, with the LIST id and the size. Cutting there and
    // resuming after `movi` takes out the whole empty list.
    deepFile = deepFile.left(movi - 8) + List("LIST", "movi", nested) +
               deepFile.mid(movi + 4); // the index that followed the empty list
    // The size at offset 4 counts everything after the first 8 bytes. It must be written anew
    // because the file has grown, or the test would not reach the nesting.
    qToLittleEndian(quint32(deepFile.size() - 8), deepFile.data() + 4);
    QTest::addRow("'rec ' lists nested six deep") << deepFile << "nested too deeply";

    // Empty RLE chunks cost nothing in the file but a whole frame in memory:
    // 17 frames of 4096 x 4096 bytes exceed the 256 MiB budget.
    AviFixture huge = RleFixture(4096, 4096, QList<QByteArray>(17, Bytes({0, 1})));
    // Each frame takes 16 MiB at one byte per pixel, so 16 frames fill the budget exactly and the
    // 17th goes over it.
    QTest::addRow("frames too large to hold together") << huge.Write() << "too large to hold";
}

void MediaAviTest::RejectsBadFiles()
{
    QFETCH(QByteArray, data);
    QFETCH(QString, reason);
    AviClip clip;
    // With a clip already loaded, the checks for emptiness below show that a failed load drops the
    // old frames and size. The call also shows that the error text may be left out.
    QVERIFY(clip.LoadData(AviFixture().Write()));
    QString error;
    QVERIFY(!clip.LoadData(data, &error));
    QVERIFY2(error.contains(reason), qPrintable(error));
    QVERIFY(clip.IsEmpty());
    QCOMPARE(clip.FrameSize(), QSize());
}

void MediaAviTest::SurvivesTruncationAndCorruption_data()
{
    QTest::addColumn<QByteArray>("data");
    AviFixture rle =
        RleFixture(4, 3,
                   {Bytes({4, 1, 0, 0, 0, 3, 2, 3, 2, 0, 1, 1, 0, 0, 2, 3, 2, 0, 0, 1}),
                    Bytes({0, 2, 1, 1, 1, 0, 0, 1})});
    rle.Junk = true;
    QTest::addRow("RLE8 with deltas and junk") << rle.Write();
    AviFixture uncompressed;
    uncompressed.Width = 5;
    uncompressed.Bits = 4;
    // With only two colours, a damaged nibble can name a palette entry that does not exist.
    uncompressed.Palette = {kRed, kBlue};
    uncompressed.Frames = {EncodePattern(4), EncodePattern(4)};
    uncompressed.AudioFirst = true;
    uncompressed.RecLists = true;
    QTest::addRow("4-bit with audio and 'rec ' lists") << uncompressed.Write();
}

// Every cut must fail cleanly; every damaged byte must either fail with a
// reason or give whole frames of the size the header declares. The sanitizer
// build turns any read or write out of bounds into a failure here.
void MediaAviTest::SurvivesTruncationAndCorruption()
{
    QFETCH(QByteArray, data);
    AviClip clip;
    QString error;
    // The full length is left out, since only real cuts must fail. That includes a cut inside the
    // index at the end, which holds no picture data.
    for (qsizetype length = 0; length < data.size(); ++length) {
        error.clear();
        QVERIFY2(!clip.LoadData(data.left(length), &error), qPrintable(QString::number(length)));
        QVERIFY(!error.isEmpty());
        QVERIFY(clip.IsEmpty());
    }
    for (qsizetype at = 0; at < data.size(); ++at) {
        // All bits cleared, all set, the top bit flipped, the lowest bit flipped: 0x10 becomes
        // 0x00, 0xFF, 0x90 and 0x11. The first two may equal the byte already there; the flips
        // always change it.
        for (int damage : {0x00, 0xFF, 0x80 ^ uchar(data[at]), 0x01 ^ uchar(data[at])}) {
            // A fresh copy each time keeps a single byte damaged, so damage does not add up.
            QByteArray damaged = data;
            damaged[at] = char(damage);
            // Cleared so that the reason for an earlier failure cannot pass for the reason of this
            // one.
            error.clear();
            // Success is allowed, because a changed pixel or an ignored field still leaves a
            // readable clip.
            if (clip.LoadData(damaged, &error)) {
                QVERIFY(clip.FrameCount() >= 1);
                for (const QImage& frame : clip.Frames())
                    QCOMPARE(frame.size(), clip.FrameSize());
            } else {
                QVERIFY2(!error.isEmpty(), qPrintable(QString::number(at)));
                QVERIFY(clip.IsEmpty());
            }
        }
    }
}

void MediaAviTest::ShippedClipFitsTheAnimationArea()
{
    AviClip clip;
    QString error;
    // The folder macro must be a string literal, as it is joined to the file name at compile time.
    QVERIFY2(clip.Load(QStringLiteral(TULVE_RESOURCES_DIR "/Tav.avi"), &error), qPrintable(error));
    QCOMPARE(clip.FrameCount(), 32);
    QCOMPARE(clip.FrameSize(), QSize(100, 50));
    QCOMPARE(clip.FramePeriodMicroseconds(), 100000u);
    for (const QImage& frame : clip.Frames()) {
        // The two pixels are opposite corners of the 100 x 50 picture, and they must be white in
        // every frame.
        QCOMPARE(frame.pixel(0, 0), kWhite);
        QCOMPARE(frame.pixel(99, 49), kWhite);
    }
    // Guards against a reader that returns the right number of frames but repeats the first one.
    QVERIFY(clip.Frame(0) != clip.Frame(31));
}

void MediaAviTest::OnlyARegularFileOfBoundedSizeIsRead_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    // An empty reason marks a row whose load must succeed.
    QTest::addRow("a clip of its own") << "clip" << QString();
    QTest::addRow("link to a clip") << "link to clip" << QString();
    // Reading /dev/zero never ends; opening a pipe waits for a writer.
    QTest::addRow("link to /dev/zero") << "link to /dev/zero"
                                       << "is not a regular file";
    QTest::addRow("named pipe") << "pipe"
                                << "is not a regular file";
    QTest::addRow("link to a named pipe") << "link to pipe"
                                          << "is not a regular file";
    QTest::addRow("folder") << "folder"
                            << "is not a regular file";
    QTest::addRow("one byte over 64 MiB") << "large"
                                          << "is larger than 64 MiB";
    QTest::addRow("missing") << "missing"
                             << "cannot open";
}

void MediaAviTest::OnlyARegularFileOfBoundedSizeIsRead()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Tav.avi"));
    const QString aside = dir.filePath(QStringLiteral("aside"));
    // The helpers return a bool for QVERIFY in the test itself to check, since a failed check
    // inside a lambda would leave only the lambda.
    auto writeClip = [](const QString& to) {
        QFile file(to);
        return file.open(QIODevice::WriteOnly) && file.write(AviFixture().Write()) > 0;
    };
    auto makePipe = [](const QString& at) {
        return ::mkfifo(QFile::encodeName(at).constData(), 0600) == 0;
    };
    // The kind "missing" matches none of the branches, so nothing is created at `path`.
    if (kind == "clip") {
        QVERIFY(writeClip(path));
    } else if (kind == "link to clip") {
        QVERIFY(writeClip(aside));
        // The link is made at `path` and points to `aside`, so Load is given the link's name.
        QVERIFY(QFile::link(aside, path));
    } else if (kind == "link to /dev/zero") {
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
    } else if (kind == "pipe") {
        QVERIFY(makePipe(path));
    } else if (kind == "link to pipe") {
        QVERIFY(makePipe(aside));
        QVERIFY(QFile::link(aside, path));
    } else if (kind == "folder") {
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("Tav.avi")));
    } else if (kind == "large") {
        // A sparse file: the size is checked before anything is read.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(AviFixture().Write()) > 0);
        // One byte over the limit is enough. The file still begins with a valid clip, so its size
        // is the only reason to refuse it.
        QVERIFY(file.resize(AviClip::kMaxFileBytes + 1));
    }

    AviClip clip;
    // A clip is in place before the load, so the emptiness check below shows that a refused file
    // clears it.
    QVERIFY(clip.LoadData(AviFixture().Write()));
    QString error;
    const bool loaded = clip.Load(path, &error);
    QCOMPARE(loaded, reason.isEmpty());
    QCOMPARE(clip.IsEmpty(), !loaded);
    // The message must name the file as well as the reason; for a link that is the link's own
    // path, not its target.
    if (!loaded)
        QVERIFY2(error.contains(reason) && error.contains(path), qPrintable(error));
}

// Supplies main() and runs the slots of the class. The moc file is included after it because the
// Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(MediaAviTest)
#include "tst_AviClip.moc"
