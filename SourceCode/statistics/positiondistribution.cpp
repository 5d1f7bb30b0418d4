#include "statistics/positiondistribution.h"

#include "channels/suspensiondata.h"
#include "core/globalconstants.h"
#include "runfile/notes.h"
#include "runfile/notesdatamanager.h"
#include "runfile/runcontroller.h"
#include "channels/runchannels.h"
#include "runfile/suspwheelsectiondata.h"
#include "statistics/distributionsupport.h"

#include <algorithm>
#include <cmath>
#include <limits>

PositionDistribution::PositionDistribution(RunChannels *run, QObject *parent)
    : QObject(parent)
    , m_runData(run)
{
    // A run that lacks a channel must not show the previous run's histogram.
    connect(run->controller(), &RunController::startLoadingFile, this, [this] { clearResults(); });
}

Histogram::Family PositionDistribution::family(bool fine, double width)
{
    Histogram::Family f;
    f.bins = fine ? 100 : 20;
    f.width = width;
    // A percentage of the hits, whatever the bin count: the views plot it on a "%" axis.
    f.scale = 100.0;
    f.hideZeroBins = {0};
    return f;
}

int PositionDistribution::frontSuspTravel() const
{
    return Distributions::notesTravel(m_runData, 0, Distributions::SuspTravel);
}

int PositionDistribution::rearSuspTravel() const
{
    return Distributions::notesTravel(m_runData, 1, Distributions::SuspTravel);
}

int PositionDistribution::rearWheelTravel() const
{
    return Distributions::notesTravel(m_runData, 1, Distributions::WheelTravel);
}

Functions::Prepared PositionDistribution::prepareRun(const RunChoices &choices)
{
    return computeSet(false, 0, 0, choices);
}

Functions::Prepared PositionDistribution::prepareSelection(int from, int to, const RunChoices &choices)
{
    return computeSet(true, from, to, choices);
}

Functions::Prepared PositionDistribution::computeSet(bool selection, int from, int to, const RunChoices &choices)
{
    using namespace SuspensionTravel_NS;
    const bool fine = choices.positionFine;
    const int bins = fine ? 100 : 20;
    const int count = std::min(Distributions::suspCount(m_runData), Channels);
    if (count < 1)
        return {};
    const int type = choices.travelType;
    const int unit = choices.travelUnit;

    double width = fine ? 1.0 : 5.0;
    if (unit != Percent) {
        if (unit == Millim && type == Suspension)
            width = double(std::max(frontSuspTravel(), rearSuspTravel())) / bins;
        else if (unit == Millim && type == Wheel)
            width = double(std::max(rearWheelTravel(), frontSuspTravel())) / bins;
        else
            width = 1.0;
    }
    m_binWidth = width;
    Histogram::Family f = family(fine, width);

    const SuspensionData &s = *m_runData->suspensionData();
    // The chosen series in the form their owner holds them, read in place by the jobs.
    std::array<StoredSeries, 4> source;
    for (size_t i = 0; i < source.size(); ++i) {
        source[i] = type == Suspension ? (unit == Percent ? StoredSeries(s.travelPercent[i]) : s.travelMm[i])
                                       : (unit == Percent ? s.wheelPercent[i] : s.wheelMm[i]);
    }
    // A travel past the end of the span (a bottom-out deeper than the notes' travel) is in a
    // bin too: the bins run on at the same width up to the highest travel of the whole run, so
    // the whole run and every selection of it share their bins.
    double highest = -std::numeric_limits<double>::infinity();
    for (int i = 0; i < count; ++i)
        highest = std::max(highest, m_peaks.of(size_t(i), source[size_t(i)]).highest);
    f.bins += Distributions::binsBeyond(highest, Histogram::rightEdge(f, f.bins - 1), width, MaxExtraBins * bins);
    // The edges are worked out in double: one more bin where the last one still ends below.
    if (width > 0 && f.bins < (MaxExtraBins + 1) * bins && Histogram::rightEdge(f, f.bins - 1) < highest)
        ++f.bins;
    std::vector<Histogram::Job> jobs;
    for (int i = 0; i < count; ++i) {
        const StoredSeries &series = source[size_t(i)];
        const qsizetype n = std::min(series.size(), s.suspTime[size_t(i)].size());
        const Histogram::Range range = selection ? Histogram::clip(from, to, n) : Histogram::clip(0, n, n);
        jobs.push_back({nullptr, range.from, range.to, &f, m_hideZero, &values(selection)[size_t(i)],
                        &xAxes(selection)[size_t(i)], nullptr, &series});
    }
    return selection ? prepareJobs(jobs) : prepareRunJobs(jobs);
}

