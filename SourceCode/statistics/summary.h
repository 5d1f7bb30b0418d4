#pragma once

#include "core/functions.h"

#include <QObject>

#include <array>

class RunChannels;
class SummaryDataManager;

// The run summary of one run: copies the range statistics of the run's channel objects into
// its record and signals the change. Every channel that finishes puts its whole-run figures
// in, computed as a task of the run; while syncSelec is on, updateCalcs and toggleSyncSelection recompute the record over
// the shared selection, as a task of the run: the figures on show stay until the new ones are
// taken over, in one step on the GUI thread. The object lives on the GUI thread.
class Summary : public QObject
{
    Q_OBJECT
    Q_PROPERTY(SummaryDataManager *summaryData READ summaryData WRITE setSummaryData NOTIFY summaryDataChanged)
    Q_PROPERTY(bool syncSelec READ syncSelec WRITE setSyncSelec NOTIFY syncSelecChanged)

public:
    // run: the run whose channels are read; parent: the object that owns this one.
    Summary(RunChannels *run, QObject *parent);

    SummaryDataManager *summaryData() const { return m_summaryData; }
    void setSummaryData(SummaryDataManager *record);
    bool syncSelec() const { return m_syncSelec; }
    void setSyncSelec(bool sync);

    // Every update over the ratios from..to of the run, the GPS and wheel-speed figures
    // included, computed at once on the calling thread (for a caller that may wait).
    void recalculateRange(double from, double to);
    // The same as a task of the run: the inputs are taken now, the figures computed on the
    // thread pool and taken over later on the GUI thread. A source updated since (its channel
    // finished again, a newer request) or a new read of the run drops what is stale.
    void startRecalculation(double from, double to);

    // The int members take truncated values; a NaN or a value beyond int gives 0.
    static int truncatedOrZero(double value);

public Q_SLOTS:
    void onCalculationsFinished();
    void onSuspCalcsFinished();
    void onGpsCalcsFinished();
    void onSpeedCalcsFinished();
    void onAccCalcsFinished();
    void onBrakesCalcsFinished();
    void onPressureCalcsFinished();
    void toggleSyncSelection();
    void updateCalcs();

Q_SIGNALS:
    void summaryDataChanged();
    void syncSelecChanged();
    // The run's name (its file's base name) is known; the run container announces it.
    void runNameChanged();

private:
    // The sources of the record, in the order of a recalculation.
    enum Source { SuspSource, GpsSource, SpeedSource, AccSource, BrakesSource, PressureSource, SourceCount };
    // One source's update: its channel operations prepared here from shared copies; the step
    // they return takes the results over into the channel object and the record and emits.
    // recalculating: the GPS and wheel-speed figures are computed over the range too.
    Functions::Prepared prepareUpdate(Source source, double from, double to, bool recalculating);
    Functions::Prepared prepareSuspSummary(double from, double to);
    Functions::Prepared prepareGpsSummary(double from, double to, bool recalculating);
    Functions::Prepared prepareSpeedSummary(double from, double to, bool recalculating);
    Functions::Prepared prepareAccSummary(double from, double to);
    Functions::Prepared prepareBrakesSummary(double from, double to);
    Functions::Prepared preparePressureSummary(double from, double to);
    // A source's whole-run update as a task of the run: the GUI thread only prepares it; the
    // figures are taken over later, in one step, unless the source was updated since.
    void startWholeRunUpdate(Source source);
    // A source's update at once: it replaces any figures of that source still to come.
    void updateNow(Source source, double from, double to);
    void updateSuspSummary(double from, double to);
    void updateGpsSummary(double from, double to);
    void updateSpeedSummary(double from, double to);
    void updateAccSummary(double from, double to);
    void updateBrakesSummary(double from, double to);
    void updatePressureSummary(double from, double to);
    void updateSuspSection(int i);
    void updateWheelVelocitySection(int i);
    void updateExtAccSection(int i);
    // A new run is in place: no figure of the previous one may stay on show.
    void onFileLoaded();

    RunChannels *m_runData = nullptr;
    SummaryDataManager *m_summaryData = nullptr;
    bool m_syncSelec = false;
    // True only inside recalculateRange: the GPS and wheel-speed updates then compute over
    // the range instead of taking the whole-run results their calculation left.
    bool m_recalculating = false;
    // GUI thread: the number of the last update of each source. A task's figures of a source
    // are taken over only while its number is still the last.
    std::array<quint64, SourceCount> m_updates{};
};
