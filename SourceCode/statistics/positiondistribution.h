#pragma once

#include "core/runchoices.h"
#include "statistics/distributionsupport.h"
#include "statistics/histogram.h"

#include <QObject>
#include <QVector>

#include <array>

class RunChannels;

// How long each travel position of each suspension was held: a histogram of the suspension
// (or wheel) travel, in percent or millimetres, over the whole run and over the selection.
class PositionDistribution : public QObject, public Histogram::ChannelHistograms<4>
{
    Q_OBJECT

public:
    static constexpr int Channels = 4;

    // run: the run whose channels are read; parent: the object that owns this one.
    PositionDistribution(RunChannels *run, QObject *parent);

    // Whole run into runValues / runXAxis; samples from .. to - 1 into selectionValues /
    // selectionXAxis. Suspensions 0 .. suspCount - 1. The bin layout, travel type and unit
    // are the given choices. Each is a task (Functions::Prepared): Functions::runNow runs one
    // and its take-over at once. The whole-run histograms.
    Functions::Prepared prepareRun(const RunChoices &choices);
    // The selection histograms.
    Functions::Prepared prepareSelection(int from, int to, const RunChoices &choices);

    // The notes' suspension travel of the front and the rear and the rear wheel travel, whole
    // millimetres.
    int frontSuspTravel() const;
    int rearSuspTravel() const;
    int rearWheelTravel() const;

    // Bin layout: 100 bins of 1 % (fine) or 20 of 5 %; a millimetre histogram spans 0 to
    // the largest travel with the given width.
    static Histogram::Family family(bool fine, double width);

    double binWidth() const { return m_binWidth; }
    bool hideZero() const { return m_hideZero; }
    void setHideZero(bool hide) { m_hideZero = hide; }

    // Empties every result and lets go of the series kept with their peaks (a read starts, the
    // run closes).
    void clearResults()
    {
        Histogram::ChannelHistograms<4>::clearResults();
        m_peaks.clear();
    }

    // At most this many times the layout's bins are added past its end for travels beyond it.
    static constexpr int MaxExtraBins = 3;

private:
    Functions::Prepared computeSet(bool selection, int from, int to, const RunChoices &choices);

    RunChannels *m_runData = nullptr;
    Distributions::KeptPeaks m_peaks;
    double m_binWidth = 1.0;
    bool m_hideZero = false;
};
