#pragma once

#include "jolreportengine_global.h"

#include <QString>

// Numbers written in words for report scripts ("NumberToWords").
//
// Every converter is a pure function over constant word tables: no state, no errors. Values
// outside a converter's range (negative where it has no words for them, NaN, infinities,
// whole parts too large to be held exactly) give the empty text.

// Picks the converter by language code ("ENG", "GER", "FR_FR", "FR_BE", "FR_CH", "ITA",
// "ESP", "TR", "UKR", "AR"; exact, case-sensitive); any other code gives English.
JOL_REPORTENGINE_EXPORT QString numberToWords(const QString &language, double value);

// Whole part only; the fraction is dropped.
JOL_REPORTENGINE_EXPORT QString numberToWordsEng(double value);
// inner is false for a number standing alone ("eins"), true inside a longer one ("ein").
JOL_REPORTENGINE_EXPORT QString numberToWordsGer(double value, bool inner);
// variant: 0 France, 1 Belgium, 2 Switzerland.
JOL_REPORTENGINE_EXPORT QString numberToWordsFra(int n, int variant);
JOL_REPORTENGINE_EXPORT QString numberToWordsIta(double value);
JOL_REPORTENGINE_EXPORT QString numberToWordsEsp(double value);
// One group of three digits; groupIndex 0 (billones) to 4 (units), digits its three characters.
JOL_REPORTENGINE_EXPORT QString hundredsToWordsEsp(int groupIndex, const QString &digits,
                                                   int groupValue);

// Money forms: the whole part and the fraction in hundredths.
JOL_REPORTENGINE_EXPORT QString moneyToWordsTur(double value);
JOL_REPORTENGINE_EXPORT QString numberToWordsTur(qint64 n);
JOL_REPORTENGINE_EXPORT QString moneyToWordsUkr(double value);
JOL_REPORTENGINE_EXPORT QString numberToWordsAr(double value);
