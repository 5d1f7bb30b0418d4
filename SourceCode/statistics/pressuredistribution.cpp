/*
 * Builds one histogram per pressure channel. Both prepare methods go through computeSet, which
 * describes each channel as a job over either its whole length or the clipped selection, and the
 * job names the value and axis vectors the result belongs in. Starting to load a file empties the
 * results, so a run without pressure data does not show the previous one's.
 */
#include "statistics/pressuredistribution.h"

#include "channels/pressuredata.h"
#include "runfile/runcontroller.h"
#include "channels/runchannels.h"

#include <algorithm>

PressureDistribution::PressureDistribution(RunChannels *run, QObject *parent)
    : QObject(parent)
    , m_runData(run)
{
    connect(run->controller(), &RunController::startLoadingFile, this, [this] { clearResults(); });
}

Histogram::Family PressureDistribution::family()
{
    Histogram::Family f;
    f.bins = 100;
    f.width = 1.0;
    f.scale = 100.0;
    return f;
}

Functions::Prepared PressureDistribution::prepareRun()
{
    return computeSet(false, 0, 0);
}

Functions::Prepared PressureDistribution::prepareHistogram(int from, int to)
{
    return computeSet(true, from, to);
}

Functions::Prepared PressureDistribution::computeSet(bool selection, int from, int to)
{
    // The cap keeps the index inside the per-channel result arrays.
    const int count = std::min(m_runData->controller()->count(RunController::PressureCount), Channels);
    // The jobs point at this local, which lives only until computeSet returns.
    const Histogram::Family f = family();
    const PressureData &p = *m_runData->pressureData();
    std::vector<Histogram::Job> jobs;
    for (int i = 0; i < count; ++i) {
        const SeriesVector &series = p.getPressure(i);
        const qsizetype n = std::min(series.size(), p.getPressureTime(i).size());
        // One index range for both channels, each ending at its own last sample.
        const Histogram::Range range = selection ? Histogram::clip(from, to, n) : Histogram::clip(0, n, n);
        jobs.push_back({series.constData(), range.from, range.to, &f, false, &values(selection)[size_t(i)],
                        &xAxes(selection)[size_t(i)], &series});
    }
    return selection ? prepareJobs(jobs) : prepareRunJobs(jobs);
}

