#include "channels/suspensiondata.h"

#include "run/rundata.h"

SuspensionData::SuspensionData(RunData *parent)
    : QObject(parent)
    , m_runData(parent)
{
}

int SuspensionData::manualSusp1Min() const
{
    return m_manualSusp1Min;
}

int SuspensionData::manualSusp2Min() const
{
    return m_manualSusp2Min;
}

void SuspensionData::setManualMins(int susp1, int susp2)
{
    m_manualSusp1Min = susp1;
    m_manualSusp2Min = susp2;
    // Both are announced even when unchanged: listeners re-read the zero after a reset.
    Q_EMIT manualSusp1MinChanged();
    Q_EMIT manualSusp2MinChanged();
}

void SuspensionData::resetManualZeros()
{
    setManualMins(-1, -1);
}

void SuspensionData::startSuspensionCalculations()
{
    resetManualZeros();
    m_runData->onFirstLayerTaskDone();
}

void SuspensionData::onStartSuspCalculation(bool updateOnly)
{
    Q_EMIT notifyFinishSuspCalculation();
    if (!updateOnly)
        m_runData->onSecondLayerTaskDone();
}
