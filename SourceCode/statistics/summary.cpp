#include "statistics/summary.h"

#include "channels/suspensiondata.h"
#include "core/jol.h"
#include "run/run.h"
#include "run/runcontroller.h"
#include "run/rundata.h"
#include "statistics/summarydatamanager.h"

#include <QFileInfo>

Summary::Summary(RunData *parent)
    : QObject(parent)
    , m_runData(parent)
    , m_summaryData(new SummaryDataManager(this))
{
    connect(parent->controller(), &RunController::allCalculationsFinished, this,
            &Summary::onCalculationsFinished);
    connect(parent->suspensionData(), &SuspensionData::notifyFinishSuspCalculation, this,
            &Summary::onSuspCalcsFinished);
}

SummaryDataManager *Summary::summaryData() const
{
    return m_summaryData;
}

bool Summary::syncSelec() const
{
    return m_syncSelec;
}

void Summary::setSyncSelec(bool sync)
{
    if (m_syncSelec == sync)
        return;
    m_syncSelec = sync;
    Q_EMIT syncSelecChanged();
}

void Summary::onCalculationsFinished()
{
    // The name stops at the first dot: "run.2024.jol" is shown as "run".
    m_summaryData->setRunName(QFileInfo(m_runData->localRunPath()).baseName());
    if (Jol *jol = Jol::instance())
        Q_EMIT jol->run()->nameChanged();
}

void Summary::onSuspCalcsFinished()
{
}
