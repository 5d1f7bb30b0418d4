/*
 * Holds two optional-sensor flags as notifying properties. A setter given the value already held
 * returns early, so bindings are not re-evaluated for nothing.
 */
#include "run/headerdatamanager.h"

HeaderDataManager::HeaderDataManager(QObject *parent)
    : QObject(parent)
{
}

int HeaderDataManager::heartRateSensor() const
{
    return m_heartRateSensor;
}

void HeaderDataManager::setHeartRateSensor(int present)
{
    if (m_heartRateSensor == present)
        return;
    // Stored before the signal, so a directly connected slot reads the new value.
    m_heartRateSensor = present;
    Q_EMIT heartRateSensorChanged();
}

int HeaderDataManager::powerSensor() const
{
    return m_powerSensor;
}

void HeaderDataManager::setPowerSensor(int present)
{
    if (m_powerSensor == present)
        return;
    m_powerSensor = present;
    Q_EMIT powerSensorChanged();
}
