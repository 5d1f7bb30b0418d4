#include "device/suspwheeldata_bikerider.h"

#include "core/propertyassign.h"

namespace {
using Section = SuspWheelData_BikeRider;

// Every field of the unit's section is a text: its member and its change signal, in field order.
QString Section::Values::*const kFieldMember[Section::FieldCount] = {
#define JOL_SECTION_MEMBER(name, Name) &Section::Values::name,
    JOL_SUSP_WHEEL_SECTION_FIELDS(JOL_SECTION_MEMBER, JOL_SECTION_MEMBER)
#undef JOL_SECTION_MEMBER
};
void (Section::*const kFieldChanged[Section::FieldCount])() = {
#define JOL_SECTION_SIGNAL(name, Name) &Section::name##Changed,
    JOL_SUSP_WHEEL_SECTION_FIELDS(JOL_SECTION_SIGNAL, JOL_SECTION_SIGNAL)
#undef JOL_SECTION_SIGNAL
};
} // namespace

SuspWheelData_BikeRider::SuspWheelData_BikeRider(QObject *parent)
    : QObject(parent)
{
}

QString SuspWheelData_BikeRider::field(Field field) const
{
    return m_values.*kFieldMember[field];
}

void SuspWheelData_BikeRider::setField(Field field, const QString &value)
{
    assignProperty(this, m_values.*kFieldMember[field], value, kFieldChanged[field]);
}
