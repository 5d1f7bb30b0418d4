#pragma once

// The system refusing a write, for tests of what the user is told: a folder the process may
// not write into, and a file system that takes no more bytes. Both are real refusals of the
// system, so the reasons tested are the system's own words.

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QString>

#include <cerrno>
#include <csignal>
#include <memory>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace RefusedWrites {

// The process acts as the unprivileged user "nobody" for the life of the guard when it runs as
// root, whom permissions do not stop; otherwise it changes nothing.
class Unprivileged
{
public:
    Unprivileged()
    {
        // The group too: root's group would otherwise be let in by the folders' group bits.
        if (::geteuid() == 0 && ::setegid(65534) == 0) {
            if (::seteuid(65534) == 0)
                m_changed = true;
            else
                (void)::setegid(0);
        }
    }
    ~Unprivileged()
    {
        if (m_changed) {
            (void)::seteuid(0);
            (void)::setegid(0);
        }
    }
    Unprivileged(const Unprivileged &) = delete;
    Unprivileged &operator=(const Unprivileged &) = delete;

private:
    bool m_changed = false;
};

// A folder made read-only for the life of the guard. Tests run as root, whom permissions do
// not stop: the process then acts as the unprivileged user "nobody" meanwhile (the folder's
// parents are opened for it to look into).
class ReadOnlyFolder
{
public:
    explicit ReadOnlyFolder(const QString &path)
        : m_path(path)
    {
        QDir().mkpath(path);
        // The test's own folders above it may be looked into by another user, up to the first
        // that already may (the temporary folder).
        QString walk = QFileInfo(QDir(path).absolutePath()).absolutePath();
        while (walk.size() > 1) {
            struct stat info;
            if (::stat(QFile::encodeName(walk).constData(), &info) != 0 || (info.st_mode & S_IXOTH))
                break;
            ::chmod(QFile::encodeName(walk).constData(), info.st_mode | S_IXOTH | S_IROTH);
            walk = QFileInfo(walk).absolutePath();
        }
        ::chmod(QFile::encodeName(path).constData(), 0555);
        m_unprivileged = std::make_unique<Unprivileged>();
    }
    ~ReadOnlyFolder()
    {
        m_unprivileged.reset();
        ::chmod(QFile::encodeName(m_path).constData(), 0755);
    }
    ReadOnlyFolder(const ReadOnlyFolder &) = delete;
    ReadOnlyFolder &operator=(const ReadOnlyFolder &) = delete;

private:
    QString m_path;
    std::unique_ptr<Unprivileged> m_unprivileged;
};

// No file of the process may grow past `bytes` for the life of the guard: writes past it fail
// as on a full disk ("File too large" instead of "No space left on device"), at the same
// place in the program.
class FullDisk
{
public:
    explicit FullDisk(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_before);
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit = m_before;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FullDisk()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_before);
        std::signal(SIGXFSZ, m_handler);
    }
    FullDisk(const FullDisk &) = delete;
    FullDisk &operator=(const FullDisk &) = delete;

    // The system's words for the refusal.
    static QString reason() { return qt_error_string(EFBIG); }

private:
    struct rlimit m_before;
    void (*m_handler)(int) = nullptr;
};

} // namespace RefusedWrites
