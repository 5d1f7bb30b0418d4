#pragma once

#include <QObject>

class RunData;

// Stand-in until the family's processing is built: it keeps the pipeline contract (each
// task reports its completion to the owning run exactly once).
class SteeringData : public QObject
{
    Q_OBJECT

public:
    explicit SteeringData(RunData *parent);

    void startSteeringCalculations();

Q_SIGNALS:
    void notifyFinishSteeringCalculation();

private:
    RunData *m_runData = nullptr;
};
