#include "numbertowords.h"
#include "numbertowords_p.h"

#include <cmath>

using namespace NumberToWordsDetail;

namespace {

// Every word ends with one space.
const char *const kUnitsMasculine[10] = {
    "", "один ", "два ", "три ", "чотири ", "п'ять ", "шість ", "сім ", "вісім ", "дев'ять ",
};
const char *const kUnitsFeminine[10] = {
    "", "одна ", "дві ", "три ", "чотири ", "п'ять ", "шість ", "сім ", "вісім ", "дев'ять ",
};
const char *const kTeens[10] = {
    "десять ",        "одинадцять ",   "дванадцять ",   "тринадцять ",   "чотирнадцять ",
    "п'ятнадцять ",   "шістнадцять ",  "сімнадцять ",   "вісімнадцять ", "дев'ятнадцять ",
};
const char *const kTens[10] = {
    "", "", "двадцять ", "тридцять ", "сорок ", "п'ятдесят ", "шістдесят ", "сімдесят ",
    "вісімдесят ", "дев'яносто ",
};
const char *const kHundreds[10] = {
    "", "сто ", "двісти ", "триста ", "чотириста ", "п'ятсот ", "шістсот ", "сімсот ",
    "вісімсот ", "дев'ятсот ",
};

// Group words in three forms (one, few, many): the fraction, the units, the thousands,
// the millions and the thousand millions.
const char *const kGroupWords[5][3] = {
    {"", "", ""},
    {", ", ", ", ", "},
    {"тисяча ", "тисячі ", "тисяч "},
    {"мільйон ", "мільйони ", "мільйонів "},
    {"мільярд ", "мільярди ", "мільярдів "},
};
constexpr int kGroupCount = 5;

const char kZero[] = "ноль ";

// The amounts written have a whole part below 10^12: up to the thousand-millions group.
constexpr qint64 kUkrWholeLimit = 1000000000000LL;

} // namespace

QString moneyToWordsUkr(double v)
{
    if (!std::isfinite(v) || v < 0 || v >= double(kUkrWholeLimit))
        return QString();

    // Hundredths rounded from the thousandths (half a hundredth and more counts up); a
    // fraction that rounds to a hundred hundredths carries into the whole part.
    const qint64 whole = qint64(v);
    const qint64 thousandths = qint64(1000 * v) % 1000;
    const qint64 amount = whole * 100 + (thousandths + 5) / 10;
    // P holds the hundredths in its last three digits and the whole part above them.
    qint64 p = amount / 100 * 1000 + amount % 100;

    QString text;
    for (int i = 0; i < kGroupCount; ++i) {
        const qint64 q = p / 1000;
        const int g = int(p % 1000);
        if (i == 1 && g == 0 && q == 0) {
            text = QString::fromUtf8(kZero) + QString::fromUtf8(kGroupWords[1][0]) + text;
            break;
        }
        const int o = g % 10;
        const int t = (g / 10) % 10;
        const int form = t != 1 && o == 1 ? 0 : t != 1 && o >= 2 && o <= 4 ? 1 : 2;
        const QString word = QString::fromUtf8(kGroupWords[i][form]);
        QString groupText;
        if (i == 0) {
            groupText = QString::number(t) + QString::number(o) + QLatin1Char(' ') + word;
        } else if (i == 1 || g != 0) {
            // An empty group above the units (the "000" thousands of a million) writes nothing.
            const char *const *units = i <= 2 ? kUnitsFeminine : kUnitsMasculine;
            groupText = QString::fromUtf8(kHundreds[g / 100]);
            if (t == 1)
                groupText += QString::fromUtf8(kTeens[o]);
            else
                groupText += QString::fromUtf8(kTens[t]) + QString::fromUtf8(units[o]);
            groupText += word;
        }
        text = groupText + text;
        if (i >= 1 && q == 0)
            break;
        p = q;
    }
    return text.remove(QLatin1Char(','));
}
