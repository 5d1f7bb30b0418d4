#pragma once

#include "statistics/histogram.h"

#include <QObject>
#include <QString>
#include <QVector>

#include <array>

class RunData;

// How the converted values of each brake channel spread over the bins of the run's brake
// sampling mode, over the whole run and over the selection.
class BrakesDistribution : public QObject
{
    Q_OBJECT

public:
    static constexpr int Channels = 4;

    explicit BrakesDistribution(RunData *parent);

    // Whole run; samples from .. to - 1 of each channel into the selection series.
    void compute();
    void computeInRange(int from, int to);

    // By the header's sampling mode, compared exactly: "ANALOG" 11 bins of 0.1, "PRESSURE"
    // 100 bins of 1 bar, anything else 3 bins of 0.5.
    static Histogram::Family family(const QString &samplingMode);

    const QVector<double> &runValues(int channel) const;
    const QVector<double> &runXAxis(int channel) const;
    const QVector<double> &selectionValues(int channel) const;
    const QVector<double> &selectionXAxis(int channel) const;
    double binWidth() const { return m_binWidth; }
    int binCount() const { return m_binCount; }
    bool hideZero() const { return m_hideZero; }
    void setHideZero(bool hide) { m_hideZero = hide; }

    void clearResults();

private:
    using Set = std::array<QVector<double>, Channels>;
    void computeSet(bool selection, int from, int to, Set *values, Set *xAxis);

    RunData *m_runData = nullptr;
    bool m_hideZero = false;
    Set m_runValues;
    Set m_runXAxis;
    Set m_selectionValues;
    Set m_selectionXAxis;
    double m_binWidth = 1.0;
    int m_binCount = 1;
};
