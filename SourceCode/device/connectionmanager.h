#pragma once

#include <QObject>

class Device;
class RunsListData;

// The unit's HTTP client. Stand-in until the client is built: it sends nothing.
class ConnectionManager : public QObject
{
    Q_OBJECT

public:
    ConnectionManager(Device *device, RunsListData *runsList);

public Q_SLOTS:
    void reciveDeviceConfig();
    void reciveBikeRiderConfig();
    void reciveRunsList();

private:
    Device *m_device;
    RunsListData *m_runsList;
};
