/*
 * Chooses a converter from the language code and supplies the arithmetic that converters share.
 * wholePartFits has to run before splitForWords, because casting a NaN, an infinity or too large a
 * double to qint64 is undefined. splitForWords leaves that check to its caller, whereas
 * splitHundredths makes it itself. The helpers keep no state, so recursive converters can call
 * them at each step.
 */
#include "numbertowords.h"
#include "numbertowords_p.h"

#include <QStringList>

#include <cmath>
#include <limits>

namespace NumberToWordsDetail {

qint64 powerOfTen(int exponent)
{
    qint64 p = 1;
    for (int i = 0; i < exponent; ++i)
        p *= 10;
    return p;
}

bool wholePartFits(double v, double limit)
{
    if (!std::isfinite(v))
        return false;
    // Truncating first keeps the fraction out of the comparison: with a limit of 1000, 999.9
    // passes and 1000.0 fails.
    const double w = std::trunc(v);
    return w > -limit && w < limit;
}

WordSplit splitForWords(double v)
{
    WordSplit split;
    // The bound is 21 because 20 is a single table word: 20.5 gives key 20, while 21 goes on to be
    // cut into 20 and 1.
    if (v < 21) {
        split.key = qint64(std::floor(v));
        return split;
    }
    const qint64 whole = qint64(v);
    if (v < 100) {
        split.kind = WordSplit::Tens;
        split.key = 10 * qint64(std::floor(v / 10));
        split.remainder = whole % 10;
        return split;
    }
    split.kind = WordSplit::Scaled;
    // For 2345 the counts are 23 at exponent 2, 2 at 3 and 0 at 6, which ends the walk with
    // exponent 3, count 2 and remainder 345. As v is at least 100 here, exponent 2 is sure to be
    // set.
    for (int k : {2, 3, 6, 9}) {
        const qint64 u = qint64(std::floor(v / double(powerOfTen(k))));
        if (u == 0)
            break;
        split.exponent = k;
        split.count = u;
    }
    split.remainder = whole % powerOfTen(split.exponent);
    return split;
}

bool splitHundredths(double v, qint64 *whole, int *hundredths)
{
    if (!wholePartFits(v) || v < 0)
        return false;
    qint64 a = qint64(std::trunc(v));
    // The fraction is exact in a double (v - trunc(v) loses no bits); its two-decimal text
    // is "0.dd" or, when it rounds up to a whole unit, "1.00".
    const QString text = QString::number(v - double(a), 'f', 2);
    int k = 0;
    if (text.startsWith(QLatin1Char('1'))) {
        ++a;
    } else {
        // For 12.05 the text is "0.05" and its last piece "05" reads as 5; 12.5 gives "0.50" and
        // so 50.
        const QStringList pieces = text.split(QLatin1Char('.'));
        bool ok = false;
        k = pieces.constLast().toInt(&ok);
        if (!ok)
            k = 0;
    }
    *whole = a;
    *hundredths = k;
    return true;
}

} // namespace NumberToWordsDetail

QString numberToWords(const QString &language, double value)
{
    if (language == QLatin1String("UKR"))
        return moneyToWordsUkr(value);
    if (language == QLatin1String("GER"))
        return numberToWordsGer(value, false);
    if (language == QLatin1String("ENG"))
        return numberToWordsEng(value);
    if (language == QLatin1String("ESP"))
        return numberToWordsEsp(value);

    const int frenchVariant = language == QLatin1String("FR_FR")   ? 0
                              : language == QLatin1String("FR_BE") ? 1
                              : language == QLatin1String("FR_CH") ? 2
                                                                   : -1;
    if (frenchVariant >= 0) {
        // The French converter works on a 32-bit whole number; anything else has no words.
        if (!std::isfinite(value))
            return QString();
        // Truncating first lets 2147483647.9 through as the largest int, and the range check keeps
        // the cast below from overflowing.
        const double whole = std::trunc(value);
        if (whole < double(std::numeric_limits<int>::min())
            || whole > double(std::numeric_limits<int>::max()))
            return QString();
        return numberToWordsFra(int(whole), frenchVariant);
    }

    if (language == QLatin1String("ITA"))
        return numberToWordsIta(value);
    if (language == QLatin1String("AR"))
        return numberToWordsAr(value);
    if (language == QLatin1String("TR"))
        return moneyToWordsTur(value);
    return numberToWordsEng(value);
}
