/*
 * Checks how numbers are spelled out in words at three levels: through the dispatcher
 * numberToWords with a language code, through single converters called directly, and through
 * report fields whose expression or script hook calls NumberToWords. The dispatcher rows pair a
 * language and a value with the exact text, trailing spaces and hyphens included. The report tests
 * load a one-field document, answer the engine's setValue signal with the variables, and evaluate
 * the field without printing. Another group feeds in NaN, infinities and huge values, for which
 * the text must be empty or at least of bounded length.
 */
#include "numbertowords.h"
#include "rptengine.h"

#include <QDomDocument>
#include <QtTest>

#include <cmath>
#include <limits>

// File-local names stay in a namespace of this file: test files are also compiled
// together in one translation unit (support/testbatch.h).
namespace tst_numbertowords {

// Words of numbers for report scripts, in every language the dispatcher knows.
class TestNumberToWords : public QObject
{
    Q_OBJECT

private slots:
    void dispatcher_data();
    void dispatcher();
    void converters();
    void outsideRange_data();
    void outsideRange();
    void reportFieldPrintsWords_data();
    void reportFieldPrintsWords();
    void reportHookPrintsWords();
};

namespace {

void row(const char *language, double value, const char *expected)
{
    // Seventeen significant digits tell any two doubles apart, so rows with close values such as
    // 12.05 and 12.5 or 0.995 and 0.999 get different tags. The array is a named variable so that
    // the pointer passed to newRow stays valid during the call.
    const QByteArray name =
        QByteArray(language) + ' ' + QByteArray::number(value, 'g', 17);
    QTest::newRow(name.constData())
        << QString::fromUtf8(language) << value << QString::fromUtf8(expected);
}

} // namespace

void TestNumberToWords::dispatcher_data()
{
    // The columns must keep the order in which row() streams its values: language, value, expected
    // text.
    QTest::addColumn<QString>("language");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");

    // Unknown codes, lower case and the empty code fall back to English.
    row("eng", 1234, "one thousand two hundred thirty-four");
    row("", 21, "twenty-one");
    row("DE", 5, "five");
    // Codes are matched with their case: lower-case tr gives the English word, while TR would give
    // Turkish with its currency mark.
    row("tr", 2, "two");

    // English: whole part only.
    row("ENG", 0, "zero");
    row("ENG", 1, "one");
    row("ENG", 10, "ten");
    row("ENG", 11, "eleven");
    row("ENG", 12.7, "twelve");
    row("ENG", 19, "nineteen");
    row("ENG", 20, "twenty");
    row("ENG", 21, "twenty-one");
    row("ENG", 99, "ninety-nine");
    row("ENG", 99.99, "ninety-nine");
    row("ENG", 100, "one hundred");
    row("ENG", 101, "one hundred one");
    row("ENG", 999, "nine hundred ninety-nine");
    row("ENG", 1000, "one thousand");
    row("ENG", 1001, "one thousand one");
    row("ENG", 1234, "one thousand two hundred thirty-four");
    row("ENG", 999999, "nine hundred ninety-nine thousand nine hundred ninety-nine");
    row("ENG", 1000000, "one million");
    row("ENG", 1000001, "one million one");
    row("ENG", 2147483647,
        "two billion one hundred forty-seven million four hundred eighty-three thousand "
        "six hundred forty-seven");
    row("ENG", 12.05, "twelve");
    row("ENG", 12.5, "twelve");
    row("ENG", -3, "");
    // English gives no words for any value below zero, even one that would truncate to 0. German
    // and French differ: -0.5 counts as zero there.
    row("ENG", -0.5, "");

    // German: one word, "eins" standing alone.
    row("GER", 0, "null");
    row("GER", -0.5, "null");
    row("GER", 1, "eins");
    row("GER", 1.5, "eins");
    row("GER", 10, "zehn");
    row("GER", 11, "elf");
    row("GER", 19, "neunzehn");
    row("GER", 20, "zwanzig");
    row("GER", 21, "einundzwanzig");
    row("GER", 60, "sechzig");
    row("GER", 66, "sechsundsechzig");
    row("GER", 99, "neunundneunzig");
    row("GER", 100, "einhundert");
    // Only a one standing alone is "eins"; at the end of a longer number it stays "ein".
    row("GER", 101, "einhundertein");
    row("GER", 999, "neunhundertneunundneunzig");
    row("GER", 1000, "eintausend");
    row("GER", 1001, "eintausendein");
    row("GER", 1234, "eintausendzweihundertvierunddreissig");
    row("GER", 1000000, "einemillion");
    row("GER", 1500000, "einemillionfünfhunderttausend");
    row("GER", 2000000, "zweimillionen");
    row("GER", 1000000000, "einemilliarde");
    row("GER", 2500000000., "zweimilliardenfünfhundertmillionen");
    // The count of milliards is itself spelled as a number: 5e15 / 1e9 = 5000000, so
    // "fünfmillionen" goes in front of "milliarden".
    row("GER", 5e15, "fünfmillionenmilliarden");
    row("GER", 12.05, "zwölf");
    row("GER", 12.5, "zwölf");
    row("GER", -3, "");

    // French: the value truncated to a whole number; three national variants.
    row("FR_FR", 71.9, "soixante-onze");
    row("FR_FR", 0, "zéro");
    row("FR_FR", -0.5, "zéro");
    // A one carries its "et-" even when nothing precedes it, and further down a round hundred,
    // thousand or million keeps its closing hyphen. Callers get these pieces as they are.
    row("FR_FR", 1, "et-un");
    row("FR_FR", 10, "dix");
    row("FR_FR", 11, "onze");
    row("FR_FR", 17, "dix-sept");
    row("FR_FR", 19, "dix-neuf");
    row("FR_FR", 20, "vingt");
    row("FR_FR", 21, "vingt-et-un");
    row("FR_FR", 70, "soixante-dix");
    row("FR_FR", 71, "soixante-onze");
    // France counts on from sixty, 60 + 11, while the Belgian and Swiss variants have a word for
    // seventy and add one. At 80 the split is different: Belgium goes with France and only
    // Switzerland has its own word.
    row("FR_BE", 71, "septante-et-un");
    row("FR_CH", 71, "septante-et-un");
    row("FR_FR", 80, "quatre-vingts");
    row("FR_BE", 80, "quatre-vingts");
    row("FR_CH", 80, "huitante");
    row("FR_FR", 81, "quatre-vingt-et-un");
    row("FR_BE", 81, "quatre-vingt-et-un");
    row("FR_CH", 81, "huitante-et-un");
    row("FR_FR", 90, "quatre-vingt-dix");
    row("FR_BE", 90, "nonante");
    row("FR_FR", 97, "quatre-vingt-dix-sept");
    row("FR_BE", 97, "nonante-sept");
    row("FR_CH", 97, "nonante-sept");
    row("FR_FR", 99, "quatre-vingt-dix-neuf");
    row("FR_FR", 100, "cent-");
    row("FR_FR", 101, "cent-et-un");
    row("FR_FR", 180, "cent-quatre-vingts");
    // The plural s stays only when the hundreds end their group: 200 has it and 250 does not. In
    // 2500000 the thousands group is exactly 500, so it reads "cinq-cents" before "mille".
    row("FR_FR", 200, "deux-cents");
    row("FR_FR", 250, "deux-cent-cinquante");
    row("FR_FR", 999, "neuf-cent-quatre-vingt-dix-neuf");
    row("FR_CH", 999, "neuf-cent-nonante-neuf");
    row("FR_FR", 1000, "mille-");
    row("FR_FR", 1001, "mille-et-un");
    row("FR_FR", 2000, "deux-mille-");
    row("FR_FR", 1000000, "un-million-");
    row("FR_FR", 2500000, "deux-millions-cinq-cents-mille-");
    row("FR_FR", 1000000000, "un-milliard-");
    row("FR_FR", 2000000000, "deux-milliards-");
    row("FR_FR", 12.05, "douze");
    row("FR_FR", 12.99, "douze");
    row("FR_FR", -3, "");

    // Italian.
    row("ITA", 0, "zero");
    row("ITA", 1, "uno");
    row("ITA", 5.5, "cinque");
    row("ITA", 10, "dieci");
    row("ITA", 11, "undici");
    row("ITA", 17, "diciassette");
    row("ITA", 19, "diciannove");
    row("ITA", 20, "venti");
    // The tens drop their last vowel before uno and otto: venti and uno become ventuno.
    row("ITA", 21, "ventuno");
    row("ITA", 28, "ventotto");
    row("ITA", 99, "novantanove");
    row("ITA", 100, "cento");
    row("ITA", 101, "centouno");
    row("ITA", 999, "novecentonovantanove");
    row("ITA", 1000, "mille");
    row("ITA", 1001, "milleuno");
    row("ITA", 1500, "millecinquecento");
    // From two thousand on the thousands word ends with a space, which then separates the rest, as
    // in 2500. A single thousand has none and is joined directly, as in 1500.
    row("ITA", 2000, "duemila ");
    row("ITA", 2500, "duemila cinquecento");
    row("ITA", 1000000, "un milione ");
    row("ITA", 2000000, "due milioni ");
    row("ITA", 1000000000, "un miliardo ");
    row("ITA", 12.05, "dodici");
    row("ITA", 12.5, "dodici");
    row("ITA", -3, "");

    // Spanish: every word ends with a space.
    row("ESP", 0, "");
    row("ESP", 1, "uno ");
    row("ESP", 10, "diez ");
    row("ESP", 11, "once ");
    row("ESP", 19, "diez y nueve ");
    // The tens bring their "y" with them, whether or not a unit follows: 20 ends with it and 21
    // continues after it.
    row("ESP", 20, "veinte y ");
    row("ESP", 21, "veinte y uno ");
    row("ESP", 99, "noventa y nueve ");
    // Exactly one hundred is "cien"; with anything after it the word becomes "ciento".
    row("ESP", 100, "cien ");
    row("ESP", 101, "ciento uno ");
    row("ESP", 115, "ciento quince ");
    row("ESP", 500, "cinco cientos ");
    row("ESP", 999, "nueve cientos noventa y nueve ");
    row("ESP", 1000, "mil ");
    row("ESP", 1001, "mil uno ");
    // Before a group word the one is shortened, so 21000 has "un mil" where 21 ends in "uno".
    row("ESP", 21000, "veinte y un mil ");
    row("ESP", 1000000, "un millón ");
    row("ESP", 2000000, "dos millones ");
    row("ESP", 1000000000, "un millardo ");
    // Long scale: a thousand millions is a millardo, and the billón starts only at 1e12.
    row("ESP", 1e12, "un billón ");
    row("ESP", 2e12, "dos billones ");
    row("ESP", 12.99, "doce ");
    row("ESP", 12.05, "doce ");
    row("ESP", -3, "");

    // Turkish money: lira, then kuruş when there are any.
    row("TR", 0, "#TL#");
    row("TR", 1, "BİR#TL#");
    row("TR", 10, "ON#TL#");
    row("TR", 11, "ONBİR#TL#");
    row("TR", 19, "ONDOKUZ#TL#");
    row("TR", 20, "YİRMİ#TL#");
    row("TR", 99, "DOKSANDOKUZ#TL#");
    row("TR", 100, "YÜZ#TL#");
    row("TR", 101, "YÜZBİR#TL#");
    row("TR", 999, "DOKUZYÜZDOKSANDOKUZ#TL#");
    // A single thousand is said without the one, unless a higher group comes before it: 1001000
    // keeps BİRBİN after the million.
    row("TR", 1000, "BİN#TL#");
    row("TR", 1001, "BİNBİR#TL#");
    row("TR", 2000, "İKİBİN#TL#");
    row("TR", 1000000, "BİRMİLYON#TL#");
    row("TR", 1000100, "BİRMİLYONYÜZ#TL#");
    row("TR", 1001000, "BİRMİLYONBİRBİN#TL#");
    row("TR", 2000001, "İKİMİLYONBİR#TL#");
    row("TR", 1234567, "BİRMİLYONİKİYÜZOTUZDÖRTBİNBEŞYÜZALTMIŞYEDİ#TL#");
    row("TR", 1000000000, "BİRMİLYAR#TL#");
    row("TR", 12.5, "ONİKİ#TL#ELLİ#KRŞ");
    row("TR", 12.05, "ONİKİ#TL#BEŞ#KRŞ");
    row("TR", 0.05, "#TL#BEŞ#KRŞ");
    row("TR", 0.99, "#TL#DOKSANDOKUZ#KRŞ");
    // The double nearest to 1.15 lies slightly below it, so cutting off the hundredths could give
    // 14. The expected 15 requires rounding.
    row("TR", 1.15, "BİR#TL#ONBEŞ#KRŞ");
    // Rounding can carry over: 0.999 is 99.9 hundredths, rounded to 100, which makes one more lira
    // and leaves no kuruş. For 99.999 the carry even changes the number of digits, giving one
    // hundred.
    row("TR", 2.999, "ÜÇ#TL#");
    row("TR", 99.999, "YÜZ#TL#");
    row("TR", -3, "");

    // Ukrainian money: feminine units, the hundredths as two digits.
    row("UKR", 0, "ноль  00 ");
    // Units and thousands take the feminine forms of one and two, millions and milliards the
    // masculine ones, as the rows for 1000000 and 2000000 show.
    row("UKR", 1, "одна  00 ");
    row("UKR", 5, "п'ять  00 ");
    row("UKR", 10, "десять  00 ");
    row("UKR", 11, "одинадцять  00 ");
    row("UKR", 19, "дев'ятнадцять  00 ");
    row("UKR", 20, "двадцять  00 ");
    row("UKR", 21, "двадцять одна  00 ");
    row("UKR", 22, "двадцять дві  00 ");
    row("UKR", 99, "дев'яносто дев'ять  00 ");
    row("UKR", 100, "сто  00 ");
    row("UKR", 101, "сто одна  00 ");
    row("UKR", 999, "дев'ятсот дев'яносто дев'ять  00 ");
    row("UKR", 1000, "одна тисяча  00 ");
    row("UKR", 1001, "одна тисяча одна  00 ");
    // The group word has three forms, chosen by the number before it: one for 1, one for 2, one
    // for 5. The last digit decides for 21000, which takes the same form as 1000.
    row("UKR", 2000, "дві тисячі  00 ");
    row("UKR", 5000, "п'ять тисяч  00 ");
    row("UKR", 21000, "двадцять одна тисяча  00 ");
    row("UKR", 1234.5, "одна тисяча двісти тридцять чотири  50 ");
    row("UKR", 1000000, "один мільйон  00 ");
    row("UKR", 1001000, "один мільйон одна тисяча  00 ");
    row("UKR", 2000000, "два мільйони  00 ");
    row("UKR", 5000000, "п'ять мільйонів  00 ");
    row("UKR", 1000000000, "один мільярд  00 ");
    row("UKR", 123.45, "сто двадцять три  45 ");
    row("UKR", 12.5, "дванадцять  50 ");
    row("UKR", 12.05, "дванадцять  05 ");
    row("UKR", 0.05, "ноль  05 ");
    // 0.995 comes to 99.5 hundredths, rounds to 100 and is carried into the whole part, so the two
    // digits read 00 again.
    row("UKR", 0.995, "одна  00 ");
    row("UKR", 0.999, "одна  00 ");
    row("UKR", 9.999, "десять  00 ");
    row("UKR", -3, "");

    // Arabic: the whole part, then the hundredths after " و ".
    row("AR", 0, "صفر");
    row("AR", 1, "واحد");
    row("AR", 2, "اثنان");
    row("AR", 3, "ثلاثة ");
    row("AR", 10, "عشرة ");
    row("AR", 11, "أحد عشر ");
    row("AR", 19, "تسعة عشر ");
    row("AR", 20, "عشرون ");
    row("AR", 21, "واحد و عشرون ");
    row("AR", 99, "تسعة و تسعون ");
    row("AR", 100, "مائة ");
    row("AR", 101, "مائة و واحد ");
    row("AR", 125, "مائة و خمسة و عشرون ");
    row("AR", 200, "مئتان ");
    row("AR", 999, "تسعمائة و تسعة و تسعون ");
    row("AR", 1000, "ألف ");
    row("AR", 1001, "ألف و واحد ");
    row("AR", 1002, "ألف و اثنان ");
    // The dual of thousand loses its last letter when nothing follows and keeps it before a
    // remainder, as in 2500. In the same way 11000 and 11500 take different endings.
    row("AR", 2000, "ألفا ");
    row("AR", 2500, "ألفان و خمسمائة ");
    row("AR", 3000, "ثلاثة آلاف ");
    row("AR", 11000, "أحد عشر ألف ");
    row("AR", 11500, "أحد عشر ألفاً و خمسمائة ");
    row("AR", 1000000, "مليون ");
    row("AR", 2000000, "مليونان ");
    row("AR", 3000000, "ثلاثة ملايين ");
    row("AR", 1.5, "واحد  و خمسون");
    row("AR", 2.5, "اثنان  و خمسون");
    // The fraction is read as two digits: .1 means ten hundredths and .01 means one.
    row("AR", 5.1, "خمسة  و عشرة");
    row("AR", 5.01, "خمسة  و واحد");
    row("AR", 12.05, "اثنا عشر  و خمسة");
    row("AR", 12.5, "اثنا عشر  و خمسون");
    row("AR", 0.5, "صفر  و خمسون");
    row("AR", 0.05, "صفر  و خمسة");
    // Here too the hundredths round to 100 and are carried, so the result is a plain one with no
    // second part.
    row("AR", 0.999, "واحد");
    row("AR", 2.999, "ثلاثة ");
    row("AR", -3, "");
}

void TestNumberToWords::dispatcher()
{
    QFETCH(QString, language);
    QFETCH(double, value);
    QFETCH(QString, expected);
    // The comparison is exact, so a changed blank or hyphen at the end fails the row. A null and
    // an empty string compare as equal.
    QCOMPARE(numberToWords(language, value), expected);
}

void TestNumberToWords::converters()
{
    // A one inside a longer German number is "ein".
    QCOMPARE(numberToWordsGer(1, true), QStringLiteral("ein"));
    QCOMPARE(numberToWordsGer(1, false), QStringLiteral("eins"));

    // A negative number and a variant number beyond the three known ones both give the empty text.
    QCOMPARE(numberToWordsFra(-5, 0), QString());
    QCOMPARE(numberToWordsFra(5, 3), QString());

    // Spanish groups: the thousands group of one is left to its group word "mil ".
    QCOMPARE(hundredsToWordsEsp(3, QStringLiteral("001"), 1), QString());
    // The first argument is the group's position counted from the highest: 4 holds the units and 3
    // the thousands. A one before a group word is "un", in the units it is "uno".
    QCOMPARE(hundredsToWordsEsp(2, QStringLiteral("001"), 1), QStringLiteral("un "));
    QCOMPARE(hundredsToWordsEsp(4, QStringLiteral("001"), 1), QStringLiteral("uno "));
    QCOMPARE(hundredsToWordsEsp(4, QStringLiteral("000"), 0), QString());
    QCOMPARE(hundredsToWordsEsp(4, QStringLiteral("100"), 100), QStringLiteral("cien "));
    // From 16 on the teens are put together from ten and the unit, while 115 in the dispatcher
    // rows uses the single word "quince".
    QCOMPARE(hundredsToWordsEsp(4, QStringLiteral("116"), 116),
             QStringLiteral("ciento diez y seis "));
    // The digits must form a proper group; a malformed text gives nothing even though the value
    // passed beside it is 1.
    QCOMPARE(hundredsToWordsEsp(1, QStringLiteral("x1"), 1), QString());

    // Turkish whole numbers, also used for the kuruş.
    QCOMPARE(numberToWordsTur(0), QString());
    QCOMPARE(numberToWordsTur(1000), QStringLiteral("BİN"));
    QCOMPARE(numberToWordsTur(1000000), QStringLiteral("BİRMİLYON"));
    QCOMPARE(numberToWordsTur(-1), QString());
    // The largest 64-bit value only has to produce some text; the wording is not checked.
    QCOMPARE(numberToWordsTur(std::numeric_limits<qint64>::max()).isEmpty(), false);
}

void TestNumberToWords::outsideRange_data()
{
    QTest::addColumn<QString>("language");
    // All codes of the dispatcher rows are covered, and xx stands for the fallback to English.
    const char *const codes[] = {"ENG", "GER", "FR_FR", "FR_BE", "FR_CH", "ITA",
                                 "ESP", "TR",  "UKR",   "AR",    "xx"};
    for (const char *code : codes)
        QTest::newRow(code) << QString::fromLatin1(code);
}

void TestNumberToWords::outsideRange()
{
    // Values without words give the empty text; none may overflow or read past a table
    // (the sanitizers of the test build catch both).
    QFETCH(QString, language);
    const double inf = std::numeric_limits<double>::infinity();
    // 1e19 lies just beyond the 64-bit integer range, which ends near 9.22e18, so converting it
    // unchecked would be undefined. The list needs elements of one type, hence the decimal point
    // in the last value.
    for (double v : {std::nan(""), inf, -inf, 1e300, -1e300, 1e19, -1e19, -2147483649.})
        QCOMPARE(numberToWords(language, v), QString());
    // The languages do not all reach equally far, so only the length is limited and an empty text
    // is accepted too. 2147483648 is one more than the largest int; 2147483647e9 is about 2.1e18
    // and still fits into 64 bits.
    for (double v : {2147483648., 999999999999999., 1e15, 2147483647e9, 4294967296.5,
                     1e14 + 0.995})
        QVERIFY(numberToWords(language, v).size() < 1000);
}

namespace {

QDomDocument parse(const QString &xml)
{
    QDomDocument doc;
    QString error;
    int line = 0;
    // A fixture that does not parse is a mistake in the test itself, so the program stops at once
    // with the position of the error.
    if (!doc.setContent(xml, &error, &line))
        qFatal("fixture does not parse: %s at line %d", qPrintable(error), line);
    return doc;
}

// The text a report prints for a field of a band: its value with variables and expressions
// worked out, then the global script's after-data hook.
QString printedText(RptEngine &engine, RptBandObject *band, RptFieldObject *field)
{
    const QString text =
        engine.sectionField(band, field->value, false, false, field->format, field->input_format);
    // The hook is a script function named after the field with AfterData appended, as in
    // totalAfterData for the field total. A field without such a function keeps its text.
    return engine.runAfterDataHook(field, text);
}

} // namespace

void TestNumberToWords::reportFieldPrintsWords_data()
{
    QTest::addColumn<QString>("fieldValue");
    QTest::addColumn<QVariant>("amount");
    QTest::addColumn<QString>("expected");
    QTest::newRow("English") << "<NumberToWords('ENG', [Amount])>" << QVariant(1234.5)
                             << "one thousand two hundred thirty-four";
    QTest::newRow("Turkish lira and kuruş") << "<NumberToWords('TR', [Amount])>" << QVariant(12.5)
                                            << "ONİKİ#TL#ELLİ#KRŞ";
    // Text around the expression is kept as it is, so the full stop comes after the blank that
    // ends the Ukrainian words.
    QTest::newRow("Ukrainian") << "Сума: <NumberToWords('UKR', [Amount])>." << QVariant(123.45)
                               << "Сума: сто двадцять три  45 .";
    QTest::newRow("Arabic hundredths") << "<NumberToWords('AR', [Amount])>" << QVariant(12.05)
                                       << "اثنا عشر  و خمسة";
    QTest::newRow("amount given as text") << "<NumberToWords('FR_BE', [Amount])>"
                                          << QVariant(QStringLiteral("71")) << "septante-et-un";
    // The variable stands inside the quotes of the script string and is replaced before the call,
    // so the script sees 'ITA' as its first argument.
    QTest::newRow("language from a variable") << "<NumberToWords('[Language]', [Amount])>"
                                              << QVariant(2500) << "duemila cinquecento";
    QTest::newRow("unknown language is English") << "<NumberToWords('xx', 19)>" << QVariant()
                                                 << "nineteen";
    // The parentheses show that the rest of the field still prints when the argument is not a
    // number and the call returns an empty text.
    QTest::newRow("no number gives no words") << "(<NumberToWords('ENG', 'abc')>)" << QVariant()
                                              << "()";
}

void TestNumberToWords::reportFieldPrintsWords()
{
    QFETCH(QString, fieldValue);
    QFETCH(QVariant, amount);
    QFETCH(QString, expected);

    RptEngine engine;
    // The answer is written into the signal's reference argument, so the lambda has to run before
    // the emit returns; a direct connection ensures that.
    connect(
        &engine, &RptEngine::setValue, this,
        [&](int, const QString &name, QVariant &value, int) {
            if (name == QLatin1String("Amount"))
                value = amount;
            else if (name == QLatin1String("Language"))
                value = QStringLiteral("ITA");
        },
        Qt::DirectConnection);
    QDomDocument doc = parse(QStringLiteral("<Reports><Report><ReportBand type='MasterData'>"
                                            "<TContainerField name='words'/>"
                                            "</ReportBand></Report></Reports>"));
    // The value contains angle brackets, which would have to be escaped inside the XML text.
    // Setting it on the parsed element avoids this, and the change shows in doc because DOM nodes
    // are shared handles.
    doc.elementsByTagName(QStringLiteral("TContainerField"))
        .at(0)
        .toElement()
        .setAttribute(QStringLiteral("value"), fieldValue);
    QVERIFY(engine.loadReport(doc));
    RptBandObject *band = engine.getPage(0)->bandList.first();
    QCOMPARE(printedText(engine, band, band->fields.first()), expected);
}

void TestNumberToWords::reportHookPrintsWords()
{
    // The global script rewrites a field's printed number in words.
    RptEngine engine;
    // The script stands beside the report, not inside it, and CDATA lets it hold any operator or
    // quote unescaped.
    QVERIFY(engine.loadReport(parse(QStringLiteral(
        "<Reports><Report><ReportBand type='MasterData'>"
        "<TContainerField name='total' value='[Total]'/>"
        "</ReportBand></Report>"
        "<Script><![CDATA[function totalAfterData(text) {"
        " return NumberToWords('GER', text) + ' Euro'; }]]></Script></Reports>"))));
    connect(
        &engine, &RptEngine::setValue, this,
        [](int, const QString &name, QVariant &value, int) {
            if (name == QLatin1String("Total"))
                value = 1500000;
        },
        Qt::DirectConnection);
    // No print run takes place here, so the test has to evaluate the global script itself before
    // the hook can be found. The value 1500000 then becomes the field's text, and the hook turns
    // that text into words and adds the currency.
    engine.processGlobalScript();
    RptBandObject *band = engine.getPage(0)->bandList.first();
    QCOMPARE(printedText(engine, band, band->fields.first()),
             QStringLiteral("einemillionfünfhunderttausend Euro"));
}

} // namespace tst_numbertowords
using tst_numbertowords::TestNumberToWords;

// The tests only evaluate text and never paint, so a core application without GUI is enough and no
// display is needed.
QTEST_GUILESS_MAIN(TestNumberToWords)
#include "tst_numbertowords.moc"
