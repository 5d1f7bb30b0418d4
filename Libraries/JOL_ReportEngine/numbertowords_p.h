#pragma once

#include <QString>
#include <QtGlobal>

#include <cstddef>

// Helpers shared by the number-to-words converters; not part of the engine's interface.
namespace NumberToWordsDetail {

// Largest whole part (exclusive) the converters write: every whole number below it is exact
// in a double, and every step's integer arithmetic fits 64 bits.
constexpr qint64 kWholeLimit = 1000000000000000LL; // 10^15

// One entry of a number-to-word table (UTF-8 word).
struct NumberWord
{
    int number;
    const char *word;
};

// The word of a number in a table; the empty text when the number has none.
template<std::size_t N>
QString tableWord(const NumberWord (&table)[N], qint64 number)
{
    for (const NumberWord &entry : table) {
        if (entry.number == number)
            return QString::fromUtf8(entry.word);
    }
    return QString();
}

// 10^exponent for 0 <= exponent <= 18.
qint64 powerOfTen(int exponent);

// German and Italian write whole parts up to 2^31 thousand millions (exclusive).
constexpr double kLongScaleLimit = 2147483648e9;

// True when v is finite and its whole part lies in (-limit, limit); with a limit of at most
// kLongScaleLimit it can be truncated to qint64 without overflow.
bool wholePartFits(double v, double limit = double(kWholeLimit));

// How the English, German and Italian converters cut a value (whole part fitting, see
// wholePartFits): below 21 a table word; below 100 a tens word and the units; from 100 the
// scale walk, i.e. over the exponents 2, 3, 6, 9 the last one whose count floor(v / 10^k)
// is not zero, that count, and the rest below 10^k.
struct WordSplit
{
    enum Kind { Small, Tens, Scaled };
    Kind kind = Small;
    qint64 key = 0;       // Small: floor(v); Tens: the tens, 10 × floor(v / 10)
    int exponent = 0;     // Scaled
    qint64 count = 0;     // Scaled
    qint64 remainder = 0; // Tens: the units; Scaled: the whole part mod 10^exponent
};
WordSplit splitForWords(double v);

// Splits a non-negative amount into its whole part and hundredths, the hundredths rounded as
// the two-decimal text of the fraction shows them; a fraction that rounds to a whole unit
// carries into the whole part (2.999 is 3 and 0 hundredths). False for negative, NaN,
// infinite amounts or whole parts from kWholeLimit up.
bool splitHundredths(double v, qint64 *whole, int *hundredths);

} // namespace NumberToWordsDetail
