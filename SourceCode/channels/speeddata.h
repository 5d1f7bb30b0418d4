#pragma once

#include <QObject>

class RunData;

// Stand-in until the family's processing is built: it keeps the pipeline contract (each
// task reports its completion to the owning run exactly once).
class SpeedData : public QObject
{
    Q_OBJECT

public:
    explicit SpeedData(RunData *parent);

    void startSpeedCalculations();

Q_SIGNALS:
    void notifyFinishSpeedCalculation();

private:
    RunData *m_runData = nullptr;
};
