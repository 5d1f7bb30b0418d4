#pragma once

#include "statistics/histogram.h"

#include <QObject>
#include <QVector>

#include <array>

class RunChannels;

// Percentage of hits in each 2 km/h band from 0 to 200 km/h, for each wheel-speed sensor and
// for the GPS speed, over the whole run.
class SpeedDistribution : public QObject
{
    Q_OBJECT

public:
    static constexpr int Sensors = 4;

    // run: the run whose channels are read; parent: the object that owns this one.
    SpeedDistribution(RunChannels *run, QObject *parent);

    // The two as tasks (Functions::runNow runs one and its take-over at once).
    Functions::Prepared prepareSensorSpeedDistribution();
    Functions::Prepared prepareGpsSpeedDistribution();

    static Histogram::Family family();

    const QVector<double> &gpsValues() const { return m_gpsValues; }
    const QVector<double> &gpsXAxis() const { return m_gpsXAxis; }
    const QVector<double> &sensorValues(int sensor) const;
    const QVector<double> &sensorXAxis(int sensor) const;

    void clearResults();

private:
    RunChannels *m_runData = nullptr;
    QVector<double> m_gpsValues;
    QVector<double> m_gpsXAxis;
    std::array<QVector<double>, Sensors> m_sensorValues;
    std::array<QVector<double>, Sensors> m_sensorXAxis;
};
