#pragma once

#include "channels/publishedvalue.h"
#include "core/functions.h"
#include "core/storedseries.h"

#include <QMutex>
#include <QObject>
#include <QRectF>
#include <QVector>

#include <functional>
#include <memory>

class RunChannels;
class RunController;
class RunStore;

// Everything one GPS calculation produces, with the range functions over it, as one value.
struct GpsValues
{
    using Series = SeriesVector;

    // Every series from the reader's store.
    void calculate(const RunController &store);
    // Picks the decimation step and sets the coordinate scale of the store's run.
    int gpsSampleStep(const RunController &store);
    // The decimation step of a run of that device and firmware generation, with the divisor of
    // its stored coordinates into degrees.
    static int sampleStepOf(int deviceType, int fwVersion, double *scale);
    // The box of the track the calculation would make of a store of that device and
    // generation, as the run's table model gives it (x longitude, y latitude, from the top;
    // the first fix left out); a null box when the track has no two fixes.
    static QRectF trackBox(const RunStore &store, int deviceType, int fwVersion);
    const Series &rangeDistanceSeries() const;
    // The range figures over the ratios from..to, and the range they describe: the distance
    // (totalDistance; rangeDistance, the cumulative series of that range, is built when it is
    // read, and the whole-run fullDistance stays as the calculation computed it), the mean
    // and highest speed and the moving time.
    struct RangeFigures
    {
        double from = 0.0;
        double to = 1.0;
        double totalDistance = 0.0;
        double meanSpeed = 0.0;
        double maxSpeed = 0.0;
        double movingTime = 0.0;
    };
    RangeFigures rangeFigures(double from, double to) const;
    void takeRangeFigures(const RangeFigures &figures);
    void computeSteepness();
    // Cumulative distance of the range into out (starting with 0); returns the total.
    double cumulativeDistance(double from, double to, Series *out) const;

    int sampleStep = 0;
    Series fullTime;
    // Degrees, the store's coordinates divided on reading.
    StoredSeries fullLatitude;
    StoredSeries fullLongitude;
    StoredSeries fullAltitude;
    Series fullSpeed;
    Series fullSteepness;
    Series fullDistance;
    Series time;
    Series latitude;
    Series longitude;
    Series altitude;
    Series speed;
    Series steepness;
    Series distance;
    double totalDistance = 0.0;
    double meanSpeed = 0.0;
    double maxSpeed = 0.0;
    double movingTime = 0.0;
    double coordinateScale = 1e7;

private:
    // The range figures, each into its member.
    void distanceInRange(double from, double to);
    void speedStatsInRange(double from, double to);
    void movingTimeInRange(double from, double to);

    // The range of the last range figures, and its cumulative series once read.
    double rangeFrom = 0.0;
    double rangeTo = 1.0;
    mutable bool rangeDistanceBuilt = true;
    mutable Series rangeDistance;
};

// GPS channels of a run: coordinates in degrees, cumulative distance, a track decimated to
// the receiver's own rate, a steepness profile and the run's speed, distance and moving-time
// figures. Full-rate series have one value per store sample.
//
// The calculation runs as a first-layer task and produces a GpsValues value; the GUI thread
// takes it over into this object in one step and announces it. Only the GUI thread changes
// this object; another thread reads snapshot().
class GpsData : public QObject, private GpsValues
{
    Q_OBJECT

public:
    using Series = SeriesVector;

    explicit GpsData(RunChannels *run, QObject *parent = nullptr);

    // Picks the decimation step and sets the coordinate scale of the run read last.
    int gpsSampleStep();
    using GpsValues::computeSteepness;
    using GpsValues::RangeFigures;
    // The range figures over the ratios from..to of the run: the distance (getTotalDistance,
    // getRangeDistance), the mean and highest speed and the moving time. One computation: its
    // value function is made on the GUI thread from shared copies of the series, may run on
    // any thread and writes nothing of this object; its task (a Functions::Prepared) computes
    // that value and takes it over on the GUI thread. Functions::runNow runs the task and its
    // take-over at once.
    std::function<RangeFigures()> rangeFiguresValue(double from, double to) const;
    Functions::Prepared prepareRangeFigures(double from, double to);

    // The first-layer task, on any thread: computes the value and returns the step that takes
    // it over on the GUI thread.
    std::function<void()> calculationPass();
    // The value of the last calculation, for a reader on any thread; never changed once
    // published.
    std::shared_ptr<const GpsValues> snapshot() const;
    // Drops the series of the run read before, taken over and published: the next read's
    // passes start from nothing. GUI thread, while no pass of this object runs.
    void releaseSeries();

    int getSampleStep() const { return sampleStep; }
    double getCoordinateScale() const { return coordinateScale; }
    const Series &getFullTime() const { return fullTime; }
    const StoredSeries &getFullLatitude() const { return fullLatitude; }
    const StoredSeries &getFullLongitude() const { return fullLongitude; }
    const StoredSeries &getFullAltitude() const { return fullAltitude; }
    const Series &getFullSpeed() const { return fullSpeed; }
    const Series &getFullSteepness() const { return fullSteepness; }
    const Series &getFullDistance() const { return fullDistance; }
    const Series &getRangeDistance() const { return rangeDistanceSeries(); }
    const Series &getTime() const { return time; }
    const Series &getLatitude() const { return latitude; }
    const Series &getLongitude() const { return longitude; }
    const Series &getAltitude() const { return altitude; }
    const Series &getSpeed() const { return speed; }
    const Series &getSteepness() const { return steepness; }
    const Series &getDistance() const { return distance; }
    double getTotalDistance() const { return totalDistance; }
    double getMeanSpeed() const { return meanSpeed; }
    double getMaxSpeed() const { return maxSpeed; }
    double getMovingTime() const { return movingTime; }

public Q_SLOTS:
    // The first-layer task, computed and taken over on the calling (GUI) thread.
    void startGpsCalculations();

Q_SIGNALS:
    void notifyReceivedGpsData();
    void notifyFinishGPSCalculation();

private:
    RunChannels *runData = nullptr;
    PublishedValue<GpsValues> m_snapshot;
};
