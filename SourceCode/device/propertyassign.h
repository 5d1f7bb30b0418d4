#pragma once

#include <QtGlobal>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QObject>

// Setter body shared by the device mirrors: store the value and emit the property's change
// signal only when it differs. Doubles compare exactly, so a NaN always counts as a change.
template <typename Owner, typename T, typename V>
bool assignProperty(Owner *owner, T &member, const V &value, void (Owner::*changed)())
{
    if (member == value)
        return false;
    member = value;
    Q_EMIT(owner->*changed)();
    return true;
}

// Emits the change signal of the named property, for mirrors that keep a row of same-typed
// fields in one array.
inline void emitChanged(QObject *owner, const char *property)
{
    const QMetaObject *mo = owner->metaObject();
    mo->property(mo->indexOfProperty(property)).notifySignal().invoke(owner, Qt::DirectConnection);
}
