#pragma once

#include "core/runchoices.h"
#include "core/storedseries.h"
#include "runfile/runcontroller.h"
#include "runfile/runrecord.h"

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
    // The reader with the run's raw store, as the channels read it.
    RunController *controller() const override = 0;
    virtual GpsData *gpsData() const = 0;
    virtual SpeedData *speedData() const = 0;
    virtual AccelerometerData *accelerometerData() const = 0;
    virtual BrakesData *brakesData() const = 0;
    virtual SuspensionData *suspensionData() const = 0;
    virtual PressureData *pressureData() const = 0;
    // A series of the run's table by its key (DataFields), as its owner holds it; null for an
    // unknown key.
    virtual SeriesRef tableColumn(int key) const = 0;
    // The user's choices as they stand now, for a computation started by a call of QML on one
    // of the run's objects (a manual zero, a resynchronised summary). GUI thread.
    virtual RunChoices choices() const = 0;
    // The leverage table the run's wheel values follow; null when none is given.
    virtual const LeverageCurve *leverageCurve() const = 0;
    // A rewrite of series a reading task (an export) may read, outside a read (a manual zero),
    // on the GUI thread: runs the step at once when no reading task runs, else once the last
    // one has returned, so that an export started before reads the old series to its end. The
    // caller never waits; steps run in the order given, and a newer read of the run drops them.
    virtual void afterReadingTasks(std::function<void()> step) = 0;
    // A calculation outside the layers (a manual zero, the whole-run distributions): task
    // computes its value on the thread pool, counted with the run's calculation tasks, and the
    // step it returns runs later on the GUI thread, unless a newer read has replaced the run by
    // then. The caller never waits; the end of the run's layers is announced once the steps of
    // those started before it have run.
    using TakeOverStep = std::function<void()>;
    virtual void runCalculation(std::function<TakeOverStep()> task) = 0;
    // A task that reads only shared copies of the run's series (range statistics) on the
    // thread pool: counted with the run's tasks, so that a new read waits for it; a rewrite
    // does not. The task hands its result to the GUI thread itself, and drops it there when
    // the run's load epoch has changed meanwhile.
    virtual void runCopyReadingTask(std::function<void()> task) = 0;

protected:
    ~RunChannels() = default;
};
