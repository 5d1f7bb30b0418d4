#include "device/device.h"

#include "device/bikeriderdata.h"
#include "device/configdata.h"
#include "device/connectionmanager.h"
#include "core/propertyassign.h"
#include "device/runslistdata.h"

#include <QStandardPaths>

Device::Device(QObject *parent)
    : QObject(parent)
{
    // The configuration mirror comes first: reading it updates the bike sections.
    m_confData = new ConfigData(this, this);
    m_bikeRiderData = new BikeRiderData(this, this);
    m_runsListData = new RunsListData(this);
    m_connMgr = new ConnectionManager(this, this, m_runsListData);
    // What was read from a unit is not offered for writing back once the link is lost: the
    // unit that answers next may be another one, or have changed.
    connect(this, &Device::connectedChanged, m_connMgr, [this]() {
        if (!m_connected)
            m_connMgr->forgetReads();
    });
}

void Device::setConnected(bool connected)
{
    assignProperty(this, m_connected, connected, &Device::connectedChanged);
}

void Device::setFwVersion_E(int version)
{
    assignProperty(this, m_fwVersion, version, &Device::fwVersion_EChanged);
}

void Device::setUpConfData()
{
    m_connMgr->reciveDeviceConfig();
}

void Device::setUpBikeRiderData()
{
    m_connMgr->reciveBikeRiderConfig();
}

void Device::setUpRunsListData()
{
    m_connMgr->reciveRunsList();
}

QString Device::removeHomeLocation(const QString &path, const QString &home)
{
    if (home.isEmpty())
        return path;
    return QString(path).remove(home, Qt::CaseInsensitive);
}

QString Device::parseHomeLocation(const QString &path) const
{
    return removeHomeLocation(path, QStandardPaths::writableLocation(QStandardPaths::HomeLocation));
}
