#pragma once

#include <QMutex>
#include <QObject>
#include <QString>
#include <QVector>

#include <array>

class RunData;
class RunController;

// Brake channels of a run: copied from the raw store by the first layer, converted per
// sensor kind ("DIGITAL" switch, "ANALOG" lever fraction, "PRESSURE" bar, "HALTRIVE" N·m) by
// the second layer, with a manual zero for the front and the rear analog brake and range
// statistics over the published series. Brake 1 is the front, brake 2 the rear.
class BrakesData : public QObject
{
    Q_OBJECT
    Q_PROPERTY(double manualFBrakeMin READ manualFBrakeMin NOTIFY manualFBrakeMinChanged)
    Q_PROPERTY(double manualRBrakeMin READ manualRBrakeMin NOTIFY manualRBrakeMinChanged)

public:
    using Series = QVector<double>;
    static constexpr int BrakeSlots = 4;

    explicit BrakesData(RunData *parent);

    // Sensor kind of brake 1 to 4 as the Z3 ADO decoder configures it; reset for every read.
    void setSensorKind(int brake, const QString &kind);
    QString sensorKind(int brake) const;

    double manualFBrakeMin() const;
    double manualRBrakeMin() const;

    Q_INVOKABLE void setFBrakeFromRelativeX(double ratio);
    Q_INVOKABLE void setRBrakeFromRelativeX(double ratio);

    // Sample indices into brake 1's published series; [from, to).
    void brakeStatsInRange(int from, int to);
    void brakeUsageInRange(int from, int to);

    void clearInputs();
    void clearResults();

    const Series &brakeTime(int i) const { return brakesTime[size_t(i)]; }
    const Series &brakeRaw(int i) const { return brakesRaw[size_t(i)]; }
    const Series &brakeConvTime(int i) const { return brakesConvTime[size_t(i)]; }
    const Series &brakeConv(int i) const { return brakesConv[size_t(i)]; }
    const Series &brakeChartTime(int i) const { return brakesChartTime[size_t(i)]; }
    const Series &brakeChart(int i) const { return brakesChart[size_t(i)]; }
    const QVector<double> &brakeLongest() const { return brakeLongestTime; }
    const QVector<double> &brakeTotal() const { return brakeTotalTime; }
    const QVector<double> &brakeAverage() const { return brakeAvg; }
    const QVector<double> &brakeMaximum() const { return brakeMax; }
    bool hardwareRestAvailable() const { return hwRestAvailable; }
    const QVector<double> &hardwareRestLevels() const { return hwRestLevels; }
    int manualFrontIndex() const { return manualFBrakeIndex; }
    int manualRearIndex() const { return manualRBrakeIndex; }

    // Conversions of one filtered series, exposed for their tests.
    static Series convertDigital(const Series &x);
    // Rest level R and zero level Z of an analog brake; zeroIndex -1 means the automatic zero.
    static void analogLevels(const Series &x, int zeroIndex, bool hwRest, double hwRestLevel, double *rest,
                             double *zero);
    static Series convertAnalog(const Series &x, double rest, double zero);
    static Series convertPressure(const Series &x);
    static Series convertHaltrive(const Series &x);
    // Braking time over [from, to) of one published series: the total and the longest
    // closed interval.
    static void usage(const Series &values, const Series &time, int from, int to, double *total, double *longest);

public Q_SLOTS:
    void startBrakesCalculations();
    void onStartBrakesCalculations();

Q_SIGNALS:
    void notifyFinishBrakesCalculation();
    void manualFBrakeMinChanged();
    void manualRBrakeMinChanged();

private:
    void setManualZero(int *index, double ratio, void (BrakesData::*changed)());
    void convertBrake(int i);
    static void writeBrakesType(const QString &type);

    std::array<QString, BrakeSlots> brakeSamplingModes;
    std::array<QString, BrakeSlots> m_keptModes;
    // What the conversion of this run tells the views: its pressure or torque kind, else the
    // kind of its first converted brake.
    QString m_runBrakesType;
    // Held by the layer tasks while they write the series and by the range statistics while
    // they read them.
    mutable QMutex m_seriesMutex;
    RunData *runData = nullptr;
    RunController *controller = nullptr;
    std::array<Series, BrakeSlots> brakesTime;
    std::array<Series, BrakeSlots> brakesRaw;
    std::array<Series, BrakeSlots> brakesConvTime;
    std::array<Series, BrakeSlots> brakesConv;
    std::array<Series, BrakeSlots> brakesChartTime;
    std::array<Series, BrakeSlots> brakesChart;
    QVector<double> brakeLongestTime = QVector<double>(BrakeSlots, 0.0);
    QVector<double> brakeTotalTime = QVector<double>(BrakeSlots, 0.0);
    QVector<double> brakeAvg = QVector<double>(BrakeSlots, 0.0);
    QVector<double> brakeMax = QVector<double>(BrakeSlots, 0.0);
    bool hwRestAvailable = false;
    QVector<double> hwRestLevels = QVector<double>(BrakeSlots, 0.0);
    int manualFBrakeIndex = -1;
    int manualRBrakeIndex = -1;
    // The store's brake samples as read: every conversion filters these afresh, so a rerun
    // after a zero change gives the same series as the first conversion.
    std::array<Series, BrakeSlots> brakesInput;
};
