#pragma once

// Builders of small AVI clips in memory, for the tests of the clip reader and
// of the clip player: every size and offset a real file carries, so a test
// can vary one field at a time.

#include <initializer_list>

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <QtEndian>
#include <QtGlobal>

#include "media/AviClip.h"

namespace avi_fixture {

inline const QRgb kRed = qRgb(255, 0, 0);
inline const QRgb kGreen = qRgb(0, 255, 0);
inline const QRgb kBlue = qRgb(0, 0, 255);
inline const QRgb kWhite = qRgb(255, 255, 255);

inline QByteArray U16(quint16 v)
{
    QByteArray out(2, '\0');
    qToLittleEndian(v, out.data());
    return out;
}

inline QByteArray U32(quint32 v)
{
    QByteArray out(4, '\0');
    qToLittleEndian(v, out.data());
    return out;
}

inline QByteArray Chunk(const QByteArray& id, const QByteArray& body)
{
    QByteArray out = id + U32(quint32(body.size())) + body;
    if (body.size() % 2)
        out += '\0';
    return out;
}

inline QByteArray List(const QByteArray& kind, const QByteArray& type, const QByteArray& payload)
{
    return kind + U32(quint32(payload.size() + 4)) + type + payload;
}

inline QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out += char(v);
    return out;
}

// Everything a test fixture clip may vary. The defaults make a valid 3 x 2
// uncompressed 8-bit clip with one white frame.
struct AviFixture
{
    int Width = 3;
    int Height = 2;
    bool TopDown = false;
    int Bits = 8;
    quint32 Compression = 0;
    QByteArray Handler = "DIB ";
    QList<QRgb> Palette{kWhite, kRed, kGreen, kBlue};
    qint64 ColoursUsed = -1; // -1: the palette's length
    quint32 PeriodUs = 100000;
    quint32 Scale = 1;
    quint32 Rate = 10;
    qint64 TotalFrames = -1; // -1: the number of frames
    QList<QByteArray> Frames{QByteArray(8, '\0')};
    bool Video = true;
    bool AudioFirst = false; // an audio stream before the video, interleaved
    bool RecLists = false;   // each frame inside its own 'rec ' list
    bool Junk = false;       // odd-sized JUNK chunks between the others
    bool Index = true;

    QByteArray Write() const
    {
        const QByteArray junk = Junk ? Chunk("JUNK", QByteArray(3, 'j')) : QByteArray();
        const qint32 height = TopDown ? -Height : Height;
        QByteArray avih = U32(PeriodUs) + U32(0) + U32(0) + U32(Index ? 0x10 : 0) +
                          U32(quint32(TotalFrames < 0 ? Frames.size() : TotalFrames)) + U32(0) +
                          U32(AudioFirst ? 2 : 1) + U32(0) + U32(quint32(Width)) +
                          U32(quint32(Height)) + QByteArray(16, '\0');
        QByteArray bih = U32(40) + U32(quint32(Width)) + U32(quint32(height)) + U16(1) +
                         U16(quint16(Bits)) + U32(Compression) + U32(0) + U32(0) + U32(0) +
                         U32(quint32(ColoursUsed < 0 ? Palette.size() : ColoursUsed)) + U32(0);
        for (QRgb c : Palette)
            bih += Bytes({qBlue(c), qGreen(c), qRed(c), 0});
        auto strh = [&](const QByteArray& type, const QByteArray& handler) {
            return Chunk("strh", type + handler + U32(0) + U32(0) + U32(0) + U32(Scale) +
                                     U32(Rate) + U32(0) + U32(quint32(Frames.size())) + U32(0) +
                                     U32(0xFFFFFFFF) + U32(0) + QByteArray(8, '\0'));
        };
        QByteArray streams;
        if (AudioFirst) {
            const QByteArray wave = U16(1) + U16(1) + U32(8000) + U32(8000) + U16(1) + U16(8);
            streams +=
                List("LIST", "strl", strh("auds", QByteArray(4, '\0')) + Chunk("strf", wave));
        }
        if (Video)
            streams += List("LIST", "strl", strh("vids", Handler) + junk + Chunk("strf", bih));
        const QByteArray hdrl = List("LIST", "hdrl", Chunk("avih", avih) + junk + streams);

        const QByteArray videoId = AudioFirst ? "01dc" : "00dc";
        QByteArray movi = junk;
        for (const QByteArray& frame : Frames) {
            QByteArray group;
            if (AudioFirst)
                group += Chunk("00wb", QByteArray(5, '\x80'));
            group += Chunk(videoId, frame) + junk;
            movi += RecLists ? List("LIST", "rec ", group) : group;
        }
        QByteArray body = hdrl + junk + List("LIST", "movi", movi);
        if (Index)
            body += Chunk("idx1", QByteArray(16 * Frames.size(), '\0'));
        return List("RIFF", "AVI ", body);
    }
};

// Rows of palette indexes, top row first, as an uncompressed 8-bit DIB.
inline QByteArray Dib8(const QList<QByteArray>& topDownRows, bool bottomUp = true)
{
    QByteArray out;
    for (qsizetype i = 0; i < topDownRows.size(); ++i) {
        QByteArray row = topDownRows.at(bottomUp ? topDownRows.size() - 1 - i : i);
        row.append(QByteArray((4 - row.size() % 4) % 4, '\0'));
        out += row;
    }
    return out;
}

// Three solid frames, white, red and blue, for the player.
inline tulve::AviClip ThreeColourClip(int width, int height, quint32 periodUs)
{
    AviFixture fixture;
    fixture.Width = width;
    fixture.Height = height;
    fixture.PeriodUs = periodUs;
    fixture.Frames.clear();
    for (char index : {0, 1, 3})
        fixture.Frames.append(Dib8(QList<QByteArray>(height, QByteArray(width, index))));
    tulve::AviClip clip;
    QString error;
    if (!clip.LoadData(fixture.Write(), &error))
        qFatal("fixture clip does not load: %s", qPrintable(error));
    return clip;
}

} // namespace avi_fixture
