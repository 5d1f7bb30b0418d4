#include "channels/cyclingpowerdata.h"

#include "run/runcontroller.h"

CyclingPowerData::CyclingPowerData(RunData *parent)
    : OptionalSensorSeries(parent, RunController::CyclingPower, "Cycling power data received ")
{
}
