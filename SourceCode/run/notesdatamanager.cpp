/*
 * Gives the notes model its setters and its two ways to reach the suspension slots. Each setter
 * hands assignProperty the shared lock, its member, the new value and the matching change signal,
 * so the locking rule lives in one place and a new field needs only the right member and signal
 * paired. The slot readers take the same lock themselves, because the loading thread can write the
 * list while QML reads it.
 */
#include "run/notesdatamanager.h"

#include "run/suspwheelsectiondata.h"

NotesDataManager::NotesDataManager(QObject *parent)
    : QObject(parent)
{
}

void NotesDataManager::setRiderName(const QString &value)
{
    assignProperty(m_lock, this, m_riderName, value, &NotesDataManager::riderNameChanged);
}

void NotesDataManager::setRiderWeight(const QString &value)
{
    assignProperty(m_lock, this, m_riderWeight, value, &NotesDataManager::riderWeightChanged);
}

void NotesDataManager::setLocation(const QString &value)
{
    assignProperty(m_lock, this, m_location, value, &NotesDataManager::locationChanged);
}

void NotesDataManager::setTrailName(const QString &value)
{
    assignProperty(m_lock, this, m_trailName, value, &NotesDataManager::trailNameChanged);
}

void NotesDataManager::setTerrainType(const QString &value)
{
    assignProperty(m_lock, this, m_terrainType, value, &NotesDataManager::terrainTypeChanged);
}

void NotesDataManager::setWeather(const QString &value)
{
    assignProperty(m_lock, this, m_weather, value, &NotesDataManager::weatherChanged);
}

void NotesDataManager::setRunScore(const QString &value)
{
    assignProperty(m_lock, this, m_runScore, value, &NotesDataManager::runScoreChanged);
}

void NotesDataManager::setModel(const QString &value)
{
    assignProperty(m_lock, this, m_model, value, &NotesDataManager::modelChanged);
}

void NotesDataManager::setSize(const QString &value)
{
    assignProperty(m_lock, this, m_size, value, &NotesDataManager::sizeChanged);
}

void NotesDataManager::setWheelMagnets(const QString &value)
{
    assignProperty(m_lock, this, m_wheelMagnets, value, &NotesDataManager::wheelMagnetsChanged);
}

void NotesDataManager::setStemLength(int value)
{
    assignProperty(m_lock, this, m_stemLength, value, &NotesDataManager::stemLengthChanged);
}

void NotesDataManager::setStemSpacers(int value)
{
    assignProperty(m_lock, this, m_stemSpacers, value, &NotesDataManager::stemSpacersChanged);
}

void NotesDataManager::setHandlebarLength(int value)
{
    assignProperty(m_lock, this, m_handlebarLength, value, &NotesDataManager::handlebarLengthChanged);
}

void NotesDataManager::setHandlebarRise(int value)
{
    assignProperty(m_lock, this, m_handlebarRise, value, &NotesDataManager::handlebarRiseChanged);
}

void NotesDataManager::setBrakesModel(const QString &value)
{
    assignProperty(m_lock, this, m_brakesModel, value, &NotesDataManager::brakesModelChanged);
}

void NotesDataManager::setBrakesPads(const QString &value)
{
    assignProperty(m_lock, this, m_brakesPads, value, &NotesDataManager::brakesPadsChanged);
}

void NotesDataManager::setSuspWheelSection(const QList<SuspWheelSectionData *> &value)
{
    // The list holds plain pointers, and nothing here deletes sections that drop out of it; their
    // lifetime is the business of whoever made them.
    assignProperty(m_lock, this, m_suspWheelSection, value, &NotesDataManager::suspWheelSectionChanged);
}

void NotesDataManager::setNotes(const QString &value)
{
    assignProperty(m_lock, this, m_notes, value, &NotesDataManager::notesChanged);
}


SuspWheelSectionData *NotesDataManager::section(int i) const
{
    QMutexLocker lock(&m_lock);
    // value() instead of operator[] gives null for an index outside the list, so section(4) on
    // four slots, or section(0) before the list is filled, returns null and callers must check for
    // it.
    return m_suspWheelSection.value(i);
}

QList<QObject *> NotesDataManager::suspWheelSectionObjects() const
{
    QMutexLocker lock(&m_lock);
    QList<QObject *> objects;
    // A list of a derived pointer type does not convert to a list of QObject pointers, so it is
    // rebuilt element by element. The member is read directly because QMutex is not recursive: a
    // getter that locks it again would deadlock here.
    for (SuspWheelSectionData *section : m_suspWheelSection)
        objects.append(section);
    return objects;
}
