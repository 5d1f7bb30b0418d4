#include "channels/cyclingcadencedata.h"

#include "run/rundata.h"

CyclingCadenceData::CyclingCadenceData(RunData *parent)
    : QObject(parent)
    , m_runData(parent)
{
}

void CyclingCadenceData::startCyclingCadenceCalculations()
{
    m_runData->onFirstLayerTaskDone();
}

void CyclingCadenceData::clear()
{
}
