#include "run/notesdatamanager.h"

#include "run/suspwheelsectiondata.h"

NotesDataManager::NotesDataManager(QObject *parent)
    : QObject(parent)
{
}

void NotesDataManager::setRiderName(const QString &value)
{
    if (m_riderName == value)
        return;
    m_riderName = value;
    Q_EMIT riderNameChanged();
}

void NotesDataManager::setRiderWeight(const QString &value)
{
    if (m_riderWeight == value)
        return;
    m_riderWeight = value;
    Q_EMIT riderWeightChanged();
}

void NotesDataManager::setLocation(const QString &value)
{
    if (m_location == value)
        return;
    m_location = value;
    Q_EMIT locationChanged();
}

void NotesDataManager::setTrailName(const QString &value)
{
    if (m_trailName == value)
        return;
    m_trailName = value;
    Q_EMIT trailNameChanged();
}

void NotesDataManager::setTerrainType(const QString &value)
{
    if (m_terrainType == value)
        return;
    m_terrainType = value;
    Q_EMIT terrainTypeChanged();
}

void NotesDataManager::setWeather(const QString &value)
{
    if (m_weather == value)
        return;
    m_weather = value;
    Q_EMIT weatherChanged();
}

void NotesDataManager::setRunScore(const QString &value)
{
    if (m_runScore == value)
        return;
    m_runScore = value;
    Q_EMIT runScoreChanged();
}

void NotesDataManager::setModel(const QString &value)
{
    if (m_model == value)
        return;
    m_model = value;
    Q_EMIT modelChanged();
}

void NotesDataManager::setSize(const QString &value)
{
    if (m_size == value)
        return;
    m_size = value;
    Q_EMIT sizeChanged();
}

void NotesDataManager::setWheelMagnets(const QString &value)
{
    if (m_wheelMagnets == value)
        return;
    m_wheelMagnets = value;
    Q_EMIT wheelMagnetsChanged();
}

void NotesDataManager::setStemLength(int value)
{
    if (m_stemLength == value)
        return;
    m_stemLength = value;
    Q_EMIT stemLengthChanged();
}

void NotesDataManager::setStemSpacers(int value)
{
    if (m_stemSpacers == value)
        return;
    m_stemSpacers = value;
    Q_EMIT stemSpacersChanged();
}

void NotesDataManager::setHandlebarLength(int value)
{
    if (m_handlebarLength == value)
        return;
    m_handlebarLength = value;
    Q_EMIT handlebarLengthChanged();
}

void NotesDataManager::setHandlebarRise(int value)
{
    if (m_handlebarRise == value)
        return;
    m_handlebarRise = value;
    Q_EMIT handlebarRiseChanged();
}

void NotesDataManager::setBrakesModel(const QString &value)
{
    if (m_brakesModel == value)
        return;
    m_brakesModel = value;
    Q_EMIT brakesModelChanged();
}

void NotesDataManager::setBrakesPads(const QString &value)
{
    if (m_brakesPads == value)
        return;
    m_brakesPads = value;
    Q_EMIT brakesPadsChanged();
}

void NotesDataManager::setSuspWheelSection(const QList<SuspWheelSectionData *> &value)
{
    if (m_suspWheelSection == value)
        return;
    m_suspWheelSection = value;
    Q_EMIT suspWheelSectionChanged();
}

void NotesDataManager::setNotes(const QString &value)
{
    if (m_notes == value)
        return;
    m_notes = value;
    Q_EMIT notesChanged();
}


QList<QObject *> NotesDataManager::suspWheelSectionObjects() const
{
    QList<QObject *> objects;
    for (SuspWheelSectionData *section : m_suspWheelSection)
        objects.append(section);
    return objects;
}
