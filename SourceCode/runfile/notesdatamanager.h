#pragma once

#include "core/fieldtables.h"
#include "core/propertyassign.h"

#include <QObject>
#include <QString>
#include <QList>

class SuspWheelSectionData;

// The editable notes of one run: rider, place, vehicle and the four suspension slots.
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

#define JOL_TEXT_ACCESSORS(name, Name) JOL_LOCKED_TABLE_PROPERTY_ACCESSORS(NotesDataManager, QString, name, Name)
#define JOL_INTEGER_ACCESSORS(name, Name) JOL_LOCKED_TABLE_PROPERTY_ACCESSORS(NotesDataManager, int, name, Name)
    JOL_RIDER_PROFILE_FIELDS(JOL_TEXT_ACCESSORS, JOL_INTEGER_ACCESSORS)
#undef JOL_INTEGER_ACCESSORS
#undef JOL_TEXT_ACCESSORS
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
#define JOL_TEXT_MEMBER(name, Name) QString m_##name;
#define JOL_INTEGER_MEMBER(name, Name) int m_##name = 0;
    JOL_RIDER_PROFILE_FIELDS(JOL_TEXT_MEMBER, JOL_INTEGER_MEMBER)
#undef JOL_INTEGER_MEMBER
#undef JOL_TEXT_MEMBER
    QList<SuspWheelSectionData *> m_suspWheelSection;
};
