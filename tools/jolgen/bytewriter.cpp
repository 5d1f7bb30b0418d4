/*
 * Converts numbers and text to little-endian bytes and back. ByteWriter's writes pass through
 * check before touching its fixed-size block, so a wrong offset ends the program instead of
 * spoiling a neighbouring field or growing the record. The append functions extend the caller's
 * buffer instead. Number readers rely on the caller to keep offset plus field width within the
 * array.
 */
#include "bytewriter.h"

#include <QtGlobal>

#include <cstring>

namespace jolgen {

void ByteWriter::check(int offset, int count) const
{
    // A field may end exactly at the block's end: in 48 bytes, 4 bytes fit at offset 44 but not at
    // 45.
    if (offset < 0 || count < 0 || offset + count > m_bytes.size())
        qFatal("ByteWriter: field at %d (+%d) outside a record of %d bytes", offset, count,
               int(m_bytes.size()));
}

void ByteWriter::putU8(int offset, std::uint8_t v)
{
    check(offset, 1);
    m_bytes[offset] = static_cast<char>(v);
}

void ByteWriter::putU16LE(int offset, std::uint16_t v)
{
    check(offset, 2);
    m_bytes[offset] = static_cast<char>(v & 0xFF);
    m_bytes[offset + 1] = static_cast<char>(v >> 8);
}

void ByteWriter::putU32LE(int offset, std::uint32_t v)
{
    check(offset, 4);
    // Shifting fixes the byte order whatever the host's: 0x12345678 is stored as 78 56 34 12.
    for (int i = 0; i < 4; ++i)
        m_bytes[offset + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

void ByteWriter::putF32LE(int offset, float v)
{
    std::uint32_t bits;
    // Copying the bits avoids the undefined behaviour of reading a float through an integer
    // pointer; 1.0f becomes 0x3F800000.
    std::memcpy(&bits, &v, 4);
    putU32LE(offset, bits);
}

void ByteWriter::putF64LE(int offset, double v)
{
    std::uint64_t bits;
    std::memcpy(&bits, &v, 8);
    check(offset, 8);
    for (int i = 0; i < 8; ++i)
        m_bytes[offset + i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
}

void ByteWriter::putText(int offset, int width, const QString &text)
{
    check(offset, width);
    // The cut counts bytes, not characters. Text that fills the width leaves no NUL, which
    // readText accepts.
    const QByteArray utf8 = text.toUtf8().left(width);
    std::memset(m_bytes.data() + offset, 0, static_cast<size_t>(width));
    std::memcpy(m_bytes.data() + offset, utf8.constData(), static_cast<size_t>(utf8.size()));
}

void ByteWriter::putRaw(int offset, const QByteArray &raw)
{
    check(offset, raw.size());
    std::memcpy(m_bytes.data() + offset, raw.constData(), static_cast<size_t>(raw.size()));
}

void ByteWriter::fill(int offset, int count, char value)
{
    check(offset, count);
    std::memset(m_bytes.data() + offset, value, static_cast<size_t>(count));
}

void appendU16LE(QByteArray &out, std::uint16_t v)
{
    out.append(static_cast<char>(v & 0xFF));
    out.append(static_cast<char>(v >> 8));
}

void appendU32LE(QByteArray &out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.append(static_cast<char>((v >> (8 * i)) & 0xFF));
}

std::uint16_t readU16LE(const QByteArray &b, int offset)
{
    // Unsigned bytes keep values from 0x80 up from being sign-extended into the higher bits.
    const auto *p = reinterpret_cast<const unsigned char *>(b.constData()) + offset;
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::uint32_t readU32LE(const QByteArray &b, int offset)
{
    const auto *p = reinterpret_cast<const unsigned char *>(b.constData()) + offset;
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8)
        | (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

float readF32LE(const QByteArray &b, int offset)
{
    const std::uint32_t bits = readU32LE(b, offset);
    float v;
    std::memcpy(&v, &bits, 4);
    return v;
}

double readF64LE(const QByteArray &b, int offset)
{
    // The low word comes first, matching putF64LE.
    const std::uint64_t bits = static_cast<std::uint64_t>(readU32LE(b, offset))
        | (static_cast<std::uint64_t>(readU32LE(b, offset + 4)) << 32);
    double v;
    std::memcpy(&v, &bits, 8);
    return v;
}

QString readText(const QByteArray &b, int offset, int width)
{
    // mid clips at the array's end, so a field cut short yields the bytes that remain.
    QByteArray field = b.mid(offset, width);
    const int nul = field.indexOf('\0');
    if (nul >= 0)
        field.truncate(nul);
    return QString::fromUtf8(field);
}

} // namespace jolgen
