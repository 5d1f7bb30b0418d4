#include "channels/cyclingpowerdata.h"

#include "run/rundata.h"

CyclingPowerData::CyclingPowerData(RunData *parent)
    : QObject(parent)
    , m_runData(parent)
{
}

void CyclingPowerData::startCyclingPowerCalculations()
{
    m_runData->onFirstLayerTaskDone();
}

void CyclingPowerData::clear()
{
}
