#pragma once

#include "core/propertyassign.h"
#include "runfile/riderprofile.h"

#include <QObject>
#include <QString>
#include <QList>

class SuspWheelSectionData;

// The editable notes of one run as QML and the calculations see them: the rider profile's values
// with its integers as int, and the four suspension slots.
class NotesDataManager : public QObject
{
    Q_OBJECT
#define JOL_INTEGER_PROPERTY(name, Name) Q_PROPERTY(int name READ name WRITE set##Name NOTIFY name##Changed)
    JOL_RIDER_PROFILE_FIELDS(JOL_TEXT_PROPERTY, JOL_INTEGER_PROPERTY)
#undef JOL_INTEGER_PROPERTY
    // QML reads the typed list as a list of objects.
    Q_PROPERTY(QList<QObject *> suspWheelSection READ suspWheelSectionObjects NOTIFY suspWheelSectionChanged)

public:
    explicit NotesDataManager(QObject *parent = nullptr);

    using Values = RiderProfileValues<int>;

#define JOL_PROFILE_ACCESSORS(Type, name, Name)                                                   \
    Type name() const                                                                             \
    {                                                                                             \
        QMutexLocker lock(&m_lock);                                                               \
        return m_values.name;                                                                     \
    }                                                                                             \
    void set##Name(const Type &value)                                                             \
    {                                                                                             \
        assignProperty(m_lock, this, m_values.name, value, &NotesDataManager::name##Changed);     \
    }
#define JOL_TEXT_ACCESSORS(name, Name) JOL_PROFILE_ACCESSORS(QString, name, Name)
#define JOL_INTEGER_ACCESSORS(name, Name) JOL_PROFILE_ACCESSORS(int, name, Name)
    JOL_RIDER_PROFILE_FIELDS(JOL_TEXT_ACCESSORS, JOL_INTEGER_ACCESSORS)
#undef JOL_INTEGER_ACCESSORS
#undef JOL_TEXT_ACCESSORS
#undef JOL_PROFILE_ACCESSORS
    QList<SuspWheelSectionData *> suspWheelSection() const { return readProperty(m_lock, m_suspWheelSection); }
    void setSuspWheelSection(const QList<SuspWheelSectionData *> &value);
    QList<QObject *> suspWheelSectionObjects() const;
    // Slot i (0 to 3), or null outside.
    SuspWheelSectionData *section(int i) const;

Q_SIGNALS:
    JOL_RIDER_PROFILE_FIELDS(JOL_CHANGE_SIGNAL, JOL_CHANGE_SIGNAL)
    void suspWheelSectionChanged();

private:
    // The notes conversions store directly, without change signals.
    friend class Notes;
    friend struct NotesFields;

    // The loading thread writes the notes while QML reads them: every member, those of the
    // sections included, is accessed under this lock.
    mutable QMutex m_lock;
    Values m_values;
    QList<SuspWheelSectionData *> m_suspWheelSection;
};
