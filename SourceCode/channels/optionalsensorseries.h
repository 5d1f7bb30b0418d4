#pragma once

#include "core/seriesvector.h"

#include <QMutex>
#include <QObject>
#include <QVector>

#include <functional>

class RunChannels;

// One optional sensor channel handed on unchanged (heart rate, cycling power, cadence), with
// the run's time channel as its time axis.
class OptionalSensorSeries : public QObject
{
    Q_OBJECT

public:
    // Empties the series; from another thread, on the GUI thread once the events before it
    // are handled.
    void clear();
    // The first-layer task, on any thread: takes the store channel as a value and returns the
    // step that takes it over on the GUI thread.
    std::function<void()> calculationPass();
    const SeriesVector *timeVector() const { return timeChannel; }
    const SeriesVector &series() const { return values; }
    // The series last taken over, for a reader on any thread.
    SeriesVector snapshot() const;

protected:
    OptionalSensorSeries(RunChannels *run, QObject *parent, int storeChannel, const char *logText);
    // The first-layer task, computed and taken over on the calling (GUI) thread.
    void copyChannel();

private:
    void takeOver(const SeriesVector &series);

    SeriesVector values;
    mutable QMutex m_snapshotMutex;
    SeriesVector m_snapshot;
    RunChannels *runData = nullptr;
    const SeriesVector *timeChannel = nullptr;
    int m_storeChannel = 0;
    const char *m_logText = nullptr;
};
