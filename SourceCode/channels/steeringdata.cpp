#include "channels/steeringdata.h"

#include "run/rundata.h"

SteeringData::SteeringData(RunData *parent)
    : QObject(parent)
    , m_runData(parent)
{
}

void SteeringData::startSteeringCalculations()
{
    Q_EMIT notifyFinishSteeringCalculation();
    m_runData->onFirstLayerTaskDone();
}
