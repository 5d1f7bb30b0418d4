#include "channels/cyclingpowerdata.h"

#include "run/runcontroller.h"

CyclingPowerData::CyclingPowerData(RunChannels *run, QObject *parent)
    : OptionalSensorSeries(run, parent, RunController::CyclingPower, "Cycling power data received ")
{
}
