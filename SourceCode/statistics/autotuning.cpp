#include "statistics/autotuning.h"

#include "run/run.h"

AutoTuning::AutoTuning(RunData *mainData, Run *parent)
    : QObject(parent)
    , m_mainData(mainData)
{
}

bool AutoTuning::syncSelec() const
{
    return m_syncSelec;
}

void AutoTuning::setSyncSelec(bool sync)
{
    if (m_syncSelec == sync)
        return;
    m_syncSelec = sync;
    Q_EMIT syncSelecChanged();
}
