#pragma once

#include <QObject>

// Facade of the acquisition unit. Stand-in until the device link is built: nothing is sent
// to the unit at construction and it is not connected.
class Device : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int fwVersion_E READ fwVersion_E WRITE setFwVersion_E NOTIFY fwVersion_EChanged)
    Q_PROPERTY(bool connected READ connected NOTIFY connectedChanged)

public:
    explicit Device(QObject *parent);

    int fwVersion_E() const;
    void setFwVersion_E(int version);
    bool connected() const;

Q_SIGNALS:
    void fwVersion_EChanged();
    void connectedChanged();

private:
    int m_fwVersion = 0;
    bool m_connected = false;
};
