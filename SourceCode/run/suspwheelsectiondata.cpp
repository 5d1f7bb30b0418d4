#include "run/suspwheelsectiondata.h"

SuspWheelSectionData::SuspWheelSectionData(QObject *parent)
    : QObject(parent)
{
}

void SuspWheelSectionData::setSuspSensorLength(double value)
{
    if (m_suspSensorLength == value)
        return;
    m_suspSensorLength = value;
    Q_EMIT suspSensorLengthChanged();
}

void SuspWheelSectionData::setSuspTravel(double value)
{
    if (m_suspTravel == value)
        return;
    m_suspTravel = value;
    Q_EMIT suspTravelChanged();
}

void SuspWheelSectionData::setWheelTravel(double value)
{
    if (m_wheelTravel == value)
        return;
    m_wheelTravel = value;
    Q_EMIT wheelTravelChanged();
}

void SuspWheelSectionData::setWheelSize(double value)
{
    if (m_wheelSize == value)
        return;
    m_wheelSize = value;
    Q_EMIT wheelSizeChanged();
}

void SuspWheelSectionData::setSuspModel(const QString &value)
{
    if (m_suspModel == value)
        return;
    m_suspModel = value;
    Q_EMIT suspModelChanged();
}

void SuspWheelSectionData::setSuspTuningVersion(const QString &value)
{
    if (m_suspTuningVersion == value)
        return;
    m_suspTuningVersion = value;
    Q_EMIT suspTuningVersionChanged();
}

void SuspWheelSectionData::setSuspAirPressurePositive(const QString &value)
{
    if (m_suspAirPressurePositive == value)
        return;
    m_suspAirPressurePositive = value;
    Q_EMIT suspAirPressurePositiveChanged();
}

void SuspWheelSectionData::setSuspAirPressureNegative(const QString &value)
{
    if (m_suspAirPressureNegative == value)
        return;
    m_suspAirPressureNegative = value;
    Q_EMIT suspAirPressureNegativeChanged();
}

void SuspWheelSectionData::setSuspAirPressureRampUp(const QString &value)
{
    if (m_suspAirPressureRampUp == value)
        return;
    m_suspAirPressureRampUp = value;
    Q_EMIT suspAirPressureRampUpChanged();
}

void SuspWheelSectionData::setSuspSpring(const QString &value)
{
    if (m_suspSpring == value)
        return;
    m_suspSpring = value;
    Q_EMIT suspSpringChanged();
}

void SuspWheelSectionData::setSuspPreload(const QString &value)
{
    if (m_suspPreload == value)
        return;
    m_suspPreload = value;
    Q_EMIT suspPreloadChanged();
}

void SuspWheelSectionData::setSuspToken(const QString &value)
{
    if (m_suspToken == value)
        return;
    m_suspToken = value;
    Q_EMIT suspTokenChanged();
}

void SuspWheelSectionData::setSuspSAG(const QString &value)
{
    if (m_suspSAG == value)
        return;
    m_suspSAG = value;
    Q_EMIT suspSAGChanged();
}

void SuspWheelSectionData::setSuspHSC(const QString &value)
{
    if (m_suspHSC == value)
        return;
    m_suspHSC = value;
    Q_EMIT suspHSCChanged();
}

void SuspWheelSectionData::setSuspLSC(const QString &value)
{
    if (m_suspLSC == value)
        return;
    m_suspLSC = value;
    Q_EMIT suspLSCChanged();
}

void SuspWheelSectionData::setSuspHSR(const QString &value)
{
    if (m_suspHSR == value)
        return;
    m_suspHSR = value;
    Q_EMIT suspHSRChanged();
}

void SuspWheelSectionData::setSuspLSR(const QString &value)
{
    if (m_suspLSR == value)
        return;
    m_suspLSR = value;
    Q_EMIT suspLSRChanged();
}

void SuspWheelSectionData::setSuspCompressionHSLSthreshold(const QString &value)
{
    if (m_suspCompressionHSLSthreshold == value)
        return;
    m_suspCompressionHSLSthreshold = value;
    Q_EMIT suspCompressionHSLSthresholdChanged();
}

void SuspWheelSectionData::setSuspReboundHSLSthreshold(const QString &value)
{
    if (m_suspReboundHSLSthreshold == value)
        return;
    m_suspReboundHSLSthreshold = value;
    Q_EMIT suspReboundHSLSthresholdChanged();
}

void SuspWheelSectionData::setWheelTyre(const QString &value)
{
    if (m_wheelTyre == value)
        return;
    m_wheelTyre = value;
    Q_EMIT wheelTyreChanged();
}

void SuspWheelSectionData::setWheelTyrePressure(const QString &value)
{
    if (m_wheelTyrePressure == value)
        return;
    m_wheelTyrePressure = value;
    Q_EMIT wheelTyrePressureChanged();
}

void SuspWheelSectionData::setWheelTyreInsert(const QString &value)
{
    if (m_wheelTyreInsert == value)
        return;
    m_wheelTyreInsert = value;
    Q_EMIT wheelTyreInsertChanged();
}

void SuspWheelSectionData::setWheelSpokesTension(const QString &value)
{
    if (m_wheelSpokesTension == value)
        return;
    m_wheelSpokesTension = value;
    Q_EMIT wheelSpokesTensionChanged();
}

