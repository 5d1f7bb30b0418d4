/*
 * Gives the shared vehicle decoder a constant car layout, leaving only the suspension count and
 * the preset to be set here.
 */
#include "run/runmode_car.h"

#include "core/chartsvisibmgr.h"
#include "run/readfacts.h"
#include "run/runcontroller.h"
#include "run/runread.h"

namespace {
using C = RunController;
// The second list's four consecutive ids, Suspension1 to Suspension1 + 3, must agree with the
// count of 4 set in the constructor and the flags Susp1 to Susp4.
const VehicleLayout CarLayout{
    "Telemetry V2 loading - CAR Mode",
    "Telemetry V3 loading - CAR Mode",
    false,
    {C::Suspension1 + 2, C::Suspension1 + 3, 0},
    true,
    {C::Suspension1, C::Suspension1 + 1, C::Suspension1 + 2, C::Suspension1 + 3, 0, 0, 0, 0},
    {ChartsVisibMgr::InternalImu, ChartsVisibMgr::InternalGPS, ChartsVisibMgr::Susp1, ChartsVisibMgr::Susp2, ChartsVisibMgr::Susp3, ChartsVisibMgr::Susp4},
};
} // namespace

RunMode_Car::RunMode_Car(RunStream *stream, RunController *controller)
    : VehicleRunMode(stream, controller, CarLayout)
{
    // The setter names the four corners only when the count changes.
    setSuspCount(4);
}

void RunMode_Car::applyPreset()
{
    read->presetCar();
}
