/*
 * Ties a section to the caller's mutex, which must outlive it.
 */
#include "runfile/suspwheelsectiondata.h"

SuspWheelSectionData::SuspWheelSectionData(QObject *parent, QMutex &sharedLock)
    : QObject(parent)
    , m_lock(sharedLock)
{
}
