#pragma once

#include <QObject>

class RunData;

// Stand-in until the family's processing is built: it keeps the pipeline contract (each
// task reports its completion to the owning run exactly once).
class AccelerometerData : public QObject
{
    Q_OBJECT

public:
    explicit AccelerometerData(RunData *parent);

    void startAccelerometerCalculations();

Q_SIGNALS:
    void notifyFinishAccCalculation();

private:
    RunData *m_runData = nullptr;
};
