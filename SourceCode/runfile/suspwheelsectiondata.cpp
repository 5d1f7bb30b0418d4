#include "runfile/suspwheelsectiondata.h"

SuspWheelSectionData::SuspWheelSectionData(QObject *parent)
    : QObject(parent)
    , m_lock(m_ownLock)
{
}

SuspWheelSectionData::SuspWheelSectionData(QObject *parent, QMutex &sharedLock)
    : QObject(parent)
    , m_lock(sharedLock)
{
}
