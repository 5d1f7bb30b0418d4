#include "runfile/runstream.h"

#include <QIODevice>
#include <QtEndian>
#include <algorithm>
#include <cstring>

namespace {
constexpr int ChunkSize = 1 << 20;
constexpr int SmallestChunk = 4096;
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
    // No more than the file has left: reading a small file costs no megabyte of buffer.
    int chunk = ChunkSize;
    if (!m_device->isSequential())
        chunk = int(qBound<qint64>(SmallestChunk, m_device->size() - m_device->pos(), ChunkSize));
    m_buffer.resize(kept + chunk);
    const qint64 got = m_device->read(m_buffer.data() + kept, chunk);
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

void RunStream::skipWordsUntil(quint16 a, quint16 b)
{
    // Records follow one another: the next word is most often the marker itself, found
    // without searching ahead for the other one.
    if (m_buffer.size() - m_offset >= 2) {
        const quint16 word = qFromLittleEndian<quint16>(m_buffer.constData() + m_offset);
        if (word == a || word == b)
            return;
    }
    const uchar aLow = uchar(a & 0xFF), bLow = uchar(b & 0xFF);
    while (true) {
        if (m_buffer.size() - m_offset < 2 && !fill())
            return;
        const uchar *base = reinterpret_cast<const uchar *>(m_buffer.constData());
        const int end = m_buffer.size();
        // Next occurrence of each low byte at or after from; end when there is none.
        const auto next = [base, end](uchar byte, int from) {
            const void *hit = from < end ? std::memchr(base + from, byte, size_t(end - from)) : nullptr;
            return hit ? int(static_cast<const uchar *>(hit) - base) : end;
        };
        int nextA = next(aLow, m_offset);
        int nextB = aLow == bLow ? nextA : next(bLow, m_offset);
        while (true) {
            const int candidate = std::min(nextA, nextB);
            if (candidate + 1 >= end) {
                // No whole candidate word in the buffer: drop the words before it and refill.
                const int words = (std::min(candidate, end) - m_offset) / 2;
                m_offset += 2 * words;
                break;
            }
            if ((candidate - m_offset) % 2 == 0) {
                const quint16 word = qFromLittleEndian<quint16>(base + candidate);
                if (word == a || word == b) {
                    m_offset = candidate;
                    return;
                }
                m_offset = candidate + 2;
            } else {
                // The byte is the high half of a word whose low half matched nothing.
                m_offset = candidate + 1;
            }
            if (nextA < m_offset)
                nextA = next(aLow, m_offset);
            if (nextB < m_offset)
                nextB = aLow == bLow ? nextA : next(bLow, m_offset);
        }
        if (!fill())
            return;
    }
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
