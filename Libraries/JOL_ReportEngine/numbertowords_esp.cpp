/*
 * Writes Spanish words from the decimal digits of the whole part, padded with zeros and cut into
 * five groups of three. Each group that is not zero gets its own words and then its group word,
 * from the billones down to the units. The words bring their own trailing spaces, so pieces are
 * simply appended and a result ends in a space.
 */
#include "numbertowords.h"
#include "numbertowords_p.h"

#include <cmath>

using namespace NumberToWordsDetail;

namespace {

// Every word carries one trailing space.
const char *const kUnits[20] = {
    "cero ",        "uno ",          "dos ",         "tres ",         "cuatro ",
    "cinco ",       "seis ",         "siete ",       "ocho ",         "nueve ",
    "diez ",        "once ",         "doce ",        "trece ",        "catorce ",
    "quince ",      "diez y seis ",  "diez y siete ", "diez y ocho ", "diez y nueve ",
};

// Tens digit 2 to 9.
const char *const kTens[8] = {
    "veinte ", "treinta ", "cuarenta ", "cincuenta ", "sesenta ", "setenta ", "ochenta ",
    "noventa ",
};

const char kHundredExact[] = "cien ";
const char kHundredOne[] = "ciento ";
const char kHundreds[] = "cientos ";
const char kAnd[] = "y ";
const char kOneBeforeGroup[] = "un ";

// Singular and plural group words, from the highest group of three digits to the units.
const char *const kGroupWords[5][2] = {
    {"billón ", "billones "},
    {"millardo ", "millardos "},
    {"millón ", "millones "},
    {"mil ", "mil "},
    {"", ""},
};

// Five groups of three digits; this matches kWholeLimit, below which a whole part has at most 15
// digits.
constexpr int kDigits = 15;

} // namespace

QString hundredsToWordsEsp(int groupIndex, const QString &digits, int groupValue)
{
    QString out;
    if (groupValue == 0 || digits.size() != 3)
        return out;
    if (groupIndex == 3 && groupValue == 1)
        return out; // "mil " alone, written by the group word
    for (int pos = 0; pos < 3; ++pos) {
        const int digit = digits.at(pos).digitValue();
        // Skips zeros and also characters that are not digits, for which digitValue() gives -1, so
        // the table indexes below stay valid.
        if (digit <= 0)
            continue;
        if (pos == 0) {
            // Exactly 100 is "cien "; 101 to 199 start with "ciento ".
            if (digit == 1 && groupValue == 100)
                return QString::fromUtf8(kHundredExact);
            out += digit == 1 ? QString::fromUtf8(kHundredOne)
                              : QString::fromUtf8(kUnits[digit]) + QString::fromUtf8(kHundreds);
        } else if (pos == 1) {
            // 10 to 19 are single table entries that use up both remaining digits, so the method
            // returns here: 15 takes entry 10 + 5, "quince ".
            if (digit == 1) {
                const int units = qMax(0, digits.at(2).digitValue());
                return out + QString::fromUtf8(kUnits[10 + units]);
            }
            out += QString::fromUtf8(kTens[digit - 2]) + QString::fromUtf8(kAnd);
        } else {
            // A one before a group word is "un ", as in "un millón "; only the units group, index
            // 4, has "uno ".
            out += digit == 1 && groupIndex <= 3 ? QString::fromUtf8(kOneBeforeGroup)
                                                 : QString::fromUtf8(kUnits[digit]);
        }
    }
    return out;
}

QString numberToWordsEsp(double v)
{
    if (!wholePartFits(v) || v < 0)
        return QString();
    // 1234567 becomes "000000001234567", cut into 000, 000, 001, 234 and 567, so a group's
    // position alone tells its scale.
    const QString text = QString::number(qint64(v)).rightJustified(kDigits, QLatin1Char('0'));
    QString out;
    for (int g = 0; g < 5; ++g) {
        const QString digits = text.mid(3 * g, 3);
        if (digits == QLatin1String("000"))
            continue;
        const int value = digits.toInt();
        out += hundredsToWordsEsp(g, digits, value);
        // The singular is for a group of exactly 1. For 1000 the call above adds nothing and this
        // word gives "mil " by itself.
        out += QString::fromUtf8(kGroupWords[g][value == 1 ? 0 : 1]);
    }
    return out;
}
