/*
 * Guards the list of suspension slots with the object's one lock; readers get a copied list or
 * pointer, never a copy of a section.
 */
#include "runfile/notesdatamanager.h"

#include "runfile/suspwheelsectiondata.h"

NotesDataManager::NotesDataManager(QObject *parent)
    : QObject(parent)
{
}

void NotesDataManager::setSuspWheelSection(const QList<SuspWheelSectionData *> &value)
{
    assignProperty(m_lock, this, m_suspWheelSection, value, &NotesDataManager::suspWheelSectionChanged);
}

SuspWheelSectionData *NotesDataManager::section(int i) const
{
    QMutexLocker lock(&m_lock);
    // value() gives null for an index outside the list, so an empty list is fine too.
    return m_suspWheelSection.value(i);
}

QList<QObject *> NotesDataManager::suspWheelSectionObjects() const
{
    QMutexLocker lock(&m_lock);
    QList<QObject *> objects;
    // The conversion to QObject * needs the section's full definition, hence its include.
    for (SuspWheelSectionData *section : m_suspWheelSection)
        objects.append(section);
    return objects;
}
