#pragma once

#include <QtGlobal>

// Numbers as text, written straight into a buffer, byte for byte what QByteArray::number writes
// for the same value and format, without its string conversions. Each returns the end of what it
// wrote; none writes more than MaxChars bytes.
namespace DecimalText {

constexpr int MaxChars = 32;

// QByteArray::number(value, 'g', 6).
char *significant6(char *out, double value);
// QByteArray::number(raw / 1e7, 'f', 7): a 32-bit integer of 1e-7 units, seven decimals.
char *fixed7(char *out, qint32 raw);
// QByteArray::number(value).
char *unsignedInteger(char *out, quint64 value);

} // namespace DecimalText
