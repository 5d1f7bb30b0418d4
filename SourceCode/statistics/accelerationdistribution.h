#pragma once

#include "core/runchoices.h"
#include "statistics/histogram.h"

#include <QObject>
#include <QVector>

#include <array>

class RunChannels;

// Histograms of the internal IMU's accelerations (X, Y, Z) and of the external accelerometers
// of the 100 g and 200 g families (up to eight sensors each), over the whole run and over the
// selection.
class AccelerationDistribution : public QObject
{
    Q_OBJECT

public:
    static constexpr int Axes = 3;
    static constexpr int ExternalSensors = 8;
    enum ExternalFamily { Ext100g = 0, Ext200g = 1 };

    // run: the run whose channels are read; parent: the object that owns this one.
    AccelerationDistribution(RunChannels *run, QObject *parent);

    // IMU accelerations over the whole run, and over samples from .. to - 1 (selection series).
    // The bin layouts (and the external sensors' selection window) are the given choices.
    // Each is a task (Functions::Prepared): Functions::runNow runs one and its take-over at once.
    // The whole-run histograms.
    Functions::Prepared prepareImu(const RunChoices &choices);
    Functions::Prepared prepareExt100g(const RunChoices &choices);
    Functions::Prepared prepareExt200g(const RunChoices &choices);
    // The selection histograms.
    Functions::Prepared prepareImuInRange(int from, int to, const RunChoices &choices);
    Functions::Prepared prepareExt100gInRange(const RunChoices &choices);
    Functions::Prepared prepareExt200gInRange(const RunChoices &choices);

    // 64 bins of 0.5 g (fine) or 32 of 1 g from -16 g.
    static Histogram::Family imuFamily(bool fine);
    // 200 bins of 1 g (fine) or 50 of 4 g from -100 g.
    static Histogram::Family externalFamily(bool fine);

    // Axis 0 X, 1 Y, 2 Z.
    const QVector<double> &imuValues(int axis) const;
    const QVector<double> &imuXAxis() const { return m_imuXAxis; }
    const QVector<double> &imuSelectionValues(int axis) const;
    const QVector<double> &imuSelectionXAxis() const { return m_imuSelectionXAxis; }
    // Sensor 0 .. 7 of a family.
    const QVector<double> &externalValues(ExternalFamily family, int sensor) const;
    const QVector<double> &externalXAxis(ExternalFamily family, int sensor) const;
    const QVector<double> &externalSelectionValues(ExternalFamily family, int sensor) const;
    const QVector<double> &externalSelectionXAxis(ExternalFamily family, int sensor) const;

    // IMU accelerations; the external accelerometers of both families.
    bool hideZero() const { return m_hideZero; }
    void setHideZero(bool hide) { m_hideZero = hide; }
    bool hideZeroExt() const { return m_hideZeroExt; }
    void setHideZeroExt(bool hide) { m_hideZeroExt = hide; }

    void clearResults();

private:
    using Sensors = std::array<QVector<double>, ExternalSensors>;
    struct ExternalSet
    {
        Sensors values;
        Sensors xAxis;
    };
    Functions::Prepared computeImuSet(int from, int to, bool selection, const RunChoices &choices);
    // Every external sensor of the family: selection 1 is the selection window of the choices
    // (selection series), any other value the whole run.
    Functions::Prepared computeExternal(ExternalFamily family, int selection, const RunChoices &choices);

    bool m_hideZero = false;
    bool m_hideZeroExt = false;
    RunChannels *m_runData = nullptr;
    std::array<QVector<double>, Axes> m_imuValues;
    QVector<double> m_imuXAxis;
    std::array<QVector<double>, Axes> m_imuSelectionValues;
    QVector<double> m_imuSelectionXAxis;
    // [family]: whole run and selection.
    std::array<ExternalSet, 2> m_external;
    std::array<ExternalSet, 2> m_externalSelection;
    Histogram::RunResults m_imuKept;
    std::array<Histogram::RunResults, 2> m_externalKept;
};
