#pragma once

#include <QObject>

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

Q_SIGNALS:
    void notifyFinishBrakesCalculation();

private:
    RunData *m_runData = nullptr;
};
