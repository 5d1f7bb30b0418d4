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
#include "channels/runtable.h"
#include "channels/speeddata.h"
#include "channels/steeringdata.h"
#include "channels/suspensiondata.h"
#include "core/cppuilogic.h"
#include "core/seriesallocator.h"
#include "runfile/headerdatamanager.h"
#include "runfile/notes.h"
#include "runfile/runcontroller.h"
#include "runfile/runheader.h"
#include "runfile/runinformations.h"
#include "run/runmirror.h"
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

void RunData::keepFreedBlocks(bool keep)
{
    if (m_keepsFreedBlocks.fetchAndStoreOrdered(keep ? 1 : 0) == (keep ? 1 : 0))
        return;
    SeriesAllocator::keep(keep);
    // The series allocator's blocks no new series took, and the arenas' free pages, go back to
    // the system off this thread.
    if (!keep) {
        QThreadPool::globalInstance()->start([] {
            SeriesAllocator::releaseKept();
            // The closed run's small blocks and the calculations' scratch leave free pages in
            // the C allocator's arenas (the pool threads' among them) that a live block above
            // keeps resident; each open held more of them until they went back here.
            SeriesAllocator::trimFreed();
        });
    }
}

std::atomic<RunData::TableMaker> RunData::s_tableMaker{nullptr};

RunData::~RunData()
{
    // A calculation started by a handler (the whole-run distributions) may outlive the
    // announcement that started it; its steps, queued to this object, go with it.
    waitForTasks();
}

void RunData::setTableMaker(TableMaker maker)
{
    s_tableMaker.store(maker);
}

RunData::RunData(QObject *parent)
    : QObject(parent)
{
    // Creation order matters: later constructors connect to earlier siblings.
    m_controller = new RunController(this, this);
    m_gpsData = new GpsData(this, this);
    m_speedData = new SpeedData(this, this);
    m_accelerometerData = new AccelerometerData(this, this);
    m_brakesData = new BrakesData(this, this);
    m_suspensionData = new SuspensionData(this, this);
    m_externalTrigger = new ExternalTrigger(this, this);
    m_steeringData = new SteeringData(this, this);
    m_pressureData = new PressureData(this, this);
    m_positionDistribution = new PositionDistribution(this, this);
    m_fastFourierTransform = new FastFourierTransform(this, this);
    m_velocityDistribution = new VelocityDistribution(this, this);
    m_speedDistribution = new SpeedDistribution(this, this);
    m_brakesDistribution = new BrakesDistribution(this, this);
    m_accelerationDistribution = new AccelerationDistribution(this, this);
    m_gyroDistribution = new GyroDistribution(this, this);
    m_pressureDistribution = new PressureDistribution(this, this);
    m_incrementalCharts = new IncrementalCharts(this, this);
    m_strokeLength = new StrokeLength(this, this);
    m_heartRateData = new HeartRateData(this, this);
    m_cyclingPowerData = new CyclingPowerData(this, this);
    m_cyclingCadenceData = new CyclingCadenceData(this, this);
    m_header = new RunHeader(this, this);
    m_mirror = new RunMirror(m_controller, m_header, this);
    m_notes = new Notes(this, this);
    m_summary = new Summary(this, this);
    if (const TableMaker maker = s_tableMaker.load()) {
        const Table table = maker(this);
        m_model = table.model;
        m_table = table.table;
    }

    m_firstLayerPending.storeRelease(layerTasks(FirstLayer).size());
    m_secondLayerPending.storeRelease(layerTasks(SecondLayer).size());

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

// Queues a task's take-over step on the run's (GUI) thread, where it runs only while the load
// numbered epoch is still the current one.
void queueTakeOver(RunData *run, quint64 epoch, std::function<void()> step)
{
    QMetaObject::invokeMethod(
        run,
        [run, epoch, step = std::move(step)] {
            if (epoch == run->loadEpoch())
                step();
        },
        Qt::QueuedConnection);
}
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
        if (--m_readingTasks == 0 && !m_afterReaders.isEmpty())
            QMetaObject::invokeMethod(this, &RunData::runAfterReaders, Qt::QueuedConnection);
    });
}

void RunData::runCopyReadingTask(std::function<void()> task)
{
    runTask(0, std::move(task));
}

void RunData::afterReadingTasks(std::function<void()> step)
{
    Q_ASSERT(QThread::currentThread() == thread());
    {
        QMutexLocker lock(&m_tasksMutex);
        // Behind the steps already waiting too: rewrites keep their order.
        if (m_readingTasks > 0 || !m_afterReaders.isEmpty()) {
            m_afterReaders.append({m_loadEpoch.loadAcquire(), std::move(step)});
            return;
        }
    }
    step();
}

void RunData::runAfterReaders()
{
    for (;;) {
        std::pair<quint64, std::function<void()>> next;
        {
            QMutexLocker lock(&m_tasksMutex);
            // A step may start a reader: the rest waits for it in turn.
            if (m_readingTasks > 0 || m_afterReaders.isEmpty())
                return;
            next = m_afterReaders.takeFirst();
        }
        if (next.first == m_loadEpoch.loadAcquire())
            next.second();
    }
}

void RunData::runCalculation(std::function<TakeOverStep()> task)
{
    Q_ASSERT(QThread::currentThread() == thread());
    const quint64 epoch = m_loadEpoch.loadAcquire();
    ++m_calculationsPending;
    runTask(epoch, [this, epoch, task = std::move(task)] {
        TakeOverStep step = task();
        QMetaObject::invokeMethod(
            this,
            [this, epoch, step = std::move(step)] {
                // A newer load has begun: its count started afresh.
                if (epoch != m_loadEpoch.loadAcquire())
                    return;
                if (step)
                    step();
                calculationTakenOver();
            },
            Qt::QueuedConnection);
    });
}

void RunData::calculationTakenOver()
{
    if (--m_calculationsPending > 0)
        return;
    releaseAfterCalculations();
    if (!m_completionWaits)
        return;
    m_completionWaits = false;
    announceCompletion();
}

void RunData::afterCalculations(std::function<void()> step)
{
    Q_ASSERT(QThread::currentThread() == thread());
    if (m_calculationsPending == 0 && m_afterCalculations.isEmpty()) {
        step();
        return;
    }
    m_afterCalculations.append(std::move(step));
}

void RunData::releaseAfterCalculations()
{
    if (m_afterCalculations.isEmpty())
        return;
    // Each step tells a stale result itself; they run in the order given, after this one.
    const QVector<std::function<void()>> steps = std::move(m_afterCalculations);
    m_afterCalculations.clear();
    QMetaObject::invokeMethod(
        this,
        [steps] {
            for (const std::function<void()> &step : steps)
                step();
        },
        Qt::QueuedConnection);
}

void RunData::waitForTasks()
{
    QMutexLocker lock(&m_tasksMutex);
    while (m_runningTasks > 0)
        m_tasksIdle.wait(&m_tasksMutex);
}

bool RunData::hasRunningTasks() const
{
    QMutexLocker lock(&m_tasksMutex);
    return m_runningTasks > 0;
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
    // A read is gated only when its opener says so (openRunAsync, after this).
    m_readGate = nullptr;
    m_readGated.storeRelease(0);
    // Second-layer results computed ahead for a replaced load are never taken.
    m_secondLayerAhead.clear();
    m_aheadEpoch = 0;
    m_calculationsPending = 0;
    m_completionWaits = false;
    releaseAfterCalculations();
    keepFreedBlocks(false);
    return epoch;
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

void RunData::openRunAsync(const QUrl &url, bool asksQuestions)
{
    std::function<bool(const RunRead &)> gate = std::move(m_nextReadGate);
    m_nextReadGate = nullptr;
    readWhenIdle([this, url, asksQuestions, gate = std::move(gate)] {
        m_readGate = gate;
        m_readGated.storeRelease(gate ? 1 : 0);
        // A gated read may be refused after its decoding: the run on screen keeps its series
        // until it is taken over (the layers let them go then).
        if (!gate)
            releaseBeforeRead(url);
        m_controller->setAsksQuestions(asksQuestions);
        RunController *controller = m_controller;
        runTask(m_loadEpoch.loadAcquire(), [controller, url] { controller->readRunFile(url); });
    });
}

void RunData::setLoading(bool loading)
{
    if (m_loading == loading)
        return;
    m_loading = loading;
    Q_EMIT loadingChanged();
}

void RunData::readWhenIdle(std::function<void()> read)
{
    Q_ASSERT(QThread::currentThread() == thread());
    setLoading(true);
    // From here on nothing of the replaced load is announced; a read of it ends at its next
    // check of the stop request, a question it waits on included.
    m_loadEpoch.fetchAndAddOrdered(1);
    m_controller->requestStop();
    m_pendingRead = std::move(read);
    startPendingRead();
}

void RunData::startPendingRead()
{
    if (!m_pendingRead)
        return;
    {
        QMutexLocker lock(&m_tasksMutex);
        // The last task of the replaced load calls again when it returns.
        if (m_runningTasks > 0)
            return;
    }
    const std::function<void()> read = std::move(m_pendingRead);
    m_pendingRead = nullptr;
    beginLoad();
    read();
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

void RunData::layerTaskReturned(Layer layer)
{
    const quint64 epoch = currentTaskEpoch();
    if (epoch == 0 || !countDown(layer == FirstLayer ? m_firstLayerPending : m_secondLayerPending))
        return;
    layerComplete(layer, epoch);
}

void RunData::layerComplete(Layer layer, quint64 epoch)
{
    if (layer == FirstLayer) {
        Q_EMIT firstLayerCalcsFinished();
        stepIfCurrent(epoch, &RunData::startSecondLayerCalculations);
        return;
    }
    // Announced on the GUI thread, and only while no newer load has begun: a listener never
    // takes the end of a replaced load for the end of the one it waits for.
    stepIfCurrent(epoch, &RunData::announceCompletion);
}

void RunData::announceCompletion()
{
    // The figures computed from the layers' results (the whole-run distributions) come first.
    if (m_calculationsPending > 0) {
        m_completionWaits = true;
        return;
    }
    // Receivers run right here on the GUI thread and already see the run open; isOpenChanged
    // still follows the announcement.
    const bool wasOpen = m_isOpen.fetchAndStoreOrdered(1) != 0;
    Q_EMIT m_controller->allCalculationsFinished();
    keepFreedBlocks(false);
    setLoading(false);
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

SeriesRef RunData::tableColumn(int key) const
{
    return m_table ? m_table->columnSeries(key) : SeriesRef();
}

RunChoices RunData::choices() const
{
    RunChoices c = CppUiLogic::instance()->runChoices();
    // The selection's figures of a dragged comparison run are those of the samples it shows.
    if (m_table)
        moveSelection(c, m_table->shiftRatio());
    return c;
}

void RunData::setBrakeSensorKind(int brake, const QString &kind)
{
    m_brakesData->setSensorKind(brake, kind);
}

// A second-layer task that may be computed ahead of its layer. Whoever comes first computes
// it: the run started when its first-layer task returns, or the layer's own task; the layer's
// task waits for a run already under way and hands its result over.
struct RunData::AheadTask
{
    explicit AheadTask(LayerTask work)
        : work(std::move(work))
    {
    }

    // The layer's task: the result, computed here unless a run ahead has it or is at it.
    TakeOver take()
    {
        QMutexLocker lock(&mutex);
        if (!claimed) {
            claimed = true;
            lock.unlock();
            return work();
        }
        while (!done)
            finished.wait(&mutex);
        return std::move(result);
    }

    // The run ahead of the layer: does nothing when the layer's task has claimed the work.
    void runAhead()
    {
        {
            QMutexLocker lock(&mutex);
            if (claimed)
                return;
            claimed = true;
        }
        TakeOver computed = work();
        QMutexLocker lock(&mutex);
        result = std::move(computed);
        done = true;
        finished.wakeAll();
    }

    const LayerTask work;
    QMutex mutex;
    QWaitCondition finished;
    bool claimed = false;
    bool done = false;
    TakeOver result;
};

QVector<int> RunData::secondLayerLeads() const
{
    // The suspension's and the brakes' second passes read their own first pass only (its
    // published values, the store, the header and notes); the trigger follows the whole layer.
    QVector<int> leads{0, 1};
    if (m_controller->deviceType() == RunInformations_NS::Zuroza)
        leads << -1;
    return leads;
}

QVector<RunData::LayerTask> RunData::layerTasks(Layer layer) const
{
    QVector<LayerTask> tasks;
    if (layer == FirstLayer) {
        const HeaderDataManager *headerData = m_header->headerData();
        SuspensionData *suspension = m_suspensionData;
        BrakesData *brakes = m_brakesData;
        SpeedData *speed = m_speedData;
        AccelerometerData *accelerometer = m_accelerometerData;
        GpsData *gps = m_gpsData;
        PressureData *pressure = m_pressureData;
        SteeringData *steering = m_steeringData;
        tasks << [suspension] { return suspension->firstLayerPass(); }
              << [brakes] { return brakes->firstLayerPass(); }
              << [speed] { return speed->calculationPass(); }
              << [accelerometer] { return accelerometer->calculationPass(); }
              << [gps] { return gps->calculationPass(); }
              << [pressure] { return pressure->calculationPass(); }
              << [steering] { return steering->calculationPass(); };
        if (headerData->heartRateSensor() != 0) {
            HeartRateData *heartRate = m_heartRateData;
            tasks << [heartRate] { return heartRate->calculationPass(); };
        }
        if (headerData->powerSensor() != 0) {
            // Cadence has no flag of its own: it comes with power.
            CyclingPowerData *power = m_cyclingPowerData;
            CyclingCadenceData *cadence = m_cyclingCadenceData;
            tasks << [power] { return power->calculationPass(); }
                  << [cadence] { return cadence->calculationPass(); };
        }
        return tasks;
    }
    SuspensionData *suspension = m_suspensionData;
    BrakesData *brakes = m_brakesData;
    tasks << [suspension] { return suspension->secondLayerPass(false); }
          << [brakes] { return brakes->secondLayerPass(); };
    // The run's own device type: main and comparison runs may be read at the same time.
    if (m_controller->deviceType() == RunInformations_NS::Zuroza) {
        ExternalTrigger *trigger = m_externalTrigger;
        tasks << [trigger] { return trigger->calculationPass(); };
    }
    return tasks;
}

void RunData::startLayer(Layer layer, const QVector<LayerTask> &tasks)
{
    const quint64 epoch = m_loadEpoch.loadAcquire();
    // The full count is in place before any task can return.
    (layer == FirstLayer ? m_firstLayerPending : m_secondLayerPending).storeRelease(tasks.size());
    if (tasks.isEmpty()) {
        layerComplete(layer, epoch);
        return;
    }
    for (const LayerTask &task : tasks) {
        runTask(epoch, [this, layer, task, epoch] {
            TakeOver takeOver = task();
            // Queued before the count-down, so before the step that follows the layer.
            if (takeOver)
                queueTakeOver(this, epoch, std::move(takeOver));
            layerTaskReturned(layer);
        });
    }
}

void RunData::releaseClosedRun()
{
    // Nothing may still read the series that go: the callers let an export of the closed run
    // end first.
    Q_ASSERT([this] {
        QMutexLocker lock(&m_tasksMutex);
        return m_readingTasks == 0;
    }());
    m_suspensionData->releaseSeries();
    m_brakesData->releaseSeries();
    m_speedData->releaseSeries();
    m_accelerometerData->releaseSeries();
    m_gpsData->releaseSeries();
    m_pressureData->releaseSeries();
    m_steeringData->releaseSeries();
    m_fastFourierTransform->releaseInputs();
    // The distributions keep the series their figures came from (to tell when they change):
    // they empty as any read starts, and here already, so that they hold nothing of the run.
    clearDistributions();
    Q_EMIT closedRunReleased();
}

void RunData::clearDistributions()
{
    m_positionDistribution->clearResults();
    m_velocityDistribution->clearResults();
    m_speedDistribution->clearResults();
    m_brakesDistribution->clearResults();
    m_accelerationDistribution->clearResults();
    m_gyroDistribution->clearResults();
    m_pressureDistribution->clearResults();
    m_strokeLength->clearResults();
    m_incrementalCharts->clearResults();
}

void RunData::releaseBeforeRead(const QUrl &url)
{
    // A refused file or an open-mode one (converted, not shown) leaves the run on screen
    // whole; any other read may end with a new file, whose decoding should not find the
    // closed run's series still held. Should it end without one, they are computed again.
    if (!RunController::readReplacesRun(url))
        return;
    releaseClosedRun();
    m_seriesLetGo = true;
}

void RunData::closedRunReturns()
{
    // Dropped when a newer load has begun: that one replaces the run anyway.
    stepIfCurrent(m_controller->readEpoch(), &RunData::recomputeReturnedRun);
}

void RunData::recomputeReturnedRun()
{
    // Nothing was let go, or no run was on screen (its store is empty): nothing to compute,
    // the read is over.
    if (!m_seriesLetGo || m_controller->channel(RunController::Time).isEmpty()) {
        keepFreedBlocks(false);
        setLoading(false);
        return;
    }
    // The same store, header and notes as before the read give the same series; the layers
    // end with the signals of any load, on which the views take them up again.
    m_suspensionData->keepManualZerosOnce();
    m_brakesData->keepManualZerosOnce();
    startFirstLayerCalculations();
}

void RunData::startFirstLayerCalculations()
{
    // An export of the run read before may still read its series: they go, and the layers
    // start, once it has ended.
    afterReadingTasks([this] { startLayersOfLoad(); });
}

void RunData::startLayersOfLoad()
{
    // The new file is in the store: the series of the run read before are let go before the
    // layers compute the new ones, so that the two are never held at once (a read that
    // replaces the run has let them go before decoding already).
    releaseClosedRun();
    m_seriesLetGo = false;
    // A second-layer task that reads one first-layer task only starts when that one returns,
    // beside the rest of the first layer, instead of after all of it.
    const quint64 epoch = m_loadEpoch.loadAcquire();
    QVector<LayerTask> first = layerTasks(FirstLayer);
    const QVector<LayerTask> second = layerTasks(SecondLayer);
    const QVector<int> leads = secondLayerLeads();
    m_secondLayerAhead.clear();
    m_aheadEpoch = epoch;
    for (int k = 0; k < second.size(); ++k) {
        const auto ahead = std::make_shared<AheadTask>(second[k]);
        m_secondLayerAhead << ahead;
        const int lead = k < leads.size() ? leads[k] : -1;
        if (lead < 0 || lead >= first.size())
            continue;
        first[lead] = [this, epoch, ahead, leadTask = first[lead]] {
            TakeOver takeOver = leadTask();
            runTask(epoch, [this, epoch, ahead] {
                // A replaced load's layer never takes it: no work for it.
                if (epoch == m_loadEpoch.loadAcquire())
                    ahead->runAhead();
            });
            return takeOver;
        };
    }
    startLayer(FirstLayer, first);
}

void RunData::startSecondLayerCalculations()
{
    QVector<LayerTask> tasks;
    if (m_aheadEpoch == m_loadEpoch.loadAcquire()) {
        for (const std::shared_ptr<AheadTask> &ahead : qAsConst(m_secondLayerAhead))
            tasks << [ahead] { return ahead->take(); };
    } else {
        tasks = layerTasks(SecondLayer);
    }
    m_secondLayerAhead.clear();
    m_aheadEpoch = 0;
    startLayer(SecondLayer, tasks);
}
