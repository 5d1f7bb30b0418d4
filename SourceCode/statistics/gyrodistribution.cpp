/*
 * Counts three rotation-rate channels into bins, for the whole run and for a selection. Both
 * prepare calls go through computeSet(), which sets the bin count and width at once but returns a
 * task; the result vectors change only when its take-over runs. A selection prepared after the
 * run's take-over can reuse the run's kept counts, as long as series and layout are the same.
 */
#include "statistics/gyrodistribution.h"

#include "channels/accelerometerdata.h"
#include "runfile/runcontroller.h"
#include "channels/runchannels.h"

#include <algorithm>
#include <limits>

GyroDistribution::GyroDistribution(RunChannels *run, QObject *parent)
    : QObject(parent)
    , m_runData(run)
{
    connect(run->controller(), &RunController::startLoadingFile, this, &GyroDistribution::clearResults);
}

Histogram::Family GyroDistribution::family(bool fine)
{
    Histogram::Family f;
    f.bins = fine ? 25 : 12;
    // 41, not 500 / 12: the coarse layout ends at +242 deg/s.
    f.width = fine ? 20.0 : 41.0;
    f.origin = -250.0;
    // The divisor starts at 1, so an empty range gives heights of 0 instead of dividing by zero;
    // 99 hits in one bin give 99 / 100 * 100 = 99.
    f.hitStart = 1;
    // A percentage of the hits, whatever the bin count: the views plot it on a "%" axis.
    f.scale = 100.0;
    // -30 .. +30 deg/s, or -45 .. +37 deg/s
    f.hideZeroBins = fine ? std::vector<int>{11, 12, 13} : std::vector<int>{5, 6};
    return f;
}

Functions::Prepared GyroDistribution::prepareRun(const RunChoices &choices)
{
    // The open end is clipped to the series length in axesJobs().
    return computeSet(0, std::numeric_limits<int>::max(), false, choices);
}

Functions::Prepared GyroDistribution::prepareInRange(int from, int to, const RunChoices &choices)
{
    return computeSet(from, to, true, choices);
}

Functions::Prepared GyroDistribution::computeSet(int from, int to, bool selection, const RunChoices &choices)
{
    // The jobs point at this local layout, which is copied while the task is prepared, so the task
    // may outlive it.
    Histogram::Family f = family(choices.gyroFine);
    m_binCount = f.bins;
    m_binWidth = f.width;
    const AccelerometerData &a = *m_runData->accelerometerData();
    const qsizetype n = a.internalAccTime().size();
    const std::vector<Histogram::Job> jobs =
        Histogram::axesJobs({&a.internalGyroX(), &a.internalGyroY(), &a.internalGyroZ()}, n, from, to, f, m_hideZero,
                            selection ? &m_selectionValues : &m_runValues, selection ? &m_selectionXAxis : &m_runXAxis);
    return selection ? m_kept.prepareSelection(jobs) : m_kept.prepareRun(jobs);
}

const QVector<double> &GyroDistribution::runValues(int axis) const { return Histogram::slot(m_runValues, axis); }
const QVector<double> &GyroDistribution::selectionValues(int axis) const
{
    return Histogram::slot(m_selectionValues, axis);
}

// The bin count and width keep their last prepared values.
void GyroDistribution::clearResults()
{
    m_kept.clear();
    Histogram::clearAll(m_runValues);
    Histogram::clearAll(m_selectionValues);
    m_runXAxis = QVector<double>();
    m_selectionXAxis = QVector<double>();
}
