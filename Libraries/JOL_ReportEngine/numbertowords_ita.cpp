#include "numbertowords.h"
#include "numbertowords_p.h"

#include <cmath>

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
    if (!wholePartFits(v))
        return QString();
    if (v < 21)
        return tableWord(kNumbers, qint64(std::floor(v))); // negatives have no entry
    const qint64 whole = qint64(v);
    if (v < 100) {
        QString tens = tableWord(kNumbers, 10 * qint64(std::floor(v / 10)));
        const qint64 r = whole % 10;
        if (r == 0)
            return tens;
        // "uno" and "otto" swallow the final vowel of the tens: ventuno, ventotto.
        if (r == 1 || r == 8)
            tens.chop(1);
        return tens + numberToWordsIta(double(r));
    }
    const ScaleStep scale = largestScale(v, {2, 3, 6, 9});
    QString word;
    if (scale.exponent == 3 && v < 2000)
        word = QString::fromUtf8(kOneThousand);
    else if (scale.exponent == 6 && v < 2e6)
        word = QString::fromUtf8(kOneMillion);
    else if (scale.exponent == 9 && v < 2e9)
        word = QString::fromUtf8(kOneBillion);
    else
        word = tableWord(kScales, scale.exponent);
    const QString count = scale.count == 1 ? QString() : numberToWordsIta(double(scale.count));
    const QString head = count + word;
    const qint64 r = whole % powerOfTen(scale.exponent);
    return r > 0 ? head + numberToWordsIta(double(r)) : head;
}
