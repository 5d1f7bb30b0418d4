#pragma once

#include "channels/publishedvalue.h"
#include "core/functions.h"
#include "core/runchoices.h"
#include "core/storedseries.h"
#include "channels/suspensioncalc.h"
#include "channels/suspensionstatistics.h"
#include "core/wholeseriesfigures.h"

#include <QtNumeric>
#include <QMutex>
#include <QSet>
#include <QObject>
#include <QVector>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class RunChannels;
class RunController;

// Empty base shared by the run's calculation objects and its table model.
class JolBaseModel
{
};

// Everything one calculation pass of the suspensions produces: the geometry it used and every
// series, as one value.
struct SuspensionSeries
{
    using Series = SeriesVector;
    using FourSeries = std::array<Series, 4>;

    // Geometry of the open run, mm.
    std::array<double, 4> sensorLengths{{0.0, 0.0, 0.0, 0.0}};
    std::array<double, 4> maxTravels{{0.0, 0.0, 0.0, 0.0}};
    bool hasHardwareZero = false;
    std::array<double, 4> hardwareZeros{{0.0, 0.0, 0.0, 0.0}};

    FourSeries layerOneTime;
    // The store's sensor counts as a fraction of the full scale, divided on reading.
    std::array<StoredSeries, 4> normalizedTravel;
    // normalizedTravel smoothed by the second layer; the manual zeros read it. A copy, so
    // that every pass smooths the first layer's series once.
    FourSeries smoothedTravel;
    // The normalisedTravel smoothedTravel was smoothed from: a recalculation on the same
    // input (a manual zero) keeps the smoothed series, which no zero changes.
    std::array<StoredSeries, 4> smoothedFrom;
    FourSeries suspTime;
    FourSeries travelPercent;
    // Read from travelPercent (percent * maxTravel / 100), no memory of their own.
    std::array<StoredSeries, 4> travelMm;
    // The suspension's own series where the wheel moves with it; through a leverage, the
    // wheel's mm computed and its percent read from them (mm * 100 / wheelTravel).
    std::array<StoredSeries, 4> wheelPercent;
    std::array<StoredSeries, 4> wheelMm;
    FourSeries velocityTime;
    FourSeries velocity;
    FourSeries wheelVelocity;
    FourSeries accelerationTime;
    FourSeries acceleration;
    FourSeries wheelAcceleration;
    // Where the leverage table in use stops short of a suspension's travel (its wheel values
    // are then computed without it): the suspension's travel, NaN where the table covers it or
    // is not used; and the table's reach (mm).
    std::array<double, 4> travelBeyondTable{{qQNaN(), qQNaN(), qQNaN(), qQNaN()}};
    double tableReach = qQNaN();
};

// Travel, velocity and acceleration of the suspensions of one run, at the sensor and at the
// wheel, from the raw suspension channels; the zero calibration; the range statistics.
//
// The first layer copies and normalises the raw channels, the second derives every series.
// A pass computes a new SuspensionSeries value from the last one published (a mutex keeps a
// manual-zero recalculation or a leverage update from overlapping the pipeline's pass) and
// publishes it as an immutable snapshot; the GUI thread then takes it over into the public
// members in one step and announces it. The members are the GUI thread's: no pool thread
// writes them. Another thread reads snapshot().
class SuspensionData : public QObject, public JolBaseModel, public SuspensionSeries
{
    Q_OBJECT
    Q_PROPERTY(double manualSusp1Min READ manualSusp1Min NOTIFY manualSusp1MinChanged)
    Q_PROPERTY(double manualSusp2Min READ manualSusp2Min NOTIFY manualSusp2MinChanged)

public:
    using Series = SeriesVector;
    using FourSeries = std::array<Series, 4>;
    using Four = QVector<double>; // one value per suspension index 0..3

    explicit SuspensionData(RunChannels *run, QObject *parent = nullptr);

    // The normalised travel at the manual zero of suspension 0 (1); 0 without one.
    double manualSusp1Min() const;
    double manualSusp2Min() const;

    // Clears the manual zeros of suspensions 0 and 1, without recalculating.
    void resetManualZeros();
    // Stores a manual zero (-1 removes it) and recalculates the second layer as a pool task; the
    // series are taken over and announced (notifyFinishSuspCalculation) when it returns, unless
    // a newer read replaced the run. Indices past the series designate its last sample.
    void setManualZero(int i, int sampleIndex);
    int manualZeroIndex(int i) const;
    // Sets (x: a ratio of the current chart window) or removes (x = -1) the manual zero of a
    // suspension and recalculates. A position at or past the end of the run is its last
    // sample; NaN changes nothing.
    Q_INVOKABLE void setSuspFromRelativeX(int suspIdx, double x);
    // The row at ratio x of the choices' selection window over suspension 1's time base, not
    // clamped: the row the chart shows there. GUI thread.
    int rowForRatio(double x, const RunChoices &choices) const;

    // Range statistics over the ratios from..to of the run (0 and 1: the whole run).
    // travelType 0 takes the run's current choice, 1 the suspension series, any other the wheel's.
    //
    // Each is one computation: its value function (…Value) is made on the GUI thread from
    // shared copies of the series and the choices, may run on any thread and writes nothing of
    // this object; its task (prepare…, a Functions::Prepared) computes that value and takes it
    // over into the members below on the GUI thread. Functions::runNow runs a task and its
    // take-over at once (tools, tests).
    Functions::Prepared prepareVelocityStats(double from, double to, int travelType);
    Functions::Prepared prepareAccelerationStats(double from, double to, int travelType);
    Functions::Prepared prepareRangeStatistics(double from, double to);

    struct SignedValue
    {
        int count = 0; // suspensions read
        std::array<SuspensionStatistics::SignedFigures, 4> figures{};
        // Whole-series figures found afresh, and the series they were read from.
        std::array<bool, 4> fresh{};
        FourSeries read;
    };
    struct RangeValue
    {
        int count = 0; // suspensions read
        std::array<SuspensionStatistics::RangeFigures, 4> figures{};
        bool jumpsCounted = false;
        int jumps = 0;
    };
    std::function<SignedValue()> velocityStatsValue(double from, double to, int travelType) const;
    std::function<SignedValue()> accelerationStatsValue(double from, double to, int travelType) const;
    std::function<RangeValue()> rangeStatisticsValue(double from, double to) const;

    // Results of the range statistics, element i for suspension i.
    Four suspPercMax = Four(4, 0.0);
    Four suspMmMax = Four(4, 0.0);
    Four wheelPercMax = Four(4, 0.0);
    Four wheelMmMax = Four(4, 0.0);
    Four suspPercAvg = Four(4, 0.0);
    Four suspMmAvg = Four(4, 0.0);
    Four wheelPercAvg = Four(4, 0.0);
    Four wheelMmAvg = Four(4, 0.0);
    Four suspBottomOuts = Four(4, 0.0);
    Four suspTotalStrokeMm = Four(4, 0.0);
    Four wheelTotalStrokeMm = Four(4, 0.0);
    Four suspCompressionStrokeCounter = Four(4, 0.0);
    Four suspReboundStrokeCounter = Four(4, 0.0);
    Four suspPerc_95thPercentile = Four(4, 0.0);
    Four suspMm_95thPercentile = Four(4, 0.0);
    Four wheelPerc_95thPercentile = Four(4, 0.0);
    Four wheelMm_95thPercentile = Four(4, 0.0);
    Four suspCompressionVelocity_95thPercentile = Four(4, 0.0);
    Four suspReboundVelocity_95thPercentile = Four(4, 0.0);
    Four wheelCompressionVelocity_95thPercentile = Four(4, 0.0);
    Four wheelReboundVelocity_95thPercentile = Four(4, 0.0);
    Four compressionAvg = Four(4, 0.0);
    Four compressionMax = Four(4, 0.0);
    Four reboundAvg = Four(4, 0.0);
    Four reboundMax = Four(4, 0.0);
    Four compressionAccAvg = Four(4, 0.0);
    Four compressionAccMax = Four(4, 0.0);
    Four reboundAccAvg = Four(4, 0.0);
    Four reboundAccMax = Four(4, 0.0);
    int jumpCounter = 0;

    // The step that takes a pass's value over on the GUI thread and announces it.
    using TakeOver = std::function<void()>;

    // The layer passes, on any thread: each computes its value, publishes it as the snapshot
    // and returns the take-over step, which the caller runs on the GUI thread. updateOnly is
    // the recalculation after a manual zero, which keeps the geometry; changedSuspension, when
    // given, is the one suspension whose zero changed.
    TakeOver firstLayerPass();
    TakeOver secondLayerPass(bool updateOnly, int changedSuspension = -1);
    // updateWheelValuesUsingLeverage as a pass of a task: computes the wheel series of one
    // suspension through the current leverage curve on any thread; the step it returns takes
    // them over on the GUI thread (null for an index outside 0..3).
    TakeOver leveragePass(int index);

    // The series of the last pass, for a reader on any thread; never changed once published.
    std::shared_ptr<const SuspensionSeries> snapshot() const;
    // The number of the last pass taken over: it changes with every rewrite of the members.
    // GUI thread.
    quint64 passesTakenOver() const { return m_takenOver; }
    // Drops the series of the run read before, taken over and published: the next read's
    // passes start from nothing. GUI thread, while no pass of this object runs.
    void releaseSeries();
    // The next first pass computes the run on screen again (after a read that ended without a
    // file): the manual zeros set on it stay. GUI thread, while no pass of this object runs.
    void keepManualZerosOnce() { m_keepManualZeros = true; }

public Q_SLOTS:
    // First-layer task, computed and taken over on the calling (GUI) thread.
    void startSuspensionCalculations();
    // Second-layer task, computed and taken over on the calling (GUI) thread.
    void onStartSuspCalculation(bool updateOnly = false);
    // Wheel series of one suspension (the leverage tool calls it after a fit); announces the
    // end when index is the run's last suspension.
    void updateWheelValuesUsingLeverage(int index);

Q_SIGNALS:
    void manualSusp1MinChanged();
    void manualSusp2MinChanged();
    void notifyFinishSuspCalculation();

private:
    // The four suspension sections of the run notes. The one place that reads the notes.
    SuspensionCalc::NotesSections notesSections() const;
    RunMode runMode() const;
    QString runTypeText() const;
    // Suspensions this run carries, at most 4.
    int suspCount() const;

    void loadSensorLengths(SuspensionSeries &r) const;
    void getSuspensionTravels(SuspensionSeries &r) const;
    static void clearSecondLayer(SuspensionSeries &r);
    static void clearSuspension(SuspensionSeries &r, int i);
    static void clearWheelValues(SuspensionSeries &r, int index);
    SeriesVector applyZeroCalibration(const SuspensionSeries &r, SeriesVector series, int i) const;
    void calculateSuspension(SuspensionSeries &r, int i) const;
    // The wheel series of one suspension; the callers announce the end.
    void computeWheelValues(SuspensionSeries &r, int index) const;
    // Tells the user, in one message for the suspensions a pass computed (first to last - 1)
    // and once for each table and travels of the run read, that the leverage table stops short
    // of their travel and is left off for them.
    void tellShortLeverage(const SuspensionSeries &r, int first, int last) const;
    // Under the pass lock: a copy of the last published value to compute the next one from.
    std::shared_ptr<SuspensionSeries> beginPass() const;
    // Under the pass lock: makes the value the snapshot; returns its number.
    quint64 publish(std::shared_ptr<const SuspensionSeries> value);
    // GUI thread: the members become the value, unless a later pass was taken over already.
    bool takeOver(const SuspensionSeries &value, quint64 number);
    void announceManualZero(int i);
    using WholeSigned = std::array<WholeSeriesFigures<SuspensionStatistics::SignedFigures>, 4>;
    // The task of a signed value (averages and peaks of compression, positive, and rebound,
    // negative, samples): takes it over into the members out (positive average, max, negative
    // average, min) and keeps the figures of a whole series in kept.
    Functions::Prepared prepareSignedStats(const std::function<SignedValue()> &compute,
                                           const std::array<Four SuspensionData::*, 4> &out,
                                           WholeSigned SuspensionData::*kept);
    std::function<SignedValue()> signedStatsValue(double from, double to, int travelType, const FourSeries &time,
                                                  const FourSeries &suspension, const FourSeries &wheel,
                                                  const WholeSigned &kept) const;
    static double normalizedAt(const SuspensionSeries &r, int i, int index);
    // GUI thread: the members become a range's figures, element i for suspension i.
    void takeOverRangeStatistics(const RangeValue &v);

    RunChannels *m_owner = nullptr;
    RunController *m_controller = nullptr;
    std::array<std::atomic<int>, 4> m_manualZeroIndex;
    std::atomic<bool> m_keepManualZeros{false};
    std::array<std::atomic<double>, 2> m_manualMin;
    // Serialises the passes, so that each starts from the value of the one before.
    mutable QMutex m_passMutex;
    PublishedValue<SuspensionSeries> m_snapshot;
    quint64 m_takenOver = 0; // GUI thread
    WholeSigned m_wholeVelocity;     // GUI thread
    WholeSigned m_wholeAcceleration; // GUI thread
    // Short leverage tables told about for the run read; passes run on any thread.
    mutable QMutex m_shortLeverageMutex;
    mutable QSet<QString> m_toldShortLeverage;
};
