#pragma once

#include <QString>
#include <QStringList>

class QFile;
class QIODevice;

namespace FileNames {
// A name that came from outside (a run file, the unit, a feed) used as a file of one folder:
// not empty, not "." or "..", no separator, control character or character that no desktop
// file system accepts.
bool isBareFileName(const QString &name);
// The suffixes a file dialog filter names, in its order: "CSV (*.csv)" gives "csv",
// "Runs (*.jol *.chr)" gives "jol" and "chr"; a pattern without a plain suffix ("*") gives none.
QStringList filterSuffixes(const QString &filter);
// The path with its file name ending in a suffix of the filter: kept when it ends in one (one
// in other letter case is spelled as the filter spells it), else the filter's first suffix is
// appended. Unchanged when the filter names no suffix.
QString withFilterSuffix(const QString &path, const QString &filter);
// The system's reason ("File name too long") when the file name of `path` is longer than its
// folder takes (bytes of the system's encoding; UTF-16 units on Windows); empty when it fits.
QString nameLengthProblem(const QString &path);
// Opens `file` (its name set) for reading only when it is a regular file, without ever waiting:
// a named pipe would hold the reader until another process writes to it, a device or a folder
// is no file to read. False with the reason in `error`.
bool openRegularFile(QFile *file, QString *error = nullptr);
// The reason openRegularFile gives for what is not a regular file.
QString notRegularFileReason();
// Writes all `size` bytes. A write the system takes only in part (a disk that fills up, a
// file-size limit) is followed by one for the rest, which then fails with the system's reason
// (the device's errorString()): a cut file is never taken for a whole one. False on a failure.
bool writeWhole(QIODevice *device, const char *data, qint64 size);
} // namespace FileNames
