#include "channels/accelerometerdata.h"

#include "run/rundata.h"

AccelerometerData::AccelerometerData(RunData *parent)
    : QObject(parent)
    , m_runData(parent)
{
}

void AccelerometerData::startAccelerometerCalculations()
{
    Q_EMIT notifyFinishAccCalculation();
    m_runData->onFirstLayerTaskDone();
}
