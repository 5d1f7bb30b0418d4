/*
 * Checks the comparison of two runs over distance: the length both share, the axis of whole metres
 * along it, and the time run 2 takes to each metre less the time run 1 takes. Constant-speed runs
 * make the matching sample of a metre computable by hand. The static functions take such series
 * directly, while Comparison objects are built on null pointers and handed their series through
 * updateFromSeries, then read back. Warnings are part of the expected result: each ignoreMessage
 * must stand before the call that logs it, and an announced message that never comes fails the
 * test.
 */
#include "support/seriestest.h"
#include "oracles/literaldeltas.h"
#include "analysis/comparison.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// A run moving at a constant speed, sampled at rate Hz: time from 0, distance from 0.
struct Series
{
    SeriesVector distance;
    SeriesVector time;
};

Series steadyRun(int samples, double rate, double metresPerSecond)
{
    Series s;
    for (int i = 0; i < samples; ++i) {
        s.time.append(i / rate);
        s.distance.append(i / rate * metresPerSecond);
    }
    return s;
}

} // namespace

class tst_Comparison : public QObject
{
    Q_OBJECT

    static QStringList s_warnings;
    // Static, as is the list it fills, because qInstallMessageHandler takes a plain function
    // pointer. Debug and info messages are dropped while it is installed.
    static void keepWarning(QtMsgType type, const QMessageLogContext &, const QString &text)
    {
        if (type != QtDebugMsg && type != QtInfoMsg)
            s_warnings << text;
    }

private Q_SLOTS:
    void runDistance_data()
    {
        QTest::addColumn<SeriesVector>("series");
        QTest::addColumn<double>("expected");
        QTest::newRow("empty") << SeriesVector{} << -1.0;
        QTest::newRow("all zero") << SeriesVector{0, 0, 0} << -1.0;
        // The trailing 0 and -2 are passed over, so the result is 7 and not the last element.
        QTest::newRow("last positive") << SeriesVector{0, 5, 7, 0, -2} << 7.0;
        QTest::newRow("plain") << SeriesVector{0, 1, 250.4} << 250.4;
    }
    void runDistance()
    {
        QFETCH(SeriesVector, series);
        QFETCH(double, expected);
        // -1 is the answer for a series without a positive value, and only those rows log the
        // warning. Announcing it for the other rows would fail them.
        if (expected == -1)
            QTest::ignoreMessage(QtWarningMsg, "double Comparison::getRunDistance(QVector<double>&) "
                                               "This vector does not contain any positive data!");
        QCOMPARE(Comparison::getRunDistance(series), expected);
    }

    void minDistance()
    {
        SeriesVector a{0, 10}, b{0, 8}, none;
        QCOMPARE(Comparison::getMinDistance(a, b), 8.0);
        QCOMPARE(Comparison::getMinDistance(b, a), 8.0);
        // Two warnings are due, in this order: one for the empty series itself, then one for the
        // pair.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("does not contain any positive data"));
        QTest::ignoreMessage(QtWarningMsg,
                             "double Comparison::getMinDistance(QVector<double>&, QVector<double>&) "
                             "One or both of the runs does not contain any relevant data.");
        QCOMPARE(Comparison::getMinDistance(a, none), -1.0);
    }

    // The axis holds the metres 0, 1, 2 and so on that lie below d, so its size is d rounded up:
    // 250.4 gives 0 to 250, which is 251 points, while exactly 250 stops at 249. Even half a metre
    // keeps the point 0.
    void axis_data()
    {
        QTest::addColumn<double>("d");
        QTest::addColumn<int>("count");
        QTest::newRow("half metre") << 0.5 << 1;
        QTest::newRow("exactly 250") << 250.0 << 250;
        QTest::newRow("250.4") << 250.4 << 251;
        QTest::newRow("one") << 1.0 << 1;
    }
    void axis()
    {
        QFETCH(double, d);
        QFETCH(int, count);
        const QVector<double> axis = Comparison::commonAxis(d);
        QCOMPARE(axis.size(), count);
        for (int k = 0; k < axis.size(); ++k)
            QCOMPARE(axis[k], double(k));
        // The deltas must have one value per axis point, even for runs of just two samples.
        QVERIFY(Comparison::deltaTimes({0, d}, {0, 1}, {0, d}, {0, 1}, d, 0).size() == count);
    }

    void identicalRunsGiveZeros()
    {
        // The last sample is at 4.999 s x 20.3 m/s = 101.4797 m, hence 102 axis points, 0 to 101.
        const Series run = steadyRun(5000, 1000, 20.3); // about 101.5 m
        Comparison c(nullptr, nullptr, nullptr);
        c.updateFromSeries(run.distance, run.time, run.distance, run.time, 0);
        QCOMPARE(c.distance(), run.distance.last());
        QCOMPARE(c.commonDistanceAxis().size(), 102);
        QCOMPARE(c.commonDistanceAxis().last(), 101.0);
        // QCOMPARE's tolerance for doubles is relative, so against 0.0 it accepts nothing but an
        // exact zero.
        QCOMPARE(c.deltaTime().size(), 102);
        for (double v : c.deltaTime())
            QCOMPARE(v, 0.0);
        // The series are shared, not copied.
        QVERIFY(c.distanceRun1().constData() == run.distance.constData());
    }

    // The cursor walk with the offset read and the exhausted cursor gives the literal result.
    void shifts_data()
    {
        QTest::addColumn<int>("shift");
        QTest::newRow("none") << 0;
        QTest::newRow("+1000") << 1000;
        QTest::newRow("-1000") << -1000;
        QTest::newRow("minus the length") << -6000;
        QTest::newRow("beyond the length") << 9000;
        QTest::newRow("-7") << -7;
    }
    // Run 1 ends at 99.98 m and run 2 at 107.982 m, so d is run 1's length. Run 2 has 6000
    // samples: a shift of -6000 or 9000 therefore leaves none of its samples in reach, and the
    // smaller shifts push only some of them out.
    void shifts()
    {
        QFETCH(int, shift);
        const Series a = steadyRun(5000, 1000, 20.0);
        const Series b = steadyRun(6000, 1000, 18.0);
        const double d = qMin(a.distance.last(), b.distance.last());
        const QVector<double> fast = Comparison::deltaTimes(a.distance, a.time, b.distance, b.time, d, shift);
        QCOMPARE(fast, Oracles::literalDeltas(a.distance.toVector(), a.time.toVector(), b.distance.toVector(),
                                              b.time.toVector(), d, shift));
    }

    void plusThousandDelaysBySecond()
    {
        // Metre k is matched by the first sample past it, k * 100 + 1, as samples lie 0.01 m
        // apart. The shift reads run 2's time 1000 samples later: metre 5 gives 1.501 s - 0.501 s
        // = 1 s. Metre 89 reads sample 9901, but metre 90 would need 10001, beyond the last index
        // 9999.
        const Series run = steadyRun(10000, 1000, 10.0); // 100 m in 10 s
        const QVector<double> delta = Comparison::deltaTimes(run.distance, run.time, run.distance,
                                                             run.time, run.distance.last(), 1000);
        // Metres reached before the last 1000 samples: 1 s later.
        for (int k = 0; k < 90; ++k)
            QVERIFY2(qAbs(delta[k] - 1.0) < 1e-9, qPrintable(QString::number(k)));
        // Metres pushed out of the shifted copy reuse run 2's last found time, that of metre 89.
        for (int k = 90; k < delta.size(); ++k)
            QCOMPARE(delta[k], run.time[1000 + 8901] - run.time[k * 100 + 1]);
    }

    // Shifted back by its whole length, run 2 has no sample to offer, so its time stays 0 and the
    // delta is run 1's time negated: -0.501 s at metre 5.
    void negativeShiftReachingLength()
    {
        const Series run = steadyRun(3000, 1000, 10.0);
        const QVector<double> delta = Comparison::deltaTimes(
            run.distance, run.time, run.distance, run.time, run.distance.last(), -run.distance.size());
        QCOMPARE(delta.size(), 30);
        for (int k = 0; k < delta.size(); ++k)
            QCOMPARE(delta[k], -run.time[k * 100 + 1]);
    }

    // No positive distance in one run (no sensor, no main run): distance -1 once, the delta
    // series emptied so no old result is shown for these runs.
    void abort()
    {
        const Series run = steadyRun(3000, 1000, 10.0);
        Comparison c(nullptr, nullptr, nullptr);
        QSignalSpy spy(&c, &Comparison::distanceChanged);
        // A valid comparison comes first, so that the abort below has a delta series to clear and
        // a distance to change.
        c.updateFromSeries(run.distance, run.time, run.distance, run.time, 0);
        QCOMPARE(spy.count(), 1);
        QVERIFY(!c.deltaTime().isEmpty());

        for (int repeat = 0; repeat < 2; ++repeat) {
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("does not contain any positive data"));
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("does not contain any relevant data"));
            QTest::ignoreMessage(QtWarningMsg,
                                 "void Comparison::updateDeltaTime(bool) Delta time calculation aborted!");
            c.updateFromSeries({}, {}, run.distance, run.time, 0);
            QCOMPARE(c.distance(), -1.0);
            QCOMPARE(spy.count(), 2); // a repeat emits nothing
            QVERIFY(c.commonDistanceAxis().isEmpty());
            QVERIFY(c.deltaTime().isEmpty());
            // The series handed in are still taken over when the calculation aborts.
            QCOMPARE(c.distanceRun2().size(), run.distance.size());
        }
    }

    // The main run alone, before any run is compared: the charts' distance is its own, with no
    // delta; a run compared afterwards is compared as ever. A main run without distance from
    // the source (no sensor, standing still) has none, and that is reported as no fault.
    void mainRunAlone_data()
    {
        QTest::addColumn<double>("metresPerSecond");
        QTest::addColumn<int>("samples");
        QTest::addColumn<double>("distance");
        QTest::newRow("a ride") << 10.0 << 3000 << 29.99;
        QTest::newRow("standing still") << 0.0 << 3000 << -1.0;
        QTest::newRow("no distance series") << 10.0 << 0 << -1.0;
    }
    // Run 2 is empty here. The speed of the row without samples has no effect.
    void mainRunAlone()
    {
        QFETCH(double, metresPerSecond);
        QFETCH(int, samples);
        QFETCH(double, distance);
        const Series run = steadyRun(samples, 1000, metresPerSecond);
        Comparison c(nullptr, nullptr, nullptr);
        s_warnings.clear();
        const QtMessageHandler previous = qInstallMessageHandler(&tst_Comparison::keepWarning);
        c.updateFromSeries(run.distance, run.time, {}, {}, 0);
        // The previous handler goes back before the first check, since a failing QCOMPARE returns
        // from the function and would leave the collecting handler installed for later tests.
        qInstallMessageHandler(previous);
        QCOMPARE(s_warnings, QStringList());
        QCOMPARE(c.distance(), distance);
        QCOMPARE(c.distanceRun1().size(), run.distance.size());
        QVERIFY(c.commonDistanceAxis().isEmpty());
        QVERIFY(c.deltaTime().isEmpty());
        if (distance < 0)
            return;
        // The other run is as long as the main one, 29.99 m, so the distance must stay the same
        // while the delta appears.
        const Series other = steadyRun(3000, 1000, 10.0);
        c.updateFromSeries(run.distance, run.time, other.distance, other.time, 0);
        QCOMPARE(c.distance(), distance);
        QVERIFY(!c.deltaTime().isEmpty());
    }

    // A new object reports a distance of 100 until its first update. With no series at all that
    // update turns it to -1 with one signal, and a further call, whatever its flag, finds nothing
    // changed and stays silent.
    void firstCallBothEmpty()
    {
        Comparison c(nullptr, nullptr, nullptr);
        QCOMPARE(c.distance(), 100.0);
        QSignalSpy spy(&c, &Comparison::distanceChanged);
        c.updateDeltaTime(false);
        QCOMPARE(c.distance(), -1.0);
        QCOMPARE(spy.count(), 1);
        c.updateDeltaTime(true);
        QCOMPARE(spy.count(), 1);
    }

    void sizeMismatchAborts()
    {
        const Series run = steadyRun(3000, 1000, 10.0);
        // Only run 1's time loses a sample; run 2 below still uses the full series.
        SeriesVector shortTime = run.time;
        shortTime.resize(shortTime.size() - 1);
        Comparison c(nullptr, nullptr, nullptr);
        QTest::ignoreMessage(QtWarningMsg, "void Comparison::updateDeltaTime(bool) "
                                           "Distance and time vectors are not the same size.");
        QTest::ignoreMessage(QtWarningMsg,
                             "void Comparison::updateDeltaTime(bool) Delta time calculation aborted!");
        c.updateFromSeries(run.distance, shortTime, run.distance, run.time, 0);
        // The distance needs only the distance series, so it is set to 29.99 although the deltas
        // are refused.
        QCOMPARE(c.distance(), run.distance.last());
        QVERIFY(c.deltaTime().isEmpty());
    }
};

QStringList tst_Comparison::s_warnings;

// Runs on a QCoreApplication, without a display. The moc file is included after it because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(tst_Comparison)
#include "tst_comparison.moc"
