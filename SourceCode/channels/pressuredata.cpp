/*
 * Turns the packets of two pressure slots into series on the run's own sampling grid. calculate
 * loads the raw channels, and processSlot takes each slot through glitch removal, sample timing,
 * trimming, alignment, resampling and smoothing, in that order. calculationPass does this on a
 * fresh PressureValues, publishes it as the snapshot and returns the step that copies it into the
 * object and emits the signal.
 */
#include "channels/pressuredata.h"

#include "channels/fastfouriertransform.h"
#include "core/functions.h"
#include "runfile/headerdatamanager.h"
#include "runfile/runheader.h"
#include "runfile/runcontroller.h"
#include "channels/runchannels.h"

#include <QDebug>
#include <QMutexLocker>
#include <QThread>

#include <algorithm>
#include <cmath>

namespace {
// 9 bar, in hundredths: the sensor's glitch value, never a real reading.
constexpr double GlitchLevel = 900.0;
// A jump between neighbours larger than this is a spike.
constexpr double SpikeStep = 0.5;
// Samples set to the mean for each spike, counted from the one before the jump.
constexpr int SpikeBlock = 5;
// Start-time differences outside 1..99 s are not trusted.
constexpr int LargestShift = 99;
} // namespace

PressureData::PressureData(RunChannels *run, QObject *parent)
    : QObject(parent)
    , runData(run)
{
}

// Repeats the last good value through a run of glitches: 210, 900, 950, 220 becomes 210, 210, 210,
// 220. Glitches at the very start become 0, as no good value precedes them.
void PressureData::holdGlitches(Series &raw)
{
    double last = 0.0;
    for (double &v : raw) {
        if (v >= GlitchLevel)
            v = last;
        else
            last = v;
    }
}

PressureData::Series PressureData::sampleTimes(const Series &p)
{
    Series times;
    const int m = p.size();
    if (m < 2)
        return times;
    times.reserve(SamplesPerPacket * m);
    // The first time is one step after the first packet's, so the last sample of a packet lands on
    // the next packet's time, up to rounding. A single packet has no spacing to divide and gives
    // no times.
    double t = p.first();
    double delta = 0.0;
    for (int k = 1; k < m; ++k) {
        delta = (p.at(k) - p.at(k - 1)) / SamplesPerPacket;
        for (int j = 0; j < SamplesPerPacket; ++j) {
            t += delta;
            times.append(t);
        }
    }
    // The last packet continues at the last spacing.
    for (int j = 0; j < SamplesPerPacket; ++j) {
        t += delta;
        times.append(t);
    }
    return times;
}

double PressureData::alignment(int customerStartTime, int runStartTime)
{
    // Widened before subtracting, so two int times cannot overflow. Differences of 1 and 99 are
    // kept; 0, 100 and negative ones give 0.
    const long long d = static_cast<long long>(customerStartTime) - runStartTime;
    return d >= 1 && d <= LargestShift ? double(d) : 0.0;
}

// Replaces both series in place with gridSize values, or with empty ones when there is no input.
// Times {0, 3} with values {1, 2} on five steps of period 1 give 1, 2, 2, 2, 2.
void PressureData::resample(Series *time, Series *values, int gridSize, double period)
{
    Series gridTime;
    Series gridValues;
    const int kept = std::min(time->size(), values->size());
    if (kept > 0 && gridSize > 0) {
        gridTime.reserve(gridSize);
        gridValues.reserve(gridSize);
        double g = 0.0;
        int r = 0;
        for (int i = 0; i < gridSize; ++i) {
            if (r >= kept) {
                gridValues.append(values->at(kept - 1));
            } else if (g >= time->at(r)) {
                // At most one kept sample is consumed per grid step.
                gridValues.append(values->at(r));
                ++r;
            } else {
                // This sample's time is still ahead: its value is used already, but the cursor
                // waits until the grid reaches it.
                gridValues.append(values->at(r));
            }
            gridTime.append(g);
            g += period;
        }
    }
    *time = gridTime;
    *values = gridValues;
}

void PressureData::replaceSpikes(Series &x)
{
    const int n = x.size();
    if (n == 0)
        return;
    // Taken once, before any block is overwritten, so every spike gets the same mean.
    const double mean = Functions::meanOf(x.cbegin(), x.cend());
    for (int i = 0; i + 1 < n; ++i) {
        if (std::fabs(x.at(i) - x.at(i + 1)) > SpikeStep) {
            for (int k = i; k < i + SpikeBlock && k < n; ++k)
                x[k] = mean;
        }
    }
}

void PressureValues::processSlot(int slot, const RunController &store, double period)
{
    const size_t s = size_t(slot);
    const RunController *controller = &store;
    Series &raw = rawPressure[s];
    // The median of 3 drops lone outliers first; holdGlitches then deals with glitches that lasted
    // longer.
    raw = Functions::movingMedian(raw, 3);
    PressureData::holdGlitches(raw);

    const Series times = PressureData::sampleTimes(packetTime[s]);
    const double start = double(controller->customStartMillis / 1000);
    Series &t = pressureTime[s];
    Series &p = pressure[s];
    // Samples without a time, or times without a sample (a cut packet), are dropped.
    const int count = std::min(times.size(), raw.size());
    for (int j = 0; j < count; ++j) {
        if (times.at(j) > start) {
            t.append(times.at(j));
            p.append(raw.at(j) / 100.0);
        }
    }
    if (t.isEmpty()) {
        p.clear();
        return;
    }

    const double shift = PressureData::alignment(controller->customStartTime, controller->runStartTime);
    // Read before the loop, which overwrites the first element. Afterwards the first kept sample
    // sits exactly at shift.
    const double first = t.first();
    for (double &v : t)
        v = v - first + shift;

    // The grid has as many steps as the run's time channel, so pressure index i belongs to store
    // sample i.
    PressureData::resample(&t, &p, controller->channel(RunController::Time).size(), period);
    p = Functions::movingAverage(Functions::movingMedian(p, 5), 5);
    PressureData::replaceSpikes(p);
}

std::function<void()> PressureData::calculationPass()
{
    qDebug().nospace() << "Pressure data received " << QThread::currentThreadId();
    // The run's own sampling period: a 500 Hz run's samples are 2 ms apart.
    const double period = 1.0 / runData->header()->facts().samplingRate;
    auto values = std::make_shared<PressureValues>();
    values->calculate(*runData->controller(), period);
    // Published before the take-over step runs, so snapshot() can already give the new values
    // while the members still hold the previous ones.
    m_snapshot.set(values);
    return [this, values] {
        static_cast<PressureValues &>(*this) = *values;
        Q_EMIT notifyFinishPressureCalculation();
    };
}

std::shared_ptr<const PressureValues> PressureData::snapshot() const
{
    return m_snapshot.get();
}

void PressureData::startPressureCalculations()
{
    calculationPass()();
}

void PressureValues::calculate(const RunController &store, double period)
{
    // Emptied first, so a run without pressure sensors ends with empty series instead of those of
    // an earlier calculation.
    for (auto *series : {&packetTime, &rawPressure, &pressureTime, &pressure}) {
        for (Series &v : *series)
            Functions::clearSeries(v);
    }

    const RunController *controller = &store;
    // Either sensor being present is enough to load and process both slots; a slot whose channels
    // are empty ends with an empty pressure series.
    if (controller->isPresent(RunController::PresentPressure1)
        || controller->isPresent(RunController::PresentPressure1 + 1)) {
        for (int i = 0; i < Slots; ++i) {
            packetTime[size_t(i)] = controller->channel(RunController::Pressure1Time + i).toSeries();
            rawPressure[size_t(i)] = controller->channel(RunController::Pressure1 + i).toSeries();
        }
        qDebug() << "Pressure data calculations start";
        processSlot(0, store, period);
        processSlot(1, store, period);
    }
}

// Both the published value and the members are dropped, since each holds the series on its own.
void PressureData::releaseSeries()
{
    m_snapshot.release();
    static_cast<PressureValues &>(*this) = PressureValues();
}
