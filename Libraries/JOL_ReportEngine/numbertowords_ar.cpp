/*
 * Writes a number in Arabic by building its text from the lowest group of three digits up to the
 * highest, putting each group in front of what is already there. A short-lived object is made for
 * one value: its constructor splits the number and fills the word lists, and toWords then only
 * reads them. groupToWords and toWords share the work on scale words, since for some groups the
 * scale is already part of the group's own text. A change to those cases in one method must be
 * matched in the other.
 */
#include "numbertowords.h"
#include "numbertowords_ar.h"
#include "numbertowords_p.h"

#include <algorithm>
#include <iterator>

using namespace NumberToWordsDetail;

namespace {

const char kZero[] = "صفر";
const char kAndInGroup[] = " و ";
const char kAndBeforeLower[] = "و";
const char kJoin[] = "%1 %2";

// The two-argument arg() fills both places in one pass. An empty b still leaves the space after a,
// so text built from the right ends in a space.
QString joined(const QString &a, const QString &b)
{
    return QString::fromUtf8(kJoin).arg(a, b);
}

// Whole parts whose dual takes the construct form.
const quint64 kExactTwos[] = {
    2000ULL, 2000000ULL, 2000000000ULL, 2000000000000ULL, 2000000000000000ULL,
    2000000000000000000ULL,
};

} // namespace

NumberToArabicWord::NumberToArabicWord(double value)
    : value(value)
{
    splitParts();
    unitWords = QStringList{
        QString(), "واحد", "اثنان", "ثلاثة", "أربعة", "خمسة", "ستة",
        "سبعة", "ثمانية", "تسعة", "عشرة", "أحد عشر", "اثنا عشر", "ثلاثة عشر",
        "أربعة عشر", "خمسة عشر", "ستة عشر", "سبعة عشر", "ثمانية عشر", "تسعة عشر",
    };
    tensWords = QStringList{
        "عشرون", "ثلاثون", "أربعون", "خمسون", "ستون", "سبعون", "ثمانون", "تسعون",
    };
    hundredWords = QStringList{
        QString(), "مائة", "مئتان", "ثلاثمائة", "أربعمائة",
        "خمسمائة", "ستمائة", "سبعمائة", "ثمانمائة", "تسعمائة",
    };
    // The scale lists share one index, the group level: 1 for thousands, 2 for millions and so on.
    // They must keep the same order, because toWords switches between them with the same level.
    scaleDual = QStringList{
        "مئتان", "ألفان", "مليونان", "ملياران",
        "تريليونان", "كوادريليونان", "كوينتليونان", "سكستيليونان",
    };
    scaleDualConstruct = QStringList{
        "مئتان", "ألفا", "مليونا", "مليارا",
        "تريليونا", "كوادريليونا", "كوينتليونا", "سكستيليونا",
    };
    scaleSingular = QStringList{
        "مائة", "ألف", "مليون", "مليار",
        "تريليون", "كوادريليون", "كوينتليون", "سكستيليون",
    };
    scaleAccusative = QStringList{
        QString(), "ألفاً", "مليوناً", "ملياراً",
        "تريليوناً", "كوادريليوناً", "كوينتليوناً", "سكستيليوناً",
    };
    scalePlural = QStringList{
        QString(), "آلاف", "ملايين", "مليارات",
        "تريليونات", "كوادريليونات", "كوينتليونات", "سكستيليونات",
    };
}

void NumberToArabicWord::splitParts()
{
    const QStringList pieces = QString::number(value, 'g', 6).split(QLatin1Char('.'));
    bool ok = false;
    // The text stops being a plain number once six digits are not enough: 1234567 reads
    // "1.23457e+06", whose first piece is 1. For that reason the words themselves are built from
    // roundedWhole.
    wholePart = pieces.constFirst().toULongLong(&ok);
    if (!ok)
        wholePart = 0;

    // The fraction is written in hundredths, so 12.5 (fifty) and 12.05 (five) differ.
    qint64 whole = 0;
    int hundredths = 0;
    inRange = splitHundredths(value, &whole, &hundredths);
    roundedWhole = inRange ? quint64(whole) : 0;
    fractionPart = inRange ? hundredths : 0;
}

QString NumberToArabicWord::unitWord(int number) const
{
    return number >= 0 && number < unitWords.size() ? unitWords.at(number) : QString();
}

// Works on the last two digits t and the hundreds h. An empty result means the group is zero,
// which toWords uses to skip it.
QString NumberToArabicWord::groupToWords(int group, int level) const
{
    const QString andWord = QString::fromUtf8(kAndInGroup);
    const int t = group % 100;
    const int h = group / 100;
    QString text;
    if (group >= 100) {
        if (t == 0 && h == 2)
            return scaleDualConstruct.at(0);
        text = hundredWords.value(h);
    }
    if (t < 1)
        return text;
    // Units come before tens: 45 is written as five, "and", forty. The tens list starts at twenty,
    // hence the index t / 10 - 2.
    if (t > 19) {
        const int o = t % 10;
        if (o != 0) {
            if (!text.isEmpty())
                text += andWord;
            text += unitWord(o);
        }
        if (!text.isEmpty())
            text += andWord;
        return text + tensWords.value(t / 10 - 2); // units before tens
    }
    // The dual says "two" and the scale in one word, so toWords adds no scale word after a group
    // of 2.
    if (t == 2 && h == 0 && level > 0) {
        const bool exact = std::find(std::begin(kExactTwos), std::end(kExactTwos), wholePart)
                           != std::end(kExactTwos);
        return exact ? scaleDualConstruct.value(level) : scaleDual.value(level);
    }
    if (!text.isEmpty())
        text += andWord;
    // Here the scale word stands in for the one, which is why toWords adds no scale when the last
    // two digits are 01.
    if (t == 1 && level > 0)
        return text + scaleSingular.value(level);
    // A whole part or a fraction of one or two is written like any other count: leaving it
    // out would make 1.5 and 2.5 read alike.
    return text + unitWord(t);
}

QString NumberToArabicWord::toWords() const
{
    if (!inRange)
        return QString();
    if (fractionPart == 0 && roundedWhole <= 2) {
        static const char *const kSmall[3] = {kZero, "واحد", "اثنان"};
        return QString::fromUtf8(kSmall[roundedWhole]);
    }
    // Level -1 keeps the hundredths out of the branches that add a scale word, so 0.02 uses the
    // plain word for two.
    const QString fractionText = groupToWords(fractionPart, -1);

    // A zero whole part is written too: " و خمسون" alone would read as fifty.
    QString result = roundedWhole == 0 ? joined(QString::fromUtf8(kZero), QString()) : QString();
    int level = 0;
    // The lowest group comes first, so 3005 handles 5 and then puts 3 with its scale in front. A
    // zero group is skipped, but the loop still raises the level, keeping later scale words in
    // step.
    for (quint64 v = roundedWhole; v >= 1; ++level) {
        const int g = int(v % 1000);
        v /= 1000;
        const QString gt = groupToWords(g, level);
        if (gt.isEmpty())
            continue;
        if (level > 0) {
            if (!result.isEmpty())
                result = joined(QString::fromUtf8(kAndBeforeLower), result);
            // Groups of 2 and those ending in 01 already hold their scale. Otherwise 3 to 10 take
            // the plural, and other counts take the singular when no text follows or the
            // accusative when some does: 11000 uses the singular, 11005 the accusative.
            if (g != 2 && g % 100 != 1) {
                const QString scale = g >= 3 && g <= 10 ? scalePlural.value(level)
                                      : result.isEmpty() ? scaleSingular.value(level)
                                                         : scaleAccusative.value(level);
                result = joined(scale, result);
            }
        }
        result = joined(gt, result);
    }
    if (fractionPart != 0)
        result += QString::fromUtf8(kAndInGroup) + fractionText;
    return result;
}

QString numberToWordsAr(double value)
{
    const NumberToArabicWord words(value);
    return words.toWords();
}
