#pragma once

#include <QByteArray>
#include <QString>

// Small text files picked by the user (lap definitions, leverage tables) are read whole, but
// never past a cap that fits their format: a wrong pick (a run, an image, a huge log) is
// refused from its size before a byte is read, and what cannot say its size is read up to
// the cap only.
namespace boundedfile {

// NotRegular: a named pipe, a device or a folder, refused before a byte is read (a pipe's
// reader would wait for a writer for ever).
enum class Status { Read, CannotOpen, NotRegular, TooLarge };

// The whole file when it holds at most `cap` bytes.
Status read(const QString &path, qint64 cap, QByteArray *bytes);

// A line of a refused file as a message shows it: at most `length` characters, anything that
// is not printable ASCII as "?".
QString excerpt(const QByteArray &line, int length = 40);

} // namespace boundedfile
