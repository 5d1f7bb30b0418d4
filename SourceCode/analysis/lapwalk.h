#pragma once

#include "core/seriesvector.h"

#include <QLineF>
#include <QPointF>
#include <QStringList>
#include <QVariantMap>

// Lap and split timing over a GPS track, as plain functions: lines and the track live in the
// plane of (latitude, longitude) in degrees.
namespace lapwalk {

using LapRow = QVariantMap;
using LapMarker = QVariantMap;

struct Track
{
    SeriesVector time;      // decimated, seconds
    SeriesVector latitude;  // decimated, degrees
    SeriesVector longitude; // decimated, degrees
    SeriesVector distance;  // decimated or full rate, metres
    int step = 1;              // decimation step, for a full-rate distance series
};

struct Lines
{
    bool isOpenLap = true;
    QPointF startP1, startP2, endP1, endP2;
    QVector<QLineF> splitLines; // (lat1, lon1) -> (lat2, lon2)
};

// Whether the lines make a lap: an open lap needs its finish crossed after its start (when
// both are crossed), a closed lap two crossings of its start/finish line.
enum class Outcome { Found, NoLap, NoCompleteLap };

struct Result
{
    Outcome outcome = Outcome::Found;
    QVariantList laps;
    QVariantList splits;
    QVariantList deltaSplits;
    QVector<double> lapsAccumulated;
    QVector<double> splitsAccumulated;
    QVector<QVector<double>> lapSplitTimes;
    // Per entry of lapSplitTimes: how many split lines that lap did not cross.
    QVector<int> lapMissedSplits;
    int size = 0;
    float startTime = 0;
    bool startTimeSet = false;
    QPointF startFinishTime;
};

// Two decimals, as the tables show them.
double rounded(double value);
LapRow row(int lap, double time, double distance);
LapRow placeholderRow();
// A split line the lap did not cross: "-" for its time and distance.
LapRow notCrossedRow(int lap);
QVariantList placeholderRows(int count = 13);

// Every passage of the track over the line, in track order, each as the position it is stamped
// with. One passage is one crossing, whether the track goes over the line between two
// positions (stamped with the first of them), through a position on the line or along a piece
// lying on it (stamped with its first position on the line). Touching the line and turning
// back is no passage; a line or track step of zero length crosses nothing.
QVector<int> crossings(const SeriesVector &latitude, const SeriesVector &longitude, int count, const QLineF &line);

// The crossing walk of both modes.
Result walk(const Track &track, const Lines &lines);

// Split rows and split-to-split rows of one closed lap's relative list (last entry = lap time),
// with a "-" row for each of the `missed` split lines the lap did not cross.
void splitsForLap(const QVector<double> &relative, int missed, QVariantList *splits, QVariantList *deltaSplits);

// Bands over the window [ws, we] of a run of total time T; boundaries ascending. Lap bands
// (withLapNumber) also carry the lap's own time, "lapTime", rounded as the lap table.
QVariantList bands(const QVector<double> &boundaries, double totalTime, double windowStart,
                   double windowEnd, bool withLapNumber);

extern const QStringList splitColors;

} // namespace lapwalk
