#include "channels/optionalsensorseries.h"

#include "channels/functions.h"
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

void OptionalSensorSeries::clear()
{
    // The values share the store channel, which is cleared next: let go of it, do not copy it.
    Functions::clearSeries(values);
}

void OptionalSensorSeries::copyChannel()
{
    qDebug().nospace() << m_logText << QThread::currentThreadId();
    values = runData->controller()->channel(m_storeChannel);
}
