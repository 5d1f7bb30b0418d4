/*
 * Checks range statistics on small vectors built in the test, and on larger random ones where two
 * ways of computing must agree. Each slot with a _data partner runs once per row of its table. The
 * tests of rangeFigures start from flat(), overwrite the samples they care about, and pass view()
 * along with two fractions of the run. Expected values are worked out by hand, except in three
 * tests: selection against a full sort, parallel against sequential selections, and rangeFigures
 * against RangeOracles. Those use fixed seeds, so a failure repeats.
 */
#include "support/seriestest.h"
#include "channels/suspensionstatistics.h"
#include "channels/rangeoracles.h"

#include <QRandomGenerator>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

using namespace SuspensionStatistics;
using Vec = SeriesVector;

namespace {
// Sample k lies at k / rateHz seconds, so the axis starts at 0. Dividing the index, rather than
// adding up a step, keeps rounding errors from piling up; at 1024 Hz each value is exact.
Vec timeAxis(int n, double rateHz)
{
    Vec t(n);
    for (int k = 0; k < n; ++k)
        t[k] = k / rateHz;
    return t;
}

// The sort-based percentile the selection must agree with.
double sortedAt(Vec values, long long index, bool descending)
{
    // values is a copy, so sorting it leaves the caller's series as it was.
    if (descending)
        std::sort(values.begin(), values.end(), std::greater<double>());
    else
        std::sort(values.begin(), values.end());
    // The index must already lie within the vector, so an empty vector may not be passed.
    return values[int(index)];
}

// Holds the vectors a SuspensionSeries is made from, so that a test can change, replace or clear
// single series before it takes a view().
struct Series
{
    Vec time, percent, mm, wheelPercent, wheelMm, velocity, wheelVelocity;
    // The fields are passed by position and share one type, so a swapped pair would compile and
    // show only as wrong figures.
    SuspensionSeries view() const { return {time, percent, mm, wheelPercent, wheelMm, velocity, wheelVelocity}; }
};

// Puts the same number into all four travel series, percent and mm alike, so the mm values are no
// real conversion. Both velocities are 0, which counts neither as compression nor as rebound.
Series flat(int n, double rateHz, double percent)
{
    Series s;
    s.time = timeAxis(n, rateHz);
    s.percent = Vec(n, percent);
    s.mm = Vec(n, percent);
    s.wheelPercent = Vec(n, percent);
    s.wheelMm = Vec(n, percent);
    s.velocity = Vec(n, 0.0);
    s.wheelVelocity = Vec(n, 0.0);
    return s;
}
} // namespace

// Range statistics of the suspension series over relative ranges, on small vectors.
class TestSuspensionStatistics : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // RelativeRange::of and travelRange share the start but may differ at the end. With 1000
    // samples and to = 0.5005 the product is 500.5: the usual end drops to 500, the travel end
    // goes up to 501. Ends are exclusive, so only the travel range includes sample 500.
    void ranges_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("to");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("usualEnd");
        QTest::addColumn<int>("travelEnd");
        QTest::newRow("whole run") << 1000 << 0.0 << 1.0 << 0 << 1000 << 1000;
        QTest::newRow("to between two samples") << 1000 << 0.25 << 0.5005 << 250 << 500 << 501;
        QTest::newRow("to on a sample") << 1000 << 0.25 << 0.5 << 250 << 500 << 500;
        // Both fractions fall on 500.5, so the usual range is empty while the travel range still
        // holds sample 500.
        QTest::newRow("from equals to, between samples") << 1000 << 0.5005 << 0.5005 << 500 << 500 << 501;
        // A reversed range collapses to an empty one at its start, 800, instead of getting a
        // negative length.
        QTest::newRow("from after to") << 1000 << 0.8 << 0.2 << 800 << 800 << 800;
        // 1.7 * 10 = 17 is cut to the series size, 10.
        QTest::newRow("past the end") << 10 << 0.5 << 1.7 << 5 << 10 << 10;
        QTest::newRow("empty series") << 0 << 0.0 << 1.0 << 0 << 0 << 0;
    }
    void ranges()
    {
        QFETCH(int, n);
        QFETCH(double, from);
        QFETCH(double, to);
        QFETCH(int, start);
        QFETCH(int, usualEnd);
        QFETCH(int, travelEnd);
        const RelativeRange usual = RelativeRange::of(n, from, to);
        // The bounds are long long and QCOMPARE wants one type on both sides, hence the casts of
        // the int columns.
        QCOMPARE(usual.start, (long long)start);
        QCOMPARE(usual.end, (long long)usualEnd);
        const RelativeRange travel = travelRange(n, from, to);
        QCOMPARE(travel.start, (long long)start);
        QCOMPARE(travel.end, (long long)travelEnd);
    }

    void signedSeries()
    {
        // The 0 belongs to neither average: (100 + 300) / 2 = 200, where counting it would give
        // 133.3.
        const Vec v{100, -50, 0, 300};
        const SignedFigures f = signedFigures(v, RelativeRange::of(v.size(), 0, 1));
        QCOMPARE(f.positiveAvg, 200.0);
        QCOMPARE(f.max, 300.0);
        QCOMPARE(f.negativeAvg, -50.0);
        QCOMPARE(f.min, -50.0);

        // Without a positive sample the positive average is NaN, but max is still the plain
        // maximum, -10. That is why the peaks tested next need their own check of the sign.
        const Vec negative{-10, -30, -20};
        const SignedFigures g = signedFigures(negative, RelativeRange::of(negative.size(), 0, 1));
        QVERIFY(std::isnan(g.positiveAvg));
        QCOMPARE(g.max, -10.0);
        QCOMPARE(g.negativeAvg, -20.0);
        QCOMPARE(g.min, -30.0);
    }

    // The compression peak exists only with a positive sample, the rebound peak only with a
    // negative one: a range without is no value, never a peak of the other sign.
    void peaksOfTheirSign_data()
    {
        QTest::addColumn<QVector<double>>("samples");
        QTest::addColumn<double>("compression");
        QTest::addColumn<double>("rebound");
        // NaN stands for no peak. These rows rely on QCOMPARE taking two NaNs as equal, which ==
        // would not.
        const double none = std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("both signs") << QVector<double>{100, -50, 0, 300} << 300.0 << -50.0;
        QTest::newRow("rebound only") << QVector<double>{-10, -30, -20} << none << -30.0;
        QTest::newRow("compression only") << QVector<double>{15.5, 3} << 15.5 << none;
        // Zero has no sign here, so standing still gives no peak either way rather than a peak of
        // 0.
        QTest::newRow("parked") << QVector<double>{0, 0, 0} << none << none;
        QTest::newRow("empty") << QVector<double>{} << none << none;
    }
    void peaksOfTheirSign()
    {
        QFETCH(QVector<double>, samples);
        QFETCH(double, compression);
        QFETCH(double, rebound);
        const Vec series(samples);
        const SignedFigures f = signedFigures(series, RelativeRange::of(series.size(), 0, 1));
        QCOMPARE(compressionPeak(f), compression);
        QCOMPARE(reboundPeak(f), rebound);
    }

    void signedEmptyRange()
    {
        // Half of 4 samples is index 2, whose value 7 is expected as both max and min, although
        // the averages have nothing to work on and are NaN.
        const Vec v{5, 6, 7, 8};
        // Empty range inside the series: its start sample is the peak both ways.
        const SignedFigures inside = signedFigures(v, RelativeRange::of(v.size(), 0.5, 0.5));
        QVERIFY(std::isnan(inside.positiveAvg));
        QVERIFY(std::isnan(inside.negativeAvg));
        QCOMPARE(inside.max, 7.0);
        QCOMPARE(inside.min, 7.0);
        // A series shorter than the range (a quad's wheel acceleration): nothing is read.
        const RelativeRange range = RelativeRange::of(1000, 0.2, 0.6);
        // The range starts at sample 200 of a 1000-sample run. Neither the empty vector nor the
        // 4-sample one reaches that far, so the peaks are 0 and not NaN.
        const SignedFigures outside = signedFigures(Vec(), range);
        QCOMPARE(outside.max, 0.0);
        QCOMPARE(outside.min, 0.0);
        const SignedFigures clipped = signedFigures(v, range);
        QCOMPARE(clipped.max, 0.0);
    }

    // The two rules round differently: for 21 samples 0.95 * 21 = 19.95, which gives 20 for travel
    // and 19 for velocity. With 2 samples, 1.9 would likewise go to 2 for travel, one past the
    // end, so the index is held at 1. A count of 0 gives index 0, which has no sample behind it,
    // so an empty list must be handled before the index is used.
    void percentileIndices_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("travel");
        QTest::addColumn<int>("velocity");
        QTest::newRow("100") << 100 << 95 << 95;
        QTest::newRow("21") << 21 << 20 << 19;
        QTest::newRow("20") << 20 << 19 << 19;
        QTest::newRow("19: kept on the last sample") << 19 << 18 << 18;
        QTest::newRow("2") << 2 << 1 << 1;
        QTest::newRow("1") << 1 << 0 << 0;
        QTest::newRow("0") << 0 << 0 << 0;
    }
    void percentileIndices()
    {
        QFETCH(int, count);
        QFETCH(int, travel);
        QFETCH(int, velocity);
        QCOMPARE(travelPercentileIndex(count), (long long)travel);
        QCOMPARE(velocityPercentileIndex(count), (long long)velocity);
    }

    void selectionAgreesWithSort()
    {
        QRandomGenerator rng(20261214);
        for (int round = 0; round < 300; ++round) {
            // n runs from 1 to 400 and is never 0, since an empty vector has no sample to select.
            const int n = 1 + int(rng.bounded(400));
            Vec v(n);
            // Few distinct values so that ties are common.
            for (double &x : v)
                x = double(int(rng.bounded(40)) - 20) * 0.5;
            for (bool descending : {false, true}) {
                // Odd rounds use the travel rule and even rounds the velocity rule; each index is
                // tried in both sort directions. The values are the 40 steps of 0.5 from -10 to
                // 9.5.
                const long long index = round % 2 ? travelPercentileIndex(n) : velocityPercentileIndex(n);
                // selectAt gets a fresh vector for each direction, so v keeps its order and
                // sortedAt works on the same input.
                Vec copy = v;
                QCOMPARE(selectAt(copy, index, descending), sortedAt(v, index, descending));
            }
        }
    }

    void travelFigures()
    {
        // Each travel series gets its own factor, so a figure taken from the wrong series shows:
        // the same ramp ends at 99, 198, 49.5 and 297.
        Series s = flat(200, 100.0, 0.0);
        for (int k = 0; k < 200; ++k) {
            s.percent[k] = k % 100;        // 0..99 twice
            s.mm[k] = (k % 100) * 2.0;
            s.wheelPercent[k] = (k % 100) * 0.5;
            s.wheelMm[k] = (k % 100) * 3.0;
        }
        const RangeFigures f = rangeFigures(s.view(), 0.0, 0.5); // samples 0..99
        QCOMPARE(f.count, 100LL);
        QCOMPARE(f.suspPercMax, 99.0);
        QCOMPARE(f.suspMmMax, 198.0);
        QCOMPARE(f.wheelPercMax, 49.5);
        QCOMPARE(f.wheelMmMax, 297.0);
        QCOMPARE(f.suspPercAvg, 49.5);
        QCOMPARE(f.wheelMmAvg, 148.5);
        // 100 samples: index 95 of the sorted range.
        QCOMPARE(f.suspPerc_95thPercentile, 95.0);
        QCOMPARE(f.suspMm_95thPercentile, 190.0);
        QCOMPARE(f.wheelPerc_95thPercentile, 47.5);
        QCOMPARE(f.wheelMm_95thPercentile, 285.0);
        // The total stroke sums the distances between neighbouring samples: 99 steps of 2 mm.
        // Sample 0 has no predecessor and adds nothing.
        QCOMPARE(f.suspTotalStrokeMm, 99 * 2.0);
        QCOMPARE(f.wheelTotalStrokeMm, 99 * 3.0);

        // A later range compares its first sample with the one before it (99 -> 0: 198 mm).
        const RangeFigures later = rangeFigures(s.view(), 0.5, 1.0);
        // The drop adds its absolute size, so the total is 198 + 198 = 396.
        QCOMPARE(later.suspTotalStrokeMm, 198.0 + 99 * 2.0);
    }

    void shortRanges_data()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("1 sample") << 1;
        QTest::newRow("7 samples") << 7;
        QTest::newRow("19 samples") << 19;
    }
    void shortRanges()
    {
        // Fewer than 20 samples: the percentile stays on the largest sample of the range.
        QFETCH(int, count);
        // The values rise by 1 from 10, so the largest sample is also the last: 7 samples end at
        // 16, the expected figure.
        Series s = flat(count, 100.0, 0.0);
        for (int k = 0; k < count; ++k)
            s.percent[k] = s.mm[k] = s.wheelPercent[k] = s.wheelMm[k] = 10.0 + k;
        const RangeFigures f = rangeFigures(s.view(), 0.0, 1.0);
        QCOMPARE(f.suspPerc_95thPercentile, 10.0 + count - 1);
        QCOMPARE(f.wheelMm_95thPercentile, 10.0 + count - 1);
    }

    // An empty range gives NaN averages but 0 for the peak, stroke, bottom-out and percentile
    // figures, even though the travel is 50 everywhere. Unlike signedFigures, rangeFigures does
    // not take the start sample as the peak.
    void emptyRange()
    {
        Series s = flat(100, 100.0, 50.0);
        s.velocity[10] = 5.0;
        const RangeFigures f = rangeFigures(s.view(), 0.6, 0.6);
        QCOMPARE(f.count, 0LL);
        QVERIFY(std::isnan(f.suspPercAvg));
        QVERIFY(std::isnan(f.wheelMmAvg));
        QCOMPARE(f.suspPercMax, 0.0);
        QCOMPARE(f.suspTotalStrokeMm, 0.0);
        QCOMPARE(f.suspBottomOuts, 0.0);
        QCOMPARE(f.suspPerc_95thPercentile, 0.0);
        QVERIFY(!f.hasSuspCompressionVelocity);
        // 42 is a marker: when countJumps returns false the output must stay untouched, so a
        // caller has to check the result before reading it.
        int jumps = 42;
        QVERIFY(!countJumps(s.time, s.percent, s.percent, 0.6, 0.6, &jumps));
        QCOMPARE(jumps, 42);
    }

    void missingWheelSeries()
    {
        // A missing wheel series is an empty vector beside full suspension series. Its average is
        // 0, not NaN as for an empty range, and the suspension figures are still computed.
        Series s = flat(300, 100.0, 20.0);
        s.wheelPercent.clear();
        s.wheelMm.clear();
        s.wheelVelocity.clear();
        const RangeFigures f = rangeFigures(s.view(), 0.0, 1.0);
        QCOMPARE(f.suspPercAvg, 20.0);
        QCOMPARE(f.wheelPercAvg, 0.0);
        QCOMPARE(f.wheelMmMax, 0.0);
        QCOMPARE(f.wheelTotalStrokeMm, 0.0);
        QVERIFY(!f.hasWheelReboundVelocity);
    }

    void bottomOuts_data()
    {
        // 1024 Hz, so that time differences are exact: 0.2 s lies between 204 and 205 samples.
        // Travel above 97 % over [first, last] (sample indices), elsewhere 50 %.
        QTest::addColumn<QVector<int>>("above");
        QTest::addColumn<double>("expected");
        // The counts fall on samples 512, 717 and 922, each 205 samples after the one before; the
        // next would be 1127, past the end of the phase at 1024.
        QTest::newRow("held from 0.5 s to 1.0 s: every 0.2 s") << QVector<int>{512, 1024} << 3.0;
        // 204 samples last 0.1992 s and 205 last 0.2002 s. The wait also applies from time 0, so a
        // phase that begins there first counts at sample 205.
        QTest::newRow("nothing before 0.2 s") << QVector<int>{0, 204} << 0.0;
        QTest::newRow("first once 0.2 s have passed") << QVector<int>{0, 205} << 1.0;
        QTest::newRow("a touch under 0.2 s later: none") << QVector<int>{300, 300, 504, 504} << 1.0;
        QTest::newRow("0.2 s later: another") << QVector<int>{300, 300, 505, 505} << 2.0;
        QTest::newRow("97 % itself is no bottom-out") << QVector<int>{} << 0.0;
    }
    void bottomOuts()
    {
        QFETCH(QVector<int>, above);
        QFETCH(double, expected);
        Series s = flat(2048, 1024.0, 50.0);
        // Each row has this sample at exactly 97 %, outside its phases, so the limit is tested as
        // strictly greater every time. In the last row it is the only sample that differs from 50
        // %.
        s.percent[1500] = 97.0;
        // Entries are read in pairs of first and last sample, both included, so {300, 300} is a
        // single sample.
        for (int k = 0; k + 1 < above.size(); k += 2)
            for (int j = above[k]; j <= above[k + 1]; ++j)
                s.percent[j] = 99.0;
        QCOMPARE(rangeFigures(s.view(), 0.0, 1.0).suspBottomOuts, expected);
    }

    void jumps_data()
    {
        // 1000 Hz; both suspensions at 2 % over the phases, else 30 %; "rear" phases lift the
        // rear suspension only.
        QTest::addColumn<QVector<int>>("both");
        QTest::addColumn<QVector<int>>("rearUp");
        QTest::addColumn<int>("expected");
        // Samples 1000 to 1300 span 0.3 s and 1000 to 1400 span 0.4 s, so this row and the next
        // enclose the shortest phase that counts.
        QTest::newRow("0.3 s: none") << QVector<int>{1000, 1300} << QVector<int>{} << 0;
        QTest::newRow("0.4 s: one") << QVector<int>{1000, 1400} << QVector<int>{} << 1;
        QTest::newRow("long phase counts once") << QVector<int>{1000, 3000} << QVector<int>{} << 1;
        QTest::newRow("two phases apart: two") << QVector<int>{1000, 1400, 2000, 2400} << QVector<int>{} << 2;
        // Both parts, 1000 to 1499 and 1601 to 2400, are long enough to count alone, yet they make
        // one jump because the front stays at 2 % throughout. In the row above both suspensions
        // return to 30 % in between, and the second phase counts again.
        QTest::newRow("one suspension up in between: still one")
            << QVector<int>{1000, 2400} << QVector<int>{1500, 1600} << 1;
    }
    void jumps()
    {
        QFETCH(QVector<int>, both);
        QFETCH(QVector<int>, rearUp);
        QFETCH(int, expected);
        const int n = 4000;
        const Vec time = timeAxis(n, 1000.0);
        Vec front(n, 30.0), rear(n, 30.0);
        for (int k = 0; k + 1 < both.size(); k += 2)
            for (int j = both[k]; j <= both[k + 1]; ++j)
                front[j] = rear[j] = 2.0;
        // This must follow the loop over both, which sets the rear to 2 % for the whole phase;
        // here a part of it is put back to 30 %.
        for (int k = 0; k + 1 < rearUp.size(); k += 2)
            for (int j = rearUp[k]; j <= rearUp[k + 1]; ++j)
                rear[j] = 30.0;
        // Starting at -1 shows that countJumps writes its result even when it finds no jump, as in
        // the 0.3 s row.
        int jumps = -1;
        QVERIFY(countJumps(time, front, rear, 0.0, 1.0, &jumps));
        QCOMPARE(jumps, expected);
    }

    void jumpsNeedBothSeries()
    {
        const Vec time = timeAxis(100, 100.0);
        int jumps = 7;
        // The front sits at 0 % for 0.99 s, long enough for a jump, so the refusal comes from the
        // empty rear series.
        QVERIFY(!countJumps(time, Vec(100, 0.0), Vec(), 0.0, 1.0, &jumps));
        QCOMPARE(jumps, 7);
    }

    void strokesAndVelocityPercentiles()
    {
        Series s = flat(8, 100.0, 10.0);
        // A stroke counts when the velocity leaves a sign: from positive to zero or below, or from
        // negative to zero or above. Steps that start at 0, such as 0 -> 2 and 0 -> -3, count as
        // neither, and 5 -> 5 keeps its sign.
        s.velocity = Vec{1, -1, 0, 2, 0, -3, 5, 5};
        const RangeFigures f = rangeFigures(s.view(), 0.0, 1.0);
        // 1 -> -1 and 2 -> 0 are rebounds; -1 -> 0 and -3 -> 5 are compressions.
        QCOMPARE(f.suspReboundStrokeCounter, 2.0);
        QCOMPARE(f.suspCompressionStrokeCounter, 2.0);

        Series list = flat(21, 100.0, 10.0);
        for (int k = 0; k < 21; ++k) {
            // Even indices give -1, -3, ..., -21 and odd ones 2, 4, ..., 20, so one series fills
            // both the rebound and the compression list.
            list.velocity[k] = (k % 2 ? 1.0 : -1.0) * (k + 1); // 1 compression per odd index
            list.wheelVelocity[k] = k + 1.0;
        }
        const RangeFigures g = rangeFigures(list.view(), 0.0, 1.0);
        // 21 wheel compression velocities 1..21: index 19 of the ascending list.
        QVERIFY(g.hasWheelCompressionVelocity);
        // The travel rule would choose index 20 here and give 21, so this also pins down which
        // rule velocities use.
        QCOMPARE(g.wheelCompressionVelocity_95thPercentile, 20.0);
        QVERIFY(!g.hasWheelReboundVelocity);
        // 11 rebound velocities -1, -3, ..., -21: index 10 from the one nearest 0.
        QVERIFY(g.hasSuspReboundVelocity);
        // Rebounds are ordered by growing speed, so a high percentile means a fast rebound: 0.95 *
        // 11 = 10.45 gives index 10, the last.
        QCOMPARE(g.suspReboundVelocity_95thPercentile, -21.0);
        // 10 compression velocities 2, 4, ..., 20: index 9.
        QCOMPARE(g.suspCompressionVelocity_95thPercentile, 20.0);

        // One compression sample is not enough for a percentile: the flag stays false although the
        // velocity reaches 4.
        Series single = flat(5, 100.0, 10.0);
        single.velocity[2] = 4.0;
        QVERIFY(!rangeFigures(single.view(), 0.0, 1.0).hasSuspCompressionVelocity);
    }

    // The selections spread over the pool give the bits of the ones run in turn.
    void parallelSelectionsGiveTheSameBits_data()
    {
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("to");
        QTest::newRow("whole run") << 0.0 << 1.0;
        QTest::newRow("middle") << 0.3137 << 0.7071;
        // 50000 * 0.50001 = 25000.5, and with the end rounded up as in travelRange only sample
        // 25000 is left.
        QTest::newRow("one sample") << 0.5 << 0.50001;
        // Both bounds equal the series size, so there is no sample at the start index to read.
        QTest::newRow("empty") << 1.0 << 1.0;
    }
    void parallelSelectionsGiveTheSameBits()
    {
        QFETCH(double, from);
        QFETCH(double, to);
        QRandomGenerator random(37);
        const int n = 50000;
        Series s = flat(n, 1000.0, 0.0);
        for (int k = 0; k < n; ++k) {
            s.percent[k] = 100.0 * random.generateDouble();
            s.mm[k] = 1.6 * s.percent[k];
            s.wheelPercent[k] = 100.0 * random.generateDouble();
            s.wheelMm[k] = 1.5 * s.wheelPercent[k];
            // Velocities spread evenly around 0, from -2000 to 2000, so about half of the samples
            // go to each of the compression and rebound lists.
            s.velocity[k] = 4000.0 * (random.generateDouble() - 0.5);
            s.wheelVelocity[k] = 4000.0 * (random.generateDouble() - 0.5);
        }
        const RangeFigures a = rangeFigures(s.view(), from, to, Selections::Sequential);
        const RangeFigures b = rangeFigures(s.view(), from, to, Selections::Parallel);
        // Gathers the eight percentiles and their four flags, the flags as 0 or 1 so that one
        // vector holds them all.
        const auto bits = [](const RangeFigures &f) {
            return QVector<double>{f.suspPerc_95thPercentile, f.suspMm_95thPercentile, f.wheelPerc_95thPercentile,
                                   f.wheelMm_95thPercentile, f.suspCompressionVelocity_95thPercentile,
                                   f.suspReboundVelocity_95thPercentile, f.wheelCompressionVelocity_95thPercentile,
                                   f.wheelReboundVelocity_95thPercentile, double(f.hasSuspCompressionVelocity),
                                   double(f.hasSuspReboundVelocity), double(f.hasWheelCompressionVelocity),
                                   double(f.hasWheelReboundVelocity)};
        };
        const QVector<double> x = bits(a), y = bits(b);
        // QCOMPARE on doubles allows a small relative difference and would hide a changed last
        // bit, so the raw bytes are compared.
        QCOMPARE(std::memcmp(x.constData(), y.constData(), size_t(x.size()) * sizeof(double)), 0);
        // Two results could also agree because nothing was selected. On the wide ranges the 95th
        // percentile of even values from 0 to 100 must therefore lie above 90, and rebounds must
        // exist.
        if (to - from > 0.1)
            QVERIFY(a.suspPerc_95thPercentile > 90.0 && a.hasWheelReboundVelocity);
    }

    // The percentiles found in place (bucket counts, then a selection inside one bucket) are
    // the bits of the literal code, which copies the range and selects on the copy; so is
    // every other figure. Shapes: continuous, quantised to the sensor's steps with many ties,
    // the wheel being the suspension's own series, one far outlier that crowds every other
    // sample into one bucket, infinities (the literal path), a flat series.
    void matchesTheLiteralFigures_data()
    {
        QTest::addColumn<QString>("shape");
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("to");
        for (const char *shape : {"continuous", "quantised", "shared wheel", "outlier", "infinite", "flat"}) {
            QTest::newRow(qPrintable(QStringLiteral("%1, whole run").arg(shape))) << shape << 0.0 << 1.0;
            QTest::newRow(qPrintable(QStringLiteral("%1, middle").arg(shape))) << shape << 0.3137 << 0.7071;
            // 40000 * 0.50003 = 20001.2, so with the end rounded up the range holds samples 20000
            // and 20001.
            QTest::newRow(qPrintable(QStringLiteral("%1, two samples").arg(shape))) << shape << 0.5 << 0.50003;
            QTest::newRow(qPrintable(QStringLiteral("%1, empty").arg(shape))) << shape << 0.6 << 0.6;
        }
    }
    void matchesTheLiteralFigures()
    {
        QFETCH(QString, shape);
        QFETCH(double, from);
        QFETCH(double, to);
        QRandomGenerator random(91);
        const int n = 40000;
        Series s = flat(n, 1000.0, 0.0);
        for (int k = 0; k < n; ++k) {
            // The number is drawn even when the shape replaces it, so the later draws for wheel
            // and velocity are the same in each shape.
            double raw = random.generateDouble();
            // Leaves 61 distinct levels for 40000 samples, so the chosen percentile sits among
            // many equal values.
            if (shape == QLatin1String("quantised"))
                raw = std::round(raw * 60.0) / 60.0;
            // Only the suspension travel becomes flat, at 25 %; the wheel series and both
            // velocities still vary.
            if (shape == QLatin1String("flat"))
                raw = 0.25;
            s.percent[k] = 100.0 * raw;
            s.mm[k] = s.percent[k] * 160.0 / 100.0;
            s.wheelPercent[k] = 100.0 * std::round(random.generateDouble() * 500.0) / 500.0;
            s.wheelMm[k] = s.wheelPercent[k] * 150.0 / 100.0;
            // Rounding after the division sets the number of ties: dividing by 50 leaves whole
            // numbers from -40 to 40, dividing by 0.01 spreads them from -200000 to 200000.
            s.velocity[k] = std::round(4000.0 * (random.generateDouble() - 0.5) / (shape == QLatin1String("quantised") ? 50.0 : 0.01));
            s.wheelVelocity[k] = 3000.0 * (random.generateDouble() - 0.5);
        }
        if (shape == QLatin1String("shared wheel")) {
            s.wheelPercent = s.percent;
            s.wheelMm = s.mm;
            s.wheelVelocity = s.velocity;
        } else if (shape == QLatin1String("outlier")) {
            // The outliers sit just after the middle, inside the whole and middle ranges but past
            // the two-sample one, which ends at sample 20001.
            s.percent[n / 2 + 3] = 1e12;
            s.velocity[n / 2 + 5] = -1e15;
            s.wheelVelocity[n / 2 + 7] = 1e15;
        } else if (shape == QLatin1String("infinite")) {
            // Sample 20001 is the second one of the two-sample range, so mm is infinite there too,
            // while the infinite velocities at 20002 and 20004 lie outside it.
            s.mm[n / 2 + 1] = std::numeric_limits<double>::infinity();
            s.velocity[n / 2 + 2] = -std::numeric_limits<double>::infinity();
            s.wheelVelocity[n / 2 + 4] = std::numeric_limits<double>::infinity();
        }
        const RangeFigures a = rangeFigures(s.view(), from, to);
        const RangeFigures b = RangeOracles::rangeFigures(s.view(), from, to);
        // x and y must list the same figures in the same order, since they are compared by
        // position. The number in a failure message is that position: figure 13 is
        // suspPerc_95thPercentile.
        const QVector<double> x{a.suspPercMax, a.suspMmMax, a.wheelPercMax, a.wheelMmMax, a.suspPercAvg, a.suspMmAvg,
                                a.wheelPercAvg, a.wheelMmAvg, a.suspBottomOuts, a.suspTotalStrokeMm,
                                a.wheelTotalStrokeMm, a.suspCompressionStrokeCounter, a.suspReboundStrokeCounter,
                                a.suspPerc_95thPercentile, a.suspMm_95thPercentile, a.wheelPerc_95thPercentile,
                                a.wheelMm_95thPercentile, a.suspCompressionVelocity_95thPercentile,
                                a.suspReboundVelocity_95thPercentile, a.wheelCompressionVelocity_95thPercentile,
                                a.wheelReboundVelocity_95thPercentile, double(a.hasSuspCompressionVelocity),
                                double(a.hasSuspReboundVelocity), double(a.hasWheelCompressionVelocity),
                                double(a.hasWheelReboundVelocity), double(a.count)};
        const QVector<double> y{b.suspPercMax, b.suspMmMax, b.wheelPercMax, b.wheelMmMax, b.suspPercAvg, b.suspMmAvg,
                                b.wheelPercAvg, b.wheelMmAvg, b.suspBottomOuts, b.suspTotalStrokeMm,
                                b.wheelTotalStrokeMm, b.suspCompressionStrokeCounter, b.suspReboundStrokeCounter,
                                b.suspPerc_95thPercentile, b.suspMm_95thPercentile, b.wheelPerc_95thPercentile,
                                b.wheelMm_95thPercentile, b.suspCompressionVelocity_95thPercentile,
                                b.suspReboundVelocity_95thPercentile, b.wheelCompressionVelocity_95thPercentile,
                                b.wheelReboundVelocity_95thPercentile, double(b.hasSuspCompressionVelocity),
                                double(b.hasSuspReboundVelocity), double(b.hasWheelCompressionVelocity),
                                double(b.hasWheelReboundVelocity), double(b.count)};
        for (int k = 0; k < x.size(); ++k) {
            // NaN averages of an empty range are equal for this purpose.
            const bool same = std::memcmp(&x[k], &y[k], sizeof(double)) == 0 || (std::isnan(x[k]) && std::isnan(y[k]));
            // 17 significant digits tell any two different doubles apart, so a difference in the
            // last bit is visible in the message.
            QVERIFY2(same, qPrintable(QStringLiteral("figure %1: %2 against %3").arg(k).arg(x[k], 0, 'g', 17).arg(y[k], 0, 'g', 17)));
        }
    }
};

// Runs the slots under a QCoreApplication, so no display is needed. The .moc include after it is
// required because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestSuspensionStatistics)
#include "tst_suspensionstatistics.moc"
