#pragma once

#include "../tests/statistics/literalhistogram.h"

#include "channels/accelerometerdata.h"
#include "channels/brakesdata.h"
#include "channels/suspensiondata.h"
#include "core/cppuilogic.h"
#include "runfile/headerdatamanager.h"
#include "runfile/runcontroller.h"
#include "run/rundata.h"
#include "runfile/runheader.h"
#include "statistics/accelerationdistribution.h"
#include "statistics/brakesdistribution.h"
#include "statistics/gyrodistribution.h"
#include "statistics/histogram.h"
#include "statistics/positiondistribution.h"
#include "statistics/velocitydistribution.h"

#include <algorithm>
#include <vector>

// The histograms a selection change counts (position and velocity of each suspension, the
// brakes, the IMU accelerations and rates), for benchmarks that set the fast kernel against
// the literal counting rule of the tests.
namespace SelectionHistograms {

// One histogram of the selection set: a series, its range and its layout.
struct Job
{
    QVector<double> series; // shared; the doubles of a series held narrow
    qsizetype from;
    qsizetype to;
    Histogram::Family family;
};

inline Literal::Layout literalOf(const Histogram::Family &f)
{
    Literal::Layout l;
    l.bins = f.bins;
    l.width = f.width;
    l.origin = f.origin;
    l.xOffset = f.xOffset;
    l.hitStart = f.hitStart;
    l.scale = f.scale;
    l.hideZeroBins = f.hideZeroBins;
    l.rightEdgeFromLeft = f.rightEdgeFromLeft;
    return l;
}

// The set over the selection from..to (ratios of the whole run) of a run.
inline std::vector<Job> jobs(RunData *d, double from, double to)
{
    const CppUiLogic *ui = CppUiLogic::instance();
    const SuspensionData &s = *d->suspensionData();
    const AccelerometerData &a = *d->accelerometerData();
    std::vector<Job> jobs;
    const auto indexOf = [](qsizetype n, double ratio) { return int(double(n) * ratio); };
    const auto add = [&](const StoredSeries &series, qsizetype n, const Histogram::Family &f) {
        const qsizetype limit = std::min<qsizetype>(series.size(), n);
        const Histogram::Range range = Histogram::clip(indexOf(n, from), indexOf(n, to), limit);
        jobs.push_back({series.toVector(), range.from, range.to, f});
    };
    const int suspensions = std::min(ui->suspCount(), 4);
    for (int i = 0; i < suspensions; ++i) {
        add(s.travelPercent[size_t(i)], s.suspTime[size_t(i)].size(),
            PositionDistribution::family(ui->pDistMoreAccuracy(), ui->pDistMoreAccuracy() ? 1.0 : 5.0));
        add(s.velocity[size_t(i)], s.velocityTime[size_t(i)].size(),
            VelocityDistribution::family(ui->vDistMoreAccuracy()));
    }
    const BrakesData &b = *d->brakesData();
    for (int i = 0; i < d->controller()->count(RunController::BrakeCount); ++i)
        add(b.brakeChart(i), b.brakeChartTime(0).size(),
            BrakesDistribution::family(d->header()->headerData()->samplingMode()));
    for (const SeriesVector *axis : {&a.internalAccX(), &a.internalAccY(), &a.internalAccZ()})
        add(*axis, a.internalAccTime().size(), AccelerationDistribution::imuFamily(ui->accDistMoreAccuracy()));
    for (const SeriesVector *axis : {&a.internalGyroX(), &a.internalGyroY(), &a.internalGyroZ()})
        add(*axis, a.internalAccTime().size(), GyroDistribution::family(ui->gyroDistMoreAccuracy()));
    return jobs;
}

} // namespace SelectionHistograms
