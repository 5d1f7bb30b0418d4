#include "export/csvtext.h"

#include <QRegularExpression>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace CsvText {
namespace {

// A figure without a value (NaN, infinity) reads "-", as on screen.
int writeNonFinite(double, char *out)
{
    *out = '-';
    return 1;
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

// Adds the rounding to count digits and drops trailing zeros; returns the digit count left.
int roundedDigits(char *digits, int count, bool up, int *exponent)
{
    if (up && !incrementDigits(digits, count)) {
        digits[0] = '1';
        ++*exponent;
    }
    while (count > 1 && digits[count - 1] == '0')
        --count;
    return count;
}

int roundedDigits(char *digits, bool up, int *exponent)
{
    return roundedDigits(digits, 6, up, exponent);
}

constexpr int Unknown = 2;

// Where a value lies against the decimal d0.d1..d6 x 10^exponent: 1 above, 0 on it, -1 below;
// Unknown when the scale is not an exact power of ten in a double. Exact: the product's
// rounding error comes back whole from a fused multiply-add.
int sideOfDecimal(double value, const char digits[7], int exponent)
{
    static constexpr double PowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                             1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                             1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const int k = 6 - exponent; // value x 10^k against the integer of the seven digits
    if (k < 0 || k > 22)
        return Unknown;
    double whole = 0;
    for (int i = 0; i < 7; ++i)
        whole = whole * 10 + (digits[i] - '0');
    const double product = value * PowersOfTen[k];
    if (product != whole)
        return product > whole ? 1 : -1;
    const double error = std::fma(value, PowersOfTen[k], -product);
    return error > 0 ? 1 : error < 0 ? -1 : 0;
}

// value x 10^k rounded half up, exactly: the fused multiply-add gives back the rounding error
// of the product, which decides whenever the product's fraction is a half. False when the
// product is out of the range where that holds.
bool scaledHalfUp(double value, int k, double *rounded)
{
    static constexpr double PowersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
    const double product = value * PowersOfTen[k];
    if (!(product < 4.0e15))
        return false;
    const double whole = std::floor(product);
    const double fraction = product - whole; // exact: both lie on the grid of the product
    bool up = fraction > 0.5;
    if (fraction == 0.5)
        up = std::fma(value, PowersOfTen[k], -product) >= 0;
    *rounded = up ? whole + 1 : whole;
    return true;
}

// Decimal digits of a whole number below 10^18 into out, at least minDigits of them.
int wholeDigits(double whole, char *out, int minDigits)
{
    char buffer[24];
    const char *end = std::to_chars(buffer, buffer + sizeof buffer, static_cast<unsigned long long>(whole)).ptr;
    const int size = int(end - buffer);
    const int pad = std::max(0, minDigits - size);
    std::memset(out, '0', size_t(pad));
    std::memcpy(out + pad, buffer, size_t(size));
    return pad + size;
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
    const bool subnormal = value < std::numeric_limits<double>::min();
    if (count == 7 && all[6] == '5' && !subnormal) {
        const int side = sideOfDecimal(value, all, *exponent);
        if (side != Unknown) {
            // A half goes up, as does anything above it.
            std::memcpy(digits, all, 6);
            return roundedDigits(digits, side >= 0, exponent);
        }
    }
    if ((count == 7 && all[6] == '5') || subnormal) {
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
    return roundedDigits(digits, count, up, exponent);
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
    char digits[8];
    int exponent = 0;
    int count = 0;
    // Most values lie where the notation is fixed: one exact scaled rounding gives the digits.
    static constexpr double Decades[] = {1e-4, 1e-3, 1e-2, 1e-1, 1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6};
    double rounded = 0;
    if (magnitude >= Decades[0] && magnitude < Decades[10]) {
        // The doubles nearest 10^-1 .. 10^-4 lie above them, so the comparisons are exact.
        exponent = 5;
        while (magnitude < Decades[exponent + 4])
            --exponent;
        if (scaledHalfUp(magnitude, 5 - exponent, &rounded) && rounded < 1e6) {
            count = wholeDigits(rounded, digits, 6);
            if (count != 6) // 999999.5 -> 1000000: one decade up
                count = 0;
        }
        if (count == 6) {
            while (count > 1 && digits[count - 1] == '0')
                --count;
        }
    }
    if (count == 0)
        count = significantDigits(magnitude, digits, &exponent);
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
    double rounded = 0;
    if (magnitude < 1e8 && scaledHalfUp(magnitude, 7, &rounded)) {
        char digits[24];
        const int count = wholeDigits(rounded, digits, 8);
        std::memcpy(p, digits, size_t(count - 7));
        p += count - 7;
        *p++ = '.';
        std::memcpy(p, digits + count - 7, 7);
        return int(p + 7 - out);
    }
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

QByteArray textCell(const QString &value)
{
    // A plain number ("-3", "+2.5e-3") is a number to a spreadsheet, never a formula.
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    QByteArray cell = value.toUtf8();
    // A text that starts like a formula would be run as one: the apostrophe makes it text.
    if (!cell.isEmpty() && QByteArray("=+-@").contains(cell.at(0)) && !number.match(value).hasMatch())
        cell.prepend('\'');
    if (cell.contains(';') || cell.contains('"') || cell.contains('\n') || cell.contains('\r')) {
        cell.replace("\"", "\"\"");
        cell.prepend('"');
        cell.append('"');
    }
    return cell;
}

void LineWriter::cell(const QString &value)
{
    const QByteArray bytes = textCell(value);
    raw(bytes.constData(), bytes.size());
}

void LineWriter::text(const QString &value)
{
    cell(value);
    raw(";", 1);
}

} // namespace CsvText
