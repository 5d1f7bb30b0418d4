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
#include <QThreadPool>
#include <QtConcurrent>

namespace {
template<typename Object, typename Method>
void submit(Object *object, Method method)
{
    QThreadPool::globalInstance()->start([object, method] { (object->*method)(); });
}
} // namespace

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

    // Both handlers run on the GUI thread whichever worker emits.
    connect(m_controller, &RunController::fileLoaded, this, &RunData::startFirstLayerCalculations);
    connect(this, &RunData::firstLayerCalcsFinished, this, &RunData::startSecondLayerCalculations);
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
    if (countDown(m_firstLayerPending))
        Q_EMIT firstLayerCalcsFinished();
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
    QThreadPool::globalInstance()->start([suspension] { suspension->onStartSuspCalculation(false); });
    submit(m_brakesData, &BrakesData::onStartBrakesCalculations);
    if (timingDevice)
        submit(m_externalTrigger, &ExternalTrigger::startExternalTriggerCalculations);
}
