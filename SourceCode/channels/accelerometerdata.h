#pragma once

#include "channels/publishedvalue.h"
#include "core/functions.h"
#include "core/storedseries.h"
#include "core/wholeseriesfigures.h"

#include <QMutex>
#include <QObject>
#include <QVector>

#include <array>
#include <atomic>
#include <functional>
#include <memory>

class RunChannels;
class RunController;

// Everything one calculation of the inertial channels produces, as one value. The member
// names are those of AccelerometerData's accessors.
struct AccelerometerValues
{
    using Series = SeriesVector;
    using Seven = std::array<double, 7>;

    double m_accScale = 2048.0;
    double m_gyroScale = 131.0;

    Series m_scaledTime;
    // The store's counts over the chip's scale, divided on reading.
    std::array<StoredSeries, 6> m_scaled;
    Series m_internalAccTime;
    std::array<Series, 6> m_internal;
    Series m_internalAccTotal;
    std::array<Series, 2> m_externalAccTime;
    std::array<Series, 2> m_externalAccX;
    std::array<Series, 2> m_externalAccY;
    std::array<Series, 2> m_externalAccZ;
    std::array<Series, 2> m_externalGyroX;
    std::array<Series, 2> m_externalGyroY;
    std::array<Series, 2> m_externalGyroZ;
    std::array<Series, 2> m_externalAccTotal;
    // [range][accelerometer]
    std::array<std::array<Series, 8>, 2> m_externalAcc;
    // Raw counts of each external accelerometer and whether the run carries it, taken by
    // the calculation: the zero operations work on them later, after the reader's store may
    // have moved on to another file.
    std::array<std::array<StoredSeries, 8>, 2> m_extAccRaw;
    std::array<std::array<bool, 8>, 2> m_extAccPresent{};
    Series m_leaningAngleTime;
    Series m_leaningAngle;

    Seven m_imuMax{};
    Seven m_imuMin{};
    std::array<Series, 7> m_extImuMax;
    std::array<Series, 7> m_extImuMin;
    std::array<Series, 7> m_extImuRms;

    AccelerometerValues();
    // Rebuilds every series from the reader's store; no zero applied.
    void calculate(const RunController &store, double samplePeriod);
    void computeMinMax(double from, double to);
    // External accelerometer k of range (0: 100 g, 1: 200 g), with the zero taken at row
    // when zeroApplied.
    void convertOne(int range, int k, bool zeroApplied, double zeroRow);

private:
    void calculateInternal(const RunController &store);
    void calculateLeaningAngle();
    void calculateExternalImus(const RunController &store, double samplePeriod);
};

// Inertial channels of one run turned into physical series and statistics: the unit's own
// IMU (g and deg/s, smoothed, with the total acceleration and the leaning angle), the
// eight 100 g and eight 200 g external accelerometers with their user zeros, and the two
// external IMUs of the customer unit brought onto the run's 1 kHz time base.
//
// The calculation runs as a first-layer task on a pool thread and produces an
// AccelerometerValues value; the GUI thread takes it over into this object in one step, then
// clears the zeros and announces it. Only the GUI thread changes this object, so no series
// is ever read while it is being rebuilt; the GUI-thread operations (apply-zero slots, range
// statistics) change nothing while a take-over announces itself. Another thread reads
// snapshot().
class AccelerometerData : public QObject, private AccelerometerValues
{
    Q_OBJECT
    Q_PROPERTY(double extAcc100gApplyZero1 READ extAcc100gApplyZero1 NOTIFY extAcc100gApplyZero1Changed)
    Q_PROPERTY(double extAcc100gApplyZero2 READ extAcc100gApplyZero2 NOTIFY extAcc100gApplyZero2Changed)
    Q_PROPERTY(double extAcc100gApplyZero3 READ extAcc100gApplyZero3 NOTIFY extAcc100gApplyZero3Changed)
    Q_PROPERTY(double extAcc100gApplyZero4 READ extAcc100gApplyZero4 NOTIFY extAcc100gApplyZero4Changed)
    Q_PROPERTY(double extAcc100gApplyZero5 READ extAcc100gApplyZero5 NOTIFY extAcc100gApplyZero5Changed)
    Q_PROPERTY(double extAcc100gApplyZero6 READ extAcc100gApplyZero6 NOTIFY extAcc100gApplyZero6Changed)
    Q_PROPERTY(double extAcc100gApplyZero7 READ extAcc100gApplyZero7 NOTIFY extAcc100gApplyZero7Changed)
    Q_PROPERTY(double extAcc100gApplyZero8 READ extAcc100gApplyZero8 NOTIFY extAcc100gApplyZero8Changed)
    Q_PROPERTY(double extAcc200gApplyZero1 READ extAcc200gApplyZero1 NOTIFY extAcc200gApplyZero1Changed)
    Q_PROPERTY(double extAcc200gApplyZero2 READ extAcc200gApplyZero2 NOTIFY extAcc200gApplyZero2Changed)
    Q_PROPERTY(double extAcc200gApplyZero3 READ extAcc200gApplyZero3 NOTIFY extAcc200gApplyZero3Changed)
    Q_PROPERTY(double extAcc200gApplyZero4 READ extAcc200gApplyZero4 NOTIFY extAcc200gApplyZero4Changed)
    Q_PROPERTY(double extAcc200gApplyZero5 READ extAcc200gApplyZero5 NOTIFY extAcc200gApplyZero5Changed)
    Q_PROPERTY(double extAcc200gApplyZero6 READ extAcc200gApplyZero6 NOTIFY extAcc200gApplyZero6Changed)
    Q_PROPERTY(double extAcc200gApplyZero7 READ extAcc200gApplyZero7 NOTIFY extAcc200gApplyZero7Changed)
    Q_PROPERTY(double extAcc200gApplyZero8 READ extAcc200gApplyZero8 NOTIFY extAcc200gApplyZero8Changed)

public:
    using Series = SeriesVector;
    // Internal quantities where six are held: AccX, AccY, AccZ, GyroX, GyroY, GyroZ.
    using Six = std::array<double, 6>;
    // Where seven are held the total comes first: Total, AccX, AccY, AccZ, GyroX, GyroY, GyroZ.
    using Seven = std::array<double, 7>;
    using Eight = std::array<double, 8>;

    // The two ranges of external accelerometers.
    enum ExtAccRange { ExtAcc100g = 0, ExtAcc200g = 1 };

    static constexpr double Mpu6050AccScale = 2048.0;
    static constexpr double Mpu6050GyroScale = 131.0;
    static constexpr double Lsm6dsoAccScale = 1000.0 / 0.488;
    static constexpr double Lsm6dsoGyroScale = 1000.0 / 8.75;

    explicit AccelerometerData(RunChannels *run, QObject *parent = nullptr);

    // Counts to g of a smoothed 12-bit converter value (1650 mV at rest).
    static double convert100g(double counts) { return (counts * 3300.0 / 4095.0 - 1650.0) / 16.5; }
    static double convert200g(double counts) { return (counts * 3300.0 / 4095.0 - 1650.0) / 8.25; }

    // The first-layer task, on any thread: computes the value and returns the step that takes
    // it over on the GUI thread.
    std::function<void()> calculationPass();
    // The value of the last calculation, for a reader on any thread; never changed once
    // published. Zeros applied later on the GUI thread are not in it.
    std::shared_ptr<const AccelerometerValues> snapshot() const;
    // Drops the series of the run read before, taken over and published: the next read's
    // passes start from nothing. GUI thread, while no pass of this object runs.
    void releaseSeries();

    double accScale() const { return m_accScale; }
    double gyroScale() const { return m_gyroScale; }

    // Series, one value per sample. Read them after notifyFinishAccCalculation; a new
    // calculation rebuilds them.
    const Series &scaledTime() const { return m_scaledTime; }
    const StoredSeries &scaledAccX() const { return m_scaled[0]; }
    const StoredSeries &scaledAccY() const { return m_scaled[1]; }
    const StoredSeries &scaledAccZ() const { return m_scaled[2]; }
    const StoredSeries &scaledGyroX() const { return m_scaled[3]; }
    const StoredSeries &scaledGyroY() const { return m_scaled[4]; }
    const StoredSeries &scaledGyroZ() const { return m_scaled[5]; }
    const Series &internalAccTime() const { return m_internalAccTime; }
    const Series &internalAccX() const { return m_internal[0]; }
    const Series &internalAccY() const { return m_internal[1]; }
    const Series &internalAccZ() const { return m_internal[2]; }
    const Series &internalGyroX() const { return m_internal[3]; }
    const Series &internalGyroY() const { return m_internal[4]; }
    const Series &internalGyroZ() const { return m_internal[5]; }
    const Series &internalAccTotal() const { return m_internalAccTotal; }
    const std::array<Series, 2> &externalAccTime() const { return m_externalAccTime; }
    const std::array<Series, 2> &externalAccX() const { return m_externalAccX; }
    const std::array<Series, 2> &externalAccY() const { return m_externalAccY; }
    const std::array<Series, 2> &externalAccZ() const { return m_externalAccZ; }
    const std::array<Series, 2> &externalGyroX() const { return m_externalGyroX; }
    const std::array<Series, 2> &externalGyroY() const { return m_externalGyroY; }
    const std::array<Series, 2> &externalGyroZ() const { return m_externalGyroZ; }
    const std::array<Series, 2> &externalAccTotal() const { return m_externalAccTotal; }
    const std::array<Series, 8> &externalAcc100g() const { return m_externalAcc[ExtAcc100g]; }
    const std::array<Series, 8> &externalAcc200g() const { return m_externalAcc[ExtAcc200g]; }
    const Series &leaningAngleTime() const { return m_leaningAngleTime; }
    const Series &leaningAngle() const { return m_leaningAngle; }

    // Results of the last range statistics.
    const Six &imuPositiveAvg() const { return m_imuPositiveAvg; }
    const Six &imuNegativeAvg() const { return m_imuNegativeAvg; }
    const Eight &extAcc100gPositiveAvg() const { return m_extAccPositiveAvg[ExtAcc100g]; }
    const Eight &extAcc100gNegativeAvg() const { return m_extAccNegativeAvg[ExtAcc100g]; }
    const Eight &extAcc200gPositiveAvg() const { return m_extAccPositiveAvg[ExtAcc200g]; }
    const Eight &extAcc200gNegativeAvg() const { return m_extAccNegativeAvg[ExtAcc200g]; }
    const Seven &imuMax() const { return m_imuMax; }
    const Seven &imuMin() const { return m_imuMin; }
    const Seven &imuRms() const { return m_imuRms; }
    // Whole-run statistics of the external IMUs: seven entries (Total, AccX, AccY, AccZ,
    // GyroX, GyroY, GyroZ) of two values (IMU 1, IMU 2); NaN for an IMU without samples.
    const std::array<Series, 7> &extImuMax() const { return m_extImuMax; }
    const std::array<Series, 7> &extImuMin() const { return m_extImuMin; }
    const std::array<Series, 7> &extImuRms() const { return m_extImuRms; }

    // Range statistics over the samples int(n * from) .. int(n * to) - 1: the signed averages
    // of the internal IMU (imuPositiveAvg, imuNegativeAvg) and of the external accelerometers
    // of each range (the accelerometers share the internal IMU's rows), and the highest, lowest
    // and root mean square values of the internal series (imuMax, imuMin, imuRms). Each is one
    // computation: its value function (…Value) is made on the GUI thread from shared copies of
    // the series, may run on any thread and writes nothing of this object; its task
    // (prepare…, a Functions::Prepared) computes that value and takes it over on the GUI
    // thread, and is empty while a take-over announces itself (the previous results are kept).
    // Functions::runNow runs a task and its take-over at once.
    struct AveragesValue
    {
        // Per series: the average of its positive and of its negative samples.
        std::array<std::pair<double, double>, 8> averages{};
        // The series read (the external accelerometers the run carries).
        std::array<bool, 8> read{};
        // Whole-series figures found afresh (internal IMU), and the series they describe.
        std::array<bool, 8> fresh{};
        std::array<Series, 8> series;
    };
    struct ExtremesValue
    {
        Seven max{};
        Seven min{};
        Seven rms{};
    };
    std::function<AveragesValue()> imuAveragesValue(double from, double to) const;
    std::function<AveragesValue()> extAccAveragesValue(ExtAccRange range, double from, double to) const;
    std::function<ExtremesValue()> minMaxAndRmsValue(double from, double to) const;
    Functions::Prepared prepareImuAverages(double from, double to);
    Functions::Prepared prepareExt100gAverages(double from, double to) { return prepareExtAccAverages(ExtAcc100g, from, to); }
    Functions::Prepared prepareExt200gAverages(double from, double to) { return prepareExtAccAverages(ExtAcc200g, from, to); }
    Functions::Prepared prepareMinMaxAndRms(double from, double to);
    // Root mean square of the series over the range; NaN when the range holds no sample.
    static double rmsInRange(const Series &series, double from, double to);

    // Rebuilds one external accelerometer (index 0..7) or, with -1, every present one.
    void convertExtAcc100g(int index);
    void convertExtAcc200g(int index);

    // The apply-zero slots' work once the row is known: removes the zero of accelerometer
    // `index` of `range` when one is applied, else applies one at `row`; announces the new
    // state and rebuilds the series, at once or, while an export reads the run, once it has
    // ended. False when nothing is done (bad index, take-over in progress).
    bool toggleExtAccZero(ExtAccRange range, int index, double row);
    bool extAccZeroApplied(ExtAccRange range, int index) const;
    double extAccZeroRow(ExtAccRange range, int index) const;

    double extAcc100gApplyZero1() const { return zeroFlag(ExtAcc100g, 0); }
    double extAcc100gApplyZero2() const { return zeroFlag(ExtAcc100g, 1); }
    double extAcc100gApplyZero3() const { return zeroFlag(ExtAcc100g, 2); }
    double extAcc100gApplyZero4() const { return zeroFlag(ExtAcc100g, 3); }
    double extAcc100gApplyZero5() const { return zeroFlag(ExtAcc100g, 4); }
    double extAcc100gApplyZero6() const { return zeroFlag(ExtAcc100g, 5); }
    double extAcc100gApplyZero7() const { return zeroFlag(ExtAcc100g, 6); }
    double extAcc100gApplyZero8() const { return zeroFlag(ExtAcc100g, 7); }
    double extAcc200gApplyZero1() const { return zeroFlag(ExtAcc200g, 0); }
    double extAcc200gApplyZero2() const { return zeroFlag(ExtAcc200g, 1); }
    double extAcc200gApplyZero3() const { return zeroFlag(ExtAcc200g, 2); }
    double extAcc200gApplyZero4() const { return zeroFlag(ExtAcc200g, 3); }
    double extAcc200gApplyZero5() const { return zeroFlag(ExtAcc200g, 4); }
    double extAcc200gApplyZero6() const { return zeroFlag(ExtAcc200g, 5); }
    double extAcc200gApplyZero7() const { return zeroFlag(ExtAcc200g, 6); }
    double extAcc200gApplyZero8() const { return zeroFlag(ExtAcc200g, 7); }

Q_SIGNALS:
    void notifyFinishAccCalculation();
    void extAcc100gApplyZero1Changed();
    void extAcc100gApplyZero2Changed();
    void extAcc100gApplyZero3Changed();
    void extAcc100gApplyZero4Changed();
    void extAcc100gApplyZero5Changed();
    void extAcc100gApplyZero6Changed();
    void extAcc100gApplyZero7Changed();
    void extAcc100gApplyZero8Changed();
    void extAcc200gApplyZero1Changed();
    void extAcc200gApplyZero2Changed();
    void extAcc200gApplyZero3Changed();
    void extAcc200gApplyZero4Changed();
    void extAcc200gApplyZero5Changed();
    void extAcc200gApplyZero6Changed();
    void extAcc200gApplyZero7Changed();
    void extAcc200gApplyZero8Changed();

public Q_SLOTS:
    // The first-layer task, computed and taken over on the calling (GUI) thread.
    void startAccelerometerCalculations();
    void setExtAcc100gApplyZero(int extAcc100gIdx, double relVal);
    void setExtAcc200gApplyZero(int extAcc200gIdx, double relVal);

private:
    struct ZeroState
    {
        std::atomic<bool> applied{false};
        double zeroRow = 0.0;
    };

    Functions::Prepared prepareExtAccAverages(ExtAccRange range, double from, double to);
    void convertExtAcc(ExtAccRange range, int index);
    void convertOne(ExtAccRange range, int k);
    void resetZeroStates();
    void emitZeroChanged(ExtAccRange range, int index);
    double zeroFlag(ExtAccRange range, int index) const;
    // Sample row of a position inside the selection window, as the table model counts rows.
    int rowForRatio(double ratio) const;

    RunChannels *m_runData = nullptr;
    // GUI thread: set while a take-over announces the cleared zeros.
    bool m_takingOver = false;
    PublishedValue<AccelerometerValues> m_snapshot;

    Six m_imuPositiveAvg{};
    Six m_imuNegativeAvg{};
    std::array<Eight, 2> m_extAccPositiveAvg{};
    std::array<Eight, 2> m_extAccNegativeAvg{};
    Seven m_imuRms{};
    // The IMU averages of whole series (positive, negative), kept with their series.
    std::array<WholeSeriesFigures<std::pair<double, double>>, 6> m_wholeImuAverages;

    std::array<std::array<ZeroState, 8>, 2> m_zero;
};
