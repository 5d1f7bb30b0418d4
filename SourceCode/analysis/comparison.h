#pragma once

#include "charts/comparisonseries.h"

#include <QObject>
#include <QUrl>
#include <QVector>

class Run;
class RunData;

// Delta time of the comparison run against the main run over distance: for every whole metre
// both runs covered, how much later (positive) the comparison run reached it. The work is done
// by static functions over plain vectors; the object only picks the runs' series and keeps the
// result for the views and the run table models.
//
// Table model columns answered from this object (never moved by the comparison run's row shift):
//   "DistanceRun1"       -> distanceRun1()
//   "DistanceRun2"       -> distanceRun2()   (unshifted)
//   "CommonDistanceAxis" -> commonDistanceAxis()
//   "DeltaTime"          -> deltaTime()
class Comparison : public QObject, public ComparisonSeries
{
    Q_OBJECT
    Q_PROPERTY(double distance READ distance WRITE setDistance NOTIFY distanceChanged)
    // Counts the computations (a new delta with the same distance after a shift included), so
    // that what reads the delta series follows each of them.
    Q_PROPERTY(int revision READ revision NOTIFY deltaTimeChanged)

public:
    Comparison(RunData *mainData, RunData *comparData, Run *parent);

    double distance() const override { return m_distance; }
    void setDistance(double distance);
    int revision() const { return m_revision; }

    const SeriesVector &distanceRun1() const override { return m_distanceRun1; }
    const SeriesVector &distanceRun2() const override { return m_distanceRun2; }
    const SeriesVector &timeRun1() const { return m_timeRun1; }
    const SeriesVector &timeRun2() const { return m_timeRun2; }
    const QVector<double> &commonDistanceAxis() const override { return m_commonDistanceAxis; }
    const QVector<double> &deltaTime() const override { return m_deltaTime; }

    // Reads a file as the comparison run. Where both runs have a GPS track that overlaps the
    // main run's by less than 90 %, the user is asked (question: the text with %1 for the whole
    // percent, under the title) before anything of the file replaces the comparison on screen;
    // "No" leaves that comparison as it was, and the load ends with stoppedLoading.
    Q_INVOKABLE void loadComparisonRun(const QUrl &url, const QString &title, const QString &question);
    // The overlap question for a percentage: true (without asking) from 90 % on and for a
    // percentage that is not a number, else the user's answer.
    Q_INVOKABLE bool acceptsOverlap(double percentage, const QString &title, const QString &question) const;

    // Recomputes from the runs' current GPS or wheel-speed-sensor-1 series, with the comparison
    // run's row shift. Before any run is compared, the main run alone: its own distance, no
    // delta.
    Q_INVOKABLE void updateDeltaTime(bool useSpeedSensor);
    // Whether a run (0 the main run, 1 the comparison run) has a positive distance from the
    // source: a GPS track with movement, or a wheel-speed sensor 1 that turned.
    Q_INVOKABLE bool runHasDistance(int run, bool useSpeedSensor) const;
    // The same from given series (shared, not copied); shift in samples of run 2. Without
    // series of run 2 and no run compared, the distance is run 1's own.
    void updateFromSeries(const SeriesVector &distance1, const SeriesVector &time1,
                          const SeriesVector &distance2, const SeriesVector &time2, int shift);

    // Last positive value of a distance series, or -1 (with a warning) when there is none.
    static double getRunDistance(const SeriesVector &distance);
    // The smaller of the two runs' final distances; -1 when either has none.
    static double getMinDistance(const SeriesVector &distance1, const SeriesVector &distance2);

    // Metres 0, 1, … below d.
    static QVector<double> commonAxis(double d);
    // One delta per metre below d. Run 2 is read as if shifted by shift samples (later when
    // positive; zeros where the shift leaves no sample), its times taken unshifted.
    static QVector<double> deltaTimes(const SeriesVector &distance1, const SeriesVector &time1,
                                      const SeriesVector &distance2, const SeriesVector &time2,
                                      double d, int shift);

Q_SIGNALS:
    void distanceChanged();
    // The series were computed again (or emptied by an aborted computation).
    void deltaTimeChanged();

private:
    double m_distance = 100.0;
    int m_revision = 0;
    SeriesVector m_distanceRun1;
    SeriesVector m_distanceRun2;
    RunData *m_mainData = nullptr;
    RunData *m_comparData = nullptr;
    // Whether the last update had a run compared: without one, the main run's distance alone.
    bool m_runCompared = false;
    SeriesVector m_timeRun1;
    SeriesVector m_timeRun2;
    QVector<double> m_commonDistanceAxis;
    QVector<double> m_deltaTime;
};
