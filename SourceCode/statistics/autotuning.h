#pragma once

#include <QObject>
#include <QVariantList>

#include <array>

class RunChannels;

// Suspension set-up advisor: grades six travel and velocity figures of the fork and of the
// shock of the main run against thresholds chosen by the rider level, scaled by discipline
// and terrain factors. Grades run from -2 (well below the band that needs no action) to +2
// (well above it); -3 marks a list that was never graded, and a figure without a value in
// the run graded. GUI thread only.
class AutoTuning : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QVariantList valuesList READ valuesList WRITE setValuesList NOTIFY valuesListChanged)
    Q_PROPERTY(bool syncSelec READ syncSelec WRITE setSyncSelec NOTIFY syncSelecChanged)
    Q_PROPERTY(int riderLevel READ riderLevel WRITE setRiderLevel NOTIFY riderLevelChanged)
    Q_PROPERTY(int discipline READ discipline WRITE setDiscipline NOTIFY disciplineChanged)
    Q_PROPERTY(int terrain READ terrain WRITE setTerrain NOTIFY terrainChanged)

public:
    // The graded figures; the index also selects a metric's thresholds and factor.
    enum TuningMetric {
        DynamicSag = 0,
        BottomOut = 1,
        CompressionHighSpeed = 2,
        CompressionLowSpeed = 3,
        ReboundHighSpeed = 4,
        ReboundLowSpeed = 5,
    };
    static constexpr int MetricCount = 6;

    AutoTuning(RunChannels *mainData, QObject *parent);

    QVariantList valuesList() const;
    void setValuesList(const QVariantList &values);
    bool syncSelec() const;
    void setSyncSelec(bool sync);
    int riderLevel() const;
    void setRiderLevel(int level);
    int discipline() const;
    void setDiscipline(int discipline);
    int terrain() const;
    void setTerrain(int terrain);

    // Computes the suspension statistics over the advisor's range (the shared selection while
    // syncSelec is on, else the whole run) as a task of the run and returns at once; their
    // grades replace valuesList when the figures arrive on this thread (tuneFinished).
    Q_INVOKABLE void tune();
    // Switches syncSelec and grades over the range that now applies.
    Q_INVOKABLE void toggleSyncSelection();
    // Grades again over the shared selection when syncSelec is on; otherwise does nothing.
    Q_INVOKABLE void updateCalcs();

    // Per metric, the figures graded last: element 0 the fork, 1 the shock; 2 and 3 are never
    // used.
    using Metrics = std::array<std::array<double, 4>, MetricCount>;
    const Metrics &metrics() const { return m_metrics; }

Q_SIGNALS:
    void valuesListChanged();
    void syncSelecChanged();
    void riderLevelChanged();
    void disciplineChanged();
    void terrainChanged();
    // The last tune has ended: its figures were graded, or (graded false) a new read of the
    // run began while they were computed, and the grades shown stay.
    void tuneFinished(bool graded);

private:
    using Thresholds = std::array<double, 4>;
    using ThresholdTable = std::array<Thresholds, MetricCount>;
    using Factors = std::array<double, MetricCount>;

    // What the statistics of a tune were computed from: figures computed from other inputs
    // than today's are stale.
    struct Request
    {
        double from = 0.0;
        double to = 1.0;
        int travelType = 0;
        quint64 epoch = 0;
        quint64 generation = 0; // the suspension passes taken over
        bool operator==(const Request &other) const;
    };
    Request currentRequest() const;
    // Starts the task that computes the statistics; a newer request drops an older one's.
    void requestStatistics();
    // On this thread: the figures of request serial, asked with the inputs asked.
    void takeOver(quint64 serial, const Request &asked, const Metrics &metrics);
    void gradeMetrics(const Metrics &metrics);
    // No grade shown: every figure is ungraded, as before the first tune.
    void forgetGrades();
    void logFactors(int step) const;
    void grade(const ThresholdTable &table);
    void gradeBeginner();
    void gradeIntermediate();
    void gradeAdvanced();
    void buildValuesList();

    RunChannels *m_mainData = nullptr;

    QVariantList m_valuesList;
    bool m_syncSelec = false;
    int m_riderLevel = 0;
    int m_discipline = 0;
    int m_terrain = 0;

    // Per metric: element 0 the fork, 1 the shock; 2 and 3 are never used.
    Metrics m_metrics{};
    std::array<std::array<int, 4>, MetricCount> m_grades{};
    // The load of the main run each grade was written in, and the one graded now.
    std::array<std::array<quint64, 4>, MetricCount> m_gradedEpochs{};
    quint64 m_gradingEpoch = 0;
    Factors m_factors{};
    quint64 m_serial = 0; // of the last request

    const ThresholdTable m_beginner;
    const ThresholdTable m_intermediate;
    const ThresholdTable m_advanced;
    const Factors m_gravityFactors;
    const Factors m_crossCountryFactors;
    const Factors m_motocrossFactors;
    const Factors m_enduroFactors;
    const Factors m_roughFactors;
    const Factors m_smoothFactors;
};
