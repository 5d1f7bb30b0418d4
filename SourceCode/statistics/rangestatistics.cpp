/*
 * Collects the statistics of a run as lists of prepared tasks and computes no figures itself,
 * apart from turning a ratio into a row. Channel figures come from the suspension, brakes and
 * accelerometer objects, histograms from the distribution objects. The caller runs the returned
 * pieces; flags decide which optional ones are in the list.
 */
#include "statistics/rangestatistics.h"

#include "channels/accelerometerdata.h"
#include "channels/brakesdata.h"
#include "channels/suspensiondata.h"
#include "statistics/accelerationdistribution.h"
#include "statistics/brakesdistribution.h"
#include "statistics/gyrodistribution.h"
#include "statistics/positiondistribution.h"
#include "statistics/pressuredistribution.h"
#include "statistics/speeddistribution.h"
#include "statistics/strokelength.h"
#include "statistics/velocitydistribution.h"

namespace RangeStatistics {

// With n = 1000, a ratio of 0.2504 gives 250 and a ratio of 1.2 gives 1000. The result can equal
// n, which works as an exclusive end but not as a sample index.
int indexAt(int n, double r)
{
    // The negated test also sends a NaN ratio to 0, and the upper bound is checked before the cast
    // because converting a double that does not fit an int is undefined.
    const double i = double(n) * r;
    if (!(i > 0.0))
        return 0;
    return i >= double(n) ? n : int(i);
}

QVector<Functions::Prepared> suspensionWork(SuspensionData *suspension, double from, double to, int travelType)
{
    if (!suspension)
        return {};
    return {suspension->prepareVelocityStats(from, to, travelType),
            suspension->prepareAccelerationStats(from, to, travelType)};
}

QVector<Functions::Prepared> brakesWork(BrakesData *brakes, int start, int end, bool averages)
{
    if (!brakes)
        return {};
    QVector<Functions::Prepared> pieces = {brakes->prepareUsageInRange(start, end)};
    if (averages)
        pieces.append(brakes->prepareStatsInRange(start, end));
    return pieces;
}

QVector<Functions::Prepared> imuWork(AccelerometerData *acc, double from, double to, bool internal, bool ext100g,
                                     bool ext200g)
{
    if (!acc)
        return {};
    QVector<Functions::Prepared> pieces;
    if (internal)
        pieces.append(acc->prepareImuAverages(from, to));
    // The external accelerometers only when one of their charts is shown.
    if (ext100g)
        pieces.append(acc->prepareExt100gAverages(from, to));
    if (ext200g)
        pieces.append(acc->prepareExt200gAverages(from, to));
    return pieces;
}

// The members of d used here are dereferenced unchecked, so they must be set; speed is not used,
// as it has no selection histogram. Stroke lengths take the velocity rows and the gyro shares the
// IMU rows, while velocity takes the fractions themselves.
QVector<Functions::Prepared> selectionDistributionWork(const Distributions &d, double from, double to,
                                                       const SelectionRows &rows, bool ext100g, bool ext200g,
                                                       const RunChoices &choices)
{
    AccelerationDistribution *acc = d.acceleration;
    QVector<Functions::Prepared> pieces = {
        d.position->prepareSelection(rows.position.first, rows.position.second, choices),
        d.velocity->prepareInRange(from, to, choices),
        d.strokeLength->prepareInRange(rows.velocity.first, rows.velocity.second, choices),
        d.brakes->prepareInRange(rows.brakes.first, rows.brakes.second),
        acc->prepareImuInRange(rows.imu.first, rows.imu.second, choices),
    };
    if (ext100g)
        pieces.append(acc->prepareExt100gInRange(choices));
    if (ext200g)
        pieces.append(acc->prepareExt200gInRange(choices));
    pieces.append(d.gyro->prepareInRange(rows.imu.first, rows.imu.second, choices));
    // The pressure view's selection series follow the selection too.
    pieces.append(d.pressure->prepareHistogram(rows.pressure.first, rows.pressure.second));
    return pieces;
}

// Needs every member of d that it uses to be set; pressure is not among them, so its whole-run
// histogram has to be requested separately.
QVector<Functions::Prepared> wholeRunDistributionWork(const Distributions &d, bool ext100g, bool ext200g,
                                                      const RunChoices &choices)
{
    AccelerationDistribution *acc = d.acceleration;
    QVector<Functions::Prepared> pieces = {
        d.position->prepareRun(choices),
        d.velocity->prepareRun(choices),
        d.speed->prepareGpsSpeedDistribution(),
        d.speed->prepareSensorSpeedDistribution(),
        d.brakes->prepareRun(),
        acc->prepareImu(choices),
        d.gyro->prepareRun(choices),
    };
    if (ext100g)
        pieces.append(acc->prepareExt100g(choices));
    if (ext200g)
        pieces.append(acc->prepareExt200g(choices));
    pieces.append(d.strokeLength->prepareRun(choices));
    return pieces;
}

} // namespace RangeStatistics
