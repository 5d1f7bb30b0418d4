#include "export/recordsink.h"

namespace {
// Large enough that an hour-long run goes out in a few hundred writes.
constexpr int BlockBytes = 1 << 20;
} // namespace

RecordSink::RecordSink(const QString &path)
    : m_file(path)
{
}

bool RecordSink::open(QString *error)
{
    m_buffer.reserve(BlockBytes + 4096);
    if (m_file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return true;
    if (error)
        *error = m_file.errorString();
    return false;
}

uchar *RecordSink::append(int bytes)
{
    if (m_buffer.size() >= BlockBytes)
        flush();
    const int at = m_buffer.size();
    m_buffer.append(bytes, '\0');
    return reinterpret_cast<uchar *>(m_buffer.data()) + at;
}

void RecordSink::append(const QByteArray &bytes)
{
    if (m_buffer.size() >= BlockBytes)
        flush();
    m_buffer.append(bytes);
}

bool RecordSink::flush()
{
    // A write the system takes only in part (a disk that fills up, a file-size limit) is
    // followed by one for the rest, which fails with the system's reason.
    const char *data = m_buffer.constData();
    qint64 left = m_buffer.size();
    while (!m_failed && left > 0) {
        const qint64 written = m_file.write(data, left);
        if (written <= 0) {
            m_failed = true;
            m_error = m_file.errorString();
            break;
        }
        data += written;
        left -= written;
    }
    m_buffer.resize(0);
    return !m_failed;
}

bool RecordSink::commit(QString *error)
{
    if (flush() && m_file.commit())
        return true;
    if (m_error.isEmpty())
        m_error = m_file.errorString();
    // Nothing of a failed export is left beside the target.
    m_file.cancelWriting();
    if (error)
        *error = m_error;
    return false;
}
