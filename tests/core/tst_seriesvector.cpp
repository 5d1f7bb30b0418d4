#include "core/seriesallocator.h"
#include "core/seriesvector.h"
#include "support/keptblocks.h"

#include <QtTest>

#include <algorithm>
#include <functional>
#include <limits>

namespace SeriesVectorTest {

using Op = std::function<void(QVector<double> &, SeriesVector &)>;

// The same change made to a QVector (the reference) and to a SeriesVector.
template <class F>
Op both(F f)
{
    return [f](QVector<double> &q, SeriesVector &s) {
        f(q);
        f(s);
    };
}

template <class V>
V counting(int n)
{
    V v;
    for (int i = 0; i < n; ++i)
        v.append(double(i + 1));
    return v;
}

} // namespace SeriesVectorTest

Q_DECLARE_METATYPE(SeriesVectorTest::Op)

using namespace SeriesVectorTest;

class TestSeriesVector : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { SeriesAllocator::releaseKept(); }

    // A decoder grows its channels by appends, resizes and fills: each reads back as a QVector
    // changed the same way would.
    void changesReadAsAQVectorsDo_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<Op>("change");
        QTest::newRow("appends past the first buffer") << 0 << both([](auto &v) {
            for (int i = 0; i < 5000; ++i)
                v.append(i * 0.5);
        });
        QTest::newRow("shrunk, then grown: zeros, not the old samples") << 10 << both([](auto &v) {
            v.resize(3);
            v.resize(6);
        });
        QTest::newRow("grown past the buffer: zeros") << 5 << both([](auto &v) { v.resize(3000); });
        QTest::newRow("filled to a count") << 4 << both([](auto &v) { v.fill(1.0, 9); });
        QTest::newRow("filled as it is") << 4 << both([](auto &v) { v.fill(-2.5); });
        QTest::newRow("reserved, then appended") << 3 << both([](auto &v) {
            v.reserve(100);
            for (int i = 0; i < 100; ++i)
                v.append(-i);
        });
        QTest::newRow("written in place") << 6 << both([](auto &v) {
            for (double &x : v)
                x -= 1.0;
            v[2] = 42.0;
        });
    }
    void changesReadAsAQVectorsDo()
    {
        QFETCH(int, start);
        QFETCH(Op, change);
        QVector<double> reference = counting<QVector<double>>(start);
        SeriesVector series = counting<SeriesVector>(start);
        change(reference, series);
        QCOMPARE(series.size(), reference.size());
        QCOMPARE(series.toVector(), reference);
        QVERIFY(series.capacity() >= series.size());
    }

    // Reading a part, a sample or the whole as QVector's calls of the same names do.
    void readsAsAQVectorDoes_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("count");
        QTest::newRow("the whole") << 6 << 0 << -1;
        QTest::newRow("a middle part") << 6 << 2 << 3;
        QTest::newRow("to the end") << 6 << 4 << -1;
        QTest::newRow("past the end: clipped") << 6 << 4 << 100;
        QTest::newRow("from the end") << 6 << 6 << 2;
        QTest::newRow("from past the end") << 6 << 7 << 2;
        QTest::newRow("from before the start") << 6 << -2 << 4;
        QTest::newRow("from before the start, to the end") << 6 << -2 << -1;
        QTest::newRow("nothing asked") << 6 << 3 << 0;
        QTest::newRow("empty vector") << 0 << 0 << -1;
        QTest::newRow("past the first buffer") << 3000 << 1000 << 1500;
    }
    void readsAsAQVectorDoes()
    {
        QFETCH(int, start);
        QFETCH(int, from);
        QFETCH(int, count);
        const QVector<double> reference = counting<QVector<double>>(start);
        const SeriesVector series = counting<SeriesVector>(start);
        QCOMPARE(series.mid(from, count).toVector(), reference.mid(from, count));
        for (int i : {from, -1, 0, start - 1, start}) {
            QCOMPARE(series.value(i), reference.value(i));
            QCOMPARE(series.value(i, -7.0), reference.value(i, -7.0));
        }
        QVERIFY(std::equal(series.constBegin(), series.constEnd(), reference.constBegin(), reference.constEnd()));
        // The whole vector is a copy sharing its samples, as QVector's is.
        if (start > 0)
            QCOMPARE(series.mid(0).isSharedWith(series), reference.mid(0).isSharedWith(reference));
    }

    void sizedAsAQVectorIs_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<double>("value");
        QTest::newRow("none") << 0 << 1.5;
        QTest::newRow("one") << 1 << -2.0;
        QTest::newRow("past the first buffer") << 3000 << 0.25;
        QTest::newRow("zeros") << 5 << 0.0;
    }
    void sizedAsAQVectorIs()
    {
        QFETCH(int, count);
        QFETCH(double, value);
        QCOMPARE(SeriesVector(count, value).toVector(), QVector<double>(count, value));
        QCOMPARE(SeriesVector(count).toVector(), QVector<double>(count));
    }

    // Equal as QVectors are: copies sharing their samples at once (a NaN among them too),
    // others sample by sample as doubles compare.
    void equalAsQVectorsAre_data()
    {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        QTest::addColumn<QVector<double>>("a");
        QTest::addColumn<QVector<double>>("b");
        QTest::addColumn<bool>("shared");
        QTest::newRow("a copy") << QVector<double>{1, 2} << QVector<double>() << true;
        QTest::newRow("a copy holding a NaN") << QVector<double>{1, nan} << QVector<double>() << true;
        QTest::newRow("same samples apart") << QVector<double>{1, 2} << QVector<double>{1, 2} << false;
        QTest::newRow("NaNs apart") << QVector<double>{1, nan} << QVector<double>{1, nan} << false;
        QTest::newRow("zeros of both signs apart") << QVector<double>{0.0} << QVector<double>{-0.0} << false;
        QTest::newRow("other sizes") << QVector<double>{1, 2} << QVector<double>{1} << false;
        QTest::newRow("both empty") << QVector<double>() << QVector<double>() << false;
    }
    void equalAsQVectorsAre()
    {
        QFETCH(QVector<double>, a);
        QFETCH(QVector<double>, b);
        QFETCH(bool, shared);
        const QVector<double> referenceB = shared ? a : b;
        const SeriesVector seriesA(a);
        const SeriesVector seriesB = shared ? seriesA : SeriesVector(b);
        QCOMPARE(seriesA == seriesB, a == referenceB);
        QCOMPARE(seriesA != seriesB, a != referenceB);
    }

    // A copy shares the samples until one of the two is written; the other never sees it.
    void writesLeaveCopiesAlone_data()
    {
        QTest::addColumn<Op>("change");
        QTest::newRow("append") << both([](auto &v) { v.append(9.0); });
        QTest::newRow("shrink, then append") << both([](auto &v) {
            v.resize(2);
            v.append(9.0);
        });
        QTest::newRow("element written") << both([](auto &v) { v[1] = 9.0; });
        QTest::newRow("fill") << both([](auto &v) { v.fill(9.0); });
        QTest::newRow("written through data()") << both([](auto &v) { v.data()[0] = 9.0; });
        QTest::newRow("rebased in a loop") << both([](auto &v) {
            for (double &x : v)
                x -= 1.0;
        });
    }
    void writesLeaveCopiesAlone()
    {
        QFETCH(Op, change);
        QVector<double> reference = counting<QVector<double>>(4);
        SeriesVector original = counting<SeriesVector>(4);
        original.reserve(16); // room to write without growing
        SeriesVector copy = original;
        QVERIFY(copy.isSharedWith(original));
        change(reference, copy);
        QCOMPARE(original.toVector(), counting<QVector<double>>(4));
        QCOMPARE(copy.toVector(), reference);
        QVERIFY(!copy.isSharedWith(original));
    }

    // Appending a vector's own samples to it reads them before its buffer is replaced.
    void appendsItsOwnSamples()
    {
        SeriesVector v = counting<SeriesVector>(700);
        v.append(v.constData(), v.size());
        QCOMPARE(v.size(), 1400);
        QVector<double> expected = counting<QVector<double>>(700);
        expected += counting<QVector<double>>(700);
        QCOMPARE(v.toVector(), expected);
    }

    // A whole run's decoded channel is a block of the series allocator: given back while a run
    // is replaced, the next channel of its size takes it.
    void largeVectorsAreTheAllocatorsBlocks()
    {
        constexpr int Samples = 1 << 19; // 4 MiB of doubles
        KeptBlocks keep;
        const quint64 reusedBefore = SeriesAllocator::counts().reused;
        SeriesVector closed = SeriesVector::toWrite(Samples);
        QCOMPARE(closed.size(), Samples);
        const double *block = closed.constData();
        closed.clear();
        QCOMPARE(SeriesAllocator::counts().keptBlocks, 1);
        SeriesVector next = SeriesVector::toWrite(Samples);
        QCOMPARE(next.constData(), block);
        QCOMPARE(SeriesAllocator::counts().reused - reusedBefore, quint64(1));
        // Grown by appends, the channel leaves its block for a larger one of the allocator.
        next.append(1.0);
        QCOMPARE(next.size(), Samples + 1);
        QCOMPARE(next.last(), 1.0);
        QVERIFY(next.constData() != block);
        QCOMPARE(SeriesAllocator::counts().keptBlocks, 1);
    }
};

QTEST_APPLESS_MAIN(TestSeriesVector)
#include "tst_seriesvector.moc"
