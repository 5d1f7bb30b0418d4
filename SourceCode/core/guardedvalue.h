#pragma once

#include <QMutex>
#include <QMutexLocker>

// Values of shared singletons that pool threads write and the GUI thread reads: each access
// holds the owner's mutex. The writer emits the change signal after guardedAssign returns
// true, outside the lock, so a directly connected slot may read the value again.
namespace Guarded {
template <typename T>
T read(QMutex &mutex, const T &field)
{
    QMutexLocker lock(&mutex);
    return field;
}

// Stores value when it differs (operator==: doubles exactly, a NaN always differs; a null and
// an empty string are equal) and tells whether it did.
template <typename T>
bool assign(QMutex &mutex, T &field, const T &value)
{
    QMutexLocker lock(&mutex);
    if (field == value)
        return false;
    field = value;
    return true;
}
} // namespace Guarded
