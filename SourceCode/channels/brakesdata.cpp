#include "channels/brakesdata.h"

#include "run/rundata.h"

BrakesData::BrakesData(RunData *parent)
    : QObject(parent)
    , m_runData(parent)
{
}

void BrakesData::startBrakesCalculations()
{
    m_runData->onFirstLayerTaskDone();
}

void BrakesData::onStartBrakesCalculations()
{
    Q_EMIT notifyFinishBrakesCalculation();
    m_runData->onSecondLayerTaskDone();
}
