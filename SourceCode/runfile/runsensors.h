#pragma once

#include <bitset>

// Which sensors and derived channels a run carries, as its decoder found them: a plain value of
// the read. What the views show of it is decided above the reader (charts/chartflags.h).
struct RunSensors
{
    // One entry per sensor; the sensors of a family are consecutive (the first plus an index).
    enum Sensor {
        InternalImu,
        Gps,
        Suspension1, Suspension2, Suspension3, Suspension4,
        Brake1, Brake2, Brake3, Brake4,
        WheelSpeed1, WheelSpeed2, WheelSpeed3, WheelSpeed4,
        Steering1, Steering2, Steering3, Steering4,
        ExtImu1, ExtImu2, ExtImu3, ExtImu4,
        Pressure1, Pressure2, Pressure3, Pressure4,
        ExtAcc100g1, // .. 8
        ExtAcc200g1 = ExtAcc100g1 + 8, // .. 8
        LeanAngle = ExtAcc200g1 + 8, // the lean angle computed from a bike's IMU
        HeartRate,
        CyclingPower,
        Cadence,
        SensorCount,
    };

    // False until a decoder starts the set: a converted file says nothing of its sensors.
    bool known = false;

    // What a decoder starts from before it marks what its run carries: the internal IMU, the
    // GPS, suspensions 1-2, brake 1 and wheel speed 1 for the ordinary loaders (none of them for
    // the self-describing PRO data section).
    static RunSensors atRunStart(bool ordinaryLoader)
    {
        RunSensors sensors;
        sensors.known = true;
        for (Sensor base : {InternalImu, Gps, Suspension1, Suspension2, Brake1, WheelSpeed1})
            sensors.mark(base, ordinaryLoader);
        return sensors;
    }

    void mark(Sensor sensor, bool present = true)
    {
        if (sensor >= 0 && sensor < SensorCount)
            m_present.set(size_t(sensor), present);
    }
    // Only the first `count` sensors of the family starting at `first` (of `size`) stay.
    void keepFirst(Sensor first, int size, int count)
    {
        for (int i = count < 0 ? 0 : count; i < size; ++i)
            mark(Sensor(first + i), false);
    }
    bool has(Sensor sensor) const { return sensor >= 0 && sensor < SensorCount && m_present.test(size_t(sensor)); }

    bool operator==(const RunSensors &other) const { return known == other.known && m_present == other.m_present; }
    bool operator!=(const RunSensors &other) const { return !(*this == other); }

private:
    std::bitset<SensorCount> m_present;
};
