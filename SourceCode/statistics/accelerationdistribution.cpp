/*
 * Turns the acceleration samples of one run into histogram jobs, one per IMU axis or external
 * sensor, and holds the series those jobs fill. Each prepare call takes its bin layout from the
 * choices, sets the sample range and hands the jobs to a Histogram::RunResults, which returns the
 * task. The accessors then read the member series, kept apart for the whole run and the selection.
 * When the run's controller starts loading a file, all results are dropped.
 */
#include "statistics/accelerationdistribution.h"

#include "channels/accelerometerdata.h"
#include "runfile/runcontroller.h"
#include "channels/runchannels.h"

#include <algorithm>
#include <limits>

AccelerationDistribution::AccelerationDistribution(RunChannels *run, QObject *parent)
    : QObject(parent)
    , m_runData(run)
{
    // run is dereferenced here, so it must not be null and must already have its controller.
    connect(run->controller(), &RunController::startLoadingFile, this, &AccelerationDistribution::clearResults);
}

Histogram::Family AccelerationDistribution::imuFamily(bool fine)
{
    Histogram::Family f;
    // Bin i starts at origin + i * width: fine bin 30 at -16 + 30 * 0.5 = -1 g, and bin 33 ends at
    // +1 g. The hideZeroBins indices depend on this, so change them together with the width or
    // origin.
    f.bins = fine ? 64 : 32;
    f.width = fine ? 0.5 : 1.0;
    f.origin = -16.0;
    f.hitStart = 1;
    // A percentage of the hits, whatever the bin count: the views plot it on a "%" axis.
    f.scale = 100.0;
    // -1 .. +1 g
    f.hideZeroBins = fine ? std::vector<int>{30, 31, 32, 33} : std::vector<int>{15, 16};
    return f;
}

Histogram::Family AccelerationDistribution::externalFamily(bool fine)
{
    Histogram::Family f;
    // Both layouts span 200 g. Coarse bins 24 and 25 run from -100 + 24 * 4 = -4 g to +4 g, hence
    // the wider hidden band.
    f.bins = fine ? 200 : 50;
    f.width = fine ? 1.0 : 4.0;
    f.origin = -100.0;
    f.hitStart = 1;
    // A percentage of the hits, whatever the bin count: the views plot it on a "%" axis.
    f.scale = 100.0;
    // -1 .. +1 g, or -4 .. +4 g
    f.hideZeroBins = fine ? std::vector<int>{99, 100} : std::vector<int>{24, 25};
    return f;
}

Functions::Prepared AccelerationDistribution::prepareImu(const RunChoices &choices)
{
    // The largest int stands for the end of the run, as the sample count is only read in
    // computeImuSet.
    return computeImuSet(0, std::numeric_limits<int>::max(), false, choices);
}

Functions::Prepared AccelerationDistribution::prepareImuInRange(int from, int to, const RunChoices &choices)
{
    // The caller gives the sample window here; the external sensors take theirs from choices.
    return computeImuSet(from, to, true, choices);
}

Functions::Prepared AccelerationDistribution::computeImuSet(int from, int to, bool selection, const RunChoices &choices)
{
    const Histogram::Family f = imuFamily(choices.accelerationFine);
    const AccelerometerData &a = *m_runData->accelerometerData();
    const qsizetype n = a.internalAccTime().size();
    // The three axes share one x axis series, while each external sensor has its own.
    const std::vector<Histogram::Job> jobs = Histogram::axesJobs(
        {&a.internalAccX(), &a.internalAccY(), &a.internalAccZ()}, n, from, to, f, m_hideZero,
        selection ? &m_imuSelectionValues : &m_imuValues, selection ? &m_imuSelectionXAxis : &m_imuXAxis);
    return selection ? m_imuKept.prepareSelection(jobs) : m_imuKept.prepareRun(jobs);
}

Functions::Prepared AccelerationDistribution::prepareExt100g(const RunChoices &choices)
{
    return computeExternal(Ext100g, 0, choices);
}

Functions::Prepared AccelerationDistribution::prepareExt200g(const RunChoices &choices)
{
    return computeExternal(Ext200g, 0, choices);
}

Functions::Prepared AccelerationDistribution::prepareExt100gInRange(const RunChoices &choices)
{
    return computeExternal(Ext100g, 1, choices);
}

Functions::Prepared AccelerationDistribution::prepareExt200gInRange(const RunChoices &choices)
{
    return computeExternal(Ext200g, 1, choices);
}

Functions::Prepared AccelerationDistribution::computeExternal(ExternalFamily family, int selection,
                                                              const RunChoices &choices)
{
    const RunController *controller = m_runData->controller();
    // The cap keeps the sensor index inside the arrays of ExternalSensors elements: a count of 12
    // would give 8.
    const int count = std::min(
        controller->count(family == Ext100g ? RunController::ExtAcc100gCount : RunController::ExtAcc200gCount),
        ExternalSensors);
    // Without a sensor no job is made, and the output series keep what they held.
    if (count < 1)
        return {};
    const Histogram::Family f = externalFamily(choices.extAccelerationFine);
    const AccelerometerData &a = *m_runData->accelerometerData();
    const qsizetype n = a.internalAccTime().size();
    const auto &sources = family == Ext100g ? a.externalAcc100g() : a.externalAcc200g();
    qsizetype from = 0;
    qsizetype to = n;
    if (selection == 1) {
        // The bounds are converted with the IMU's sample count, so every sensor starts from the
        // same window whatever its own length.
        from = Histogram::indexAt(n, choices.selectionFrom);
        to = Histogram::indexAt(n, choices.selectionTo);
    }
    ExternalSet &out = selection == 1 ? m_externalSelection[size_t(family)] : m_external[size_t(family)];
    std::vector<Histogram::Job> jobs;
    for (int i = 0; i < count; ++i) {
        const SeriesVector &series = sources[size_t(i)];
        // A series may be shorter than the time series: with n 1000 and 800 samples, the limit is
        // 800.
        const Histogram::Range range = Histogram::clip(from, to, std::min<qsizetype>(n, series.size()));
        // The job points at the member series that the external accessors read. Sensors from count
        // up get no job.
        jobs.push_back({series.constData(), range.from, range.to, &f, m_hideZeroExt, &out.values[size_t(i)],
                        &out.xAxis[size_t(i)], &series});
    }
    Histogram::RunResults &kept = m_externalKept[size_t(family)];
    return selection == 1 ? kept.prepareSelection(jobs) : kept.prepareRun(jobs);
}

const QVector<double> &AccelerationDistribution::imuValues(int axis) const
{
    return Histogram::slot(m_imuValues, axis);
}

const QVector<double> &AccelerationDistribution::imuSelectionValues(int axis) const
{
    return Histogram::slot(m_imuSelectionValues, axis);
}

const QVector<double> &AccelerationDistribution::externalValues(ExternalFamily family, int sensor) const
{
    // The family is checked before it indexes a two-element array; any other value gets the empty
    // series.
    return family == Ext100g || family == Ext200g ? Histogram::slot(m_external[size_t(family)].values, sensor)
                                                  : Histogram::emptySeries();
}

const QVector<double> &AccelerationDistribution::externalXAxis(ExternalFamily family, int sensor) const
{
    return family == Ext100g || family == Ext200g ? Histogram::slot(m_external[size_t(family)].xAxis, sensor)
                                                  : Histogram::emptySeries();
}

const QVector<double> &AccelerationDistribution::externalSelectionValues(ExternalFamily family, int sensor) const
{
    return family == Ext100g || family == Ext200g
        ? Histogram::slot(m_externalSelection[size_t(family)].values, sensor)
        : Histogram::emptySeries();
}

const QVector<double> &AccelerationDistribution::externalSelectionXAxis(ExternalFamily family, int sensor) const
{
    return family == Ext100g || family == Ext200g
        ? Histogram::slot(m_externalSelection[size_t(family)].xAxis, sensor)
        : Histogram::emptySeries();
}

void AccelerationDistribution::clearResults()
{
    // The hide flags are settings rather than results, so they survive a new file.
    m_imuKept.clear();
    for (Histogram::RunResults &kept : m_externalKept)
        kept.clear();
    Histogram::clearAll(m_imuValues);
    Histogram::clearAll(m_imuSelectionValues);
    m_imuXAxis = QVector<double>();
    m_imuSelectionXAxis = QVector<double>();
    // The list holds pointers because a list of the arrays themselves would hold copies, leaving
    // the members uncleared.
    for (auto *sets : {&m_external, &m_externalSelection}) {
        for (ExternalSet &set : *sets) {
            Histogram::clearAll(set.values);
            Histogram::clearAll(set.xAxis);
        }
    }
}
