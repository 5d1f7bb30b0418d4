#pragma once

#include <QObject>

class RunData;

// Stand-in until the family's processing is built: it keeps the pipeline contract (each
// task reports its completion to the owning run exactly once).
class PressureData : public QObject
{
    Q_OBJECT

public:
    explicit PressureData(RunData *parent);

    void startPressureCalculations();

Q_SIGNALS:
    void notifyFinishPressureCalculation();

private:
    RunData *m_runData = nullptr;
};
