/*
 * Checks the histogram kernel against a literal counting rule and against heights written out by
 * hand. A family name picks an entry with two descriptions of one layout: product goes to
 * Histogram, expected to Literal. In the comparison tests hostileSeries builds a seeded series
 * from the expected layout, both sides count it, and heights and axis must agree to the bit. The
 * RunResults tests need an order: the whole run is counted first with the last argument false,
 * then selections with true may draw on what was kept. The remaining tests pin down axis
 * positions, clipping, index conversion and counting on a busy thread pool.
 */
#include "support/seriestest.h"
#include "familytable.h"
#include "literalhistogram.h"
#include "statistics/histogram.h"
#include "support/busypool.h"
#include "support/samebits.h"

#include <QThreadPool>
#include <QtTest>

#include <atomic>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

Q_DECLARE_METATYPE(std::vector<int>)

// File-local names stay in a namespace of this file: test files are also compiled
// together in one translation unit (support/testbatch.h).
namespace tst_histogram {

namespace {

// Gives the text for a failed comparison, or an empty string when the vectors match bit for bit.
// It has to cope with equal vectors too, since QVERIFY2 may build its message even when the check
// passes.
QString firstDifference(const QVector<double> &fast, const QVector<double> &literal)
{
    // Sizes come first, so that the loop can index both vectors with one j.
    if (fast.size() != literal.size())
        return QStringLiteral("sizes %1 and %2").arg(fast.size()).arg(literal.size());
    for (int j = 0; j < fast.size(); ++j) {
        // Bytes decide, not ==: a NaN matches a NaN of the same bits, while 0.0 and -0.0 count as
        // different. Seventeen significant digits are enough to print two different finite doubles
        // differently.
        if (std::memcmp(&fast[j], &literal[j], sizeof(double)) != 0)
            return QStringLiteral("bin %1: %2 against %3").arg(j).arg(fast[j], 0, 'g', 17).arg(literal[j], 0, 'g', 17);
    }
    return QString();
}

// Samples that test the edges: every edge exactly, one step either side of it, the middle of
// every bin, values outside the span, NaN and infinities, shuffled into random values.
QVector<double> hostileSeries(const Literal::Layout &l, int length, std::mt19937 &random)
{
    // Each pass of the loop adds seven values and the line after it seven more, so 20 bins give 21
    // * 7 + 7 = 154 candidates. The loop includes j == bins to reach the outer edge of the last
    // bin and a little beyond it.
    QVector<double> specials;
    for (int j = 0; j <= l.bins; ++j) {
        const double lo = l.origin + j * l.width;
        // Adding the width to the left edge can round differently from origin + (j + 1) * width.
        // With origin 0 and width 0.1, bin 5 ends at 0.5 + 0.1 = 0.6, while bin 6 starts at 6 *
        // 0.1 = 0.6000000000000001. Both forms go into the series, because a kernel that treats
        // them as one number could miscount samples there.
        const double hi = l.origin + j * l.width + l.width;
        for (double e : {lo, hi}) {
            specials << e << std::nextafter(e, -INFINITY) << std::nextafter(e, INFINITY);
        }
        specials << lo + l.width / 2;
    }
    // The added 1 keeps the span above zero for a layout of width 0, whose uniform range would
    // otherwise shrink to a single point.
    const double span = std::fabs(l.bins * l.width) + 1.0;
    specials << l.origin - span << l.origin + 2 * span << std::numeric_limits<double>::quiet_NaN()
             << std::numeric_limits<double>::infinity() << -std::numeric_limits<double>::infinity() << 0.0 << -0.0;
    // The range reaches a tenth of the span past both ends, so the random values also include some
    // that belong to no bin.
    std::uniform_real_distribution<double> uniform(l.origin - span * 0.1, l.origin + span * 1.1);
    std::uniform_int_distribution<int> pick(0, specials.size() - 1);
    std::bernoulli_distribution special(0.3);
    QVector<double> out(length);
    // Specials are drawn with replacement for about three samples in ten, so a short series holds
    // just some of them. At 300000 samples, about 90000 draws make it nearly certain that each one
    // appears.
    for (double &v : out)
        v = special(random) ? specials[pick(random)] : uniform(random);
    return out;
}

// A sparse expectation: bins not named are 0.
QVector<double> bins(int count, const QList<QPair<int, double>> &set)
{
    // Each named bin must lie in 0 .. count - 1. A bin named twice keeps the later value.
    QVector<double> out(count, 0.0);
    for (const auto &b : set)
        out[b.first] = b.second;
    return out;
}

// Comparisons with NaN are false, so it lies neither at or above a left edge nor at or below a
// right one; the tables below expect no hit from it.
const double NaN = std::numeric_limits<double>::quiet_NaN();

} // namespace

// The counting kernel of the distributions against the literal rule.
class TestHistogram : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each family's layout is the one its distribution describes.
    void layouts_data()
    {
        QTest::addColumn<QString>("family");
        // One row per family keeps a wrong layout from hiding the others, since a failed QCOMPARE
        // ends only its own row.
        for (const QString &name : Families::names())
            QTest::newRow(qPrintable(name)) << name;
    }
    // The bitwise tests hand product to one side and expected to the other, so a layout that
    // differs would show there as a miscount. Comparing the fields here separates a wrong
    // description from a wrong count. QCOMPARE allows floating-point fields a small tolerance, so
    // a last-bit difference in a width can pass here and still show in the bitwise tests.
    void layouts()
    {
        QFETCH(QString, family);
        const Families::Entry e = Families::entry(family);
        QCOMPARE(e.product.bins, e.expected.bins);
        QCOMPARE(e.product.width, e.expected.width);
        QCOMPARE(e.product.origin, e.expected.origin);
        QCOMPARE(e.product.xOffset, e.expected.xOffset);
        QCOMPARE(e.product.hitStart, e.expected.hitStart);
        QCOMPARE(e.product.scale, e.expected.scale);
        QCOMPARE(e.product.hideZeroBins, e.expected.hideZeroBins);
        QCOMPARE(e.product.rightEdgeFromLeft, e.expected.rightEdgeFromLeft);
        QCOMPARE(e.product.thresholds, e.expected.thresholds);
    }

    // Random series full of edge values, values outside the span, NaN and infinities: the
    // fast kernel gives the literal rule's bits, whole range and random sub-ranges, with and
    // without hide zero. The long series are counted on several threads.
    void fastMatchesLiteral_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("length");
        for (const QString &name : Families::names()) {
            // Length 0 makes the ranges of the test empty, so the kernel must deliver a full set
            // of heights and an axis without reading a sample.
            for (int length : {0, 1, 7, 1000, 300000})
                QTest::newRow(qPrintable(QStringLiteral("%1, %2 samples").arg(name).arg(length))) << name << length;
        }
    }
    void fastMatchesLiteral()
    {
        QFETCH(QString, family);
        QFETCH(int, length);
        const Families::Entry e = Families::entry(family);
        // The seed depends only on the row, so a failing row meets the same series again on the
        // next run, while other rows get different ones.
        std::mt19937 random(uint(qHash(family)) ^ uint(length));
        const QVector<double> series = hostileSeries(e.expected, length, random);
        // The upper bound is inclusive: length is a valid range end, since ranges exclude their
        // end, and as a start it gives an empty range.
        std::uniform_int_distribution<int> index(0, length);
        // For 1000 samples these are 0..1000, 333..1000 and the inverted 1000..0. The random
        // ranges below are put in order first, so the inverted case comes from this list alone.
        QVector<QPair<int, int>> ranges{{0, length}, {length / 3, length}, {length, 0}};
        for (int r = 0; r < 3; ++r) {
            const int a = index(random);
            const int b = index(random);
            ranges << qMakePair(std::min(a, b), std::max(a, b));
        }
        // Built once per series and then asked for each range and hide zero setting.
        Literal::Counts literalCounts(series, e.expected);
        for (const auto &range : ranges) {
            for (bool hideZero : {false, true}) {
                // The literal side gets an inverted range as an empty one, 1000..0 as 1000..1000,
                // while the kernel below receives it unchanged and has to reach the same result
                // itself.
                const Literal::Result literal =
                    literalCounts.histogram(range.first, std::max(range.first, range.second), hideZero);
                QVector<double> values;
                QVector<double> xAxis;
                Histogram::compute(series.constData(), range.first, range.second, e.product, hideZero, &values,
                                   &xAxis);
                // Bits are compared rather than rounded values, so a different order of
                // floating-point steps in the kernel fails here even when the heights look equal.
                QVERIFY2(sameBits(values, literal.values), qPrintable(firstDifference(values, literal.values)));
                QVERIFY2(sameBits(xAxis, literal.xAxis), qPrintable(firstDifference(xAxis, literal.xAxis)));
            }
        }
    }

    // A selection inside a kept whole-run result, counted by taking the samples outside it
    // from the kept counts, gives the literal rule's bits: hostile series, ranges that cover
    // most of the run, one sample short of it, the whole of it, and a narrow one counted
    // afresh; hide zero on either side.
    void selectionFromKeptCounts_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("length");
        for (const QString &name : Families::names()) {
            for (int length : {1000, 300000})
                QTest::newRow(qPrintable(QStringLiteral("%1, %2 samples").arg(name).arg(length))) << name << length;
        }
    }
    void selectionFromKeptCounts()
    {
        QFETCH(QString, family);
        QFETCH(int, length);
        const Families::Entry e = Families::entry(family);
        // The extra constant gives this test another series than fastMatchesLiteral has for the
        // same family and length.
        std::mt19937 random(uint(qHash(family)) ^ uint(length) ^ 0x5eedu);
        const QVector<double> values = hostileSeries(e.expected, length, random);
        const SeriesVector series(values);
        // For 1000 samples the fourth range is 100..858, leaving 242 samples outside to take away,
        // and the fifth is 333..666, where the 667 outside outnumber the 333 selected. The empty
        // range has to end at no hits.
        const QVector<QPair<int, int>> ranges{{1, length - 1}, {0, length - 1}, {1, length},
                                              {length / 10, length - length / 7}, {length / 3, length * 2 / 3},
                                              {length / 2, length / 2}, {0, length}};
        Literal::Counts literalCounts(values, e.expected);
        // A run shown with hide zero has cleared bins, yet a selection without it must show them
        // again. What is kept must therefore still hold the hits of those bins, and the four
        // combinations of the two flags check this.
        for (bool runHideZero : {false, true}) {
            Histogram::RunResults kept;
            QVector<double> runValues, runX;
            // The last argument false makes this the whole-run count, which has to come before the
            // selections. A new RunResults per flag keeps the first pass from supplying results to
            // the second.
            kept.compute({{series.constData(), 0, length, &e.product, runHideZero, &runValues, &runX, &series}}, false);
            for (const auto &range : ranges) {
                for (bool hideZero : {false, true}) {
                    // These are the results; the name hides the sample vector declared above, from
                    // which series and literalCounts were made.
                    QVector<double> values, xAxis;
                    kept.compute({{series.constData(), range.first, range.second, &e.product, hideZero, &values,
                                   &xAxis, &series}},
                                 true);
                    const Literal::Result literal = literalCounts.histogram(range.first, range.second, hideZero);
                    QVERIFY2(sameBits(values, literal.values),
                             qPrintable(QStringLiteral("%1..%2: %3")
                                            .arg(range.first)
                                            .arg(range.second)
                                            .arg(firstDifference(values, literal.values))));
                    QVERIFY(sameBits(xAxis, literal.xAxis));
                }
            }
        }
    }

    // A selection inside a kept whole-run result that adds the kept counts of the whole blocks
    // it covers and counts only its two ends gives the bits of a fresh count and of the literal
    // rule: ranges on, just before and just after block edges, one block, less than one,
    // empty, ending at the kept end; a kept range that starts off a block edge; lengths that
    // are not a whole number of blocks; hide zero on either side.
    void selectionFromKeptBlocks_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("keptFrom");
        // The column type is int, and QFETCH must ask for the very type the column was added with.
        const int block = int(Histogram::RunResults::BlockSamples);
        for (const QString &name : Families::names()) {
            // Three blocks with five samples left over, exactly two blocks, and a series too short
            // to hold one whole block.
            for (int length : {3 * block + 5, 2 * block, block - 1}) {
                for (int keptFrom : {0, 3}) {
                    QTest::newRow(qPrintable(QStringLiteral("%1, %2 samples, kept from %3").arg(name).arg(length).arg(keptFrom)))
                        << name << length << keptFrom;
                }
            }
        }
    }
    void selectionFromKeptBlocks()
    {
        QFETCH(QString, family);
        QFETCH(int, length);
        QFETCH(int, keptFrom);
        const int block = int(Histogram::RunResults::BlockSamples);
        const Families::Entry e = Families::entry(family);
        // keptFrom is part of the seed, so the two kept starts are tried on different series.
        std::mt19937 random(uint(qHash(family)) ^ uint(length) ^ uint(keptFrom) ^ 0xb10cu);
        const QVector<double> values = hostileSeries(e.expected, length, random);
        const SeriesVector series(values);
        const int k = keptFrom;
        // Positions are measured from k, the start of the kept range. The first range is exactly
        // one block long, the second sticks out by one sample on both sides and the third falls
        // short by one on both sides, so it covers no whole block. With k = 3 the last range,
        // 0..length, begins before the kept samples, so the kept counts alone cannot answer it.
        QVector<QPair<int, int>> ranges{{k + block, k + 2 * block},     {k + block - 1, k + 2 * block + 1},
                                        {k + block + 1, k + 2 * block - 1}, {k + 1, length - 1},
                                        {k, k + block},                     {k + block, length},
                                        {length / 2, length / 2},           {length - 1, length},
                                        {k + 1, length},                    {0, length}};
        // Random ranges start at k or later and so stay inside the kept range.
        std::uniform_int_distribution<int> index(k, length);
        for (int r = 0; r < 4; ++r) {
            const int a = index(random);
            const int b = index(random);
            ranges << qMakePair(std::min(a, b), std::max(a, b));
        }
        Literal::Counts literalCounts(values, e.expected);
        for (bool runHideZero : {false, true}) {
            Histogram::RunResults kept;
            QVector<double> runValues, runX;
            kept.compute({{series.constData(), k, length, &e.product, runHideZero, &runValues, &runX, &series}}, false);
            // The run itself is checked before the selections, so that an error in it is not
            // reported as one of the selection.
            QVERIFY(sameBits(runValues, literalCounts.histogram(k, length, runHideZero).values));
            for (const auto &range : ranges) {
                // The list above is written for the longest series, so it is cut to the length
                // here. With length = block - 1 and k = 0, the range block..2 * block becomes
                // block - 1..block - 1, which is empty but still valid.
                const int from = std::min(range.first, length);
                const int to = std::max(from, std::min(range.second, length));
                for (bool hideZero : {false, true}) {
                    QVector<double> values, xAxis, freshValues, freshX;
                    kept.compute({{series.constData(), from, to, &e.product, hideZero, &values, &xAxis, &series}}, true);
                    // The fresh count helps to place a failure: if the selection differs from it,
                    // the fault lies in the use of kept counts; if both agree but differ from the
                    // literal rule, the counting they share is suspect.
                    Histogram::compute(series.constData(), from, to, e.product, hideZero, &freshValues, &freshX);
                    const Literal::Result literal = literalCounts.histogram(from, to, hideZero);
                    const QString where = QStringLiteral("%1..%2: ").arg(from).arg(to);
                    QVERIFY2(sameBits(values, freshValues), qPrintable(where + firstDifference(values, freshValues)));
                    QVERIFY2(sameBits(values, literal.values), qPrintable(where + firstDifference(values, literal.values)));
                    QVERIFY(sameBits(xAxis, literal.xAxis));
                }
            }
        }
    }

    // The examples of the distributions, per member and resolution.
    void examples_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QVector<double>>("samples");
        QTest::addColumn<bool>("hideZero");
        QTest::addColumn<QVector<double>>("expected");

        // Both edges of a bin belong to it, so a sample on a shared edge makes two hits. Heights
        // are percentages of hits, not of samples: this one sample gives 50 and 50.
        QTest::newRow("position 20 bins: 5 % counts in bins 0 and 1")
            << "position coarse" << QVector<double>{5} << false << bins(20, {{0, 50}, {1, 50}});
        QTest::newRow("position 20 bins: 10 % counts in bins 1 and 2")
            << "position coarse" << QVector<double>{10} << false << bins(20, {{1, 50}, {2, 50}});
        // The upper edge of the last bin has no neighbour to share with, so 100 makes one hit.
        QTest::newRow("position 20 bins: 100 % in bin 19 only")
            << "position coarse" << QVector<double>{100} << false << bins(20, {{19, 100}});
        // Samples that hit nothing stay out of the divisor too. Counting the three rejected ones
        // would give 100 / 5 = 20 instead of 50.
        QTest::newRow("position: below 0 %, above 100 % and NaN count nowhere")
            << "position coarse" << QVector<double>{-0.01, 100.01, NaN, 50} << false << bins(20, {{9, 50}, {10, 50}});
        QTest::newRow("position 100 bins: one percent wide")
            << "position fine" << QVector<double>{0.5, 1.5} << false << bins(100, {{0, 50}, {1, 50}});
        // Hiding comes after the percentages are formed: 1 falls into bin 0 and 7 into bin 1, and
        // bin 1 stays at 50 rather than rising to 100.
        QTest::newRow("position: hide zero clears bin 0 only")
            << "position coarse" << QVector<double>{1, 7} << true << bins(20, {{1, 50}});
        // With no hits the divisor would be 0; the heights must come out as 0, not NaN.
        QTest::newRow("position: no hit gives zeros")
            << "position coarse" << QVector<double>{-5, 101, NaN} << false << bins(20, {});
        // With width 0 the edges of all 20 bins coincide at 0, so the sample 0 makes 20 hits and
        // each bin gets 100 / 20 = 5.
        QTest::newRow("position width 0: only 0 counts, in every bin")
            << "position width 0" << QVector<double>{0, 0.5} << false << QVector<double>(20, 5.0);
        QTest::newRow("position mm 20 bins of 8 mm: 8 mm in bins 0 and 1")
            << "position mm coarse" << QVector<double>{8} << false << bins(20, {{0, 50}, {1, 50}});

        // In these rows the divisor is one more than the number of hits: a sample on a shared edge
        // makes two hits, and each bin gets 1 / 3 of 100. The heights therefore add up to less
        // than 100.
        const double third = 1.0 / 3.0 * 100;
        QTest::newRow("velocity 160 bins: 0 in bins 79 and 80")
            << "velocity fine" << QVector<double>{0} << false << bins(160, {{79, third}, {80, third}});
        QTest::newRow("velocity 80 bins: 0 in bins 39 and 40")
            << "velocity coarse" << QVector<double>{0} << false << bins(80, {{39, third}, {40, third}});
        QTest::newRow("velocity: -4000 in bin 0 only, +4000 in the last only")
            << "velocity coarse" << QVector<double>{-4000, 4000} << false
            << bins(80, {{0, 1.0 / 3 * 100}, {79, 1.0 / 3 * 100}});
        QTest::newRow("velocity: beyond 4000 and NaN nowhere")
            << "velocity fine" << QVector<double>{-4000.5, 4000.5, NaN} << false << bins(160, {});
        // Bins of 50 from -4000 put the samples into bins 77, 78, 80, 81 and 82. The first four
        // are cleared but still count in the divisor, 5 + 1 = 6.
        QTest::newRow("velocity 160 bins: hide zero clears -150 .. +100 mm/s")
            << "velocity fine" << QVector<double>{-140, -60, 10, 90, 120} << true << bins(160, {{82, 1.0 / 6 * 100}});

        QTest::newRow("pressure: 2.0 bar in bins 1 and 2")
            << "pressure" << QVector<double>{2.0} << false << bins(100, {{1, 50}, {2, 50}});
        QTest::newRow("pressure: below 0 and above 100 bar nowhere")
            << "pressure" << QVector<double>{-1, 100.5, 50.5} << false << bins(100, {{50, 100}});

        // 0.0 hits bins 15 and 16, 0.5 hits bin 16 again, and 3.0 hits 18 and 19: five hits over a
        // divisor of 6.
        QTest::newRow("imu 32 bins: 0.0, 0.5 and 3.0 g")
            << "imu coarse" << QVector<double>{0.0, 0.5, 3.0} << false
            << bins(32, {{15, 100.0 / 6}, {16, 200.0 / 6}, {18, 100.0 / 6}, {19, 100.0 / 6}});
        QTest::newRow("imu: -16 g in bin 0 only, +16 g in the last, 16.01 g nowhere")
            << "imu coarse" << QVector<double>{-16, 16, 16.01} << false << bins(32, {{0, 100.0 / 3}, {31, 100.0 / 3}});
        QTest::newRow("imu 32 bins: hide zero clears bins 15 and 16 only")
            << "imu coarse" << QVector<double>{0.0, 0.5, 3.0} << true << bins(32, {{18, 100.0 / 6}, {19, 100.0 / 6}});
        // Bins half as wide put 0.5 on an edge as well, so there are six hits over 7, and bin 32
        // gets one from 0.0 and one from 0.5.
        QTest::newRow("imu 64 bins: 0.0 and 0.5 g on shared edges, 3.0 g")
            << "imu fine" << QVector<double>{0.0, 0.5, 3.0} << false
            << bins(64, {{31, 100.0 / 7}, {32, 200.0 / 7}, {33, 100.0 / 7}, {37, 100.0 / 7}, {38, 100.0 / 7}});
        QTest::newRow("gyro 25 bins: 0 deg/s inside, 30 deg/s on an edge")
            << "gyro fine" << QVector<double>{0, 30} << false << bins(25, {{12, 25}, {13, 25}, {14, 25}});
        QTest::newRow("gyro 12 bins: 0 deg/s inside")
            << "gyro coarse" << QVector<double>{0} << false << bins(12, {{6, 50}});
        // 0.5 hits bin 100 and 1 hits bins 100 and 101: three hits over 4 give 50 and 25.
        QTest::newRow("external 200 bins: 0.5 g inside, 1 g on an edge")
            << "external fine" << QVector<double>{0.5, 1} << false << bins(200, {{100, 50}, {101, 25}});
        QTest::newRow("external 50 bins: 0.5 g inside, 4 g on an edge")
            << "external coarse" << QVector<double>{0.5, 4} << false << bins(50, {{25, 50}, {26, 25}});
        QTest::newRow("gyro 12 bins: +245 deg/s nowhere")
            << "gyro coarse" << QVector<double>{245} << false << bins(12, {});
        // Twelve bins of 41 from -250 end at -250 + 492 = 242, short of +250, which is why 245 in
        // the row above finds no bin.
        QTest::newRow("gyro 12 bins: +242 deg/s is the last edge")
            << "gyro coarse" << QVector<double>{242} << false << bins(12, {{11, 50}});
        QTest::newRow("external 50 bins: hide zero clears -4 .. +4 g")
            << "external coarse" << QVector<double>{-3, 3, 10} << true << bins(50, {{27, 100.0 / 4}});

        QTest::newRow("brakes ANALOG: 0.1 in bins 0 and 1")
            << "brakes ANALOG" << QVector<double>{0.1} << false << bins(11, {{0, 50}, {1, 50}});
        // Here the divisor is the plain number of hits. Six samples make nine, because 0.1, 0.5
        // and 1.0 lie on shared edges; the eleventh bin begins at 1.0, so full braking also hits
        // two.
        QTest::newRow("brakes ANALOG: six samples give hits 3 2 0 0 1 1 0 0 0 1 1")
            << "brakes ANALOG" << QVector<double>{0.0, 0.05, 0.1, 0.15, 0.5, 1.0} << false
            << bins(11, {{0, 3.0 / 9 * 100}, {1, 2.0 / 9 * 100}, {4, 100.0 / 9}, {5, 100.0 / 9}, {9, 100.0 / 9},
                         {10, 100.0 / 9}});
        QTest::newRow("brakes PRESSURE: 60 % of the hits in the first bar")
            << "brakes PRESSURE" << QVector<double>{0.5, 0.5, 0.5, 10.5, 20.5} << false
            << bins(100, {{0, 60}, {10, 20}, {20, 20}});
        QTest::newRow("brakes PRESSURE: hide zero clears bin 0, the others keep theirs")
            << "brakes PRESSURE" << QVector<double>{0.5, 0.5, 0.5, 10.5, 20.5} << true
            << bins(100, {{10, 20}, {20, 20}});
        // The on/off layouts put a sample into one bin only: the two samples make two hits, 50
        // each.
        QTest::newRow("brakes DIGITAL: off in bin 0, on in bin 1, each once")
            << "brakes DIGITAL" << QVector<double>{0, 1} << false << bins(2, {{0, 50}, {1, 50}});
        QTest::newRow("brakes DIGITAL: held on") << "brakes DIGITAL" << QVector<double>{1, 1, 1} << false
                                                 << bins(2, {{1, 100}});
        QTest::newRow("brakes DIGITAL: hide zero clears the released bin")
            << "brakes DIGITAL" << QVector<double>{0, 0, 0, 1} << true << bins(2, {{1, 25}});
        // The case of the name matters: in capitals the entry has 11 bins, here it has two, and
        // 0.25 falls into the released one.
        QTest::newRow("brakes analog in lower case: an on/off brake")
            << "brakes analog" << QVector<double>{0.25} << false << bins(2, {{0, 100}});
        // 0 and 0.49 are two of five samples, so 40; 0.5 itself already counts as applied, and 250
        // is still accepted.
        QTest::newRow("brakes HALTRIVE: any torque from 0.5 Nm up is applied")
            << "brakes HALTRIVE" << QVector<double>{0, 0.49, 0.5, 12, 250} << false << bins(2, {{0, 40}, {1, 60}});
        // The infinity is not taken for an applied brake. The three rejected samples leave the
        // divisor at 1, so the last one stands at 100 and not at 25.
        QTest::newRow("brakes DIGITAL: negative, NaN and infinite count nowhere")
            << "brakes DIGITAL" << QVector<double>{-0.75, NaN, qInf(), 1} << false << bins(2, {{1, 100}});

        QTest::newRow("speed: 50 km/h in the bands from 48 and 50")
            << "speed" << QVector<double>{50} << false << bins(100, {{24, 50}, {25, 50}});
        QTest::newRow("speed: 200 km/h in the last band, 200.5 nowhere")
            << "speed" << QVector<double>{200, 200.5} << false << bins(100, {{99, 100}});
        QTest::newRow("speed: no sample gives zeros") << "speed" << QVector<double>{} << false << bins(100, {});

        QTest::newRow("stroke 20 bins: -10 in bins 8 and 9")
            << "stroke coarse" << QVector<double>{-10} << false << bins(20, {{8, 100.0 / 3}, {9, 100.0 / 3}});
        // -10 hits bins 44 and 45 and 3 hits bin 51, three hits over 4.
        QTest::newRow("stroke 100 bins: -10 on an edge, 3 inside")
            << "stroke fine" << QVector<double>{-10, 3} << false << bins(100, {{44, 25}, {45, 25}, {51, 25}});
        QTest::newRow("stroke 20 bins: hide zero clears bins 9 and 10")
            << "stroke coarse" << QVector<double>{-5, 5, 45} << true << bins(20, {{14, 100.0 / 4}});
    }
    // Uses the product layout alone and heights written out above, so a mistake shared by the
    // kernel and the literal rule can still show here.
    void examples()
    {
        QFETCH(QString, family);
        QFETCH(QVector<double>, samples);
        QFETCH(bool, hideZero);
        QFETCH(QVector<double>, expected);
        const Histogram::Family f = Families::entry(family).product;
        QVector<double> values;
        QVector<double> xAxis;
        Histogram::compute(samples.constData(), 0, samples.size(), f, hideZero, &values, &xAxis);
        // The sizes must agree before the loop, which indexes expected with the positions of
        // values.
        QCOMPARE(values.size(), expected.size());
        for (int j = 0; j < values.size(); ++j) {
            // qFuzzyCompare is relative and would accept nothing but an exact 0 beside a 0. Adding
            // 1 to both sides gives the empty bins a small absolute tolerance.
            if (!qFuzzyCompare(1.0 + values[j], 1.0 + expected[j]))
                QFAIL(qPrintable(QStringLiteral("bin %1: %2, expected %3").arg(j).arg(values[j]).arg(expected[j])));
        }
    }

    void xAxes_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<double>("first");
        QTest::addColumn<double>("step");
        QTest::newRow("position 20 bins") << "position coarse" << 0.0 << 5.0;
        QTest::newRow("position 100 bins") << "position fine" << 0.0 << 1.0;
        // The bins start at -4000 and the axis 25 above that. This is a quarter of a 100 wide bin
        // here, and the centre of a 50 wide bin in the next row.
        QTest::newRow("velocity 80 bins: a quarter into each bin") << "velocity coarse" << -3975.0 << 100.0;
        QTest::newRow("velocity 160 bins: bin centres") << "velocity fine" << -3975.0 << 50.0;
        QTest::newRow("external 200 bins") << "external fine" << -100.0 << 1.0;
        QTest::newRow("external 50 bins") << "external coarse" << -100.0 << 4.0;
        QTest::newRow("gyro 12 bins of 41") << "gyro coarse" << -250.0 << 41.0;
        QTest::newRow("speed") << "speed" << 0.0 << 2.0;
        QTest::newRow("stroke mm fine: 3.2 mm from -160") << "stroke mm fine" << -160.0 << 3.2;
    }
    // Checks the axis without any samples: it depends on the layout alone and has one position per
    // bin.
    void xAxes()
    {
        QFETCH(QString, family);
        QFETCH(double, first);
        QFETCH(double, step);
        const Histogram::Family f = Families::entry(family).product;
        const QVector<double> x = Histogram::xAxis(f);
        QCOMPARE(x.size(), f.bins);
        for (int j = 0; j < x.size(); ++j)
            QCOMPARE(x[j], first + j * step);
    }

    void ranges_data()
    {
        QTest::addColumn<qlonglong>("from");
        QTest::addColumn<qlonglong>("to");
        QTest::addColumn<qlonglong>("length");
        QTest::addColumn<qlonglong>("clippedFrom");
        QTest::addColumn<qlonglong>("clippedTo");
        QTest::newRow("inside") << 2LL << 5LL << 10LL << 2LL << 5LL;
        QTest::newRow("beyond the series") << 2LL << 50LL << 10LL << 2LL << 10LL;
        QTest::newRow("negative start") << -3LL << 4LL << 10LL << 0LL << 4LL;
        // An end before the start is raised to the start, so 7..3 becomes the empty 7..7 and the
        // length to - from never turns negative.
        QTest::newRow("inverted") << 7LL << 3LL << 10LL << 7LL << 7LL;
        // For an empty series the end is pulled down to 0, which leaves 0..0.
        QTest::newRow("empty series") << 0LL << 5LL << 0LL << 0LL << 0LL;
    }
    void ranges()
    {
        QFETCH(qlonglong, from);
        QFETCH(qlonglong, to);
        QFETCH(qlonglong, length);
        QFETCH(qlonglong, clippedFrom);
        QFETCH(qlonglong, clippedTo);
        const Histogram::Range r = Histogram::clip(from, to, length);
        QCOMPARE(qlonglong(r.from), clippedFrom);
        QCOMPARE(qlonglong(r.to), clippedTo);
    }

    void indices_data()
    {
        QTest::addColumn<double>("ratio");
        QTest::addColumn<qlonglong>("index");
        QTest::newRow("0") << 0.0 << 0LL;
        // Ratio 1 gives the length itself, one past the last sample: fit as the end of a range but
        // not for reading a sample.
        QTest::newRow("1") << 1.0 << 1000LL;
        // 0.12345 * 1000 = 123.45 is cut to 123.
        QTest::newRow("truncated") << 0.12345 << 123LL;
        QTest::newRow("NaN") << NaN << 0LL;
        // The product is far beyond what an integer can hold, so it must be limited before the
        // conversion. The limit is the largest int and not the series length, so the result still
        // needs clipping.
        QTest::newRow("far beyond") << 1e300 << qlonglong(std::numeric_limits<int>::max());
        // A negative ratio gives -1 here rather than -5000.
        QTest::newRow("negative") << -5.0 << -1LL;
    }
    void indices()
    {
        QFETCH(double, ratio);
        QFETCH(qlonglong, index);
        QCOMPARE(qlonglong(Histogram::indexAt(1000, ratio)), index);
    }

    void hideZeroArguments_data()
    {
        QTest::addColumn<int>("argument");
        QTest::addColumn<bool>("current");
        QTest::addColumn<bool>("result");
        QTest::newRow("1 sets") << 1 << false << true;
        QTest::newRow("0 clears") << 0 << true << false;
        QTest::newRow("2 keeps set") << 2 << true << true;
        QTest::newRow("2 keeps clear") << 2 << false << false;
        // Like 2, -1 is neither 0 nor 1 and leaves the current setting alone.
        QTest::newRow("-1 keeps") << -1 << true << true;
    }
    void hideZeroArguments()
    {
        QFETCH(int, argument);
        QFETCH(bool, current);
        QFETCH(bool, result);
        QCOMPARE(Histogram::hideZeroFromArgument(argument, current), result);
    }

    // A selection takes a kept whole-run result only when its input is the same; any change
    // of the input counts afresh, so the heights always match a fresh count.
    void keptRunResults_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("sameAsRun");
        // sameAsRun says whether the selection's heights should equal those of the run. It guards
        // the test itself: a change that left the heights alone would let a stale result pass
        // unnoticed.
        QTest::newRow("nothing") << "nothing" << true;
        QTest::newRow("series rewritten in place") << "rewrite" << false;
        QTest::newRow("series replaced by equal values") << "replace" << true;
        QTest::newRow("shorter range") << "range" << false;
        QTest::newRow("hide zero") << "hideZero" << false;
        QTest::newRow("bin width") << "width" << false;
    }
    void keptRunResults()
    {
        QFETCH(QString, change);
        QFETCH(bool, sameAsRun);
        Histogram::Family family;
        family.bins = 10;
        family.width = 1.0;
        family.scale = 10;
        family.hideZeroBins = {0};
        SeriesVector series;
        // Two halves of different spread, so that a shorter range or other bins count
        // differently from the whole run.
        for (int k = 0; k < 1000; ++k)
            series.append((k < 500 ? double((k * 7) % 10) : double(k % 3)) + 0.25);
        // The first 500 samples spread 50 to each of ten values; the last 500 put 167, 166 and 167
        // on the lowest three. The value 0.25 therefore makes up 50 of 500 samples in the first
        // half but 217 of 1000 in the whole run.
        QVector<double> runValues, runX, selValues, selX;
        Histogram::RunResults kept;
        kept.compute({{series.constData(), 0, series.size(), &family, false, &runValues, &runX, &series}}, false);

        // The selection gets its own copy of the layout at another address. In the unchanged row
        // it must still give the run's heights, and the width row can alter it without touching
        // the run's layout.
        Histogram::Family selFamily = family;
        qsizetype to = series.size();
        bool hideZero = false;
        if (change == QLatin1String("rewrite")) {
            // Every sample into bin 0 (the last one that still differs).
            double *p = series.data();
            for (int k = 0; k < series.size(); ++k)
                p[k] = 0.25;
        } else if (change == QLatin1String("replace")) {
            // The same SeriesVector object now holds a new vector with equal values. The heights
            // must equal the run's whether they are reused or counted again, so this row does not
            // tell which happened.
            series = SeriesVector(series.toVector());
        } else if (change == QLatin1String("range")) {
            to = 500;
        } else if (change == QLatin1String("hideZero")) {
            hideZero = true;
        } else if (change == QLatin1String("width")) {
            selFamily.width = 0.5;
        }
        // In the rewrite and replace rows &series is the same address as in the run, so the
        // address alone cannot show that the contents changed.
        kept.compute({{series.constData(), 0, to, &selFamily, hideZero, &selValues, &selX, &series}}, true);

        QVector<double> freshValues, freshX;
        Histogram::compute(series.constData(), 0, to, selFamily, hideZero, &freshValues, &freshX);
        QVERIFY2(sameBits(selValues, freshValues), qPrintable(firstDifference(selValues, freshValues)));
        QVERIFY(sameBits(selX, freshX));
        // The check against the fresh count comes first; this one then confirms that the change
        // had the effect its row claims.
        QCOMPARE(sameBits(selValues, runValues), sameAsRun);
    }

    // A count that is itself a task on a pool whose other threads are all held: it shares its
    // parts out only to free threads, so it finishes while they stay held, with the literal
    // rule's bits, whole-run blocks and plain counts alike.
    void countOnAPoolWithOneFreeThread_data()
    {
        QTest::addColumn<bool>("kept");
        QTest::newRow("plain count") << false;
        QTest::newRow("whole-run count kept in blocks") << true;
    }
    void countOnAPoolWithOneFreeThread()
    {
        QFETCH(bool, kept);
        const Families::Entry e = Families::entry(Families::names().first());
        std::mt19937 random(17);
        // Twice the longest series of the other kernel tests, so there is work to share out.
        const SeriesVector series(hostileSeries(e.expected, 600000, random));
        QVector<double> values, xAxis;
        // Written by the pool thread and polled by this one, hence atomic.
        std::atomic<bool> done{false};
        // Set up before the task starts, so that the other threads are already held when the count
        // looks for helpers.
        BusyPool busy(1);
        QThreadPool::globalInstance()->start([&] {
            if (kept) {
                Histogram::RunResults results;
                results.compute({{series.constData(), 0, series.size(), &e.product, false, &values, &xAxis, &series}},
                                false);
            } else {
                Histogram::compute(series.constData(), 0, series.size(), e.product, false, &values, &xAxis);
            }
            // Set last, so a finished flag means that the results are complete.
            done = true;
        });
        // The time limit of 60 seconds turns a count that waits for held threads into a failure
        // instead of a test that hangs.
        const bool finished = QTest::qWaitFor([&done] { return done.load(); }, 60000);
        // The held threads must be let go before waitForDone, which would otherwise wait for them
        // without end. A stuck count can also finish then.
        busy.release();
        // The task reads this function's series: it must have returned, whatever the outcome.
        QThreadPool::globalInstance()->waitForDone();
        // Checked only now because a failed QVERIFY returns at once, and the task refers to local
        // variables that would be gone.
        QVERIFY(finished);
        const Literal::Result literal = Literal::histogram(series, 0, series.size(), e.expected, false);
        QVERIFY2(sameBits(values, literal.values), qPrintable(firstDifference(values, literal.values)));
    }
};

} // namespace tst_histogram
using tst_histogram::TestHistogram;

// A main without the GUI modules is enough; it provides the QCoreApplication that qWaitFor uses to
// process events. The moc file is included below because the Q_OBJECT class is defined in this
// source file and not in a header.
QTEST_GUILESS_MAIN(TestHistogram)
#include "tst_histogram.moc"
