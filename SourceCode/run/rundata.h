#pragma once

#include "channels/runchannels.h"

#include <QAtomicInt>
#include <QMutex>
#include <QObject>
#include <QUrl>
#include <QWaitCondition>

#include <QVector>

#include <atomic>
#include <functional>
#include <memory>

class RunController;
class GpsData;
class SpeedData;
class AccelerometerData;
class BrakesData;
class SuspensionData;
class ExternalTrigger;
class SteeringData;
class PressureData;
class PositionDistribution;
class FastFourierTransform;
class VelocityDistribution;
class SpeedDistribution;
class BrakesDistribution;
class AccelerationDistribution;
class GyroDistribution;
class PressureDistribution;
class IncrementalCharts;
class StrokeLength;
class HeartRateData;
class CyclingPowerData;
class CyclingCadenceData;
class RunHeader;
class RunMirror;
class Notes;
class Summary;
class RunDataModel;
class RunTable;

// One recorded run: its reader, per-sensor results, header, notes, summary and table model,
// and the two-layer calculation pipeline every opened run goes through.
class RunData : public QObject, public RunChannels
{
    Q_OBJECT
    Q_PROPERTY(RunController *controller READ controller CONSTANT)
    Q_PROPERTY(SpeedData *speedData READ speedData CONSTANT)
    Q_PROPERTY(AccelerometerData *accelerometerData READ accelerometerData CONSTANT)
    Q_PROPERTY(BrakesData *brakesData READ brakesData CONSTANT)
    Q_PROPERTY(SuspensionData *suspensionData READ suspensionData CONSTANT)
    Q_PROPERTY(ExternalTrigger *externalTrigger READ externalTrigger CONSTANT)
    Q_PROPERTY(FastFourierTransform *fastFourierTransform READ fastFourierTransform CONSTANT)
    Q_PROPERTY(RunHeader *header READ header CONSTANT)
    Q_PROPERTY(Notes *notes READ notes CONSTANT)
    Q_PROPERTY(Summary *summary READ summary CONSTANT)
    Q_PROPERTY(RunDataModel *model READ model CONSTANT)
    Q_PROPERTY(bool isOpen READ isOpen WRITE setIsOpen NOTIFY isOpenChanged)
    Q_PROPERTY(QUrl runPath READ runPath WRITE setRunPath NOTIFY runPathChanged)
    // A read of this run, or the calculations after one, is under way: what the run's objects
    // say may still be the run read before (its name included). GUI thread.
    Q_PROPERTY(bool loading READ isLoading NOTIFY loadingChanged)

public:
    explicit RunData(QObject *parent);
    // Waits for the tasks still running: they read this run's objects.
    ~RunData() override;

    // The table model of a run belongs to the charts above this layer: the application
    // installs how it is made, once, before the first run data is built. A run data built
    // without it has no model.
    struct Table
    {
        RunDataModel *model = nullptr;
        const RunTable *table = nullptr; // the same object, as the channels read it
    };
    using TableMaker = Table (*)(RunData *run);
    static void setTableMaker(TableMaker maker);

    RunController *controller() const override { return m_controller; }
    GpsData *gpsData() const override { return m_gpsData; }
    SpeedData *speedData() const override { return m_speedData; }
    AccelerometerData *accelerometerData() const override { return m_accelerometerData; }
    BrakesData *brakesData() const override { return m_brakesData; }
    SuspensionData *suspensionData() const override { return m_suspensionData; }
    ExternalTrigger *externalTrigger() const { return m_externalTrigger; }
    SteeringData *steeringData() const { return m_steeringData; }
    PressureData *pressureData() const override { return m_pressureData; }
    PositionDistribution *positionDistribution() const { return m_positionDistribution; }
    FastFourierTransform *fastFourierTransform() const { return m_fastFourierTransform; }
    VelocityDistribution *velocityDistribution() const { return m_velocityDistribution; }
    SpeedDistribution *speedDistribution() const { return m_speedDistribution; }
    BrakesDistribution *brakesDistribution() const { return m_brakesDistribution; }
    AccelerationDistribution *accelerationDistribution() const { return m_accelerationDistribution; }
    GyroDistribution *gyroDistribution() const { return m_gyroDistribution; }
    PressureDistribution *pressureDistribution() const { return m_pressureDistribution; }
    IncrementalCharts *incrementalCharts() const { return m_incrementalCharts; }
    StrokeLength *strokeLength() const { return m_strokeLength; }
    HeartRateData *heartRateData() const { return m_heartRateData; }
    CyclingPowerData *cyclingPowerData() const { return m_cyclingPowerData; }
    CyclingCadenceData *cyclingCadenceData() const { return m_cyclingCadenceData; }
    RunHeader *header() const override { return m_header; }
    Notes *notes() const override { return m_notes; }
    Summary *summary() const { return m_summary; }
    RunDataModel *model() const { return m_model; }
    SeriesRef tableColumn(int key) const override;
    // The choices the UI logic holds now.
    RunChoices choices() const override;
    // The run's table (the charts' model of it); null when the run has none.
    const RunTable *table() const { return m_table; }
    const LeverageCurve *leverageCurve() const override { return m_leverageCurve; }
    // The leverage tables of the run container; given by the application before any read.
    void setLeverageCurve(const LeverageCurve *curve) { m_leverageCurve = curve; }

    bool isOpen() const;
    void setIsOpen(bool open);
    bool isLoading() const { return m_loading; }
    QUrl runPath() const override;
    void setRunPath(const QUrl &path) override;
    // runPath as a local file path, empty when it is not a local file address.
    QString localRunPath() const override;

    // Starts the read of this run (main or comparison) on the thread pool and returns at once;
    // asksQuestions: whether it may ask for missing notes (a comparison run's may not). An
    // open while an earlier read or its calculations still run stops that read (it ends with
    // stoppedLoading and leaves the run on screen as it was), drops every completion of it
    // and starts the new read once its tasks have returned; of several opens in a row only
    // the last one is read. The GUI thread never waits for this.
    void openRunAsync(const QUrl &url, bool asksQuestions = true) override;
    // The next openRunAsync's read, once decoded, is taken over only when the gate admits it
    // (GUI thread, before anything of it reaches the run on screen, which keeps its series
    // meanwhile); a refusal ends the load with stoppedLoading and the run as it was. An empty
    // gate admits every read. GUI thread.
    void setNextReadGate(std::function<bool(const RunRead &)> gate) { m_nextReadGate = std::move(gate); }
    bool readIsGated() const override { return m_readGated.loadAcquire() != 0; }
    bool admitsRead(const RunRead &read) override { return !m_readGate || m_readGate(read); }

    // The one way a read of this run starts (openRunAsync's included): see RunRecord. Of
    // several in a row only the last one runs.
    void readWhenIdle(std::function<void()> read) override;
    // Whether a task of this run (calculation, export, range statistics, read) runs or waits
    // for the pool; the pending read starts once none does.
    bool hasRunningTasks() const;

    // The two calculation layers: every task of the first reads the reader's store, every
    // task of the second reads what the first left.
    enum Layer { FirstLayer = 0, SecondLayer = 1 };
    // A task computes its results as a value on a pool thread and returns the step that takes
    // them over on the GUI thread (empty when there is nothing to take over). The step runs
    // before the layer's completion is handled, and only while the task's load is current.
    using TakeOver = std::function<void()>;
    using LayerTask = std::function<TakeOver()>;

    // The tasks of a layer for the run as it was read: the first layer follows the optional
    // sensors of the header, the second the run's device type.
    QVector<LayerTask> layerTasks(Layer layer) const;
    // For each second-layer task, the first-layer task whose results are all it reads, or -1
    // when it reads more. Such a task is computed as soon as its first-layer task returns; what
    // it computed is handed over as the second layer runs, so the signals keep their order.
    QVector<int> secondLayerLeads() const;
    // Starts every task of the list for the current load on the thread pool. The layer's
    // pending count is the list's size; the runner counts a task down when it returns, and the
    // layer is complete when the last one has. An empty list completes at once.
    void startLayer(Layer layer, const QVector<LayerTask> &tasks);
    // The runner's count-down, on the task's worker thread once the task has returned. Only a
    // task the pipeline of the current load started counts: a report of a replaced load, or
    // from outside the pipeline, changes nothing.
    void layerTaskReturned(Layer layer);

    // Number of the current load; every open or read makes a new one.
    quint64 loadEpoch() const override { return m_loadEpoch.loadAcquire(); }

    // Empties the results of the optional sensors before every read.
    void clearOptionalSensors() override;
    void setBrakeSensorKind(int brake, const QString &kind) override;
    void closedRunGoes() override { keepFreedBlocks(true); }
    void releaseBeforeRead(const QUrl &url) override;
    void closedRunReturns() override;
    bool closedRunLetGo() const override { return m_seriesLetGo; }
    bool runOnScreen() const override { return isOpen(); }

    // A task that only reads this run (an export) on the thread pool, counted with the
    // calculation tasks: a new read starts after it, and so do afterReadingTasks() steps.
    void runReadingTask(std::function<void()> task);
    // A task that reads only shared copies of this run's series (the range statistics):
    // counted with the calculation tasks, so that a new read starts after it; a rewrite does
    // not wait for it.
    void runCopyReadingTask(std::function<void()> task) override;
    void afterReadingTasks(std::function<void()> step) override;
    void runCalculation(std::function<TakeOverStep()> task) override;
    // Runs the step on the GUI thread once every runCalculation() step of the current load has
    // run (at once when none is pending), or soon after a newer load begins: figures taken
    // over after the whole-run ones they go with (the selection's). The caller never waits.
    void afterCalculations(std::function<void()> step);

    int firstLayerPending() const { return m_firstLayerPending.loadAcquire(); }
    int secondLayerPending() const { return m_secondLayerPending.loadAcquire(); }

public Q_SLOTS:
    void startFirstLayerCalculations();
    // Lets go of every series of the run read before (calculation results, published values,
    // spectrum inputs); the first-layer start calls it. GUI thread, while no reading task runs.
    void releaseClosedRun();
    // Empties the results of every distribution object (whole run and selection). GUI thread.
    void clearDistributions();
    void startSecondLayerCalculations();
    // GUI thread.
    void setLoading(bool loading);

Q_SIGNALS:
    void isOpenChanged();
    void loadingChanged();
    void runPathChanged();
    void firstLayerCalcsFinished();
    // The series of the run read before were let go (a read replaces it, or its layers start):
    // whatever else computed figures from them lets go of those too.
    void closedRunReleased();

private:
    // Decrements a layer counter; true only for the one report that brings it to zero.
    static bool countDown(QAtomicInt &pending);
    // What follows a complete layer, for the load numbered epoch.
    void layerComplete(Layer layer, quint64 epoch);
    // A task of the load numbered epoch on the thread pool, counted until it returns.
    void runTask(quint64 epoch, std::function<void()> task);
    // Runs a layer step of the load numbered epoch on the GUI thread, unless a newer read has
    // begun meanwhile.
    void stepIfCurrent(quint64 epoch, void (RunData::*step)());
    // The load of the calling pipeline task when it is the current one, else 0.
    quint64 currentTaskEpoch() const;
    // A new load: completions of the previous one are stale from now on.
    quint64 beginLoad();
    // Starts the read that waits, once no task of this run is left. GUI thread.
    void startPendingRead();
    // Blocks until no task of this run runs: for the destructor only.
    void waitForTasks();
    void announceCompletion();
    // The steps of afterReadingTasks() waiting for the readers, run once none is left. GUI thread.
    void runAfterReaders();
    // What startFirstLayerCalculations() starts once no reading task is left.
    void startLayersOfLoad();
    // A runCalculation() step of the current load has run. GUI thread.
    void calculationTakenOver();
    // The layers of the run on screen once more, after a read that let its series go ended
    // without a file. GUI thread.
    void recomputeReturnedRun();
    // GUI thread: the run on screen's series were let go for a read and not computed since.
    bool m_seriesLetGo = false;
    // The second-layer tasks of the current load, started ahead where they can be; made by
    // the first layer's start, taken by the second's. GUI thread.
    struct AheadTask;
    QVector<std::shared_ptr<AheadTask>> m_secondLayerAhead;
    quint64 m_aheadEpoch = 0;
    // From a loaded file until its layers end (or a newer load begins), blocks freed go on
    // the shelf for the new series; the end returns what is left to the system.
    void keepFreedBlocks(bool keep);
    QAtomicInt m_keepsFreedBlocks = 0;

    RunController *m_controller = nullptr;
    GpsData *m_gpsData = nullptr;
    SpeedData *m_speedData = nullptr;
    AccelerometerData *m_accelerometerData = nullptr;
    BrakesData *m_brakesData = nullptr;
    SuspensionData *m_suspensionData = nullptr;
    ExternalTrigger *m_externalTrigger = nullptr;
    SteeringData *m_steeringData = nullptr;
    PressureData *m_pressureData = nullptr;
    PositionDistribution *m_positionDistribution = nullptr;
    FastFourierTransform *m_fastFourierTransform = nullptr;
    VelocityDistribution *m_velocityDistribution = nullptr;
    SpeedDistribution *m_speedDistribution = nullptr;
    BrakesDistribution *m_brakesDistribution = nullptr;
    AccelerationDistribution *m_accelerationDistribution = nullptr;
    GyroDistribution *m_gyroDistribution = nullptr;
    PressureDistribution *m_pressureDistribution = nullptr;
    IncrementalCharts *m_incrementalCharts = nullptr;
    StrokeLength *m_strokeLength = nullptr;
    HeartRateData *m_heartRateData = nullptr;
    CyclingPowerData *m_cyclingPowerData = nullptr;
    CyclingCadenceData *m_cyclingCadenceData = nullptr;
    RunHeader *m_header = nullptr;
    RunMirror *m_mirror = nullptr;
    Notes *m_notes = nullptr;
    Summary *m_summary = nullptr;
    RunDataModel *m_model = nullptr;
    const RunTable *m_table = nullptr;
    const LeverageCurve *m_leverageCurve = nullptr;
    static std::atomic<TableMaker> s_tableMaker;

    QAtomicInt m_isOpen = 0;
    bool m_loading = false;
    // The gate of the next read, and of the read under way (GUI thread); whether that read is
    // gated, for its reading thread.
    std::function<bool(const RunRead &)> m_nextReadGate;
    std::function<bool(const RunRead &)> m_readGate;
    QAtomicInt m_readGated = 0;
    mutable QMutex m_pathMutex;
    QUrl m_runPath;
    // Until the first load: the sizes of the layers of a run without optional sensors.
    QAtomicInt m_firstLayerPending;
    QAtomicInt m_secondLayerPending;
    // 0 marks a report from outside any pipeline task.
    QAtomicInteger<quint64> m_loadEpoch = 1;
    // GUI thread only: the read that waits for the tasks of the replaced load to return.
    std::function<void()> m_pendingRead;
    mutable QMutex m_tasksMutex;
    QWaitCondition m_tasksIdle;
    int m_runningTasks = 0;
    int m_readingTasks = 0;
    // Under m_tasksMutex: the rewrites waiting for the readers, with the load each belongs to.
    QVector<std::pair<quint64, std::function<void()>>> m_afterReaders;
    // GUI thread: the runCalculation() steps of the current load still to come, and whether
    // the end of its layers waits for them.
    int m_calculationsPending = 0;
    bool m_completionWaits = false;
    QVector<std::function<void()>> m_afterCalculations;
    // Runs the steps waiting for the calculations, queued on the GUI thread.
    void releaseAfterCalculations();
};
