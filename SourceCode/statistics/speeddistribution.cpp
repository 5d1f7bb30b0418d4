/*
 * Builds the whole-run speed histograms, one for each wheel-speed sensor and one for the GPS
 * speed. Both prepare methods use the layout from family, so their bars can be compared bin by
 * bin, and both hand their jobs to Histogram::prepareAll with the member vectors as destinations.
 * The getters read those vectors, which clearResults empties when a file starts loading.
 */
#include "statistics/speeddistribution.h"

#include "channels/gpsdata.h"
#include "channels/speeddata.h"
#include "runfile/runcontroller.h"
#include "channels/runchannels.h"

#include <algorithm>

SpeedDistribution::SpeedDistribution(RunChannels *run, QObject *parent)
    : QObject(parent)
    , m_runData(run)
{
    connect(run->controller(), &RunController::startLoadingFile, this, &SpeedDistribution::clearResults);
}

Histogram::Family SpeedDistribution::family()
{
    Histogram::Family f;
    f.bins = 100;
    f.width = 2.0;
    f.scale = 100.0;
    return f;
}

Functions::Prepared SpeedDistribution::prepareSensorSpeedDistribution()
{
    // The cap keeps the index inside the fixed sensor arrays.
    const int count = std::min(m_runData->controller()->count(RunController::SpeedCount), Sensors);
    const Histogram::Family f = family();
    const SpeedData &s = *m_runData->speedData();
    std::vector<Histogram::Job> jobs;
    for (int i = 0; i < count; ++i) {
        const SeriesVector &series = s.getSpeed(i);
        // Only samples that also have a time stamp count, so the shorter of the two series sets
        // the end.
        const qsizetype n = std::min(series.size(), s.getSpeedTime(i).size());
        jobs.push_back(
            {series.constData(), 0, n, &f, false, &m_sensorValues[size_t(i)], &m_sensorXAxis[size_t(i)], &series});
    }
    return Histogram::prepareAll(jobs);
}

Functions::Prepared SpeedDistribution::prepareGpsSpeedDistribution()
{
    const GpsData &g = *m_runData->gpsData();
    const SeriesVector &series = g.getFullSpeed();
    const qsizetype n = std::min(series.size(), g.getFullTime().size());
    const Histogram::Family f = family();
    return Histogram::prepareAll({{series.constData(), 0, n, &f, false, &m_gpsValues, &m_gpsXAxis, &series}});
}

const QVector<double> &SpeedDistribution::sensorValues(int sensor) const
{
    return Histogram::slot(m_sensorValues, sensor);
}

const QVector<double> &SpeedDistribution::sensorXAxis(int sensor) const
{
    return Histogram::slot(m_sensorXAxis, sensor);
}

// A new result member has to be emptied here too, or it would outlive its run.
void SpeedDistribution::clearResults()
{
    m_gpsValues = QVector<double>();
    m_gpsXAxis = QVector<double>();
    Histogram::clearAll(m_sensorValues);
    Histogram::clearAll(m_sensorXAxis);
}
