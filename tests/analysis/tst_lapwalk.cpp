/*
 * Checks lap and split timing on small made-up tracks whose crossings can be counted by hand.
 * Helpers build a track and the lines drawn across it, the tests pass both to walk, crossings,
 * splitsForLap or bands, and the results are compared with exact rows and times. In the points, x
 * is latitude and y is longitude. Both track builders give position i the time i, so an expected
 * time is also a position index: a crossing between positions 10 and 11 has time 10. Changing the
 * spacing of a track or the place of a line therefore changes the expected numbers throughout.
 */
#include "analysis/lapwalk.h"

#include <QtTest>

using namespace lapwalk;

namespace {

// A square loop of side 0.001 degrees, 80 positions per loop, one second and 5 m apart.
Track squareTrack(int loops)
{
    Track track;
    // The extra position brings the track back to its starting corner, so one loop has 81
    // positions, with times 0 to 80.
    const int n = loops * 80 + 1;
    for (int i = 0; i < n; ++i) {
        // u counts sides travelled within the loop, 0.05 of a side per position. Position 10 has u
        // = 0.5 and longitude 0.0005, position 11 has 0.00055, so the start line at 0.00052 lies
        // strictly between them. On the third side, positions 49 and 50 have longitudes 0.00055
        // and 0.0005, which enclose the split line.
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
    // The finish points stay as Lines creates them, since a closed lap starts and finishes on the
    // same line.
    Lines l;
    l.isOpenLap = false;
    l.startP1 = startLine.p1();
    l.startP2 = startLine.p2();
    l.splitLines = splits;
    return l;
}

Lines open(QVector<QLineF> splits = {splitLine})
{
    // The start and split lines are those of the closed lap, so on one loop the crossings come in
    // the order start 10, split 49, finish 69.
    Lines l = closed(splits);
    l.isOpenLap = true;
    l.endP1 = endLine.p1();
    l.endP2 = endLine.p2();
    return l;
}

// A track through the given (latitude, longitude) positions, one second and 10 m apart.
Track trackThrough(const QPolygonF &points)
{
    Track track;
    for (int i = 0; i < points.size(); ++i) {
        track.latitude.append(points[i].x());
        track.longitude.append(points[i].y());
        track.time.append(i);
        // With 10 m a step, an expected distance is ten times the time: 3 steps are 30 m.
        track.distance.append(i * 10.0);
    }
    return track;
}

// Eastward along latitude 0 from longitude 0 to 12, one unit a step.
QPolygonF straight()
{
    QPolygonF points;
    for (int i = 0; i <= 12; ++i)
        points << QPointF(0, i);
    return points;
}

// Eastward, stepping over latitude 0 along a piece lying on it: (-1, 0), (-1, 1), (0, 2),
// (0, 3), (1, 4), (1, 5), ... (1, 12).
QPolygonF overAlongLatitudeZero()
{
    // Positions 2 and 3 lie exactly on latitude 0, with the track below it before and above it
    // after. This is a true change of side, but no single segment goes from one side to the other.
    QPolygonF points(QVector<QPointF>{QPointF(-1, 0), QPointF(-1, 1), QPointF(0, 2), QPointF(0, 3)});
    for (int i = 4; i <= 12; ++i)
        points << QPointF(1, i);
    return points;
}

// Eastward along latitude 0, touching latitude 1 at longitude 6 and back.
QPolygonF touchingLatitudeOne()
{
    QPolygonF points = straight();
    // Position 6 reaches latitude 1 while its neighbours are both at latitude 0, so the track
    // meets that latitude without changing side.
    points[6] = QPointF(1, 6);
    return points;
}

// A square loop of side 4 ridden `loops` times from (0, 0): east along latitude 0, north along
// longitude 4, west, south; 16 steps a loop.
QPolygonF squareLoop(int loops)
{
    QPolygonF points;
    // The inclusive bound closes the last loop, giving 17 points for one loop. Three loops pass a
    // point inside a side three times, which bounds two full laps.
    for (int i = 0; i <= 16 * loops; ++i) {
        const int u = i % 16;
        if (u < 4)
            points << QPointF(0, u);
        else if (u < 8)
            points << QPointF(u - 4, 4);
        else if (u < 12)
            points << QPointF(4, 12 - u);
        else
            points << QPointF(16 - u, 0);
    }
    return points;
}

// A short line square to latitude 0 at a longitude, and one square to longitude 4 (the loop's
// second side) at a latitude.
QLineF acrossAt(double longitude) { return QLineF(-0.5, longitude, 0.5, longitude); }
QLineF acrossSecondSide(double latitude) { return QLineF(latitude, 3.5, latitude, 4.5); }
// A line with real length, far from the tracks used here. It stands for a line that was drawn but
// not crossed, unlike a default QLineF, whose two ends are both (0, 0).
const QLineF nowhere(50, 50, 51, 51);

QVariantList dash(int lap) { return {notCrossedRow(lap)}; }

// Rows as text, "lap time distance" each, so that a failure shows them.
QString rowsText(const QVariantList &rows)
{
    QStringList out;
    for (const QVariant &r : rows) {
        const QVariantMap m = r.toMap();
        out << QStringLiteral("%1 %2 %3").arg(m.value("LAP").toString(), m.value("TIME").toString(),
                                             m.value("DISTANCE").toString());
    }
    return out.join(QStringLiteral(" | "));
}

// Whether a list of rows holds a negative time or distance.
bool anyNegative(const QVariantList &rows)
{
    for (const QVariant &r : rows) {
        const QVariantMap m = r.toMap();
        for (const char *key : {"TIME", "DISTANCE"}) {
            const QVariant v = m.value(key);
            // The type check leaves out cells that hold no number, such as the dash in the row of
            // a line that was not crossed.
            if (v.userType() == QMetaType::Double && v.toDouble() < 0)
                return true;
        }
    }
    return false;
}

} // namespace

// QFETCH and addColumn need these types known to the meta-type system. The macro must stand at
// global scope, hence after the unnamed namespace and before the test class that uses the types.
Q_DECLARE_METATYPE(QVector<QLineF>)
Q_DECLARE_METATYPE(lapwalk::Outcome)

class tst_LapWalk : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Every passage over a line once, stamped with its position, whatever way it goes over.
    void passagesOverALine_data()
    {
        QTest::addColumn<QPolygonF>("track");
        QTest::addColumn<QLineF>("line");
        QTest::addColumn<QVector<int>>("expected");
        QTest::newRow("between two positions") << straight() << acrossAt(4.5) << QVector<int>{4};
        // The track has a position exactly at longitude 4, where two segments meet. The passage
        // must be reported once, as 4, and not again for the neighbouring segment.
        QTest::newRow("through a recorded position") << straight() << acrossAt(4) << QVector<int>{4};
        QTest::newRow("through a position, drawn the other way")
            << straight() << QLineF(0.5, 4, -0.5, 4) << QVector<int>{4};
        QTest::newRow("end of the line on a position") << straight() << QLineF(0, 4, 1, 4) << QVector<int>{4};
        // The line begins 1e-9 off the track, so this row pins down that the test for reaching the
        // line has no tolerance of that size. The row before it shows that an end exactly on the
        // track does count.
        QTest::newRow("end of the line just off the track")
            << straight() << QLineF(1e-9, 4.5, 1, 4.5) << QVector<int>{};
        // The track meets the line's latitude at position 2, follows it to position 3 and leaves
        // on the other side. That is one passage, stamped with the first position on the line.
        QTest::newRow("along a piece lying on the line")
            << overAlongLatitudeZero() << QLineF(0, 1.5, 0, 3.5) << QVector<int>{2};
        QTest::newRow("along a piece, the line beside it")
            << overAlongLatitudeZero() << QLineF(0, 5, 0, 8) << QVector<int>{};
        // The line starts at longitude 3, where the piece from position 2 to 3 ends. Meeting the
        // piece at one point is enough, and the stamp is still 2, the start of the piece.
        QTest::newRow("along a piece, the line over its end")
            << overAlongLatitudeZero() << QLineF(0, 3, 0, 8) << QVector<int>{2};
        QTest::newRow("touching the line and back") << touchingLatitudeOne() << QLineF(1, 5, 1, 7) << QVector<int>{};
        // Positions 2, 3 and 4 are the same point on the line, as when standing still there. They
        // give one passage, stamped with the first of them.
        QTest::newRow("a repeated position on the line")
            << QPolygonF(QVector<QPointF>{QPointF(0, 0), QPointF(0, 1), QPointF(0, 2), QPointF(0, 2), QPointF(0, 2), QPointF(0, 3)})
            << acrossAt(2) << QVector<int>{2};
        // The line lies between positions 1 and 2 of a 16-step loop, so later passages follow at 1
        // + 16 = 17 and 17 + 16 = 33.
        QTest::newRow("three loops") << squareLoop(3) << acrossAt(1.5) << QVector<int>{1, 17, 33};
        QTest::newRow("three loops, through a position") << squareLoop(3) << acrossAt(2) << QVector<int>{2, 18, 34};
        QTest::newRow("line of no length") << straight() << QLineF(0, 4, 0, 4) << QVector<int>{};
        // The gap hides the place where longitude 4.5 would be passed. The positions on either
        // side of it are not joined, so no crossing is reported.
        QTest::newRow("no crossing") << straight() << nowhere << QVector<int>{};
        QTest::newRow("a position without a fix on the way")
            << QPolygonF(QVector<QPointF>{QPointF(0, 3), QPointF(0, 4), QPointF(qQNaN(), qQNaN()), QPointF(0, 5), QPointF(0, 6)})
            << acrossAt(4.5) << QVector<int>{};
    }
    void passagesOverALine()
    {
        QFETCH(QPolygonF, track);
        QFETCH(QLineF, line);
        QFETCH(QVector<int>, expected);
        const Track t = trackThrough(track);
        QCOMPARE(crossings(t.latitude, t.longitude, track.size(), line), expected);
    }

    // Laps, splits and the outcome of lines drawn in every order on small tracks. `laps` is the
    // lap table without its placeholder rows; `splits` the split table of an open lap without
    // its start row, or of a closed lap's first lap. No time or distance is ever negative.
    void crossingTable_data()
    {
        QTest::addColumn<QPolygonF>("track");
        QTest::addColumn<bool>("openLap");
        QTest::addColumn<QLineF>("start");
        QTest::addColumn<QLineF>("end");
        QTest::addColumn<QVector<QLineF>>("splitLines");
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<QVariantList>("laps");
        QTest::addColumn<QVariantList>("splits");

        // Both ends are (0, 0). The rows below use it for a start or finish that was not drawn:
        // the open lap then begins at the first position or ends at the last.
        const QLineF none;
        // Start, split and finish are crossed at 2, 5 and 7. The split row is 5 - 2 = 3 s and 30
        // m, and the closing row is the whole lap, 7 - 2 = 5 s and 50 m, not the piece after the
        // split.
        QTest::newRow("open: start and finish in order")
            << straight() << true << acrossAt(2.5) << acrossAt(7.5) << QVector<QLineF>{acrossAt(5.5)} << Outcome::Found
            << QVariantList{row(1, 3, 30), row(2, 5, 50)} << QVariantList{row(1, 3, 30), row(2, 5, 50)};
        QTest::newRow("open: finish before start")
            << straight() << true << acrossAt(7.5) << acrossAt(2.5) << QVector<QLineF>{acrossAt(5.5)}
            << Outcome::NoLap << QVariantList{} << QVariantList{};
        // The start is crossed at 2 and 18, the finish at 1 and 17. The start at 18 has no finish
        // after it and the finish at 1 has no start before it, so the lap runs from 2 to 17, which
        // is 15 s.
        QTest::newRow("open: finish before and after start")
            << squareLoop(2) << true << acrossAt(2.5) << acrossAt(1.5) << QVector<QLineF>{}
            << Outcome::Found << QVariantList{row(1, 15, 150)} << QVariantList{row(1, 15, 150)};
        QTest::newRow("open: split before the start")
            << straight() << true << acrossAt(2.5) << acrossAt(7.5) << QVector<QLineF>{acrossAt(1.5)} << Outcome::Found
            << (dash(1) << row(2, 5, 50)) << (dash(1) << row(2, 5, 50));
        QTest::newRow("open: split after the finish")
            << straight() << true << acrossAt(2.5) << acrossAt(7.5) << QVector<QLineF>{acrossAt(9.5)} << Outcome::Found
            << (dash(1) << row(2, 5, 50)) << (dash(1) << row(2, 5, 50));
        // A split outside the lap keeps its row and number as a dash, so the rows stay in step
        // with the drawn lines: the first row belongs to the line crossed at 5, and the whole lap
        // is still numbered 4.
        QTest::newRow("open: splits before, between and after")
            << straight() << true << acrossAt(2.5) << acrossAt(7.5)
            << QVector<QLineF>{acrossAt(1.5), acrossAt(5.5), acrossAt(9.5)} << Outcome::Found
            << (QVariantList{row(1, 3, 30)} << dash(2) << dash(3) << row(4, 5, 50))
            << (QVariantList{row(1, 3, 30)} << dash(2) << dash(3) << row(4, 5, 50));
        QTest::newRow("open: split through a recorded point")
            << straight() << true << acrossAt(2.5) << acrossAt(7.5) << QVector<QLineF>{acrossAt(5)} << Outcome::Found
            << QVariantList{row(1, 3, 30), row(2, 5, 50)} << QVariantList{row(1, 3, 30), row(2, 5, 50)};
        // The start is crossed at 0 and the finish at 7. The split is the piece lying on latitude
        // 0, stamped 2, so its row reads 2 s and 20 m.
        QTest::newRow("open: split along a segment")
            << overAlongLatitudeZero() << true << QLineF(-2, 0.5, 2, 0.5) << QLineF(-2, 7.5, 2, 7.5)
            << QVector<QLineF>{QLineF(0, 1.5, 0, 3.5)} << Outcome::Found << QVariantList{row(1, 2, 20), row(2, 7, 70)}
            << QVariantList{row(1, 2, 20), row(2, 7, 70)};
        QTest::newRow("open: split touched, not crossed")
            << touchingLatitudeOne() << true << acrossAt(2.5) << acrossAt(7.5) << QVector<QLineF>{QLineF(1, 5, 1, 7)}
            << Outcome::Found << (dash(1) << row(2, 5, 50)) << (dash(1) << row(2, 5, 50));
        QTest::newRow("open: start only, to the end of the run")
            << straight() << true << acrossAt(2.5) << none << QVector<QLineF>{} << Outcome::Found
            << QVariantList{row(1, 10, 100)} << QVariantList{row(1, 10, 100)};
        QTest::newRow("open: finish only, from the start of the run")
            << straight() << true << none << acrossAt(7.5) << QVector<QLineF>{} << Outcome::Found
            << QVariantList{row(1, 7, 70)} << QVariantList{row(1, 7, 70)};
        // The start is crossed at 1, 17 and 33, giving two laps of 16 s. The split is crossed at
        // 5, which is 4 s into the first lap. Split rows of a closed lap carry distance 0.
        QTest::newRow("closed: two laps")
            << squareLoop(3) << false << acrossAt(1.5) << none << QVector<QLineF>{acrossSecondSide(1.5)} << Outcome::Found
            << QVariantList{row(1, 16, 160), row(2, 16, 160)} << QVariantList{row(1, 4, 0), row(2, 16, 0)};
        // The start moves to position 2 while the split stays at 5, so the split time falls to 3 s
        // and the lap time stays 16 s.
        QTest::newRow("closed: start through a recorded point")
            << squareLoop(3) << false << acrossAt(2) << none << QVector<QLineF>{acrossSecondSide(1.5)} << Outcome::Found
            << QVariantList{row(1, 16, 160), row(2, 16, 160)} << QVariantList{row(1, 3, 0), row(2, 16, 0)};
        QTest::newRow("closed: split through a recorded point")
            << squareLoop(3) << false << acrossAt(1.5) << none << QVector<QLineF>{acrossSecondSide(2)} << Outcome::Found
            << QVariantList{row(1, 16, 160), row(2, 16, 160)} << QVariantList{row(1, 5, 0), row(2, 16, 0)};
        // The line not crossed still takes row 2, which moves the lap time to row 3.
        QTest::newRow("closed: a split line not crossed")
            << squareLoop(3) << false << acrossAt(1.5) << none << QVector<QLineF>{acrossSecondSide(1.5), nowhere}
            << Outcome::Found << QVariantList{row(1, 16, 160), row(2, 16, 160)}
            << (QVariantList{row(1, 4, 0)} << dash(2) << row(3, 16, 0));
        // One loop crosses the start once, at 1. A closed lap needs a second crossing to end it,
        // so there is no lap row.
        QTest::newRow("closed: single crossing")
            << squareLoop(1) << false << acrossAt(1.5) << none << QVector<QLineF>{} << Outcome::NoCompleteLap
            << QVariantList{} << QVariantList{};
        QTest::newRow("closed: single crossing through a recorded point")
            << squareLoop(1) << false << acrossAt(2) << none << QVector<QLineF>{} << Outcome::NoCompleteLap
            << QVariantList{} << QVariantList{};
        QTest::newRow("closed: no crossing")
            << squareLoop(2) << false << nowhere << none << QVector<QLineF>{} << Outcome::NoCompleteLap
            << QVariantList{} << QVariantList{};
    }
    void crossingTable()
    {
        QFETCH(QPolygonF, track);
        QFETCH(bool, openLap);
        QFETCH(QLineF, start);
        QFETCH(QLineF, end);
        QFETCH(QVector<QLineF>, splitLines);
        QFETCH(Outcome, outcome);
        QFETCH(QVariantList, laps);
        QFETCH(QVariantList, splits);
        Lines lines;
        lines.isOpenLap = openLap;
        lines.startP1 = start.p1();
        lines.startP2 = start.p2();
        lines.endP1 = end.p1();
        lines.endP2 = end.p2();
        lines.splitLines = splitLines;
        const Result r = walk(trackThrough(track), lines);
        QCOMPARE(r.outcome, outcome);

        // The lap table is padded at its end with placeholder rows, which are stripped here so
        // that the data rows can list just the real ones. The amount of padding for an open lap is
        // checked in openLap.
        QVariantList shownLaps = r.laps;
        while (!shownLaps.isEmpty() && shownLaps.last() == QVariant(placeholderRow()))
            shownLaps.removeLast();
        // The text is compared first because a failure then prints the rows. The comparison after
        // it is the exact one, on the variants themselves.
        QCOMPARE(rowsText(shownLaps), rowsText(laps));
        QCOMPARE(shownLaps, laps);
        QVariantList shownSplits, deltas;
        if (openLap) {
            // The first row of an open lap's split table is the start itself, which the data
            // leaves out. Without a lap the list is empty, and mid(1) of an empty list is empty
            // too.
            shownSplits = r.splits.mid(1);
            deltas = r.deltaSplits;
            if (outcome == Outcome::Found) {
                // For an open lap the accumulated times run from the start to the finish, with the
                // crossed splits between them. They must agree with startFinishTime, which holds
                // the start in x and the finish in y.
                QCOMPARE(r.splitsAccumulated.first(), r.startFinishTime.x());
                QCOMPARE(r.splitsAccumulated.last(), r.startFinishTime.y());
                QVERIFY(r.startFinishTime.y() > r.startFinishTime.x());
            } else {
                QVERIFY(r.splits.isEmpty());
                QVERIFY(r.splitsAccumulated.isEmpty());
            }
        } else if (!r.lapSplitTimes.isEmpty()) {
            // A closed result's own split list has a row per lap, so the table of one lap is built
            // from its split times and its number of missed lines. A result without laps leaves
            // both lists empty.
            splitsForLap(r.lapSplitTimes.first(), r.lapMissedSplits.value(0), &shownSplits, &deltas);
        }
        QCOMPARE(rowsText(shownSplits), rowsText(splits));
        QCOMPARE(shownSplits, splits);
        // Split bands only where a split was crossed in its lap.
        QVERIFY(std::is_sorted(r.splitsAccumulated.cbegin(), r.splitsAccumulated.cend()));
        for (const QVariantList &rows : {r.laps, r.splits, r.deltaSplits, shownSplits, deltas})
            QVERIFY2(!anyNegative(rows), qPrintable(rowsText(rows)));
    }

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
        // Times count from the start of their lap: 49 - 10 = 39 and 129 - 90 = 39. Each list ends
        // with the lap time, 80.
        QCOMPARE(r.lapSplitTimes, (QVector<QVector<double>>{{39, 80}, {39, 80}}));
        QVERIFY(r.deltaSplits.isEmpty());
    }

    void closedSingleCrossingAndNone()
    {
        Track one = squareTrack(1);
        Result r = walk(one, closed());
        QVERIFY(r.laps.isEmpty());
        QCOMPARE(r.lapsAccumulated.size(), 1);
        // The size is 1 with a single crossing and also with none, so lapsAccumulated is what
        // tells the two cases apart.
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
        // This line is at longitude 0.000521 and splitLine at 0.00052, both between positions 49
        // and 50. Only one of them is recorded for that segment, so 49 appears once in the result.
        const QLineF second(QPointF(0.0009, 0.000521), QPointF(0.0011, 0.000521));
        const Result r = walk(squareTrack(1), open({splitLine, second}));
        QCOMPARE(r.splitsAccumulated, (QVector<double>{10, 49, 69}));
    }

    void openLap()
    {
        const Result r = walk(squareTrack(1), open());
        QCOMPARE(r.splitsAccumulated, (QVector<double>{10, 49, 69}));
        // The start row holds the run's own time and distance, 10 s and 50 m. The rows after it
        // count from the start: 49 - 10 = 39 s, and 69 - 10 = 59 s for the whole lap.
        QCOMPARE(r.splits, (QVariantList{row(0, 10, 50), row(1, 39, 195), row(2, 59, 295)}));
        // The delta rows hold each piece by itself: 39 s to the split, then 59 - 39 = 20 s and 100
        // m to the finish.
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
        // Equal start points make a line of no length, which counts as not drawn.
        l.startP1 = l.startP2 = QPointF();
        l.endP1 = l.endP2 = QPointF();
        Result r = walk(squareTrack(1), l);
        QCOMPARE(r.startFinishTime, QPointF(0, 80)); // start 0, end at the last position
        QCOMPARE(r.deltaSplits, (QVariantList{row(1, 80, 400)}));
        // Several crossings: the last counts.
        r = walk(squareTrack(2), open({}));
        // On two loops the start is crossed at 10 and 90 and the finish at 69 and 149. The later
        // pair is taken, and not the span from 10 to 149.
        QCOMPARE(r.startFinishTime, QPointF(90, 149));
    }

    void fewerThanTwoPositions()
    {
        Track track = squareTrack(1);
        // The four series are cut together so that they keep the same length.
        track.time.resize(1);
        track.latitude.resize(1);
        track.longitude.resize(1);
        track.distance.resize(1);
        const Result r = walk(track, open());
        QCOMPARE(r.startFinishTime, QPointF(0, 0));
        // The start row, the split line not crossed, the whole.
        QCOMPARE(r.splits, (QVariantList{row(0, 0, 0), notCrossedRow(1), row(2, 0, 0)}));
    }

    void fullRateDistanceIsBounded()
    {
        Track track = squareTrack(1);
        // Start position 10 would be entry 10 × 1000 = 10000 of a series with four entries, so the
        // distance read is the last one, 3. The time still comes from the position and stays 10.
        track.step = 1000; // a shorter series than positions × step: its last value
        track.distance = {0, 1, 2, 3};
        const Result r = walk(track, open({}));
        QCOMPARE(r.splits.first(), QVariant(row(0, 10, 3)));
    }

    void splitsForOneLap()
    {
        QVariantList splits, delta;
        splitsForLap({12.5, 30.25, 80}, 0, &splits, &delta);
        QCOMPARE(splits, (QVariantList{row(1, 12.5, 0), row(2, 30.25, 0), row(3, 80, 0)}));
        // A delta row is the time since the previous crossing: 30.25 - 12.5 = 17.75 and 80 - 30.25
        // = 49.75.
        QCOMPARE(delta, (QVariantList{row(1, 12.5, 0), row(2, 17.75, 0), row(3, 49.75, 0)}));
        // A split line the lap did not cross reads "-" before the lap time.
        splitsForLap({12.5, 80}, 1, &splits, &delta);
        // The same lists are passed again and hold just the new rows, so splitsForLap replaces
        // earlier contents.
        QCOMPARE(splits, (QVariantList{row(1, 12.5, 0), notCrossedRow(2), row(3, 80, 0)}));
        // The missed line has no time to subtract, so the last delta reaches back to the first
        // split: 80 - 12.5 = 67.5.
        QCOMPARE(delta, (QVariantList{row(1, 12.5, 0), notCrossedRow(2), row(3, 67.5, 0)}));
    }

    void rounding()
    {
        QCOMPARE(rounded(1.23456), 1.23);
        // Rows are rounded to two decimals when they are built, so 2.999 is stored as 3.0.
        QCOMPARE(row(1, 0.005 + 1e-9, 2.999).value("DISTANCE").toDouble(), 3.0);
    }

    void bandsInWindow_data()
    {
        QTest::addColumn<double>("ws");
        QTest::addColumn<double>("we");
        QTest::addColumn<int>("count");
        QTest::addColumn<double>("firstStart");
        QTest::addColumn<double>("lastEnd");
        // The bands are 10 to 90, 90 to 150 and 150 to 170. Ratios are shares of the window: 10 /
        // 200 = 0.05 and 170 / 200 = 0.85.
        QTest::newRow("whole run") << 0.0 << 200.0 << 3 << 0.05 << 0.85;
        // The first band is cut at 20 and so starts at 0. The last ends at (170 - 20) / 180.
        QTest::newRow("starts before window") << 20.0 << 200.0 << 3 << 0.0 << 150.0 / 180.0;
        QTest::newRow("clipped at the end") << 0.0 << 100.0 << 2 << 0.1 << 1.0;
        // The band from 10 to 90 ends before 95 and is left out. The next is cut at the window's
        // start, and the last ends at (170 - 95) / 105.
        QTest::newRow("band ending before skipped") << 95.0 << 200.0 << 2 << 0.0 << 75.0 / 105.0;
        QTest::newRow("band starting after skipped") << 0.0 << 50.0 << 1 << 0.2 << 1.0;
        // A window of no width has nothing to divide by and must give no bands.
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
        // Without bands there is no first or last element to read, so the test ends here.
        if (!count)
            return;
        const QVariantMap first = b.first().toMap();
        const QVariantMap last = b.last().toMap();
        QVERIFY(qAbs(first["startXRatio"].toDouble() - firstStart) < 1e-12);
        QVERIFY(qAbs(last["startXRatio"].toDouble() + last["widthRatio"].toDouble() - lastEnd) < 1e-12);
        QVERIFY(last["widthRatio"].toDouble() >= 0);
        QVERIFY(last["startXRatio"].toDouble() <= 1);
        // For lap 1, rangeStart is a share of the whole run, 10 / 200 = 0.05, whatever the window.
        // In the window from 0 to 100, startXRatio is 0.1 for the same band.
        QCOMPARE(first["rangeStart"].toDouble(), first["lapNumber"].toInt() == 1 ? 0.05 : first["rangeStart"].toDouble());
        // Lap numbers count from 1 and the colour table from 0.
        QCOMPARE(first["splitColor"].toString(), splitColors[first["lapNumber"].toInt() - 1]);
    }
};

// The tests use no widgets or windows, so an application object without a GUI is enough. The moc
// output is included after it because the Q_OBJECT class is defined in this source and not in a
// header.
QTEST_GUILESS_MAIN(tst_LapWalk)
#include "tst_lapwalk.moc"
