#include "device/device.h"

Device::Device(QObject *parent)
    : QObject(parent)
{
}

int Device::fwVersion_E() const
{
    return m_fwVersion;
}

void Device::setFwVersion_E(int version)
{
    if (m_fwVersion == version)
        return;
    m_fwVersion = version;
    Q_EMIT fwVersion_EChanged();
}

bool Device::connected() const
{
    return m_connected;
}
