/*
 * Writes German words as one unbroken string by recursion over the parts from splitForWords. The
 * inner flag separates a one standing alone from a one inside a longer word, and the recursive
 * calls pass true. The wider limit lets the count of thousand millions itself run into the
 * thousand millions, which the same recursion writes.
 */
#include "numbertowords.h"
#include "numbertowords_p.h"

using namespace NumberToWordsDetail;

namespace {

const NumberWord kNumbers[] = {
    {0, "null"},      {1, "ein"},       {2, "zwei"},      {3, "drei"},      {4, "vier"},
    {5, "fünf"},      {6, "sechs"},     {7, "sieben"},    {8, "acht"},      {9, "neun"},
    {10, "zehn"},     {11, "elf"},      {12, "zwölf"},    {13, "dreizehn"}, {14, "vierzehn"},
    {15, "fünfzehn"}, {16, "sechzehn"}, {17, "siebzehn"}, {18, "achtzehn"}, {19, "neunzehn"},
    {20, "zwanzig"},  {30, "dreissig"}, {40, "vierzig"},  {50, "fünfzig"},  {60, "sechzig"},
    {70, "siebzig"},  {80, "achtzig"},  {90, "neunzig"},
};

const NumberWord kScales[] = {
    {2, "hundert"}, {3, "tausend"}, {6, "millionen"}, {9, "milliarden"},
};

const char kOneAlone[] = "eins";
const char kAnd[] = "und";
const char kOneMillion[] = "emillion";
const char kOneBillion[] = "emilliarde";

} // namespace

QString numberToWordsGer(double v, bool inner)
{
    if (!wholePartFits(v, kLongScaleLimit))
        return QString();
    const qint64 d = qint64(v);
    if (d == 1 && !inner)
        return QString::fromUtf8(kOneAlone);
    const WordSplit split = splitForWords(v);
    switch (split.kind) {
    case WordSplit::Small:
        return tableWord(kNumbers, d); // truncated: -0.5 is "null"; negatives have no entry
    case WordSplit::Tens: {
        const QString tens = tableWord(kNumbers, split.key);
        // Units come before tens: 21 is "ein", "und", "zwanzig".
        return split.remainder > 0 ? numberToWordsGer(double(split.remainder), true)
                                         + QString::fromUtf8(kAnd) + tens
                                   : tens;
    }
    case WordSplit::Scaled:
        break;
    }
    QString word;
    // The count adds "ein" in front, so these forms start with the missing "e": "ein" and
    // "emillion" make "einemillion". Below 2e6 the count can only be 1.
    if (split.exponent == 6 && v < 2e6)
        word = QString::fromUtf8(kOneMillion);
    else if (split.exponent == 9 && v < 2e9)
        word = QString::fromUtf8(kOneBillion);
    else
        word = tableWord(kScales, split.exponent);
    // 1234 is "ein" and "tausend", then 234 follows as "zweihundertvierunddreissig".
    const QString head = numberToWordsGer(double(split.count), true) + word;
    return split.remainder > 0 ? head + numberToWordsGer(double(split.remainder), true) : head;
}
