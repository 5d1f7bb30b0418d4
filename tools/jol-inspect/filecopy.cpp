#include "filecopy.h"

#include <QFile>

#include <cerrno>
#include <vector>

#ifdef Q_OS_LINUX
#include <unistd.h>
#endif

namespace inspect {

namespace {
// The part the kernel copies: false with nothing written when it cannot (another kind of file
// system, an older kernel), for the caller to copy in user space.
bool copyInKernel(QFile &in, QFile &out, qint64 size, bool *failed)
{
#ifdef Q_OS_LINUX
    qint64 done = 0;
    while (done < size) {
        const ssize_t n = ::copy_file_range(in.handle(), nullptr, out.handle(), nullptr, size_t(size - done), 0);
        if (n > 0) {
            done += n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // Nothing moved yet: let the caller copy in user space. Later, it is a failure.
        *failed = done > 0 || n == 0;
        return false;
    }
    return true;
#else
    Q_UNUSED(in)
    Q_UNUSED(out)
    Q_UNUSED(size)
    *failed = false;
    return false;
#endif
}

bool copyInUserSpace(QFile &in, QFile &out)
{
    std::vector<char> block(size_t(1) << 20);
    for (;;) {
        const qint64 n = in.read(block.data(), qint64(block.size()));
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        if (out.write(block.data(), n) != n)
            return false;
    }
}
} // namespace

bool copyFile(const QString &source, const QString &target, QString *error)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        *error = in.errorString();
        return false;
    }
    QFile out(target);
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        *error = out.errorString();
        return false;
    }
    const qint64 size = in.size();
    bool failed = false;
    bool copied = copyInKernel(in, out, size, &failed);
    if (!copied && !failed)
        copied = in.seek(0) && copyInUserSpace(in, out);
    // Written and flushed, or no copy at all: never a truncated one left behind.
    if (!copied || !out.flush() || out.size() != size || !out.setPermissions(in.permissions())) {
        *error = out.error() != QFileDevice::NoError ? out.errorString()
                                                     : (in.error() != QFileDevice::NoError ? in.errorString()
                                                                                           : QStringLiteral("copy failed"));
        out.close();
        out.remove();
        return false;
    }
    out.close();
    return true;
}

} // namespace inspect
