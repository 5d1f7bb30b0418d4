#include "statistics/velocitydistribution.h"

#include "channels/suspensiondata.h"
#include "core/globalconstants.h"
#include "runfile/runcontroller.h"
#include "channels/runchannels.h"
#include "statistics/distributionsupport.h"

#include <algorithm>
#include <array>

VelocityDistribution::VelocityDistribution(RunChannels *run, QObject *parent)
    : QObject(parent)
    , m_runData(run)
{
    connect(run->controller(), &RunController::startLoadingFile, this, [this] { clearResults(); });
}

Histogram::Family VelocityDistribution::family(bool fine)
{
    Histogram::Family f;
    f.bins = fine ? 160 : 80;
    f.width = fine ? 50.0 : 100.0;
    f.origin = -4000.0;
    // The centre of a 50 mm/s bin, a quarter into a 100 mm/s one.
    f.xOffset = 25.0;
    f.hitStart = 1;
    f.scale = 100.0;
    // -150 .. +100 mm/s, or -100 .. +100 mm/s.
    f.hideZeroBins = fine ? std::vector<int>{77, 78, 79, 80, 81} : std::vector<int>{39, 40};
    return f;
}

Functions::Prepared VelocityDistribution::prepareRun(const RunChoices &choices)
{
    return computeSet(false, 0.0, 1.0, choices);
}

Functions::Prepared VelocityDistribution::prepareInRange(double fromRatio, double toRatio, const RunChoices &choices)
{
    return computeSet(true, fromRatio, toRatio, choices);
}

Functions::Prepared VelocityDistribution::computeSet(bool selection, double fromRatio, double toRatio,
                                                     const RunChoices &choices)
{
    using namespace SuspensionTravel_NS;
    Histogram::Family f = family(choices.velocityFine);
    m_binWidth = f.width;
    const int count = std::min(Distributions::suspCount(m_runData), Channels);
    const bool suspensionType = choices.travelType == Suspension;

    // Suspensions whose series follows the travel type: the last of the mode's row.
    int followsType = -1;
    const RunMode mode = Distributions::runMode(m_runData);
    if (isBikeMode(mode))
        followsType = 1;
    else if (mode == RunMode::Quad)
        followsType = 2;
    else if (mode != RunMode::Car)
        followsType = -2; // no histogram for another run mode

    const SuspensionData &s = *m_runData->suspensionData();
    if (followsType == -2) {
        if (count > 0) {
            values(selection)[0] = QVector<double>(f.bins, 0.0);
            xAxes(selection)[0] = QVector<double>(f.bins, 0.0);
        }
        return {};
    }
    // A suspension beyond its mode's row (a third one of an MTB run) reads its own series.
    std::array<const SeriesVector *, Channels> sources{};
    for (int i = 0; i < count; ++i)
        sources[size_t(i)] = i == followsType && !suspensionType ? &s.wheelVelocity[size_t(i)] : &s.velocity[size_t(i)];
    // A velocity beyond the span (a wheel moving faster than 4000 mm/s) is in a bin too: as many
    // bins as it takes are added at both ends, so the span stays centred on 0; the whole run and
    // every selection of it share their bins.
    double reach = 0.0;
    for (int i = 0; i < count; ++i) {
        const Distributions::Peaks p = m_peaks.of(size_t(i), *sources[size_t(i)]);
        if (p.any())
            reach = std::max({reach, -p.lowest, p.highest});
    }
    const int nominal = f.bins;
    const double end = Histogram::rightEdge(f, nominal - 1);
    int extra = Distributions::binsBeyond(reach, end, f.width, MaxExtraBins * nominal / 2);
    // The edges are worked out in double: one more bin each side where the span still ends short.
    const auto covers = [&](int k) {
        Histogram::Family g = f;
        g.origin = f.origin - k * f.width;
        g.bins = nominal + 2 * k;
        return Histogram::leftEdge(g, 0) <= -reach && Histogram::rightEdge(g, g.bins - 1) >= reach;
    };
    if (extra > 0 && extra < MaxExtraBins * nominal / 2 && !covers(extra))
        ++extra;
    if (extra > 0) {
        f.origin -= extra * f.width;
        f.bins += 2 * extra;
        for (int &bin : f.hideZeroBins)
            bin += extra;
    }

    std::vector<Histogram::Job> jobs;
    for (int i = 0; i < count; ++i) {
        QVector<double> &out = values(selection)[size_t(i)];
        QVector<double> &x = xAxes(selection)[size_t(i)];
        const SeriesVector &series = *sources[size_t(i)];
        const qsizetype n = s.velocityTime[size_t(i)].size();
        const qsizetype limit = std::min<qsizetype>(series.size(), n);
        const Histogram::Range range = selection
            ? Histogram::clip(Histogram::indexAt(n, fromRatio), Histogram::indexAt(n, toRatio), limit)
            : Histogram::clip(0, limit, limit);
        jobs.push_back({series.constData(), range.from, range.to, &f, m_hideZero, &out, &x, &series});
    }
    return selection ? prepareJobs(jobs) : prepareRunJobs(jobs);
}
