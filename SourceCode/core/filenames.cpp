/*
 * Vets and completes file names, then opens or writes the files behind them. The name helpers work
 * on text alone, except the length check, which on Unix asks the folder's file system for its
 * limit. The filter's suffix list feeds the step that completes a path chosen in a dialog. Opening
 * and writing report failure through their return value, with the reason in an optional string for
 * opening and left on the device for writing. No state is kept between calls.
 */
#include "core/filenames.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace FileNames {
bool isBareFileName(const QString &name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name) {
        // Format characters are invisible ones such as text direction marks; the control category
        // does not cover them, so they need their own test.
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            return false;
        // Separators and the characters no desktop file system accepts.
        if (QStringLiteral("/\\:*?\"<>|").contains(c))
            return false;
    }
    return true;
}

QStringList filterSuffixes(const QString &filter)
{
    QStringList suffixes;
    // The capture runs to a space, a closing bracket or the end and admits no wildcard, so
    // "*.tar.gz" gives "tar.gz" while "*.*" gives nothing.
    static const QRegularExpression pattern(QStringLiteral("\\*\\.([^\\s*?()\\[\\]]+)(?=[\\s)]|$)"));
    // Patterns sit in the last parentheses, so earlier ones in the description are passed over;
    // with none, the whole text is scanned.
    const int open = filter.lastIndexOf(QLatin1Char('('));
    auto it = pattern.globalMatch(open < 0 ? filter : filter.mid(open + 1));
    while (it.hasNext())
        suffixes.append(it.next().captured(1));
    return suffixes;
}

QString withFilterSuffix(const QString &path, const QString &filter)
{
    const QStringList suffixes = filterSuffixes(filter);
    if (suffixes.isEmpty() || path.isEmpty())
        return path;
    const int nameStart = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\'))) + 1;
    const QString name = path.mid(nameStart);
    for (const QString &suffix : suffixes) {
        const QString dotted = QLatin1Char('.') + suffix;
        // The name must be longer than the suffix: "Run.CSV" becomes "Run.csv", but a bare ".csv"
        // has no stem and becomes ".csv.csv".
        if (name.size() > dotted.size() && name.endsWith(dotted, Qt::CaseInsensitive))
            return path.left(path.size() - dotted.size()) + dotted;
    }
    // "name." gets the suffix after its dot.
    return path + (name.endsWith(QLatin1Char('.')) ? QString() : QStringLiteral(".")) + suffixes.first();
}

QString nameLengthProblem(const QString &path)
{
    const QFileInfo info(path);
#ifdef Q_OS_WIN
    const qint64 length = info.fileName().size();
    const qint64 longest = 255;
#else
    const qint64 length = QFile::encodeName(info.fileName()).size();
    qint64 longest = 255;
#ifdef Q_OS_UNIX
    // The folder's own file system says; a folder that does not exist says nothing.
    const long fromSystem = ::pathconf(QFile::encodeName(info.absolutePath()).constData(), _PC_NAME_MAX);
    // A failed query or a folder without a fixed limit gives -1, which leaves 255 in force.
    if (fromSystem > 0)
        longest = fromSystem;
#endif
#endif
    return length > longest ? qt_error_string(ENAMETOOLONG) : QString();
}
} // namespace FileNames

bool FileNames::writeWhole(QIODevice *device, const char *data, qint64 size)
{
    while (size > 0) {
        const qint64 written = device->write(data, size);
        // Zero counts as failure too, since a device that takes nothing would keep this loop
        // running forever.
        if (written <= 0)
            return false;
        data += written;
        size -= written;
    }
    return true;
}

QString FileNames::notRegularFileReason()
{
    return QCoreApplication::translate("FileNames", "it is not a regular file");
}

bool FileNames::openRegularFile(QFile *file, QString *error)
{
    const auto refuse = [error](const QString &reason) {
        if (error)
            *error = reason;
        return false;
    };
#ifdef Q_OS_UNIX
    // Looked at through a handle opened without waiting (a pipe's open waits for a writer),
    // then opened by its name, so that the file keeps its name (a handle's QFile has none, and
    // cannot be opened again); the file opened must be the one looked at.
    const QByteArray native = QFile::encodeName(file->fileName());
    if (native.isEmpty())
        return refuse(QCoreApplication::translate("FileNames", "no file is named"));
    int fd = -1;
    do {
        fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return refuse(qt_error_string(errno));
    struct stat looked;
    // The mode is read only after fstat has succeeded, because a failed call leaves the structure
    // unset.
    const bool regular = ::fstat(fd, &looked) == 0 && S_ISREG(looked.st_mode);
    ::close(fd);
    if (!regular)
        return refuse(notRegularFileReason());
    if (!file->open(QIODevice::ReadOnly))
        return refuse(file->errorString());
    struct stat opened;
    // Device and inode numbers together identify a file, so a name that was pointed at another
    // file between the two opens is refused.
    if (::fstat(file->handle(), &opened) != 0 || opened.st_dev != looked.st_dev || opened.st_ino != looked.st_ino) {
        file->close();
        return refuse(notRegularFileReason());
    }
    return true;
#else
    if (!QFileInfo(file->fileName()).isFile())
        return refuse(QFileInfo::exists(file->fileName()) ? notRegularFileReason() : QFile::tr("No such file"));
    if (!file->open(QIODevice::ReadOnly))
        return refuse(file->errorString());
    return true;
#endif
}
