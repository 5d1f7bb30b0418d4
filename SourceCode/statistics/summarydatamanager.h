#pragma once

#include "statistics/axisdata.h"

#include <QList>
#include <QObject>
#include <QString>

class SuspWheelSectionData_Summary;

// The run summary record: name, duration, jumps, GPS and wheel-sensor speed and distance,
// internal IMU figures, and four suspension sections. Numbers start at 0, the name empty.
// A write through a property stores the value and emits its change signal when it differs.
class SummaryDataManager : public QObject
{
    Q_OBJECT
    // BEGIN GENERATED properties (tools/gen_state_tables/gen_state_tables.py)
    Q_PROPERTY(QString runName READ runName WRITE setRunName NOTIFY runNameChanged)
    Q_PROPERTY(double totalRunTime READ totalRunTime WRITE setTotalRunTime NOTIFY totalRunTimeChanged)
    Q_PROPERTY(int suspJumpCounter READ suspJumpCounter WRITE setSuspJumpCounter NOTIFY suspJumpCounterChanged)
    Q_PROPERTY(int gpsTotalMovingTime READ gpsTotalMovingTime WRITE setGpsTotalMovingTime NOTIFY gpsTotalMovingTimeChanged)
    Q_PROPERTY(int gpsTotalDistance READ gpsTotalDistance WRITE setGpsTotalDistance NOTIFY gpsTotalDistanceChanged)
    Q_PROPERTY(float gpsAvgSpeed READ gpsAvgSpeed WRITE setGpsAvgSpeed NOTIFY gpsAvgSpeedChanged)
    Q_PROPERTY(float gpsMaxSpeed READ gpsMaxSpeed WRITE setGpsMaxSpeed NOTIFY gpsMaxSpeedChanged)
    Q_PROPERTY(int sensorTotalDistance READ sensorTotalDistance WRITE setSensorTotalDistance NOTIFY sensorTotalDistanceChanged)
    Q_PROPERTY(float sensorAvgSpeed READ sensorAvgSpeed WRITE setSensorAvgSpeed NOTIFY sensorAvgSpeedChanged)
    Q_PROPERTY(float sensorMaxSpeed READ sensorMaxSpeed WRITE setSensorMaxSpeed NOTIFY sensorMaxSpeedChanged)
    Q_PROPERTY(double internalAccMaxTot READ internalAccMaxTot WRITE setInternalAccMaxTot NOTIFY internalAccMaxTotChanged)
    Q_PROPERTY(AxisData *internalAccMin READ internalAccMin WRITE setInternalAccMin NOTIFY internalAccMinChanged)
    Q_PROPERTY(AxisData *internalAccMax READ internalAccMax WRITE setInternalAccMax NOTIFY internalAccMaxChanged)
    Q_PROPERTY(AxisData *internalAccAvg READ internalAccAvg WRITE setInternalAccAvg NOTIFY internalAccAvgChanged)
    Q_PROPERTY(AxisData *internalGyroMin READ internalGyroMin WRITE setInternalGyroMin NOTIFY internalGyroMinChanged)
    Q_PROPERTY(AxisData *internalGyroMax READ internalGyroMax WRITE setInternalGyroMax NOTIFY internalGyroMaxChanged)
    Q_PROPERTY(AxisData *internalGyroAvg READ internalGyroAvg WRITE setInternalGyroAvg NOTIFY internalGyroAvgChanged)
    Q_PROPERTY(double internalAccRmsTot READ internalAccRmsTot WRITE setInternalAccRmsTot NOTIFY internalAccRmsTotChanged)
    Q_PROPERTY(AxisData *internalAccRms READ internalAccRms WRITE setInternalAccRms NOTIFY internalAccRmsChanged)
    // END GENERATED properties
    Q_PROPERTY(QList<QObject *> suspWheelSection READ suspWheelSectionObjects WRITE setSuspWheelSectionObjects
                   NOTIFY suspWheelSectionChanged)

public:
    static constexpr int SectionCount = 4;

    explicit SummaryDataManager(QObject *parent = nullptr);

#define JOL_SUMMARY_FIELD(Type, name, Name)                                                      \
    Type name() const { return m_##name; }                                                       \
    void set##Name(Type value);
#include "statistics/summaryfields.def"
#undef JOL_SUMMARY_FIELD

    // The four sections, element i for suspension i + 1; children of the record.
    QList<SuspWheelSectionData_Summary *> suspWheelSection() const { return m_suspWheelSection; }
    SuspWheelSectionData_Summary *section(int i) const { return m_suspWheelSection.value(i); }
    QList<QObject *> suspWheelSectionObjects() const;
    void setSuspWheelSectionObjects(const QList<QObject *> &sections);

    // Every figure back to its construction value, the run name kept: the numbers through
    // their setters, the AxisData and section members directly, then suspWheelSectionChanged.
    void clearFigures();

Q_SIGNALS:
    // BEGIN GENERATED signals (tools/gen_state_tables/gen_state_tables.py)
    void runNameChanged();
    void totalRunTimeChanged();
    void suspJumpCounterChanged();
    void gpsTotalMovingTimeChanged();
    void gpsTotalDistanceChanged();
    void gpsAvgSpeedChanged();
    void gpsMaxSpeedChanged();
    void sensorTotalDistanceChanged();
    void sensorAvgSpeedChanged();
    void sensorMaxSpeedChanged();
    void internalAccMaxTotChanged();
    void internalAccMinChanged();
    void internalAccMaxChanged();
    void internalAccAvgChanged();
    void internalGyroMinChanged();
    void internalGyroMaxChanged();
    void internalGyroAvgChanged();
    void internalAccRmsTotChanged();
    void internalAccRmsChanged();
    // END GENERATED signals
    void suspWheelSectionChanged();

private:
#define JOL_SUMMARY_FIELD(Type, name, Name) Type m_##name;
#include "statistics/summaryfields.def"
#undef JOL_SUMMARY_FIELD
    QList<SuspWheelSectionData_Summary *> m_suspWheelSection;
};
