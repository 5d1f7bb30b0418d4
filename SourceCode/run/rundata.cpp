#include "run/rundata.h"

#include "channels/accelerometerdata.h"
#include "channels/brakesdata.h"
#include "channels/cyclingcadencedata.h"
#include "channels/cyclingpowerdata.h"
#include "channels/externaltrigger.h"
#include "channels/fastfouriertransform.h"
#include "channels/gpsdata.h"
#include "channels/heartratedata.h"
#include "channels/pressuredata.h"
#include "channels/speeddata.h"
#include "channels/steeringdata.h"
#include "channels/suspensiondata.h"
#include "charts/rundatamodel.h"
#include "run/headerdatamanager.h"
#include "run/notes.h"
#include "run/runcontroller.h"
#include "run/runheader.h"
#include "run/runinformations.h"
#include "statistics/accelerationdistribution.h"
#include "statistics/brakesdistribution.h"
#include "statistics/gyrodistribution.h"
#include "statistics/incrementalcharts.h"
#include "statistics/positiondistribution.h"
#include "statistics/pressuredistribution.h"
#include "statistics/speeddistribution.h"
#include "statistics/strokelength.h"
#include "statistics/summary.h"
#include "statistics/velocitydistribution.h"

#include <QMutexLocker>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent>


RunData::RunData(QObject *parent)
    : QObject(parent)
{
    // Creation order matters: later constructors connect to earlier siblings.
    m_controller = new RunController(this);
    m_gpsData = new GpsData(this);
    m_speedData = new SpeedData(this);
    m_accelerometerData = new AccelerometerData(this);
    m_brakesData = new BrakesData(this);
    m_suspensionData = new SuspensionData(this);
    m_externalTrigger = new ExternalTrigger(this);
    m_steeringData = new SteeringData(this);
    m_pressureData = new PressureData(this);
    m_positionDistribution = new PositionDistribution(this);
    m_fastFourierTransform = new FastFourierTransform(this);
    m_velocityDistribution = new VelocityDistribution(this);
    m_speedDistribution = new SpeedDistribution(this);
    m_brakesDistribution = new BrakesDistribution(this);
    m_accelerationDistribution = new AccelerationDistribution(this);
    m_gyroDistribution = new GyroDistribution(this);
    m_pressureDistribution = new PressureDistribution(this);
    m_incrementalCharts = new IncrementalCharts(this);
    m_strokeLength = new StrokeLength(this);
    m_heartRateData = new HeartRateData(this);
    m_cyclingPowerData = new CyclingPowerData(this);
    m_cyclingCadenceData = new CyclingCadenceData(this);
    m_header = new RunHeader(this);
    m_notes = new Notes(this);
    m_summary = new Summary(this);
    m_model = new RunDataModel(this);

    // The layers start on the GUI thread whichever worker reports; a step of a file that a
    // newer read replaces is dropped. The read carries the number of its load.
    connect(
        m_controller, &RunController::fileLoaded, this,
        [this] { stepIfCurrent(m_controller->readEpoch(), &RunData::startFirstLayerCalculations); },
        Qt::DirectConnection);
}

namespace {
// The load a pipeline task of this thread belongs to; 0 outside the pipeline's tasks.
thread_local quint64 t_taskEpoch = 0;
} // namespace

void RunData::stepIfCurrent(quint64 epoch, void (RunData::*step)())
{
    if (QThread::currentThread() == thread()) {
        if (epoch == m_loadEpoch.loadAcquire())
            (this->*step)();
        return;
    }
    QMetaObject::invokeMethod(
        this,
        [this, epoch, step] {
            if (epoch == m_loadEpoch.loadAcquire())
                (this->*step)();
        },
        Qt::QueuedConnection);
}

void RunData::runTask(quint64 epoch, std::function<void()> task)
{
    {
        QMutexLocker lock(&m_tasksMutex);
        ++m_runningTasks;
    }
    QThreadPool::globalInstance()->start([this, epoch, task = std::move(task)] {
        t_taskEpoch = epoch;
        task();
        t_taskEpoch = 0;
        QMutexLocker lock(&m_tasksMutex);
        if (--m_runningTasks == 0) {
            m_tasksIdle.wakeAll();
            // An open may be waiting for the last task of the load it replaces.
            QMetaObject::invokeMethod(this, &RunData::startPendingRead, Qt::QueuedConnection);
        }
    });
}

void RunData::runReadingTask(std::function<void()> task)
{
    {
        QMutexLocker lock(&m_tasksMutex);
        ++m_readingTasks;
    }
    runTask(0, [this, task = std::move(task)] {
        task();
        QMutexLocker lock(&m_tasksMutex);
        if (--m_readingTasks == 0)
            m_readersIdle.wakeAll();
    });
}

void RunData::waitForReadingTasks()
{
    QMutexLocker lock(&m_tasksMutex);
    while (m_readingTasks > 0)
        m_readersIdle.wait(&m_tasksMutex);
}

quint64 RunData::currentTaskEpoch() const
{
    const quint64 epoch = t_taskEpoch;
    return epoch != 0 && epoch == m_loadEpoch.loadAcquire() ? epoch : 0;
}

quint64 RunData::beginLoad()
{
    const quint64 epoch = m_loadEpoch.fetchAndAddOrdered(1) + 1;
    m_controller->setReadEpoch(epoch);
    return epoch;
}

void RunData::prepareRead()
{
    beginLoad();
    QMutexLocker lock(&m_tasksMutex);
    while (m_runningTasks > 0)
        m_tasksIdle.wait(&m_tasksMutex);
}

bool RunData::isOpen() const
{
    return m_isOpen.loadAcquire() != 0;
}

void RunData::setIsOpen(bool open)
{
    if (m_isOpen.fetchAndStoreOrdered(open ? 1 : 0) == (open ? 1 : 0))
        return;
    Q_EMIT isOpenChanged();
}

QUrl RunData::runPath() const
{
    QMutexLocker lock(&m_pathMutex);
    return m_runPath;
}

void RunData::setRunPath(const QUrl &path)
{
    {
        QMutexLocker lock(&m_pathMutex);
        if (m_runPath == path)
            return;
        m_runPath = path;
    }
    Q_EMIT runPathChanged();
}

QString RunData::localRunPath() const
{
    const QUrl path = runPath();
    return path.isLocalFile() ? path.toLocalFile() : QString();
}

void RunData::openRunAsync(const QUrl &url)
{
    // From here on nothing of the replaced load is announced; a read of it ends at its next
    // check of the stop request, a question it waits on included.
    m_loadEpoch.fetchAndAddOrdered(1);
    m_controller->requestStop();
    m_pendingUrl = url;
    m_openPending = true;
    startPendingRead();
}

void RunData::startPendingRead()
{
    if (!m_openPending)
        return;
    {
        QMutexLocker lock(&m_tasksMutex);
        // The last task of the replaced load calls again when it returns.
        if (m_runningTasks > 0)
            return;
    }
    m_openPending = false;
    const quint64 epoch = beginLoad();
    RunController *controller = m_controller;
    const QUrl url = m_pendingUrl;
    runTask(epoch, [controller, url] { controller->readRunFile(url); });
}

bool RunData::countDown(QAtomicInt &pending)
{
    // A report after the layer is complete changes nothing.
    int current = pending.loadAcquire();
    while (current > 0) {
        if (pending.testAndSetOrdered(current, current - 1))
            return current == 1;
        current = pending.loadAcquire();
    }
    return false;
}

void RunData::onFirstLayerTaskDone()
{
    const quint64 epoch = currentTaskEpoch();
    if (epoch == 0 || !countDown(m_firstLayerPending))
        return;
    Q_EMIT firstLayerCalcsFinished();
    stepIfCurrent(epoch, &RunData::startSecondLayerCalculations);
}

void RunData::onSecondLayerTaskDone()
{
    const quint64 epoch = currentTaskEpoch();
    if (epoch == 0 || !countDown(m_secondLayerPending))
        return;
    // Announced on the GUI thread, and only while no newer load has begun: a listener never
    // takes the end of a replaced load for the end of the one it waits for.
    stepIfCurrent(epoch, &RunData::announceCompletion);
}

void RunData::announceCompletion()
{
    // Receivers run right here on the GUI thread and already see the run open; isOpenChanged
    // still follows the announcement.
    const bool wasOpen = m_isOpen.fetchAndStoreOrdered(1) != 0;
    Q_EMIT m_controller->allCalculationsFinished();
    if (!wasOpen)
        Q_EMIT isOpenChanged();
}

void RunData::clearOptionalSensors()
{
    m_heartRateData->clear();
    m_cyclingCadenceData->clear();
    m_cyclingPowerData->clear();
    m_externalTrigger->clear();
}

void RunData::startFirstLayerCalculations()
{
    const HeaderDataManager *headerData = m_header->headerData();
    const bool heartRate = headerData->heartRateSensor() != 0;
    const bool power = headerData->powerSensor() != 0;
    // The full count is in place before any task can report.
    m_firstLayerPending.storeRelease(7 + (heartRate ? 1 : 0) + (power ? 2 : 0));
    const quint64 epoch = m_loadEpoch.loadAcquire();
    const auto submit = [this, epoch](auto *object, auto method) {
        runTask(epoch, [object, method] { (object->*method)(); });
    };

    submit(m_suspensionData, &SuspensionData::startSuspensionCalculations);
    submit(m_brakesData, &BrakesData::startBrakesCalculations);
    submit(m_speedData, &SpeedData::startSpeedCalculations);
    submit(m_accelerometerData, &AccelerometerData::startAccelerometerCalculations);
    submit(m_gpsData, &GpsData::startGpsCalculations);
    submit(m_pressureData, &PressureData::startPressureCalculations);
    submit(m_steeringData, &SteeringData::startSteeringCalculations);
    if (heartRate)
        submit(m_heartRateData, &HeartRateData::startHeartRateCalculations);
    if (power) {
        // Cadence has no flag of its own: it comes with power.
        submit(m_cyclingPowerData, &CyclingPowerData::startCyclingPowerCalculations);
        submit(m_cyclingCadenceData, &CyclingCadenceData::startCyclingCadenceCalculations);
    }
}

void RunData::startSecondLayerCalculations()
{
    // The run's own device type: main and comparison runs may be read at the same time.
    const bool timingDevice = m_controller->deviceType() == RunInformations_NS::Zuroza;
    m_secondLayerPending.storeRelease(timingDevice ? 3 : 2);
    const quint64 epoch = m_loadEpoch.loadAcquire();

    SuspensionData *suspension = m_suspensionData;
    runTask(epoch, [suspension] { suspension->onStartSuspCalculation(false); });
    runTask(epoch, [this] { m_brakesData->onStartBrakesCalculations(); });
    if (timingDevice)
        runTask(epoch, [this] { m_externalTrigger->startExternalTriggerCalculations(); });
}
