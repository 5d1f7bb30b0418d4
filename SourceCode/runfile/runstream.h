#pragma once

#include <QByteArray>
#include <QtGlobal>

class QIODevice;

// Buffered little-endian reader over an open run file. Run files are read front to back in
// small records; reading them through a large buffer keeps an hour-long run fast. Like a
// standard stream, a read that finds too few bytes sets the end and fail states, after
// which position() reports -1.
class RunStream
{
public:
    explicit RunStream(QIODevice *device);

    // Copies up to n bytes into out (the rest of out is zero-filled); false when fewer
    // than n bytes were left, which also sets the end-of-file and fail states.
    bool read(char *out, qint64 n);
    // Reads a 16-bit little-endian word; false at the end of the file.
    bool readU16(quint16 &value);
    // Skips whole 16-bit words until the next one is a or b (left unread) or fewer than two
    // bytes are left. Walks over long stretches of filler (zeros) at memory speed.
    void skipWordsUntil(quint16 a, quint16 b);

    bool atEnd() const { return m_eof; }
    bool failed() const { return m_failed; }
    // Position of the next byte to read, -1 once a read has failed.
    qint64 position() const;
    // Moves to an absolute position and clears the end and fail states.
    bool seek(qint64 pos);
    QIODevice *device() const { return m_device; }

private:
    bool fill();

    QIODevice *m_device = nullptr;
    QByteArray m_buffer;
    qint64 m_bufferStart = 0; // file position of m_buffer[0]
    int m_offset = 0;         // next byte in m_buffer
    bool m_eof = false;
    bool m_failed = false;
};
