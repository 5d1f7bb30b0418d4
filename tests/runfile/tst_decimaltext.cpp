#include "runfile/decimaltext.h"

#include <QByteArray>
#include <QRandomGenerator>
#include <QtTest>

#include <cmath>
#include <cstring>
#include <limits>

// The run files' numbers as the open mode's CSV writes them, compared with Qt's own conversion
// over every value a record field can give and over wide samples of every other kind.
namespace {

QByteArray significantText(double value)
{
    char buffer[DecimalText::MaxChars];
    return QByteArray(buffer, int(DecimalText::significant6(buffer, value) - buffer));
}

QByteArray fixedText(qint32 raw)
{
    char buffer[DecimalText::MaxChars];
    return QByteArray(buffer, int(DecimalText::fixed7(buffer, raw) - buffer));
}

double floatFromBits(quint32 bits)
{
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return double(value);
}

} // namespace

class TestDecimalText : public QObject
{
    Q_OBJECT

    // Counts the values whose text differs from Qt's, showing the first few.
    template<typename Values>
    static int significantMismatches(const Values &values)
    {
        int mismatches = 0;
        for (double value : values) {
            const QByteArray expected = QByteArray::number(value, 'g', 6);
            const QByteArray actual = significantText(value);
            if (actual != expected && ++mismatches <= 5)
                qWarning("%.17g: %s instead of %s", value, actual.constData(), expected.constData());
        }
        return mismatches;
    }

private Q_SLOTS:
    // Every value of the record fields written with six significant digits: the IMU words over
    // each generation's scale, the time in milliseconds, and samples of the float fields.
    void significantDigitsOfRecordFields_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("IMU words / 2048") << 0;
        QTest::newRow("IMU words / 131") << 1;
        QTest::newRow("IMU words / 2049.18") << 2;
        QTest::newRow("IMU words / 114.29") << 3;
        QTest::newRow("times of two hours in ms") << 4;
        QTest::newRow("times in ms near the 32-bit ends") << 5;
        QTest::newRow("random float bit patterns") << 6;
        QTest::newRow("floats of whole numbers and halves") << 7;
        QTest::newRow("whole numbers up to a million and past it") << 8;
    }
    void significantDigitsOfRecordFields()
    {
        QFETCH(int, kind);
        std::vector<double> values;
        const double divisors[] = {2048.0, 131.0, 2049.1803278688526, 114.28571428571429};
        if (kind < 4) {
            for (int word = -32768; word <= 32767; ++word)
                values.push_back(word / divisors[kind]);
        } else if (kind == 4) {
            for (qint32 ms = 0; ms <= 7200000; ms += 7)
                values.push_back(ms / 1000.0);
        } else if (kind == 5) {
            for (qint64 ms = std::numeric_limits<qint32>::min(); ms <= std::numeric_limits<qint32>::max();
                 ms += 4099 * 1021)
                values.push_back(qint32(ms) / 1000.0);
            for (qint32 ms : {std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max(), -1, 1})
                values.push_back(ms / 1000.0);
        } else if (kind == 6) {
            QRandomGenerator random(70);
            for (int i = 0; i < 1000000; ++i)
                values.push_back(floatFromBits(random.generate()));
        } else if (kind == 7) {
            for (int i = -200000; i <= 200000; ++i)
                values.push_back(double(float(i * 0.5)));
        } else {
            for (int i = -1100003; i <= 1100003; i += 13)
                values.push_back(i);
            for (double near : {999998.0, 999999.0, 1000000.0, 1000001.0, 99999.0, 100000.0, 100001.0, 1.0})
                values.insert(values.end(), {near, -near});
        }
        QCOMPARE(significantMismatches(values), 0);
    }

    // Values where a careless conversion goes wrong: halfway between two six-digit texts (the
    // exact expansion decides), next to the powers of ten where the digit count changes, at the
    // borders of the plain notation, zeros, infinities and NaN.
    void significantDigitsOfHardValues()
    {
        std::vector<double> values{0.0, -0.0, std::numeric_limits<double>::infinity(),
                                   -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN(),
                                   std::numeric_limits<double>::min(), std::numeric_limits<double>::max(),
                                   std::numeric_limits<double>::denorm_min(), 1.015625, 12345.25, 123456.5,
                                   1234565.0, 0.000123455, 999999.5, 999999.4999, 99999.95, 0.00010000, 0.0001,
                                   9.999995, 9.9999949999, 17118.25, -16881.75, 1000.125, -0.000244140625};
        for (int e = -8; e <= 8; ++e) {
            const double p = std::pow(10.0, e);
            for (double near : {p, std::nextafter(p, 0.0), std::nextafter(p, 1e300), p * (1 - 5e-7), p * (1 + 5e-7),
                                p * (1 - 5.0000001e-7), p * (1 - 4.9999999e-7)})
                values.insert(values.end(), {near, -near});
        }
        // Dyadic values with seven significant digits ending in 5: exact ties at six digits.
        for (int k = 1; k <= 20; ++k) {
            const double unit = std::ldexp(1.0, -k);
            for (int m = 1; m < 2000; m += 3)
                values.insert(values.end(), {m * unit, -m * unit, (m + 100000) * unit, (m * 1000 + 5) * unit});
        }
        // Random doubles over the whole range of the plain notation and a little beyond.
        QRandomGenerator random(7);
        for (int i = 0; i < 400000; ++i) {
            const double magnitude = std::pow(10.0, random.generateDouble() * 13.5 - 6.0);
            values.push_back(random.bounded(2) ? magnitude : -magnitude);
        }
        QCOMPARE(significantMismatches(values), 0);
    }

    // Times in milliseconds written as seconds from their digits: every time of the first
    // hours, the times around each power of ten where the digit count changes, the halves
    // between two texts (each side of the rounding), the 32-bit ends and random times.
    void millisecondsAsSeconds_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("every time of three hours") << 0;
        QTest::newRow("around the powers of ten") << 1;
        QTest::newRow("halves between two texts") << 2;
        QTest::newRow("32-bit range") << 3;
        QTest::newRow("random times") << 4;
    }
    void millisecondsAsSeconds()
    {
        QFETCH(int, kind);
        std::vector<qint32> times;
        if (kind == 0) {
            for (qint32 ms = -20000; ms <= 10800000; ++ms)
                times.push_back(ms);
        } else if (kind == 1) {
            for (qint64 power = 1; power <= 1000000000; power *= 10) {
                for (qint64 ms = power - 1500; ms <= power + 1500; ++ms)
                    times.insert(times.end(), {qint32(ms), qint32(-ms)});
            }
        } else if (kind == 2) {
            for (qint64 unit : {10, 100, 1000}) {
                for (qint64 ms = 1000000 + unit / 2; ms < 2000000000; ms = ms * 7 / 5 / unit * unit + unit / 2) {
                    for (qint64 near = ms - 1; near <= ms + 1; ++near)
                        times.insert(times.end(), {qint32(near), qint32(-near)});
                }
            }
        } else if (kind == 3) {
            for (qint64 ms = std::numeric_limits<qint32>::min(); ms <= std::numeric_limits<qint32>::max();
                 ms += 4099 * 127)
                times.push_back(qint32(ms));
            times.insert(times.end(), {std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::min() + 1,
                                       std::numeric_limits<qint32>::max(), 0, 1, -1});
        } else {
            QRandomGenerator random(31);
            for (int i = 0; i < 1000000; ++i)
                times.push_back(qint32(random.generate()) >> random.bounded(32));
        }
        int mismatches = 0;
        for (qint32 ms : times) {
            char buffer[DecimalText::MaxChars];
            const QByteArray actual(buffer, int(DecimalText::millisAsSeconds(buffer, ms) - buffer));
            const QByteArray expected = QByteArray::number(ms / 1000.0, 'g', 6);
            if (actual != expected && ++mismatches <= 5)
                qWarning("%d ms: %s instead of %s", ms, actual.constData(), expected.constData());
        }
        QCOMPARE(mismatches, 0);
    }

    // Coordinates: seven decimals of a 32-bit integer of 1e-7 degrees, over the whole range.
    void fixedDecimalsOfCoordinates()
    {
        std::vector<qint32> raws{0, 1, -1, 5, -5, 9999999, 10000000, -10000000, 10000001, 1800000000, -1800000000,
                                 std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()};
        for (qint64 raw = std::numeric_limits<qint32>::min(); raw <= std::numeric_limits<qint32>::max(); raw += 8191 * 257)
            raws.push_back(qint32(raw));
        QRandomGenerator random(17);
        for (int i = 0; i < 300000; ++i)
            raws.push_back(qint32(random.generate()));
        int mismatches = 0;
        for (qint32 raw : raws) {
            const QByteArray expected = QByteArray::number(raw / 1e7, 'f', 7);
            const QByteArray actual = fixedText(raw);
            if (actual != expected && ++mismatches <= 5)
                qWarning("%d: %s instead of %s", raw, actual.constData(), expected.constData());
        }
        QCOMPARE(mismatches, 0);
    }

    // The texts made once for a long conversion are, word for word, Qt's own conversion of
    // every value the field can take, and each copy ends where its text ends: the bytes after
    // it are written over by what follows.
    void wordTextsOfEveryWord_data()
    {
        QTest::addColumn<double>("divisor"); // 0: the words as unsigned integers
        QTest::newRow("unsigned words") << 0.0;
        QTest::newRow("words / 2048") << 2048.0;
        QTest::newRow("words / 131") << 131.0;
        QTest::newRow("words / 2049.18") << 2049.1803278688526;
        QTest::newRow("words / 114.29") << 114.28571428571429;
        QTest::newRow("words / 3 (repeating decimals)") << 3.0;
        QTest::newRow("words / 1e-300 (exponents)") << 1e-300;
    }
    void wordTextsOfEveryWord()
    {
        QFETCH(double, divisor);
        const DecimalText::WordTexts texts = divisor == 0.0 ? DecimalText::WordTexts::unsignedWords()
                                                            : DecimalText::WordTexts::scaled(divisor);
        int mismatches = 0;
        for (int word = 0; word <= 0xFFFF; ++word) {
            const QByteArray expected = divisor == 0.0 ? QByteArray::number(word)
                                                       : QByteArray::number(qint16(word) / divisor, 'g', 6);
            char buffer[DecimalText::MaxChars + DecimalText::WordTexts::SlotChars];
            std::memset(buffer, '#', sizeof buffer);
            const char *end = texts.write(buffer + 1, quint16(word));
            const QByteArray actual(buffer + 1, int(end - buffer - 1));
            // Nothing before the text is touched; the copy stays within its room.
            const bool inside = buffer[0] == '#' && buffer[1 + DecimalText::WordTexts::SlotChars] == '#';
            if ((actual != expected || !inside) && ++mismatches <= 5)
                qWarning("word %d: %s instead of %s", word, actual.constData(), expected.constData());
        }
        QCOMPARE(mismatches, 0);
    }

    void unsignedIntegers()
    {
        std::vector<quint64> values{0, 65535, 4294967295u, std::numeric_limits<quint64>::max()};
        // Each count of digits, at its first and last value and an odd one between.
        for (quint64 power = 10; power <= 10000000000000000000u; power *= 10) {
            values.insert(values.end(), {power / 10 * 3 + 7, power - 1, power});
            if (power == 10000000000000000000u)
                break;
        }
        for (quint64 value : values) {
            char buffer[DecimalText::MaxChars];
            const QByteArray actual(buffer, int(DecimalText::unsignedInteger(buffer, value) - buffer));
            QCOMPARE(actual, QByteArray::number(value));
        }
    }
};

QTEST_MAIN(TestDecimalText)
#include "tst_decimaltext.moc"
