#pragma once

#include "channels/publishedvalue.h"
#include "core/functions.h"
#include "core/storedseries.h"

#include <QMutex>
#include <QObject>
#include <QVector>

#include <array>
#include <functional>
#include <memory>

class RunChannels;
class RunController;

// Everything one speed calculation produces, as one value.
struct SpeedValues
{
    using Series = SeriesVector;
    static constexpr int Slots = 4;

    std::array<Series, Slots> inputTime;
    // The store's counts; once computed, the filtered pulses (0 or 1) as small integers.
    std::array<StoredSeries, Slots> rawSpeed;
    std::array<Series, Slots> workTime;
    std::array<Series, Slots> workSpeed;
    std::array<Series, Slots> workDistance;
    std::array<Series, Slots> speedTime;
    std::array<Series, Slots> speed;
    std::array<Series, Slots> distance;
    QVector<double> totalDistance = QVector<double>(Slots, 0.0);
    QVector<double> meanSpeed = QVector<double>(Slots, 0.0);
    QVector<double> maxSpeed = QVector<double>(Slots, 0.0);
    QVector<double> wheelSize;
    QVector<double> wheelDiameter;
    // Per sensor: the samples [countedFrom, countedTo) whose speed a revolution measured; the
    // mean and the highest speed count only those. countedTo -1: every sample (the timing
    // device's recorded speed).
    QVector<int> countedFrom = QVector<int>(Slots, 0);
    QVector<int> countedTo = QVector<int>(Slots, -1);

    // Wheel sizes and diameters from the front wheel size of the run notes.
    void setWheelSizes(double frontWheelSize);
    // Every series from the reader's store, for sensorCount sensors.
    void calculate(const RunController &store, int sensorCount);
    // The range figures of the first sensorCount sensors over the ratios from..to of their
    // series: the distance, the mean and the highest speed (the other sensors' as this value
    // holds them).
    struct RangeFigures
    {
        int count = 0; // sensors read
        QVector<double> totalDistance;
        QVector<double> meanSpeed;
        QVector<double> maxSpeed;
    };
    RangeFigures rangeFigures(double from, double to, int sensorCount) const;

private:
    void meanMaxSpeed(double from, double to, int sensorCount);
    void distanceInRange(double from, double to, int sensorCount);
};

// Wheel-speed sensors: each pulse of the raw signal is one wheel revolution; the series are
// speed (km/h) and cumulative distance (m) per sensor, with totals, means and maxima. The
// timing device records the speed itself, which is copied.
//
// The calculation runs as a first-layer task and produces a SpeedValues value; the GUI thread
// takes it over into this object in one step and announces it. Only the GUI thread changes
// this object; another thread reads snapshot().
class SpeedData : public QObject, private SpeedValues
{
    Q_OBJECT
    Q_PROPERTY(bool sensorAvailable READ getSensorAvailable WRITE setSensorAvailable NOTIFY sensorAvailableChanged)

public:
    using Series = SeriesVector;
    static constexpr int SensorSlots = 4;

    explicit SpeedData(RunChannels *run, QObject *parent = nullptr);

    bool getSensorAvailable() const { return sensorAvailable; }
    void setSensorAvailable(bool available);

    // The range figures over the ratios from..to of each sensor's series: the distance
    // (getTotalDistance) and the mean and highest speed (getMeanSpeed, getMaxSpeed). One
    // computation: its value function is made on the GUI thread from shared copies of the
    // series, may run on any thread and writes nothing of this object; its task (a
    // Functions::Prepared) computes that value and takes it over on the GUI thread, where the
    // sensors the run lacks keep their figures. Functions::runNow runs the task and its
    // take-over at once.
    using SpeedValues::RangeFigures;
    std::function<RangeFigures()> rangeFiguresValue(double from, double to) const;
    Functions::Prepared prepareRangeFigures(double from, double to);

    // Wheel diameter in metres of a wheel size as entered.
    static double diameterOf(double wheelSize);
    // The samples [from, to) of a pulse scan whose speed a wheel revolution measured: those
    // before the first pulse end and after the last, when the run starts or ends within a
    // revolution's time of them (cut while the wheel turned), are not.
    struct Counted
    {
        int from = 0;
        int to = 0;
    };
    // Speed in km/h per sample of binarised pulses b against times t (n = the shorter length).
    // The interval up to the first pulse end that follows a pulse is no revolution (the run
    // may start anywhere in one): it reads 0, as does everything after the last pulse end.
    static Series pulseScan(const Series &b, const Series &t, double diameter, Counted *counted = nullptr);
    // Whether a distance series shows movement, sampled at about a hundred places.
    static bool showsMovement(const Series &distance);

    const Series &getWorkTime(int i) const { return workTime[size_t(i)]; }
    const Series &getWorkSpeed(int i) const { return workSpeed[size_t(i)]; }
    const Series &getWorkDistance(int i) const { return workDistance[size_t(i)]; }
    const Series &getSpeedTime(int i) const { return speedTime[size_t(i)]; }
    const Series &getSpeed(int i) const { return speed[size_t(i)]; }
    const Series &getDistance(int i) const { return distance[size_t(i)]; }
    const StoredSeries &getRawSpeed(int i) const { return rawSpeed[size_t(i)]; }
    const QVector<double> &getTotalDistance() const { return totalDistance; }
    const QVector<double> &getMeanSpeed() const { return meanSpeed; }
    const QVector<double> &getMaxSpeed() const { return maxSpeed; }
    const QVector<double> &getWheelSize() const { return wheelSize; }
    const QVector<double> &getWheelDiameter() const { return wheelDiameter; }

    // The first-layer task, on any thread: computes the value and returns the step that takes
    // it over on the GUI thread.
    std::function<void()> calculationPass();
    // The value of the last calculation, for a reader on any thread; never changed once
    // published.
    std::shared_ptr<const SpeedValues> snapshot() const;
    // Drops the series of the run read before, taken over and published: the next read's
    // passes start from nothing. GUI thread, while no pass of this object runs.
    void releaseSeries();

public Q_SLOTS:
    // The first-layer task, computed and taken over on the calling (GUI) thread.
    void startSpeedCalculations();
    void calculateWheelSize();

Q_SIGNALS:
    void sensorAvailableChanged();
    void notifyFinishSpeedCalculation();

private:
    int sensorCount() const;

    bool sensorAvailable = true;
    RunChannels *runData = nullptr;
    PublishedValue<SpeedValues> m_snapshot;
};
