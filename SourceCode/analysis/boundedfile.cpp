/*
 * Reads a small file whole under a byte cap and turns a line into short printable text for
 * messages.
 */
#include "analysis/boundedfile.h"

#include "core/filenames.h"

#include <QFile>
#include <QFileInfo>

namespace boundedfile {

Status read(const QString &path, qint64 cap, QByteArray *bytes)
{
    // Cleared first, so each refusal below leaves the caller an empty array.
    bytes->clear();
    QFile file(path);
    QString reason;
    if (!FileNames::openRegularFile(&file, &reason))
        return reason == FileNames::notRegularFileReason() ? Status::NotRegular : Status::CannotOpen;
    // A regular file says its size: refused before anything is read.
    if (!file.isSequential() && file.size() > cap)
        return Status::TooLarge;
    // The one byte beyond the cap tells a file of exactly cap bytes from a longer one.
    QByteArray data = file.read(cap + 1);
    if (data.size() > cap)
        return Status::TooLarge;
    *bytes = std::move(data);
    return Status::Read;
}

QString excerpt(const QByteArray &line, int length)
{
    QString text;
    for (int i = 0; i < line.size() && text.size() < length; ++i) {
        // Works per byte, so a two-byte UTF-8 letter shows as two question marks.
        const char c = line.at(i);
        text += (c >= 0x20 && c < 0x7f) ? QChar::fromLatin1(c) : QChar(QLatin1Char('?'));
    }
    if (line.size() > length)
        text += QStringLiteral("...");
    return text;
}

} // namespace boundedfile
