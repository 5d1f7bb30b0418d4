#pragma once

#include "core/seriesvector.h"

#include <QVector>

// Steps of bringing an external IMU, recorded in packets of 20 samples on its own clock,
// onto the run's 1 kHz time base. Each is one linear pass; all are reentrant.
namespace ImuAlignment {

using Series = SeriesVector;

// Each gap x[i] .. x[i+1] cut in fifths (x[i], x[i] + h, .. x[i] + 4h with h the gap / 5),
// then the last value written repeated five times: 5 m values. x[m-1] itself is never a
// value. Fewer than two values come back unchanged.
Series interpolateComponent(const Series &x);

// Packet times refined by 100: from t[0], each gap's hundredth added 100 times in turn,
// then the last gap's hundredth 100 more times; 100 m values, the first t[0] + L. Empty
// below two packets.
Series interpolatePacketTimes(const Series &t);

// n ticks from 0 s, each one sampling period (1 ms at 1000 Hz) after the previous one by
// repeated addition.
Series tickBase(qsizetype n, double period = 0.001);

// For every tick, the collected sample it holds: a cursor starts at sample 0; each tick
// takes the cursor's sample and moves the cursor on by one when that sample's time is at
// or before the tick; past the last sample the last one is held. Empty when nothing was
// collected.
QVector<qsizetype> holdIndices(const Series &sampleTimes, const Series &ticks);

// Offset of the IMU's first sample on the run's time: the difference of the two start
// times in seconds when it lies in 1 .. 99, else 0.
double startOffset(qint64 customStartTime, qint64 runStartTime);

} // namespace ImuAlignment
