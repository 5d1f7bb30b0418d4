#pragma once

#include "core/runchoices.h"
#include "statistics/histogram.h"

#include <QObject>
#include <QVector>

#include <array>

class RunChannels;

// Histograms of the internal IMU's rotation rates (X, Y, Z) over the whole run and over the
// selection.
class GyroDistribution : public QObject
{
    Q_OBJECT

public:
    static constexpr int Axes = 3;

    // run: the run whose channels are read; parent: the object that owns this one.
    GyroDistribution(RunChannels *run, QObject *parent);

    // Whole run; samples from .. to - 1 into the selection series. The bin layout follows the
    // given choices. Each is a task (Functions::Prepared): Functions::runNow runs one and its
    // take-over at once. The whole-run histograms.
    Functions::Prepared prepareRun(const RunChoices &choices);
    // The selection histograms.
    Functions::Prepared prepareInRange(int from, int to, const RunChoices &choices);

    // 25 bins of 20 deg/s (fine) or 12 of 41 deg/s from -250 deg/s.
    static Histogram::Family family(bool fine);

    // Axis 0 X, 1 Y, 2 Z.
    const QVector<double> &runValues(int axis) const;
    const QVector<double> &runXAxis() const { return m_runXAxis; }
    const QVector<double> &selectionValues(int axis) const;
    const QVector<double> &selectionXAxis() const { return m_selectionXAxis; }
    double binWidth() const { return m_binWidth; }
    int binCount() const { return m_binCount; }
    bool hideZero() const { return m_hideZero; }
    void setHideZero(bool hide) { m_hideZero = hide; }

    void clearResults();

private:
    Functions::Prepared computeSet(int from, int to, bool selection, const RunChoices &choices);

    RunChannels *m_runData = nullptr;
    std::array<QVector<double>, Axes> m_selectionValues;
    QVector<double> m_selectionXAxis;
    std::array<QVector<double>, Axes> m_runValues;
    QVector<double> m_runXAxis;
    Histogram::RunResults m_kept;
    double m_binWidth = 1.0;
    int m_binCount = 1;
    bool m_hideZero = false;
};
