/*
 * Ties the base class's channel copying to the run controller's cadence channel.
 */
#include "channels/cyclingcadencedata.h"

#include "runfile/runcontroller.h"

CyclingCadenceData::CyclingCadenceData(RunChannels *run, QObject *parent)
    : OptionalSensorSeries(run, parent, RunController::Cadence, "Cycling cadence data received ")
{
}
