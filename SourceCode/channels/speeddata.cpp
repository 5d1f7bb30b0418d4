#include "channels/speeddata.h"

#include "run/rundata.h"

SpeedData::SpeedData(RunData *parent)
    : QObject(parent)
    , m_runData(parent)
{
}

void SpeedData::startSpeedCalculations()
{
    Q_EMIT notifyFinishSpeedCalculation();
    m_runData->onFirstLayerTaskDone();
}
