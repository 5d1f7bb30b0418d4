#include "run/runcontroller.h"

#include "run/rundata.h"

#include <QThreadPool>
#include <QtConcurrent>

RunController::RunController(RunData *parent)
    : QObject(parent)
    , m_runData(parent)
{
}

int RunController::fwVersion_E() const
{
    return m_fwVersion;
}

int RunController::deviceType() const
{
    return m_deviceType;
}

void RunController::clearChannels()
{
    m_runData->clearOptionalSensors();
}

bool RunController::readRunFile(const QUrl &url)
{
    clearChannels();
    m_runData->setRunPath(url);
    Q_EMIT startLoadingFile();
    Q_EMIT stoppedLoading();
    return false;
}

bool RunController::invokeRead(const QUrl &url)
{
    QFuture<bool> read = QtConcurrent::run(QThreadPool::globalInstance(),
                                           [this, url] { return readRunFile(url); });
    read.waitForFinished();
    return read.result();
}
