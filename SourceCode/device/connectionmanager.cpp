#include "device/connectionmanager.h"

#include "device/device.h"

ConnectionManager::ConnectionManager(Device *device, RunsListData *runsList)
    : QObject(device)
    , m_device(device)
    , m_runsList(runsList)
{
}

void ConnectionManager::reciveDeviceConfig()
{
}

void ConnectionManager::reciveBikeRiderConfig()
{
}

void ConnectionManager::reciveRunsList()
{
}
