#pragma once

#include "runfile/suspwheelsection.h"

#include <QObject>
#include <QString>

// A suspension-and-wheel section of the unit's rider and bike profile as the bike page sees it:
// the section's values with every field, the numbers included, a text stored as the unit sends
// it (no number is parsed or checked here).
class SuspWheelData_BikeRider : public QObject, public SuspWheelSection
{
    Q_OBJECT
    JOL_SUSP_WHEEL_SECTION_FIELDS(JOL_TEXT_PROPERTY, JOL_TEXT_PROPERTY)

public:
    using Values = SuspWheelSectionValues<QString>;

    explicit SuspWheelData_BikeRider(QObject *parent);

    QString field(Field field) const;
    // Stores the text and emits the field's change signal when it differs.
    void setField(Field field, const QString &value);

#define JOL_SECTION_ACCESSORS(name, Name)                                                         \
    QString name() const { return m_values.name; }                                                \
    void set##Name(const QString &value) { setField(Name, value); }
    JOL_SUSP_WHEEL_SECTION_FIELDS(JOL_SECTION_ACCESSORS, JOL_SECTION_ACCESSORS)
#undef JOL_SECTION_ACCESSORS

Q_SIGNALS:
    JOL_SUSP_WHEEL_SECTION_FIELDS(JOL_CHANGE_SIGNAL, JOL_CHANGE_SIGNAL)

private:
    Values m_values;
};
