#include "numbertowords.h"
#include "numbertowords_p.h"

using namespace NumberToWordsDetail;

namespace {

// Indexed by a digit; index 0 is the empty text.
const char *const kOnes[10] = {
    "", "BİR", "İKİ", "ÜÇ", "DÖRT", "BEŞ", "ALTI", "YEDİ", "SEKİZ", "DOKUZ",
};
const char *const kTens[10] = {
    "", "ON", "YİRMİ", "OTUZ", "KIRK", "ELLİ", "ALTMIŞ", "YETMİŞ", "SEKSEN", "DOKSAN",
};
const char *const kHundreds[10] = {
    "",        "YÜZ",      "İKİYÜZ",    "ÜÇYÜZ",      "DÖRTYÜZ",
    "BEŞYÜZ",  "ALTIYÜZ",  "YEDİYÜZ",   "SEKİZYÜZ",   "DOKUZYÜZ",
};
// Scale word of each group of three digits, from the thousands up.
const char *const kScales[] = {
    "BİN",       "MİLYON",     "MİLYAR",    "TRİLYON",  "KATRİLYON", "KENTİLYON",
    "SEKSTİLYON", "SEPTİLYON", "OKTİLYON",  "NONİLYON", "DESİLYON",
};

const char kLira[] = "#TL#";
const char kKurus[] = "#KRŞ";
// "one thousand" is "BİN" alone at the head of a number.
const char kOneThousand[] = "BİRBİN";

} // namespace

QString numberToWordsTur(qint64 n)
{
    if (n < 0)
        return QString();
    const QString digits = QString::number(n);
    QString text;
    int p = digits.size();
    for (int group = 0; p > 0; ++group, p -= 3) {
        QString groupText;
        bool groupIsZero = true;
        const char *const *tables[3] = {kOnes, kTens, kHundreds};
        for (int i = 0; i < 3 && p - 1 - i >= 0; ++i) {
            const int digit = digits.at(p - 1 - i).digitValue();
            groupIsZero = groupIsZero && digit == 0;
            groupText.prepend(QString::fromUtf8(tables[i][digit]));
        }
        // A group of "000" has no scale word: one million is not one million one thousand.
        if (group > 0 && !groupIsZero)
            groupText += QString::fromUtf8(kScales[group - 1]);
        text.prepend(groupText);
    }
    const QString oneThousand = QString::fromUtf8(kOneThousand);
    if (text.startsWith(oneThousand))
        text.remove(0, 3);
    return text;
}

QString moneyToWordsTur(double value)
{
    qint64 lira = 0;
    int kurus = 0;
    if (!splitHundredths(value, &lira, &kurus))
        return QString();
    QString out = numberToWordsTur(lira) + QString::fromUtf8(kLira);
    if (kurus > 0)
        out += numberToWordsTur(kurus) + QString::fromUtf8(kKurus);
    return out;
}
