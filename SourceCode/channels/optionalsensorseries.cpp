/*
 * Hands one store channel on unchanged in two steps: the pass takes the channel as a value without
 * touching the members, and the step it returns stores that value. takeOver fills both members:
 * values for the object's own thread and, under the mutex, m_snapshot for readers elsewhere.
 */
#include "channels/optionalsensorseries.h"

#include "core/functions.h"
#include "runfile/runcontroller.h"
#include "channels/runchannels.h"

#include <QDebug>
#include <QMutexLocker>
#include <QThread>

// Keeps pointers to the controller's time vector and to the log text, not copies, so both must
// outlive this object.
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
        takeOver(SeriesVector());
    else
        QMetaObject::invokeMethod(this, [this] { takeOver(SeriesVector()); }, Qt::QueuedConnection);
}

void OptionalSensorSeries::takeOver(const SeriesVector &series)
{
    {
        // The lock covers m_snapshot alone; values is written without it, so takeOver has to run
        // on the object's own thread.
        QMutexLocker lock(&m_snapshotMutex);
        m_snapshot = series;
    }
    if (series.isEmpty())
        Functions::clearSeries(values);
    else
        values = series;
}

SeriesVector OptionalSensorSeries::snapshot() const
{
    QMutexLocker lock(&m_snapshotMutex);
    return m_snapshot;
}

std::function<void()> OptionalSensorSeries::calculationPass()
{
    qDebug().nospace() << m_logText << QThread::currentThreadId();
    const SeriesVector channel = runData->controller()->channel(m_storeChannel).toSeries();
    return [this, channel] { takeOver(channel); };
}

void OptionalSensorSeries::copyChannel()
{
    calculationPass()();
}
