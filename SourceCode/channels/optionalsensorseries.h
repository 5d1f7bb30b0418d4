#pragma once

#include <QObject>
#include <QVector>

class RunData;

// One optional sensor channel handed on unchanged (heart rate, cycling power, cadence), with
// the run's time channel as its time axis.
class OptionalSensorSeries : public QObject
{
    Q_OBJECT

public:
    void clear();
    const QVector<double> *timeVector() const { return timeChannel; }
    const QVector<double> &series() const { return values; }

protected:
    OptionalSensorSeries(RunData *parent, int storeChannel, const char *logText);
    // The first-layer task: copies the store channel.
    void copyChannel();

private:
    QVector<double> values;
    RunData *runData = nullptr;
    const QVector<double> *timeChannel = nullptr;
    int m_storeChannel = 0;
    const char *m_logText = nullptr;
};
