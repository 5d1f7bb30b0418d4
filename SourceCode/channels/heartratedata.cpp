#include "channels/heartratedata.h"

#include "run/runcontroller.h"

HeartRateData::HeartRateData(RunData *parent)
    : OptionalSensorSeries(parent, RunController::HeartRate, "Hear Rate data received ")
{
}
