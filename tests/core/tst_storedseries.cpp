/*
 * Checks that a StoredSeries reads back exactly the doubles it was built from, whichever form
 * holds them. Most tests build a plain QVector of expected doubles, build the series by narrowing,
 * dividing or scaling, and pass both to differenceFrom(), which compares them bit for bit through
 * several ways of reading. Other tests compare buffer addresses and sharing, to prove that derived
 * series, heads, copies and references read the source in place. Slots ending in _data supply the
 * rows that the slot of the same name fetches, one run per row.
 */
#include "support/seriestest.h"
#include "core/storedseries.h"

#include <QtTest>

#include <cmath>
#include <cstring>
#include <limits>

// Registered with the meta-type system because the enums travel through QVariant as test columns,
// between addColumn() and QFETCH.
Q_DECLARE_METATYPE(StoredSeries::Form)
Q_DECLARE_METATYPE(StoredSeries::Element)

namespace {

// Compares the bytes, since == would not do here: it calls 0.0 and -0.0 equal, and a NaN unequal
// to itself. The sign of a NaN counts as well.
bool sameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof(double)) == 0;
}

// Every sample read back, bit for bit, and by every way of reading.
QString differenceFrom(const StoredSeries &s, const QVector<double> &expected)
{
    // Checked first, because the loops below index one side by the length of the other.
    if (s.size() != expected.size())
        return QStringLiteral("size %1, expected %2").arg(s.size()).arg(expected.size());
    int k = 0;
    for (double v : s) {
        if (!sameBits(v, expected.at(k)) || !sameBits(s.at(k), expected.at(k)) || !sameBits(s[k], expected.at(k)))
            return QStringLiteral("sample %1: %2, expected %3").arg(k).arg(v).arg(expected.at(k));
        ++k;
    }
    // The lambda is generic, so read() may pass a reader of a different type for each form. Its
    // result comes back through read().
    const bool readSame = s.read([&](auto r) {
        for (int i = 0; i < expected.size(); ++i) {
            if (!sameBits(r[i], expected.at(i)))
                return false;
        }
        return true;
    });
    if (!readSame)
        return QStringLiteral("read() differs");
    const QVector<double> whole = s.toVector();
    if (whole.size() != expected.size()
        || std::memcmp(whole.constData(), expected.constData(), size_t(whole.size()) * sizeof(double)) != 0)
        return QStringLiteral("toVector differs");
    // An empty string means no difference. Callers test isEmpty() and print the text otherwise.
    return QString();
}

} // namespace

class TestStoredSeries : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Narrowing keeps every sample's double, bit for bit: integers that fit are held as 16- or
    // 32-bit integers, values a float holds exactly as floats, anything else stays doubles.
    void narrowedReadsBackTheSameDoubles_data()
    {
        using F = StoredSeries::Form;
        QTest::addColumn<QVector<double>>("values");
        QTest::addColumn<StoredSeries::Form>("form");
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double inf = std::numeric_limits<double>::infinity();
        const double tiny = std::numeric_limits<double>::denorm_min();
        QTest::newRow("counts") << QVector<double>{0, 1, 4095, 2048, 17} << F::Int16;
        QTest::newRow("the int16 range") << QVector<double>{-32768, 32767, 0, -1} << F::Int16;
        QTest::newRow("pulses") << QVector<double>{0, 1, 1, 0} << F::Int16;
        // With no samples nothing rules out the narrowest form, so an empty series counts as
        // Int16.
        QTest::newRow("empty") << QVector<double>{} << F::Int16;
        QTest::newRow("one past the int16 top") << QVector<double>{0, 32768} << F::Int32;
        QTest::newRow("one past the int16 bottom") << QVector<double>{-32769, 0} << F::Int32;
        QTest::newRow("the int32 range") << QVector<double>{-2147483648.0, 2147483647.0, 455000000} << F::Int32;
        // 2147483648 is 2^31, one more than an int32 holds, but a power of two needs a single
        // significant bit, so a float has it exactly.
        QTest::newRow("one past the int32 top, float-exact") << QVector<double>{0, 2147483648.0} << F::Float;
        // 2^31 + 1 needs 32 significant bits and a float has 24, so neither int32 nor float is
        // exact.
        QTest::newRow("past the int32 top, not float-exact") << QVector<double>{0, 2147483649.0} << F::Doubles;
        QTest::newRow("one past the int32 bottom, not float-exact") << QVector<double>{-2147483649.0} << F::Doubles;
        QTest::newRow("a half") << QVector<double>{1, 2, 2.5} << F::Float;
        QTest::newRow("float values") << QVector<double>{double(1234.567f), double(-0.1f), 3} << F::Float;
        // An integer zero has no sign, so one -0.0 rules out both integer forms although its value
        // would fit. A float keeps the sign.
        QTest::newRow("negative zero") << QVector<double>{1, -0.0} << F::Float;
        QTest::newRow("negative zero alone") << QVector<double>{-0.0} << F::Float;
        QTest::newRow("NaN") << QVector<double>{1, nan} << F::Float;
        // The sign bit of the NaN must survive the way to float and back, as the comparison is by
        // bits.
        QTest::newRow("negative NaN") << QVector<double>{-nan, 1} << F::Float;
        QTest::newRow("infinities") << QVector<double>{inf, 1, -inf} << F::Float;
        QTest::newRow("a tenth") << QVector<double>{1, 0.1} << F::Doubles;
        QTest::newRow("a tiny value") << QVector<double>{1, 1e-300} << F::Doubles;
        // The smallest double denormal is 2^-1074, the smallest float denormal 2^-149, so a float
        // would turn this value into zero.
        QTest::newRow("a denormal") << QVector<double>{tiny} << F::Doubles;
        QTest::newRow("past the float range") << QVector<double>{1e39} << F::Doubles;
        // 16777217 is 2^24 + 1, which a float rounds to 16777216. The 0.5 keeps the series out of
        // the integer forms.
        QTest::newRow("an integer past 2^24") << QVector<double>{16777217.0, 0.5} << F::Doubles;
        // Each sample rules out something different: -0.0 the integers, 16777217 the floats. Only
        // doubles hold both, though either sample alone would fit a narrower form.
        QTest::newRow("-0.0 among big integers") << QVector<double>{16777217.0, -0.0} << F::Doubles;
    }
    void narrowedReadsBackTheSameDoubles()
    {
        QFETCH(QVector<double>, values);
        QFETCH(StoredSeries::Form, form);
        const StoredSeries s = StoredSeries::narrowed(values);
        QCOMPARE(s.form(), form);
        // The member narrowed(), called on a series that already holds doubles, must choose the
        // same form as the static one given the vector.
        QCOMPARE(StoredSeries(values).narrowed().form(), form);
        const QString difference = differenceFrom(s, values);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
        // Bytes per sample: 2 for Int16, 8 for Doubles, and 4 for both Int32 and Float. Five
        // counts held as Int16 therefore take 10 bytes.
        const qint64 width = form == StoredSeries::Form::Int16 ? 2 : form == StoredSeries::Form::Doubles ? 8 : 4;
        QCOMPARE(s.bufferBytes(), qint64(values.size()) * width);
        if (form == StoredSeries::Form::Doubles)
            QCOMPARE(s.buffer(), static_cast<const void *>(values.constData())); // kept, not copied
        // Blocks read out the same bits, from any start.
        for (int from = 0; from <= values.size(); ++from) {
            // Filled with 42.0, which no row contains, so a sample that copyTo() leaves unwritten
            // shows up as a difference. The last start equals the size and asks for an empty
            // block.
            QVector<double> block(values.size() - from, 42.0);
            s.copyTo(from, block.size(), block.data());
            QVERIFY(std::memcmp(block.constData(), values.constData() + from, size_t(block.size()) * sizeof(double)) == 0);
            const SeriesVector mid = s.mid(from);
            QVERIFY(mid.isEmpty()
                    || std::memcmp(mid.constData(), values.constData() + from, size_t(mid.size()) * sizeof(double)) == 0);
        }
        // A quotient over the narrow series is the divided copy of its doubles.
        QVector<double> divided = values;
        // The non-const loop detaches `divided` from `values`, so the originals stay as they were
        // for the checks. Dividing by 7 is seldom exact, which makes the quotient prove its
        // rounding too.
        for (double &v : divided)
            v /= 7.0;
        const QString quotient = differenceFrom(StoredSeries::quotient(s, 7.0), divided);
        QVERIFY2(quotient.isEmpty(), qPrintable(quotient));
        // The quotient reads the narrow buffer itself; the division happens on reading and nothing
        // is widened into a new buffer.
        QCOMPARE(StoredSeries::quotient(s, 7.0).buffer(), s.buffer());
    }

    // The held element is the narrowest one exact for every value of a long series, whichever
    // sample spoils a narrower one.
    void narrowestElementOfALongSeries_data()
    {
        QTest::addColumn<double>("spoiler");
        QTest::addColumn<StoredSeries::Element>("element");
        // The spoiler 0.0 is within the range of the other samples, so this row shows what the
        // series holds when nothing spoils it.
        QTest::newRow("none") << 0.0 << StoredSeries::Element::Int16;
        QTest::newRow("40000") << 40000.0 << StoredSeries::Element::Int32;
        QTest::newRow("0.25") << 0.25 << StoredSeries::Element::Float;
        QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << StoredSeries::Element::Float;
        QTest::newRow("1/3") << 1.0 / 3.0 << StoredSeries::Element::Double;
    }
    void narrowestElementOfALongSeries()
    {
        QFETCH(double, spoiler);
        QFETCH(StoredSeries::Element, element);
        QVector<double> values(100000);
        // Gives whole numbers from 0 to 4095 in a scattered order: i = 1 gives 7919 % 4096 = 3823.
        // The largest product, 99999 * 7919, is about 792 million and still fits an int.
        for (int i = 0; i < values.size(); ++i)
            values[i] = double((i * 7919) % 4096);
        // Put in the last place, so a form chosen from the first samples alone would be wrong.
        values[values.size() - 1] = spoiler;
        const StoredSeries s = StoredSeries::narrowed(values);
        QCOMPARE(s.element(), element);
        const QString difference = differenceFrom(s, values);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
        // The NaN row is let through whatever == says, because a NaN compares unequal to itself.
        // Its bits were already checked by differenceFrom().
        QVERIFY(s == StoredSeries(values) || std::isnan(spoiler));
        // The first samples, read in place.
        const StoredSeries head = s.head(10);
        QCOMPARE(head.size(), 10);
        // The head starts at the same address as the whole series, so taking it copies no samples.
        QCOMPARE(head.buffer(), s.buffer());
        QCOMPARE(head.toVector(), values.mid(0, 10));
        QCOMPARE(StoredSeries(values).head(10).toVector(), values.mid(0, 10));
    }

    // A quotient reads the very doubles a divided copy holds, from the source's own buffer.
    void quotientIsTheDividedCopy_data()
    {
        QTest::addColumn<double>("divisor");
        QTest::addColumn<int>("length");
        // A length of -1 takes the whole source, as it does for QVector::mid() in the test below.
        QTest::newRow("full scale") << 4095.0 << -1;
        QTest::newRow("chip scale") << 131.0 << -1;
        QTest::newRow("degrees, shortened") << 1e7 << 700;
        // 5000 is more than the 1000 samples of the source, so the quotient must stop at 1000
        // rather than read past the buffer.
        QTest::newRow("length past the source") << 2048.0 << 5000;
    }
    void quotientIsTheDividedCopy()
    {
        QFETCH(double, divisor);
        QFETCH(int, length);
        QVector<double> source(1000);
        // The samples lie between -32768 and 32767, so narrowing holds them as 16-bit integers.
        // For the divisor 1e7 they are multiplied by 4099: the first becomes -134316032, which
        // needs 32 bits, so that row divides from a wider buffer.
        for (int i = 0; i < source.size(); ++i)
            source[i] = double((i * 7919) % 65536 - 32768) * (divisor == 1e7 ? 4099.0 : 1.0);
        QVector<double> divided = source.mid(0, length < 0 ? -1 : std::min(length, source.size()));
        for (double &v : divided)
            v /= divisor;
        const StoredSeries s = StoredSeries::quotient(StoredSeries(source), divisor, length);
        QCOMPARE(s.form(), StoredSeries::Form::Quotient);
        QCOMPARE(StoredSeries::quotient(StoredSeries::narrowed(source), divisor, length).form(), StoredSeries::Form::Quotient);
        const QString narrowDifference =
            differenceFrom(StoredSeries::quotient(StoredSeries::narrowed(source), divisor, length), divided);
        QVERIFY2(narrowDifference.isEmpty(), qPrintable(narrowDifference));
        // The quotient keeps the source's own buffer. constData() does not detach, so the address
        // compared is the shared one.
        QCOMPARE(s.buffer(), static_cast<const void *>(source.constData()));
        // The buffer does hold doubles, but undivided ones. Handing out a pointer to them would
        // give readers the wrong samples, so there is none.
        QVERIFY(s.doubles() == nullptr);
        const QString difference = differenceFrom(s, divided);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    // A scaled series reads source[i] * factor / divisor in that order: the very doubles a copy
    // computed that way holds, where another order would round, overflow or sign otherwise.
    void scaledIsTheComputedCopy_data()
    {
        QTest::addColumn<QVector<double>>("source");
        QTest::addColumn<double>("factor");
        QTest::addColumn<double>("divisor");
        QTest::addColumn<bool>("narrow");
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double inf = std::numeric_limits<double>::infinity();
        QTest::newRow("percent to mm") << QVector<double>{0.0, 12.5, 33.3, 100.0, -4.2} << 150.0 << 100.0 << false;
        QTest::newRow("mm to percent") << QVector<double>{0.1, 0.7, 149.9, 1.0 / 3.0} << 100.0 << 170.0 << false;
        QTest::newRow("rounding differs from the other order") << QVector<double>{0.1, 0.7, 1.1} << 3.0 << 10.0 << false;
        // 1e308 * 10 overflows to infinity, and infinity / 100 stays infinity. Folding the factors
        // into 0.1 first would give a finite 1e307.
        QTest::newRow("product overflows") << QVector<double>{1e308, -1e308, 1.0} << 10.0 << 100.0 << false;
        // 5e-324 * 0.5 rounds to zero and stays zero after the division. Dividing 0.5 by 1e-10
        // first would leave a sample that is not zero.
        QTest::newRow("product underflows") << QVector<double>{1e-320, 5e-324} << 0.5 << 1e-10 << false;
        // -0.0 * 0.0 and -1.0 * 0.0 are both -0.0, so a shortcut that returns plain zero for a
        // zero factor would fail here.
        QTest::newRow("signed zeros") << QVector<double>{-0.0, 0.0, -1.0} << 0.0 << 3.0 << false;
        QTest::newRow("negative zero factor") << QVector<double>{-0.0, 0.0, 2.0} << -0.0 << 7.0 << false;
        QTest::newRow("NaN and infinities") << QVector<double>{nan, -nan, inf, -inf, 0.0} << 2.0 << 3.0 << false;
        // The division follows IEEE rules: 5 / 0 is infinity, -5 / 0 is minus infinity and 0 / 0
        // is NaN. None of them is treated as an error.
        QTest::newRow("zero divisor") << QVector<double>{1.0, -1.0, 0.0} << 5.0 << 0.0 << false;
        // Held as 16-bit integers, yet the arithmetic must be that of doubles: 4095 * 150 / 100 is
        // 6142.5, which integer arithmetic would cut off.
        QTest::newRow("counts held narrow") << QVector<double>{0, 1, 4095, -32768, 17} << 150.0 << 100.0 << true;
    }
    void scaledIsTheComputedCopy()
    {
        QFETCH(QVector<double>, source);
        QFETCH(double, factor);
        QFETCH(double, divisor);
        QFETCH(bool, narrow);
        QVector<double> computed;
        // The expected samples, evaluated from left to right. Rewriting this expression, for
        // instance with a precomputed ratio, would change what the test demands.
        for (double v : source)
            computed.append(v * factor / divisor);
        const StoredSeries held = narrow ? StoredSeries::narrowed(source) : StoredSeries(source);
        const StoredSeries s = StoredSeries::scaled(held, factor, divisor);
        QCOMPARE(s.form(), StoredSeries::Form::Scaled);
        QCOMPARE(s.buffer(), held.buffer()); // reads the source in place
        QVERIFY(s.doubles() == nullptr);
        const QString difference = differenceFrom(s, computed);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
        // Compares across forms: the left side computes its samples while reading, the right side
        // holds them as plain doubles.
        QVERIFY(StoredSeries::sameBits(s, StoredSeries(computed)));
        // The first n samples stay scaled, read in place.
        const QString headDifference = differenceFrom(s.head(2), computed.mid(0, 2));
        QVERIFY2(headDifference.isEmpty(), qPrintable(headDifference));
        // Two heads taken separately still count as shared, as they read the same buffer with the
        // same length, factor and divisor.
        QVERIFY(s.head(2).isSharedWith(s.head(2)));
    }
    // Guards the rows of scaledIsTheComputedCopy(). If both orders gave the same bits for these
    // numbers, those rows would pass for a series that multiplies by factor / divisor.
    void scaledRowsAreHostile()
    {
        // The rows above tell the evaluation orders apart.
        QVERIFY(!sameBits(0.1 * 3.0 / 10.0, 0.1 * (3.0 / 10.0)));
        QVERIFY(!sameBits(1e308 * 10.0 / 100.0, 1e308 * (10.0 / 100.0)));
    }

    // A scaled series of a derived one reads a computed copy of it; a scaled series is shared
    // only with one that reads the same buffer with the same factor and divisor.
    void scaledSharingAndSources()
    {
        QVector<double> source{4095, 2048, 0};
        const StoredSeries quotient = StoredSeries::quotient(StoredSeries(source), 4095.0);
        const StoredSeries ofQuotient = StoredSeries::scaled(quotient, 150.0, 100.0);
        QCOMPARE(ofQuotient.form(), StoredSeries::Form::Scaled);
        // The quotient's buffer holds undivided samples, so the scaled series cannot read it as
        // its source. It gets a buffer of its own with the divided ones.
        QVERIFY(ofQuotient.buffer() != quotient.buffer());
        // The quotient's division comes first, then the factor, then the divisor: sample 0 is 4095
        // / 4095 * 150 / 100 = 1.5.
        for (int i = 0; i < source.size(); ++i)
            QVERIFY(sameBits(ofQuotient.at(i), source[i] / 4095.0 * 150.0 / 100.0));

        const StoredSeries a = StoredSeries::scaled(StoredSeries(source), 150.0, 100.0);
        QVERIFY(a.isSharedWith(StoredSeries::scaled(StoredSeries(source), 150.0, 100.0)));
        QVERIFY(!a.isSharedWith(StoredSeries::scaled(StoredSeries(source), 150.0, 50.0)));
        QVERIFY(!a.isSharedWith(StoredSeries::scaled(StoredSeries(source), 100.0, 100.0)));
        QVERIFY(!a.isSharedWith(StoredSeries::quotient(StoredSeries(source), 100.0)));
        QVERIFY(!a.isSharedWith(StoredSeries(source)));
        StoredSeries zero = StoredSeries::scaled(StoredSeries(source), 0.0, 1.0);
        // 0.0 == -0.0 holds, but the two factors give zeros of different sign, so comparing
        // factors by value is not enough to call the series shared.
        QVERIFY(!zero.isSharedWith(StoredSeries::scaled(StoredSeries(source), -0.0, 1.0)));
        const double nan = std::numeric_limits<double>::quiet_NaN();
        // The factors have identical bits here and still do not count as shared, so comparing bits
        // alone is not enough either.
        QVERIFY(!StoredSeries::scaled(StoredSeries(source), nan, 1.0).isSharedWith(StoredSeries::scaled(StoredSeries(source), nan, 1.0)));
        // Not shared, yet the same samples bit for bit.
        QVERIFY(StoredSeries::sameBits(zero, StoredSeries(QVector<double>{0.0, 0.0, 0.0})));
        // 4095 * -0.0 is -0.0, which equals 0.0 by value but not by bits.
        QVERIFY(!StoredSeries::sameBits(StoredSeries::scaled(StoredSeries(source), -0.0, 1.0), StoredSeries(QVector<double>{0.0, 0.0, 0.0})));
        // The scaled series keep the source's buffer alive.
        source = QVector<double>();
        QVERIFY(!a.isDetached()); // `zero` reads it too
        zero.clear();
        QVERIFY(a.isDetached());
        QVERIFY(sameBits(a.at(0), 4095.0 * 150.0 / 100.0));
    }

    // A reference reads a vector of doubles and a StoredSeries of any form the same way.
    void seriesRefReadsEitherOwner()
    {
        // No sample needs more than a float, but 0.5, -0.0 and the NaN each rule out integers, so
        // `narrow` holds floats. The NaN also means that == could not compare these series.
        const QVector<double> values{0.5, -0.0, 3.0, std::numeric_limits<double>::quiet_NaN()};
        const SeriesVector series(values);
        const StoredSeries narrow = StoredSeries::narrowed(values);
        const StoredSeries scaled = StoredSeries::scaled(StoredSeries(values), 3.0, 7.0);
        QVector<double> scaledValues;
        for (double v : values)
            scaledValues.append(v * 3.0 / 7.0);
        // Each reference points at its owner instead of holding the samples, as the address check
        // on vector() below shows. The owners are therefore named locals that outlive the loop.
        for (const auto &pair :
             {std::make_pair(SeriesRef(values), values), std::make_pair(SeriesRef(series), values),
              std::make_pair(SeriesRef(narrow), values), std::make_pair(SeriesRef(scaled), scaledValues)}) {
            // Named copies, not a structured binding: lambdas may not capture bindings before C++20.
            const SeriesRef &ref = pair.first;
            const QVector<double> &expected = pair.second;
            QVERIFY(!ref.isNull());
            QCOMPARE(ref.size(), expected.size());
            const QString difference = differenceFrom(ref.shared(), expected);
            QVERIFY2(difference.isEmpty(), qPrintable(difference));
            const bool readSame = ref.read([&](auto r) {
                for (int i = 0; i < expected.size(); ++i) {
                    if (!sameBits(r[i], expected[i]) || !sameBits(ref.at(i), expected[i]))
                        return false;
                }
                return true;
            });
            QVERIFY(readSame);
            QVERIFY(ref.shared().isSharedWith(ref.shared()));
        }
        QCOMPARE(SeriesRef(values).vector(), &values);
        QCOMPARE(SeriesRef(values).doubles(), values.constData());
        // A scaled series has no vector or array of its final samples to point at, so both
        // accessors give null and callers must use read() or at().
        QVERIFY(!SeriesRef(scaled).vector());
        QVERIFY(!SeriesRef(scaled).doubles());
        QVERIFY(SeriesRef(values).shared().isSharedWith(StoredSeries(values)));
        QVERIFY(SeriesRef().isNull());
        QCOMPARE(SeriesRef().size(), 0);
    }

    // A store channel decoded as doubles is held in the decoded vector's own buffer and handed
    // out as it: its readers share it, none copies it. A narrow one is handed out as a copy of
    // the same bits.
    void decodedDoublesAreSharedNotCopied_data()
    {
        QTest::addColumn<QVector<double>>("values");
        QTest::addColumn<bool>("narrow");
        QTest::newRow("time base") << QVector<double>{0.0, 0.001, 0.002, 0.1} << false;
        QTest::newRow("narrowed counts") << QVector<double>{1, 2, 4095, 0} << true;
        // Whole numbers that narrowed() would hold as Int16. Built with the plain constructor they
        // must stay doubles, so narrowing happens only on request.
        QTest::newRow("kept doubles that would narrow") << QVector<double>{1, 2, 3} << false;
        QTest::newRow("empty") << QVector<double>() << false;
    }
    void decodedDoublesAreSharedNotCopied()
    {
        QFETCH(QVector<double>, values);
        QFETCH(bool, narrow);
        const SeriesVector decoded(values);
        const StoredSeries s = narrow ? StoredSeries::narrowed(decoded) : StoredSeries(decoded);
        const QString difference = differenceFrom(s, values);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
        QCOMPARE(s.toSeries().toVector(), values);
        QCOMPARE(s.mid(1).toVector(), values.mid(1));
        // What follows concerns the decoded buffer itself, which a narrow series does not keep, so
        // the narrow row ends here.
        if (narrow) {
            QVERIFY(!s.doubles());
            QVERIFY(!s.toSeries().isSharedWith(decoded));
            return;
        }
        QCOMPARE(s.doublesVector().size(), values.size());
        // An empty series is let off the sharing checks; only its size and contents are tested.
        QVERIFY(values.isEmpty() || s.doublesVector().isSharedWith(decoded));
        QVERIFY(values.isEmpty() || s.toSeries().isSharedWith(decoded));
        QCOMPARE(s.buffer(), static_cast<const void *>(decoded.constData()));
        // A QVector is a new one.
        QCOMPARE(s.toVector(), values);
        QVERIFY(values.isEmpty() || s.toVector().constData() != decoded.constData());
    }

    // References to two owners' series are two series, whatever those hold: figures kept for
    // one are not the other's.
    void seriesRefsTellTheirOwnersApart()
    {
        const SeriesVector a{1, 2, 3};
        const SeriesVector b{1, 2, 3};
        const QVector<double> q{1, 2, 3};
        // `s` shares the buffer of `a`, and the table below still wants their references told
        // apart: what counts is the owner, not the buffer.
        const StoredSeries s(a);
        const SeriesRef refs[] = {SeriesRef(a), SeriesRef(b), SeriesRef(q), SeriesRef(s), SeriesRef()};
        // Every pair is tried in both directions. On the diagonal each reference must match
        // itself, the null one included.
        for (int i = 0; i < 5; ++i) {
            for (int j = 0; j < 5; ++j)
                QCOMPARE(refs[i].isSameSeries(refs[j]), i == j);
        }
        QVERIFY(SeriesRef(a).isSameSeries(SeriesRef(a)));
        QCOMPARE(SeriesRef(a).series(), &a);
        QVERIFY(!SeriesRef(a).vector());
        QVERIFY(!SeriesRef(a).stored());
        QCOMPARE(SeriesRef(a).doubles(), a.constData());
        QVERIFY(SeriesRef(a).shared().isSharedWith(StoredSeries(a)));
        QCOMPARE(SeriesRef(a).toVector(), q);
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
        const StoredSeries a = StoredSeries::quotient(StoredSeries(source), 10.0);
        // Every call wraps `source` anew, so sharing is judged by buffer, divisor and length and
        // not by which StoredSeries object was used.
        QVERIFY(a.isSharedWith(StoredSeries::quotient(StoredSeries(source), 10.0)));
        QVERIFY(!a.isSharedWith(StoredSeries::quotient(StoredSeries(source), 5.0)));
        QVERIFY(!a.isSharedWith(StoredSeries::quotient(StoredSeries(source), 10.0, 2)));
        QVERIFY(!a.isSharedWith(StoredSeries(source))); // the same buffer read otherwise
        // Drops the vector's hold on the buffer. The temporaries above are gone too, so `a` is the
        // last owner, and it must still read 30 / 10 = 3.
        source = QVector<double>();
        QVERIFY(a.isDetached());
        QCOMPARE(a.at(2), 3.0);

        // Clearing a copy lets go of that copy's hold only; `narrow` goes on reading its three
        // samples.
        copy.clear();
        QVERIFY(copy.isEmpty());
        // Outside the range, value() gives the fallback passed in, both for an empty series and
        // for an index past the end.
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
        // A series built from a QVector gives that vector back. One built from a SeriesVector has
        // to make a new QVector, as decodedDoublesAreSharedNotCopied() checks.
        QCOMPARE(s.toVector().constData(), values.constData());
        // Equality compares samples, not forms: the left side holds doubles, the right side
        // floats.
        QVERIFY(s == StoredSeries::narrowed(QVector<double>{0.25, 0.5}));
        QVERIFY(StoredSeries::narrowed(QVector<double>{1, 2}) == StoredSeries(QVector<double>{1, 2}));
        QVERIFY(StoredSeries::narrowed(QVector<double>{1, 2}) != StoredSeries(QVector<double>{1, 3}));
    }
};

QTEST_GUILESS_MAIN(TestStoredSeries)
#include "tst_storedseries.moc"
