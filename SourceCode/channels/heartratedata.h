#pragma once

#include <QObject>

class RunData;

// Stand-in until the family's processing is built: it keeps the pipeline contract (each
// task reports its completion to the owning run exactly once).
class HeartRateData : public QObject
{
    Q_OBJECT

public:
    explicit HeartRateData(RunData *parent);

    void startHeartRateCalculations();
    void clear();

private:
    RunData *m_runData = nullptr;
};
