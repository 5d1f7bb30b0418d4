#pragma once

#include "statistics/histogram.h"

#include <QObject>
#include <QString>
#include <QVector>

#include <array>

class RunChannels;

// How the converted values of each brake channel spread over the bins of the run's brake
// sampling mode, over the whole run and over the selection.
class BrakesDistribution : public QObject, public Histogram::ChannelHistograms<4>
{
    Q_OBJECT

public:
    static constexpr int Channels = 4;

    // run: the run whose channels are read; parent: the object that owns this one.
    BrakesDistribution(RunChannels *run, QObject *parent);

    // Whole run; samples from .. to - 1 of each channel into the selection series.
    // Each is a task (Functions::Prepared): Functions::runNow runs one and its take-over at
    // once. The whole-run histograms.
    Functions::Prepared prepareRun();
    // The selection histograms.
    Functions::Prepared prepareInRange(int from, int to);

    // By the header's sampling mode, compared exactly: "ANALOG" 11 bins of 0.1, "PRESSURE"
    // 100 bins of 1 bar, anything else an on/off brake: released (x 0) and applied (x 0.5).
    static Histogram::Family family(const QString &samplingMode);

    double binWidth() const { return m_binWidth; }
    int binCount() const { return m_binCount; }
    bool hideZero() const { return m_hideZero; }
    void setHideZero(bool hide) { m_hideZero = hide; }

private:
    Functions::Prepared computeSet(bool selection, int from, int to);

    RunChannels *m_runData = nullptr;
    bool m_hideZero = false;
    double m_binWidth = 1.0;
    int m_binCount = 1;
};
