#pragma once

#include "analysis/lapwalk.h"

#include <QGeoCoordinate>
#include <QGeoPath>
#include <QObject>
#include <QPointF>
#include <QVariantList>
#include <QVector>

class Run;
class RunData;
namespace lapfile {
struct Definition;
}

// Laps and splits of the main run on its GPS track: the lines the user draws on the map, the
// crossings the walk finds, the three tables of the lap manager and the bands of the lap strip.
// GUI thread only.
class LapFinder : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isOpenLap READ isOpenLap WRITE setIsOpenLap NOTIFY isOpenLapChanged)
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
    Q_PROPERTY(int size READ size NOTIFY sizeChanged)
    Q_PROPERTY(int sizeOfSplits READ sizeOfSplits NOTIFY sizeOfSplitsChanged)
    Q_PROPERTY(QPointF startP1 READ startP1 WRITE setStartP1 NOTIFY startP1Changed)
    Q_PROPERTY(QPointF startP2 READ startP2 WRITE setStartP2 NOTIFY startP2Changed)
    Q_PROPERTY(QPointF endP1 READ endP1 WRITE setEndP1 NOTIFY endP1Changed)
    Q_PROPERTY(QPointF endP2 READ endP2 WRITE setEndP2 NOTIFY endP2Changed)
    Q_PROPERTY(QPointF splitP1 READ splitP1 WRITE setSplitP1 NOTIFY splitP1Changed)
    Q_PROPERTY(QPointF splitP2 READ splitP2 WRITE setSplitP2 NOTIFY splitP2Changed)
    Q_PROPERTY(QVariantList laps READ laps WRITE setLaps NOTIFY lapsChanged)
    Q_PROPERTY(QVariantList splits READ splits WRITE setSplits NOTIFY splitsChanged)
    Q_PROPERTY(QVariantList deltaSplits READ deltaSplits WRITE setDeltaSplits NOTIFY deltaSplitsChanged)
    Q_PROPERTY(QVector<double> lapsAccumulated READ lapsAccumulated NOTIFY lapsAccumulatedChanged)
    Q_PROPERTY(QVector<double> splitsAccumulated READ splitsAccumulated NOTIFY splitsAccumulatedChanged)
    Q_PROPERTY(QVariantList lapsModel READ lapsModel NOTIFY lapsModelChanged)
    Q_PROPERTY(QVariantList splitsModel READ splitsModel NOTIFY splitsModelChanged)
    Q_PROPERTY(QPointF startFinishTime READ startFinishTime)
    Q_PROPERTY(float startTime READ startTime NOTIFY startTimeChanged)

public:
    static constexpr int MaxSplits = 10;

    LapFinder(RunData *mainData, Run *parent);

    bool isOpenLap() const { return m_isOpenLap; }
    void setIsOpenLap(bool value);
    bool active() const { return m_active; }
    void setActive(bool value);
    int size() const { return m_size; }
    int sizeOfSplits() const { return m_sizeOfSplits; }
    QPointF startP1() const { return m_startP1; }
    void setStartP1(const QPointF &value);
    QPointF startP2() const { return m_startP2; }
    void setStartP2(const QPointF &value);
    QPointF endP1() const { return m_endP1; }
    void setEndP1(const QPointF &value);
    QPointF endP2() const { return m_endP2; }
    void setEndP2(const QPointF &value);
    QPointF splitP1() const { return m_splitP1; }
    void setSplitP1(const QPointF &value);
    QPointF splitP2() const { return m_splitP2; }
    void setSplitP2(const QPointF &value);
    QVariantList laps() const { return m_laps; }
    void setLaps(const QVariantList &value);
    QVariantList splits() const { return m_splits; }
    void setSplits(const QVariantList &value);
    QVariantList deltaSplits() const { return m_deltaSplits; }
    void setDeltaSplits(const QVariantList &value);
    QVector<double> lapsAccumulated() const { return m_lapsAccumulated; }
    QVector<double> splitsAccumulated() const { return m_splitsAccumulated; }
    QVariantList lapsModel() const { return m_lapsModel; }
    QVariantList splitsModel() const { return m_splitsModel; }
    QPointF startFinishTime() const { return m_startFinishTime; }
    float startTime() const { return m_startTime; }

    const QVector<QVector<double>> &lapSplitTimes() const { return m_lapSplitTimes; }
    const QVector<QLineF> &splitLines() const { return m_splitLines; }
    Q_INVOKABLE QGeoCoordinate splitPointP1(int index) const;
    Q_INVOKABLE QGeoCoordinate splitPointP2(int index) const;
    // The main run's track for the lap manager's map in one call: position i, for every row
    // below the model's Latitude limit, is the model's getGpsCoordinatesAt(i) (latitude,
    // longitude). It ends before the first position that is no valid coordinate (the map would
    // refuse the path). Built here because a script loop over an hour's positions costs a selection
    // of the whole run a tenth of a second.
    Q_INVOKABLE QGeoPath wholeTrack() const;

    // The lap files' folder inside the runs folder, created when missing (a failure is left to
    // the save dialog, where the user can pick another folder).
    static QString ensureLapFinderDir();
    static QString lapFinderDir();

public Q_SLOTS:
    void updateSplitPointP1(int index, const QGeoCoordinate &coord);
    void updateSplitPointP2(int index, const QGeoCoordinate &coord);
    void updateSplits();
    // False, with the reason told to the user, when no line is drawn or the lines time no lap
    // (nothing is then applied).
    bool extractLaps();
    void extractSplitsForLap(int indexRow);
    void calculateLaps();
    void calculateSplits();
    void startDeleteSplits();
    void saveDataValues();
    void loadDataValues();
    void clearData();

Q_SIGNALS:
    void isOpenLapChanged();
    void activeChanged();
    void sizeChanged();
    void sizeOfSplitsChanged();
    void startP1Changed();
    void startP2Changed();
    void endP1Changed();
    void endP2Changed();
    void splitP1Changed();
    void splitP2Changed();
    void lapsChanged();
    void splitsChanged();
    void deltaSplitsChanged();
    void lapsAccumulatedChanged();
    void splitsAccumulatedChanged();
    void lapsModelChanged();
    void splitsModelChanged();
    void startTimeChanged();
    void deleteSplits();
    void splitLoadedFromFile(const QGeoCoordinate &p1, const QGeoCoordinate &p2, int pos);

private:
    void setSize(int value);
    void setSizeOfSplits(int value);
    void setLapsAccumulated(const QVector<double> &value);
    void setSplitsAccumulated(const QVector<double> &value);
    // The main run's decimated track.
    lapwalk::Track track() const;
    // The run's duration on its time base (the summary's total time covers only the selection
    // while it is synchronised).
    double runDuration() const;
    QVariantList bandsOf(const QVector<double> &boundaries, bool withLapNumber) const;
    // Takes a loaded definition, emitting in the order the map places its items from.
    void applyDefinition(const lapfile::Definition &definition, bool legacy);

    RunData *m_mainData = nullptr;
    Run *m_run = nullptr;
    bool m_isOpenLap = true;
    bool m_active = false;
    int m_size = 0;
    int m_sizeOfSplits = 0;
    QPointF m_startP1, m_startP2, m_endP1, m_endP2, m_splitP1, m_splitP2;
    QVariantList m_laps = lapwalk::placeholderRows();
    QVariantList m_splits = lapwalk::placeholderRows();
    QVariantList m_deltaSplits = lapwalk::placeholderRows();
    QVector<double> m_lapsAccumulated;
    QVector<double> m_splitsAccumulated;
    QVariantList m_lapsModel;
    QVariantList m_splitsModel;
    QPointF m_startFinishTime;
    float m_startTime = 0;
    QVector<QVector<double>> m_lapSplitTimes;
    QVector<int> m_lapMissedSplits;
    QVector<QGeoCoordinate> m_splitPointsP1 = QVector<QGeoCoordinate>(MaxSplits, QGeoCoordinate(0, 0));
    QVector<QGeoCoordinate> m_splitPointsP2 = QVector<QGeoCoordinate>(MaxSplits, QGeoCoordinate(0, 0));
    QVector<QLineF> m_splitLines;
};
