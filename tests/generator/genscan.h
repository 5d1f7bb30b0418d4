#pragma once
// Independent walk over generated files, written from the file format rather than from the
// generator, so that the tests check the generator's bytes and not its own bookkeeping.

#include "jolgen/jolgen.h"

#include <QByteArray>
#include <QString>
#include <QVector>

#include <cstdint>

namespace genscan {

inline std::uint16_t u16(const QByteArray &b, qint64 at)
{
    const auto *p = reinterpret_cast<const unsigned char *>(b.constData()) + at;
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

inline std::uint32_t u32(const QByteArray &b, qint64 at)
{
    return static_cast<std::uint32_t>(u16(b, at)) | (static_cast<std::uint32_t>(u16(b, at + 2)) << 16);
}

inline QString hex(const QByteArray &b, qint64 at, int n)
{
    return QString::fromLatin1(b.mid(static_cast<int>(at), n).toHex());
}

// Text of a NUL-padded field.
inline QString text(const QByteArray &b, int at, int width)
{
    QByteArray f = b.mid(at, width);
    const int nul = f.indexOf('\0');
    if (nul >= 0)
        f.truncate(nul);
    return QString::fromUtf8(f);
}

struct Walk
{
    QVector<qint64> recordOffsets; // first byte of each record (after its marker)
    QVector<qint64> strayOffsets;  // foreign words passed over
    qint64 endMarker = -1;         // offset of the 0xF0F0 word
    qint64 end = 0;                // first byte after the walk
};

// The 16-bit marker walk of the unit generations: 0xFFFF, one more word, a record; 0xF0F0 ends.
inline Walk walk16(const QByteArray &b, qint64 start, int recordSize)
{
    Walk w;
    qint64 p = start;
    while (p + 2 <= b.size()) {
        const std::uint16_t tag = u16(b, p);
        if (tag == 0xFFFF) {
            if (p + 4 + recordSize > b.size())
                break;
            w.recordOffsets.append(p + 4);
            p += 4 + recordSize;
        } else if (tag == 0xF0F0) {
            w.endMarker = p;
            p += 2;
            break;
        } else {
            w.strayOffsets.append(p);
            p += 2;
        }
    }
    w.end = p;
    return w;
}

// The 32-bit tag walk of timing-device files, to the end of the file.
inline Walk walk32(const QByteArray &b, qint64 start, int recordSize)
{
    Walk w;
    qint64 p = start;
    while (p + 4 <= b.size()) {
        if (u32(b, p) == 0xFFFFFFFFu) {
            if (p + 4 + recordSize > b.size())
                break;
            w.recordOffsets.append(p + 4);
            p += 4 + recordSize;
        } else {
            w.strayOffsets.append(p);
            p += 4;
        }
    }
    w.end = p;
    return w;
}

inline jolgen::RunSpec kind(const QString &name, qint64 samples = 10)
{
    bool ok = false;
    jolgen::RunSpec s = jolgen::preset(name, &ok);
    s.samples = samples;
    return s;
}

} // namespace genscan
