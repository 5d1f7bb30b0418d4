#pragma once

#include "channels/publishedvalue.h"
#include "core/functions.h"
#include "core/storedseries.h"
#include "core/wholeseriesfigures.h"

#include <QMutex>
#include <QtNumeric>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVector>

#include <array>
#include <atomic>
#include <functional>
#include <memory>

class RunChannels;
class RunController;

// Everything one conversion of the brake channels produces, as one value.
struct BrakesValues
{
    using Series = SeriesVector;
    static constexpr int Slots = 4;

    std::array<Series, Slots> brakesTime;
    // The filtered input: medians of counts, held as the small integers they are.
    std::array<StoredSeries, Slots> brakesRaw;
    std::array<Series, Slots> brakesConvTime;
    // The converted values, held as narrow as they allow (a switch's 0 and 1 as 16-bit
    // integers); the published series is the same buffer.
    std::array<StoredSeries, Slots> brakesConv;
    std::array<Series, Slots> brakesChartTime;
    std::array<StoredSeries, Slots> brakesChart;
    bool hwRestAvailable = false;
    QVector<double> hwRestLevels = QVector<double>(Slots, 0.0);
    // The store's brake samples as read: every conversion filters these afresh, so a rerun
    // after a zero change gives the same series as the first conversion.
    std::array<StoredSeries, Slots> brakesInput;
    // What the conversion of this run tells the views: its pressure or torque kind, else the
    // kind of its first converted brake.
    QString m_runBrakesType;
    // The input brakesRaw was filtered from, and the analog rest level of that filtered
    // series (NaN until computed): neither depends on the zero, so a zero change reuses them.
    std::array<StoredSeries, Slots> filteredFrom;
    std::array<double, Slots> analogRest{{qQNaN(), qQNaN(), qQNaN(), qQNaN()}};
    // What each slot's results were converted with: a rerun with the same filtered series,
    // kind and levels (a zero change on the other brake, or on a digital one) keeps them.
    struct Conversion
    {
        bool valid = false;
        QString mode;
        double rest = 0.0;
        double zero = 0.0;
        bool operator==(const Conversion &o) const
        {
            return valid && o.valid && mode == o.mode && rest == o.rest && zero == o.zero;
        }
    };
    std::array<Conversion, Slots> convertedWith;

    void clearInputs();
    void clearResults();
    // Converts brake i as the sensor kind mode; manualZeroIndex -1 is the automatic zero.
    // before is the value the pass started from, whose results are kept where they would
    // come out the same.
    void convertBrake(int i, const QString &mode, int manualZeroIndex, const BrakesValues &before);
};

// Brake channels of a run: copied from the raw store by the first layer, converted per
// sensor kind ("DIGITAL" switch, "ANALOG" lever fraction, "PRESSURE" bar, "HALTRIVE" N·m) by
// the second layer, with a manual zero for the front and the rear analog brake and range
// statistics over the published series. Brake 1 is the front, brake 2 the rear.
//
// Each layer computes a BrakesValues value from the last one published (one pass at a time)
// and publishes it as an immutable snapshot; the GUI thread takes it over into this object in
// one step and announces it. Only the GUI thread changes this object; another thread reads
// snapshot().
class BrakesData : public QObject, private BrakesValues
{
    Q_OBJECT
    Q_PROPERTY(double manualFBrakeMin READ manualFBrakeMin NOTIFY manualFBrakeMinChanged)
    Q_PROPERTY(double manualRBrakeMin READ manualRBrakeMin NOTIFY manualRBrakeMinChanged)
    // The kind each brake 1 to 4 was converted in ("DIGITAL", "ANALOG", "PRESSURE",
    // "HALTRIVE"), empty for a brake without results: the unit each brake is shown in.
    Q_PROPERTY(QStringList brakeModes READ brakeModes NOTIFY notifyFinishBrakesCalculation)

public:
    using Series = SeriesVector;
    static constexpr int BrakeSlots = 4;

    explicit BrakesData(RunChannels *run, QObject *parent = nullptr);

    // Sensor kind of brake 1 to 4 as the Z3 ADO decoder configures it; reset for every read.
    void setSensorKind(int brake, const QString &kind);
    QString sensorKind(int brake) const;

    double manualFBrakeMin() const;
    double manualRBrakeMin() const;
    QStringList brakeModes() const;

    Q_INVOKABLE void setFBrakeFromRelativeX(double ratio);
    Q_INVOKABLE void setRBrakeFromRelativeX(double ratio);

    // Range statistics over sample indices [from, to) of brake 1's published series: the
    // average and highest value (brakeAverage, brakeMaximum), and the use (brakeTotal,
    // brakeLongest). Each is one computation: its value function (…Value) is made on the GUI
    // thread from shared copies of the series, may run on any thread and writes nothing of this
    // object; its task (prepare…, a Functions::Prepared) computes that value and takes it over
    // on the GUI thread. Functions::runNow runs a task and its take-over at once.
    struct RangeValue
    {
        int from = 0;
        int to = 0;
        // Per brake: the average and the highest value, or the total and the longest time.
        QVector<double> first = QVector<double>(BrakeSlots, 0.0);
        QVector<double> second = QVector<double>(BrakeSlots, 0.0);
        // Whole-series figures found afresh: the series end they describe, -1 where none.
        std::array<int, BrakeSlots> freshEnd{{-1, -1, -1, -1}};
        // The series the figures were read from.
        std::array<StoredSeries, BrakeSlots> read;
        std::array<Series, BrakeSlots> readTime;
    };
    std::function<RangeValue()> statsValue(int from, int to) const;
    std::function<RangeValue()> usageValue(int from, int to) const;
    Functions::Prepared prepareStatsInRange(int from, int to);
    Functions::Prepared prepareUsageInRange(int from, int to);

    // The layer passes, on any thread: each computes its value, publishes it and returns the
    // step that takes it over on the GUI thread.
    std::function<void()> firstLayerPass();
    std::function<void()> secondLayerPass();
    // The value of the last pass, for a reader on any thread; never changed once published.
    std::shared_ptr<const BrakesValues> snapshot() const;
    // The number of the last pass taken over: it changes with every rewrite of the members.
    // GUI thread.
    quint64 passesTakenOver() const { return m_takenOver; }
    // Drops the series of the run read before, taken over and published: the next read's
    // passes start from nothing. GUI thread, while no pass of this object runs.
    void releaseSeries();
    // The next first pass computes the run on screen again (after a read that ended without a
    // file): the manual zeros set on it stay. GUI thread, while no pass of this object runs.
    void keepManualZerosOnce() { m_keepManualZeros = true; }

    const Series &brakeTime(int i) const { return brakesTime[size_t(i)]; }
    const StoredSeries &brakeRaw(int i) const { return brakesRaw[size_t(i)]; }
    const Series &brakeConvTime(int i) const { return brakesConvTime[size_t(i)]; }
    const StoredSeries &brakeConv(int i) const { return brakesConv[size_t(i)]; }
    const Series &brakeChartTime(int i) const { return brakesChartTime[size_t(i)]; }
    const StoredSeries &brakeChart(int i) const { return brakesChart[size_t(i)]; }
    const QVector<double> &brakeLongest() const { return brakeLongestTime; }
    const QVector<double> &brakeTotal() const { return brakeTotalTime; }
    const QVector<double> &brakeAverage() const { return brakeAvg; }
    const QVector<double> &brakeMaximum() const { return brakeMax; }
    bool hardwareRestAvailable() const { return hwRestAvailable; }
    const QVector<double> &hardwareRestLevels() const { return hwRestLevels; }
    int manualFrontIndex() const { return manualFBrakeIndex.load(); }
    int manualRearIndex() const { return manualRBrakeIndex.load(); }

    // Conversions of one filtered series, exposed for their tests.
    static Series convertDigital(const Series &x);
    // Rest level R and zero level Z of an analog brake; zeroIndex -1 means the automatic zero.
    static void analogLevels(const Series &x, int zeroIndex, bool hwRest, double hwRestLevel, double *rest,
                             double *zero);
    // The two halves of analogLevels: the rest level from the series alone, and the zero.
    static double analogRestLevel(const Series &x);
    static double analogZeroLevel(const StoredSeries &x, int zeroIndex, bool hwRest);
    static Series convertAnalog(const Series &x, double rest, double zero);
    static Series convertPressure(const Series &x);
    static Series convertHaltrive(const Series &x);
    // Braking time over [from, to) of one published series: the total and the longest
    // closed interval.
    static void usage(const StoredSeries &values, const Series &time, int from, int to, double *total, double *longest);

public Q_SLOTS:
    // The layer tasks, computed and taken over on the calling (GUI) thread.
    void startBrakesCalculations();
    void onStartBrakesCalculations();

Q_SIGNALS:
    void notifyFinishBrakesCalculation();
    void manualFBrakeMinChanged();
    void manualRBrakeMinChanged();

private:
    void setManualZero(std::atomic<int> *index, double ratio, void (BrakesData::*changed)());
    // Under the pass lock.
    std::shared_ptr<BrakesValues> beginPass() const;
    quint64 publish(std::shared_ptr<const BrakesValues> value);
    // GUI thread: the members become the value, unless a later pass was taken over already.
    bool takeOver(const BrakesValues &value, quint64 number);
    void writeBrakesType(const QString &type);

    std::array<QString, BrakeSlots> brakeSamplingModes;
    // Serialises the passes, so that each starts from the value of the one before.
    QMutex m_passMutex;
    PublishedValue<BrakesValues> m_snapshot;
    quint64 m_takenOver = 0; // GUI thread
    RunChannels *runData = nullptr;
    RunController *controller = nullptr;
    QVector<double> brakeLongestTime = QVector<double>(BrakeSlots, 0.0);
    QVector<double> brakeTotalTime = QVector<double>(BrakeSlots, 0.0);
    QVector<double> brakeAvg = QVector<double>(BrakeSlots, 0.0);
    QVector<double> brakeMax = QVector<double>(BrakeSlots, 0.0);
    // GUI thread: the figures of whole series, kept with their series: (average, maximum)
    // and (total, longest).
    std::array<WholeSeriesFigures<std::pair<double, double>, 1, StoredSeries>, BrakeSlots> m_wholeStats;
    std::array<WholeSeriesFigures<std::pair<double, double>, 2, StoredSeries>, BrakeSlots> m_wholeUsage;
    // Set on the GUI thread, read by the passes.
    std::atomic<int> manualFBrakeIndex{-1};
    std::atomic<int> manualRBrakeIndex{-1};
    std::atomic<bool> m_keepManualZeros{false};
};
