/*
 * Decodes car runs by giving VehicleRunMode a layout with four suspensions and, through
 * applyPreset, the car preset; the decoding itself is left to the base class.
 */
#include "runfile/runmode_car.h"

#include "runfile/readfacts.h"
#include "runfile/readhost.h"
#include "runfile/runread.h"

namespace {
using C = ReadHost;
using S = RunSensors;
// In the row of eight, CH1 to CH4 feed one suspension each and 0 leaves an input unwired.
const VehicleLayout CarLayout{
    "Telemetry V2 loading - CAR Mode",
    "Telemetry V3 loading - CAR Mode",
    false,
    {C::Suspension1 + 2, C::Suspension1 + 3, 0},
    true,
    {C::Suspension1, C::Suspension1 + 1, C::Suspension1 + 2, C::Suspension1 + 3, 0, 0, 0, 0},
    {S::InternalImu, S::Gps, S::Suspension1, S::Suspension2, S::Suspension3, S::Suspension4},
};
} // namespace

RunMode_Car::RunMode_Car(RunStream *stream, ReadHost *controller)
    : VehicleRunMode(stream, controller, CarLayout)
{
    // The setter names the four corners only when the count changes.
    setSuspCount(4);
}

void RunMode_Car::applyPreset()
{
    read->presetCar();
}
