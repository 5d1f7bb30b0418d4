#pragma once

#include <QByteArray>
#include <QFile>

// The test process's peak resident memory (Linux): reset() starts a new high-water mark and
// returns the resident size now, peak() the high-water mark since; both in bytes, -1 when the
// system does not say.
namespace PeakMemory {

inline qint64 statusBytes(const QByteArray &field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(field.size()).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return -1;
}

inline qint64 reset()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (!clear.open(QIODevice::WriteOnly) || clear.write("5") != 1)
        return -1;
    clear.close();
    return statusBytes("VmRSS:");
}

inline qint64 peak()
{
    return statusBytes("VmHWM:");
}

} // namespace PeakMemory
