/*
 * Holds four sensor ids and a start time as independent Qt properties, each with its own change
 * signal. Nothing here locks, so access belongs on one thread or under a lock of the caller's.
 */
#pragma once

#include <QObject>

// Sensor assignment of a customer (CALDERUN) run, installed into the run header by the
// customer decoder.
class Calderun : public QObject
{
    Q_OBJECT
    Q_PROPERTY(uint idPressureSensor1 READ idPressureSensor1 WRITE setIdPressureSensor1 NOTIFY idPressureSensor1Changed)
    Q_PROPERTY(uint idPressureSensor2 READ idPressureSensor2 WRITE setIdPressureSensor2 NOTIFY idPressureSensor2Changed)
    Q_PROPERTY(uint idImuSensor1 READ idImuSensor1 WRITE setIdImuSensor1 NOTIFY idImuSensor1Changed)
    Q_PROPERTY(uint idImuSensor2 READ idImuSensor2 WRITE setIdImuSensor2 NOTIFY idImuSensor2Changed)
    Q_PROPERTY(uint startingMillis READ startingMillis WRITE setStartingMillis NOTIFY startingMillisChanged)

public:
    explicit Calderun(QObject *parent = nullptr);

    uint idPressureSensor1() const { return m_idPressureSensor1; }
    // Takes the full uint range without a check, although FileHeaderCalderun stores each sensor id
    // in a single byte.
    void setIdPressureSensor1(uint value);
    uint idPressureSensor2() const { return m_idPressureSensor2; }
    void setIdPressureSensor2(uint value);
    uint idImuSensor1() const { return m_idImuSensor1; }
    void setIdImuSensor1(uint value);
    uint idImuSensor2() const { return m_idImuSensor2; }
    void setIdImuSensor2(uint value);
    uint startingMillis() const { return m_startingMillis; }
    void setStartingMillis(uint value);

Q_SIGNALS:
    // Carries no value; a receiver reads the getter.
    void idPressureSensor1Changed();
    void idPressureSensor2Changed();
    void idImuSensor1Changed();
    void idImuSensor2Changed();
    void startingMillisChanged();

private:
    // Zero until set, so an id of 0 looks the same as one that was never assigned.
    uint m_idPressureSensor1 = 0;
    uint m_idPressureSensor2 = 0;
    uint m_idImuSensor1 = 0;
    uint m_idImuSensor2 = 0;
    uint m_startingMillis = 0;
};
