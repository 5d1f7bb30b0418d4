/*
 * Checks the table model of a run against the objects that own its series: which series a column
 * key reads, what a cell answers under the row shift, and the fits and searches computed from the
 * columns. The tests write values straight into the owners' series and then ask the model. State
 * is shared through the Jol and CppUiLogic singletons, so init() empties the series and resets
 * shift and window before each test. Expected answers come from tables or from a second way of
 * computing them. Where the model keeps fitted lines between calls, the fit is repeated after a
 * change and compared bit for bit.
 */
#include "support/seriestest.h"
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
#include "charts/jolaxis.h"
#include "charts/jolchart.h"
#include "charts/jolchartitem.h"
#include "charts/rundatamodel.h"
#include "charts/rundatamodelcolumns.h"
#include "core/cppuilogic.h"
#include "app/jol.h"
#include "run/run.h"
#include "runfile/runcontroller.h"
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
#include "support/appfixture.h"
#include "analysis/comparison.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <vector>

using Vec = SeriesVector;
using F = DataFields;

namespace {
// Stands for an undefined line in the fit tables and for an unusable sample in the data. It is
// unequal to itself, so the tests look for it with std::isnan() or compare bytes instead of using
// ==.
const double NaN = std::numeric_limits<double>::quiet_NaN();

// Which of the kept lines a test asks for.
enum FitPart { AllRows, TopHalf, BottomHalf };

// The series behind a key, as the owners publish it, written down independently of the
// model's own table. The tests write into the owners' series through them: the owners only
// hand their results out read-only.
struct Expected
{
    // A DataFields value, often a base key plus a channel number, such as F::Suspension1 + 2 for
    // the third channel. The same number serves as the column index in the table.
    int key;
    // A getter and not a stored reference: the run is passed when it is called, so one list serves
    // the main run and the comparison run alike.
    std::function<SeriesRef(const RunData &)> series;
};

// The result refers to the owner's own object, so an assignment through it changes what the model
// reads and keeps the identity that isSameSeries() checks. Casting const away is defined only as
// long as the object itself was not declared const.
Vec &writable(const Vec &series)
{
    return const_cast<Vec &>(series);
}

QVector<double> &writable(const QVector<double> &series)
{
    // The overload for series held as a plain QVector; overwrite() selects it through the type
    // that vector() points to.
    return const_cast<QVector<double> &>(series);
}

// Writes values into an owner's series, whichever type the owner holds it in.
void overwrite(const SeriesRef &series, const Vec &values)
{
    // A SeriesRef points at one of three kinds of holder, and a null vector() or series() means
    // the next kind is tried. The stored kind is taken last without a check, so a null reference
    // must not be passed in.
    if (series.vector())
        writable(*series.vector()) = values.toVector();
    else if (series.series())
        writable(*series.series()) = values;
    else
        const_cast<StoredSeries &>(*series.stored()) = StoredSeries(values);
}

// Builds the list in groups: 3 suspension times, 24 keys for each of 4 channels, 13 axes, 16 keys
// for each of 2 channels, 4 for each of 3 directions, 6 for each of 8 external channels, 4 axes
// and 46 single keys. That is 3 + 96 + 13 + 32 + 12 + 48 + 4 + 46 = 254, the number
// everyKeyReadsItsOwnersSeries() expects, so a new column needs an entry here and a new total
// there.
std::vector<Expected> expectedColumns()
{
    std::vector<Expected> e;
    // Captures the local vector by reference, which holds because add is called only while this
    // function runs. The getters outlive the function, so they capture their channel numbers by
    // value.
    const auto add = [&e](int key, std::function<SeriesRef(const RunData &)> get) { e.push_back({key, get}); };
    using Ext = AccelerationDistribution::ExternalFamily;
    // The comparison belongs to the Run and not to a RunData, so it is reached through the QObject
    // parent. The cast gives null for any other parent and the result is used unchecked: a RunData
    // passed to these getters must be a child of a Run.
    const auto comparison = [](const RunData &d) { return qobject_cast<Run *>(d.parent())->comparison(); };

    // The owner holds its time series per channel, but the table has one column for each kind of
    // time, read from entry 0.
    add(F::SuspensionTime, [](const RunData &d) -> SeriesRef { return d.suspensionData()->suspTime[0]; });
    add(F::SuspensionTimeVelocity, [](const RunData &d) -> SeriesRef { return d.suspensionData()->velocityTime[0]; });
    add(F::SuspensionAccelerationTime, [](const RunData &d) -> SeriesRef { return d.suspensionData()->accelerationTime[0]; });
    for (size_t i = 0; i < 4; ++i) {
        // The channel number is needed in two types: size_t to index the owners' arrays, int for
        // key arithmetic and for the owners' methods that take a channel.
        const int k = int(i);
        add(F::Suspension1 + k, [i](const RunData &d) -> SeriesRef { return d.suspensionData()->travelPercent[i]; });
        // The return type is spelled out as a reference. With a deduced type the lambda would
        // return a copy, and the SeriesRef made from it would point at a temporary instead of the
        // owner's series.
        add(F::Suspension1_mm + k, [i](const RunData &d) -> const StoredSeries & { return d.suspensionData()->travelMm[i]; });
        add(F::Suspension1_Wheel + k, [i](const RunData &d) -> const StoredSeries & { return d.suspensionData()->wheelPercent[i]; });
        add(F::Suspension1_Wheel_mm + k, [i](const RunData &d) -> const StoredSeries & { return d.suspensionData()->wheelMm[i]; });
        add(F::SuspensionVelocity1_Wheel + k, [i](const RunData &d) -> SeriesRef { return d.suspensionData()->wheelVelocity[i]; });
        add(F::SuspensionVelocity1 + k, [i](const RunData &d) -> SeriesRef { return d.suspensionData()->velocity[i]; });
        add(F::SuspensionAcceleration1 + k, [i](const RunData &d) -> SeriesRef { return d.suspensionData()->acceleration[i]; });
        add(F::SuspensionAcceleration1_Wheel + k,
            [i](const RunData &d) -> SeriesRef { return d.suspensionData()->wheelAcceleration[i]; });
        add(F::SuspensionFFT1 + k, [i](const RunData &d) -> SeriesRef { return d.fastFourierTransform()->travelSpectrum()[i]; });
        add(F::SuspensionVelocityFFT1 + k,
            [i](const RunData &d) -> SeriesRef { return d.fastFourierTransform()->velocitySpectrum()[i]; });
        add(F::SuspensionAccelerationFFT1 + k,
            [i](const RunData &d) -> SeriesRef { return d.fastFourierTransform()->accelerationSpectrum()[i]; });
        add(F::PositionDistribution1 + k, [k](const RunData &d) -> SeriesRef { return d.positionDistribution()->runValues(k); });
        add(F::PositionDistribution1_Selection + k,
            [k](const RunData &d) -> SeriesRef { return d.positionDistribution()->selectionValues(k); });
        add(F::VelocityDistribution1 + k, [k](const RunData &d) -> SeriesRef { return d.velocityDistribution()->runValues(k); });
        add(F::VelocityDistribution1_Selection + k,
            [k](const RunData &d) -> SeriesRef { return d.velocityDistribution()->selectionValues(k); });
        add(F::PressureDistribution1 + k, [k](const RunData &d) -> SeriesRef { return d.pressureDistribution()->runValues(k); });
        add(F::PressureDistribution1_Selection + k,
            [k](const RunData &d) -> SeriesRef { return d.pressureDistribution()->selectionValues(k); });
        add(F::CompressReboundStrokeLengthDist1 + k,
            [k](const RunData &d) -> SeriesRef { return d.strokeLength()->strokeLengthDist(k); });
        add(F::DeepStrokeDistribution1 + k, [k](const RunData &d) -> SeriesRef { return d.strokeLength()->deepStrokeDist(k); });
        add(F::CompressReboundStrokeLengthDist1_Selection + k,
            [k](const RunData &d) -> SeriesRef { return d.strokeLength()->strokeLengthDistSelection(k); });
        add(F::DeepStrokeDistribution1_Selection + k,
            [k](const RunData &d) -> SeriesRef { return d.strokeLength()->deepStrokeDistSelection(k); });
        add(F::SuspCompressReboundLengthAbs1 + k,
            [k](const RunData &d) -> SeriesRef { return d.strokeLength()->strokeLengthsAbs(k); });
        add(F::SuspCompressReboundMaxVelocity1 + k,
            [k](const RunData &d) -> SeriesRef { return d.strokeLength()->strokeMaxVelocities(k); });
        add(F::SuspPositionOfCompressReboundMaxVelocity1 + k,
            [k](const RunData &d) -> SeriesRef { return d.strokeLength()->strokeMaxVelocityPositions(k); });
    }
    // The four channels share a single axis column per spectrum, taken from channel 0. The
    // distribution axes below follow the same pattern, with separate columns for the run and for
    // the selection.
    add(F::SuspensionFFT_xAxis, [](const RunData &d) -> SeriesRef { return d.fastFourierTransform()->travelAxis()[0]; });
    add(F::SuspensionVelocityFFT_xAxis, [](const RunData &d) -> SeriesRef { return d.fastFourierTransform()->velocityAxis()[0]; });
    add(F::SuspensionAccelerationFFT_xAxis,
        [](const RunData &d) -> SeriesRef { return d.fastFourierTransform()->accelerationAxis()[0]; });
    add(F::PositionDistribution_xAxis, [](const RunData &d) -> SeriesRef { return d.positionDistribution()->runXAxis(0); });
    add(F::PositionDistribution_xAxis_Selection,
        [](const RunData &d) -> SeriesRef { return d.positionDistribution()->selectionXAxis(0); });
    add(F::VelocityDistribution_xAxis, [](const RunData &d) -> SeriesRef { return d.velocityDistribution()->runXAxis(0); });
    add(F::VelocityDistribution_xAxis_Selection,
        [](const RunData &d) -> SeriesRef { return d.velocityDistribution()->selectionXAxis(0); });
    add(F::PressureDistribution_xAxis, [](const RunData &d) -> SeriesRef { return d.pressureDistribution()->runXAxis(0); });
    add(F::PressureDistribution_xAxis_Selection,
        [](const RunData &d) -> SeriesRef { return d.pressureDistribution()->selectionXAxis(0); });
    add(F::CompressReboundStrokeLengthDist_xAxis,
        [](const RunData &d) -> SeriesRef { return d.strokeLength()->strokeLengthDistXAxis(0); });
    add(F::DeepStrokeDistribution_xAxis, [](const RunData &d) -> SeriesRef { return d.strokeLength()->deepStrokeDistXAxis(0); });
    add(F::CompressReboundStrokeLengthDist_xAxis_Selection,
        [](const RunData &d) -> SeriesRef { return d.strokeLength()->strokeLengthDistSelectionXAxis(0); });
    add(F::DeepStrokeDistribution_xAxis_Selection,
        [](const RunData &d) -> SeriesRef { return d.strokeLength()->deepStrokeDistSelectionXAxis(0); });

    for (int k = 0; k < 2; ++k) {
        // As in the four-channel loop, the same number is kept as size_t for arrays and as int for
        // keys and method arguments.
        const size_t i = size_t(k);
        add(F::SensorSpeed1 + k, [k](const RunData &d) -> SeriesRef { return d.speedData()->getSpeed(k); });
        add(F::PressureTime1 + k, [k](const RunData &d) -> SeriesRef { return d.pressureData()->getPressureTime(k); });
        add(F::Pressure1 + k, [k](const RunData &d) -> SeriesRef { return d.pressureData()->getPressure(k); });
        add(F::Brake1 + k, [k](const RunData &d) -> const StoredSeries & { return d.brakesData()->brakeChart(k); });
        add(F::BrakesDistribution1 + k, [k](const RunData &d) -> SeriesRef { return d.brakesDistribution()->runValues(k); });
        add(F::BrakesDistribution1_Selection + k,
            [k](const RunData &d) -> SeriesRef { return d.brakesDistribution()->selectionValues(k); });
        add(F::SpeedDistribution1_Sensor + k, [k](const RunData &d) -> SeriesRef { return d.speedDistribution()->sensorValues(k); });
        add(F::IncrementalSuspension1 + k,
            [k](const RunData &d) -> SeriesRef { return d.incrementalCharts()->suspensionIncrements(k); });
        // Each external unit has eight consecutive keys: time, total, three acceleration axes and
        // three gyro axes, at offsets 0 to 7. The base is chosen by name because the two blocks
        // are not assumed to follow each other, so k cannot simply be added to the first one.
        const int imu = k == 0 ? F::ExternalAccTime1 : F::ExternalAccTime2;
        add(imu, [i](const RunData &d) -> SeriesRef { return d.accelerometerData()->externalAccTime()[i]; });
        add(imu + 1, [i](const RunData &d) -> SeriesRef { return d.accelerometerData()->externalAccTotal()[i]; });
        add(imu + 2, [i](const RunData &d) -> SeriesRef { return d.accelerometerData()->externalAccX()[i]; });
        add(imu + 3, [i](const RunData &d) -> SeriesRef { return d.accelerometerData()->externalAccY()[i]; });
        add(imu + 4, [i](const RunData &d) -> SeriesRef { return d.accelerometerData()->externalAccZ()[i]; });
        add(imu + 5, [i](const RunData &d) -> SeriesRef { return d.accelerometerData()->externalGyroX()[i]; });
        add(imu + 6, [i](const RunData &d) -> SeriesRef { return d.accelerometerData()->externalGyroY()[i]; });
        add(imu + 7, [i](const RunData &d) -> SeriesRef { return d.accelerometerData()->externalGyroZ()[i]; });
    }
    for (int k = 0; k < 3; ++k) {
        add(F::AccDistributionX + k, [k](const RunData &d) -> SeriesRef { return d.accelerationDistribution()->imuValues(k); });
        add(F::AccDistributionX_Selection + k,
            [k](const RunData &d) -> SeriesRef { return d.accelerationDistribution()->imuSelectionValues(k); });
        add(F::GyroDistributionX + k, [k](const RunData &d) -> SeriesRef { return d.gyroDistribution()->runValues(k); });
        add(F::GyroDistributionX_Selection + k,
            [k](const RunData &d) -> SeriesRef { return d.gyroDistribution()->selectionValues(k); });
    }
    // Eight channels in two ranges, 100g and 200g. Both ranges go through the same distribution
    // methods and differ only in the family argument, so a mix-up of the two shows as a wrong
    // series and not as a missing one.
    for (int k = 0; k < 8; ++k) {
        const size_t i = size_t(k);
        add(F::ExternalAcc1_100g + k, [i](const RunData &d) -> SeriesRef { return d.accelerometerData()->externalAcc100g()[i]; });
        add(F::ExternalAcc1_200g + k, [i](const RunData &d) -> SeriesRef { return d.accelerometerData()->externalAcc200g()[i]; });
        add(F::ExternalAcc100gDistribution1 + k,
            [k](const RunData &d) -> SeriesRef { return d.accelerationDistribution()->externalValues(Ext::Ext100g, k); });
        add(F::SelectionExternalAcc100gDistribution1 + k, [k](const RunData &d) -> SeriesRef {
            return d.accelerationDistribution()->externalSelectionValues(Ext::Ext100g, k);
        });
        add(F::ExternalAcc200gDistribution1 + k,
            [k](const RunData &d) -> SeriesRef { return d.accelerationDistribution()->externalValues(Ext::Ext200g, k); });
        add(F::SelectionExternalAcc200gDistribution1 + k, [k](const RunData &d) -> SeriesRef {
            return d.accelerationDistribution()->externalSelectionValues(Ext::Ext200g, k);
        });
    }
    add(F::ExternalAcc100gDistributionAxisX,
        [](const RunData &d) -> SeriesRef { return d.accelerationDistribution()->externalXAxis(Ext::Ext100g, 0); });
    add(F::SelectionExternalAcc100gDistributionAxisX,
        [](const RunData &d) -> SeriesRef { return d.accelerationDistribution()->externalSelectionXAxis(Ext::Ext100g, 0); });
    add(F::ExternalAcc200gDistributionAxisX,
        [](const RunData &d) -> SeriesRef { return d.accelerationDistribution()->externalXAxis(Ext::Ext200g, 0); });
    add(F::SelectionExternalAcc200gDistributionAxisX,
        [](const RunData &d) -> SeriesRef { return d.accelerationDistribution()->externalSelectionXAxis(Ext::Ext200g, 0); });

    add(F::SensorSpeedTime, [](const RunData &d) -> SeriesRef { return d.speedData()->getSpeedTime(0); });
    add(F::GpsTime, [](const RunData &d) -> SeriesRef { return d.gpsData()->getTime(); });
    add(F::GpsSpeed, [](const RunData &d) -> SeriesRef { return d.gpsData()->getFullSpeed(); });
    add(F::Latitude, [](const RunData &d) -> SeriesRef { return d.gpsData()->getLatitude(); });
    add(F::Longitude, [](const RunData &d) -> SeriesRef { return d.gpsData()->getLongitude(); });
    add(F::Altitude, [](const RunData &d) -> SeriesRef { return d.gpsData()->getAltitude(); });
    add(F::Steepness, [](const RunData &d) -> SeriesRef { return d.gpsData()->getSteepness(); });
    add(F::SteeringTime, [](const RunData &d) -> SeriesRef { return d.steeringData()->getSteeringTime(0); });
    add(F::Steering, [](const RunData &d) -> SeriesRef { return d.steeringData()->getSteering(0); });
    add(F::SteeringVelocity, [](const RunData &d) -> SeriesRef { return d.steeringData()->getSteeringVelocity(0); });
    add(F::InternalAccTime, [](const RunData &d) -> SeriesRef { return d.accelerometerData()->internalAccTime(); });
    add(F::InternalAccTotal, [](const RunData &d) -> SeriesRef { return d.accelerometerData()->internalAccTotal(); });
    add(F::InternalAccX, [](const RunData &d) -> SeriesRef { return d.accelerometerData()->internalAccX(); });
    add(F::InternalAccY, [](const RunData &d) -> SeriesRef { return d.accelerometerData()->internalAccY(); });
    add(F::InternalAccZ, [](const RunData &d) -> SeriesRef { return d.accelerometerData()->internalAccZ(); });
    add(F::InternalGyroX, [](const RunData &d) -> SeriesRef { return d.accelerometerData()->internalGyroX(); });
    add(F::InternalGyroY, [](const RunData &d) -> SeriesRef { return d.accelerometerData()->internalGyroY(); });
    add(F::InternalGyroZ, [](const RunData &d) -> SeriesRef { return d.accelerometerData()->internalGyroZ(); });
    add(F::LeaningAngleTime, [](const RunData &d) -> SeriesRef { return d.accelerometerData()->leaningAngleTime(); });
    add(F::LeaningAngle, [](const RunData &d) -> SeriesRef { return d.accelerometerData()->leaningAngle(); });
    add(F::BrakeTime, [](const RunData &d) -> SeriesRef { return d.brakesData()->brakeChartTime(0); });
    // timeVector() returns a pointer, dereferenced here, so it must not be null. The heart rate,
    // power and cadence times lead to one and the same series: writing through one of these three
    // keys changes what the other two read.
    add(F::HeartRateTime, [](const RunData &d) -> SeriesRef { return *d.heartRateData()->timeVector(); });
    add(F::HeartRate, [](const RunData &d) -> SeriesRef { return d.heartRateData()->series(); });
    add(F::CyclingPowerTime, [](const RunData &d) -> SeriesRef { return *d.cyclingPowerData()->timeVector(); });
    add(F::CyclingPower, [](const RunData &d) -> SeriesRef { return d.cyclingPowerData()->series(); });
    add(F::CyclingCadenceTime, [](const RunData &d) -> SeriesRef { return *d.cyclingCadenceData()->timeVector(); });
    add(F::CyclingCadence, [](const RunData &d) -> SeriesRef { return d.cyclingCadenceData()->series(); });
    // These four getters ignore which of the two runs they are given, since both lead to the same
    // Comparison through their parent.
    add(F::DistanceRun1, [comparison](const RunData &d) -> SeriesRef { return comparison(d)->distanceRun1(); });
    add(F::DistanceRun2, [comparison](const RunData &d) -> SeriesRef { return comparison(d)->distanceRun2(); });
    add(F::CommonDistanceAxis, [comparison](const RunData &d) -> SeriesRef { return comparison(d)->commonDistanceAxis(); });
    add(F::DeltaTime, [comparison](const RunData &d) -> SeriesRef { return comparison(d)->deltaTime(); });
    add(F::AccDistribution_xAxis, [](const RunData &d) -> SeriesRef { return d.accelerationDistribution()->imuXAxis(); });
    add(F::AccDistribution_xAxis_Selection,
        [](const RunData &d) -> SeriesRef { return d.accelerationDistribution()->imuSelectionXAxis(); });
    add(F::GyroDistribution_xAxis, [](const RunData &d) -> SeriesRef { return d.gyroDistribution()->runXAxis(); });
    add(F::GyroDistribution_xAxis_Selection, [](const RunData &d) -> SeriesRef { return d.gyroDistribution()->selectionXAxis(); });
    add(F::IncrementalAccX, [](const RunData &d) -> SeriesRef { return d.incrementalCharts()->accXIncrements(); });
    add(F::IncrementalAccY, [](const RunData &d) -> SeriesRef { return d.incrementalCharts()->accYIncrements(); });
    add(F::IncrementalAccZ, [](const RunData &d) -> SeriesRef { return d.incrementalCharts()->accZIncrements(); });
    add(F::IncrementalGyroX, [](const RunData &d) -> SeriesRef { return d.incrementalCharts()->gyroXIncrements(); });
    add(F::IncrementalGyroY, [](const RunData &d) -> SeriesRef { return d.incrementalCharts()->gyroYIncrements(); });
    add(F::IncrementalGyroZ, [](const RunData &d) -> SeriesRef { return d.incrementalCharts()->gyroZIncrements(); });
    add(F::BrakesDistribution_xAxis, [](const RunData &d) -> SeriesRef { return d.brakesDistribution()->runXAxis(0); });
    add(F::BrakesDistribution_xAxis_Selection,
        [](const RunData &d) -> SeriesRef { return d.brakesDistribution()->selectionXAxis(0); });
    add(F::SpeedDistribution_Gps_xAxis, [](const RunData &d) -> SeriesRef { return d.speedDistribution()->gpsXAxis(); });
    add(F::SpeedDistribution_Gps, [](const RunData &d) -> SeriesRef { return d.speedDistribution()->gpsValues(); });
    add(F::SpeedDistribution_Sensor_xAxis, [](const RunData &d) -> SeriesRef { return d.speedDistribution()->sensorXAxis(0); });
    return e;
}

// The columns the comparison run's row shift displaces.
const QSet<int> ShiftedKeys = {1, 2, 5, 6, 9, 10, 13, 14, 18, 22, 23, 25, 60, 62, 63, 75, 76, 79, 80, 81, 82, 83, 84,
                               129, 130, 163, 164, 165, 166, 169, 170, 187, 188, 189, 190, 191, 192, 193, 194, 195,
                               196, 197, 198, 199, 200, 201, 202};

// Gives n evenly spaced values; ramp(4, 10.0) is 0, 10, 20, 30 and ramp(0) is empty. Each value is
// computed from its index and not by adding up steps, so rounding errors do not pile up over long
// series.
Vec ramp(int n, double step = 1.0, double first = 0.0)
{
    Vec v(n);
    for (int k = 0; k < n; ++k)
        v[k] = first + k * step;
    return v;
}

// What a cell answers: a series value, the integer 0 of a shifted-out row, or nothing.
enum Cell { Value, IntZero, Invalid };
} // namespace

// The run table model: the column map over the run's owners, the cells with the row shift,
// the direct reader, the row searches and the queries.
class TestRunDataModel : public QObject
{
    Q_OBJECT

    RunData *main() const { return Jol::instance()->run()->mainData(); }
    // The second run of the comparison. init() clears its series as well, because values left in
    // it would be carried into later tests.
    RunData *compar() const { return Jol::instance()->run()->comparData(); }
    // The model under test is the main run's; the comparison run's model is asked only where the
    // two are set against each other.
    RunDataModel *model() const { return main()->model(); }
    SuspensionData *susp() const { return main()->suspensionData(); }
    Comparison *comparison() const { return Jol::instance()->run()->comparison(); }

    // Empties the series in place instead of replacing the owners, so references to them remain
    // valid. Clearing either run also empties the comparison series, which both reach. Only series
    // behind a column key are covered; a test that writes elsewhere has to deal with that itself.
    static void clearSeries(RunData *run)
    {
        for (const Expected &e : expectedColumns())
            overwrite(e.series(*run), Vec());
    }

    // Both ends are fractions of the run, 0.0 for its start and 1.0 for its end. They live in a
    // singleton, so a window set by one test would still apply in the next if init() did not put
    // back 0..1.
    static void setWindow(double from, double to)
    {
        CppUiLogic::instance()->setSelectionFromAxis(from);
        CppUiLogic::instance()->setSelectionToAxis(to);
    }

    // Tells the two zeros of the table apart: a sample of 0.0 arrives as a double and counts as a
    // value, while a shifted-out row answers an int. Comparing numbers alone could not see the
    // difference.
    static Cell cellKind(const QVariant &v)
    {
        if (!v.isValid())
            return Invalid;
        return v.userType() == QMetaType::Int ? IntZero : Value;
    }

private Q_SLOTS:
    // The application has to be set up first, since the accessors go through
    // Jol::instance()->run(). If the run is absent the check fails here, and Qt Test then skips
    // the test functions instead of letting them dereference null.
    void initTestCase()
    {
        TestApp::initApp();
        QVERIFY(Jol::instance()->run());
    }
    // Clearing has to come before the release, as it still reaches the run through the singleton.
    void cleanupTestCase()
    {
        clearSeries(main());
        TestApp::releaseApp();
    }
    // Qt Test calls this before each test function and before each row of a data table, so rows
    // cannot lean on values left by the row before. Series, shift and window together are the
    // starting state the tests rely on.
    void init()
    {
        clearSeries(main());
        clearSeries(compar());
        model()->resetShiftValue();
        setWindow(0.0, 1.0);
    }

    // ---------------------------------------------------------------------------------
    // Column map

    void everyKeyReadsItsOwnersSeries()
    {
        // The list is checked on its own first: the vector's size counts entries and the set's
        // size counts distinct keys, so a key listed twice cannot hide one that was left out.
        const std::vector<Expected> expected = expectedColumns();
        QSet<int> keys;
        for (const Expected &e : expected)
            keys.insert(e.key);
        QCOMPARE(int(expected.size()), 254);
        QCOMPARE(keys.size(), 254);

        // A distinct length for every series (the three raw time columns share one).
        for (const Expected &e : expected)
            overwrite(e.series(*main()), ramp(e.key + 3));
        // This is a second loop on purpose: all lengths are written before the first is read, so a
        // column wired to another key's series shows that key's length. The addition of 3 keeps
        // even a key of 0 from producing an empty series.
        for (const Expected &e : expected) {
            const SeriesRef series = e.series(*main());
            const SeriesRef column = model()->columnSeries(e.key);
            const char *name = RunColumns::keyName(e.key);
            // The identity check catches a column that reads an equal copy or the wrong owner. The
            // limit and the shift flag are then checked for the same key, and the key's name is
            // printed when one of them fails.
            QVERIFY2(column.isSameSeries(series), name);
            QVERIFY2(model()->getColumnLimit(e.key) == series.size(), name);
            QVERIFY2(RunColumns::column(e.key)->shifted == ShiftedKeys.contains(e.key), name);
        }
        // Spot checks with the numbers written out. The two raw times must agree because they read
        // one series, whose length is the one written last.
        QCOMPARE(model()->getColumnLimit(F::Suspension3_mm), F::Suspension3_mm + 3);
        QCOMPARE(model()->getColumnLimit(F::HeartRateTime), model()->getColumnLimit(F::CyclingCadenceTime));

        // The comparison series are one object's: the comparison run's model reads them too.
        for (int key : {F::DistanceRun1, F::DistanceRun2, F::CommonDistanceAxis, F::DeltaTime}) {
            QVERIFY(compar()->model()->columnSeries(key).isSameSeries(model()->columnSeries(key)));
            QCOMPARE(compar()->model()->getColumnLimit(key), key + 3);
        }
        // A set drops repeated entries silently, so the count shows a key typed twice in the list
        // of shifted columns.
        QCOMPARE(ShiftedKeys.size(), 47);
    }

    // Covers both sides of the valid range: one below the first key, the end marker, a number far
    // beyond it, and the most negative int, where careless index arithmetic would overflow.
    void keysOutsideTheColumns_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("-1") << -1;
        QTest::newRow("LastField") << int(F::LastField);
        QTest::newRow("1000") << 1000;
        QTest::newRow("int minimum") << std::numeric_limits<int>::min();
    }
    void keysOutsideTheColumns()
    {
        QFETCH(int, key);
        // Gives the model rows to read, so the zeros below come from the unknown key and not from
        // an empty run. The reader must still be callable for such a key, and answers 0.0 instead
        // of failing.
        susp()->suspTime[0] = ramp(20);
        QVERIFY(model()->columnSeries(key).isNull());
        QCOMPARE(model()->getColumnLimit(key), 0);
        QCOMPARE(model()->reader(key)(3), 0.0);
    }

    // ---------------------------------------------------------------------------------
    // Table

    void emptyModel()
    {
        // Without any samples the table still reports 15 rows, and its cells are invalid rather
        // than zero. The column count is fixed by the keys and does not depend on the data.
        QCOMPARE(model()->rowCount(), 15);
        QCOMPARE(model()->columnCount(), 254);
        QCOMPARE(model()->roleNames(), (QHash<int, QByteArray>{{0, "display1"}}));
        for (int column = 0; column < 254; ++column) {
            for (int row : {0, 14})
                QVERIFY(!model()->data(model()->index(row, column)).isValid());
        }
        // With a shift of 3, row 0 would read sample -3. A shifted column answers the integer 0
        // for that even when its series is empty, while the time column ignores the shift and has
        // nothing to give.
        model()->setShiftValue(3);
        QCOMPARE(model()->data(model()->index(0, F::Suspension1)), QVariant(0));
        QCOMPARE(model()->data(model()->index(0, F::SuspensionTime)), QVariant());
    }

    void rolesAndRows()
    {
        // The ramp runs 1.0, 1.5, 2.0 and so on, so row 2 holds 2.0. Only the display role
        // answers; other roles, and rows or columns outside the table, must give an invalid
        // variant.
        susp()->suspTime[0] = ramp(10, 0.5, 1.0);
        const QModelIndex cell = model()->index(2, F::SuspensionTime);
        QCOMPARE(model()->data(cell, Qt::DisplayRole), QVariant(2.0));
        QVERIFY(!model()->data(cell, 1).isValid());
        QVERIFY(!model()->data(cell, Qt::UserRole).isValid());
        QVERIFY(!model()->data(model()->index(-1, F::SuspensionTime)).isValid());
        QVERIFY(!model()->data(model()->index(2, 254)).isValid());
        QCOMPARE(model()->rowCount(cell), 0); // cells have no children
    }

    // Rows 0..15 of a column of 10 rows, by shift.
    void shiftedCells_data()
    {
        // The expected pattern for 10 samples: with a shift of 3, row r reads sample r - 3. Rows 0
        // to 2 and 13 to 14 fall outside the samples and give the integer 0. Rows 10 to 12 would
        // reach samples 7 to 9, but lie past the column's own 10 rows and stay invalid. With -3,
        // row r reads sample r + 3, so from row 7 on there are only zeros. Without a shift no
        // zeros appear at all.
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("shift");
        QTest::addColumn<QVector<int>>("kinds");   // Cell per row
        // Indexed by row but only as far as the last value row, so it may be shorter than the
        // kinds. Entries for rows that are not values are placeholders and are not read.
        QTest::addColumn<QVector<int>>("sources"); // series row read, where a value
        const int V = Value, Z = IntZero, I = Invalid;
        QTest::newRow("shifted, +3") << int(F::Suspension1) << 3
                                     << QVector<int>{Z, Z, Z, V, V, V, V, V, V, V, I, I, I, Z, Z}
                                     << QVector<int>{0, 0, 0, 0, 1, 2, 3, 4, 5, 6};
        QTest::newRow("shifted, -3") << int(F::Suspension1) << -3
                                     << QVector<int>{V, V, V, V, V, V, V, Z, Z, Z, Z, Z, Z, Z, Z}
                                     << QVector<int>{3, 4, 5, 6, 7, 8, 9};
        QTest::newRow("shifted, 0") << int(F::Suspension1) << 0
                                    << QVector<int>{V, V, V, V, V, V, V, V, V, V, I, I, I, I, I}
                                    << QVector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
        // Unshifted columns keep their rows: no zeros where the shift would move them.
        QTest::newRow("time axis, +3") << int(F::SuspensionTime) << 3
                                       << QVector<int>{V, V, V, V, V, V, V, V, V, V, I, I, I, I, I}
                                       << QVector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
        QTest::newRow("time axis, -3") << int(F::SuspensionTime) << -3
                                       << QVector<int>{V, V, V, V, V, V, V, V, V, V, I, I, I, I, I}
                                       << QVector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
        QTest::newRow("wheel velocity 1, +3") << int(F::SuspensionVelocity1_Wheel) << 3
                                              << QVector<int>{V, V, V, V, V, V, V, V, V, V, I, I, I, I, I}
                                              << QVector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
        // The wheel velocities are not treated alike: the first keeps its rows, the second moves
        // with the shift. The same shift on both columns pins that difference down.
        QTest::newRow("wheel velocity 2, +3") << int(F::SuspensionVelocity2_Wheel) << 3
                                              << QVector<int>{Z, Z, Z, V, V, V, V, V, V, V, I, I, I, Z, Z}
                                              << QVector<int>{0, 0, 0, 0, 1, 2, 3, 4, 5, 6};
    }
    void shiftedCells()
    {
        QFETCH(int, column);
        QFETCH(int, shift);
        QFETCH(QVector<int>, kinds);
        QFETCH(QVector<int>, sources);
        // Takes the series from the model itself, so one body serves all the table's columns.
        // series() is null for a column held in another kind of holder; a new row of the table
        // must name one held as a SeriesVector.
        Vec &series = writable(*model()->columnSeries(column).series());
        // The values start at 100 and rise by 1.5, so none is zero and none repeats: a wrong
        // source row shows as a wrong number.
        series = ramp(10, 1.5, 100.0);
        // The time column is filled too, except when it is the column under test; there this
        // assignment would replace the values just written.
        if (column != F::SuspensionTime)
            susp()->suspTime[0] = ramp(10);
        model()->setShiftValue(shift);
        for (int row = 0; row < kinds.size(); ++row) {
            const QVariant v = model()->data(model()->index(row, column));
            QCOMPARE(int(cellKind(v)), kinds[row]);
            if (kinds[row] == Value)
                QCOMPARE(v.toDouble(), series[sources[row]]);
            if (kinds[row] == IntZero)
                QCOMPARE(v, QVariant(0));
        }
    }

    void readerEqualsData_data()
    {
        QTest::addColumn<int>("shift");
        QTest::newRow("-3") << -3;
        QTest::newRow("0") << 0;
        QTest::newRow("3") << 3;
    }
    void readerEqualsData()
    {
        // The columns differ in length on purpose, because the ends of a series and of the table
        // are where the two ways could part: equal to the 20 rows, shorter, longer, and empty for
        // the two keys that are listed but not filled.
        QFETCH(int, shift);
        const int n = 20;
        susp()->suspTime[0] = ramp(n, 0.001);
        susp()->travelPercent[0] = ramp(n, 2.0, 1.0);         // shifted, as long as the rows
        susp()->travelPercent[1] = ramp(8, 3.0, -4.0);        // shifted, shorter
        writable(main()->accelerometerData()->internalAccTotal()) = ramp(n + 7, 1.0, 5.0); // shifted, longer
        writable(main()->accelerometerData()->internalAccTime()) = ramp(n + 7, 0.5);        // unshifted, longer
        writable(main()->gpsData()->getLatitude()) = ramp(4, 1.0, 45.0);                     // unshifted, short
        model()->setShiftValue(shift);
        for (int column : {int(F::SuspensionTime), int(F::Suspension1), int(F::Suspension2), int(F::InternalAccTotal),
                           int(F::InternalAccTime), int(F::Latitude), int(F::Suspension3), int(F::DeltaTime)}) {
            const RunDataModel::ColumnReader read = model()->reader(column);
            for (int row = -1; row <= n + 4; ++row) {
                const double expected = model()->data(model()->index(row, column)).toDouble();
                QVERIFY2(read(row) == expected,
                         qPrintable(QStringLiteral("column %1 row %2: %3, data %4").arg(column).arg(row).arg(read(row)).arg(expected)));
            }
        }
    }

    // The signal must come once for a real change and not at all for a call that leaves the value
    // as it is. updateShiftValue() adds to the shift, so twice 5 makes 10, while the property sets
    // it outright.
    void shiftSignals()
    {
        QSignalSpy changed(model(), &RunDataModel::shiftValueChanged);
        model()->updateShiftValue(0);
        QCOMPARE(changed.count(), 0);
        model()->updateShiftValue(5);
        model()->updateShiftValue(5);
        QCOMPARE(model()->shiftValue(), 10);
        QCOMPARE(changed.count(), 2);
        // setProperty() returns true only if the property is declared with that name and accepts
        // the value, so this also guards the name that property users depend on.
        QVERIFY(model()->setProperty("shiftValue", 10));
        QCOMPARE(changed.count(), 2);
        QVERIFY(model()->setProperty("shiftValue", -2));
        QCOMPARE(changed.count(), 3);
        model()->resetShiftValue();
        QCOMPARE(model()->shiftValue(), 0);
        QCOMPARE(changed.count(), 4);
        model()->resetShiftValue();
        QCOMPARE(changed.count(), 4);
        // At the upper limit an addition would overflow a signed int, which is undefined in C++.
        // The sum has to stay at the maximum, and row 0 then still counts as shifted out.
        model()->setShiftValue(std::numeric_limits<int>::max());
        model()->updateShiftValue(1); // saturates instead of wrapping
        QCOMPARE(model()->shiftValue(), std::numeric_limits<int>::max());
        QCOMPARE(model()->data(model()->index(0, F::Suspension1)), QVariant(0));
    }

    // The ratio is the shift divided by the number of suspension samples: -10 over 40 gives -0.25,
    // sign included. With no samples the answer is 0.0, so there is no division by zero even
    // though the shift is 5.
    void shiftRatio()
    {
        model()->setShiftValue(5);
        QCOMPARE(model()->shiftRatio(), 0.0); // no suspension samples
        model()->setShiftValue(0);
        QCOMPARE(model()->shiftRatio(), 0.0);
        susp()->suspTime[0] = ramp(40);
        model()->setShiftValue(-10);
        QCOMPARE(model()->shiftRatio(), -0.25);
    }

    // The column holds 0, 10, 20, 30 and the search gets 0 and 30 as its ends. Inside, the nearest
    // row wins, so 12 gives row 1 and 19 gives row 2. The upper end gives 4, one past the last
    // row, so a caller must not use the result as an index unchecked. NaN ends at the last row, 3.
    void bisectColumn_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("row");
        QTest::newRow("0") << 0.0 << 0;
        QTest::newRow("30: the row count") << 30.0 << 4;
        QTest::newRow("12") << 12.0 << 1;
        QTest::newRow("19") << 19.0 << 2;
        QTest::newRow("15: tie, the lower row") << 15.0 << 1;
        QTest::newRow("25") << 25.0 << 2;
        QTest::newRow("20") << 20.0 << 2;
        QTest::newRow("below low") << -5.0 << 0;
        QTest::newRow("NaN") << NaN << 3;
    }
    void bisectColumn()
    {
        QFETCH(double, value);
        QFETCH(int, row);
        susp()->suspTime[0] = Vec{0, 10, 20, 30};
        QCOMPARE(model()->bisectColumn(value, F::SuspensionTime, 0.0, 30.0), row);
        QCOMPARE(model()->bisectColumn(5.0, F::Latitude, 0.0, 30.0), 0); // an empty column
    }

    void rowForRatio_data()
    {
        // The row is (from + x * (to - from)) times the row count: 0.5 in the window 0.2..0.6 is
        // 0.4 of the run, row 400 of 1000. It is not clamped to the run, so 2.0 in 0.5..1.0 gives
        // 1500, past the end. NaN gives row 0, and what does not fit an int stops at its limits.
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("to");
        QTest::addColumn<int>("row");
        QTest::newRow("0.5 of 0.2..0.6") << 0.5 << 0.2 << 0.6 << 400;
        QTest::newRow("0 of 0.2..0.6") << 0.0 << 0.2 << 0.6 << 200;
        QTest::newRow("1 at the end of the run: the row count") << 1.0 << 0.0 << 1.0 << 1000;
        QTest::newRow("outside the window, left") << -0.5 << 0.2 << 0.6 << 0;
        QTest::newRow("outside the window, right") << 2.0 << 0.5 << 1.0 << 1500;
        QTest::newRow("NaN") << NaN << 0.0 << 1.0 << 0;
        QTest::newRow("huge") << 1e12 << 0.0 << 1.0 << std::numeric_limits<int>::max();
        QTest::newRow("huge negative") << -1e12 << 0.0 << 1.0 << std::numeric_limits<int>::min();
    }
    void rowForRatio()
    {
        QFETCH(double, x);
        QFETCH(double, from);
        QFETCH(double, to);
        QFETCH(int, row);
        // A thousand rows make the ratios easy to read: 0.001 of the run is one row.
        susp()->suspTime[0] = ramp(1000);
        setWindow(from, to);
        QCOMPARE(model()->rowForRatio(x, F::SuspensionTime), row);
        // The suspension channel, which sets its zeros without the table, takes the same row.
        QCOMPARE(susp()->rowForRatio(x, CppUiLogic::instance()->runChoices()), row);
    }

    // Within 0.2..0.6 the ratio 0.25 is 0.2 + 0.25 * 0.4 = 0.3 of the run, hence row 300. The
    // window differs from the whole run so that a zero placed without regard to it would land on
    // row 250.
    void accelerometerZeroUsesTheModelsRow()
    {
        // The external accelerometer's zero row is the model's row of the ratio.
        susp()->suspTime[0] = ramp(1000);
        setWindow(0.2, 0.6);
        QCOMPARE(model()->rowForRatio(0.25, F::SuspensionTime), 300);
        AccelerometerData *acc = main()->accelerometerData();
        acc->setExtAcc100gApplyZero(0, 0.25);
        QCOMPARE(acc->extAccZeroRow(AccelerometerData::ExtAcc100g, 0), 300.0);
        // The zero is not among the things init() resets, so it is taken back here; otherwise it
        // would stay applied for the tests that follow.
        acc->setExtAcc100gApplyZero(0, 0.25); // toggles it off again
        QCOMPARE(acc->extAcc100gApplyZero1(), 0.0);
    }

    // The tester checks the general rules of Qt's item models when it is built and again when the
    // model signals a change; the emitted layoutChanged() triggers such a second pass. Columns of
    // 12 and 30 samples with a shift of 2 put value, zero and invalid cells in its way. Violations
    // are reported as test failures.
    void modelTester()
    {
        susp()->suspTime[0] = ramp(12);
        susp()->travelPercent[0] = ramp(12, 2.0);
        writable(main()->gpsData()->getFullSpeed()) = ramp(30);
        model()->setShiftValue(2);
        QAbstractItemModelTester tester(model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        Q_EMIT model()->layoutChanged();
    }

    // ---------------------------------------------------------------------------------
    // Queries

    void bestFit_data()
    {
        // In the halves a y of 0 belongs to the top, while the quadrants leave out points with a
        // zero on either axis. A line needs two different x values; with fewer, slope and
        // intercept are both NaN, as for an empty or reversed range.
        QTest::addColumn<Vec>("x");
        QTest::addColumn<Vec>("y");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::addColumn<int>("part"); // 0 all rows, 1 top half, 2 bottom half, 3 (+, +) quadrant
        QTest::addColumn<QPointF>("line");
        const double nan = NaN;
        // The range 0 to 5 in the next row runs over a column of three, so two points (0, 0) join
        // the fit: the means are 1.2 and 3, the sums 6.8 and 16, the slope 16 / 6.8 = 2.3529 and
        // the intercept 3 - 2.3529 * 1.2 = 0.1765.
        QTest::newRow("y = 2x") << Vec{1, 2, 3} << Vec{2, 4, 6} << 0 << 3 << 0 << QPointF(2, 0);
        QTest::newRow("rows past the column read 0") << Vec{1, 2, 3} << Vec{3, 5, 7} << 0 << 5 << 0
                                                      << QPointF(2.352941176470588, 0.17647058823529482);
        QTest::newRow("empty range") << Vec{1, 2, 3} << Vec{2, 4, 6} << 2 << 2 << 0 << QPointF(nan, nan);
        QTest::newRow("reversed range") << Vec{1, 2, 3} << Vec{2, 4, 6} << 3 << 0 << 0 << QPointF(nan, nan);
        QTest::newRow("one x") << Vec{2, 2, 2} << Vec{1, 4, 6} << 0 << 3 << 0 << QPointF(nan, nan);
        QTest::newRow("top half: y 0 and 1") << Vec{1, 2, 3} << Vec{0, 1, -1} << 0 << 3 << 1 << QPointF(1, -1);
        QTest::newRow("bottom half: one row") << Vec{1, 2, 3} << Vec{0, 1, -1} << 0 << 3 << 2 << QPointF(nan, nan);
        QTest::newRow("NaN y in neither half") << Vec{1, 2, 3, 4} << Vec{0, 1, nan, 3} << 0 << 4 << 1
                                                << QPointF(1, -1);
        QTest::newRow("quadrant: only y 1") << Vec{1, 2, 3} << Vec{0, 1, -1} << 0 << 3 << 3 << QPointF(nan, nan);
        // The points (0, 5) and (1, 0) lie on an axis and drop out. The line through the remaining
        // (2, 2) and (3, 4) has slope 2 and intercept -2.
        QTest::newRow("quadrant: zeros in none") << Vec{0, 1, 2, 3} << Vec{5, 0, 2, 4} << 0 << 4 << 3 << QPointF(2, -2);
    }
    void bestFit()
    {
        QFETCH(Vec, x);
        QFETCH(Vec, y);
        QFETCH(int, start);
        QFETCH(int, end);
        QFETCH(int, part);
        QFETCH(QPointF, line);
        susp()->travelPercent[0] = x;
        susp()->velocity[0] = y;
        QPointF fit;
        // The quadrant call leaves out the two side flags, so the last case also fixes their
        // defaults: the quadrant where both values are positive.
        switch (part) {
        case 0: fit = model()->getBestFitForColumns(F::Suspension1, F::SuspensionVelocity1, start, end); break;
        case 1: fit = model()->getBestFitForColumnsPerHalf(F::Suspension1, F::SuspensionVelocity1, start, end, true); break;
        case 2: fit = model()->getBestFitForColumnsPerHalf(F::Suspension1, F::SuspensionVelocity1, start, end, false); break;
        default: fit = model()->getBestFitForColumnsPerQuarter(F::Suspension1, F::SuspensionVelocity1, start, end); break;
        }
        // Slope and intercept are checked one by one, since an expected NaN needs std::isnan().
        // QCOMPARE on doubles allows a tiny relative error, and relative to an expected 0 that
        // leaves no tolerance, so an intercept of 0 must come out exactly.
        for (const auto &[got, want] : {std::pair{fit.x(), line.x()}, std::pair{fit.y(), line.y()}}) {
            if (std::isnan(want))
                QVERIFY2(std::isnan(got), qPrintable(QString::number(got)));
            else
                QCOMPARE(got, want);
        }
    }

    // The four quadrant lines from one call are the lines of the four calls, bit for bit.
    void bestFitsPerQuarter_data()
    {
        QTest::addColumn<Vec>("x");
        QTest::addColumn<Vec>("y");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::addColumn<int>("shift");
        // A noisy scatter over all four quadrants, with zeros on both axes and NaN cells.
        Vec x, y;
        // A small generator with a fixed start makes the same scatter on each run, so a failure
        // can be repeated. The arithmetic relies on quint32 wrapping around, which is defined for
        // unsigned types.
        quint32 state = 12345;
        const auto next = [&state] {
            state = state * 1664525u + 1013904223u;
            // The remainder lies in 0..20000, so the result is between -10000 / 7 and 10000 / 7,
            // about 1428.6 to either side. Dividing by 7 gives values with no short binary form,
            // which lets differences in rounding show up.
            return double(int(state >> 8) % 20001 - 10000) / 7.0;
        };
        for (int i = 0; i < 1001; ++i) {
            // The first matching test wins, so row 0 is zero in both columns. A NaN in x carries
            // over into y through x.last(), unless y is set to zero in that row. y leans on x by
            // 0.3, which gives the lines a slope to find.
            x.append(i % 97 == 0 ? 0.0 : i % 89 == 0 ? NaN : next());
            y.append(i % 83 == 0 ? 0.0 : i % 79 == 0 ? NaN : 0.3 * x.last() + next());
        }
        QTest::newRow("whole, odd length") << x << y << 0 << 1001 << 0;
        QTest::newRow("odd window") << x << y << 37 << 512 << 0;
        QTest::newRow("one row") << x << y << 5 << 6 << 0;
        QTest::newRow("empty range") << x << y << 400 << 400 << 0;
        QTest::newRow("reversed range") << x << y << 600 << 100 << 0;
        // Rows 1001 to 1012 have no samples and read as zeros, which belong to no quadrant.
        QTest::newRow("rows past the columns") << x << y << 990 << 1013 << 0;
        QTest::newRow("shifted") << x << y << 0 << 1001 << 3;
        QTest::newRow("one quadrant only") << Vec{1, 2, 3, 5} << Vec{2, 4, 7, 9} << 0 << 4 << 0;
        // Two points in each quadrant, such as (1, 1) and (5, 3) in the positive one, are the
        // fewest that still define a line.
        QTest::newRow("two rows a quadrant") << Vec{1, -2, 3, -4, 5, -6, 7, -8} << Vec{1, 1, -2, -2, 3, 3, -4, -4}
                                             << 0 << 8 << 0;
        QTest::newRow("zeros only") << Vec{0, 0, 0} << Vec{0, 1, -1} << 0 << 3 << 0;
    }
    void bestFitsPerQuarter()
    {
        QFETCH(Vec, x);
        QFETCH(Vec, y);
        QFETCH(int, start);
        QFETCH(int, end);
        QFETCH(int, shift);
        susp()->suspTime[0] = ramp(x.size());
        susp()->travelPercent[0] = x;
        susp()->velocity[0] = y;
        model()->setShiftValue(shift);
        // The result is kept and the shift put back before the check, because a failing QVERIFY2
        // returns from the function at once.
        const QString differs = quadrantFitsDiffer(start, end);
        model()->setShiftValue(0);
        QVERIFY2(differs.isEmpty(), qPrintable(differs));
    }

    // The four lines of getBestFitsPerQuarter over the fork travel and velocity columns
    // against one getBestFitForColumnsPerQuarter each, bit for bit: empty when equal, else
    // the first quadrant that differs.
    QString quadrantFitsDiffer(int start, int end) const
    {
        const QVariantList lines = model()->getBestFitsPerQuarter(F::Suspension1, F::SuspensionVelocity1, start, end);
        // Checked before the loop indexes the list, so a wrong count is reported and not read past
        // its end.
        if (lines.size() != 4)
            return QStringLiteral("%1 lines").arg(lines.size());
        // The order of these flags is the order in which the four lines must stand in the list; a
        // caller that picks a line by its index relies on it.
        const bool sides[4][2] = {{true, true}, {true, false}, {false, true}, {false, false}};
        // Compares the stored bytes, which is stricter than ==: 0.0 and -0.0 count as different,
        // and two NaNs are equal when their bits are. The quadrants without a line depend on the
        // latter.
        const auto bits = [](double v) {
            quint64 b;
            std::memcpy(&b, &v, sizeof b);
            return b;
        };
        for (int q = 0; q < 4; ++q) {
            const QPointF want = model()->getBestFitForColumnsPerQuarter(F::Suspension1, F::SuspensionVelocity1, start,
                                                                         end, sides[q][0], sides[q][1]);
            const QPointF got = lines[q].toPointF();
            // 17 significant digits are enough to tell any two doubles apart, so the message shows
            // a difference even in the last bit.
            if (bits(got.x()) != bits(want.x()) || bits(got.y()) != bits(want.y()))
                return QStringLiteral("quadrant %1: %2, %3 against %4, %5")
                    .arg(q)
                    .arg(got.x(), 0, 'g', 17)
                    .arg(got.y(), 0, 'g', 17)
                    .arg(want.x(), 0, 'g', 17)
                    .arg(want.y(), 0, 'g', 17);
        }
        return QString();
    }

    // Fork travel and velocity columns of 301 rows, a noisy cloud, for the kept fits' tests.
    void fillFitColumns()
    {
        // Sine and cosine of different periods spread the points on both sides of zero in both
        // columns, so halves and quadrants all have rows. Being computed from the row number, the
        // cloud is the same on each call.
        Vec x, y;
        for (int i = 0; i < 301; ++i) {
            x.append(std::sin(i * 0.37) * 800.0 + (i % 7) - 3.0);
            y.append(std::cos(i * 0.23) * 500.0 + 0.4 * x.last());
        }
        susp()->suspTime[0] = ramp(x.size());
        susp()->travelPercent[0] = x;
        susp()->velocity[0] = y;
        model()->setShiftValue(0);
    }
    // One change of the kept fits' tests, made between two fits of the window [*start, *end);
    // `fitAgain` fits the cells as they are (to keep lines over a shorter time column).
    void changeFitCells(const QString &change, int *start, int *end, const std::function<void()> &fitAgain)
    {
        // Both columns are copied before anything is written, since swapping them, or spreading
        // them over other channels, needs the old values.
        const Vec x = susp()->travelPercent[0];
        const Vec y = susp()->velocity[0];
        // The names must match the data tables letter for letter: a string that fits no branch
        // changes nothing, just as the row called "nothing" intends.
        if (change == QLatin1String("velocity replaced")) {
            Vec other = y;
            std::reverse(other.begin(), other.end());
            susp()->velocity[0] = other;
        } else if (change == QLatin1String("travel sample written in place")) {
            // Travel stays within about 803 of zero in this cloud, so -950 is sure to differ from
            // the sample it replaces. Only one sample changes and the length stays the same, which
            // is the hardest change for kept lines to notice.
            writable(susp()->travelPercent[0])[120] = -950.0;
        } else if (change == QLatin1String("velocity sample written in place")) {
            // An empty window has start equal to end; row 90 is then the row at which the window
            // of that test stands. Otherwise row 40 lies inside the window. The value 3000 is far
            // beyond the cloud, whose velocities stay below about 822.
            writable(susp()->velocity[0])[*start == *end ? 90 : 40] = 3000.0;
        } else if (change == QLatin1String("NaN written in place")) {
            writable(susp()->velocity[0])[40] = NaN;
        } else if (change == QLatin1String("shift")) {
            model()->setShiftValue(5);
        } else if (change == QLatin1String("time column shorter")) {
            // Only the time column shrinks; travel and velocity keep their 301 samples. The rows
            // from 150 on no longer answer those samples, so the lines have to move although the
            // fitted columns were not touched.
            susp()->suspTime[0] = ramp(150);
        } else if (change == QLatin1String("time column longer")) {
            // Lines kept over 150 rows, then every row answered again.
            susp()->suspTime[0] = ramp(150);
            // Makes the model keep lines for the short table. Without this call, the lines from
            // before the change would fit again once the column has its old length, and nothing
            // would be shown about growing.
            fitAgain();
            susp()->suspTime[0] = ramp(301);
        } else if (change == QLatin1String("other window")) {
            *start = 31;
            *end = 180;
        } else if (change == QLatin1String("emptied")) {
            susp()->travelPercent[0] = Vec();
        } else if (change == QLatin1String("columns swapped")) {
            susp()->travelPercent[0] = y;
            susp()->velocity[0] = x;
        } else if (change == QLatin1String("layout changed")) {
            // The signal alone, with the cells as they were: the lines must come out the same
            // afterwards.
            Q_EMIT model()->layoutChanged();
        } else if (change.startsWith(QLatin1String("other columns fitted"))) {
            // Lines of other columns asked for in between, as the balance view asks for the
            // front and the rear; four pairs outnumber the half lines kept.
            const int pairs = change.endsWith(QLatin1String("four pairs")) ? 4 : 1;
            // The other channels get the two columns crosswise, so their lines differ from those
            // under test and a line kept for the wrong pair would be noticed.
            for (int k = 1; k < 4; ++k) {
                susp()->travelPercent[size_t(k)] = y;
                susp()->velocity[size_t(k)] = x;
            }
            for (int pair = 0; pair < pairs; ++pair) {
                // The first three rounds use channels 2 to 4. The fourth combines the travel
                // column under test with a foreign velocity column, so lines have to be told apart
                // by both columns and not by x alone.
                const int xColumn = pair < 3 ? F::Suspension2 + pair : F::Suspension1;
                const int yColumn = pair < 3 ? F::SuspensionVelocity2 + pair : F::SuspensionVelocity2;
                model()->getBestFitForColumns(xColumn, yColumn, *start, *end);
                model()->getBestFitForColumnsPerHalf(xColumn, yColumn, *start, *end, true);
                model()->getBestFitForColumnsPerHalf(xColumn, yColumn, *start, *end, false);
                model()->getBestFitsPerQuarter(xColumn, yColumn, *start, *end);
            }
        }
    }

    // The lines are kept from one call to the next: what changes in between must reach them.
    void bestFitsPerQuarterFollowTheData_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        // The windows here span all 301 rows; the rows added below narrow the window to 17..254 or
        // make it empty at 90, where a written sample must not bring forth a line.
        for (const char *change : {"nothing", "velocity replaced", "travel sample written in place",
                                   "velocity sample written in place", "shift", "time column shorter",
                                   "time column longer", "other window", "emptied", "columns swapped"})
            QTest::newRow(change) << QString::fromLatin1(change) << 0 << 301;
        QTest::newRow("nothing, odd window") << QStringLiteral("nothing") << 17 << 254;
        QTest::newRow("sample written in place, empty window")
            << QStringLiteral("velocity sample written in place") << 90 << 90;
    }
    void bestFitsPerQuarterFollowTheData()
    {
        QFETCH(QString, change);
        QFETCH(int, start);
        QFETCH(int, end);
        fillFitColumns();
        // This first comparison also makes the model compute its lines, so that there is something
        // kept when the data change.
        QString differs = quadrantFitsDiffer(start, end);
        QVERIFY2(differs.isEmpty(), qPrintable(differs));
        const QVariantList before = model()->getBestFitsPerQuarter(F::Suspension1, F::SuspensionVelocity1, start, end);
        changeFitCells(change, &start, &end,
                       [&] { model()->getBestFitsPerQuarter(F::Suspension1, F::SuspensionVelocity1, start, end); });
        // The second comparison is the main one: lines from the list and from the single calls
        // must still agree. Since both come from the model, the check further down that a line has
        // moved is needed as well.
        differs = quadrantFitsDiffer(start, end);
        const QVariantList after = model()->getBestFitsPerQuarter(F::Suspension1, F::SuspensionVelocity1, start, end);
        model()->setShiftValue(0);
        QVERIFY2(differs.isEmpty(), qPrintable(differs));
        // Every other change above moves a line (the empty window excepted): the kept lines are
        // not returned for other data.
        if (change != QLatin1String("nothing") && change != QLatin1String("time column longer") && start != end) {
            bool moved = false;
            for (int q = 0; q < 4; ++q) {
                const QPointF a = after[q].toPointF();
                const QPointF b = before[q].toPointF();
                // One quadrant that differs is enough, because a single written sample may leave
                // the others alone. Bytes are compared so that a line turning into NaN counts as
                // moved.
                moved = moved || std::memcmp(&a, &b, sizeof a) != 0;
            }
            QVERIFY(moved);
        }
    }

    // The line as the literal way finds it: each cell through data(), two passes, the
    // operations of a least-squares fit in row order over the rows of the part (a half by the
    // sign of y, NaN in neither).
    QPointF literalFit(int xColumn, int yColumn, int start, int end, FitPart part = AllRows) const
    {
        // Goes through the public cell access, so shift and missing rows are handled as in the
        // table. Cells without a value become 0.0 and take part in the fit as zeros.
        const auto cell = [&](int row, int column) { return model()->data(model()->index(row, column)).toDouble(); };
        // Both comparisons are false for NaN, which keeps such a row out of either half. With all
        // rows it is let in, and the whole line becomes NaN.
        const auto inPart = [part](double y) { return part == AllRows || (part == TopHalf ? y >= 0.0 : y < 0.0); };
        double count = 0.0, sumX = 0.0, sumY = 0.0;
        for (int row = start; row < end; ++row) {
            if (!inPart(cell(row, yColumn)))
                continue;
            count += 1.0;
            sumX += cell(row, xColumn);
            sumY += cell(row, yColumn);
        }
        // With no rows in the part this is 0 / 0, and the NaN passes on to slope and intercept
        // without a special case.
        const double meanX = sumX / count;
        const double meanY = sumY / count;
        // The second pass works on distances from the means. For x 1, 2, 3 and y 2, 4, 6 the means
        // are 2 and 4, the sums 2 and 4, so the slope is 2 and the intercept 0. The results are
        // compared to the bit, so regrouping these operations or changing the row order can break
        // the tests through rounding alone.
        double sxx = 0.0, sxy = 0.0;
        for (int row = start; row < end; ++row) {
            const double x = cell(row, xColumn);
            const double y = cell(row, yColumn);
            if (!inPart(y))
                continue;
            sxx += (x - meanX) * (x - meanX);
            sxy += (y - meanY) * (x - meanX);
        }
        const double slope = sxy / sxx;
        return {slope, meanY - slope * meanX};
    }
    // The model's line of a part over the fork travel and velocity.
    QPointF modelFit(int start, int end, FitPart part) const
    {
        // The line over all rows has a call of its own; the halves share one and differ by the
        // flag.
        if (part == AllRows)
            return model()->getBestFitForColumns(F::Suspension1, F::SuspensionVelocity1, start, end);
        return model()->getBestFitForColumnsPerHalf(F::Suspension1, F::SuspensionVelocity1, start, end,
                                                    part == TopHalf);
    }
    // The model's line of a part against the literal fit, bit for bit: empty when equal, else
    // both lines.
    QString fitDiffers(int start, int end, FitPart part = AllRows) const
    {
        // Unlike quadrantFitsDiffer(), which sets two calls of the model against each other, this
        // compares with a fit worked out here, so an error common to the model's calls would show.
        const QPointF got = modelFit(start, end, part);
        const QPointF want = literalFit(F::Suspension1, F::SuspensionVelocity1, start, end, part);
        if (std::memcmp(&got, &want, sizeof got) == 0)
            return QString();
        return QStringLiteral("%1, %2 against %3, %4")
            .arg(got.x(), 0, 'g', 17)
            .arg(got.y(), 0, 'g', 17)
            .arg(want.x(), 0, 'g', 17)
            .arg(want.y(), 0, 'g', 17);
    }

    // The line over all rows and the half lines are kept from one call to the next (the
    // scatters ask for the whole run's lines at every selection): what changes in between
    // must reach them.
    void bestFitFollowsTheData_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::addColumn<int>("part");
        const std::pair<FitPart, const char *> parts[] = {
            {AllRows, "all rows"}, {TopHalf, "top half"}, {BottomHalf, "bottom half"}};
        for (const auto &[part, partName] : parts) {
            // Row names carry the part in front, so the same change appears once for each part
            // with a name of its own and can be run alone from the command line.
            const auto row = [&](const char *name) -> QTestData & {
                return QTest::addRow("%s: %s", partName, name);
            };
            for (const char *change : {"nothing", "velocity replaced", "travel sample written in place",
                                       "velocity sample written in place", "NaN written in place", "shift",
                                       "time column shorter", "time column longer", "other window", "emptied",
                                       "columns swapped", "layout changed", "other columns fitted, one pair",
                                       "other columns fitted, four pairs"})
                row(change) << QString::fromLatin1(change) << 0 << 301 << int(part);
            row("nothing, odd window") << QStringLiteral("nothing") << 17 << 254 << int(part);
            // The window ends 32 rows after the 301 samples; those rows read (0, 0) and count in
            // the line over all rows and in the top half, but not in the bottom one.
            row("nothing, rows past the columns") << QStringLiteral("nothing") << 250 << 333 << int(part);
            row("sample written in place, empty window")
                << QStringLiteral("velocity sample written in place") << 90 << 90 << int(part);
        }
    }
    void bestFitFollowsTheData()
    {
        QFETCH(QString, change);
        QFETCH(int, start);
        QFETCH(int, end);
        QFETCH(int, part);
        const FitPart fitPart = FitPart(part);
        fillFitColumns();
        QString differs = fitDiffers(start, end, fitPart);
        QVERIFY2(differs.isEmpty(), qPrintable(differs));
        const QPointF before = modelFit(start, end, fitPart);
        // Taken before the change, because the literal fit reads the live cells and could not be
        // worked out for the old data later.
        const QPointF literalBefore = literalFit(F::Suspension1, F::SuspensionVelocity1, start, end, fitPart);
        // The window is passed by address, so the fits after this line use the changed one, while
        // those above used the old.
        changeFitCells(change, &start, &end, [&] { modelFit(start, end, fitPart); });
        differs = fitDiffers(start, end, fitPart);
        const QPointF after = modelFit(start, end, fitPart);
        const QPointF literalAfter = literalFit(F::Suspension1, F::SuspensionVelocity1, start, end, fitPart);
        model()->setShiftValue(0);
        QVERIFY2(differs.isEmpty(), qPrintable(differs));
        // The changes above move the line of the part (the empty window excepted, and a half
        // whose rows a change leaves as they were): a kept line is not handed out for other data.
        const bool same = change == QLatin1String("nothing") || change == QLatin1String("time column longer")
                          || change == QLatin1String("layout changed")
                          || change.startsWith(QLatin1String("other columns fitted")) || start == end;
        // For all rows, the line must move exactly when the change is not one of the harmless
        // ones. For a half only the harmless ones are judged here: a NaN in row 40, for instance,
        // where the velocity was negative, leaves the top half as it was.
        if (fitPart == AllRows || same)
            QCOMPARE(std::memcmp(&after, &before, sizeof after) == 0, same);
        // Holds for all parts: the model's line moves if and only if the literal one does. This
        // catches a stale line as well as one that changes without cause.
        QCOMPARE(std::memcmp(&after, &before, sizeof after) == 0,
                 std::memcmp(&literalAfter, &literalBefore, sizeof after) == 0);
    }

    void bestFitFollowsTheShift()
    {
        // Both columns move by the same two rows, so the samples stay paired, and the two
        // shifted-out rows add (0, 0), which lies on y = 2x. The slope of 2 and the intercept of 0
        // therefore survive the shift.
        susp()->suspTime[0] = ramp(6);
        susp()->travelPercent[0] = Vec{1, 2, 3, 4, 5, 6};  // shifted
        susp()->velocity[0] = Vec{2, 4, 6, 8, 10, 12};       // shifted
        model()->setShiftValue(2);
        // Rows 0-1 are shifted out (0, 0), rows 2-5 read samples 0-3: still y = 2x.
        const QPointF fit = model()->getBestFitForColumns(F::Suspension1, F::SuspensionVelocity1, 0, 6);
        QCOMPARE(fit, QPointF(2, 0));
    }

    void runOverlap_data()
    {
        QTest::addColumn<QRectF>("a");
        QTest::addColumn<QRectF>("b");
        QTest::addColumn<double>("percent");
        // Boxes as the GPS bounds build them: left = lon min, top = lat max, negative heights.
        const QRectF box(2.0, 46.0, 2.0, -1.0);
        // The percentage is the share of the first box. It spans 2..4 by 45..46, an area of 2; the
        // box of the left half case covers 1..3 by 44..47, so 1 of the 2 is shared, 50 percent,
        // whatever the size of the second box.
        QTest::newRow("equal boxes") << box << box << 100.0;
        QTest::newRow("boxes that only touch") << box << QRectF(4.0, 46.0, 1.0, -1.0) << 0.0;
        QTest::newRow("apart") << box << QRectF(10.0, 10.0, 1.0, -1.0) << 0.0;
        QTest::newRow("left half") << box << QRectF(1.0, 47.0, 2.0, -3.0) << 50.0;
        QTest::newRow("b inside a quarter") << box << QRectF(3.0, 46.0, 1.0, -0.5) << 25.0;
    }
    void runOverlap()
    {
        QFETCH(QRectF, a);
        QFETCH(QRectF, b);
        QFETCH(double, percent);
        QCOMPARE(RunDataModel::runOverlap(a, b), percent);
    }

    // Two runs without GPS data count as fully overlapping. A null model is accepted and gives
    // 0.0.
    void runOverlapOfDefaults()
    {
        // Bounds never computed are the whole globe on both sides.
        QCOMPARE(model()->getRunOverlap(compar()->model()), 100.0);
        QCOMPARE(model()->getRunOverlap(nullptr), 0.0);
    }

    void gpsPositions()
    {
        GpsData *gps = main()->gpsData();
        // Without samples both lookups answer (0, 0), so a caller cannot tell this from a real
        // position at that point by the value alone.
        QCOMPARE(model()->getGpsPositionAtTime(3.0), QPointF(0, 0)); // no GPS samples
        QCOMPARE(model()->getGpsCoordinatesAt(0), QPointF(0, 0));
        writable(gps->getTime()) = Vec{1.0, 2.0, 3.0, 4.0};
        writable(gps->getLatitude()) = Vec{45.0, 45.1, 45.2, 45.3};
        writable(gps->getLongitude()) = Vec{6.0, 6.1, 6.2, 6.3};
        // The lookup by time takes the first sample at or after the time and does not interpolate:
        // 2.5 gives the sample at 3.0. Times beyond either end take the first or last sample, and
        // NaN ends at the last. The point is longitude first, the reverse of
        // getGpsCoordinatesAt().
        QCOMPARE(model()->getGpsPositionAtTime(0.5), QPointF(6.0, 45.0));  // before the first
        QCOMPARE(model()->getGpsPositionAtTime(2.5), QPointF(6.2, 45.2));  // the first at or after
        QCOMPARE(model()->getGpsPositionAtTime(2.0), QPointF(6.1, 45.1));
        QCOMPARE(model()->getGpsPositionAtTime(9.0), QPointF(6.3, 45.3));  // after the last
        QCOMPARE(model()->getGpsPositionAtTime(NaN), QPointF(6.3, 45.3));
        QCOMPARE(model()->getGpsCoordinatesAt(1), QPointF(45.1, 6.1));     // latitude first
        QCOMPARE(model()->getGpsCoordinatesAt(4), QPointF(0, 0));          // off the track
        QCOMPARE(model()->getGpsCoordinatesAt(-1), QPointF(0, 0));
        // Time 3.5 leads to sample 3, which the shortened longitude no longer has. That coordinate
        // reads 0.0 while the latitude is still found, so the columns are bounded one by one.
        writable(gps->getLongitude()) = Vec{6.0, 6.1};                      // shorter than the times
        QCOMPARE(model()->getGpsPositionAtTime(3.5), QPointF(0.0, 45.3));
    }

    void distanceRatios_data()
    {
        QTest::addColumn<double>("ratio");
        QTest::addColumn<int>("run");
        QTest::addColumn<double>("indexRatio");
        // Main run: 10 rows of 10 m; comparison run: 20 rows of 5 m; both cover 90 m.
        QTest::newRow("0") << 0.0 << 0 << 0.0;
        QTest::newRow("1: the end") << 1.0 << 0 << 1.0;
        QTest::newRow("beyond the end") << 1.5 << 1 << 1.0;
        // Half of 90 m is 45 m. In steps of 5 m that is row 9 of 20, in steps of 10 m it lies
        // between rows 4 and 5 and the lower one is taken, 4 of 10. Only run 1 reads the first
        // distance series; the numbers 0 and 2 both read the second.
        QTest::newRow("run 0 reads DistanceRun2") << 0.5 << 0 << 9.0 / 20;
        QTest::newRow("run 2 reads DistanceRun2") << 0.5 << 2 << 9.0 / 20;
        QTest::newRow("run 1 reads DistanceRun1") << 0.5 << 1 << 4.0 / 10;
    }
    void distanceRatios()
    {
        QFETCH(double, ratio);
        QFETCH(int, run);
        QFETCH(double, indexRatio);
        // Asked before any data are written: the answers for missing data are -1, (-1, -1) and
        // 0.0, whatever ratio or run is asked for.
        QCOMPARE(model()->getIndexRatio(ratio, run), -1.0);                          // no GPS
        QCOMPARE(model()->getGpsPositionForDistanceRatio(ratio, run), QPointF(-1, -1));
        QCOMPARE(model()->getTimeForDistanceRatio(ratio, run), 0.0);                 // no wheel speed

        const Vec d1 = ramp(10, 10.0);
        const Vec d2 = ramp(20, 5.0);
        // The distances are handed over directly, with ramps as times, so the expected rows follow
        // from the two step sizes alone.
        comparison()->updateFromSeries(d1, ramp(10), d2, ramp(20), 0);
        QCOMPARE(comparison()->distance(), 90.0);
        GpsData *gps = main()->gpsData();
        // Latitude and longitude get different lengths so that a coordinate indexed with the
        // other's length is noticed: a ratio of 0.45 is sample 90 of 200 and sample 45 of 100.
        writable(gps->getLatitude()) = ramp(200, 0.001, 45.0);
        writable(gps->getLongitude()) = ramp(100, 0.001, 6.0);
        writable(main()->speedData()->getWorkTime(0)) = ramp(50, 0.1);

        QCOMPARE(model()->getIndexRatio(ratio, run), indexRatio);
        // At the end of the run the position is taken at 0.99, which stays inside the series:
        // samples 99 and 198 here. The float constant widened to double is needed to match the
        // model's number, as it is slightly larger than the double 0.99.
        const double f = indexRatio >= 1.0 ? double(0.99f) : indexRatio;
        QCOMPARE(model()->getGpsPositionForDistanceRatio(ratio, run),
                 QPointF(gps->getLongitude()[int(100 * f)], gps->getLatitude()[int(200 * f)]));
        // The time lookup is capped at the last sample instead: 0.99 * 50 is 49.5, limited to 49.
        // A ratio of 0.45 gives 22.5, cut down to sample 22.
        QCOMPARE(model()->getTimeForDistanceRatio(ratio, run), main()->speedData()->getWorkTime(0)[int(std::min(49.0, f * 50))]);
    }

    void distanceRatiosWithoutDistances()
    {
        writable(main()->gpsData()->getLatitude()) = Vec{45.0};
        writable(main()->gpsData()->getLongitude()) = Vec{6.0};
        writable(main()->speedData()->getWorkTime(0)) = Vec{0.0, 1.0};
        // Positions and wheel times are present this time, so the answers for missing data must
        // come from the empty distances alone.
        comparison()->updateFromSeries({}, {}, {}, {}, 0);
        QCOMPARE(model()->getIndexRatio(0.5, 1), -1.0);
        QCOMPARE(model()->getGpsPositionForDistanceRatio(0.5, 1), QPointF(-1, -1));
        QCOMPARE(model()->getTimeForDistanceRatio(0.5, 1), 0.0);
    }

    void nearestPoint_data()
    {
        QTest::addColumn<Vec>("x");
        QTest::addColumn<Vec>("y");
        QTest::addColumn<bool>("sync");
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("to");
        QTest::addColumn<QPointF>("pointer");
        QTest::addColumn<QPointF>("found");
        // Plot 200 x 100 px over x 0..100 and y 0..100: two pixels are 1 in x and 2 in y.
        const Vec xs{50, 10, 20.5, 20.2, 30};
        const Vec ys{0, 0, 50, 5, 0};
        // The result holds the time of the point and its place within the window. Row 2 is near in
        // x but has y 50; row 3 at (20.2, 5) fits, so the time is 3 * 0.1 = 0.3 and the place 3 of
        // 5 rows, 0.6.
        QTest::newRow("after a row outside y") << xs << ys << true << 0.0 << 1.0 << QPointF(20, 5) << QPointF(0.3, 0.6);
        QTest::newRow("first in scan order, not the nearest")
            << Vec{20.9, 20.0} << Vec{0, 0} << true << 0.0 << 1.0 << QPointF(20, 0) << QPointF(0.0, 0.0);
        QTest::newRow("nothing within two pixels") << xs << ys << true << 0.0 << 1.0 << QPointF(70, 0) << QPointF(-1, 0);
        // The window starts at row 2 and has 3 rows, so row 3 stands at (3 - 2) / 3. Without
        // synchronisation the same point is found, but its place is -1.0 as long as the window is
        // not the whole run.
        QTest::newRow("window, synchronised") << xs << ys << true << 0.4 << 1.0 << QPointF(20, 5) << QPointF(0.3, 1.0 / 3);
        QTest::newRow("window, not synchronised") << xs << ys << false << 0.4 << 1.0 << QPointF(20, 5) << QPointF(0.3, -1.0);
        QTest::newRow("whole run, not synchronised") << xs << ys << false << 0.0 << 1.0 << QPointF(30, 0) << QPointF(0.4, 0.8);
        QTest::newRow("outside the synchronised window") << xs << ys << true << 0.0 << 0.6 << QPointF(30, 0) << QPointF(-1, 0);
        // Row 4 matches the pointer in x but has no y. Reading the missing value as 0 would make
        // it a hit, as the pointer's y is 0, so such rows have to be skipped.
        QTest::newRow("short y column") << xs << Vec{0, 0, 50} << true << 0.0 << 1.0 << QPointF(30, 0) << QPointF(-1, 0);
    }
    void nearestPoint()
    {
        QFETCH(Vec, x);
        QFETCH(Vec, y);
        QFETCH(bool, sync);
        QFETCH(double, from);
        QFETCH(double, to);
        QFETCH(QPointF, pointer);
        QFETCH(QPointF, found);
        // One time per point in steps of 0.1, so the time in the answer also names the row that
        // was found.
        susp()->suspTime[0] = ramp(x.size(), 0.1);
        susp()->travelPercent[0] = x; // read directly: the shift does not apply
        susp()->velocity[0] = y;
        model()->setShiftValue(1);
        setWindow(from, to);

        JolChart chart;
        // Fixes the default before it is overwritten, since charts that do not set the property
        // depend on it.
        QVERIFY(chart.syncSelection()); // the default
        chart.setSyncSelection(sync);
        chart.setWidth(200);
        chart.setHeight(100);
        chart.setXMin(0);
        chart.setXMax(100);
        // The item keeps a pointer to this axis, which is why the axis is declared first: locals
        // are destroyed in reverse order, and the axis outlives the item.
        JolAxis axis;
        axis.setAxisMin(0);
        axis.setAxisMax(100);
        JolChartItem item;
        item.setAxis(&axis);
        item.setXColumn(F::Suspension1);
        item.setYColumn(F::SuspensionVelocity1);
        const QPointF result = model()->nearestPoint(&chart, &item, pointer.x(), pointer.y());
        QCOMPARE(result.x(), found.x());
        QCOMPARE(result.y(), found.y());
        // Without a chart there is no scale to turn pixels into values, and the answer is the same
        // (-1, 0) as for a point not found.
        QCOMPARE(model()->nearestPoint(nullptr, &item, pointer.x(), pointer.y()), QPointF(-1, 0));
    }

    // Setting the value it already has must stay silent; a binding in both directions could
    // otherwise keep triggering itself.
    void syncSelectionSignal()
    {
        JolChart chart;
        QSignalSpy changed(&chart, &JolChart::syncSelectionChanged);
        chart.setSyncSelection(true);
        QCOMPARE(changed.count(), 0);
        chart.setSyncSelection(false);
        QCOMPARE(changed.count(), 1);
    }
};

// Supplies main(), which creates the application object and runs the private slots as tests. The
// .moc file below has to be included because the Q_OBJECT class is declared in this .cpp and not
// in a header; without it the class's meta-object code would be missing at link time.
QTEST_MAIN(TestRunDataModel)
#include "tst_rundatamodel.moc"
