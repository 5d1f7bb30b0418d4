#pragma once

#include <QObject>
#include <QVariantList>
#include <QVector>

class RunData;

// Trigger events of the timing device's external input and the lap times between them.
class ExternalTrigger : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QVariantList triggerTime READ getTriggerTime WRITE setTriggerTime NOTIFY triggerTimeChanged)
    Q_PROPERTY(QVariantList laps READ getLaps WRITE setLaps NOTIFY lapsChanged)

public:
    explicit ExternalTrigger(RunData *parent);

    // Empties the signal, the events and the laps without a change signal.
    void clear();

    QVariantList getTriggerTime() const { return triggerTime; }
    void setTriggerTime(const QVariantList &times);
    QVariantList getLaps() const { return laps; }
    void setLaps(const QVariantList &values);
    const QVector<double> &signal() const { return triggerSignal; }

    // Event times of a trigger series against its time axis, and the laps between them.
    static QVector<double> findEvents(const QVector<double> &trigger, const QVector<double> &time);
    static QVector<double> lapTimes(const QVector<double> &events);

public Q_SLOTS:
    void startExternalTriggerCalculations();

Q_SIGNALS:
    void triggerTimeChanged();
    void lapsChanged();

private:
    QVariantList triggerTime;
    QVariantList laps;
    QVector<double> triggerSignal;
    RunData *runData = nullptr;
    const QVector<double> *timeChannel = nullptr;
};
