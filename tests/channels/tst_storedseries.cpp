/*
 * Checks that StoredSeries gives back exact doubles whether it holds 16-bit integers, plain
 * doubles or a source buffer read through a divisor. Data slots feed rows to the test slot of the
 * same name, which builds a series and hands it to differenceFrom with the expected vector. That
 * helper returns an empty string on a match, otherwise a text that QVERIFY2 prints. Several tests
 * compare buffer addresses, so a write that detaches the source vector in between would break
 * them.
 */
#include "channels/storedseries.h"

#include <QtTest>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Compares bytes because == would accept -0.0 for 0.0 and reject a NaN against itself.
bool sameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof(double)) == 0;
}

// Every sample read back, bit for bit, and by every way of reading.
QString differenceFrom(const StoredSeries &s, const QVector<double> &expected)
{
    if (s.size() != expected.size())
        return QStringLiteral("size %1, expected %2").arg(s.size()).arg(expected.size());
    int k = 0;
    for (double v : s) {
        // The iterator, at() and operator[] are each checked, so an error in one way of reading is
        // not hidden by the others.
        if (!sameBits(v, expected.at(k)) || !sameBits(s.at(k), expected.at(k)) || !sameBits(s[k], expected.at(k)))
            return QStringLiteral("sample %1: %2, expected %3").arg(k).arg(v).arg(expected.at(k));
        ++k;
    }
    const QVector<double> whole = s.toVector();
    if (whole.size() != expected.size()
        || std::memcmp(whole.constData(), expected.constData(), size_t(whole.size()) * sizeof(double)) != 0)
        return QStringLiteral("toVector differs");
    return QString();
}

} // namespace

class TestStoredSeries : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Narrowing keeps every sample's double: integers that fit are held as 16-bit integers, a
    // series with any other value stays doubles.
    void narrowedReadsBackTheSameDoubles_data()
    {
        QTest::addColumn<QVector<double>>("values");
        QTest::addColumn<bool>("narrow");
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double inf = std::numeric_limits<double>::infinity();
        QTest::newRow("counts") << QVector<double>{0, 1, 4095, 2048, 17} << true;
        QTest::newRow("the int16 range") << QVector<double>{-32768, 32767, 0, -1} << true;
        QTest::newRow("pulses") << QVector<double>{0, 1, 1, 0} << true;
        QTest::newRow("empty") << QVector<double>{} << true;
        QTest::newRow("one past the top") << QVector<double>{0, 32768} << false;
        QTest::newRow("one past the bottom") << QVector<double>{-32769, 0} << false;
        QTest::newRow("a fraction") << QVector<double>{1, 2, 2.5} << false;
        // Held as an integer, -0.0 would come back as +0.0 without its sign bit, so the series has
        // to stay doubles.
        QTest::newRow("negative zero") << QVector<double>{1, -0.0} << false;
        QTest::newRow("NaN") << QVector<double>{1, nan} << false;
        QTest::newRow("infinity") << QVector<double>{inf, 1} << false;
        QTest::newRow("a tiny value") << QVector<double>{1, 1e-300} << false;
    }
    void narrowedReadsBackTheSameDoubles()
    {
        QFETCH(QVector<double>, values);
        QFETCH(bool, narrow);
        const StoredSeries s = StoredSeries::narrowed(values);
        QCOMPARE(s.form() == StoredSeries::Form::Int16, narrow);
        const QString difference = differenceFrom(s, values);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
        // Five counts take 10 bytes when narrowed. Otherwise the address matches only while values
        // still shares its buffer; constData() keeps it shared where data() would detach it.
        if (narrow)
            QCOMPARE(s.bufferBytes(), qint64(values.size()) * 2);
        else
            QCOMPARE(s.buffer(), static_cast<const void *>(values.constData())); // kept, not copied
    }

    // A quotient reads the very doubles a divided copy holds, from the source's own buffer.
    void quotientIsTheDividedCopy_data()
    {
        QTest::addColumn<double>("divisor");
        QTest::addColumn<int>("length");
        QTest::newRow("full scale") << 4095.0 << -1;
        QTest::newRow("chip scale") << 131.0 << -1;
        QTest::newRow("degrees, shortened") << 1e7 << 700;
        QTest::newRow("length past the source") << 2048.0 << 5000;
    }
    void quotientIsTheDividedCopy()
    {
        QFETCH(double, divisor);
        QFETCH(int, length);
        QVector<double> source(1000);
        // i = 0 gives -32768 and i = 1 gives 7919 - 32768 = -24849. The largest product, 999 *
        // 7919, still fits an int.
        for (int i = 0; i < source.size(); ++i)
            source[i] = double((i * 7919) % 65536 - 32768) * (divisor == 1e7 ? 4099.0 : 1.0);
        // A negative length means the whole source, and 5000 is cut to its 1000 samples.
        QVector<double> divided = source.mid(0, length < 0 ? -1 : std::min(length, source.size()));
        // Writing through the reference detaches divided, so source keeps the undivided values.
        for (double &v : divided)
            v /= divisor;
        const StoredSeries s = StoredSeries::quotient(source, divisor, length);
        QCOMPARE(s.form(), StoredSeries::Form::Quotient);
        QCOMPARE(s.buffer(), static_cast<const void *>(source.constData()));
        // The buffer holds undivided numbers, so there are no finished doubles to point to.
        QVERIFY(s.doubles() == nullptr);
        const QString difference = differenceFrom(s, divided);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    // Copies share the buffer; the copy held last is detached, so a test can tell that the
    // application let the series go.
    void copiesShareTheBuffer()
    {
        const StoredSeries narrow = StoredSeries::narrowed(QVector<double>{1, 2, 3});
        StoredSeries copy = narrow;
        QCOMPARE(copy.buffer(), narrow.buffer());
        QVERIFY(copy.isSharedWith(narrow));
        QVERIFY(!copy.isDetached());

        QVector<double> source{10, 20, 30};
        const StoredSeries a = StoredSeries::quotient(source, 10.0);
        // Sharing takes the same buffer, divisor and length. The temporaries die with their
        // statements, so they no longer hold the buffer when isDetached() is asked below.
        QVERIFY(a.isSharedWith(StoredSeries::quotient(source, 10.0)));
        QVERIFY(!a.isSharedWith(StoredSeries::quotient(source, 5.0)));
        QVERIFY(!a.isSharedWith(StoredSeries::quotient(source, 10.0, 2)));
        QVERIFY(!a.isSharedWith(StoredSeries(source))); // the same buffer read otherwise
        // Letting source go leaves a as the last holder, and it still reads 30 / 10 = 3.
        source = QVector<double>();
        QVERIFY(a.isDetached());
        QCOMPARE(a.at(2), 3.0);

        // Clearing empties this copy only; narrow still ends in 3. An index outside the series
        // yields the fallback.
        copy.clear();
        QVERIFY(copy.isEmpty());
        QCOMPARE(copy.value(0, -1.0), -1.0);
        QCOMPARE(narrow.value(5, -1.0), -1.0);
        QCOMPARE(narrow.last(), 3.0);
    }

    // Plain doubles are handed out as themselves: no copy for readers that need a vector.
    void doublesAreHandedOutInPlace()
    {
        const QVector<double> values{0.25, 0.5};
        const StoredSeries s(values);
        QCOMPARE(s.doubles(), values.constData());
        QCOMPARE(s.toVector().constData(), values.constData());
        QVERIFY(s == StoredSeries::narrowed(QVector<double>{0.25, 0.5}));
        // Equality goes by sample values, so an Int16 series equals the same numbers held as
        // doubles.
        QVERIFY(StoredSeries::narrowed(QVector<double>{1, 2}) == StoredSeries(QVector<double>{1, 2}));
        QVERIFY(StoredSeries::narrowed(QVector<double>{1, 2}) != StoredSeries(QVector<double>{1, 3}));
    }
};

QTEST_GUILESS_MAIN(TestStoredSeries)
#include "tst_storedseries.moc"
