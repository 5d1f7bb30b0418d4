#include "device/suspwheeldata_bikerider.h"

#include "core/propertyassign.h"

namespace {
const char *const kFieldNames[SuspWheelData_BikeRider::FieldCount] = {
#define JOL_SECTION_NAME(name, Name) #name,
    JOL_SUSP_WHEEL_SECTION_FIELDS(JOL_SECTION_NAME, JOL_SECTION_NAME)
#undef JOL_SECTION_NAME
};
// The change signal of each field, in field order.
void (SuspWheelData_BikeRider::*const kFieldChanged[SuspWheelData_BikeRider::FieldCount])() = {
#define JOL_SECTION_SIGNAL(name, Name) &SuspWheelData_BikeRider::name##Changed,
    JOL_SUSP_WHEEL_SECTION_FIELDS(JOL_SECTION_SIGNAL, JOL_SECTION_SIGNAL)
#undef JOL_SECTION_SIGNAL
};
} // namespace

SuspWheelData_BikeRider::SuspWheelData_BikeRider(QObject *parent)
    : QObject(parent)
{
}

QString SuspWheelData_BikeRider::fieldName(Field field)
{
    return QLatin1String(kFieldNames[field]);
}

void SuspWheelData_BikeRider::setField(Field field, const QString &value)
{
    assignProperty(this, m_values[field], value, kFieldChanged[field]);
}
