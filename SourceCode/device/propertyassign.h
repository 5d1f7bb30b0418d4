#pragma once

// assignProperty lives in the foundation now; this header stays for the mirrors below.
#include "core/propertyassign.h"

#include <QMetaMethod>
#include <QMetaProperty>
#include <QObject>

// Emits the change signal of the named property, for mirrors that keep a row of same-typed
// fields in one array.
inline void emitChanged(QObject *owner, const char *property)
{
    const QMetaObject *mo = owner->metaObject();
    mo->property(mo->indexOfProperty(property)).notifySignal().invoke(owner, Qt::DirectConnection);
}
