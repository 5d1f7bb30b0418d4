/*
 * Turns the sensors of a run into chart flags through one table of paired ranges. A flag outside
 * the table keeps the value flags{} gives it.
 */
#include "charts/chartflags.h"

namespace {
using F = ChartsVisibMgr;
using S = RunSensors;

// A family of sensors and the flags of its charts, member by member.
struct Family
{
    S::Sensor first;
    F::Flag firstFlag;
    int count;
};

// Both enums must number a family's members consecutively and in the same order: count 4 pairs
// Suspension1 + 0 to + 3 with Susp1 + 0 to + 3.
constexpr Family Families[] = {
    {S::InternalImu, F::InternalImu, 1}, {S::Gps, F::InternalGPS, 1},
    {S::Suspension1, F::Susp1, 4},       {S::Brake1, F::Brake1, 4},
    {S::WheelSpeed1, F::Speed1, 4},      {S::Steering1, F::Steering1, 4},
    {S::ExtImu1, F::ExtImu1, 4},         {S::Pressure1, F::Pressure1, 4},
    {S::ExtAcc100g1, F::ExtAcc100g1, 8}, {S::ExtAcc200g1, F::ExtAcc200g1, 8},
    {S::LeanAngle, F::LeaningAngle, 1},  {S::HeartRate, F::HeartRate, 1},
    {S::CyclingPower, F::CyclingPower, 1}, {S::Cadence, F::CyclingCadence, 1},
};
} // namespace

ChartsVisibMgr::Flags ChartFlags::forSensors(const RunSensors &sensors)
{
    ChartsVisibMgr::Flags flags{};
    for (const Family &family : Families) {
        for (int i = 0; i < family.count; ++i)
            flags[size_t(family.firstFlag + i)] = sensors.has(S::Sensor(family.first + i));
    }
    return flags;
}
