#include "numbertowords.h"
#include "numbertowords_p.h"

#include <cmath>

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
    if (v < 21)
        return tableWord(kNumbers, qint64(std::floor(v))); // negatives have no entry
    const qint64 whole = qint64(v);
    if (v < 100) {
        const QString tens = tableWord(kNumbers, 10 * qint64(std::floor(v / 10)));
        const qint64 r = whole % 10;
        return r > 0 ? tens + QLatin1Char('-') + numberToWordsEng(double(r)) : tens;
    }
    const ScaleStep scale = largestScale(v, {2, 3, 6, 9});
    const QString head = numberToWordsEng(double(scale.count)) + QLatin1Char(' ')
                         + tableWord(kScales, scale.exponent);
    const qint64 r = whole % powerOfTen(scale.exponent);
    return r > 0 ? head + QLatin1Char(' ') + numberToWordsEng(double(r)) : head;
}
