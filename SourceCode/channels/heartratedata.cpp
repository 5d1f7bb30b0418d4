#include "channels/heartratedata.h"

#include "run/rundata.h"

HeartRateData::HeartRateData(RunData *parent)
    : QObject(parent)
    , m_runData(parent)
{
}

void HeartRateData::startHeartRateCalculations()
{
    m_runData->onFirstLayerTaskDone();
}

void HeartRateData::clear()
{
}
