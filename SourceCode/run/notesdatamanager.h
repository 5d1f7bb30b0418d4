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
    // QML reads the typed list as a list of objects.
    Q_PROPERTY(QList<QObject *> suspWheelSection READ suspWheelSectionObjects NOTIFY suspWheelSectionChanged)
    Q_PROPERTY(QString notes READ notes WRITE setNotes NOTIFY notesChanged)

public:
    explicit NotesDataManager(QObject *parent = nullptr);

    QString riderName() const { return readProperty(m_lock, m_riderName); }
    void setRiderName(const QString &value);
    QString riderWeight() const { return readProperty(m_lock, m_riderWeight); }
    void setRiderWeight(const QString &value);
    QString location() const { return readProperty(m_lock, m_location); }
    void setLocation(const QString &value);
    QString trailName() const { return readProperty(m_lock, m_trailName); }
    void setTrailName(const QString &value);
    QString terrainType() const { return readProperty(m_lock, m_terrainType); }
    void setTerrainType(const QString &value);
    QString weather() const { return readProperty(m_lock, m_weather); }
    void setWeather(const QString &value);
    QString runScore() const { return readProperty(m_lock, m_runScore); }
    void setRunScore(const QString &value);
    QString model() const { return readProperty(m_lock, m_model); }
    void setModel(const QString &value);
    QString size() const { return readProperty(m_lock, m_size); }
    void setSize(const QString &value);
    QString wheelMagnets() const { return readProperty(m_lock, m_wheelMagnets); }
    void setWheelMagnets(const QString &value);
    int stemLength() const { return readProperty(m_lock, m_stemLength); }
    void setStemLength(int value);
    int stemSpacers() const { return readProperty(m_lock, m_stemSpacers); }
    void setStemSpacers(int value);
    int handlebarLength() const { return readProperty(m_lock, m_handlebarLength); }
    void setHandlebarLength(int value);
    int handlebarRise() const { return readProperty(m_lock, m_handlebarRise); }
    void setHandlebarRise(int value);
    QString brakesModel() const { return readProperty(m_lock, m_brakesModel); }
    void setBrakesModel(const QString &value);
    QString brakesPads() const { return readProperty(m_lock, m_brakesPads); }
    void setBrakesPads(const QString &value);
    QList<SuspWheelSectionData *> suspWheelSection() const { return readProperty(m_lock, m_suspWheelSection); }
    void setSuspWheelSection(const QList<SuspWheelSectionData *> &value);
    QList<QObject *> suspWheelSectionObjects() const;
    // Slot i (0 to 3), or null outside.
    SuspWheelSectionData *section(int i) const;
    QString notes() const { return readProperty(m_lock, m_notes); }
    void setNotes(const QString &value);


Q_SIGNALS:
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
    void suspWheelSectionChanged();
    void notesChanged();

private:
    // The notes conversions store directly, without change signals.
    friend class Notes;
    friend struct NotesFields;
    friend class SuspWheelSectionData;

    // The loading thread writes the notes while QML reads them: every member, those of the
    // sections included, is accessed under this lock.
    mutable QMutex m_lock;
    QString m_riderName;
    QString m_riderWeight;
    QString m_location;
    QString m_trailName;
    QString m_terrainType;
    QString m_weather;
    QString m_runScore;
    QString m_model;
    QString m_size;
    QString m_wheelMagnets;
    int m_stemLength = 0;
    int m_stemSpacers = 0;
    int m_handlebarLength = 0;
    int m_handlebarRise = 0;
    QString m_brakesModel;
    QString m_brakesPads;
    QList<SuspWheelSectionData *> m_suspWheelSection;
    QString m_notes;
};
