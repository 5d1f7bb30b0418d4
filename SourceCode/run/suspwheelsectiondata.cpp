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
    if (!Guarded::assign(m_lock, m_suspSensorLength, value))
        return;
    Q_EMIT suspSensorLengthChanged();
}

void SuspWheelSectionData::setSuspTravel(double value)
{
    if (!Guarded::assign(m_lock, m_suspTravel, value))
        return;
    Q_EMIT suspTravelChanged();
}

void SuspWheelSectionData::setWheelTravel(double value)
{
    if (!Guarded::assign(m_lock, m_wheelTravel, value))
        return;
    Q_EMIT wheelTravelChanged();
}

void SuspWheelSectionData::setWheelSize(double value)
{
    if (!Guarded::assign(m_lock, m_wheelSize, value))
        return;
    Q_EMIT wheelSizeChanged();
}

void SuspWheelSectionData::setSuspModel(const QString &value)
{
    if (!Guarded::assign(m_lock, m_suspModel, value))
        return;
    Q_EMIT suspModelChanged();
}

void SuspWheelSectionData::setSuspTuningVersion(const QString &value)
{
    if (!Guarded::assign(m_lock, m_suspTuningVersion, value))
        return;
    Q_EMIT suspTuningVersionChanged();
}

void SuspWheelSectionData::setSuspAirPressurePositive(const QString &value)
{
    if (!Guarded::assign(m_lock, m_suspAirPressurePositive, value))
        return;
    Q_EMIT suspAirPressurePositiveChanged();
}

void SuspWheelSectionData::setSuspAirPressureNegative(const QString &value)
{
    if (!Guarded::assign(m_lock, m_suspAirPressureNegative, value))
        return;
    Q_EMIT suspAirPressureNegativeChanged();
}

void SuspWheelSectionData::setSuspAirPressureRampUp(const QString &value)
{
    if (!Guarded::assign(m_lock, m_suspAirPressureRampUp, value))
        return;
    Q_EMIT suspAirPressureRampUpChanged();
}

void SuspWheelSectionData::setSuspSpring(const QString &value)
{
    if (!Guarded::assign(m_lock, m_suspSpring, value))
        return;
    Q_EMIT suspSpringChanged();
}

void SuspWheelSectionData::setSuspPreload(const QString &value)
{
    if (!Guarded::assign(m_lock, m_suspPreload, value))
        return;
    Q_EMIT suspPreloadChanged();
}

void SuspWheelSectionData::setSuspToken(const QString &value)
{
    if (!Guarded::assign(m_lock, m_suspToken, value))
        return;
    Q_EMIT suspTokenChanged();
}

void SuspWheelSectionData::setSuspSAG(const QString &value)
{
    if (!Guarded::assign(m_lock, m_suspSAG, value))
        return;
    Q_EMIT suspSAGChanged();
}

void SuspWheelSectionData::setSuspHSC(const QString &value)
{
    if (!Guarded::assign(m_lock, m_suspHSC, value))
        return;
    Q_EMIT suspHSCChanged();
}

void SuspWheelSectionData::setSuspLSC(const QString &value)
{
    if (!Guarded::assign(m_lock, m_suspLSC, value))
        return;
    Q_EMIT suspLSCChanged();
}

void SuspWheelSectionData::setSuspHSR(const QString &value)
{
    if (!Guarded::assign(m_lock, m_suspHSR, value))
        return;
    Q_EMIT suspHSRChanged();
}

void SuspWheelSectionData::setSuspLSR(const QString &value)
{
    if (!Guarded::assign(m_lock, m_suspLSR, value))
        return;
    Q_EMIT suspLSRChanged();
}

void SuspWheelSectionData::setSuspCompressionHSLSthreshold(const QString &value)
{
    if (!Guarded::assign(m_lock, m_suspCompressionHSLSthreshold, value))
        return;
    Q_EMIT suspCompressionHSLSthresholdChanged();
}

void SuspWheelSectionData::setSuspReboundHSLSthreshold(const QString &value)
{
    if (!Guarded::assign(m_lock, m_suspReboundHSLSthreshold, value))
        return;
    Q_EMIT suspReboundHSLSthresholdChanged();
}

void SuspWheelSectionData::setWheelTyre(const QString &value)
{
    if (!Guarded::assign(m_lock, m_wheelTyre, value))
        return;
    Q_EMIT wheelTyreChanged();
}

void SuspWheelSectionData::setWheelTyrePressure(const QString &value)
{
    if (!Guarded::assign(m_lock, m_wheelTyrePressure, value))
        return;
    Q_EMIT wheelTyrePressureChanged();
}

void SuspWheelSectionData::setWheelTyreInsert(const QString &value)
{
    if (!Guarded::assign(m_lock, m_wheelTyreInsert, value))
        return;
    Q_EMIT wheelTyreInsertChanged();
}

void SuspWheelSectionData::setWheelSpokesTension(const QString &value)
{
    if (!Guarded::assign(m_lock, m_wheelSpokesTension, value))
        return;
    Q_EMIT wheelSpokesTensionChanged();
}

