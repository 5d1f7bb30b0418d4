#include "channels/gpsdata.h"

#include "core/functions.h"
#include "channels/rangestatistics.h"
#include "core/relativerange.h"
#include "runfile/runcontroller.h"
#include "channels/runchannels.h"
#include "runfile/runinformations.h"

#include <QDebug>
#include <QMutexLocker>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {
// Speeds at or below this are standing still.
constexpr double MovingSpeed = 1.0;
// The horizontal run of track a slope is measured over: shorter steps divide the receiver's
// altitude noise by too little distance (or by none), so the rise is taken across at least this.
constexpr double SlopeRun = 10.0;
} // namespace

GpsData::GpsData(RunChannels *run, QObject *parent)
    : QObject(parent)
    , runData(run)
{
}

int GpsData::gpsSampleStep()
{
    return GpsValues::gpsSampleStep(*runData->controller());
}

int GpsValues::sampleStepOf(int deviceType, int fwVersion, double *scale)
{
    if (deviceType == RunInformations_NS::Zuroza) {
        *scale = 1e7;
        return 1;
    }
    switch (fwVersion) {
    case RunInformations_NS::V2_0:
        *scale = 1.0; // this generation stores degrees
        return 1000;
    case RunInformations_NS::V3_X:
        *scale = 1e7;
        return 50;
    default:
        *scale = 1e7;
        return 100;
    }
}

int GpsValues::gpsSampleStep(const RunController &store)
{
    const int step = sampleStepOf(store.deviceType(), store.fwVersion_E(), &coordinateScale);
    switch (step) {
    case 1:
        qDebug() << "Zuroza GPS loading - 1000Hz";
        break;
    case 1000:
        qDebug() << "v2.0 GPS loading - 1Hz";
        break;
    case 50:
        qDebug() << "v3.0 GPS loading - 20Hz";
        break;
    default:
        qDebug() << "v2.1 GPS loading - 10Hz";
        break;
    }
    return step;
}

QRectF GpsValues::trackBox(const RunStore &store, int deviceType, int fwVersion)
{
    double scale = 1e7;
    const int step = sampleStepOf(deviceType, fwVersion, &scale);
    const StoredSeries &storeLatitude = store.channel(RunController::Latitude);
    const StoredSeries &storeLongitude = store.channel(RunController::Longitude);
    const int n = std::min({store.channel(RunController::Time).size(), storeLatitude.size(), storeLongitude.size(),
                            store.channel(RunController::Altitude).size(),
                            store.channel(RunController::GpsSpeed).size()});
    // The same quotients as the calculation's, read at the track's samples but its first.
    const StoredSeries latitude = StoredSeries::quotient(storeLatitude, scale, n);
    const StoredSeries longitude = StoredSeries::quotient(storeLongitude, scale, n);
    double latMin = std::numeric_limits<double>::infinity();
    double latMax = -latMin;
    double lonMin = latMin;
    double lonMax = -latMin;
    for (int j = step; j < n; j += step) {
        const double lat = latitude.at(j);
        const double lon = longitude.at(j);
        latMin = lat < latMin ? lat : latMin;
        latMax = lat > latMax ? lat : latMax;
        lonMin = lon < lonMin ? lon : lonMin;
        lonMax = lon > lonMax ? lon : lonMax;
    }
    if (!(latMin <= latMax) || !(lonMin <= lonMax))
        return QRectF();
    return QRectF(lonMin, latMax, lonMax - lonMin, latMin - latMax);
}

std::function<void()> GpsData::calculationPass()
{
    qDebug().nospace() << "GPS data received " << QThread::currentThreadId();
    auto values = std::make_shared<GpsValues>();
    values->calculate(*runData->controller());
    m_snapshot.set(values);
    return [this, values] {
        static_cast<GpsValues &>(*this) = *values;
        Q_EMIT notifyReceivedGpsData();
        Q_EMIT notifyFinishGPSCalculation();
    };
}

std::shared_ptr<const GpsValues> GpsData::snapshot() const
{
    return m_snapshot.get();
}

void GpsData::startGpsCalculations()
{
    calculationPass()();
}

void GpsValues::calculate(const RunController &store)
{
    fullAltitude.clear();
    for (Series *series : {&fullTime, &fullSpeed, &fullSteepness, &fullDistance, &time, &latitude,
                           &longitude, &altitude, &speed, &steepness, &distance, &rangeDistance})
        Functions::clearSeries(*series);

    const RunController *controller = &store;
    fullTime = controller->channel(RunController::Time).doublesVector();
    const StoredSeries &storeLatitude = controller->channel(RunController::Latitude);
    const StoredSeries &storeLongitude = controller->channel(RunController::Longitude);
    const StoredSeries &storeAltitude = controller->channel(RunController::Altitude);
    fullSpeed = controller->channel(RunController::GpsSpeed).toSeries();
    // Every record carries all five values; a run without GPS channels has no track.
    const int n = std::min({fullTime.size(), storeLatitude.size(), storeLongitude.size(), storeAltitude.size(),
                            fullSpeed.size()});
    // Read in place, as the unit recorded it.
    fullAltitude = storeAltitude.head(n);
    for (Series *series : {&fullTime, &fullSpeed}) {
        if (series->size() != n) // resizing to the same size would copy the shared channel
            series->resize(n);
    }

    const int step = gpsSampleStep(store);
    // Degrees: the store's integer coordinates divided on reading.
    fullLatitude = StoredSeries::quotient(storeLatitude, coordinateScale, n);
    fullLongitude = StoredSeries::quotient(storeLongitude, coordinateScale, n);

    totalDistance = cumulativeDistance(0.0, 1.0, &fullDistance);
    rangeFrom = 0.0;
    rangeTo = 1.0;
    rangeDistance = fullDistance;
    rangeDistanceBuilt = true;

    sampleStep = step;
    if (step == 1) {
        // A receiver at the sampling rate: the track is the full-rate series themselves.
        time = fullTime;
        latitude = fullLatitude.toSeries();
        longitude = fullLongitude.toSeries();
        altitude = fullAltitude.toSeries();
        speed = fullSpeed;
        distance = fullDistance;
    } else {
        for (int j = 0; j < n; j += step) {
            time.append(fullTime.at(j));
            latitude.append(fullLatitude.at(j));
            longitude.append(fullLongitude.at(j));
            altitude.append(fullAltitude.at(j));
            speed.append(fullSpeed.at(j));
            distance.append(fullDistance.at(j));
        }
    }
    speedStatsInRange(0.0, 1.0);
    computeSteepness();
    movingTimeInRange(0.0, 1.0);
}

double GpsValues::cumulativeDistance(double from, double to, Series *out) const
{
    Functions::clearSeries(*out);
    const int n = fullTime.size();
    // Each step needs the sample before it.
    const long long first = std::max(RelativeRange::of(n, from, to).start, 1LL);
    // The steps end before n * to, which is at most one sample past the range's end.
    const long long steps = std::min<long long>(n, RelativeRange::of(n, from, to).end + 1) - first;
    out->reserve(int(std::max(steps, 0LL)) + 1);
    out->append(0.0);
    double total = 0.0;
    for (long long k = first; k < n && double(k) < n * to; ++k) {
        total += (fullTime.at(int(k)) - fullTime.at(int(k - 1))) * fullSpeed.at(int(k)) / 3.6;
        out->append(total);
    }
    return total;
}

void GpsValues::distanceInRange(double from, double to)
{
    // The steps of cumulativeDistance, summed in the same order, without the series: a
    // selection asks for the figure only.
    const int n = fullTime.size();
    double total = 0.0;
    for (long long k = std::max(RelativeRange::of(n, from, to).start, 1LL); k < n && double(k) < n * to; ++k)
        total += (fullTime.at(int(k)) - fullTime.at(int(k - 1))) * fullSpeed.at(int(k)) / 3.6;
    totalDistance = total;
    rangeFrom = from;
    rangeTo = to;
    rangeDistance = Series(); // released: the figure is what a selection reads
    rangeDistanceBuilt = false;
}

const GpsValues::Series &GpsValues::rangeDistanceSeries() const
{
    if (!rangeDistanceBuilt) {
        cumulativeDistance(rangeFrom, rangeTo, &rangeDistance);
        rangeDistanceBuilt = true;
    }
    return rangeDistance;
}

GpsValues::RangeFigures GpsValues::rangeFigures(double from, double to) const
{
    // The range functions run on a copy, which shares the series.
    GpsValues work = *this;
    work.distanceInRange(from, to);
    work.speedStatsInRange(from, to);
    work.movingTimeInRange(from, to);
    RangeFigures f;
    f.from = from;
    f.to = to;
    f.totalDistance = work.totalDistance;
    f.meanSpeed = work.meanSpeed;
    f.maxSpeed = work.maxSpeed;
    f.movingTime = work.movingTime;
    return f;
}

void GpsValues::takeRangeFigures(const RangeFigures &figures)
{
    totalDistance = figures.totalDistance;
    meanSpeed = figures.meanSpeed;
    maxSpeed = figures.maxSpeed;
    movingTime = figures.movingTime;
    // The cumulative series of the range is built when it is read.
    rangeFrom = figures.from;
    rangeTo = figures.to;
    rangeDistance = Series();
    rangeDistanceBuilt = false;
}

std::function<GpsValues::RangeFigures()> GpsData::rangeFiguresValue(double from, double to) const
{
    // A shared copy of every series: the computation reads nothing the GUI thread may change.
    auto values = std::make_shared<const GpsValues>(static_cast<const GpsValues &>(*this));
    return [values, from, to] { return values->rangeFigures(from, to); };
}

Functions::Prepared GpsData::prepareRangeFigures(double from, double to)
{
    return Functions::takingOver(rangeFiguresValue(from, to),
                                 [this](const RangeFigures &figures) { takeRangeFigures(figures); });
}

void GpsValues::speedStatsInRange(double from, double to)
{
    const RangeStatistics::MeanMax stats = RangeStatistics::meanAndPositiveMax(speed, from, to);
    meanSpeed = stats.mean;
    maxSpeed = stats.max;
}

void GpsValues::movingTimeInRange(double from, double to)
{
    movingTime = 0.0;
    const int n = std::min(time.size(), speed.size());
    for (long long k = std::max(RelativeRange::of(n, from, to).start, 1LL); k < n && double(k) < n * to; ++k) {
        // An interval moves when the speed at its start is above walking noise.
        if (speed.at(int(k - 1)) > MovingSpeed)
            movingTime += time.at(int(k)) - time.at(int(k - 1));
    }
}

void GpsValues::computeSteepness()
{
    steepness.clear();
    const int m = std::min({time.size(), speed.size(), altitude.size()});
    // Horizontal distance from the first point, step by step; a step that does not move
    // forward (standing, a NaN speed, time going back) adds nothing.
    std::vector<double> along(size_t(std::max(m, 1)), 0.0);
    for (int k = 1; k < m; ++k) {
        const double d = (time.at(k) - time.at(k - 1)) * speed.at(k) / 3.6;
        along[size_t(k)] = along[size_t(k - 1)] + (d > 0.0 && std::isfinite(d) ? d : 0.0);
    }
    // Each point holds the rise over the last SlopeRun metres of track that end at it. The
    // points before the first such run share that first run's slope; a track shorter than it
    // has the slope of the whole track; one that never moves has none (0).
    const double total = m > 0 ? along[size_t(m - 1)] : 0.0;
    const auto slope = [&](int from, int to) {
        const double run = along[size_t(to)] - along[size_t(from)];
        const double rise = altitude.at(to) - altitude.at(from);
        return run > 0.0 && std::isfinite(rise) ? 100.0 * rise / run : 0.0;
    };
    int firstEnd = m - 1; // the first point a whole run of track ends at
    for (int k = 0; k < m; ++k) {
        if (along[size_t(k)] >= SlopeRun) {
            firstEnd = k;
            break;
        }
    }
    int start = 0; // the last point at least SlopeRun behind the current one
    for (int k = 0; k < m; ++k) {
        if (total < SlopeRun || k <= firstEnd) {
            steepness.append(m > 1 ? slope(0, total < SlopeRun ? m - 1 : firstEnd) : 0.0);
            continue;
        }
        while (start + 1 < k && along[size_t(k)] - along[size_t(start + 1)] >= SlopeRun)
            ++start;
        steepness.append(slope(start, k));
    }
    if (steepness.isEmpty())
        steepness.append(0.0);

    if (sampleStep == 1 && steepness.size() == fullTime.size()) {
        // Every sample starts a step: the full-rate profile is the track's own.
        fullSteepness = steepness;
        return;
    }
    fullSteepness.clear();
    fullSteepness.reserve(fullTime.size());
    double value = 0.0;
    int next = 0;
    for (int s = 0; s < fullTime.size(); ++s) {
        if (sampleStep > 0 && s % sampleStep == 0 && next < steepness.size())
            value = steepness.at(next++);
        fullSteepness.append(value);
    }
}

void GpsData::releaseSeries()
{
    m_snapshot.release();
    static_cast<GpsValues &>(*this) = GpsValues();
}
