#include "analysis/lapwalk.h"

#include <QtTest>

using namespace lapwalk;

namespace {

// A square loop of side 0.001 degrees, 80 positions per loop, one second and 5 m apart.
Track squareTrack(int loops)
{
    Track track;
    const int n = loops * 80 + 1;
    for (int i = 0; i < n; ++i) {
        const double u = std::fmod(i * 0.05, 4.0);
        double lat = 0, lon = 0;
        if (u < 1) { lat = 0; lon = u; }
        else if (u < 2) { lat = u - 1; lon = 1; }
        else if (u < 3) { lat = 1; lon = 3 - u; }
        else { lat = 4 - u; lon = 0; }
        track.latitude.append(lat * 0.001);
        track.longitude.append(lon * 0.001);
        track.time.append(i);
        track.distance.append(i * 5.0);
    }
    return track;
}

// Across the first side between positions 10 and 11 of each loop.
const QLineF startLine(QPointF(-0.0001, 0.00052), QPointF(0.0001, 0.00052));
// Across the third side between positions 49 and 50.
const QLineF splitLine(QPointF(0.0009, 0.00052), QPointF(0.0011, 0.00052));
// Across the fourth side between positions 69 and 70.
const QLineF endLine(QPointF(0.00052, -0.0001), QPointF(0.00052, 0.0001));

Lines closed(QVector<QLineF> splits = {splitLine})
{
    Lines l;
    l.isOpenLap = false;
    l.startP1 = startLine.p1();
    l.startP2 = startLine.p2();
    l.splitLines = splits;
    return l;
}

Lines open(QVector<QLineF> splits = {splitLine})
{
    Lines l = closed(splits);
    l.isOpenLap = true;
    l.endP1 = endLine.p1();
    l.endP2 = endLine.p2();
    return l;
}

} // namespace

class tst_LapWalk : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void closedLaps()
    {
        const Result r = walk(squareTrack(3), closed());
        QCOMPARE(r.lapsAccumulated, (QVector<double>{10, 90, 170}));
        QCOMPARE(r.size, 3);
        QCOMPARE(r.startTime, 10.0f);
        QCOMPARE(r.laps, (QVariantList{row(1, 80, 400), row(2, 80, 400)})); // lap 2 its own distance
        // The split after the last crossing is dropped.
        QCOMPARE(r.splitsAccumulated, (QVector<double>{49, 129}));
        QCOMPARE(r.splits, (QVariantList{row(1, 39, 0), row(2, 39, 0)}));
        QCOMPARE(r.lapSplitTimes, (QVector<QVector<double>>{{39, 80}, {39, 80}}));
        QVERIFY(r.deltaSplits.isEmpty());
    }

    void closedSingleCrossingAndNone()
    {
        Track one = squareTrack(1);
        Result r = walk(one, closed());
        QVERIFY(r.laps.isEmpty());
        QCOMPARE(r.lapsAccumulated.size(), 1);
        QCOMPARE(r.size, 1);
        Lines far = closed();
        far.startP1 = QPointF(5, 5);
        far.startP2 = QPointF(5, 6);
        r = walk(one, far);
        QCOMPARE(r.size, 1);
        QVERIFY(r.lapsAccumulated.isEmpty());
    }

    void closedWithoutSplitsInFirstLap()
    {
        const Result r = walk(squareTrack(3), closed({}));
        QVERIFY(r.splits.isEmpty());
        QVERIFY(r.splitsAccumulated.isEmpty());
        QVERIFY(r.lapSplitTimes.isEmpty());
    }

    void twoSplitsOnOneSegmentRecordFirst()
    {
        const QLineF second(QPointF(0.0009, 0.000521), QPointF(0.0011, 0.000521));
        const Result r = walk(squareTrack(1), open({splitLine, second}));
        QCOMPARE(r.splitsAccumulated, (QVector<double>{10, 49, 69}));
    }

    void openLap()
    {
        const Result r = walk(squareTrack(1), open());
        QCOMPARE(r.splitsAccumulated, (QVector<double>{10, 49, 69}));
        QCOMPARE(r.splits, (QVariantList{row(0, 10, 50), row(1, 39, 195), row(2, 59, 295)}));
        QCOMPARE(r.deltaSplits, (QVariantList{row(1, 39, 195), row(2, 20, 100)}));
        QVariantList laps{row(1, 39, 195), row(2, 59, 295)};
        laps += placeholderRows(12);
        QCOMPARE(r.laps, laps);
        QCOMPARE(r.startFinishTime, QPointF(10, 69));
        QCOMPARE(r.size, 0);
    }

    void openLapDefaultsAndLastCrossing()
    {
        Lines l = open({});
        l.startP1 = l.startP2 = QPointF();
        l.endP1 = l.endP2 = QPointF();
        Result r = walk(squareTrack(1), l);
        QCOMPARE(r.startFinishTime, QPointF(0, 80)); // start 0, end at the last position
        QCOMPARE(r.deltaSplits, (QVariantList{row(1, 80, 400)}));
        // Several crossings: the last counts.
        r = walk(squareTrack(2), open({}));
        QCOMPARE(r.startFinishTime, QPointF(90, 149));
    }

    void fewerThanTwoPositions()
    {
        Track track = squareTrack(1);
        track.time.resize(1);
        track.latitude.resize(1);
        track.longitude.resize(1);
        track.distance.resize(1);
        const Result r = walk(track, open());
        QCOMPARE(r.startFinishTime, QPointF(0, 0));
        QCOMPARE(r.splits.size(), 2);
    }

    void fullRateDistanceIsBounded()
    {
        Track track = squareTrack(1);
        track.step = 1000; // a shorter series than positions × step: its last value
        track.distance = {0, 1, 2, 3};
        const Result r = walk(track, open({}));
        QCOMPARE(r.splits.first(), QVariant(row(0, 10, 3)));
    }

    void splitsForOneLap()
    {
        QVariantList splits, delta;
        splitsForLap({12.5, 30.25, 80}, &splits, &delta);
        QCOMPARE(splits, (QVariantList{row(1, 12.5, 0), row(2, 30.25, 0), row(3, 80, 0)}));
        QCOMPARE(delta, (QVariantList{row(1, 12.5, 0), row(2, 17.75, 0), row(3, 49.75, 0)}));
    }

    void rounding()
    {
        QCOMPARE(rounded(1.23456), 1.23);
        QCOMPARE(row(1, 0.005 + 1e-9, 2.999).value("DISTANCE").toDouble(), 3.0);
    }

    void bandsInWindow_data()
    {
        QTest::addColumn<double>("ws");
        QTest::addColumn<double>("we");
        QTest::addColumn<int>("count");
        QTest::addColumn<double>("firstStart");
        QTest::addColumn<double>("lastEnd");
        QTest::newRow("whole run") << 0.0 << 200.0 << 3 << 0.05 << 0.85;
        QTest::newRow("starts before window") << 20.0 << 200.0 << 3 << 0.0 << 150.0 / 180.0;
        QTest::newRow("clipped at the end") << 0.0 << 100.0 << 2 << 0.1 << 1.0;
        QTest::newRow("band ending before skipped") << 95.0 << 200.0 << 2 << 0.0 << 75.0 / 105.0;
        QTest::newRow("band starting after skipped") << 0.0 << 50.0 << 1 << 0.2 << 1.0;
        QTest::newRow("empty window") << 50.0 << 50.0 << 0 << 0.0 << 0.0;
    }
    void bandsInWindow()
    {
        QFETCH(double, ws);
        QFETCH(double, we);
        QFETCH(int, count);
        QFETCH(double, firstStart);
        QFETCH(double, lastEnd);
        const QVector<double> a{10, 90, 150, 170};
        const QVariantList b = bands(a, 200, ws, we, true);
        QCOMPARE(b.size(), count);
        if (!count)
            return;
        const QVariantMap first = b.first().toMap();
        const QVariantMap last = b.last().toMap();
        QVERIFY(qAbs(first["startXRatio"].toDouble() - firstStart) < 1e-12);
        QVERIFY(qAbs(last["startXRatio"].toDouble() + last["widthRatio"].toDouble() - lastEnd) < 1e-12);
        QVERIFY(last["widthRatio"].toDouble() >= 0);
        QVERIFY(last["startXRatio"].toDouble() <= 1);
        QCOMPARE(first["rangeStart"].toDouble(), first["lapNumber"].toInt() == 1 ? 0.05 : first["rangeStart"].toDouble());
        QCOMPARE(first["splitColor"].toString(), splitColors[first["lapNumber"].toInt() - 1]);
    }
};

QTEST_GUILESS_MAIN(tst_LapWalk)
#include "tst_lapwalk.moc"
