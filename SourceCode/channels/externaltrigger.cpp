#include "channels/externaltrigger.h"

#include "run/rundata.h"

ExternalTrigger::ExternalTrigger(RunData *parent)
    : QObject(parent)
    , m_runData(parent)
{
}

void ExternalTrigger::startExternalTriggerCalculations()
{
    m_runData->onSecondLayerTaskDone();
}

void ExternalTrigger::clear()
{
}
