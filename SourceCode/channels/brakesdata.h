#pragma once

#include <QObject>
#include <QString>

class RunData;

// Stand-in until the family's processing is built: it keeps the pipeline contract (each
// task reports its completion to the owning run exactly once).
class BrakesData : public QObject
{
    Q_OBJECT

public:
    explicit BrakesData(RunData *parent);

    void startBrakesCalculations();
    void onStartBrakesCalculations();
    // Sensor kind ("DIGITAL", "ANALOG", "PRESSURE", "HALTRIVE") of brake 1 to 4.
    void setSensorKind(int brake, const QString &kind);
    QString sensorKind(int brake) const;

Q_SIGNALS:
    void notifyFinishBrakesCalculation();

private:
    RunData *m_runData = nullptr;
    QString m_sensorKinds[4];
};
