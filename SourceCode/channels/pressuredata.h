#pragma once

#include <QObject>
#include <QVector>

#include <array>

class RunData;

// Pressure sensors of a customer run: packets of 121 samples on the customer device's clock,
// spread over the packet intervals, cut at the device's start, shifted by the difference of
// the two start times, resampled onto the main unit's millisecond grid, smoothed and cleared
// of spikes. Values in bar.
class PressureData : public QObject
{
    Q_OBJECT

public:
    using Series = QVector<double>;
    static constexpr int SensorSlots = 4;
    static constexpr int SamplesPerPacket = 121;

    explicit PressureData(RunData *parent);

    // The processing steps, exposed for their tests.
    static void holdGlitches(Series &raw);
    static Series sampleTimes(const Series &packetTimes);
    static double alignment(int customerStartTime, int runStartTime);
    // Onto gridSize ticks of period seconds from 0 s: the run's own time base.
    static void resample(Series *time, Series *values, int gridSize, double period = 0.001);
    static void replaceSpikes(Series &values);

    const Series &getPressureTime(int i) const { return pressureTime[size_t(i)]; }
    const Series &getPressure(int i) const { return pressure[size_t(i)]; }

public Q_SLOTS:
    void startPressureCalculations();

Q_SIGNALS:
    void notifyFinishPressureCalculation();

private:
    void processSlot(int slot);

    RunData *runData = nullptr;
    std::array<Series, SensorSlots> packetTime;
    std::array<Series, SensorSlots> rawPressure;
    std::array<Series, SensorSlots> pressureTime;
    std::array<Series, SensorSlots> pressure;
};
