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

struct Result
{
    QVariantList laps;
    QVariantList splits;
    QVariantList deltaSplits;
    QVector<double> lapsAccumulated;
    QVector<double> splitsAccumulated;
    QVector<QVector<double>> lapSplitTimes;
    int size = 0;
    float startTime = 0;
    bool startTimeSet = false;
    QPointF startFinishTime;
};

// Two decimals, as the tables show them.
double rounded(double value);
LapRow row(int lap, double time, double distance);
LapRow placeholderRow();
QVariantList placeholderRows(int count = 13);

// Whether the track segment a->b crosses the line within both segments.
bool crosses(const QPointF &a, const QPointF &b, const QLineF &line);

// The crossing walk of both modes.
Result walk(const Track &track, const Lines &lines);

// Split rows and split-to-split rows of one closed lap's relative list (last entry = lap time).
void splitsForLap(const QVector<double> &relative, QVariantList *splits, QVariantList *deltaSplits);

// Bands over the window [ws, we] of a run of total time T; boundaries ascending. Lap bands
// (withLapNumber) also carry the lap's own time, "lapTime", rounded as the lap table.
QVariantList bands(const QVector<double> &boundaries, double totalTime, double windowStart,
                   double windowEnd, bool withLapNumber);

extern const QStringList splitColors;

} // namespace lapwalk
