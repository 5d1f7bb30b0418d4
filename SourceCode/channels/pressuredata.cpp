#include "channels/pressuredata.h"

#include "run/rundata.h"

PressureData::PressureData(RunData *parent)
    : QObject(parent)
    , m_runData(parent)
{
}

void PressureData::startPressureCalculations()
{
    Q_EMIT notifyFinishPressureCalculation();
    m_runData->onFirstLayerTaskDone();
}
