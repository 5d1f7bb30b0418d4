/*
 * Implements setters that ignore an equal value and otherwise store before they signal, so a slot
 * that calls the getter already sees the new value.
 */
#include "runfile/calderun.h"

Calderun::Calderun(QObject *parent)
    : QObject(parent)
{
}

void Calderun::setIdPressureSensor1(uint value)
{
    if (m_idPressureSensor1 == value)
        return;
    m_idPressureSensor1 = value;
    Q_EMIT idPressureSensor1Changed();
}

void Calderun::setIdPressureSensor2(uint value)
{
    if (m_idPressureSensor2 == value)
        return;
    m_idPressureSensor2 = value;
    Q_EMIT idPressureSensor2Changed();
}

void Calderun::setIdImuSensor1(uint value)
{
    if (m_idImuSensor1 == value)
        return;
    m_idImuSensor1 = value;
    Q_EMIT idImuSensor1Changed();
}

void Calderun::setIdImuSensor2(uint value)
{
    if (m_idImuSensor2 == value)
        return;
    m_idImuSensor2 = value;
    Q_EMIT idImuSensor2Changed();
}

void Calderun::setStartingMillis(uint value)
{
    // The field starts at 0, so setting 0 on a fresh object emits nothing.
    if (m_startingMillis == value)
        return;
    m_startingMillis = value;
    Q_EMIT startingMillisChanged();
}
