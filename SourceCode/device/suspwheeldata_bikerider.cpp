#include "device/suspwheeldata_bikerider.h"

#include "core/propertyassign.h"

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
// The change signal of each field, in field order.
void (SuspWheelData_BikeRider::*const kFieldChanged[SuspWheelData_BikeRider::FieldCount])() = {
    &SuspWheelData_BikeRider::suspModelChanged,
    &SuspWheelData_BikeRider::suspTuningVersionChanged,
    &SuspWheelData_BikeRider::suspAirPressurePositiveChanged,
    &SuspWheelData_BikeRider::suspAirPressureNegativeChanged,
    &SuspWheelData_BikeRider::suspAirPressureRampUpChanged,
    &SuspWheelData_BikeRider::suspSpringChanged,
    &SuspWheelData_BikeRider::suspPreloadChanged,
    &SuspWheelData_BikeRider::suspTokenChanged,
    &SuspWheelData_BikeRider::suspSAGChanged,
    &SuspWheelData_BikeRider::suspHSCChanged,
    &SuspWheelData_BikeRider::suspLSCChanged,
    &SuspWheelData_BikeRider::suspHSRChanged,
    &SuspWheelData_BikeRider::suspLSRChanged,
    &SuspWheelData_BikeRider::suspCompressionHSLSthresholdChanged,
    &SuspWheelData_BikeRider::suspReboundHSLSthresholdChanged,
    &SuspWheelData_BikeRider::wheelTravelChanged,
    &SuspWheelData_BikeRider::suspTravelChanged,
    &SuspWheelData_BikeRider::suspSensorLengthChanged,
    &SuspWheelData_BikeRider::wheelTyreChanged,
    &SuspWheelData_BikeRider::wheelTyrePressureChanged,
    &SuspWheelData_BikeRider::wheelTyreInsertChanged,
    &SuspWheelData_BikeRider::wheelSpokesTensionChanged,
    &SuspWheelData_BikeRider::wheelSizeChanged,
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
