#pragma once

#include <QObject>

class RunData;

// Stand-in until the family's processing is built: it keeps the pipeline contract (each
// task reports its completion to the owning run exactly once).
class ExternalTrigger : public QObject
{
    Q_OBJECT

public:
    explicit ExternalTrigger(RunData *parent);

    void startExternalTriggerCalculations();
    void clear();

private:
    RunData *m_runData = nullptr;
};
