#pragma once

#include "core/storedseries.h"

#include <QVector>

class ComparisonSeries;
class RunData;

// The column map of the run table model: for every DataFields key, the object of the run that
// owns the series, which of its series it is, and whether the comparison run's row shift
// displaces it. One table serves the model's cells and lookups, the spectra's inputs and the
// inspection tool's column list. A column never owns, copies or resizes its series: it reads
// the owner's series in place, whatever form the owner holds it in, and its row count (limit)
// is that series' size.
namespace RunColumns {

enum class Owner : unsigned char {
    Suspension,
    Speed,
    Gps,
    Steering,
    Pressure,
    Accelerometer,
    Brakes,
    HeartRate,
    CyclingPower,
    CyclingCadence,
    Spectra,
    Comparison,
    PositionDistribution,
    VelocityDistribution,
    PressureDistribution,
    AccelerationDistribution,
    GyroDistribution,
    BrakesDistribution,
    SpeedDistribution,
    StrokeLength,
    IncrementalCharts,
};

// The series of slot `slot` of one of the owner's series families, as the owner holds it;
// comparison: the comparison of the two runs the run's model shows (null when none).
using Reader = SeriesRef (*)(const RunData &run, int slot, const ComparisonSeries *comparison);
// The size of that series, where the owner knows it without making the series.
using Sizer = int (*)(const RunData &run, int slot);
// For a series the owner makes only when it is read: a key of it as it would be made now (equal
// keys, equal values; 0 for none), which stands for it without making it.
using Keyer = quint64 (*)(const RunData &run, int slot);

struct Column
{
    Owner owner = Owner::Suspension;
    // The owner's series as it names it; slot is 0-based (suspension, sensor, axis).
    const char *series = nullptr;
    int slot = 0;
    // Displaced by the comparison run's row shift.
    bool shifted = false;
    Reader read = nullptr;
    // Null: the size is that of the series read.
    Sizer size = nullptr;
    // Null: the series read is what identifies it (the series is not made when read).
    Keyer key = nullptr;
};

constexpr int Count = 254;

// The column of a DataFields key; null for any value outside 0..253.
const Column *column(int key);

// The owner's class name ("SuspensionData", "Comparison", ...).
const char *ownerName(Owner owner);

// The histogram, stroke and incremental objects of the run (the distribution objects).
bool isDistribution(Owner owner);

// A column's name: its DataFields key ("Suspension1_mm").
const char *keyName(int key);

} // namespace RunColumns
