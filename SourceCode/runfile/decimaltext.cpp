#include "runfile/decimaltext.h"

#include <QByteArray>
#include <QtEndian>

#include <cmath>
#include <cstring>

namespace DecimalText {

namespace {
char *copied(char *out, const QByteArray &text)
{
    std::memcpy(out, text.constData(), size_t(text.size()));
    return out + text.size();
}

// "00" to "99": the digits of a number written two at a time.
const char Pairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                     "4041424344454647484950515253545556575859606162636465666768697071727374757677787980"
                     "81828384858687888990919293949596979899";

inline void writePair(char *out, quint64 value)
{
    std::memcpy(out, Pairs + 2 * value, 2);
}

// The two digits of value as the low bytes of a little-endian word.
inline quint64 pairBytes(quint32 value)
{
    return qFromLittleEndian<quint16>(Pairs + 2 * value);
}
} // namespace

char *significant6(char *out, double value)
{
    // Plain decimal notation covers 1e-4 up to a million; zero, exponents, infinities and NaN
    // are left to Qt's own conversion.
    const double magnitude = std::fabs(value);
    // A zero is common in records (an axis at rest); Qt writes "0" for either sign.
    if (magnitude == 0.0) {
        *out++ = '0';
        return out;
    }
    // A whole number below a million has at most six digits: its text is the integer's.
    if (magnitude < 1e6) {
        const quint32 whole = quint32(magnitude);
        if (double(whole) == magnitude) {
            if (value < 0)
                *out++ = '-';
            return unsignedInteger(out, whole);
        }
    }
    if (!(magnitude >= 1.0001e-4 && magnitude < 999999.0))
        return copied(out, QByteArray::number(value, 'g', 6));
    // 10^(5 - e) for e = -4 .. 5: the magnitude scaled to six digits before the point. Each
    // factor is exact, so the product is the exact scaled value rounded once.
    static const double Scales[] = {1e9, 1e8, 1e7, 1e6, 1e5, 1e4, 1e3, 1e2, 1e1, 1e0};
    static const double Powers[] = {1e-4, 1e-3, 1e-2, 1e-1, 1e0, 1e1, 1e2, 1e3, 1e4, 1e5};
    int e = 5;
    while (e > -4 && magnitude < Powers[e + 4])
        --e;
    double scaled = magnitude * Scales[e + 4];
    if (scaled < 99999.5) {
        if (e == -4)
            return copied(out, QByteArray::number(value, 'g', 6));
        --e;
        scaled = magnitude * Scales[e + 4];
    }
    // The integer part by truncation: the scaled magnitude is positive and below 1e6 + 1.
    const quint32 whole = quint32(scaled);
    const double fraction = scaled - double(whole);
    // The product is off the exact value by far less than 1e-9: only a value that close to
    // halfway needs the exact one (a time of whole milliseconds ending in 5, say). A fused
    // multiply-add rounds the exact product minus the half once, which keeps its sign: that
    // says the side. An exact tie (a float's quarter, 17118.25) rounds away from zero, as
    // Qt's conversion rounds it.
    bool up = fraction > 0.5;
    if (std::fabs(fraction - 0.5) < 1e-6)
        up = std::fma(magnitude, Scales[e + 4], -(double(whole) + 0.5)) >= 0.0;
    quint32 digits = whole + (up ? 1u : 0u);
    if (digits >= 1000000u) {
        digits /= 10u;
        if (++e > 5)
            return copied(out, QByteArray::number(value, 'g', 6));
    }
    // The six digits in the bytes of one word, two at a time, and zero bytes after them: room
    // for the fixed-size copies below, which write past a text's end into the room the caller
    // gives. Kept in a register, the text is not read back from bytes just stored.
    const quint64 text = pairBytes(digits / 10000u) | pairBytes(digits / 100u % 100u) << 16
                         | pairBytes(digits % 100u) << 32;
    const auto copy = [](char *to, quint64 bytes) {
        bytes = qToLittleEndian(bytes);
        std::memcpy(to, &bytes, 8);
    };
    int count = 6;
    for (quint32 rest = digits; count > 1 && rest % 10u == 0; rest /= 10u)
        --count;
    const int point = e + 1; // digits before the decimal point, -3 to 6
    if (value < 0)
        *out++ = '-';
    if (point <= 0) {
        std::memcpy(out, "0.000000", 8);
        out += 2 - point;
        copy(out, text);
        return out + count;
    }
    // The digits the trimming dropped before the point are zeros in the text.
    copy(out, text);
    if (point >= count)
        return out + point;
    out += point;
    *out++ = '.';
    copy(out, text >> (8 * point));
    return out + (count - point);
}

char *fixed7(char *out, qint32 raw)
{
    // raw / 1e7 lies within far less than half a unit of the seventh decimal of the exact
    // quotient, so its seven decimals are the integer's own digits.
    quint64 magnitude = raw < 0 ? quint64(-qint64(raw)) : quint64(raw);
    if (raw < 0)
        *out++ = '-';
    out = unsignedInteger(out, magnitude / 10000000u);
    *out++ = '.';
    const quint64 fraction = magnitude % 10000000u;
    out[0] = char('0' + fraction / 1000000u);
    writePair(out + 1, fraction / 10000u % 100u);
    writePair(out + 3, fraction / 100u % 100u);
    writePair(out + 5, fraction % 100u);
    return out + 7;
}

char *unsignedInteger(char *out, quint64 value)
{
    // The digits counted first, then written from the last, two at a time.
    int count = 1;
    for (quint64 power = 10; count < 20 && value >= power; power *= 10)
        ++count;
    char *const end = out + count;
    char *at = end;
    while (value >= 100) {
        at -= 2;
        writePair(at, value % 100u);
        value /= 100u;
    }
    if (value >= 10)
        writePair(at - 2, value);
    else
        at[-1] = char('0' + value);
    return end;
}

char *millisAsSeconds(char *out, qint32 millis)
{
    const quint32 magnitude = millis < 0 ? 0u - quint32(millis) : quint32(millis);
    // From 1e5 s on the text has no decimals or an exponent: left to the general conversion.
    if (magnitude == 0 || magnitude >= 100000000u)
        return significant6(out, millis / 1000.0);
    // Six significant digits of magnitude / 1000: the digits beyond the sixth are rounded off.
    // A dropped part of exactly one half is decided by the quotient's binary value, which the
    // general conversion reads.
    quint32 digits = magnitude;
    int decimals = 3;
    if (digits >= 1000000u) {
        const quint32 unit = digits >= 10000000u ? 100u : 10u;
        const quint32 dropped = digits % unit;
        if (2 * dropped == unit)
            return significant6(out, millis / 1000.0);
        digits = digits / unit + (2 * dropped > unit ? 1u : 0u);
        decimals -= unit == 100u ? 2 : 1;
        if (digits == 1000000u) {
            digits = 100000u;
            --decimals;
        }
    }
    // Trailing zeros of the decimals are not written, nor a point without decimals.
    while (decimals > 0 && digits % 10u == 0) {
        digits /= 10u;
        --decimals;
    }
    if (millis < 0)
        *out++ = '-';
    static const quint32 Scales[] = {1u, 10u, 100u, 1000u};
    out = unsignedInteger(out, digits / Scales[decimals]);
    if (decimals == 0)
        return out;
    *out++ = '.';
    quint32 fraction = digits % Scales[decimals];
    for (int i = decimals - 1; i >= 0; --i) {
        out[i] = char('0' + fraction % 10u);
        fraction /= 10u;
    }
    return out + decimals;
}

template<typename Convert>
WordTexts WordTexts::made(Convert convert)
{
    WordTexts texts;
    texts.m_slots.resize(size_t(1) << 16);
    char buffer[MaxChars];
    for (size_t word = 0; word < texts.m_slots.size(); ++word) {
        Slot &slot = texts.m_slots[word];
        const int size = int(convert(buffer, quint16(word)) - buffer);
        // Six significant digits never take more than 13 bytes ("-1.23457e-308").
        Q_ASSERT(size <= SlotChars);
        std::memcpy(slot.text, buffer, size_t(size));
        std::memset(slot.text + size, 0, size_t(SlotChars - size));
        slot.size = quint8(size);
    }
    return texts;
}

WordTexts WordTexts::scaled(double divisor)
{
    return made([divisor](char *out, quint16 word) { return significant6(out, qint16(word) / divisor); });
}

WordTexts WordTexts::unsignedWords()
{
    return made([](char *out, quint16 word) { return unsignedInteger(out, word); });
}

} // namespace DecimalText
