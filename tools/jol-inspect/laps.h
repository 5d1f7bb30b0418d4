#pragma once

#include "core/seriesvector.h"

#include <QJsonObject>
#include <QString>
#include <QVector>

class LapFinder;

namespace inspect {

// The series a comparison reads from the main run: GPS distance and time, or those of wheel
// speed sensor 1.
struct ComparedSeries
{
    SeriesVector distance;
    SeriesVector time;
};
// Takes them from the run open now (copies share the data).
ComparedSeries comparedSeries(bool speedSensor);

// The delta time of run 2 against run 1 with run 2 shifted by shift samples: "distance" (m, or
// -1 when the comparison is aborted), "axisLength", "deltaMin", "deltaMax", "deltaLast" (s).
QJsonObject comparison(const ComparedSeries &run1, const ComparedSeries &run2, int shift);

// Loads a lap definition file into the lap finder as the lap manager's "Open" does, applies it
// as its "Apply" does, and returns "loaded", "applied", "isOpenLap", "laps", "splits",
// "deltaSplits", "lapsAccumulated" and "splitsAccumulated".
QJsonObject laps(LapFinder *finder, const QString &file);

} // namespace inspect
