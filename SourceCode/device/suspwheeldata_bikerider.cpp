#include "device/suspwheeldata_bikerider.h"

#include "device/propertyassign.h"

namespace {
const char *const kFieldNames[SuspWheelData_BikeRider::FieldCount] = {
    "suspModel",
    "suspTuningVersion",
    "suspAirPressurePositive",
    "suspAirPressureNegative",
    "suspAirPressureRampUp",
    "suspSpring",
    "suspPreload",
    "suspToken",
    "suspSAG",
    "suspHSC",
    "suspLSC",
    "suspHSR",
    "suspLSR",
    "suspCompressionHSLSthreshold",
    "suspReboundHSLSthreshold",
    "wheelTravel",
    "suspTravel",
    "suspSensorLength",
    "wheelTyre",
    "wheelTyrePressure",
    "wheelTyreInsert",
    "wheelSpokesTension",
    "wheelSize"};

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
    if (m_values[field] == value)
        return;
    m_values[field] = value;
    emitChanged(this, kFieldNames[field]);
}
