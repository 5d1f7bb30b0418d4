#include "export/csvtext.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace CsvText {
namespace {

int writeNonFinite(double value, char *out)
{
    const char *text = std::isnan(value) ? "nan" : value < 0 ? "-inf" : "inf";
    const int size = int(std::strlen(text));
    std::memcpy(out, text, size_t(size));
    return size;
}

// Digits of a scientific-notation text "d.ddde+x" (or "de+x") into digits, the exponent into
// exponent; returns the digit count.
int splitScientific(const char *begin, const char *end, char *digits, int *exponent)
{
    int count = 0;
    const char *p = begin;
    for (; p < end && *p != 'e'; ++p) {
        if (*p != '.')
            digits[count++] = *p;
    }
    int e = 0;
    std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), end, e);
    *exponent = e;
    return count;
}

// Adds one unit to the last of count digits; false when all were nines (they become zeros).
bool incrementDigits(char *digits, int count)
{
    for (int i = count - 1; i >= 0; --i) {
        if (digits[i] != '9') {
            ++digits[i];
            return true;
        }
        digits[i] = '0';
    }
    return false;
}

// The six significant digits of a finite positive value rounded half away from zero, as the
// formatter of QString::number does (the C library rounds exact halves to even: 1000.125 is
// "1000.13" here and "1000.12" there). Returns the digit count after dropping trailing zeros.
int significantDigits(double value, char digits[6], int *exponent)
{
    // The shortest text that reads back as the value rounds the same way as the value itself,
    // except when it is itself a half: only then is the exact expansion needed.
    char shortest[32];
    const std::to_chars_result r = std::to_chars(shortest, shortest + sizeof shortest, value, std::chars_format::scientific);
    char all[24];
    int count = splitScientific(shortest, r.ptr, all, exponent);
    // Subnormal values carry too few bits for that argument to hold.
    if ((count == 7 && all[6] == '5') || value < std::numeric_limits<double>::min()) {
        // At most 767 significant digits make the exact value of a double.
        static thread_local char exact[800];
        static thread_local char exactDigits[800];
        const std::to_chars_result x = std::to_chars(exact, exact + sizeof exact, value, std::chars_format::scientific, 780);
        count = std::min(splitScientific(exact, x.ptr, exactDigits, exponent), 7);
        std::memcpy(all, exactDigits, size_t(count));
    }
    bool up = false;
    if (count > 6) {
        up = all[6] >= '5';
        count = 6;
    }
    std::memcpy(digits, all, size_t(count));
    if (up && !incrementDigits(digits, count)) {
        digits[0] = '1';
        ++*exponent;
    }
    while (count > 1 && digits[count - 1] == '0')
        --count;
    return count;
}
} // namespace

int formatSignificant6(double value, char *out)
{
    if (!std::isfinite(value))
        return writeNonFinite(value, out);
    char *p = out;
    if (value < 0)
        *p++ = '-';
    const double magnitude = std::fabs(value);
    if (magnitude == 0) {
        *p++ = '0';
        return int(p - out);
    }
    char digits[6];
    int exponent = 0;
    const int count = significantDigits(magnitude, digits, &exponent);
    if (exponent < -4 || exponent >= 6) {
        *p++ = digits[0];
        if (count > 1) {
            *p++ = '.';
            std::memcpy(p, digits + 1, size_t(count - 1));
            p += count - 1;
        }
        *p++ = 'e';
        *p++ = exponent < 0 ? '-' : '+';
        const int e = std::abs(exponent);
        if (e < 10)
            *p++ = '0';
        p = std::to_chars(p, p + 4, e).ptr;
    } else if (exponent >= 0) {
        // exponent + 1 digits before the point, zeros where the digits run out.
        for (int i = 0; i <= exponent; ++i)
            *p++ = i < count ? digits[i] : '0';
        if (count > exponent + 1) {
            *p++ = '.';
            std::memcpy(p, digits + exponent + 1, size_t(count - exponent - 1));
            p += count - exponent - 1;
        }
    } else {
        *p++ = '0';
        *p++ = '.';
        for (int i = 0; i < -exponent - 1; ++i)
            *p++ = '0';
        std::memcpy(p, digits, size_t(count));
        p += count;
    }
    return int(p - out);
}

int formatFixed7(double value, char *out)
{
    if (!std::isfinite(value))
        return writeNonFinite(value, out);
    char *p = out;
    if (value < 0)
        *p++ = '-';
    const double magnitude = std::fabs(value);
    // An exact half at the eighth decimal is a whole odd number of 1/256ths (10^8 / 256 =
    // 390625 ends in 5); QString::number rounds it up, the C library to even.
    const double eighths = magnitude * 256.0;
    const bool half = std::floor(eighths) == eighths && std::fmod(eighths, 2.0) == 1.0;
    if (!half)
        return int(std::to_chars(p, out + NumberRoom, magnitude, std::chars_format::fixed, 7).ptr - out);
    char *end = std::to_chars(p, out + NumberRoom, magnitude, std::chars_format::fixed, 8).ptr - 1;
    // Round the seven decimals up, carrying across the point; all nines gain a leading 1.
    char *q = end - 1;
    for (; q >= p; --q) {
        if (*q == '.')
            continue;
        if (*q != '9') {
            ++*q;
            break;
        }
        *q = '0';
    }
    if (q < p) {
        std::memmove(p + 1, p, size_t(end - p));
        *p = '1';
        ++end;
    }
    return int(end - out);
}

void LineWriter::integer(qint64 value)
{
    reserve(24);
    char *p = m_line.data() + m_used;
    char *end = std::to_chars(p, p + 23, value).ptr;
    *end++ = ';';
    m_used += int(end - p);
}

void LineWriter::text(const QString &value)
{
    const QByteArray bytes = value.toUtf8();
    raw(bytes.constData(), bytes.size());
    raw(";", 1);
}

} // namespace CsvText
