/*
 * Buffers a QIODevice in chunks of 1 MiB and hands out exact byte counts and little-endian words.
 * The next byte's file offset is m_bufferStart + m_offset, a sum that fill() and seek() keep right
 * when they drop buffered bytes. After a short read, position() answers -1 until a seek()
 * succeeds.
 */
#include "run/runstream.h"

#include <QIODevice>
#include <QtEndian>
#include <cstring>

namespace {
constexpr int ChunkSize = 1 << 20;
}

RunStream::RunStream(QIODevice *device)
    : m_device(device)
{
    m_bufferStart = device ? device->pos() : 0;
}

bool RunStream::fill()
{
    if (!m_device)
        return false;
    // Keep the unread tail, append the next chunk.
    m_bufferStart += m_offset;
    m_buffer.remove(0, m_offset);
    m_offset = 0;
    const int kept = m_buffer.size();
    m_buffer.resize(kept + ChunkSize);
    const qint64 got = m_device->read(m_buffer.data() + kept, ChunkSize);
    // A device error gives -1, which counts as no bytes, so the buffer shrinks back to the kept
    // tail.
    m_buffer.resize(kept + int(qMax<qint64>(got, 0)));
    return got > 0;
}

bool RunStream::read(char *out, qint64 n)
{
    qint64 done = 0;
    while (done < n) {
        if (m_offset >= m_buffer.size() && !fill())
            break;
        const qint64 take = qMin<qint64>(n - done, m_buffer.size() - m_offset);
        std::memcpy(out + done, m_buffer.constData() + m_offset, size_t(take));
        m_offset += int(take);
        done += take;
    }
    if (done < n) {
        // Zeroes the missing bytes, so the output is defined even when the read fails.
        std::memset(out + done, 0, size_t(n - done));
        m_eof = true;
        m_failed = true;
        return false;
    }
    return true;
}

bool RunStream::readU16(quint16 &value)
{
    uchar bytes[2];
    if (!read(reinterpret_cast<char *>(bytes), 2))
        return false;
    value = qFromLittleEndian<quint16>(bytes);
    return true;
}

qint64 RunStream::position() const
{
    return m_failed ? -1 : m_bufferStart + m_offset;
}

bool RunStream::seek(qint64 pos)
{
    if (!m_device || !m_device->seek(pos))
        return false;
    m_buffer.clear();
    m_offset = 0;
    m_bufferStart = pos;
    m_eof = false;
    m_failed = false;
    return true;
}
