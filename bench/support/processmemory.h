#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <malloc.h>

// The process's own memory as the kernel and the allocator count it.
namespace BenchApp {

// A field of /proc/self/status in kB (VmRSS, VmHWM, ...), as bytes; -1 where it cannot be read.
inline double statusBytes(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly | QIODevice::Text))
        return -1;
    const QByteArray key = QByteArray(field) + ':';
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toDouble() * 1024.0;
    }
    return -1;
}

// Bytes the allocator has handed out and not taken back (all arenas, mapped blocks included).
inline double heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks) + double(info.hblkhd);
}

// Starts a new peak of the resident memory (VmHWM) from the memory resident now, so that the
// peak of one step is seen apart from the ones before it. False where the kernel refuses.
inline bool resetPeakRss()
{
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    return clearRefs.open(QIODevice::WriteOnly) && clearRefs.write("5") == 1;
}

} // namespace BenchApp
