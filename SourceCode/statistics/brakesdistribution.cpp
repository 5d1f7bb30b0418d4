#include "statistics/brakesdistribution.h"

#include "channels/brakesdata.h"
#include "runfile/headerdatamanager.h"
#include "runfile/runcontroller.h"
#include "channels/runchannels.h"
#include "runfile/runheader.h"

#include <QLatin1String>

#include <algorithm>

BrakesDistribution::BrakesDistribution(RunChannels *run, QObject *parent)
    : QObject(parent)
    , m_runData(run)
{
    connect(run->controller(), &RunController::startLoadingFile, this, [this] { clearResults(); });
}

Histogram::Family BrakesDistribution::family(const QString &samplingMode)
{
    Histogram::Family f;
    if (samplingMode == QLatin1String("ANALOG")) {
        f.bins = 11;
        f.width = 0.1;
    } else if (samplingMode == QLatin1String("PRESSURE")) {
        f.bins = 100;
        f.width = 1.0;
    } else {
        // On/off brakes (torques for "HALTRIVE"): one bin released, below 0.5, and one applied,
        // from 0.5 up, each sample counted once, so the two add up to 100; drawn from their left
        // edges 0 and 0.5, both bars lie on the 0..1 axis.
        f.bins = 2;
        f.width = 0.5;
        f.thresholds = true;
    }
    // A percentage of the hits, whatever the bin count: the views plot it on a "%" axis.
    f.scale = 100.0;
    f.hideZeroBins = {0};
    return f;
}

Functions::Prepared BrakesDistribution::prepareRun()
{
    return computeSet(false, 0, 0);
}

Functions::Prepared BrakesDistribution::prepareInRange(int from, int to)
{
    return computeSet(true, from, to);
}

Functions::Prepared BrakesDistribution::computeSet(bool selection, int from, int to)
{
    // The header decides, even for units whose brakes each carry their own sensor kind.
    const Histogram::Family f = family(m_runData->header()->headerData()->samplingMode());
    m_binCount = f.bins;
    m_binWidth = f.width;
    const int count = std::min(m_runData->controller()->count(RunController::BrakeCount), Channels);
    const BrakesData &b = *m_runData->brakesData();
    std::vector<Histogram::Job> jobs;
    for (int i = 0; i < count; ++i) {
        const StoredSeries &series = b.brakeChart(i);
        const qsizetype n = std::min(series.size(), b.brakeChartTime(i).size());
        const Histogram::Range range = selection ? Histogram::clip(from, to, n) : Histogram::clip(0, n, n);
        jobs.push_back({nullptr, range.from, range.to, &f, m_hideZero, &values(selection)[size_t(i)],
                        &xAxes(selection)[size_t(i)], nullptr, &series});
    }
    return selection ? prepareJobs(jobs) : prepareRunJobs(jobs);
}

