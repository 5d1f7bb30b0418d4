#pragma once

#include "core/propertyassign.h"

#include <QObject>
#include <QString>
#include <QList>

class SuspWheelSectionData;

// The editable notes of one run: rider, place, vehicle and the four suspension slots.
class NotesDataManager : public QObject
{
    Q_OBJECT
    // BEGIN GENERATED properties (tools/gen_state_tables/gen_state_tables.py)
    Q_PROPERTY(QString riderName READ riderName WRITE setRiderName NOTIFY riderNameChanged)
    Q_PROPERTY(QString riderWeight READ riderWeight WRITE setRiderWeight NOTIFY riderWeightChanged)
    Q_PROPERTY(QString location READ location WRITE setLocation NOTIFY locationChanged)
    Q_PROPERTY(QString trailName READ trailName WRITE setTrailName NOTIFY trailNameChanged)
    Q_PROPERTY(QString terrainType READ terrainType WRITE setTerrainType NOTIFY terrainTypeChanged)
    Q_PROPERTY(QString weather READ weather WRITE setWeather NOTIFY weatherChanged)
    Q_PROPERTY(QString runScore READ runScore WRITE setRunScore NOTIFY runScoreChanged)
    Q_PROPERTY(QString model READ model WRITE setModel NOTIFY modelChanged)
    Q_PROPERTY(QString size READ size WRITE setSize NOTIFY sizeChanged)
    Q_PROPERTY(QString wheelMagnets READ wheelMagnets WRITE setWheelMagnets NOTIFY wheelMagnetsChanged)
    Q_PROPERTY(int stemLength READ stemLength WRITE setStemLength NOTIFY stemLengthChanged)
    Q_PROPERTY(int stemSpacers READ stemSpacers WRITE setStemSpacers NOTIFY stemSpacersChanged)
    Q_PROPERTY(int handlebarLength READ handlebarLength WRITE setHandlebarLength NOTIFY handlebarLengthChanged)
    Q_PROPERTY(int handlebarRise READ handlebarRise WRITE setHandlebarRise NOTIFY handlebarRiseChanged)
    Q_PROPERTY(QString brakesModel READ brakesModel WRITE setBrakesModel NOTIFY brakesModelChanged)
    Q_PROPERTY(QString brakesPads READ brakesPads WRITE setBrakesPads NOTIFY brakesPadsChanged)
    Q_PROPERTY(QString notes READ notes WRITE setNotes NOTIFY notesChanged)
    // END GENERATED properties
    // QML reads the typed list as a list of objects.
    Q_PROPERTY(QList<QObject *> suspWheelSection READ suspWheelSectionObjects NOTIFY suspWheelSectionChanged)

public:
    explicit NotesDataManager(QObject *parent = nullptr);

#define JOL_NOTES_FIELD(Type, name, Name, initial) JOL_LOCKED_TABLE_PROPERTY_ACCESSORS(NotesDataManager, Type, name, Name)
#include "run/notesfields.def"
#undef JOL_NOTES_FIELD
    QList<SuspWheelSectionData *> suspWheelSection() const { return readProperty(m_lock, m_suspWheelSection); }
    void setSuspWheelSection(const QList<SuspWheelSectionData *> &value);
    QList<QObject *> suspWheelSectionObjects() const;
    // Slot i (0 to 3), or null outside.
    SuspWheelSectionData *section(int i) const;

Q_SIGNALS:
    // BEGIN GENERATED signals (tools/gen_state_tables/gen_state_tables.py)
    void riderNameChanged();
    void riderWeightChanged();
    void locationChanged();
    void trailNameChanged();
    void terrainTypeChanged();
    void weatherChanged();
    void runScoreChanged();
    void modelChanged();
    void sizeChanged();
    void wheelMagnetsChanged();
    void stemLengthChanged();
    void stemSpacersChanged();
    void handlebarLengthChanged();
    void handlebarRiseChanged();
    void brakesModelChanged();
    void brakesPadsChanged();
    void notesChanged();
    // END GENERATED signals
    void suspWheelSectionChanged();

private:
    // The notes conversions store directly, without change signals.
    friend class Notes;
    friend struct NotesFields;
    friend class SuspWheelSectionData;

    // The loading thread writes the notes while QML reads them: every member, those of the
    // sections included, is accessed under this lock.
    mutable QMutex m_lock;
#define JOL_NOTES_FIELD(Type, name, Name, initial) Type m_##name = initial;
#include "run/notesfields.def"
#undef JOL_NOTES_FIELD
    QList<SuspWheelSectionData *> m_suspWheelSection;
};
