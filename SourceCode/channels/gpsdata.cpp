#include "channels/gpsdata.h"

#include "run/rundata.h"

GpsData::GpsData(RunData *parent)
    : QObject(parent)
    , m_runData(parent)
{
}

void GpsData::startGpsCalculations()
{
    Q_EMIT notifyReceivedGpsData();
    Q_EMIT notifyFinishGPSCalculation();
    m_runData->onFirstLayerTaskDone();
}
