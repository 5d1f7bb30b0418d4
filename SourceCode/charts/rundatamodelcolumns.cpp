/*
 * Maps a chart's data key to the series that supplies its values, through one constant table
 * indexed by key. The add functions fill a Builder group by group, finish() sets the shift flags
 * and checks for gaps, and the result is stored once for the whole program. An entry holds
 * functions and not data: a caller fetches it with column() and runs its reader on a run, a slot
 * and, for comparison keys, a ComparisonSeries. One table therefore serves whichever run is passed
 * in. The remaining functions turn owners and keys into names and tell distribution owners from
 * the others.
 */
#include "charts/rundatamodelcolumns.h"

#include "channels/accelerometerdata.h"
#include "channels/brakesdata.h"
#include "channels/cyclingcadencedata.h"
#include "channels/cyclingpowerdata.h"
#include "channels/fastfouriertransform.h"
#include "channels/gpsdata.h"
#include "channels/heartratedata.h"
#include "channels/pressuredata.h"
#include "channels/speeddata.h"
#include "channels/steeringdata.h"
#include "channels/suspensiondata.h"
#include "core/datafields.h"
#include "run/run.h"
#include "run/rundata.h"
#include "statistics/accelerationdistribution.h"
#include "statistics/brakesdistribution.h"
#include "statistics/gyrodistribution.h"
#include "statistics/incrementalcharts.h"
#include "statistics/positiondistribution.h"
#include "statistics/pressuredistribution.h"
#include "statistics/speeddistribution.h"
#include "statistics/strokelength.h"
#include "statistics/velocitydistribution.h"
#include "charts/comparisonseries.h"

#include <QMetaEnum>

#include <array>
#include <initializer_list>

namespace RunColumns {

namespace {

using Series = SeriesVector;
using F = DataFields;
using Ext = AccelerationDistribution::ExternalFamily;

// Stands in for a series that does not exist. The vector is a function-local static, so the
// reference handed out stays valid after the reader returns; a local vector would leave it
// dangling.
const Series &none()
{
    static const Series empty;
    return empty;
}

// Takes the sensor by its OptionalSensorSeries base so that heart rate, power and cadence can
// share it. An absent sensor gives null, which the readers in addRiderSensors() turn into the
// empty series.
const Series *timeChannel(const OptionalSensorSeries *sensor)
{
    return sensor ? sensor->timeVector() : nullptr;
}

// Every key the row shift of the comparison run displaces.
constexpr std::initializer_list<int> ShiftedKeys = {
    F::Suspension1, F::Suspension2, F::Suspension1_mm, F::Suspension2_mm, F::Suspension1_Wheel,
    F::Suspension2_Wheel, F::Suspension1_Wheel_mm, F::Suspension2_Wheel_mm, F::SuspensionVelocity2_Wheel,
    F::SensorSpeed1, F::SensorSpeed2, F::GpsSpeed, F::InternalAccTotal, F::Brake1, F::Brake2,
    F::SuspensionVelocity1, F::SuspensionVelocity2, F::InternalAccX, F::InternalAccY, F::InternalAccZ,
    F::InternalGyroX, F::InternalGyroY, F::InternalGyroZ, F::Steering, F::SteeringVelocity, F::HeartRateTime,
    F::HeartRate, F::CyclingPowerTime, F::CyclingPower, F::CyclingCadenceTime, F::CyclingCadence,
    F::ExternalAcc1_100g, F::ExternalAcc2_100g, F::ExternalAcc3_100g, F::ExternalAcc4_100g, F::ExternalAcc5_100g,
    F::ExternalAcc6_100g, F::ExternalAcc7_100g, F::ExternalAcc8_100g, F::ExternalAcc1_200g, F::ExternalAcc2_200g,
    F::ExternalAcc3_200g, F::ExternalAcc4_200g, F::ExternalAcc5_200g, F::ExternalAcc6_200g, F::ExternalAcc7_200g,
    F::ExternalAcc8_200g};

// Collects the columns while the table is built. A key must be mapped through at(), directly or by
// family(), one() or histograms(), before sized() or keyed() touches it, because at() writes the
// whole entry and would reset both functions to null. finish() comes last.
class Builder
{
public:
    using Table = std::array<Column, Count>;

    // count consecutive keys from `first`, slots 0..count-1 of one series family.
    void at(int key, Owner owner, const char *series, int slot, Reader read)
    {
        // The check exists in debug builds only; with asserts compiled out, a second mapping would
        // silently replace the first. The array index itself is unchecked, so the key must lie in
        // 0 to Count - 1.
        Q_ASSERT(!m_table[size_t(key)].read); // every key is mapped once
        // Size and key functions start out null, and the shift flag stays false until finish() has
        // gone through ShiftedKeys.
        m_table[size_t(key)] = Column{owner, series, slot, false, read, nullptr, nullptr};
    }
    // The keys' sizes come from `size` rather than from the series read.
    void sized(int first, int count, Sizer size)
    {
        // The size function is added to an entry that already exists; its reader, owner and slot
        // stay as at() left them.
        for (int slot = 0; slot < count; ++slot)
            m_table[size_t(first + slot)].size = size;
    }
    // The keys' series are made when read; `key` stands for them.
    void keyed(int first, int count, Keyer key)
    {
        // As in sized(), one function is shared by the range, and the slot stored in each entry
        // tells the keys apart.
        for (int slot = 0; slot < count; ++slot)
            m_table[size_t(first + slot)].key = key;
    }
    // Key and slot advance together, so the keys must be consecutive in DataFields and in channel
    // order. With count 4 and first key k, k reads slot 0, k + 1 slot 1 and k + 3 slot 3.
    // Inserting an unrelated key into such a range would shift the mapping of those behind it.
    void family(int first, int count, Owner owner, const char *series, Reader read)
    {
        for (int slot = 0; slot < count; ++slot)
            at(first + slot, owner, series, slot, read);
    }
    // The slot is fixed at 0, so an accessor that does use its slot reads the first channel here.
    // This is how a single time or axis key comes to stand for a whole family.
    void one(int key, Owner owner, const char *series, Reader read) { at(key, owner, series, 0, read); }

    // The keys of a per-channel histogram object: the axis (of the first channel) and one
    // key per channel over the whole run, then the same over the selection.
    template <typename Object, Object *(RunData::*Get)() const>
    void histograms(int axisKey, int channels, Owner owner)
    {
        // The getter is a template argument rather than a parameter, which lets these lambdas call
        // it without capturing anything. Being mapped by one(), the axis is read with slot 0.
        one(axisKey, owner, "runXAxis",
            [](const RunData &d, int s, const ComparisonSeries *) -> SeriesRef { return (d.*Get)()->runXAxis(s); });
        // The channel keys must follow the axis key directly. With 4 channels and axis key k they
        // are k + 1 to k + 4, reading slots 0 to 3.
        family(axisKey + 1, channels, owner, "runValues",
               [](const RunData &d, int s, const ComparisonSeries *) -> SeriesRef { return (d.*Get)()->runValues(s); });
        // Skips the axis and its channels. With 4 channels the selection axis is k + 5 and its
        // values are k + 6 to k + 9, ten keys in all; the enum has to keep exactly this layout.
        const int selectionAxis = axisKey + 1 + channels;
        one(selectionAxis, owner, "selectionXAxis",
            [](const RunData &d, int s, const ComparisonSeries *) -> SeriesRef { return (d.*Get)()->selectionXAxis(s); });
        // Same slots as the run values, so a channel's selection key lies channels + 1 places
        // after its run key.
        family(selectionAxis + 1, channels, owner, "selectionValues",
               [](const RunData &d, int s, const ComparisonSeries *) -> SeriesRef { return (d.*Get)()->selectionValues(s); });
    }

    Table finish()
    {
        // Set here and not while mapping, because at() writes false into the flag. It also keeps
        // the list of shifted keys in one place, apart from the groups that map them.
        for (int key : ShiftedKeys)
            m_table[size_t(key)].shifted = true;
        // Catches gaps: a key below Count that no add function mapped still has no reader and
        // stops a debug build here. A new key in DataFields therefore needs a mapping as well.
        for (const Column &c : m_table)
            Q_ASSERT(c.read);
        // Returned by value, so the finished table does not depend on the builder's lifetime.
        return m_table;
    }

private:
    // The braces clear the entries, so an unmapped one tests as having no reader. The asserts in
    // at() and finish() both rely on that.
    Table m_table{};
};

// The series accessors, one per family; slot picks the suspension, sensor or axis.
#define SUSP(member) [](const RunData &d, int s, const ComparisonSeries *) -> SeriesRef { return d.suspensionData()->member[size_t(s)]; }
// The expression is pasted into the lambda body, so an s written in it means the slot passed at
// read time. The cast to void keeps the compiler from warning where the expression does not use
// the slot.
#define ACC(expr) [](const RunData &d, int s, const ComparisonSeries *) -> SeriesRef { (void)s; return d.accelerometerData()->expr; }
// Like ACC, but with the RunData getter as a parameter. Nothing is fetched when the table is
// built: the getter runs at each read, so a read sees the series as it is at that moment.
#define OWNED(getter, expr) [](const RunData &d, int s, const ComparisonSeries *) -> SeriesRef { (void)s; return d.getter()->expr; }

// Suspensions: time bases of suspension 1, travel, velocity and acceleration of 1 to 4.
void addSuspensions(Builder &b)
{
    using O = Owner;
    // Mapped by one(), so this reads suspTime[0], whichever suspension's travel is drawn against
    // it.
    b.one(F::SuspensionTime, O::Suspension, "suspTime", SUSP(suspTime));
    // Four consecutive keys read travelPercent[0] to travelPercent[3]; the other families of four
    // here follow the same pattern.
    b.family(F::Suspension1, 4, O::Suspension, "travelPercent", SUSP(travelPercent));
    b.family(F::Suspension1_mm, 4, O::Suspension, "travelMm", SUSP(travelMm));
    b.family(F::Suspension1_Wheel, 4, O::Suspension, "wheelPercent", SUSP(wheelPercent));
    b.family(F::Suspension1_Wheel_mm, 4, O::Suspension, "wheelMm", SUSP(wheelMm));
    b.family(F::SuspensionVelocity1_Wheel, 4, O::Suspension, "wheelVelocity", SUSP(wheelVelocity));
    // Velocity has a time series of its own, separate from suspTime, and acceleration has another
    // below. Pairing a series with the time key of a different group could mismatch the samples.
    b.one(F::SuspensionTimeVelocity, O::Suspension, "velocityTime", SUSP(velocityTime));
    b.family(F::SuspensionVelocity1, 4, O::Suspension, "velocity", SUSP(velocity));
    b.one(F::SuspensionAccelerationTime, O::Suspension, "accelerationTime", SUSP(accelerationTime));
    b.family(F::SuspensionAcceleration1, 4, O::Suspension, "acceleration", SUSP(acceleration));
    b.family(F::SuspensionAcceleration1_Wheel, 4, O::Suspension, "wheelAcceleration", SUSP(wheelAcceleration));
}

// Wheel speed, GPS, steering and pressure.
void addSensors(Builder &b)
{
    using O = Owner;
    // There are two speed keys but one time key, which reads the time of slot 0.
    b.one(F::SensorSpeedTime, O::Speed, "speedTime", OWNED(speedData, getSpeedTime(s)));
    b.family(F::SensorSpeed1, 2, O::Speed, "speed", OWNED(speedData, getSpeed(s)));
    // The GPS accessors take no slot, and the latitude, longitude, altitude and steepness keys
    // have no time key of their own beside GpsTime.
    b.one(F::GpsTime, O::Gps, "time", OWNED(gpsData, getTime()));
    b.one(F::GpsSpeed, O::Gps, "fullSpeed", OWNED(gpsData, getFullSpeed()));
    b.one(F::Latitude, O::Gps, "latitude", OWNED(gpsData, getLatitude()));
    b.one(F::Longitude, O::Gps, "longitude", OWNED(gpsData, getLongitude()));
    b.one(F::Altitude, O::Gps, "altitude", OWNED(gpsData, getAltitude()));
    b.one(F::Steepness, O::Gps, "steepness", OWNED(gpsData, getSteepness()));
    b.one(F::SteeringTime, O::Steering, "steeringTime", OWNED(steeringData, getSteeringTime(s)));
    b.one(F::Steering, O::Steering, "steering", OWNED(steeringData, getSteering(s)));
    b.one(F::SteeringVelocity, O::Steering, "steeringVelocity", OWNED(steeringData, getSteeringVelocity(s)));
    // Unlike wheel speed, each pressure channel has its own time key. The two time keys are
    // consecutive and so are the two value keys; time and value do not alternate.
    b.family(F::PressureTime1, 2, O::Pressure, "pressureTime", OWNED(pressureData, getPressureTime(s)));
    b.family(F::Pressure1, 2, O::Pressure, "pressure", OWNED(pressureData, getPressure(s)));
}

// The unit's IMU, the external IMUs and accelerometers.
void addImus(Builder &b)
{
    using O = Owner;
    // The unit's own IMU has one series per key, so the slot is ignored in this block.
    b.one(F::InternalAccTime, O::Accelerometer, "internalAccTime", ACC(internalAccTime()));
    b.one(F::InternalAccTotal, O::Accelerometer, "internalAccTotal", ACC(internalAccTotal()));
    b.one(F::InternalAccX, O::Accelerometer, "internalAccX", ACC(internalAccX()));
    b.one(F::InternalAccY, O::Accelerometer, "internalAccY", ACC(internalAccY()));
    b.one(F::InternalAccZ, O::Accelerometer, "internalAccZ", ACC(internalAccZ()));
    b.one(F::InternalGyroX, O::Accelerometer, "internalGyroX", ACC(internalGyroX()));
    b.one(F::InternalGyroY, O::Accelerometer, "internalGyroY", ACC(internalGyroY()));
    b.one(F::InternalGyroZ, O::Accelerometer, "internalGyroZ", ACC(internalGyroZ()));
    b.one(F::LeaningAngleTime, O::Accelerometer, "leaningAngleTime", ACC(leaningAngleTime()));
    b.one(F::LeaningAngle, O::Accelerometer, "leaningAngle", ACC(leaningAngle()));
    // The keys are grouped by IMU and not by series: eight in a row for one IMU, then eight for
    // the other. family() would advance the slot with each key, so the entries are written one at
    // a time with the IMU number as slot.
    for (int imu = 0; imu < 2; ++imu) {
        // The offsets 0 to 7 below depend on the order of the enum: time, total, three
        // acceleration axes, three gyro axes. For imu = 1, first + 3 is the key three after
        // ExternalAccTime2 and reads externalAccY()[1]. The second block's start is named, so it
        // need not follow the first directly.
        const int first = imu == 0 ? F::ExternalAccTime1 : F::ExternalAccTime2;
        // The slot is the IMU: one key of each family per IMU.
        b.at(first, O::Accelerometer, "externalAccTime", imu, ACC(externalAccTime()[size_t(s)]));
        b.at(first + 1, O::Accelerometer, "externalAccTotal", imu, ACC(externalAccTotal()[size_t(s)]));
        b.at(first + 2, O::Accelerometer, "externalAccX", imu, ACC(externalAccX()[size_t(s)]));
        b.at(first + 3, O::Accelerometer, "externalAccY", imu, ACC(externalAccY()[size_t(s)]));
        b.at(first + 4, O::Accelerometer, "externalAccZ", imu, ACC(externalAccZ()[size_t(s)]));
        b.at(first + 5, O::Accelerometer, "externalGyroX", imu, ACC(externalGyroX()[size_t(s)]));
        b.at(first + 6, O::Accelerometer, "externalGyroY", imu, ACC(externalGyroY()[size_t(s)]));
        b.at(first + 7, O::Accelerometer, "externalGyroZ", imu, ACC(externalGyroZ()[size_t(s)]));
    }
    // Eight sensors per range, slots 0 to 7. All sixteen keys of the two ranges are also listed in
    // ShiftedKeys.
    b.family(F::ExternalAcc1_100g, 8, O::Accelerometer, "externalAcc100g", ACC(externalAcc100g()[size_t(s)]));
    b.family(F::ExternalAcc1_200g, 8, O::Accelerometer, "externalAcc200g", ACC(externalAcc200g()[size_t(s)]));
}

// Brakes 1 (front) and 2 (rear) as published, on the time base of brake 1.
void addBrakes(Builder &b)
{
    using O = Owner;
    // The slot is 0 here, which makes this the time of brake 1, shared by both brake keys below.
    b.one(F::BrakeTime, O::Brakes, "brakeChartTime", OWNED(brakesData, brakeChartTime(s)));
    b.family(F::Brake1, 2, O::Brakes, "brakeChart", OWNED(brakesData, brakeChart(s)));
}

// Heart rate, power and cadence on the run's raw time channel.
void addRiderSensors(Builder &b)
{
    using O = Owner;
    // Written out instead of using OWNED because the time may be missing: timeChannel() can return
    // null, and dereferencing that would be undefined.
    b.one(F::HeartRateTime, O::HeartRate, "timeVector", [](const RunData &d, int, const ComparisonSeries *) -> SeriesRef {
        const Series *t = timeChannel(d.heartRateData());
        // An absent sensor and a sensor without a time vector end the same way, as an empty
        // series.
        return t ? *t : none();
    });
    b.one(F::HeartRate, O::HeartRate, "series", OWNED(heartRateData, series()));
    // Same fallback as for the heart rate: without a time channel, the chart gets an empty series.
    b.one(F::CyclingPowerTime, O::CyclingPower, "timeVector", [](const RunData &d, int, const ComparisonSeries *) -> SeriesRef {
        const Series *t = timeChannel(d.cyclingPowerData());
        return t ? *t : none();
    });
    b.one(F::CyclingPower, O::CyclingPower, "series", OWNED(cyclingPowerData, series()));
    b.one(F::CyclingCadenceTime, O::CyclingCadence, "timeVector", [](const RunData &d, int, const ComparisonSeries *) -> SeriesRef {
        const Series *t = timeChannel(d.cyclingCadenceData());
        return t ? *t : none();
    });
    b.one(F::CyclingCadence, O::CyclingCadence, "series", OWNED(cyclingCadenceData, series()));
}

// Spectra: each axis key reads the first suspension's frequency axis of its family.
void addSpectra(Builder &b)
{
    using O = Owner;
    // Slot 0 supplies the axis for the four spectra that follow, so they are drawn against the
    // first suspension's frequencies.
    b.one(F::SuspensionFFT_xAxis, O::Spectra, "travelAxis", OWNED(fastFourierTransform, travelAxis()[size_t(s)]));
    b.family(F::SuspensionFFT1, 4, O::Spectra, "travelSpectrum", OWNED(fastFourierTransform, travelSpectrum()[size_t(s)]));
    b.one(F::SuspensionVelocityFFT_xAxis, O::Spectra, "velocityAxis", OWNED(fastFourierTransform, velocityAxis()[size_t(s)]));
    // Each kind of spectrum has its own axis key, so velocity spectra belong with velocityAxis and
    // not with the travel axis above.
    b.family(F::SuspensionVelocityFFT1, 4, O::Spectra, "velocitySpectrum",
             OWNED(fastFourierTransform, velocitySpectrum()[size_t(s)]));
    b.one(F::SuspensionAccelerationFFT_xAxis, O::Spectra, "accelerationAxis",
          OWNED(fastFourierTransform, accelerationAxis()[size_t(s)]));
    b.family(F::SuspensionAccelerationFFT1, 4, O::Spectra, "accelerationSpectrum",
             OWNED(fastFourierTransform, accelerationSpectrum()[size_t(s)]));
}

// The comparison of the two runs: the same series from both runs' models.
void addComparison(Builder &b)
{
    using O = Owner;
    // The only group that uses the third reader argument; the run itself is ignored. The pointer
    // is null when there is no comparison, and the key then reads as empty. Both arms are wrapped
    // in SeriesRef to give the conditional one common type.
    b.one(F::DistanceRun1, O::Comparison, "distanceRun1", [](const RunData &, int, const ComparisonSeries *c) -> SeriesRef {
        return c ? SeriesRef(c->distanceRun1()) : SeriesRef(none());
    });
    b.one(F::DistanceRun2, O::Comparison, "distanceRun2", [](const RunData &, int, const ComparisonSeries *c) -> SeriesRef {
        return c ? SeriesRef(c->distanceRun2()) : SeriesRef(none());
    });
    b.one(F::CommonDistanceAxis, O::Comparison, "commonDistanceAxis", [](const RunData &, int, const ComparisonSeries *c) -> SeriesRef {
        return c ? SeriesRef(c->commonDistanceAxis()) : SeriesRef(none());
    });
    // Follows the same rule as the distances: no comparison, no values.
    b.one(F::DeltaTime, O::Comparison, "deltaTime", [](const RunData &, int, const ComparisonSeries *c) -> SeriesRef {
        return c ? SeriesRef(c->deltaTime()) : SeriesRef(none());
    });
}

// Histograms: an axis key (the axis of the first channel), then one key per channel.
void addHistograms(Builder &b)
{
    using O = Owner;
    // With four channels this claims ten consecutive keys starting at the axis key, as laid out in
    // histograms(). The velocity and pressure histograms below do the same.
    b.histograms<PositionDistribution, &RunData::positionDistribution>(F::PositionDistribution_xAxis, 4,
                                                                       O::PositionDistribution);
    b.histograms<VelocityDistribution, &RunData::velocityDistribution>(F::VelocityDistribution_xAxis, 4,
                                                                       O::VelocityDistribution);
    b.histograms<PressureDistribution, &RunData::pressureDistribution>(F::PressureDistribution_xAxis, 4,
                                                                       O::PressureDistribution);
    // Two channels give six keys: the axis, two over the run, the selection axis, two over the
    // selection.
    b.histograms<BrakesDistribution, &RunData::brakesDistribution>(F::BrakesDistribution_xAxis, 2, O::BrakesDistribution);
    // Mapped by hand, since the IMU accessors have other names than histograms() expects and the
    // axis is read without a slot. The selection axis key is named here, so it need not follow the
    // run values directly.
    b.one(F::AccDistribution_xAxis, O::AccelerationDistribution, "imuXAxis", OWNED(accelerationDistribution, imuXAxis()));
    b.family(F::AccDistributionX, 3, O::AccelerationDistribution, "imuValues", OWNED(accelerationDistribution, imuValues(s)));
    b.one(F::AccDistribution_xAxis_Selection, O::AccelerationDistribution, "imuSelectionXAxis",
          OWNED(accelerationDistribution, imuSelectionXAxis()));
    b.family(F::AccDistributionX_Selection, 3, O::AccelerationDistribution, "imuSelectionValues",
             OWNED(accelerationDistribution, imuSelectionValues(s)));
    // The same accessors serve the 100g and 200g sensors, with the family as an argument. The
    // series name therefore includes the family; otherwise the two sets of columns would carry
    // identical names.
    b.one(F::ExternalAcc100gDistributionAxisX, O::AccelerationDistribution, "externalXAxis(Ext100g)",
          OWNED(accelerationDistribution, externalXAxis(Ext::Ext100g, s)));
    // Slots 0 to 7 match those of the raw externalAcc100g series in addImus(), one histogram per
    // sensor key.
    b.family(F::ExternalAcc100gDistribution1, 8, O::AccelerationDistribution, "externalValues(Ext100g)",
             OWNED(accelerationDistribution, externalValues(Ext::Ext100g, s)));
    b.one(F::SelectionExternalAcc100gDistributionAxisX, O::AccelerationDistribution, "externalSelectionXAxis(Ext100g)",
          OWNED(accelerationDistribution, externalSelectionXAxis(Ext::Ext100g, s)));
    b.family(F::SelectionExternalAcc100gDistribution1, 8, O::AccelerationDistribution,
             "externalSelectionValues(Ext100g)", OWNED(accelerationDistribution, externalSelectionValues(Ext::Ext100g, s)));
    b.one(F::ExternalAcc200gDistributionAxisX, O::AccelerationDistribution, "externalXAxis(Ext200g)",
          OWNED(accelerationDistribution, externalXAxis(Ext::Ext200g, s)));
    b.family(F::ExternalAcc200gDistribution1, 8, O::AccelerationDistribution, "externalValues(Ext200g)",
             OWNED(accelerationDistribution, externalValues(Ext::Ext200g, s)));
    b.one(F::SelectionExternalAcc200gDistributionAxisX, O::AccelerationDistribution, "externalSelectionXAxis(Ext200g)",
          OWNED(accelerationDistribution, externalSelectionXAxis(Ext::Ext200g, s)));
    b.family(F::SelectionExternalAcc200gDistribution1, 8, O::AccelerationDistribution,
             "externalSelectionValues(Ext200g)", OWNED(accelerationDistribution, externalSelectionValues(Ext::Ext200g, s)));
    // The accessor names match histograms(), but the axis is read without a slot, as one axis for
    // the three channels.
    b.one(F::GyroDistribution_xAxis, O::GyroDistribution, "runXAxis", OWNED(gyroDistribution, runXAxis()));
    b.family(F::GyroDistributionX, 3, O::GyroDistribution, "runValues", OWNED(gyroDistribution, runValues(s)));
    b.one(F::GyroDistribution_xAxis_Selection, O::GyroDistribution, "selectionXAxis",
          OWNED(gyroDistribution, selectionXAxis()));
    b.family(F::GyroDistributionX_Selection, 3, O::GyroDistribution, "selectionValues",
             OWNED(gyroDistribution, selectionValues(s)));
    b.one(F::SpeedDistribution_Gps_xAxis, O::SpeedDistribution, "gpsXAxis", OWNED(speedDistribution, gpsXAxis()));
    b.one(F::SpeedDistribution_Gps, O::SpeedDistribution, "gpsValues", OWNED(speedDistribution, gpsValues()));
    // The axis is read for slot 0 and shared by the two sensor keys below, whereas the GPS
    // histogram above has a single channel.
    b.one(F::SpeedDistribution_Sensor_xAxis, O::SpeedDistribution, "sensorXAxis", OWNED(speedDistribution, sensorXAxis(s)));
    b.family(F::SpeedDistribution1_Sensor, 2, O::SpeedDistribution, "sensorValues", OWNED(speedDistribution, sensorValues(s)));
}

// Strokes: histograms, then one row per detected stroke.
void addStrokes(Builder &b)
{
    using O = Owner;
    // The axis comes from slot 0, as do the other three axis keys in this function; the four value
    // keys after each one use slots 0 to 3.
    b.one(F::CompressReboundStrokeLengthDist_xAxis, O::StrokeLength, "strokeLengthDistXAxis",
          OWNED(strokeLength, strokeLengthDistXAxis(s)));
    b.family(F::CompressReboundStrokeLengthDist1, 4, O::StrokeLength, "strokeLengthDist",
             OWNED(strokeLength, strokeLengthDist(s)));
    b.one(F::DeepStrokeDistribution_xAxis, O::StrokeLength, "deepStrokeDistXAxis", OWNED(strokeLength, deepStrokeDistXAxis(s)));
    b.family(F::DeepStrokeDistribution1, 4, O::StrokeLength, "deepStrokeDist", OWNED(strokeLength, deepStrokeDist(s)));
    b.one(F::CompressReboundStrokeLengthDist_xAxis_Selection, O::StrokeLength, "strokeLengthDistSelectionXAxis",
          OWNED(strokeLength, strokeLengthDistSelectionXAxis(s)));
    b.family(F::CompressReboundStrokeLengthDist1_Selection, 4, O::StrokeLength, "strokeLengthDistSelection",
             OWNED(strokeLength, strokeLengthDistSelection(s)));
    b.one(F::DeepStrokeDistribution_xAxis_Selection, O::StrokeLength, "deepStrokeDistSelectionXAxis",
          OWNED(strokeLength, deepStrokeDistSelectionXAxis(s)));
    b.family(F::DeepStrokeDistribution1_Selection, 4, O::StrokeLength, "deepStrokeDistSelection",
             OWNED(strokeLength, deepStrokeDistSelection(s)));
    // These three families have no axis key. For a given suspension the same slot is used in all
    // three, so key offset 2 means slot 2 in lengths, velocities and positions alike.
    b.family(F::SuspCompressReboundLengthAbs1, 4, O::StrokeLength, "strokeLengthsAbs", OWNED(strokeLength, strokeLengthsAbs(s)));
    b.family(F::SuspCompressReboundMaxVelocity1, 4, O::StrokeLength, "strokeMaxVelocities",
             OWNED(strokeLength, strokeMaxVelocities(s)));
    b.family(F::SuspPositionOfCompressReboundMaxVelocity1, 4, O::StrokeLength, "strokeMaxVelocityPositions",
             OWNED(strokeLength, strokeMaxVelocityPositions(s)));
}

// Running sums of the sample-to-sample change.
void addIncrements(Builder &b)
{
    using O = Owner;
    // Two keys only, against four for travel in addSuspensions(), so the slot is 0 or 1.
    b.family(F::IncrementalSuspension1, 2, O::IncrementalCharts, "suspensionIncrements",
             OWNED(incrementalCharts, suspensionIncrements(s)));
    // The six IMU sums have an accessor each and ignore the slot; their size and key functions
    // below use a channel number instead.
    b.one(F::IncrementalAccX, O::IncrementalCharts, "accXIncrements", OWNED(incrementalCharts, accXIncrements()));
    b.one(F::IncrementalAccY, O::IncrementalCharts, "accYIncrements", OWNED(incrementalCharts, accYIncrements()));
    b.one(F::IncrementalAccZ, O::IncrementalCharts, "accZIncrements", OWNED(incrementalCharts, accZIncrements()));
    b.one(F::IncrementalGyroX, O::IncrementalCharts, "gyroXIncrements", OWNED(incrementalCharts, gyroXIncrements()));
    b.one(F::IncrementalGyroY, O::IncrementalCharts, "gyroYIncrements", OWNED(incrementalCharts, gyroYIncrements()));
    b.one(F::IncrementalGyroZ, O::IncrementalCharts, "gyroZIncrements", OWNED(incrementalCharts, gyroZIncrements()));
    // A sum is made when it is read: asking its size (a chart checking what it drew) makes none.
    b.sized(F::IncrementalSuspension1, 2,
            [](const RunData &d, int s) { return int(d.incrementalCharts()->suspensionIncrementsSize(s)); });
// These keys were mapped by one(), so the slot is 0 for all six and cannot tell them apart. The
// macro writes the channel number into the lambda instead: 0 to 2 for acceleration X, Y, Z and 3
// to 5 for gyro X, Y, Z.
#define IMU_SIZE(axis) [](const RunData &d, int) { return int(d.incrementalCharts()->imuIncrementsSize(axis)); }
    // Must come after the one() calls above, which would otherwise clear the size function again.
    // A wrong number here would report the length of a different channel's sum.
    b.sized(F::IncrementalAccX, 1, IMU_SIZE(0));
    b.sized(F::IncrementalAccY, 1, IMU_SIZE(1));
    b.sized(F::IncrementalAccZ, 1, IMU_SIZE(2));
    b.sized(F::IncrementalGyroX, 1, IMU_SIZE(3));
    b.sized(F::IncrementalGyroY, 1, IMU_SIZE(4));
    b.sized(F::IncrementalGyroZ, 1, IMU_SIZE(5));
#undef IMU_SIZE
    // Their keys tell an unchanged sum without making it (a chart drawn again).
    b.keyed(F::IncrementalSuspension1, 2,
            [](const RunData &d, int s) { return d.incrementalCharts()->suspensionIncrementsKey(s); });
// Uses the same channel numbers as IMU_SIZE. The two lists have to agree, or a column would take
// its size from one channel and its key from another.
#define IMU_KEY(axis) [](const RunData &d, int) { return d.incrementalCharts()->imuIncrementsKey(axis); }
    b.keyed(F::IncrementalAccX, 1, IMU_KEY(0));
    b.keyed(F::IncrementalAccY, 1, IMU_KEY(1));
    b.keyed(F::IncrementalAccZ, 1, IMU_KEY(2));
    b.keyed(F::IncrementalGyroX, 1, IMU_KEY(3));
    b.keyed(F::IncrementalGyroY, 1, IMU_KEY(4));
    b.keyed(F::IncrementalGyroZ, 1, IMU_KEY(5));
#undef IMU_KEY
}

// Every key of the run's table, each group of series in turn.
Builder::Table buildTable()
{
    // The groups may run in any order, since each key belongs to one group and a group finishes
    // its own size and key functions. Only finish() has a fixed place, after them all.
    Builder b;
    addSuspensions(b);
    addSensors(b);
    addImus(b);
    addBrakes(b);
    addRiderSensors(b);
    addSpectra(b);
    addComparison(b);
    addHistograms(b);
    addStrokes(b);
    addIncrements(b);
    return b.finish();
}

#undef SUSP
#undef ACC
#undef OWNED

// Filled during static initialisation and constant from then on, so readers share it without
// copying. Static initialisers in other source files must not rely on it, because the order
// between files is not fixed.
const Builder::Table Table = buildTable();

} // namespace

// Returns a pointer into the constant table, which stays valid for the life of the program and
// must not be deleted.
const Column *column(int key)
{
    // The lower bound matters as much as the upper one: -1 converted to size_t would become a huge
    // index. Both -1 and Count give null, while Count - 1 gives the last entry, so callers have to
    // check for null.
    if (key < 0 || key >= Count)
        return nullptr;
    return &Table[size_t(key)];
}

const char *ownerName(Owner owner)
{
    // There is no default case, which lets compilers that check enum switches warn when a new
    // Owner has no name here.
    switch (owner) {
    case Owner::Suspension: return "SuspensionData";
    case Owner::Speed: return "SpeedData";
    case Owner::Gps: return "GpsData";
    case Owner::Steering: return "SteeringData";
    case Owner::Pressure: return "PressureData";
    case Owner::Accelerometer: return "AccelerometerData";
    case Owner::Brakes: return "BrakesData";
    case Owner::HeartRate: return "HeartRateData";
    case Owner::CyclingPower: return "CyclingPowerData";
    case Owner::CyclingCadence: return "CyclingCadenceData";
    case Owner::Spectra: return "FastFourierTransform";
    // Stands for both runs together, so it names no RunData member as its source.
    case Owner::Comparison: return "Comparison";
    case Owner::PositionDistribution: return "PositionDistribution";
    case Owner::VelocityDistribution: return "VelocityDistribution";
    case Owner::PressureDistribution: return "PressureDistribution";
    case Owner::AccelerationDistribution: return "AccelerationDistribution";
    case Owner::GyroDistribution: return "GyroDistribution";
    case Owner::BrakesDistribution: return "BrakesDistribution";
    case Owner::SpeedDistribution: return "SpeedDistribution";
    case Owner::StrokeLength: return "StrokeLength";
    case Owner::IncrementalCharts: return "IncrementalCharts";
    }
    // Reached only by a value outside the cases above; the caller gets an empty string and not
    // null.
    return "";
}

// Depends on the declaration order of Owner: PositionDistribution and whatever is declared after
// it count as distributions. A new owner's place in the enum therefore decides the answer, and
// reordering the enum changes it.
bool isDistribution(Owner owner)
{
    return owner >= Owner::PositionDistribution;
}

const char *keyName(int key)
{
    // Looks the name up in Qt's meta-object data, so it is the enumerator as spelled in
    // DataFields. A value with no enumerator gives null, unlike ownerName(), so check before
    // building a string from it.
    return QMetaEnum::fromType<DataFields::Enum>().valueToKey(key);
}

} // namespace RunColumns
