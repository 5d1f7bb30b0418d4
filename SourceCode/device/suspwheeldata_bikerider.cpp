#include "device/suspwheeldata_bikerider.h"

#include "core/propertyassign.h"

namespace {
const char *const kFieldNames[SuspWheelData_BikeRider::FieldCount] = {
#define JOL_BIKE_SECTION_FIELD(name, Name) #name,
#include "device/bikesectionfields.def"
#undef JOL_BIKE_SECTION_FIELD
};
// The change signal of each field, in field order.
void (SuspWheelData_BikeRider::*const kFieldChanged[SuspWheelData_BikeRider::FieldCount])() = {
#define JOL_BIKE_SECTION_FIELD(name, Name) &SuspWheelData_BikeRider::name##Changed,
#include "device/bikesectionfields.def"
#undef JOL_BIKE_SECTION_FIELD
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
