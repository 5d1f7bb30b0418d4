#pragma once

#include <QObject>
#include <QRecursiveMutex>
#include <QVector>

class RunData;

// GPS channels of a run: coordinates in degrees, cumulative distance, a track decimated to
// the receiver's own rate, a steepness profile and the run's speed, distance and moving-time
// figures. Full-rate series have one value per store sample.
class GpsData : public QObject
{
    Q_OBJECT

public:
    using Series = QVector<double>;

    explicit GpsData(RunData *parent);

    // Picks the decimation step and sets the coordinate scale of the run read last.
    int gpsSampleStep();
    // Distance over a relative range into rangeDistance and totalDistance; the whole-run
    // fullDistance stays as the start slot computed it.
    void distanceInRange(double from, double to);
    void speedStatsInRange(double from, double to);
    void movingTimeInRange(double from, double to);
    void computeSteepness();

    int getSampleStep() const { return sampleStep; }
    double getCoordinateScale() const { return coordinateScale; }
    const Series &getFullTime() const { return fullTime; }
    const Series &getFullLatitude() const { return fullLatitude; }
    const Series &getFullLongitude() const { return fullLongitude; }
    const Series &getFullAltitude() const { return fullAltitude; }
    const Series &getFullSpeed() const { return fullSpeed; }
    const Series &getFullSteepness() const { return fullSteepness; }
    const Series &getFullDistance() const { return fullDistance; }
    const Series &getRangeDistance() const { return rangeDistance; }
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
    void startGpsCalculations();

Q_SIGNALS:
    void notifyReceivedGpsData();
    void notifyFinishGPSCalculation();

private:
    // Cumulative distance of the range into out (starting with 0); returns the total.
    double cumulativeDistance(double from, double to, Series *out) const;

    int sampleStep = 0;
    Series fullTime;
    Series fullLatitude;
    Series fullLongitude;
    Series fullAltitude;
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
    RunData *runData = nullptr;
    double coordinateScale = 1e7;
    Series rangeDistance;
    // Held by the calculation task while it writes the series (it computes its whole-run
    // figures through the range functions) and by the range functions while they read them.
    mutable QRecursiveMutex m_seriesMutex;
};
