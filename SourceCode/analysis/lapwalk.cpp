#include "analysis/lapwalk.h"

#include <algorithm>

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

bool crosses(const QPointF &a, const QPointF &b, const QLineF &line)
{
    if (a == b || line.p1() == line.p2())
        return false;
    return QLineF(a, b).intersects(line, nullptr) == QLineF::BoundedIntersection;
}

namespace {
// The end of a walk over closed laps: each lap's split times, relative to its start.
void finishClosedLaps(Result &r, int lapNumber, const QVector<QVector<double>> &lapSplits)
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
        }
    }
    r.size = lapNumber + 1;
}

// The end of a walk over an open lap: its splits from the start line to the end line.
void finishOpenLap(Result &r, double startTime, double startDistance, double endTime, double endDistance,
                   const QVector<double> &pendingTimes, const QVector<double> &pendingDistances)
{
    const int count = pendingTimes.size();
    r.splitsAccumulated.append(startTime);
    r.splitsAccumulated += pendingTimes;
    r.splitsAccumulated.append(endTime);
    r.splits.append(row(0, startTime, startDistance));
    double previousT = startTime, previousS = startDistance;
    for (int j = 0; j < count; ++j) {
        const LapRow split = row(j + 1, pendingTimes[j] - startTime, pendingDistances[j] - previousS);
        r.splits.append(split);
        r.laps.append(split);
        r.deltaSplits.append(row(j + 1, pendingTimes[j] - previousT, pendingDistances[j] - previousS));
        previousT = pendingTimes[j];
        previousS = pendingDistances[j];
    }
    const LapRow whole = row(count + 1, endTime - startTime, endDistance - startDistance);
    r.splits.append(whole);
    r.laps.append(whole);
    r.deltaSplits.append(row(count + 1, endTime - previousT, endDistance - previousS));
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
    const QLineF startLine(lines.startP1, lines.startP2);
    const QLineF endLine(lines.endP1, lines.endP2);

    double startTime = 0, startDistance = 0;
    double endTime = n > 0 ? t[n - 1] : 0;
    double endDistance = dist.isEmpty() ? 0 : dist.last();
    QVector<double> pendingTimes, pendingDistances;
    QVector<QVector<double>> lapSplits;
    double previousCrossing = 0, previousDistance = 0;
    int lapNumber = 0;

    for (int k = 0; k + 1 < n; ++k) {
        const QPointF a(track.latitude[k], track.longitude[k]);
        const QPointF b(track.latitude[k + 1], track.longitude[k + 1]);
        if (lines.isOpenLap && crosses(a, b, endLine)) {
            endTime = t[k];
            endDistance = D(k);
            continue;
        }
        for (const QLineF &split : lines.splitLines) {
            if (crosses(a, b, split)) {
                pendingTimes.append(t[k]);
                pendingDistances.append(D(k));
                break;
            }
        }
        if (!crosses(a, b, startLine))
            continue;
        r.lapsAccumulated.append(t[k]);
        if (lines.isOpenLap) {
            startTime = t[k];
            startDistance = D(k);
        } else if (!r.startTimeSet) {
            r.startTimeSet = true;
            r.startTime = float(t[k]);
            previousCrossing = t[k];
            previousDistance = D(k);
            pendingTimes.clear();
            pendingDistances.clear();
        } else {
            ++lapNumber;
            lapSplits.append(pendingTimes);
            pendingTimes.clear();
            pendingDistances.clear();
            // A lap's distance is its own, like its time.
            r.laps.append(row(lapNumber, t[k] - previousCrossing, D(k) - previousDistance));
            previousCrossing = t[k];
            previousDistance = D(k);
        }
    }

    if (!lines.isOpenLap)
        finishClosedLaps(r, lapNumber, lapSplits);
    else
        finishOpenLap(r, startTime, startDistance, endTime, endDistance, pendingTimes, pendingDistances);
    return r;
}

void splitsForLap(const QVector<double> &relative, QVariantList *splits, QVariantList *deltaSplits)
{
    splits->clear();
    deltaSplits->clear();
    double previous = 0;
    for (int i = 0; i < relative.size(); ++i) {
        splits->append(row(i + 1, relative[i], 0));
        deltaSplits->append(row(i + 1, relative[i] - previous, 0));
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
