#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>

// Text fields of run-file records: UTF-8 ended by a NUL within the field, or filling it.
namespace RecordText {

// The text up to the first NUL, never past the field; invalid UTF-8 gives replacement
// characters.
QString read(const char *field, std::size_t width);

// The UTF-8 bytes of the text, NUL-filled to the width. A longer text is cut to the width,
// and further back to the last whole character so that no character is left half-written.
void write(char *field, std::size_t width, const QString &text);

template<std::size_t N>
QString read(const char (&field)[N])
{
    return read(field, N);
}

template<std::size_t N>
void write(char (&field)[N], const QString &text)
{
    write(field, N, text);
}

} // namespace RecordText
