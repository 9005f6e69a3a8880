/*
 * Turns the bytes of an RIFF AVI file into a list of ready QImages. Load reads a file into memory
 * and passes it to LoadData, which walks the top-level lists, takes the picture format from 'hdrl'
 * and the frame chunks from 'movi', then decodes those chunks in file order. ChunkWalker keeps
 * every chunk inside its list, so the readers need only compare a chunk's Size with the fields
 * they use. A failure travels up as false plus a reason in one shared string, and the members are
 * assigned only after the last frame has decoded.
 */
#include "media/AviClip.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>

namespace tulve {

namespace {

// The first character goes into the lowest byte, as Bytes::U32 reads it, so a code compares equal
// to the four bytes as they stand in the file: "RIFF" becomes 0x46464952.
constexpr quint32 FourCC(const char (&code)[5])
{
    return quint32(uchar(code[0])) | quint32(uchar(code[1])) << 8 | quint32(uchar(code[2])) << 16 |
           quint32(uchar(code[3])) << 24;
}

constexpr quint32 kRiff = FourCC("RIFF");
constexpr quint32 kAvi = FourCC("AVI ");
constexpr quint32 kList = FourCC("LIST");
constexpr quint32 kHdrl = FourCC("hdrl");
constexpr quint32 kAvih = FourCC("avih");
constexpr quint32 kStrl = FourCC("strl");
constexpr quint32 kStrh = FourCC("strh");
constexpr quint32 kStrf = FourCC("strf");
constexpr quint32 kMovi = FourCC("movi");
constexpr quint32 kRec = FourCC("rec ");
constexpr quint32 kVids = FourCC("vids");

// Compression values of the bitmap header; ReadVideoFormat refuses any other.
constexpr quint32 kBiRgb = 0;
constexpr quint32 kBiRle8 = 1;
constexpr quint32 kBiRle4 = 2;

// 'rec ' lists only ever hold chunks; a few levels allow for odd writers while
// a file of nested list headers cannot exhaust the stack.
constexpr int kMaxListDepth = 4;

// Makes a code fit for an error message: a byte outside printable ASCII is written as an escape,
// so a zero byte shows as \x00.
QString FourCCText(quint32 code)
{
    QString text;
    for (int i = 0; i < 4; ++i) {
        const auto c = char((code >> (8 * i)) & 0xFF);
        if (c >= 0x20 && c < 0x7F)
            text += QLatin1Char(c);
        else
            text += QStringLiteral("\\x%1").arg(uchar(c), 2, 16, QLatin1Char('0'));
    }
    return text;
}

// Little-endian reads with the bounds checked by the caller through Has().
class Bytes
{
public:
    // Holds a pointer into the caller's data, not a copy, so that data must outlive this object.
    explicit Bytes(QByteArrayView data)
        : m_data(reinterpret_cast<const uchar*>(data.data())), m_size(data.size())
    {}

    qsizetype Size() const { return m_size; }
    const uchar* At(qsizetype pos) const { return m_data + pos; }
    bool Has(qsizetype pos, qsizetype count) const
    {
        // Subtracts rather than adds, so that a huge count cannot overflow: with 12 bytes, Has(8,
        // 4) compares 4 with 4 and holds, while Has(8, 5) does not.
        return pos >= 0 && count >= 0 && pos <= m_size && count <= m_size - pos;
    }
    quint16 U16(qsizetype pos) const { return quint16(m_data[pos] | m_data[pos + 1] << 8); }
    quint32 U32(qsizetype pos) const
    {
        return quint32(m_data[pos]) | quint32(m_data[pos + 1]) << 8 |
               quint32(m_data[pos + 2]) << 16 | quint32(m_data[pos + 3]) << 24;
    }
    qint32 I32(qsizetype pos) const { return qint32(U32(pos)); }

private:
    const uchar* m_data;
    qsizetype m_size;
};

// Positions are counted from the start of the whole file, not of the enclosing list. Size leaves
// out the eight header bytes and the pad byte. In a list the body begins with the list type, so
// its children start at Body + 4.
struct Chunk
{
    quint32 Id = 0;
    qsizetype Offset = 0; // of the chunk header
    qsizetype Body = 0;
    qsizetype Size = 0;
    quint32 ListType = 0; // for LIST chunks
};

// Walks the chunks of one list, [begin, end).
class ChunkWalker
{
public:
    // The range must already lie inside `bytes`, because Next compares sizes with `end` alone.
    // `bytes` is kept by reference and must outlive the walker.
    ChunkWalker(const Bytes& bytes, qsizetype begin, qsizetype end)
        : m_bytes(bytes), m_pos(begin), m_end(end)
    {}

    // False at the end of the list or on an error (then `error` is set).
    bool Next(Chunk& chunk, QString& error)
    {
        // Fewer than eight bytes cannot hold a chunk: the list's padding.
        if (m_end - m_pos < 8)
            return false;
        chunk.Offset = m_pos;
        chunk.Id = m_bytes.U32(m_pos);
        const quint32 size = m_bytes.U32(m_pos + 4);
        chunk.Body = m_pos + 8;
        // Compared unsigned: a 32-bit size may not fit a 32-bit qsizetype.
        if (quint64(size) > quint64(m_end - chunk.Body)) {
            error = QStringLiteral("chunk '%1' at offset %2 runs past the end of its list")
                        .arg(FourCCText(chunk.Id))
                        .arg(chunk.Offset);
            return false;
        }
        chunk.Size = qsizetype(size);
        chunk.ListType = 0;
        if (chunk.Id == kList) {
            if (chunk.Size < 4) {
                error = QStringLiteral("list at offset %1 is too short").arg(chunk.Offset);
                return false;
            }
            // The list type is part of the body, which is why a list of fewer than four bytes was
            // refused above.
            chunk.ListType = m_bytes.U32(chunk.Body);
        }
        // Chunks start on even offsets; the last pad byte of a list may be
        // missing in files written by careless tools.
        const qsizetype next = chunk.Body + chunk.Size + (chunk.Size & 1);
        // A body at 20 with size 5 ends at 25, so the next chunk starts at 26. If the list itself
        // ends at 25, the clamp stops the walk there instead of leaving the position beyond the
        // end. Each step advances by at least the eight header bytes, so the walk ends even when
        // sizes are zero.
        m_pos = std::min(next, m_end);
        return true;
    }

private:
    const Bytes& m_bytes;
    qsizetype m_pos;
    qsizetype m_end;
};

// The picture layout, as checked by ReadVideoFormat. Whether Palette is empty also decides the
// kind of image: NewFrame and FrameBytes use one byte per pixel with a palette and four without.
struct VideoFormat
{
    int Width = 0;
    int Height = 0;
    bool BottomUp = true;
    int BitCount = 0;
    quint32 Compression = kBiRgb;
    QList<QRgb> Palette; // 2^BitCount entries for palette formats, else empty
};

// Gathered by ReadHeaderList and ReadStreamList. VideoStream stays unset until a video stream has
// given both its header and its format; its value is the stream's place among all streams, which
// the ids of the frame chunks repeat.
struct Headers
{
    quint32 PeriodUs = 0;
    quint32 TotalFrames = 0;
    std::optional<int> VideoStream;
    quint32 StreamScale = 0;
    quint32 StreamRate = 0;
    VideoFormat Format;
};

// Can only turn a clip away: how the pixels are decoded depends on the compression in the format,
// not on this code. Zero means that the header names no codec.
bool HandlerSupported(quint32 handler)
{
    if (handler == 0)
        return true;
    // Writers disagree on the case of the handler code.
    quint32 lower = 0;
    for (int i = 0; i < 4; ++i) {
        auto c = uchar((handler >> (8 * i)) & 0xFF);
        if (c >= 'A' && c <= 'Z')
            c = uchar(c - 'A' + 'a');
        lower |= quint32(c) << (8 * i);
    }
    return lower == FourCC("dib ") || lower == FourCC("rle ") || lower == FourCC("mrle") ||
           lower == FourCC("raw ") || lower == FourCC("rgb ");
}

// Reads a bitmap header and the colour table behind it. The chunk must come from a ChunkWalker, so
// its body is known to lie inside the data.
bool ReadVideoFormat(const Bytes& bytes, const Chunk& strf, VideoFormat& format, QString& error)
{
    if (strf.Size < 40) {
        error = QStringLiteral("video format is too short (%1 bytes)").arg(strf.Size);
        return false;
    }
    const qsizetype at = strf.Body;
    const quint32 headerSize = bytes.U32(at);
    // Headers longer than 40 bytes are accepted; their extra fields are passed over, since the
    // palette is looked for after the declared header size.
    if (headerSize < 40 || headerSize > quint32(strf.Size)) {
        error = QStringLiteral("video format header size %1 is invalid").arg(headerSize);
        return false;
    }
    // Held in 64 bits so that std::abs(height) is defined even for the lowest 32-bit value.
    const qint64 width = bytes.I32(at + 4);
    const qint64 height = bytes.I32(at + 8);
    format.BitCount = bytes.U16(at + 14);
    format.Compression = bytes.U32(at + 16);
    const quint32 coloursUsed = bytes.U32(at + 32);

    if (width < 1 || width > AviClip::kMaxSide || height == 0 ||
        std::abs(height) > AviClip::kMaxSide) {
        error = QStringLiteral("frame size %1 x %2 is not supported (at most %3 x %3)")
                    .arg(width)
                    .arg(height)
                    .arg(AviClip::kMaxSide);
        return false;
    }
    format.Width = int(width);
    format.Height = int(std::abs(height));
    // A negative height means that the top row is stored first. Only this flag keeps the sign;
    // Height is positive from here on.
    format.BottomUp = height > 0;

    const int bits = format.BitCount;
    bool supported = false;
    switch (format.Compression) {
    case kBiRgb:
        supported = bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
        break;
    // Run-length pictures must be bottom-up, because DecodeRle counts its rows from the bottom.
    case kBiRle8:
        supported = bits == 8 && format.BottomUp;
        break;
    case kBiRle4:
        supported = bits == 4 && format.BottomUp;
        break;
    default:
        error =
            QStringLiteral("compression '%1' is not supported").arg(FourCCText(format.Compression));
        return false;
    }
    if (!supported) {
        error = QStringLiteral("%1 bits per pixel with compression %2%3 is not supported")
                    .arg(bits)
                    .arg(format.Compression)
                    .arg(format.BottomUp ? QString() : QStringLiteral(" top-down"));
        return false;
    }

    if (bits <= 8) {
        const quint32 tableSize = 1u << bits;
        // A count of zero stands for the full table: 16 colours at 4 bits per pixel.
        const quint32 colours = coloursUsed == 0 ? tableSize : coloursUsed;
        if (colours > tableSize) {
            error = QStringLiteral("palette of %1 colours for %2 bits per pixel")
                        .arg(colours)
                        .arg(bits);
            return false;
        }
        // The header size was checked against the chunk above, so the difference cannot be
        // negative.
        if (qsizetype(colours) * 4 > strf.Size - qsizetype(headerSize)) {
            error = QStringLiteral("palette is truncated");
            return false;
        }
        // Indexes past the stored palette show black rather than reading past it.
        format.Palette = QList<QRgb>(qsizetype(tableSize), qRgb(0, 0, 0));
        const qsizetype table = at + headerSize;
        for (quint32 i = 0; i < colours; ++i) {
            // Entries are stored as blue, green, red and an unused byte, while qRgb takes red
            // first.
            const uchar* entry = bytes.At(table + qsizetype(i) * 4);
            format.Palette[i] = qRgb(entry[2], entry[1], entry[0]);
        }
    }
    return true;
}

bool ReadStreamList(const Bytes& bytes, const Chunk& strl, int streamIndex, Headers& headers,
                    QString& error)
{
    // Skips the four bytes of the list type to reach the first child.
    ChunkWalker walker(bytes, strl.Body + 4, strl.Body + strl.Size);
    Chunk chunk;
    bool video = false;
    bool haveFormat = false;
    while (walker.Next(chunk, error)) {
        if (chunk.Id == kStrh) {
            if (chunk.Size < 36) {
                error = QStringLiteral("stream header is too short (%1 bytes)").arg(chunk.Size);
                return false;
            }
            // Only the first video stream is played; later ones are skipped.
            video = bytes.U32(chunk.Body) == kVids && !headers.VideoStream;
            if (video) {
                const quint32 handler = bytes.U32(chunk.Body + 4);
                if (!HandlerSupported(handler)) {
                    error = QStringLiteral("video codec '%1' is not supported")
                                .arg(FourCCText(handler));
                    return false;
                }
                // Kept for ReadHeaderList, which works out the frame time from them when the main
                // header gives none.
                headers.StreamScale = bytes.U32(chunk.Body + 20);
                headers.StreamRate = bytes.U32(chunk.Body + 24);
            }
        } else if (chunk.Id == kStrf && video) {
            // The format is read only once a stream header has marked this stream as the chosen
            // video stream, so the header has to come before it. Formats of audio and later video
            // streams are skipped here.
            if (!ReadVideoFormat(bytes, chunk, headers.Format, error))
                return false;
            haveFormat = true;
        }
    }
    // Next returns false both at the end and on an error, and only the text tells them apart. The
    // string must therefore be empty when this function is entered.
    if (!error.isEmpty())
        return false;
    if (video) {
        if (!haveFormat) {
            error = QStringLiteral("video stream has no format");
            return false;
        }
        // Set last: from here on, further video streams are skipped and cannot overwrite the
        // format.
        headers.VideoStream = streamIndex;
    }
    return true;
}

bool ReadHeaderList(const Bytes& bytes, const Chunk& hdrl, Headers& headers, QString& error)
{
    ChunkWalker walker(bytes, hdrl.Body + 4, hdrl.Body + hdrl.Size);
    Chunk chunk;
    bool haveMainHeader = false;
    int streamIndex = 0;
    while (walker.Next(chunk, error)) {
        if (chunk.Id == kAvih) {
            if (chunk.Size < 40) {
                error = QStringLiteral("main header is too short (%1 bytes)").arg(chunk.Size);
                return false;
            }
            headers.PeriodUs = bytes.U32(chunk.Body);
            headers.TotalFrames = bytes.U32(chunk.Body + 16);
            haveMainHeader = true;
        } else if (chunk.Id == kList && chunk.ListType == kStrl) {
            if (!ReadStreamList(bytes, chunk, streamIndex, headers, error))
                return false;
            // Counts streams of every kind, because chunk ids do so too: with audio first, the
            // video stream is number 1 and its frames are named "01db" or "01dc".
            ++streamIndex;
        }
    }
    if (!error.isEmpty())
        return false;
    if (!haveMainHeader) {
        error = QStringLiteral("main header is missing");
        return false;
    }
    // The claimed number serves only for this early refusal; the clip's real length is the number
    // of chunks that CollectFrames finds.
    if (headers.TotalFrames > quint32(AviClip::kMaxFrames)) {
        error = QStringLiteral("header claims %1 frames (at most %2 are supported)")
                    .arg(headers.TotalFrames)
                    .arg(AviClip::kMaxFrames);
        return false;
    }
    if (!headers.VideoStream) {
        error = QStringLiteral("clip has no video stream");
        return false;
    }
    if (headers.PeriodUs == 0) {
        if (headers.StreamScale == 0 || headers.StreamRate == 0) {
            error = QStringLiteral("clip has no frame rate");
            return false;
        }
        // Scale 1 and rate 15 give 1000000 / 15 = 66666 microseconds. The product is formed in 64
        // bits, where it cannot overflow, and the clamp keeps a very high rate from rounding down
        // to a period of zero.
        const quint64 period = quint64(headers.StreamScale) * 1000000u / headers.StreamRate;
        headers.PeriodUs = quint32(std::clamp<quint64>(period, 1, 0xFFFFFFFFu));
    }
    return true;
}

// Collects the video frame chunks of the movi list, in order, descending into
// 'rec ' lists.
bool CollectFrames(const Bytes& bytes, qsizetype begin, qsizetype end, int stream, int depth,
                   QList<Chunk>& frames, QString& error)
{
    // Frame chunk ids begin with the stream number as two decimal digits: stream 12 looks for '1'
    // and '2'.
    const auto tens = uchar('0' + stream / 10);
    const auto units = uchar('0' + stream % 10);
    ChunkWalker walker(bytes, begin, end);
    Chunk chunk;
    while (walker.Next(chunk, error)) {
        if (chunk.Id == kList && chunk.ListType == kRec) {
            // The 'movi' list itself is depth 0, so four nested 'rec ' lists are read and a fifth
            // is an error.
            if (depth >= kMaxListDepth) {
                error = QStringLiteral("'rec ' lists are nested too deeply");
                return false;
            }
            if (!CollectFrames(bytes, chunk.Body + 4, chunk.Body + chunk.Size, stream, depth + 1,
                               frames, error))
                return false;
            continue;
        }
        const uchar* id = bytes.At(chunk.Offset);
        // Both endings, 'db' and 'dc', are taken alike, since the decoder is chosen by the format.
        // Other chunks, such as audio and padding, are passed over.
        const bool frame = id[0] == tens && id[1] == units &&
                           ((id[2] == 'd' && id[3] == 'b') || (id[2] == 'd' && id[3] == 'c'));
        if (!frame)
            continue;
        // The list is shared by all levels of the recursion, so the limit holds for the clip as a
        // whole.
        if (frames.size() >= AviClip::kMaxFrames) {
            error = QStringLiteral("clip has more than %1 frames").arg(AviClip::kMaxFrames);
            return false;
        }
        frames.append(chunk);
    }
    return error.isEmpty();
}

// Gives a blank picture, or a null image when memory runs out, which LoadData checks for. The fill
// matters because a run-length frame or an empty first chunk may leave pixels unset; in a palette
// image zero means palette entry 0, whatever its colour.
QImage NewFrame(const VideoFormat& format)
{
    QImage image;
    if (format.Palette.isEmpty()) {
        image = QImage(format.Width, format.Height, QImage::Format_RGB32);
    } else {
        image = QImage(format.Width, format.Height, QImage::Format_Indexed8);
        if (!image.isNull())
            image.setColorTable(format.Palette);
    }
    if (!image.isNull())
        image.fill(0);
    return image;
}

// Memory taken by one decoded frame, for the budget in LoadData. It must agree with the image
// formats that NewFrame picks.
qsizetype FrameBytes(const VideoFormat& format)
{
    const qsizetype pixelBytes = format.Palette.isEmpty() ? 4 : 1;
    // QImage rows are padded to 32 bits.
    const qsizetype row = (qsizetype(format.Width) * pixelBytes + 3) / 4 * 4;
    return row * format.Height;
}

uchar* Row(QImage& image, const VideoFormat& format, int fileRow)
{
    return image.scanLine(format.BottomUp ? format.Height - 1 - fileRow : fileRow);
}

bool DecodeUncompressed(const uchar* data, qsizetype size, const VideoFormat& format, QImage& image,
                        QString& error)
{
    const int bits = format.BitCount;
    // File rows are padded to 32 bits: 5 pixels of 24 bits are 120 bits, and (120 + 31) / 32 * 4
    // gives 16 bytes. Bytes beyond the last row are ignored.
    const qsizetype stride = (qsizetype(format.Width) * bits + 31) / 32 * 4;
    if (size < stride * format.Height) {
        error = QStringLiteral("chunk holds %1 of the %2 bytes of its picture")
                    .arg(size)
                    .arg(stride * format.Height);
        return false;
    }
    const int width = format.Width;
    for (int y = 0; y < format.Height; ++y) {
        const uchar* in = data + stride * y;
        uchar* out = Row(image, format, y);
        // Used only for 16 bits and more, where the image has four bytes per pixel.
        auto* rgb = reinterpret_cast<QRgb*>(out);
        switch (bits) {
        case 1:
            // The leftmost pixel is the highest bit: pixel 9 is read from byte 1 with a shift of
            // 6.
            for (int x = 0; x < width; ++x)
                out[x] = (in[x >> 3] >> (7 - (x & 7))) & 1;
            break;
        case 4:
            // The high half of each byte is the left pixel of the pair.
            for (int x = 0; x < width; ++x)
                out[x] = (x & 1) ? in[x >> 1] & 0x0F : in[x >> 1] >> 4;
            break;
        case 8:
            std::copy(in, in + width, out);
            break;
        case 16:
            for (int x = 0; x < width; ++x) {
                // Five bits for each colour, with red highest; the top bit is ignored.
                const int v = in[2 * x] | in[2 * x + 1] << 8;
                const int r = (v >> 10) & 31, g = (v >> 5) & 31, b = v & 31;
                // Repeating the high bits in the low ones stretches 0..31 over the full 0..255: 31
                // becomes 248 | 7 = 255, and 0 stays 0.
                rgb[x] = qRgb(r << 3 | r >> 2, g << 3 | g >> 2, b << 3 | b >> 2);
            }
            break;
        case 24:
            for (int x = 0; x < width; ++x)
                rgb[x] = qRgb(in[3 * x + 2], in[3 * x + 1], in[3 * x]);
            break;
        case 32:
            // The fourth byte of each pixel is ignored.
            for (int x = 0; x < width; ++x)
                rgb[x] = qRgb(in[4 * x + 2], in[4 * x + 1], in[4 * x]);
            break;
        }
    }
    return true;
}

// Run-length data draws over what the image already holds: pixels that the
// data skips (delta moves, early end of line or bitmap) keep their value.
bool DecodeRle(const uchar* data, qsizetype size, const VideoFormat& format, QImage& image,
               QString& error)
{
    const bool nibbles = format.Compression == kBiRle4;
    const int width = format.Width;
    const int height = format.Height;
    // The position counts from the bottom left corner. It may rest just past an edge (x equal to
    // width, or y equal to height); only drawing there is an error.
    int x = 0;
    int y = 0;
    qsizetype p = 0;

    // Checks that `count` pixels fit at the current position. It has to succeed before each
    // scanLine call, since neither the row nor the write is checked afterwards.
    auto place = [&](int count) {
        if (y >= height) {
            error = QStringLiteral("run-length data runs past the top of the picture");
            return false;
        }
        if (count > width - x) {
            error = QStringLiteral("run-length data runs past the right edge in row %1").arg(y);
            return false;
        }
        return true;
    };

    // Codes come in pairs of bytes, so a single byte left over ends the picture.
    while (size - p >= 2) {
        const int count = data[p];
        const int value = data[p + 1];
        p += 2;
        // A count above zero repeats the value; a count of zero turns the value into a command.
        if (count > 0) {
            if (!place(count))
                return false;
            // The image may still share its pixels with the previous frame. The non-const scanLine
            // gives it a copy of its own first, so the earlier frame is not drawn over.
            uchar* out = image.scanLine(height - 1 - y) + x;
            // With 4 bits the two halves of the value alternate: count 5 and value 0x12 give 1 2 1
            // 2 1.
            for (int i = 0; i < count; ++i)
                out[i] = nibbles ? ((i & 1) ? value & 0x0F : value >> 4) : uchar(value);
            x += count;
            continue;
        }
        switch (value) {
        case 0: // end of line
            x = 0;
            ++y;
            break;
        case 1: // end of bitmap
            return true;
        case 2: // move right and up
            if (size - p < 2) {
                error = QStringLiteral("run-length delta is truncated");
                return false;
            }
            // Both distances are unsigned bytes, so a delta never moves left or down.
            x += data[p];
            y += data[p + 1];
            p += 2;
            if (x > width || y > height) {
                error = QStringLiteral("run-length delta moves outside the picture");
                return false;
            }
            break;
        default: { // absolute run, padded to 16 bits
            // The value is at least 3 here, the smaller ones being commands. Five pixels of 4 bits
            // take (5 + 1) / 2 = 3 bytes.
            const qsizetype bytesUsed = nibbles ? (value + 1) / 2 : value;
            if (size - p < bytesUsed) {
                error = QStringLiteral("run-length absolute run is truncated");
                return false;
            }
            if (!place(value))
                return false;
            uchar* out = image.scanLine(height - 1 - y) + x;
            const uchar* in = data + p;
            for (int i = 0; i < value; ++i)
                out[i] = nibbles ? ((i & 1) ? in[i >> 1] & 0x0F : in[i >> 1] >> 4) : in[i];
            x += value;
            // Three bytes are followed by one pad byte, so p moves by 4. If the pad byte is
            // missing at the very end, p passes size by one and the signed size - p ends the loop.
            p += bytesUsed + (bytesUsed & 1);
            break;
        }
        }
    }
    // Data that stops without an end-of-bitmap code ends the picture there.
    return true;
}

} // namespace

bool AviClip::Load(const QString& path, QString* error)
{
    // Emptied first, so that every failure below leaves an empty clip.
    Clear();
    auto fail = [&](const QString& reason) {
        if (error != nullptr)
            *error = reason;
        return false;
    };
    auto systemReason = [] { return QString::fromLocal8Bit(std::strerror(errno)); };

    // Opened without blocking: a named pipe in the clip's place would wait
    // for a writer for ever. What it is shows only once it is open, so a name
    // swapped between a check and the open cannot slip through.
    const QByteArray name = QFile::encodeName(path);
    int fd = -1;
    // A signal can interrupt the call before it has done anything; it is then simply repeated.
    do
        fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return fail(QStringLiteral("cannot open %1: %2").arg(path, systemReason()));
    // Serves as a scope guard, not as an owner of memory: it points at the local fd and closes the
    // descriptor on every return from here on.
    const std::unique_ptr<int, void (*)(int*)> closer(&fd, [](int* open) { ::close(*open); });

    struct stat info = {};
    if (::fstat(fd, &info) != 0)
        return fail(QStringLiteral("cannot examine %1: %2").arg(path, systemReason()));
    // A device (a link to /dev/zero) never ends, a pipe or socket may never
    // deliver: only a regular file has a size to hold the read to.
    if (!S_ISREG(info.st_mode))
        return fail(QStringLiteral("%1 is not a regular file").arg(path));
    auto tooLarge = [&] {
        return fail(QStringLiteral("%1 is larger than %2 MiB").arg(path).arg(kMaxFileBytes >> 20));
    };
    if (info.st_size > kMaxFileBytes)
        return tooLarge();

    // Read to the end, not to the size seen: a file that grows meanwhile is
    // still held to the limit.
    QByteArray data(qsizetype(info.st_size) + 1, Qt::Uninitialized);
    qsizetype used = 0;
    for (;;) {
        // A full buffer has to grow before the next read, because a read of zero bytes returns 0
        // and would pass for the end of the file. The buffer starts one byte larger than the size
        // seen, so a file that keeps its size ends without growing it.
        if (used == data.size()) {
            if (used > kMaxFileBytes)
                return tooLarge();
            // Doubling keeps the number of copies low. The cap is one byte above the limit, so
            // filling the buffer to its cap proves that the file is too large.
            data.resize(std::min<qsizetype>(used * 2 + 4096, kMaxFileBytes + 1));
        }
        const ssize_t got = ::read(fd, data.data() + used, std::size_t(data.size() - used));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return fail(QStringLiteral("cannot read %1: %2").arg(path, systemReason()));
        if (got == 0)
            break;
        used += got;
    }
    if (used > kMaxFileBytes)
        return tooLarge();
    // Cuts off the tail that no read has filled, so uninitialised bytes are not parsed.
    data.truncate(used);
    return LoadData(data, error);
}

bool AviClip::LoadData(QByteArrayView data, QString* error)
{
    Clear();
    const Bytes bytes(data);
    // Stays empty until something fails; the end of each walk is judged by it.
    QString why;
    auto fail = [&](const QString& reason) {
        if (error != nullptr)
            *error = reason;
        return false;
    };

    // Twelve bytes hold the RIFF code, the size and the form type.
    if (!bytes.Has(0, 12) || bytes.U32(0) != kRiff || bytes.U32(8) != kAvi)
        return fail(QStringLiteral("not an AVI file"));
    const quint32 declared = bytes.U32(4);
    // The declared size counts from byte 8 and so includes the four bytes of the form type.
    if (declared < 4)
        return fail(QStringLiteral("RIFF header is corrupt"));
    // At least 12 bytes are present here, so the subtraction cannot go below zero. Bytes after the
    // declared size are tolerated and ignored.
    if (quint64(declared) > quint64(bytes.Size() - 8))
        return fail(QStringLiteral("file is truncated (%1 of %2 bytes)")
                        .arg(bytes.Size())
                        .arg(quint64(declared) + 8));
    const qsizetype riffSize = qsizetype(declared);

    Headers headers;
    bool haveHeaders = false;
    std::optional<Chunk> movi;
    ChunkWalker walker(bytes, 12, 8 + riffSize);
    Chunk chunk;
    while (walker.Next(chunk, why)) {
        if (chunk.Id != kList)
            continue;
        if (chunk.ListType == kHdrl && !haveHeaders) {
            if (!ReadHeaderList(bytes, chunk, headers, why))
                return fail(why);
            haveHeaders = true;
        } else if (chunk.ListType == kMovi && !movi) {
            // Only remembered here: its frames cannot be picked out before the headers have named
            // the video stream, and this way the two lists may come in either order.
            movi = chunk;
        }
    }
    if (!why.isEmpty())
        return fail(why);
    if (!haveHeaders)
        return fail(QStringLiteral("header list is missing"));
    if (!movi)
        return fail(QStringLiteral("'movi' list is missing"));

    // ReadHeaderList succeeds only with a video stream set, so the optional holds a value.
    QList<Chunk> chunks;
    if (!CollectFrames(bytes, movi->Body + 4, movi->Body + movi->Size, *headers.VideoStream, 0,
                       chunks, why))
        return fail(why);
    if (chunks.isEmpty())
        return fail(QStringLiteral("clip has no frames"));

    // Dividing the budget avoids an overflow in the product, and the list is known not to be
    // empty. A 640 x 480 palette clip takes 307200 bytes a frame, so 873 frames pass and 874 do
    // not.
    const VideoFormat& format = headers.Format;
    // Empty chunks decode to a whole frame too, so the budget is counted in
    // frames, before any of them is allocated.
    if (FrameBytes(format) > kMaxDecodedBytes / chunks.size())
        return fail(QStringLiteral("%1 frames of %2 x %3 are too large to hold")
                        .arg(chunks.size())
                        .arg(format.Width)
                        .arg(format.Height));

    const bool rle = format.Compression != kBiRgb;
    QList<QImage> frames;
    frames.reserve(chunks.size());
    for (const Chunk& frameChunk : chunks) {
        const int number = int(frames.size());
        QImage image;
        // Copying a QImage shares its pixels until one copy is written to, so a repeated frame
        // costs little. When the very first chunk is empty, the frame is a blank one.
        if (frameChunk.Size == 0 || rle) {
            // An empty chunk repeats the previous frame; a run-length frame
            // is drawn over it.
            image = frames.isEmpty() ? NewFrame(format) : frames.back();
        } else {
            image = NewFrame(format);
        }
        if (image.isNull())
            return fail(QStringLiteral("out of memory for frame %1").arg(number));
        if (frameChunk.Size > 0) {
            const uchar* body = bytes.At(frameChunk.Body);
            const bool decoded =
                rle ? DecodeRle(body, frameChunk.Size, format, image, why)
                    : DecodeUncompressed(body, frameChunk.Size, format, image, why);
            if (!decoded)
                return fail(QStringLiteral("frame %1: %2").arg(number).arg(why));
        }
        // Appended before the next chunk is decoded, which may build on this frame.
        frames.append(image);
    }

    // Reached only when every frame has decoded, so a clip is never partly loaded.
    m_frames = std::move(frames);
    m_size = QSize(format.Width, format.Height);
    m_periodUs = headers.PeriodUs;
    return true;
}

// Also the first step of both load functions. The size becomes an invalid QSize, not 0 x 0.
void AviClip::Clear()
{
    m_frames.clear();
    m_size = QSize();
    m_periodUs = 0;
}

} // namespace tulve
