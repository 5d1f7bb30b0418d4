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

void BrakesData::setSensorKind(int brake, const QString &kind)
{
    if (brake >= 1 && brake <= 4)
        m_sensorKinds[brake - 1] = kind;
}

QString BrakesData::sensorKind(int brake) const
{
    return brake >= 1 && brake <= 4 ? m_sensorKinds[brake - 1] : QString();
}
