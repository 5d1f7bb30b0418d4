/*
 * Binds the shared sensor-series code to the store's heart-rate channel.
 */
#include "channels/heartratedata.h"

#include "runfile/runcontroller.h"

HeartRateData::HeartRateData(RunChannels *run, QObject *parent)
    : OptionalSensorSeries(run, parent, RunController::HeartRate, "Hear Rate data received ")
{
}
