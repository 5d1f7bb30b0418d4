#pragma once

#include <QObject>

class Run;
class RunData;

// Stand-in until track colouring is built: holds the chosen characteristic and its range.
class MapCharacteristics : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int characteristic READ characteristic WRITE setCharacteristic NOTIFY characteristicChanged)

public:
    MapCharacteristics(RunData *mainData, Run *parent);

    int characteristic() const;
    void setCharacteristic(int characteristic);

Q_SIGNALS:
    void characteristicChanged();

private:
    RunData *m_mainData = nullptr;
    int m_characteristic = 0;
    double m_minimum = 0.0;
    double m_maximum = 100.0;
};
