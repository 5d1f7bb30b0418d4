#include "run/suspwheelsectiondata.h"

#include "run/notesdatamanager.h"

QMutex &SuspWheelSectionData::lockOf(QObject *parent, QMutex &own)
{
    auto *model = qobject_cast<NotesDataManager *>(parent);
    return model ? model->m_lock : own;
}

SuspWheelSectionData::SuspWheelSectionData(QObject *parent)
    : QObject(parent)
    , m_lock(lockOf(parent, m_ownLock))
{
}

void SuspWheelSectionData::setSuspSensorLength(double value)
{
    assignProperty(m_lock, this, m_suspSensorLength, value, &SuspWheelSectionData::suspSensorLengthChanged);
}

void SuspWheelSectionData::setSuspTravel(double value)
{
    assignProperty(m_lock, this, m_suspTravel, value, &SuspWheelSectionData::suspTravelChanged);
}

void SuspWheelSectionData::setWheelTravel(double value)
{
    assignProperty(m_lock, this, m_wheelTravel, value, &SuspWheelSectionData::wheelTravelChanged);
}

void SuspWheelSectionData::setWheelSize(double value)
{
    assignProperty(m_lock, this, m_wheelSize, value, &SuspWheelSectionData::wheelSizeChanged);
}

void SuspWheelSectionData::setSuspModel(const QString &value)
{
    assignProperty(m_lock, this, m_suspModel, value, &SuspWheelSectionData::suspModelChanged);
}

void SuspWheelSectionData::setSuspTuningVersion(const QString &value)
{
    assignProperty(m_lock, this, m_suspTuningVersion, value, &SuspWheelSectionData::suspTuningVersionChanged);
}

void SuspWheelSectionData::setSuspAirPressurePositive(const QString &value)
{
    assignProperty(m_lock, this, m_suspAirPressurePositive, value, &SuspWheelSectionData::suspAirPressurePositiveChanged);
}

void SuspWheelSectionData::setSuspAirPressureNegative(const QString &value)
{
    assignProperty(m_lock, this, m_suspAirPressureNegative, value, &SuspWheelSectionData::suspAirPressureNegativeChanged);
}

void SuspWheelSectionData::setSuspAirPressureRampUp(const QString &value)
{
    assignProperty(m_lock, this, m_suspAirPressureRampUp, value, &SuspWheelSectionData::suspAirPressureRampUpChanged);
}

void SuspWheelSectionData::setSuspSpring(const QString &value)
{
    assignProperty(m_lock, this, m_suspSpring, value, &SuspWheelSectionData::suspSpringChanged);
}

void SuspWheelSectionData::setSuspPreload(const QString &value)
{
    assignProperty(m_lock, this, m_suspPreload, value, &SuspWheelSectionData::suspPreloadChanged);
}

void SuspWheelSectionData::setSuspToken(const QString &value)
{
    assignProperty(m_lock, this, m_suspToken, value, &SuspWheelSectionData::suspTokenChanged);
}

void SuspWheelSectionData::setSuspSAG(const QString &value)
{
    assignProperty(m_lock, this, m_suspSAG, value, &SuspWheelSectionData::suspSAGChanged);
}

void SuspWheelSectionData::setSuspHSC(const QString &value)
{
    assignProperty(m_lock, this, m_suspHSC, value, &SuspWheelSectionData::suspHSCChanged);
}

void SuspWheelSectionData::setSuspLSC(const QString &value)
{
    assignProperty(m_lock, this, m_suspLSC, value, &SuspWheelSectionData::suspLSCChanged);
}

void SuspWheelSectionData::setSuspHSR(const QString &value)
{
    assignProperty(m_lock, this, m_suspHSR, value, &SuspWheelSectionData::suspHSRChanged);
}

void SuspWheelSectionData::setSuspLSR(const QString &value)
{
    assignProperty(m_lock, this, m_suspLSR, value, &SuspWheelSectionData::suspLSRChanged);
}

void SuspWheelSectionData::setSuspCompressionHSLSthreshold(const QString &value)
{
    assignProperty(m_lock, this, m_suspCompressionHSLSthreshold, value, &SuspWheelSectionData::suspCompressionHSLSthresholdChanged);
}

void SuspWheelSectionData::setSuspReboundHSLSthreshold(const QString &value)
{
    assignProperty(m_lock, this, m_suspReboundHSLSthreshold, value, &SuspWheelSectionData::suspReboundHSLSthresholdChanged);
}

void SuspWheelSectionData::setWheelTyre(const QString &value)
{
    assignProperty(m_lock, this, m_wheelTyre, value, &SuspWheelSectionData::wheelTyreChanged);
}

void SuspWheelSectionData::setWheelTyrePressure(const QString &value)
{
    assignProperty(m_lock, this, m_wheelTyrePressure, value, &SuspWheelSectionData::wheelTyrePressureChanged);
}

void SuspWheelSectionData::setWheelTyreInsert(const QString &value)
{
    assignProperty(m_lock, this, m_wheelTyreInsert, value, &SuspWheelSectionData::wheelTyreInsertChanged);
}

void SuspWheelSectionData::setWheelSpokesTension(const QString &value)
{
    assignProperty(m_lock, this, m_wheelSpokesTension, value, &SuspWheelSectionData::wheelSpokesTensionChanged);
}

