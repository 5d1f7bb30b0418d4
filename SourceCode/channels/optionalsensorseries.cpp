#include "channels/optionalsensorseries.h"

#include "run/runcontroller.h"
#include "run/rundata.h"

#include <QDebug>
#include <QThread>

OptionalSensorSeries::OptionalSensorSeries(RunData *parent, int storeChannel, const char *logText)
    : QObject(parent)
    , runData(parent)
    , timeChannel(&parent->controller()->channel(RunController::Time))
    , m_storeChannel(storeChannel)
    , m_logText(logText)
{
}

void OptionalSensorSeries::copyChannel()
{
    qDebug().nospace() << m_logText << QThread::currentThreadId();
    values = runData->controller()->channel(m_storeChannel);
    runData->onFirstLayerTaskDone();
}
