#include "run/notesdatamanager.h"

#include "run/suspwheelsectiondata.h"

NotesDataManager::NotesDataManager(QObject *parent)
    : QObject(parent)
{
}

void NotesDataManager::setRiderName(const QString &value)
{
    if (!Guarded::assign(m_lock, m_riderName, value))
        return;
    Q_EMIT riderNameChanged();
}

void NotesDataManager::setRiderWeight(const QString &value)
{
    if (!Guarded::assign(m_lock, m_riderWeight, value))
        return;
    Q_EMIT riderWeightChanged();
}

void NotesDataManager::setLocation(const QString &value)
{
    if (!Guarded::assign(m_lock, m_location, value))
        return;
    Q_EMIT locationChanged();
}

void NotesDataManager::setTrailName(const QString &value)
{
    if (!Guarded::assign(m_lock, m_trailName, value))
        return;
    Q_EMIT trailNameChanged();
}

void NotesDataManager::setTerrainType(const QString &value)
{
    if (!Guarded::assign(m_lock, m_terrainType, value))
        return;
    Q_EMIT terrainTypeChanged();
}

void NotesDataManager::setWeather(const QString &value)
{
    if (!Guarded::assign(m_lock, m_weather, value))
        return;
    Q_EMIT weatherChanged();
}

void NotesDataManager::setRunScore(const QString &value)
{
    if (!Guarded::assign(m_lock, m_runScore, value))
        return;
    Q_EMIT runScoreChanged();
}

void NotesDataManager::setModel(const QString &value)
{
    if (!Guarded::assign(m_lock, m_model, value))
        return;
    Q_EMIT modelChanged();
}

void NotesDataManager::setSize(const QString &value)
{
    if (!Guarded::assign(m_lock, m_size, value))
        return;
    Q_EMIT sizeChanged();
}

void NotesDataManager::setWheelMagnets(const QString &value)
{
    if (!Guarded::assign(m_lock, m_wheelMagnets, value))
        return;
    Q_EMIT wheelMagnetsChanged();
}

void NotesDataManager::setStemLength(int value)
{
    if (!Guarded::assign(m_lock, m_stemLength, value))
        return;
    Q_EMIT stemLengthChanged();
}

void NotesDataManager::setStemSpacers(int value)
{
    if (!Guarded::assign(m_lock, m_stemSpacers, value))
        return;
    Q_EMIT stemSpacersChanged();
}

void NotesDataManager::setHandlebarLength(int value)
{
    if (!Guarded::assign(m_lock, m_handlebarLength, value))
        return;
    Q_EMIT handlebarLengthChanged();
}

void NotesDataManager::setHandlebarRise(int value)
{
    if (!Guarded::assign(m_lock, m_handlebarRise, value))
        return;
    Q_EMIT handlebarRiseChanged();
}

void NotesDataManager::setBrakesModel(const QString &value)
{
    if (!Guarded::assign(m_lock, m_brakesModel, value))
        return;
    Q_EMIT brakesModelChanged();
}

void NotesDataManager::setBrakesPads(const QString &value)
{
    if (!Guarded::assign(m_lock, m_brakesPads, value))
        return;
    Q_EMIT brakesPadsChanged();
}

void NotesDataManager::setSuspWheelSection(const QList<SuspWheelSectionData *> &value)
{
    if (!Guarded::assign(m_lock, m_suspWheelSection, value))
        return;
    Q_EMIT suspWheelSectionChanged();
}

void NotesDataManager::setNotes(const QString &value)
{
    if (!Guarded::assign(m_lock, m_notes, value))
        return;
    Q_EMIT notesChanged();
}


SuspWheelSectionData *NotesDataManager::section(int i) const
{
    QMutexLocker lock(&m_lock);
    return m_suspWheelSection.value(i);
}

QList<QObject *> NotesDataManager::suspWheelSectionObjects() const
{
    QMutexLocker lock(&m_lock);
    QList<QObject *> objects;
    for (SuspWheelSectionData *section : m_suspWheelSection)
        objects.append(section);
    return objects;
}
