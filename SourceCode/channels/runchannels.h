#pragma once

#include "core/storedseries.h"
#include "run/runrecord.h"

#include <QVector>

#include <functional>

class GpsData;
class SpeedData;
class AccelerometerData;
class BrakesData;
class SuspensionData;
class PressureData;
class LeverageCurve;

// One run's channels as the statistics read them: the run data of the pipeline implements
// it, so the statistics never see the pipeline that assembles them.
class RunChannels : public RunRecord
{
public:
    virtual GpsData *gpsData() const = 0;
    virtual SpeedData *speedData() const = 0;
    virtual AccelerometerData *accelerometerData() const = 0;
    virtual BrakesData *brakesData() const = 0;
    virtual SuspensionData *suspensionData() const = 0;
    virtual PressureData *pressureData() const = 0;
    // A series of the run's table by its key (DataFields), as its owner holds it; null for an
    // unknown key.
    virtual SeriesRef tableColumn(int key) const = 0;
    // The leverage table the run's wheel values follow; null when none is given.
    virtual const LeverageCurve *leverageCurve() const = 0;
    // Before series a reading task may read are rewritten outside a read (a manual zero).
    virtual void waitForReadingTasks() = 0;
    // A calculation outside the layers (a manual zero): task computes its value on the thread
    // pool, counted with the run's calculation tasks, and the step it returns runs later on
    // the GUI thread, unless a newer read has replaced the run by then. The caller never waits.
    using TakeOverStep = std::function<void()>;
    virtual void runCalculation(std::function<TakeOverStep()> task) = 0;

protected:
    ~RunChannels() = default;
};
