#pragma once

#include "core/seriesvector.h"

#include <QMutex>
#include <QObject>
#include <QVariantList>
#include <QVector>

class RunChannels;

// Trigger events of the timing device's external input and the lap times between them.
class ExternalTrigger : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QVariantList triggerTime READ getTriggerTime WRITE setTriggerTime NOTIFY triggerTimeChanged)
    Q_PROPERTY(QVariantList laps READ getLaps WRITE setLaps NOTIFY lapsChanged)

public:
    explicit ExternalTrigger(RunChannels *run, QObject *parent = nullptr);

    // Empties the signal, the events and the laps without a change signal; from another
    // thread, on the GUI thread once the events before it are handled.
    void clear();
    // The second-layer task, on any thread: finds the events and laps as a value and returns
    // the step that takes them over on the GUI thread and announces them.
    std::function<void()> calculationPass();

    QVariantList getTriggerTime() const { return triggerTime; }
    void setTriggerTime(const QVariantList &times);
    QVariantList getLaps() const { return laps; }
    void setLaps(const QVariantList &values);
    const SeriesVector &signal() const { return triggerSignal; }
    // The signal last taken over, for a reader on any thread.
    SeriesVector signalSnapshot() const;

    // Event times of a trigger series against its time axis, and the laps between them.
    static QVector<double> findEvents(const SeriesVector &trigger, const SeriesVector &time);
    static QVector<double> lapTimes(const QVector<double> &events);

public Q_SLOTS:
    // The second-layer task, computed and taken over on the calling (GUI) thread.
    void startExternalTriggerCalculations();

Q_SIGNALS:
    void triggerTimeChanged();
    void lapsChanged();

private:
    void clearHere();

    QVariantList triggerTime;
    QVariantList laps;
    SeriesVector triggerSignal;
    mutable QMutex m_snapshotMutex;
    SeriesVector m_signalSnapshot;
    RunChannels *runData = nullptr;
    const SeriesVector *timeChannel = nullptr;
};
