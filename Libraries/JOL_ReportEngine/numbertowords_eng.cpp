/*
 * Writes English words by recursion over the parts that splitForWords cuts from the value. Small
 * values come straight from the table, tens are joined to their units by a hyphen, and larger
 * values become a count, a scale word and the rest. The count and the rest are both smaller than
 * the value, so the recursion ends.
 */
#include "numbertowords.h"
#include "numbertowords_p.h"

using namespace NumberToWordsDetail;

namespace {

const NumberWord kNumbers[] = {
    {0, "zero"},      {1, "one"},        {2, "two"},       {3, "three"},    {4, "four"},
    {5, "five"},      {6, "six"},        {7, "seven"},     {8, "eight"},    {9, "nine"},
    {10, "ten"},      {11, "eleven"},    {12, "twelve"},   {13, "thirteen"}, {14, "fourteen"},
    {15, "fifteen"},  {16, "sixteen"},   {17, "seventeen"}, {18, "eighteen"}, {19, "nineteen"},
    {20, "twenty"},   {30, "thirty"},    {40, "forty"},    {50, "fifty"},   {60, "sixty"},
    {70, "seventy"},  {80, "eighty"},    {90, "ninety"},
};

const NumberWord kScales[] = {
    {2, "hundred"}, {3, "thousand"}, {6, "million"}, {9, "billion"},
};

} // namespace

QString numberToWordsEng(double v)
{
    if (!wholePartFits(v))
        return QString();
    const WordSplit split = splitForWords(v);
    switch (split.kind) {
    case WordSplit::Small:
        return tableWord(kNumbers, split.key); // negatives have no entry
    case WordSplit::Tens: {
        const QString tens = tableWord(kNumbers, split.key);
        return split.remainder > 0
                   ? tens + QLatin1Char('-') + numberToWordsEng(double(split.remainder))
                   : tens;
    }
    case WordSplit::Scaled:
        break;
    }
    // 1234 gives count 1 and "thousand", then 234 is written as "two hundred thirty-four". Beyond
    // the billions the count itself grows: 2000000000000 is "two thousand billion".
    const QString head = numberToWordsEng(double(split.count)) + QLatin1Char(' ')
                         + tableWord(kScales, split.exponent);
    return split.remainder > 0
               ? head + QLatin1Char(' ') + numberToWordsEng(double(split.remainder))
               : head;
}
