#pragma once

#include <QObject>

class RunChannels;
class SummaryDataManager;

// The run summary of one run: copies the range statistics of the run's channel objects into
// its record and signals the change. Every channel that finishes puts its whole-run figures
// in; while syncSelec is on, updateCalcs and toggleSyncSelection recompute the record over
// the shared selection. Everything runs on the GUI thread.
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
    // included.
    void recalculateRange(double from, double to);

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
};
