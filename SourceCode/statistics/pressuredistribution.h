#pragma once

#include "statistics/histogram.h"

#include <QObject>
#include <QVector>

#include <array>

class RunChannels;

// Histograms of the customer unit's two pressure channels, 100 bins of 1 bar, in percent of
// the hits, over the whole run and over the selection.
class PressureDistribution : public QObject, public Histogram::ChannelHistograms<4>
{
    Q_OBJECT

public:
    static constexpr int Channels = 4;

    // run: the run whose channels are read; parent: the object that owns this one.
    PressureDistribution(RunChannels *run, QObject *parent);

    // Whole run into runValues / runXAxis; samples from .. to - 1 into selectionValues /
    // selectionXAxis.
    // Each is a task (Functions::Prepared): Functions::runNow runs one and its take-over at
    // once. The whole-run histograms.
    Functions::Prepared prepareRun();
    // The selection histograms.
    Functions::Prepared prepareHistogram(int from, int to);

    static Histogram::Family family();

    double binWidth() const { return m_binWidth; }

private:
    Functions::Prepared computeSet(bool selection, int from, int to);

    RunChannels *m_runData = nullptr;
    double m_binWidth = 1.0;
};
