#pragma once

#include "core/fieldtables.h"

#include <QObject>
#include <QString>

// One suspension-and-wheel section of the rider and bike profile: 23 texts stored as the unit
// sends them (no number is parsed or checked here).
class SuspWheelData_BikeRider : public QObject
{
    Q_OBJECT
    // Every field is a text here, the numbers included.
    JOL_SUSP_WHEEL_SECTION_FIELDS(JOL_TEXT_PROPERTY, JOL_TEXT_PROPERTY)

public:
    // The fields in property order; the unit's keys are built from their names.
    enum Field {
#define JOL_SECTION_FIELD(name, Name) Name,
        JOL_SUSP_WHEEL_SECTION_FIELDS(JOL_SECTION_FIELD, JOL_SECTION_FIELD)
#undef JOL_SECTION_FIELD
        FieldCount
    };
    Q_ENUM(Field)

    explicit SuspWheelData_BikeRider(QObject *parent);

    // Property name of a field, e.g. "suspModel".
    static QString fieldName(Field field);
    QString field(Field field) const { return m_values[field]; }
    // Stores the text and emits the field's change signal when it differs.
    void setField(Field field, const QString &value);

#define JOL_SECTION_ACCESSORS(name, Name)                                                         \
    QString name() const { return m_values[Name]; }                                               \
    void set##Name(const QString &value) { setField(Name, value); }
    JOL_SUSP_WHEEL_SECTION_FIELDS(JOL_SECTION_ACCESSORS, JOL_SECTION_ACCESSORS)
#undef JOL_SECTION_ACCESSORS

Q_SIGNALS:
    JOL_SUSP_WHEEL_SECTION_FIELDS(JOL_CHANGE_SIGNAL, JOL_CHANGE_SIGNAL)

private:
    QString m_values[FieldCount];
};
