#pragma once

#include "statistics/histogram.h"

#include <QObject>
#include <QVector>

#include <array>

class RunData;

// Histograms of the customer unit's two pressure channels, 100 bins of 1 bar, in percent of
// the hits, over the whole run and over the selection.
class PressureDistribution : public QObject
{
    Q_OBJECT

public:
    static constexpr int Channels = 4;

    explicit PressureDistribution(RunData *parent);

    // Whole run into runValues / runXAxis; samples from .. to - 1 into selectionValues /
    // selectionXAxis.
    void compute();
    void computeHistogram(int from, int to);

    static Histogram::Family family();

    const QVector<double> &runValues(int channel) const;
    const QVector<double> &runXAxis(int channel) const;
    const QVector<double> &selectionValues(int channel) const;
    const QVector<double> &selectionXAxis(int channel) const;
    double binWidth() const { return m_binWidth; }

    void clearResults();

private:
    using Set = std::array<QVector<double>, Channels>;
    void computeSet(bool selection, int from, int to, Set *values, Set *xAxis);

    RunData *m_runData = nullptr;
    Set m_runValues;
    Set m_runXAxis;
    Set m_selectionValues;
    Set m_selectionXAxis;
    double m_binWidth = 1.0;
};
