/*
 * Writes Italian words by recursion over the parts from splitForWords, joining them directly
 * because any space needed is part of a scale word. A count of one is the special case: the
 * thousands and above then have their own singular words, and the count is not written. The
 * singular words and the dropped count depend on each other, so they must be changed together.
 */
#include "numbertowords.h"
#include "numbertowords_p.h"

using namespace NumberToWordsDetail;

namespace {

const NumberWord kNumbers[] = {
    {0, "zero"},        {1, "uno"},          {2, "due"},          {3, "tre"},
    {4, "quattro"},     {5, "cinque"},       {6, "sei"},          {7, "sette"},
    {8, "otto"},        {9, "nove"},         {10, "dieci"},       {11, "undici"},
    {12, "dodici"},     {13, "tredici"},     {14, "quattordici"}, {15, "quindici"},
    {16, "sedici"},     {17, "diciassette"}, {18, "diciotto"},    {19, "diciannove"},
    {20, "venti"},      {30, "trenta"},      {40, "quaranta"},    {50, "cinquanta"},
    {60, "sessanta"},   {70, "settanta"},    {80, "ottanta"},     {90, "novanta"},
};

// The spaces belong to the words.
const NumberWord kScales[] = {
    {2, "cento"}, {3, "mila "}, {6, " milioni "}, {9, " miliardi "},
};

const char kOneThousand[] = "mille";
const char kOneMillion[] = "un milione ";
const char kOneBillion[] = "un miliardo ";

} // namespace

QString numberToWordsIta(double v)
{
    if (!wholePartFits(v, kLongScaleLimit))
        return QString();
    const WordSplit split = splitForWords(v);
    switch (split.kind) {
    case WordSplit::Small:
        return tableWord(kNumbers, split.key); // negatives have no entry
    case WordSplit::Tens: {
        QString tens = tableWord(kNumbers, split.key);
        if (split.remainder == 0)
            return tens;
        // "uno" and "otto" swallow the final vowel of the tens: ventuno, ventotto.
        if (split.remainder == 1 || split.remainder == 8)
            tens.chop(1);
        // The remainder is 1 to 9 here, so the call returns a table word: 28 is "vent" and "otto",
        // while 23 keeps the vowel in "ventitre".
        return tens + numberToWordsIta(double(split.remainder));
    }
    case WordSplit::Scaled:
        break;
    }
    QString word;
    // The upper bounds mean a count of exactly 1: any value from 1000 to below 2000 uses "mille",
    // and 2000 uses "mila ".
    if (split.exponent == 3 && v < 2000)
        word = QString::fromUtf8(kOneThousand);
    else if (split.exponent == 6 && v < 2e6)
        word = QString::fromUtf8(kOneMillion);
    else if (split.exponent == 9 && v < 2e9)
        word = QString::fromUtf8(kOneBillion);
    else
        word = tableWord(kScales, split.exponent);
    // Leaving out the one also serves the hundreds, where 100 is just "cento". 2345 has count 2,
    // so it reads "due", "mila " and then "trecentoquarantacinque".
    const QString count = split.count == 1 ? QString() : numberToWordsIta(double(split.count));
    const QString head = count + word;
    return split.remainder > 0 ? head + numberToWordsIta(double(split.remainder)) : head;
}
