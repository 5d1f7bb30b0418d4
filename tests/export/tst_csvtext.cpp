/*
 * Checks that numbers and text cells come out of the CSV formatter byte for byte as expected. Two
 * helpers run the number formatters into a stack buffer, and the results are held against fixed
 * strings and, for finite values, against QString::number. Text cells go the whole way through a
 * line writer, a sink and a committed file, so the quoting, the separator and the line end are
 * checked as they lie on disk.
 */
#include "export/csvtext.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

namespace {
// The formatter returns the number of characters it wrote, and that length alone bounds the
// result. QByteArray copies the characters, so the stack buffer may go when the helper returns.
QByteArray significant(double value)
{
    char out[CsvText::NumberRoom];
    return QByteArray(out, CsvText::formatSignificant6(value, out));
}

// Needs the most room of the two: the largest double has 309 digits before the point, which makes
// 318 characters with a sign, the point and 7 decimals. The random bit patterns below reach such
// values.
QByteArray fixed(double value)
{
    char out[CsvText::NumberRoom];
    return QByteArray(out, CsvText::formatFixed7(value, out));
}
} // namespace

// Numbers of the CSV exports are written without QString, and must read exactly as
// QString::number writes them: 'g' with 6 significant digits and 'f' with 7 decimals.
class TestCsvText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Text cells: quoted where they hold the separator, a quote or a line break; a text that a
    // spreadsheet would take for a formula starts with an apostrophe; numbers stay numbers.
    void textCells_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("cell");
        QTest::newRow("plain") << QStringLiteral("wet run") << QByteArray("wet run;");
        QTest::newRow("empty") << QString() << QByteArray(";");
        QTest::newRow("separator") << QStringLiteral("a;b") << QByteArray("\"a;b\";");
        QTest::newRow("quote") << QStringLiteral("say \"hi\"") << QByteArray("\"say \"\"hi\"\"\";");
        QTest::newRow("line break") << QStringLiteral("one\ntwo") << QByteArray("\"one\ntwo\";");
        QTest::newRow("carriage return") << QStringLiteral("one\rtwo") << QByteArray("\"one\rtwo\";");
        QTest::newRow("formula") << QStringLiteral("=1+1") << QByteArray("'=1+1;");
        QTest::newRow("plus text") << QStringLiteral("+x") << QByteArray("'+x;");
        // A lone sign is no number, so it gets the apostrophe, while "-3" below stays as it is.
        QTest::newRow("minus text") << QStringLiteral("-") << QByteArray("'-;");
        QTest::newRow("at") << QStringLiteral("@x") << QByteArray("'@x;");
        QTest::newRow("negative number") << QStringLiteral("-3") << QByteArray("-3;");
        QTest::newRow("signed decimal") << QStringLiteral("+2.5e-3") << QByteArray("+2.5e-3;");
        QTest::newRow("minus infinity is text") << QStringLiteral("-inf") << QByteArray("'-inf;");
        // Both rules at once: the apostrophe goes inside the quotes, as the first character of the
        // content, and the inner quotes are doubled.
        QTest::newRow("formula with separator")
            << QStringLiteral("=HYPERLINK(\"http:\";\"x\"); wet run.jol")
            << QByteArray("\"'=HYPERLINK(\"\"http:\"\";\"\"x\"\"); wet run.jol\";");
        // The literal is split because "b" is a hex digit and would otherwise be read as part of
        // the \x9c escape.
        QTest::newRow("utf-8") << QStringLiteral("\u00dcbung") << QByteArray("\xc3\x9c" "bung;");
    }
    void textCells()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, cell);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("cells.csv"));
        RecordSink sink(path);
        QString error;
        QVERIFY2(sink.open(&error), qPrintable(error));
        CsvText::LineWriter line(sink);
        line.text(text);
        line.endLine();
        QVERIFY2(sink.commit(&error), qPrintable(error));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The expected cell already ends in its separator, so only the line end is added: "wet
        // run;" and then LineEnd.
        QCOMPARE(file.readAll(), cell + QByteArray(CsvText::LineEnd));
    }

    void examples_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QByteArray>("significant");
        QTest::addColumn<QByteArray>("fixed");
        QTest::newRow("latitude") << 45.5 << QByteArray("45.5") << QByteArray("45.5000000");
        QTest::newRow("one millisecond") << 0.001 << QByteArray("0.001") << QByteArray("0.0010000");
        QTest::newRow("scientific above 6 digits") << 1234567.0 << QByteArray("1.23457e+06") << QByteArray("1234567.0000000");
        QTest::newRow("six digits stay fixed") << 123456.0 << QByteArray("123456") << QByteArray("123456.0000000");
        // 1000.125 is exact in binary, so the sixth digit is a true tie. Rounding half to even
        // would give 1000.12.
        QTest::newRow("exact half rounds up (time 1000.125 s)") << 1000.125 << QByteArray("1000.13") << QByteArray("1000.1250000");
        QTest::newRow("exact half of an integer") << 1234565.0 << QByteArray("1.23457e+06") << QByteArray("1234565.0000000");
        // 45 + 1/256 is exact and has 8 decimals, so cutting to 7 is a tie: 45.0039062|5 goes up
        // to 45.0039063.
        QTest::newRow("exact half at the 8th decimal") << 45.00390625 << QByteArray("45.0039") << QByteArray("45.0039063");
        QTest::newRow("negative half") << -45.00390625 << QByteArray("-45.0039") << QByteArray("-45.0039063");
        // Rounding to six digits gives 1000000, which raises the exponent from 5 to 6. The choice
        // of notation must follow the rounded value, hence 1e+06 and not 1000000.
        QTest::newRow("carry into a new digit") << 999999.5 << QByteArray("1e+06") << QByteArray("999999.5000000");
        QTest::newRow("fixed carry") << 9.99999999 << QByteArray("10") << QByteArray("10.0000000");
        QTest::newRow("1e-4 stays fixed") << 0.0001 << QByteArray("0.0001") << QByteArray("0.0001000");
        QTest::newRow("1e-5 scientific") << 0.00001 << QByteArray("1e-05") << QByteArray("0.0000100");
        // Zero loses its sign, but the next row keeps the minus although all its printed decimals
        // are zero.
        QTest::newRow("negative zero") << -0.0 << QByteArray("0") << QByteArray("0.0000000");
        QTest::newRow("tiny negative") << -1e-9 << QByteArray("-1e-09") << QByteArray("-0.0000000");
        QTest::newRow("subnormal") << std::numeric_limits<double>::denorm_min() << QByteArray("4.94066e-324")
                                   << QByteArray("0.0000000");
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << QByteArray("-") << QByteArray("-");
        QTest::newRow("minus infinity") << -std::numeric_limits<double>::infinity() << QByteArray("-") << QByteArray("-");
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << QByteArray("-") << QByteArray("-");
    }
    void examples()
    {
        QFETCH(double, value);
        QFETCH(QByteArray, significant);
        QFETCH(QByteArray, fixed);
        // The fetched locals hide the helpers of the same name, so the calls need the leading
        // colons.
        QCOMPARE(::significant(value), significant);
        QCOMPARE(::fixed(value), fixed);
        // A figure without a value is a dash, where QString::number writes "nan" or "inf".
        if (std::isfinite(value)) {
            QCOMPARE(::significant(value), QString::number(value, 'g', 6).toLatin1());
            QCOMPARE(::fixed(value), QString::number(value, 'f', 7).toLatin1());
        }
    }

    // Any bit pattern, sample times in milliseconds and short binary fractions (where exact
    // halves live) against QString::number.
    void matchesQStringNumber_data()
    {
        QTest::addColumn<int>("family");
        QTest::newRow("bit patterns") << 0;
        QTest::newRow("millisecond times") << 1;
        QTest::newRow("binary fractions") << 2;
        QTest::newRow("large integers") << 3;
        QTest::newRow("1e-5 to 1e7, any digits") << 4;
    }
    void matchesQStringNumber()
    {
        QFETCH(int, family);
        // A fixed seed for each family makes a failing value come up again on the next run.
        std::mt19937_64 random(20261214 + family);
        for (int n = 0; n < 200000; ++n) {
            double value = 0;
            switch (family) {
            case 0: {
                const quint64 bits = random();
                // Copying the bits also yields NaN, infinities and subnormals, which is why the
                // expected text depends on isfinite.
                std::memcpy(&value, &bits, sizeof value);
                break;
            }
            case 1: value = double(random() % 3600000) / 1000.0; break;
            // An integer divided by a power of two is exact, so ties do occur: 11521 / 2^8 is
            // 45.00390625.
            case 2: value = std::ldexp(double(random() % 100000000), -int(random() % 40)) * (random() % 2 ? -1 : 1); break;
            // Integers ending in 5; those with seven digits, such as 1234565, are ties at the
            // sixth digit.
            case 3: value = double(random() % 100000000) * 10.0 + 5.0; break;
            // The exponent runs from -5 to just below 7, across both ends of the range that 'g'
            // writes without an exponent.
            default: value = std::pow(10.0, double(random() % 1200000) / 100000.0 - 5.0) * (random() % 2 ? -1 : 1); break;
            }
            const bool finite = std::isfinite(value);
            const QByteArray expectedG = finite ? QString::number(value, 'g', 6).toLatin1() : QByteArray("-");
            const QByteArray expectedF = finite ? QString::number(value, 'f', 7).toLatin1() : QByteArray("-");
            // A plain comparison builds the message only on a mismatch; its 17 digits are enough
            // to restore the exact double.
            if (significant(value) != expectedG || fixed(value) != expectedF)
                QFAIL(qPrintable(QStringLiteral("%1: %2 / %3, expected %4 / %5")
                                     .arg(value, 0, 'g', 17)
                                     .arg(QString::fromLatin1(significant(value)), QString::fromLatin1(fixed(value)),
                                          QString::fromLatin1(expectedG), QString::fromLatin1(expectedF))));
        }
    }
};

QTEST_GUILESS_MAIN(TestCsvText)
#include "tst_csvtext.moc"
