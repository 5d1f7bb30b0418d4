/*
 * Tests the numeric, text and threading helpers of Functions. Data rows state exact results for
 * small inputs, and the moving filters are also compared bit for bit with plain reference versions
 * on seeded random series, so a faster implementation can't alter a result unnoticed. The job
 * tests occupy the global thread pool and use semaphores to force an order of events instead of
 * sleeping. Because they share that pool and hand it references to locals, they wait for their
 * work to end before they finish.
 */
#include "core/functions.h"
#include "channels/referencefilters.h"
#include "support/onethreadpool.h"
#include "support/samebits.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>
#include <QtTest>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <cstring>
#include <limits>


namespace {

// Compares bits, not values, so 0.0 and -0.0 differ while two NaNs with the same bits match. When
// the common part is equal it returns the shorter size, which is not a valid index; describe()
// relies on that.
int firstDifference(const QVector<double> &a, const QVector<double> &b)
{
    for (int i = 0; i < qMin(a.size(), b.size()); ++i) {
        if (std::memcmp(&a[i], &b[i], sizeof(double)) != 0)
            return i;
    }
    return qMin(a.size(), b.size());
}

// Values of very different magnitudes, so that any other summation order shows in the bits.
QVector<double> roughSeries(QRandomGenerator &random, int n)
{
    QVector<double> values(n);
    for (double &v : values) {
        // The exponent runs from -30 to 29, so the samples range from tiny fractions up to about
        // 2^28 in size, with either sign.
        const double scale = std::ldexp(1.0, int(random.bounded(60)) - 30);
        v = (random.generateDouble() - 0.5) * scale;
    }
    return values;
}

// Few distinct values: many ties in every median window.
QVector<double> tiedSeries(QRandomGenerator &random, int n)
{
    // The samples are 0, 0.25 and so on up to 1.25, so a window of more than six samples is bound
    // to hold repeats.
    QVector<double> values(n);
    for (double &v : values)
        v = double(random.bounded(6)) * 0.25;
    return values;
}

// The filters read and write SeriesVectors; these tests hold their samples as QVectors.
QVector<double> averaged(const QVector<double> &input, int window)
{
    return Functions::movingAverage(SeriesVector(input), window).toVector();
}

QVector<double> medians(const QVector<double> &input, int window)
{
    return Functions::movingMedian(SeriesVector(input), window).toVector();
}

// clearSeries on a QVector and on a SeriesVector alike.
template <class Series>
void checkClearSeries()
{
    // A series shared with another is let go: the other keeps its samples and its block.
    Series channel{1, 2, 3};
    // The copy shares its block with the original until one of them lets go.
    Series copy = channel;
    // constData() doesn't detach, so this is the block both series share, and the comparison below
    // shows that the original wasn't reallocated.
    const double *block = channel.constData();
    Functions::clearSeries(copy);
    QVERIFY(copy.isEmpty());
    QVERIFY(channel == (Series{1, 2, 3}));
    QCOMPARE(channel.constData(), block);
    // Clearing the copy has to drop its reference; if it still held the block, the original would
    // count as shared and its next write would copy.
    QVERIFY(channel.isDetached());

    // A series held alone keeps its room for the next fill.
    channel.reserve(1000);
    // Now there is no other owner, so clearing may reuse the block: the size falls to 0 while the
    // room for 1000 samples stays.
    Functions::clearSeries(channel);
    QVERIFY(channel.isEmpty());
    QVERIFY(channel.capacity() >= 1000);

    Series empty;
    Functions::clearSeries(empty);
    QVERIFY(empty.isEmpty());
}

QString describe(const QVector<double> &a, const QVector<double> &b)
{
    const int i = firstDifference(a, b);
    // The sizes are tested before any element is read, because here the index may lie past the end
    // of one or both vectors.
    if (i >= qMin(a.size(), b.size()))
        return QStringLiteral("sizes %1 and %2").arg(a.size()).arg(b.size());
    // Seventeen significant digits tell any two different finite doubles apart.
    return QStringLiteral("index %1: %2 vs %3").arg(i).arg(a[i], 0, 'g', 17).arg(b[i], 0, 'g', 17);
}

} // namespace

class TestFunctions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void windowRow_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("to");
        QTest::addColumn<double>("x");
        QTest::addColumn<int>("row");
        const int most = std::numeric_limits<int>::max();
        const int least = std::numeric_limits<int>::min();
        // The row is rows * (from + x * (to - from)), cut to an int. In the next row that is 1000
        // * (0.2 + 0.25 * 0.4) = 300.
        QTest::newRow("whole run, middle") << 1000 << 0.0 << 1.0 << 0.5 << 500;
        QTest::newRow("window, quarter") << 1000 << 0.2 << 0.6 << 0.25 << 300;
        QTest::newRow("truncated down") << 3 << 0.0 << 1.0 << 0.999 << 2;
        // The result isn't clamped to a valid index: 1000 is one past the last row, 999.
        QTest::newRow("right edge is the row count") << 1000 << 0.5 << 1.0 << 1.0 << 1000;
        QTest::newRow("left of the window, towards zero") << 1000 << 0.0 << 1.0 << -0.0004 << 0;
        // -1.5 is cut towards zero to -1; rounding down would give -2. The row above turns -0.4
        // into 0 the same way.
        QTest::newRow("left of the window") << 1000 << 0.0 << 1.0 << -0.0015 << -1;
        QTest::newRow("no rows") << 0 << 0.2 << 0.6 << 0.5 << 0;
        // A NaN in the ratio or in the window gives row 0, since a NaN has no defined conversion
        // to int.
        QTest::newRow("NaN ratio") << 1000 << 0.0 << 1.0 << qQNaN() << 0;
        QTest::newRow("NaN window") << 1000 << qQNaN() << 1.0 << 0.5 << 0;
        // Results outside the int range stop at its ends. A plain cast of such a double would be
        // undefined behaviour.
        QTest::newRow("past the int range") << 1000 << 0.0 << 1.0 << 1e300 << most;
        QTest::newRow("below the int range") << 1000 << 0.0 << 1.0 << -1e300 << least;
        QTest::newRow("infinite") << 1000 << 0.0 << 1.0 << qInf() << most;
    }
    // The row a ratio of the selection window designates, as the charts and the zeros take it.
    void windowRow()
    {
        QFETCH(int, rows);
        QFETCH(double, from);
        QFETCH(double, to);
        QFETCH(double, x);
        QFETCH(int, row);
        QCOMPARE(Functions::windowRow(rows, from, to, x), row);
    }

    void movingAverageExamples_data()
    {
        QTest::addColumn<QVector<double>>("input");
        QTest::addColumn<int>("window");
        QTest::addColumn<QVector<double>>("expected");
        const QVector<double> ramp{1, 2, 3, 4, 5, 6};
        // The average is centred, and the positions at the ends without a full window repeat the
        // nearest full one. Index 0 takes (1 + 2 + 3) / 3 = 2 from index 1, and index 5 takes 5
        // from index 4.
        QTest::newRow("window 3") << ramp << 3 << QVector<double>{2, 2, 3, 4, 5, 5};
        // An even window is raised to the next odd one, so 2 gives the same result as 3.
        QTest::newRow("even window widened") << ramp << 2 << QVector<double>{2, 2, 3, 4, 5, 5};
        // Six samples hold two full windows, averaging 3 and 4. The first is centred on index 2
        // and also fills 0 and 1; the second is centred on index 3 and also fills 4 and 5.
        QTest::newRow("window 5") << ramp << 5 << QVector<double>{3, 3, 3, 4, 4, 4};
        QTest::newRow("window 1 copies") << ramp << 1 << ramp;
        QTest::newRow("window 0 copies") << ramp << 0 << ramp;
        QTest::newRow("exactly one window") << QVector<double>{3, 6, 9} << 3 << QVector<double>{6, 6, 6};
    }
    void movingAverageExamples()
    {
        QFETCH(QVector<double>, input);
        QFETCH(int, window);
        QFETCH(QVector<double>, expected);
        QCOMPARE(averaged(input, window), expected);
    }

    void movingMedianExamples_data()
    {
        QTest::addColumn<QVector<double>>("input");
        QTest::addColumn<int>("window");
        QTest::addColumn<QVector<double>>("expected");
        const QVector<double> values{5, 1, 4, 2, 3, 9, 0};
        // Unlike the average, the median looks forward: index i takes the median of samples i to i
        // + 2. The windows {5, 1, 4}, {1, 4, 2} and {4, 2, 3} give 4, 2 and 3, and the last two
        // positions, which have no full window, repeat the final median.
        QTest::newRow("window 3 leads the input") << values << 3 << QVector<double>{4, 2, 3, 3, 3, 3, 3};
        QTest::newRow("even window widened") << values << 2 << QVector<double>{4, 2, 3, 3, 3, 3, 3};
        QTest::newRow("window 5") << values << 5 << QVector<double>{3, 3, 3, 3, 3, 3, 3};
        QTest::newRow("window 1 copies") << values << 1 << values;
        // A single full window fills every position with its median, 3.
        QTest::newRow("exactly one window") << QVector<double>{7, -1, 3} << 3 << QVector<double>{3, 3, 3};
    }
    void movingMedianExamples()
    {
        QFETCH(QVector<double>, input);
        QFETCH(int, window);
        QFETCH(QVector<double>, expected);
        QCOMPARE(medians(input, window), expected);
    }

    // A window argument of 10 spans 11 samples, 100 spans 101.
    void evenWindowSpan_data()
    {
        QTest::addColumn<int>("window");
        QTest::addColumn<int>("span");
        QTest::newRow("10") << 10 << 11;
        QTest::newRow("50") << 50 << 51;
        QTest::newRow("100") << 100 << 101;
    }
    void evenWindowSpan()
    {
        QFETCH(int, window);
        QFETCH(int, span);
        // An impulse in the middle of a long flat series: the averaged values around it
        // are 1 / span over exactly span samples.
        QVector<double> impulse(4 * span, 0.0);
        // The impulse sits 2 * span samples from the start and nearly as far from the end, so no
        // window that holds it touches the ends, where values are repeated.
        impulse[2 * span] = 1.0;
        const QVector<double> average = averaged(impulse, window);
        int touched = 0;
        for (double v : average) {
            // An exact test against zero: the average has to return to exactly 0 once the impulse
            // has left the window, with no rounding residue, or the count would be too high.
            if (v != 0.0) {
                QCOMPARE(v, 1.0 / span);
                ++touched;
            }
        }
        QCOMPARE(touched, span);

        // h + 1 ones among zeros: the median is 1 for the h + 1 forward windows that hold
        // all of them, starting h samples before the block.
        const int h = span / 2;
        // For span 11, h is 5: the ones lie at 11 to 16 and the median is 1 at 6 to 11.
        QVector<double> block(4 * span, 0.0);
        for (int i = 0; i <= h; ++i)
            block[span + i] = 1.0;
        const QVector<double> median = medians(block, window);
        QCOMPARE(int(std::count(median.cbegin(), median.cend(), 1.0)), h + 1);
        // One step earlier the window holds only h of the ones among 2h + 1 samples, which is no
        // majority, so the median is still 0. These four checks fix both edges of the run, not
        // just its length.
        QCOMPARE(median[span - h - 1], 0.0);
        QCOMPARE(median[span - h], 1.0);
        QCOMPARE(median[span], 1.0);
        QCOMPARE(median[span + 1], 0.0);
    }

    // The fast filters give the bits of the plain algorithm, windows odd and even, on lengths
    // that end inside and outside the vector blocks.
    void filtersMatchReference_data()
    {
        QTest::addColumn<int>("window");
        for (int window : {2, 3, 5, 6, 7, 10, 11, 50, 51, 100, 101})
            QTest::newRow(qPrintable(QString::number(window))) << window;
    }
    void filtersMatchReference()
    {
        QFETCH(int, window);
        // The seed is fixed for each window, so a failure can be reproduced.
        QRandomGenerator random(quint32(1000 + window));
        const int h = window / 2;
        // The lengths start at 2h + 1, the shortest series with one full window, and grow one by
        // one through 70 sizes, so every remainder of a small block length turns up. The two long
        // ones let many windows pass in a row.
        QVector<int> lengths;
        for (int extra = 1; extra <= 70; ++extra)
            lengths << 2 * h + extra;
        lengths << 5003 << 20000;
        for (int n : lengths) {
            const QVector<double> rough = roughSeries(random, n);
            const QVector<double> tied = tiedSeries(random, n);

            // Only the rough series is averaged: the tied one holds small multiples of 0.25, which
            // add up exactly in any order and couldn't reveal a changed one.
            const QVector<double> average = averaged(rough, window);
            const QVector<double> expectedAverage = ReferenceFilters::movingAverage(rough, window);
            QVERIFY2(sameBits(average, expectedAverage), qPrintable(describe(average, expectedAverage)));
            QCOMPARE(average.size(), n);

            // The median gets both series, since ties are where two ways of removing and inserting
            // samples could drift apart.
            for (const QVector<double> &input : {rough, tied}) {
                const QVector<double> median = medians(input, window);
                const QVector<double> expectedMedian = ReferenceFilters::movingMedian(input, window);
                QVERIFY2(sameBits(median, expectedMedian), qPrintable(describe(median, expectedMedian)));
                QCOMPARE(median.size(), n);
            }
        }
    }

    // Zeros of both signs and NaNs compare equal or unordered; the median ranks them by the
    // IEEE total order, so its result is still one defined bit pattern.
    void medianSpecialValues_data()
    {
        QTest::addColumn<int>("window");
        for (int window : {3, 5, 11, 51})
            QTest::newRow(qPrintable(QString::number(window))) << window;
    }
    void medianSpecialValues()
    {
        QFETCH(int, window);
        QRandomGenerator random(quint32(77 + window));
        // With an ordinary less-than, NaNs are unordered and the two zeros are equal, so a sort
        // could leave them in varying places. The total order puts -NaN first, then -infinity, -1,
        // -0, +0, 1, +infinity and +NaN.
        const double specials[] = {0.0, -0.0, 1.0, -1.0, std::numeric_limits<double>::infinity(),
                                   -std::numeric_limits<double>::infinity(),
                                   std::numeric_limits<double>::quiet_NaN(),
                                   -std::numeric_limits<double>::quiet_NaN()};
        QVector<double> input(3000);
        for (double &v : input)
            v = specials[random.bounded(8)];
        const QVector<double> median = medians(input, window);
        const QVector<double> expected = ReferenceFilters::movingMedian(input, window, ReferenceFilters::totalOrderLess);
        QVERIFY2(sameBits(median, expected), qPrintable(describe(median, expected)));

        // An average over a window of negative zeros is +0, as a sum that starts at 0 gives.
        const QVector<double> negativeZeros(3 * window, -0.0);
        // Adding -0 to a sum that starts at +0 gives +0, whereas a sum started from the first
        // sample would stay -0. The sign is also checked directly below, so the test doesn't rest
        // on the reference alone.
        const QVector<double> average = averaged(negativeZeros, window);
        QVERIFY(sameBits(average, ReferenceFilters::movingAverage(negativeZeros, window)));
        QVERIFY(!std::signbit(average.first()));
    }

    // Inputs without one full window come back unchanged, and nothing outside them is read
    // (the sanitizer build watches).
    void shortInputs_data()
    {
        QTest::addColumn<int>("window");
        for (int window : {2, 3, 5, 6, 7, 10, 11, 51, 100, 101})
            QTest::newRow(qPrintable(QString::number(window))) << window;
    }
    void shortInputs()
    {
        QFETCH(int, window);
        const int h = window / 2;
        QRandomGenerator random{quint32(window)};
        // Covers the empty series up to one sample short of a full window. For window 2, widened
        // to 3, that means 0, 1 and 2 samples; for window 100 it goes up to 100.
        for (int n = 0; n <= 2 * h; ++n) {
            const QVector<double> input = roughSeries(random, n);
            QVERIFY(sameBits(averaged(input, window), input));
            QVERIFY(sameBits(medians(input, window), input));
        }
        QVERIFY(Functions::movingAverage(SeriesVector(), window).isEmpty());
        QVERIFY(Functions::movingMedian(SeriesVector(), window).isEmpty());
    }

    void filtersLeaveInputAlone()
    {
        const SeriesVector input{9, 1, 8, 2, 7, 3, 6};
        // The results are dropped on purpose: what counts is that neither filter writes into the
        // block of its input.
        Functions::movingAverage(input, 3);
        Functions::movingMedian(input, 3);
        QCOMPARE(input.toVector(), (QVector<double>{9, 1, 8, 2, 7, 3, 6}));
    }

    void meanOf_data()
    {
        QTest::addColumn<QVector<double>>("values");
        QTest::addColumn<double>("expected");
        QTest::newRow("plain") << QVector<double>{1, 2, 3, 4} << 2.5;
        QTest::newRow("one value") << QVector<double>{-7.25} << -7.25;
        // In index order 1e16 + 1 rounds back to 1e16, so the sum is 0; any other order
        // would keep the 1.
        QTest::newRow("index order") << QVector<double>{1e16, 1, -1e16} << 0.0;
    }
    void meanOf()
    {
        QFETCH(QVector<double>, values);
        QFETCH(double, expected);
        QCOMPARE(Functions::meanOf(values.constBegin(), values.constEnd()), expected);
        // A sub-range through plain pointers.
        QCOMPARE(Functions::meanOf(values.constData(), values.constData() + 1), values.first());
    }

    void meanOfEmptyIsNaN()
    {
        const QVector<double> empty;
        // Zero divided by zero values is NaN, so callers can tell "no data" from a mean of 0. NaN
        // equals nothing, itself included, hence isnan.
        QVERIFY(std::isnan(Functions::meanOf(empty.constBegin(), empty.constEnd())));
    }

    void divideBy()
    {
        SeriesVector values{2, 4, -6, 0.5};
        // Shares the block with values, so dividing in place has to detach first; otherwise this
        // copy would change as well.
        const SeriesVector shared = values;
        Functions::divideBy(values, 2.0);
        QCOMPARE(values.toVector(), (QVector<double>{1, 2, -3, 0.25}));
        QCOMPARE(shared.toVector(), (QVector<double>{2, 4, -6, 0.5}));

        SeriesVector empty;
        Functions::divideBy(empty, 4095.0);
        QVERIFY(empty.isEmpty());
    }

    void clearSeries()
    {
        // Both containers must follow the same rules on sharing and capacity, so one template
        // checks them both.
        checkClearSeries<QVector<double>>();
        checkClearSeries<SeriesVector>();
    }

    void makeTime_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("day");
        QTest::addColumn<int>("hour");
        QTest::addColumn<int>("minute");
        QTest::addColumn<int>("second");
        QTest::newRow("epoch") << 1970 << 1 << 1 << 0 << 0 << 0;
        QTest::newRow("2024") << 2024 << 3 << 5 << 10 << 20 << 30;
        QTest::newRow("leap day") << 2020 << 2 << 29 << 23 << 59 << 59;
    }
    void makeTime()
    {
        // The tests run with TZ=UTC, where local time is UTC.
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(int, day);
        QFETCH(int, hour);
        QFETCH(int, minute);
        QFETCH(int, second);
        // The expected seconds come from Qt's own calendar, built explicitly in UTC.
        const qint64 expected = QDateTime(QDate(year, month, day), QTime(hour, minute, second), Qt::UTC)
                                    .toSecsSinceEpoch();
        QCOMPARE(Functions::makeTime(quint16(year), quint8(month), quint8(day), quint8(hour),
                                     quint8(minute), quint8(second)),
                 expected);
    }

    void parseFirmwareVersion_data()
    {
        QTest::addColumn<QByteArray>("text");
        // A flag is needed because constData() of a null QByteArray still points to an empty
        // string, so the data column alone can't produce a null pointer.
        QTest::addColumn<bool>("null");
        QTest::addColumn<double>("expected");
        // The product word and the letter v are dropped in any letter case and wherever they
        // occur, and the rest is read as a number.
        QTest::newRow("product word and v") << QByteArray("JOLv2.1") << false << 2.1;
        QTest::newRow("blanks around") << QByteArray(" 3.4 ") << false << 3.4;
        // Text that is no number gives 0.0, the same as empty text and a null pointer, so a caller
        // can't tell these cases apart from the result.
        QTest::newRow("not a number") << QByteArray("abc") << false << 0.0;
        QTest::newRow("plain") << QByteArray("2.0") << false << 2.0;
        QTest::newRow("small v") << QByteArray("v2.0") << false << 2.0;
        QTest::newRow("capital V") << QByteArray("V2.4") << false << 2.4;
        QTest::newRow("product word any case") << QByteArray("jolV2.4") << false << 2.4;
        QTest::newRow("every occurrence") << QByteArray("JOLjolvV3.5") << false << 3.5;
        QTest::newRow("comma is no decimal point") << QByteArray("2,5") << false << 0.0;
        QTest::newRow("empty") << QByteArray("") << false << 0.0;
        QTest::newRow("null pointer") << QByteArray() << true << 0.0;
    }
    void parseFirmwareVersion()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, null);
        QFETCH(double, expected);
        QCOMPARE(Functions::parseFirmwareVersion(null ? nullptr : text.constData()), expected);
    }

    void formatDate_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("day");
        QTest::addColumn<QString>("expected");
        // Years 0 to 99 are taken as 2000 to 2099, so 24 and 2024 give the same date.
        QTest::newRow("two-digit year") << 24 << 3 << 5 << "05 March 2024";
        QTest::newRow("four-digit year") << 2024 << 3 << 5 << "05 March 2024";
        QTest::newRow("july") << 21 << 7 << 4 << "04 July 2021";
        QTest::newRow("year 0") << 0 << 1 << 1 << "01 January 2000";
        QTest::newRow("year 99") << 99 << 12 << 31 << "31 December 2099";
        // A date the calendar doesn't have gives an empty string, not the nearest valid day.
        QTest::newRow("no such day") << 2021 << 2 << 30 << "";
        QTest::newRow("month 0") << 0 << 0 << 0 << "";
        QTest::newRow("month 13") << 2021 << 13 << 1 << "";
    }
    void formatDate()
    {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(int, day);
        QFETCH(QString, expected);
        QCOMPARE(Functions::formatDate(year, month, day), expected);
    }

    void formatTimeUtc_data()
    {
        QTest::addColumn<int>("hour");
        QTest::addColumn<int>("minute");
        QTest::addColumn<int>("second");
        QTest::addColumn<int>("millisecond");
        QTest::addColumn<QString>("expected");
        QTest::newRow("milliseconds hidden") << 10 << 5 << 3 << 250 << "10:05:03 (UTC)";
        QTest::newRow("midnight") << 0 << 0 << 0 << 0 << "00:00:00 (UTC)";
        QTest::newRow("last instant") << 23 << 59 << 59 << 999 << "23:59:59 (UTC)";
        // The milliseconds are never shown but still take part in the validity check. An invalid
        // time formats as nothing and the suffix is added all the same, so the result is not empty
        // and begins with a blank.
        QTest::newRow("milliseconds 1000") << 10 << 5 << 3 << 1000 << " (UTC)";
        QTest::newRow("hour 24") << 24 << 0 << 0 << 0 << " (UTC)";
        QTest::newRow("minute 60") << 0 << 60 << 0 << 0 << " (UTC)";
        QTest::newRow("second 60") << 0 << 0 << 60 << 0 << " (UTC)";
        QTest::newRow("negative hour") << -1 << 0 << 0 << 0 << " (UTC)";
    }
    void formatTimeUtc()
    {
        QFETCH(int, hour);
        QFETCH(int, minute);
        QFETCH(int, second);
        QFETCH(int, millisecond);
        QFETCH(QString, expected);
        QCOMPARE(Functions::formatTimeUtc(hour, minute, second, millisecond), expected);
    }

    void proChannelCount_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("expected");
        // The whole name must match exactly, letter case and blanks included. Any other model
        // gives 0, which stands for "not such a unit" and not for a unit without channels.
        QTest::newRow("3 connectors") << "KORVEN-V3-PRO-3CONN" << 3;
        QTest::newRow("5 connectors") << "KORVEN-V3-PRO-5CONN" << 5;
        QTest::newRow("8 connectors") << "KORVEN-V3-PRO-8CONN" << 8;
        QTest::newRow("not a PRO unit") << "KORVEN-V3" << 0;
        QTest::newRow("lower case") << "korven-v3-pro-5conn" << 0;
        QTest::newRow("trailing blank") << "KORVEN-V3-PRO-5CONN " << 0;
        QTest::newRow("empty") << "" << 0;
    }
    void proChannelCount()
    {
        QFETCH(QString, model);
        QFETCH(int, expected);
        QCOMPARE(Functions::proChannelCount(model), expected);
    }

    void hexToInt_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("expected");
        QTest::addColumn<bool>("warns");
        QTest::newRow("lower case") << "1a" << 26 << false;
        QTest::newRow("upper case") << "FF" << 255 << false;
        QTest::newRow("zero") << "0" << 0 << false;
        // The largest positive int. One more, 80000000, doesn't fit a signed int and is refused
        // instead of wrapping to a negative number.
        QTest::newRow("largest") << "7fffffff" << 2147483647 << false;
        QTest::newRow("negative") << "-1a" << -26 << false;
        // Failures return 0, just as the valid text "0" does; the warning is what sets them apart.
        QTest::newRow("too large") << "80000000" << 0 << true;
        QTest::newRow("not hexadecimal") << "xyz" << 0 << true;
        QTest::newRow("empty") << "" << 0 << true;
    }
    void hexToInt()
    {
        QFETCH(QString, text);
        QFETCH(int, expected);
        QFETCH(bool, warns);
        if (warns) {
            // Registering the message also demands it: the test fails if the warning doesn't come.
            QTest::ignoreMessage(QtWarningMsg,
                                 qPrintable(QStringLiteral("Error while transforming String Hex to Int : \"%1\"").arg(text)));
        }
        QCOMPARE(Functions::hexToInt(text), expected);
    }

    void toHex4_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("zero") << 0 << "0x0000";
        QTest::newRow("26") << 26 << "0x001a";
        QTest::newRow("52") << 52 << "0x0034";
        QTest::newRow("65535") << 65535 << "0xffff";
        // Four digits are a minimum, not a limit, so larger values grow wider and keep all their
        // digits.
        QTest::newRow("not cut") << 65536 << "0x10000";
    }
    void toHex4()
    {
        QFETCH(int, value);
        QFETCH(QString, expected);
        QCOMPARE(Functions::toHex4(value), expected);
        // mid(2) drops the "0x" so that the digits alone are read back, which shows that no value
        // in the table loses information.
        QCOMPARE(Functions::hexToInt(Functions::toHex4(value).mid(2)), value);
    }

    // Work that must stay on the calling thread runs there, once, before the caller takes any
    // job, while free pool threads already run the jobs; a full pool leaves every job to the
    // caller instead of making it wait.
    void runJobsCallerFirst_data()
    {
        QTest::addColumn<int>("jobCount");
        QTest::addColumn<bool>("parallel");
        QTest::addColumn<bool>("poolFull");
        QTest::newRow("no job") << 0 << true << false;
        QTest::newRow("one job") << 1 << true << false;
        QTest::newRow("many jobs") << 200 << true << false;
        QTest::newRow("many jobs, full pool") << 200 << true << true;
        QTest::newRow("many jobs, not parallel") << 200 << false << false;
    }
    void runJobsCallerFirst()
    {
        QFETCH(int, jobCount);
        QFETCH(bool, parallel);
        QFETCH(bool, poolFull);
        QThreadPool *pool = QThreadPool::globalInstance();
        QSemaphore release;
        QSemaphore occupied;
        if (poolFull) {
            // Each blocker reports that it has started and then sits on its thread until released,
            // so the pool has no thread to spare.
            for (int k = 0; k < pool->maxThreadCount(); ++k) {
                pool->start([&release, &occupied] {
                    occupied.release();
                    release.acquire();
                });
            }
            // Waits until all the blockers are really running; tasks merely queued wouldn't prove
            // that the pool is full.
            occupied.acquire(pool->maxThreadCount());
        }
        QThread *const caller = QThread::currentThread();
        // Each run takes the next number, which gives every job and the caller's own work a unique
        // place in one common order.
        std::atomic<int> order{0};
        // Each job writes only its own slot, so the vectors need no lock. The values -1 and
        // nullptr mark a job that never ran.
        std::vector<int> ranAt(size_t(jobCount), -1);
        std::vector<QThread *> ranOn(size_t(jobCount), nullptr);
        Functions::Jobs jobs;
        for (int k = 0; k < jobCount; ++k) {
            // k is captured by value because the loop variable changes before the job runs; the
            // rest outlives the jobs and is taken by reference.
            jobs.emplace_back([&, k] {
                ranOn[size_t(k)] = QThread::currentThread();
                ranAt[size_t(k)] = order++;
            });
        }
        int callerFirstAt = -1;
        int callerFirstRuns = 0;
        QThread *callerFirstOn = nullptr;
        Functions::runJobs(jobs, parallel, 0, [&] {
            callerFirstOn = QThread::currentThread();
            ++callerFirstRuns;
            callerFirstAt = order++;
        });
        // The blockers are freed only after runJobs has returned, so with a full pool the call
        // would hang here if it waited for a helper. Releasing 0 permits does nothing.
        release.release(poolFull ? pool->maxThreadCount() : 0);
        // Pool tasks hold references to the semaphores and locals above, so they must end before
        // this function returns.
        pool->waitForDone();

        QCOMPARE(callerFirstRuns, 1);
        QCOMPARE(callerFirstOn, caller);
        // Every job plus the caller's own work took one number each; a job run twice would make
        // the total too high.
        QCOMPARE(order.load(), jobCount + 1);
        for (int k = 0; k < jobCount; ++k) {
            QVERIFY2(ranAt[size_t(k)] >= 0, qPrintable(QStringLiteral("job %1 never ran").arg(k)));
            // Jobs on pool threads may start before the caller's own work, so only those run by
            // the caller have to come after it.
            if (ranOn[size_t(k)] == caller)
                QVERIFY2(ranAt[size_t(k)] > callerFirstAt, qPrintable(QStringLiteral("job %1 ran first").arg(k)));
            if (!parallel || poolFull)
                QCOMPARE(ranOn[size_t(k)], caller);
        }
    }

    // A pool thread that frees up while the caller is at work joins in: the caller's first job
    // lets the held threads go and waits until the other job has run on another thread.
    void runJobsHelperJoinsWhenAThreadFreesUp()
    {
        QThreadPool *pool = QThreadPool::globalInstance();
        const int held = pool->maxThreadCount();
        QSemaphore release;
        QSemaphore occupied;
        // Holds every pool thread, so at the start the caller is the only one able to take a job.
        for (int k = 0; k < held; ++k) {
            pool->start([&release, &occupied] {
                occupied.release();
                release.acquire();
            });
        }
        occupied.acquire(held);
        QThread *const caller = QThread::currentThread();
        QSemaphore ranElsewhere;
        bool joined = false;
        Functions::Jobs jobs;
        jobs.emplace_back([&] {
            // Frees the threads from inside the first job, after runJobs has begun. Passing
            // therefore needs a helper that was already queued, or is started later, to pick up
            // the second job.
            release.release(held);
            // The time limit turns a helper that never joins into a failed check instead of a
            // hang.
            joined = ranElsewhere.tryAcquire(1, 60000);
        });
        jobs.emplace_back([&] {
            // If the caller runs this job itself, nothing is released and joined stays false.
            if (QThread::currentThread() != caller)
                ranElsewhere.release();
        });
        Functions::runJobs(jobs);
        pool->waitForDone();
        QVERIFY(joined);
    }

    // Long work nobody waits for gives its thread back while it runs: a task queued meanwhile
    // runs at once, even on a pool of one thread. Its take-over runs afterwards on the
    // receiver's (GUI) thread, or not at all when the receiver went meanwhile.
    void runInBackgroundHandsOverOnTheGuiThread_data()
    {
        QTest::addColumn<bool>("receiverGoes");
        QTest::newRow("receiver stays") << false;
        QTest::newRow("receiver goes") << true;
    }
    void runInBackgroundHandsOverOnTheGuiThread()
    {
        QFETCH(bool, receiverGoes);
        // With a single pool thread, the task queued later can only run if the background work no
        // longer counts against the pool.
        const OneThreadPool oneThread;
        struct Shared
        {
            QSemaphore entered;
            QSemaphore release;
            QThread *computedOn = nullptr;
            QThread *takenOn = nullptr;
            int taken = 0;
        };
        // Held by shared pointer, not by reference: a failed check returns from the test early,
        // while the work may still be running and using it.
        const auto shared = std::make_shared<Shared>();
        // Held by the task and by its take-over: gone once both are.
        auto token = std::make_shared<int>(7);
        const std::weak_ptr<int> alive = token;
        auto receiver = std::make_unique<QObject>();
        Functions::runInBackground(receiver.get(), [shared, token]() -> Functions::TakeOver {
            shared->computedOn = QThread::currentThread();
            shared->entered.release();
            shared->release.acquire();
            return [shared, token] {
                shared->takenOn = QThread::currentThread();
                shared->taken += *token;
            };
        });
        // Drops the local reference, so alive expires exactly when the work and its take-over are
        // both destroyed, whether the take-over ran or was discarded.
        token.reset();
        // Makes sure the work is running and blocked before the next task is queued or the
        // receiver is deleted.
        QVERIFY(shared->entered.tryAcquire(1, 60000));
        auto ran = std::make_shared<QSemaphore>();
        QThreadPool::globalInstance()->start([ran] { ran->release(); });
        const bool ranMeanwhile = ran->tryAcquire(1, 20000);
        if (receiverGoes)
            receiver.reset();
        // Comes before the check of ranMeanwhile, so that a failure there doesn't leave the work
        // blocked for good.
        shared->release.release();
        QVERIFY2(ranMeanwhile, "a task of the global pool waited for the background work");
        // Runs the event loop while waiting, which is what delivers the take-over to this thread.
        // Waiting for expiry suits both rows, as without a receiver there is no call to wait for.
        QTRY_VERIFY_WITH_TIMEOUT(alive.expired(), 60000);
        QVERIFY(shared->computedOn != QThread::currentThread());
        // The token's value, 7, shows that the take-over ran exactly once; 0 shows that it never
        // ran.
        QCOMPARE(shared->taken, receiverGoes ? 0 : 7);
        QCOMPARE(shared->takenOn, receiverGoes ? nullptr : QThread::currentThread());
    }

    // Background work (the spectra) shares the pool but leaves it a thread: while every job it
    // has begun waits for a task queued after it, that task still finds a thread and runs.
    void runBackgroundJobsLeavesAThread()
    {
        QThreadPool *pool = QThreadPool::globalInstance();
        // The caller and the helpers: one less than the pool's threads, and the caller.
        const int most = std::max(1, pool->maxThreadCount());
        std::atomic<int> running{0};
        std::atomic<int> starved{0};
        QSemaphore ran;
        // The same job repeated four times for each pool thread, so there is always more work than
        // threads to take it.
        Functions::Jobs jobs(size_t(4 * pool->maxThreadCount()), [&] {
            ++running;
            if (!ran.tryAcquire(1, 60000))
                ++starved;
            // Passes the single permit on: the one release by the task queued below wakes one job,
            // which wakes the next, until all are done.
            ran.release();
        });
        // runBackgroundJobs blocks its caller, so it gets a thread of its own outside the pool and
        // leaves this one free to queue the task.
        QThread *caller = QThread::create([&jobs] { Functions::runBackgroundJobs(jobs); });
        caller->start();
        // The caller and every helper that may join are at work, all waiting.
        QVERIFY(QTest::qWaitFor([&] { return running.load() >= most; }, 60000));
        // Queued when the background work has taken all the threads it may. If that were the whole
        // pool, this task couldn't start, the jobs would time out and starved would count them.
        pool->start([&ran] { ran.release(); });
        QVERIFY(caller->wait(120000));
        delete caller;
        pool->waitForDone();
        QCOMPARE(starved.load(), 0);
        // running is never decremented, so in the end it equals the number of jobs begun, and each
        // must have run once.
        QCOMPARE(running.load(), int(jobs.size()));
    }
};

// Creates a core application without a GUI. Its event loop is what the queued take-over needs, and
// the main thread plays the part of the GUI thread.
QTEST_GUILESS_MAIN(TestFunctions)
#include "tst_functions.moc"
