#pragma once

#include <QObject>
#include <QVector>

#include <array>

class RunData;

// Steering sensors: the angle in degrees, centred on the middle of the range the sensor
// covered during the run and scaled so that its ends read -90 and +90, and the angular
// velocity in degrees per second.
class SteeringData : public QObject
{
    Q_OBJECT

public:
    using Series = QVector<double>;
    static constexpr int SensorSlots = 4;

    explicit SteeringData(RunData *parent);

    // Angle of each sample of a filtered series.
    static Series angles(const Series &filtered);
    // Forward difference per sample, 0 where two times are equal and at the last sample.
    static Series velocity(const Series &angle, const Series &time);

    // Input i after its smoothing, before the conversion to degrees.
    const Series &getRawSteering(int i) const { return rawSteering[size_t(i)]; }
    const Series &getSteeringTime(int i) const { return steeringTime[size_t(i)]; }
    const Series &getSteering(int i) const { return steering[size_t(i)]; }
    const Series &getSteeringVelocity(int i) const { return steeringVelocity[size_t(i)]; }

public Q_SLOTS:
    void startSteeringCalculations();

Q_SIGNALS:
    void notifyFinishSteeringCalculation();

private:
    RunData *runData = nullptr;
    std::array<Series, SensorSlots> inputTime;
    std::array<Series, SensorSlots> rawSteering;
    std::array<Series, SensorSlots> steeringTime;
    std::array<Series, SensorSlots> steering;
    std::array<Series, SensorSlots> steeringVelocity;
};
