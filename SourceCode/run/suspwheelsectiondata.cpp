/*
 * Picks, at construction, the mutex a section refers to: a NotesDataManager parent's, or its own
 * without such parent.
 */
#include "run/suspwheelsectiondata.h"

#include "run/notesdatamanager.h"

QMutex &SuspWheelSectionData::lockOf(QObject *parent, QMutex &own)
{
    auto *model = qobject_cast<NotesDataManager *>(parent);
    return model ? model->m_lock : own;
}

SuspWheelSectionData::SuspWheelSectionData(QObject *parent)
    : QObject(parent)
    , m_lock(lockOf(parent, m_ownLock))
{
}

