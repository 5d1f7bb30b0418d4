#pragma once
// Writes little-endian values at explicit offsets of a fixed-size byte block. Every record of
// the generator is laid out through this, field by field, so that a file never depends on how
// a compiler packs a structure.

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace jolgen {

class ByteWriter
{
public:
    explicit ByteWriter(int size, char fill = '\0') : m_bytes(size, fill) {}

    void putU8(int offset, std::uint8_t v);
    void putI8(int offset, std::int8_t v) { putU8(offset, static_cast<std::uint8_t>(v)); }
    void putU16LE(int offset, std::uint16_t v);
    void putI16LE(int offset, std::int16_t v) { putU16LE(offset, static_cast<std::uint16_t>(v)); }
    void putU32LE(int offset, std::uint32_t v);
    void putI32LE(int offset, std::int32_t v) { putU32LE(offset, static_cast<std::uint32_t>(v)); }
    void putF32LE(int offset, float v);
    void putF64LE(int offset, double v);
    // UTF-8 text cut to width bytes, the rest of the field NUL.
    void putText(int offset, int width, const QString &text);
    void putRaw(int offset, const QByteArray &raw);
    void fill(int offset, int count, char value);

    int size() const { return m_bytes.size(); }
    const QByteArray &bytes() const { return m_bytes; }

private:
    void check(int offset, int count) const;
    QByteArray m_bytes;
};

// Appends the same encodings to a growing buffer (streamed data sections).
void appendU16LE(QByteArray &out, std::uint16_t v);
void appendU32LE(QByteArray &out, std::uint32_t v);

// Readers used by the tests and by damage checks; never by the writers.
std::uint16_t readU16LE(const QByteArray &b, int offset);
std::uint32_t readU32LE(const QByteArray &b, int offset);
float readF32LE(const QByteArray &b, int offset);
double readF64LE(const QByteArray &b, int offset);
QString readText(const QByteArray &b, int offset, int width);

} // namespace jolgen
