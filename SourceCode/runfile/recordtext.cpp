/*
 * Converts between QString and fixed-width record fields, with both directions bounded by bytes,
 * not characters.
 */
#include "runfile/recordtext.h"

#include <cstring>

namespace RecordText {

QString read(const char *field, std::size_t width)
{
    const void *nul = std::memchr(field, '\0', width);
    const std::size_t length = nul ? std::size_t(static_cast<const char *>(nul) - field) : width;
    return QString::fromUtf8(field, int(length));
}

void write(char *field, std::size_t width, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::size_t length = std::size_t(bytes.size());
    // With "abcé" (5 bytes) and width 4, bytes[4] is a continuation byte, so length drops to 3 and
    // the field gets "abc" plus one NUL.
    if (length > width) {
        length = width;
        // Step back over continuation bytes to the lead byte of the cut character.
        while (length > 0 && (uchar(bytes[int(length)]) & 0xC0) == 0x80)
            --length;
    }
    std::memcpy(field, bytes.constData(), length);
    std::memset(field + length, 0, width - length);
}

} // namespace RecordText
