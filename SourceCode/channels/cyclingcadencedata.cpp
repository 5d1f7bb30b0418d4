#include "channels/cyclingcadencedata.h"

#include "run/runcontroller.h"

CyclingCadenceData::CyclingCadenceData(RunData *parent)
    : OptionalSensorSeries(parent, RunController::Cadence, "Cycling cadence data received ")
{
}
