#pragma once

#include "channels/publishedvalue.h"
#include "core/seriesvector.h"

#include <QMutex>
#include <QObject>
#include <QVector>

#include <array>
#include <functional>
#include <memory>

class RunChannels;
class RunController;

// Everything one steering calculation produces, as one value.
struct SteeringValues
{
    using Series = SeriesVector;
    static constexpr int Slots = 4;

    std::array<Series, Slots> inputTime;
    std::array<Series, Slots> rawSteering;
    std::array<Series, Slots> steeringTime;
    std::array<Series, Slots> steering;
    std::array<Series, Slots> steeringVelocity;

    // Every series from the reader's store.
    void calculate(const RunController &store);
};

// Steering sensors: the angle in degrees, centred on the middle of the range the sensor
// covered during the run and scaled so that its ends read -90 and +90, and the angular
// velocity in degrees per second.
//
// The calculation runs as a first-layer task and produces a SteeringValues value; the GUI
// thread takes it over into this object in one step and announces it. Only the GUI thread
// changes this object; another thread reads snapshot().
class SteeringData : public QObject, private SteeringValues
{
    Q_OBJECT

public:
    using Series = SeriesVector;
    static constexpr int SensorSlots = 4;

    explicit SteeringData(RunChannels *run, QObject *parent = nullptr);

    // Angle of each sample of a filtered series.
    static Series angles(const Series &filtered);
    // Forward difference per sample, 0 where two times are equal and at the last sample.
    static Series velocity(const Series &angle, const Series &time);

    // Input i after its smoothing, before the conversion to degrees.
    const Series &getRawSteering(int i) const { return rawSteering[size_t(i)]; }
    const Series &getSteeringTime(int i) const { return steeringTime[size_t(i)]; }
    const Series &getSteering(int i) const { return steering[size_t(i)]; }
    const Series &getSteeringVelocity(int i) const { return steeringVelocity[size_t(i)]; }

    // The first-layer task, on any thread: computes the value and returns the step that takes
    // it over on the GUI thread.
    std::function<void()> calculationPass();
    // The value of the last calculation, for a reader on any thread; never changed once
    // published.
    std::shared_ptr<const SteeringValues> snapshot() const;
    // Drops the series of the run read before, taken over and published: the next read's
    // passes start from nothing. GUI thread, while no pass of this object runs.
    void releaseSeries();

public Q_SLOTS:
    // The first-layer task, computed and taken over on the calling (GUI) thread.
    void startSteeringCalculations();

Q_SIGNALS:
    void notifyFinishSteeringCalculation();

private:
    RunChannels *runData = nullptr;
    PublishedValue<SteeringValues> m_snapshot;
};
