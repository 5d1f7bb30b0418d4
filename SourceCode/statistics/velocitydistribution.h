#pragma once

#include "core/runchoices.h"
#include "statistics/distributionsupport.h"
#include "statistics/histogram.h"

#include <QObject>
#include <QVector>

#include <array>

class RunChannels;

// How long each suspension speed was held, compression positive and rebound negative: a
// histogram of the suspension velocity from -4000 to +4000 mm/s (further out, by whole bins at
// both ends, where a velocity of the run lies beyond) over the whole run and over the selection.
class VelocityDistribution : public QObject, public Histogram::ChannelHistograms<4>
{
    Q_OBJECT

public:
    static constexpr int Channels = 4;

    // run: the run whose channels are read; parent: the object that owns this one.
    VelocityDistribution(RunChannels *run, QObject *parent);

    // Whole run into runValues / runXAxis; the selection ratios into selectionValues /
    // selectionXAxis, each suspension's range worked out from its own sample count. The bin
    // layout and travel type are the given choices. Each is a task (Functions::Prepared):
    // Functions::runNow runs one and its take-over at once. The whole-run histograms.
    Functions::Prepared prepareRun(const RunChoices &choices);
    // The selection histograms.
    Functions::Prepared prepareInRange(double fromRatio, double toRatio, const RunChoices &choices);

    // 160 bins of 50 mm/s (fine) or 80 of 100 mm/s.
    static Histogram::Family family(bool fine);
    // At most this many times the layout's bins are added, half at each end, for velocities
    // beyond it.
    static constexpr int MaxExtraBins = 3;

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

private:
    Functions::Prepared computeSet(bool selection, double fromRatio, double toRatio, const RunChoices &choices);

    RunChannels *m_runData = nullptr;
    Distributions::KeptPeaks m_peaks;
    double m_binWidth = 1.0;
    bool m_hideZero = false;
};
