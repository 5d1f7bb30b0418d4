/*
 * Gathers an export's bytes in memory and hands them to the file in large blocks; the target
 * appears only on commit. Callers open first, then append, then commit once. Appending reports no
 * failure: the first failed write is remembered, later ones are skipped, and commit returns its
 * reason.
 */
#include "export/recordsink.h"

#include "core/filenames.h"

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
    // Checked before growing, so a block may pass BlockBytes by one append; the 4096 spare bytes
    // reserved in open take a 132-byte record without reallocation.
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
    if (!m_failed && !FileNames::writeWhole(&m_file, m_buffer.constData(), m_buffer.size())) {
        m_failed = true;
        m_error = m_file.errorString();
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
