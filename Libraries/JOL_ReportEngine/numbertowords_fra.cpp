/*
 * Writes French words joined by hyphens, in one recursive function for the three regional
 * variants. The ranges are tested in rising order, so each branch relies on the earlier ones
 * having dealt with smaller numbers. Thousands and above are cut at the largest scale that fits,
 * and the rest goes through the same function. The public function checks the variant once,
 * because it is used as a table index further down.
 */
#include "numbertowords.h"
#include "numbertowords_p.h"

using namespace NumberToWordsDetail;

namespace {

// Entries 0 to 60, common to the three variants.
const NumberWord kNumbers[] = {
    {0, "zéro"},     {1, "un"},        {2, "deux"},       {3, "trois"},     {4, "quatre"},
    {5, "cinq"},     {6, "six"},       {7, "sept"},       {8, "huit"},      {9, "neuf"},
    {10, "dix"},     {11, "onze"},     {12, "douze"},     {13, "treize"},   {14, "quatorze"},
    {15, "quinze"},  {16, "seize"},    {17, "dix-sept"},  {18, "dix-huit"}, {19, "dix-neuf"},
    {20, "vingt"},   {30, "trente"},   {40, "quarante"},  {50, "cinquante"},
    {60, "soixante"},
};

// 70, 80 and 90 of France (0), Belgium (1) and Switzerland (2).
const char *const kSeventyToNinety[3][3] = {
    {"soixante-dix", "quatre-vingt", "quatre-vingt-dix"},
    {"septante", "quatre-vingt", "nonante"},
    {"septante", "huitante", "nonante"},
};

const NumberWord kScales[] = {
    {3, "mille"}, {6, "million"}, {9, "milliard"},
};

const char kAnd[] = "et-";
const char kPlural[] = "s";
const char kHundredHead[] = "cent-";
const char kHundredInner[] = "-cent-";
const char kHundreds[] = "-cents";
const char kJoin[] = "-";
const char kPluralJoin[] = "s-";

QString word(int n, int variant)
{
    // 70, 80 and 90 are looked up by variant in columns 0 to 2: 80 gives column 1, "quatre-vingt"
    // or "huitante".
    if (n >= 70 && n <= 90 && n % 10 == 0)
        return QString::fromUtf8(kSeventyToNinety[variant][n / 10 - 7]);
    return tableWord(kNumbers, n);
}

QString fra(int n, int variant)
{
    const QString join = QString::fromUtf8(kJoin);
    // A one left over after the tens brings its own link: 21 is "vingt-" followed by "et-un".
    // Where a plain "un" is needed, word() is called directly.
    if (n == 1)
        return QString::fromUtf8(kAnd) + word(1, variant);
    if (n < 20)
        return word(n, variant); // negatives have no entry
    if (n <= 99) {
        const int g = n % 10;
        // France counts on from sixty and from eighty: 75 is "soixante-" with fra(15), "quinze",
        // and 97 is "quatre-vingt-" with fra(17), "dix-sept".
        if (variant == 0 && n >= 70 && n <= 79)
            return word(60, variant) + join + fra(g + 10, variant);
        if (variant == 0 && n >= 90)
            return word(80, variant) + join + fra(g + 10, variant);
        // The plural ending belongs to "quatre-vingt" with nothing after it, so Switzerland's
        // "huitante" is left out.
        if (variant != 2 && n == 80)
            return word(80, variant) + QString::fromUtf8(kPlural);
        const QString tens = word(n - g, variant);
        return g > 0 ? tens + join + fra(g, variant) : tens;
    }
    if (n <= 199) {
        const QString head = QString::fromUtf8(kHundredHead);
        return n % 100 != 0 ? head + fra(n % 100, variant) : head;
    }
    if (n <= 999) {
        const QString count = word(n / 100, variant);
        // "cents" is plural only when the hundreds are exact: 200 is "deux-cents", 230 is
        // "deux-cent-trente".
        if (n % 100 == 0)
            return count + QString::fromUtf8(kHundreds);
        return count + QString::fromUtf8(kHundredInner) + fra(n % 100, variant);
    }

    // 1234567 takes exponent 6 with m = 1, giving "un-million-"; the rest, 234567, takes exponent
    // 3 with m = 234. The largest scale, 10^9, still fits an int.
    const int k = n >= 1000000000 ? 9 : n >= 1000000 ? 6 : 3;
    const int scale = int(powerOfTen(k));
    const int m = n / scale;
    const QString scaleWord = tableWord(kScales, k);
    QString head;
    if (m == 1) // "mille-", "un-million-", "un-milliard-"
        head = (k == 3 ? QString() : word(1, variant) + join) + scaleWord + join;
    else if (k == 3)
        head = fra(m, variant) + join + scaleWord + join;
    else
        head = fra(m, variant) + join + scaleWord + QString::fromUtf8(kPluralJoin);
    const int r = n % scale;
    return r != 0 ? head + fra(r, variant) : head;
}

} // namespace

QString numberToWordsFra(int n, int variant)
{
    if (variant < 0 || variant > 2)
        return QString();
    return fra(n, variant);
}
