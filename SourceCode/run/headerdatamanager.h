#pragma once

#include <QObject>

// Values of the run file's header record. Stand-in until the header records are read:
// only the optional-sensor flags that the pipeline consults.
class HeaderDataManager : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int heartRateSensor READ heartRateSensor WRITE setHeartRateSensor NOTIFY heartRateSensorChanged)
    Q_PROPERTY(int powerSensor READ powerSensor WRITE setPowerSensor NOTIFY powerSensorChanged)

public:
    explicit HeaderDataManager(QObject *parent = nullptr);

    int heartRateSensor() const;
    void setHeartRateSensor(int present);
    int powerSensor() const;
    void setPowerSensor(int present);

Q_SIGNALS:
    void heartRateSensorChanged();
    void powerSensorChanged();

private:
    int m_heartRateSensor = 0;
    int m_powerSensor = 0;
};
