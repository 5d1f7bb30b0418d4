#pragma once

#include <QMutex>
#include <QMutexLocker>
#include <QObject>

// The one setter body of the program's properties: store the value and emit the property's
// change signal only when it differs. Values compare with operator== (doubles exactly, so a
// NaN always counts as a change; a null and an empty string are equal). Returns whether the
// value changed.
template <typename Owner, typename T, typename V>
bool assignProperty(Owner *owner, T &member, const V &value, void (Owner::*changed)())
{
    if (member == value)
        return false;
    member = value;
    Q_EMIT(owner->*changed)();
    return true;
}

// The same for values that pool threads write while the GUI thread reads them: compared and
// stored under the owner's mutex, the signal emitted once the lock is released, so a directly
// connected slot may read the value again.
template <typename Owner, typename T, typename V>
bool assignProperty(QMutex &mutex, Owner *owner, T &member, const V &value, void (Owner::*changed)())
{
    {
        QMutexLocker lock(&mutex);
        if (member == value)
            return false;
        member = value;
    }
    Q_EMIT(owner->*changed)();
    return true;
}

// Reads a value that assignProperty(mutex, ...) writes.
template <typename T>
T readProperty(QMutex &mutex, const T &member)
{
    QMutexLocker lock(&mutex);
    return member;
}

// Getter and setter of a property declared from a checked-in table: the member is m_<name>, the
// change signal <name>Changed.
#define JOL_TABLE_PROPERTY_ACCESSORS(Class, Type, name, Name)                                     \
    Type name() const { return m_##name; }                                                        \
    void set##Name(const Type &value) { assignProperty(this, m_##name, value, &Class::name##Changed); }

// The same for a property that pool threads write under the owner's m_lock.
#define JOL_LOCKED_TABLE_PROPERTY_ACCESSORS(Class, Type, name, Name)                              \
    Type name() const { return readProperty(m_lock, m_##name); }                                  \
    void set##Name(const Type &value) { assignProperty(m_lock, this, m_##name, value, &Class::name##Changed); }
