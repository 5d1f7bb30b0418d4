#pragma once

#include <QObject>
#include <QRecursiveMutex>
#include <QVector>

#include <array>

class RunData;

// Wheel-speed sensors: each pulse of the raw signal is one wheel revolution; the series are
// speed (km/h) and cumulative distance (m) per sensor, with totals, means and maxima. The
// timing device records the speed itself, which is copied.
class SpeedData : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool sensorAvailable READ getSensorAvailable WRITE setSensorAvailable NOTIFY sensorAvailableChanged)

public:
    using Series = QVector<double>;
    static constexpr int SensorSlots = 4;

    explicit SpeedData(RunData *parent);

    bool getSensorAvailable() const { return sensorAvailable; }
    void setSensorAvailable(bool available);

    void distanceInRange(double from, double to);
    void meanMaxSpeedInRange(double from, double to);

    // Wheel diameter in metres of a wheel size as entered.
    static double diameterOf(double wheelSize);
    // Speed in km/h per sample of binarised pulses b against times t (n = the shorter length).
    static Series pulseScan(const Series &b, const Series &t, double diameter);
    // Whether a distance series shows movement, sampled at about a hundred places.
    static bool showsMovement(const Series &distance);

    const Series &getWorkTime(int i) const { return workTime[size_t(i)]; }
    const Series &getWorkSpeed(int i) const { return workSpeed[size_t(i)]; }
    const Series &getWorkDistance(int i) const { return workDistance[size_t(i)]; }
    const Series &getSpeedTime(int i) const { return speedTime[size_t(i)]; }
    const Series &getSpeed(int i) const { return speed[size_t(i)]; }
    const Series &getDistance(int i) const { return distance[size_t(i)]; }
    const Series &getRawSpeed(int i) const { return rawSpeed[size_t(i)]; }
    const Series &getTotalDistance() const { return totalDistance; }
    const Series &getMeanSpeed() const { return meanSpeed; }
    const Series &getMaxSpeed() const { return maxSpeed; }
    const Series &getWheelSize() const { return wheelSize; }
    const Series &getWheelDiameter() const { return wheelDiameter; }

public Q_SLOTS:
    void startSpeedCalculations();
    void calculateWheelSize();

Q_SIGNALS:
    void sensorAvailableChanged();
    void notifyFinishSpeedCalculation();

private:
    int sensorCount() const;

    bool sensorAvailable = true;
    RunData *runData = nullptr;
    std::array<Series, SensorSlots> inputTime;
    std::array<Series, SensorSlots> rawSpeed;
    std::array<Series, SensorSlots> workTime;
    std::array<Series, SensorSlots> workSpeed;
    std::array<Series, SensorSlots> workDistance;
    std::array<Series, SensorSlots> speedTime;
    std::array<Series, SensorSlots> speed;
    std::array<Series, SensorSlots> distance;
    Series totalDistance = Series(SensorSlots, 0.0);
    Series meanSpeed = Series(SensorSlots, 0.0);
    Series maxSpeed = Series(SensorSlots, 0.0);
    Series wheelSize;
    Series wheelDiameter;
    // Held by the calculation task while it writes the series (it computes its whole-run
    // figures through the range functions) and by the range functions while they read them.
    mutable QRecursiveMutex m_seriesMutex;
};
