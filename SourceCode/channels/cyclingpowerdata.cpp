/*
 * Hands the run controller's cycling power channel to the base class's copying.
 */
#include "channels/cyclingpowerdata.h"

#include "runfile/runcontroller.h"

CyclingPowerData::CyclingPowerData(RunChannels *run, QObject *parent)
    : OptionalSensorSeries(run, parent, RunController::CyclingPower, "Cycling power data received ")
{
}
