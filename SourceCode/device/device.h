#pragma once

// Complete types, so that QML can read the four child properties.
#include "device/bikeriderdata.h"
#include "device/configdata.h"
#include "device/connectionmanager.h"
#include "device/runslistdata.h"
#include "device/unitlink.h"

#include <QObject>
#include <QString>

// Facade of the acquisition unit, reached from QML as Jol.device: owns the configuration
// mirror, the rider and bike profile mirror, the list of runs stored on the unit and the HTTP
// client, and holds what they share: whether the unit answers and its firmware generation.
// GUI thread only.
class Device : public QObject, public UnitLink
{
    Q_OBJECT
    Q_PROPERTY(ConfigData *confData READ confData CONSTANT)
    Q_PROPERTY(BikeRiderData *bikeRiderData READ bikeRiderData CONSTANT)
    Q_PROPERTY(RunsListData *runsListData READ runsListData CONSTANT)
    Q_PROPERTY(ConnectionManager *connMgr READ connMgr CONSTANT)
    Q_PROPERTY(bool connected READ connected WRITE setConnected NOTIFY connectedChanged)
    Q_PROPERTY(int fwVersion_E READ fwVersion_E WRITE setFwVersion_E NOTIFY fwVersion_EChanged)

public:
    explicit Device(QObject *parent);

    ConfigData *confData() const override { return m_confData; }
    BikeRiderData *bikeRiderData() const override { return m_bikeRiderData; }
    RunsListData *runsListData() const { return m_runsListData; }
    ConnectionManager *connMgr() const { return m_connMgr; }

    bool connected() const override { return m_connected; }
    void setConnected(bool connected) override;
    // A RunInformations_NS::FwVersion value.
    int fwVersion_E() const override { return m_fwVersion; }
    void setFwVersion_E(int version) override;

    // Ask the connection manager to read the configuration, the bike profile, the run list.
    Q_INVOKABLE void setUpConfData();
    Q_INVOKABLE void setUpBikeRiderData();
    Q_INVOKABLE void setUpRunsListData();

    // Every occurrence of `home`, compared without regard to case, removed from `path`.
    static QString removeHomeLocation(const QString &path, const QString &home);

public Q_SLOTS:
    // The path without the user's home directory, for showing the download folder.
    QString parseHomeLocation(const QString &path) const;

Q_SIGNALS:
    void connectedChanged();
    void fwVersion_EChanged();

private:
    ConfigData *m_confData = nullptr;
    BikeRiderData *m_bikeRiderData = nullptr;
    RunsListData *m_runsListData = nullptr;
    ConnectionManager *m_connMgr = nullptr;
    bool m_connected = false;
    int m_fwVersion = 0;
};
