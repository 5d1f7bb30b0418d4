#include "channels/optionalsensorseries.h"

#include "core/functions.h"
#include "run/runcontroller.h"
#include "channels/runchannels.h"

#include <QDebug>
#include <QMutexLocker>
#include <QThread>

OptionalSensorSeries::OptionalSensorSeries(RunChannels *run, QObject *parent, int storeChannel, const char *logText)
    : QObject(parent)
    , runData(run)
    , timeChannel(&run->controller()->channel(RunController::Time).doublesVector())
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
    const QVector<double> channel = runData->controller()->channel(m_storeChannel).toVector();
    return [this, channel] { takeOver(channel); };
}

void OptionalSensorSeries::copyChannel()
{
    calculationPass()();
}
