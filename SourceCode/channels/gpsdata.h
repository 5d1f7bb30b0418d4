#pragma once

#include <QObject>

class RunData;

// Stand-in until the family's processing is built: it keeps the pipeline contract (each
// task reports its completion to the owning run exactly once).
class GpsData : public QObject
{
    Q_OBJECT

public:
    explicit GpsData(RunData *parent);

    void startGpsCalculations();

Q_SIGNALS:
    void notifyReceivedGpsData();
    void notifyFinishGPSCalculation();

private:
    RunData *m_runData = nullptr;
};
