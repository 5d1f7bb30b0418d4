#include "analysis/lapwalk.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace lapwalk {

const QStringList splitColors = {"#003366", "#006400", "#800020", "#1F3A93", "#3B5323",
                                 "#3D0075", "#004B4B", "#660000", "#2F4F4F", "#2E2E2E"};

double rounded(double value)
{
    return QString::number(value, 'f', 2).toDouble();
}

LapRow row(int lap, double time, double distance)
{
    return LapRow{{"LAP", lap}, {"TIME", rounded(time)}, {"DISTANCE", rounded(distance)}};
}

LapRow placeholderRow()
{
    return LapRow{{"LAP", QString()}, {"TIME", QString()}};
}

QVariantList placeholderRows(int count)
{
    QVariantList rows;
    for (int i = 0; i < count; ++i)
        rows.append(placeholderRow());
    return rows;
}

LapRow notCrossedRow(int lap)
{
    return LapRow{{"LAP", lap}, {"TIME", QStringLiteral("-")}, {"DISTANCE", QStringLiteral("-")}};
}

QVector<int> crossings(const SeriesVector &latitude, const SeriesVector &longitude, int count, const QLineF &line)
{
    QVector<int> out;
    const QPointF origin = line.p1();
    const QPointF d = line.p2() - origin;
    const double length2 = QPointF::dotProduct(d, d);
    if (!(length2 > 0) || !std::isfinite(length2))
        return out;
    const auto along = [&](const QPointF &p) { return QPointF::dotProduct(p - origin, d) / length2; };
    // Each position is judged once, by the side of the line it lies on: a position on the line
    // cannot then end one step's crossing and start the next one's.
    int lastSide = 0;        // side of the last position off the line; 0 before the first
    int lastOff = -1;        // that position
    double lastCross = 0;    // its cross product
    int firstOn = -1;        // the first position on the line since then
    double onMin = 0, onMax = 0; // where those positions lie along the line (0..1 = the line)
    for (int k = 0; k < count; ++k) {
        const QPointF p(latitude[k], longitude[k]);
        const double cross = d.x() * (p.y() - origin.y()) - d.y() * (p.x() - origin.x());
        if (!std::isfinite(cross)) {
            // A position without a fix breaks the track: no passage is counted across it.
            lastSide = 0;
            firstOn = -1;
            continue;
        }
        if (cross == 0) {
            const double u = along(p);
            if (firstOn < 0) {
                firstOn = k;
                onMin = onMax = u;
            } else {
                onMin = std::min(onMin, u);
                onMax = std::max(onMax, u);
            }
            continue;
        }
        const int side = cross > 0 ? 1 : -1;
        if (lastSide != 0 && side != lastSide) {
            if (firstOn >= 0) {
                // Through positions on the line: over it where they touch it.
                if (onMax >= 0 && onMin <= 1)
                    out.append(firstOn);
            } else {
                const QPointF a(latitude[lastOff], longitude[lastOff]);
                const double u = along(a + (p - a) * (lastCross / (lastCross - cross)));
                if (u >= 0 && u <= 1)
                    out.append(lastOff);
            }
        }
        lastSide = side;
        lastOff = k;
        lastCross = cross;
        firstOn = -1;
    }
    return out;
}

namespace {

// A passage over one of the lines, at a position of the track.
struct Passage
{
    enum Kind { End, Split, Start };
    int position;
    Kind kind;
    int line; // split lines: index in the lines' order
    bool operator<(const Passage &o) const
    {
        return std::tie(position, kind, line) < std::tie(o.position, o.kind, o.line);
    }
};

// Every passage of the walk in track order, with the rules of one step: a step over the end
// line (open lap) counts for nothing else, and of the split lines only the first one in order
// counts; a split before the start on the same step.
QVector<Passage> passages(const Track &track, int n, const Lines &lines)
{
    QVector<Passage> all;
    const auto add = [&](const QLineF &line, Passage::Kind kind, int index) {
        for (int k : crossings(track.latitude, track.longitude, n, line))
            all.append({k, kind, index});
    };
    if (lines.isOpenLap)
        add(QLineF(lines.endP1, lines.endP2), Passage::End, 0);
    for (int i = 0; i < lines.splitLines.size(); ++i)
        add(lines.splitLines[i], Passage::Split, i);
    add(QLineF(lines.startP1, lines.startP2), Passage::Start, 0);
    std::sort(all.begin(), all.end());
    QVector<Passage> kept;
    for (const Passage &p : qAsConst(all)) {
        if (!kept.isEmpty() && kept.last().position == p.position
            && (kept.last().kind == Passage::End || (kept.last().kind == Passage::Split && p.kind == Passage::Split)))
            continue;
        kept.append(p);
    }
    return kept;
}

// The split lines a lap did not cross, of `lineCount`.
int missedLines(const QVector<int> &crossedLines, int lineCount)
{
    QVector<bool> crossed(lineCount, false);
    for (int line : crossedLines)
        if (line >= 0 && line < lineCount)
            crossed[line] = true;
    return int(std::count(crossed.cbegin(), crossed.cend(), false));
}

// The end of a walk over closed laps: each lap's split times, relative to its start.
void finishClosedLaps(Result &r, int lapNumber, const QVector<QVector<double>> &lapSplits,
                      const QVector<int> &lapMissed)
{
    if (lapNumber > 0 && !lapSplits.first().isEmpty()) {
        for (int m = 0; m < lapNumber; ++m) {
            const double a = r.lapsAccumulated[m];
            const double b = r.lapsAccumulated[m + 1];
            QVector<double> relative;
            for (double s : lapSplits[m]) {
                relative.append(s - a);
                r.splits.append(row(m + 1, s - a, 0));
                r.splitsAccumulated.append(s);
            }
            relative.append(b - a);
            r.lapSplitTimes.append(relative);
            r.lapMissedSplits.append(lapMissed[m]);
        }
    }
    r.size = lapNumber + 1;
    // One crossing or none times no lap.
    if (lapNumber == 0)
        r.outcome = Outcome::NoCompleteLap;
}

// The end of a walk over an open lap: its splits from the start line to the end line, and a
// "-" row for each split line not crossed between them.
void finishOpenLap(Result &r, double startTime, double startDistance, double endTime, double endDistance,
                   const QVector<double> &splitTimes, const QVector<double> &splitDistances, int missed)
{
    const int count = splitTimes.size();
    r.splitsAccumulated.append(startTime);
    r.splitsAccumulated += splitTimes;
    r.splitsAccumulated.append(endTime);
    r.splits.append(row(0, startTime, startDistance));
    double previousT = startTime, previousS = startDistance;
    for (int j = 0; j < count; ++j) {
        const LapRow split = row(j + 1, splitTimes[j] - startTime, splitDistances[j] - previousS);
        r.splits.append(split);
        r.laps.append(split);
        r.deltaSplits.append(row(j + 1, splitTimes[j] - previousT, splitDistances[j] - previousS));
        previousT = splitTimes[j];
        previousS = splitDistances[j];
    }
    for (int j = count; j < count + missed; ++j) {
        r.splits.append(notCrossedRow(j + 1));
        r.laps.append(notCrossedRow(j + 1));
        r.deltaSplits.append(notCrossedRow(j + 1));
    }
    const int last = count + missed + 1;
    const LapRow whole = row(last, endTime - startTime, endDistance - startDistance);
    r.splits.append(whole);
    r.laps.append(whole);
    r.deltaSplits.append(row(last, endTime - previousT, endDistance - previousS));
    r.laps += placeholderRows(12);
    r.startFinishTime = QPointF(startTime, endTime);
    r.size = 0;
}
} // namespace

Result walk(const Track &track, const Lines &lines)
{
    Result r;
    const SeriesVector &t = track.time;
    const int n = qMin(t.size(), qMin(track.latitude.size(), track.longitude.size()));
    const SeriesVector &dist = track.distance;
    // Distance at position k; bounded by its series (its last value past the end).
    auto D = [&](int k) -> double {
        if (dist.isEmpty())
            return 0.0;
        const qint64 i = dist.size() == track.latitude.size() ? k : qint64(k) * qMax(1, track.step);
        return i < dist.size() ? dist[int(i)] : dist.last();
    };
    const QVector<Passage> all = passages(track, n, lines);
    const int splitLineCount = lines.splitLines.size();

    if (lines.isOpenLap) {
        QVector<int> starts, ends;
        for (const Passage &p : all) {
            if (p.kind == Passage::Start)
                starts.append(p.position);
            else if (p.kind == Passage::End)
                ends.append(p.position);
        }
        for (int k : qAsConst(starts))
            r.lapsAccumulated.append(t[k]);
        // The lap runs from a start crossing to the first end crossing after it; of several,
        // the last start that has one. A line never crossed leaves its end of the run.
        int from = -1, to = n;
        if (!starts.isEmpty() && !ends.isEmpty()) {
            for (int i = starts.size() - 1; i >= 0 && from < 0; --i) {
                const auto after = std::upper_bound(ends.cbegin(), ends.cend(), starts[i]);
                if (after != ends.cend()) {
                    from = starts[i];
                    to = *after;
                }
            }
            if (from < 0) {
                r.outcome = Outcome::NoLap;
                r.lapsAccumulated.clear();
                return r;
            }
        } else if (!starts.isEmpty()) {
            from = starts.last();
        } else if (!ends.isEmpty()) {
            to = ends.first();
        }
        const double startTime = from >= 0 ? t[from] : 0;
        const double startDistance = from >= 0 ? D(from) : 0;
        const double endTime = to < n ? t[to] : (n > 0 ? t[n - 1] : 0);
        const double endDistance = to < n ? D(to) : (dist.isEmpty() ? 0 : dist.last());
        // Only the splits crossed between the start and the end count.
        QVector<double> splitTimes, splitDistances;
        QVector<int> crossedLines;
        for (const Passage &p : all) {
            if (p.kind != Passage::Split || p.position <= from || p.position >= to)
                continue;
            splitTimes.append(t[p.position]);
            splitDistances.append(D(p.position));
            crossedLines.append(p.line);
        }
        finishOpenLap(r, startTime, startDistance, endTime, endDistance, splitTimes, splitDistances,
                      missedLines(crossedLines, splitLineCount));
        return r;
    }

    QVector<double> pendingTimes;
    QVector<int> pendingLines;
    QVector<QVector<double>> lapSplits;
    QVector<int> lapMissed;
    double previousCrossing = 0, previousDistance = 0;
    int lapNumber = 0;
    for (const Passage &p : all) {
        const int k = p.position;
        if (p.kind == Passage::Split) {
            pendingTimes.append(t[k]);
            pendingLines.append(p.line);
            continue;
        }
        r.lapsAccumulated.append(t[k]);
        if (!r.startTimeSet) {
            // Splits before the first crossing belong to no lap.
            r.startTimeSet = true;
            r.startTime = float(t[k]);
        } else {
            ++lapNumber;
            lapSplits.append(pendingTimes);
            lapMissed.append(missedLines(pendingLines, splitLineCount));
            // A lap's distance is its own, like its time.
            r.laps.append(row(lapNumber, t[k] - previousCrossing, D(k) - previousDistance));
        }
        previousCrossing = t[k];
        previousDistance = D(k);
        pendingTimes.clear();
        pendingLines.clear();
    }
    finishClosedLaps(r, lapNumber, lapSplits, lapMissed);
    return r;
}

void splitsForLap(const QVector<double> &relative, int missed, QVariantList *splits, QVariantList *deltaSplits)
{
    splits->clear();
    deltaSplits->clear();
    double previous = 0;
    const int crossed = int(relative.size()) - 1;
    int number = 0;
    for (int i = 0; i < relative.size(); ++i) {
        // The lap time comes last, after the split lines the lap did not cross.
        if (i == crossed)
            for (int j = 0; j < missed; ++j) {
                splits->append(notCrossedRow(++number));
                deltaSplits->append(notCrossedRow(number));
            }
        splits->append(row(++number, relative[i], 0));
        deltaSplits->append(row(number, relative[i] - previous, 0));
        previous = relative[i];
    }
}

QVariantList bands(const QVector<double> &a, double T, double ws, double we, bool withLapNumber)
{
    QVariantList out;
    const double L = we - ws;
    if (L <= 0 || T <= 0 || a.isEmpty())
        return out;
    const double base = a.first();
    for (int k = 0; k + 1 < a.size(); ++k) {
        // Past either edge of the window: nothing to draw.
        if (a[k + 1] < ws || a[k] > we)
            continue;
        const double s = qMax(a[k] - ws, 0.0);
        const double e = qMin(a[k + 1], we) - ws;
        LapMarker m{{"startXRatio", s / L},
                    {"widthRatio", (e - s) / L},
                    {"splitTime", a[k + 1] - base},
                    {"rangeStart", a[k] / T},
                    {"rangeEnd", a[k + 1] / T},
                    {"splitColor", splitColors[k % 10]}};
        if (withLapNumber) {
            m.insert("lapNumber", k + 1);
            // The lap's own time, as the lap table holds it (its splitTime runs from the first
            // crossing).
            m.insert("lapTime", rounded(a[k + 1] - a[k]));
        }
        out.append(m);
    }
    return out;
}

} // namespace lapwalk
