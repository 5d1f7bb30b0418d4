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
    // newer read replaces is dropped.
    connect(
        m_controller, &RunController::fileLoaded, this,
        [this] { stepIfCurrent(m_loadEpoch.loadAcquire(), &RunData::startFirstLayerCalculations); },
        Qt::DirectConnection);
}

void RunData::stepIfCurrent(quint64 epoch, void (RunData::*step)())
{
    if (QThread::currentThread() == thread()) {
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

void RunData::runTask(std::function<void()> task)
{
    {
        QMutexLocker lock(&m_tasksMutex);
        ++m_runningTasks;
    }
    QThreadPool::globalInstance()->start([this, task = std::move(task)] {
        task();
        QMutexLocker lock(&m_tasksMutex);
        if (--m_runningTasks == 0)
            m_tasksIdle.wakeAll();
    });
}

void RunData::prepareRead()
{
    m_loadEpoch.fetchAndAddOrdered(1);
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
    prepareRead();
    RunController *controller = m_controller;
    QThreadPool::globalInstance()->start([controller, url] { controller->readRunFile(url); });
}

bool RunData::countDown(QAtomicInt &pending)
{
    // A report after the layer is complete (a brake zero rerun) changes nothing.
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
    if (!countDown(m_firstLayerPending))
        return;
    Q_EMIT firstLayerCalcsFinished();
    stepIfCurrent(m_layerEpoch.loadAcquire(), &RunData::startSecondLayerCalculations);
}

void RunData::onSecondLayerTaskDone()
{
    if (!countDown(m_secondLayerPending))
        return;
    Q_EMIT m_controller->allCalculationsFinished();
    setIsOpen(true);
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
    m_layerEpoch.storeRelease(m_loadEpoch.loadAcquire());
    const auto submit = [this](auto *object, auto method) { runTask([object, method] { (object->*method)(); }); };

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

    SuspensionData *suspension = m_suspensionData;
    runTask([suspension] { suspension->onStartSuspCalculation(false); });
    runTask([this] { m_brakesData->onStartBrakesCalculations(); });
    if (timingDevice)
        runTask([this] { m_externalTrigger->startExternalTriggerCalculations(); });
}
