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

// Everything one pressure calculation produces, as one value.
struct PressureValues
{
    using Series = SeriesVector;
    static constexpr int Slots = 4;

    std::array<Series, Slots> packetTime;
    std::array<Series, Slots> rawPressure;
    std::array<Series, Slots> pressureTime;
    std::array<Series, Slots> pressure;

    // Every series from the reader's store; period is the run's sampling period, s.
    void calculate(const RunController &store, double period);

private:
    void processSlot(int slot, const RunController &store, double period);
};

// Pressure sensors of a customer run: packets of 121 samples on the customer device's clock,
// spread over the packet intervals, cut at the device's start, shifted by the difference of
// the two start times, resampled onto the main unit's millisecond grid, smoothed and cleared
// of spikes. Values in bar.
//
// The calculation runs as a first-layer task and produces a PressureValues value; the GUI
// thread takes it over into this object in one step and announces it. Only the GUI thread
// changes this object; another thread reads snapshot().
class PressureData : public QObject, private PressureValues
{
    Q_OBJECT

public:
    using Series = SeriesVector;
    static constexpr int SensorSlots = 4;
    static constexpr int SamplesPerPacket = 121;

    explicit PressureData(RunChannels *run, QObject *parent = nullptr);

    // The processing steps, exposed for their tests.
    static void holdGlitches(Series &raw);
    static Series sampleTimes(const Series &packetTimes);
    static double alignment(int customerStartTime, int runStartTime);
    // Onto gridSize ticks of period seconds from 0 s: the run's own time base.
    static void resample(Series *time, Series *values, int gridSize, double period = 0.001);
    static void replaceSpikes(Series &values);

    const Series &getPressureTime(int i) const { return pressureTime[size_t(i)]; }
    const Series &getPressure(int i) const { return pressure[size_t(i)]; }

    // The first-layer task, on any thread: computes the value and returns the step that takes
    // it over on the GUI thread.
    std::function<void()> calculationPass();
    // The value of the last calculation, for a reader on any thread; never changed once
    // published.
    std::shared_ptr<const PressureValues> snapshot() const;
    // Drops the series of the run read before, taken over and published: the next read's
    // passes start from nothing. GUI thread, while no pass of this object runs.
    void releaseSeries();

public Q_SLOTS:
    // The first-layer task, computed and taken over on the calling (GUI) thread.
    void startPressureCalculations();

Q_SIGNALS:
    void notifyFinishPressureCalculation();

private:
    RunChannels *runData = nullptr;
    PublishedValue<PressureValues> m_snapshot;
};
