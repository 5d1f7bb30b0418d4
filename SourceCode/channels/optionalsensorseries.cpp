#include "channels/optionalsensorseries.h"

#include "channels/functions.h"
#include "run/runcontroller.h"
#include "run/rundata.h"

#include <QDebug>
#include <QMutexLocker>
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
    // The values share the store channel: let go of it, do not copy it.
    if (QThread::currentThread() == thread())
        takeOver(QVector<double>());
    else
        QMetaObject::invokeMethod(this, [this] { takeOver(QVector<double>()); }, Qt::QueuedConnection);
}

void OptionalSensorSeries::takeOver(const QVector<double> &series)
{
    {
        QMutexLocker lock(&m_snapshotMutex);
        m_snapshot = series;
    }
    if (series.isEmpty())
        Functions::clearSeries(values);
    else
        values = series;
}

QVector<double> OptionalSensorSeries::snapshot() const
{
    QMutexLocker lock(&m_snapshotMutex);
    return m_snapshot;
}

std::function<void()> OptionalSensorSeries::calculationPass()
{
    qDebug().nospace() << m_logText << QThread::currentThreadId();
    const QVector<double> channel = runData->controller()->channel(m_storeChannel);
    return [this, channel] { takeOver(channel); };
}

void OptionalSensorSeries::copyChannel()
{
    calculationPass()();
}
