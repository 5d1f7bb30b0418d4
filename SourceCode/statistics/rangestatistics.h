#pragma once

#include "core/functions.h"
#include "core/runchoices.h"

#include <QVector>

#include <utility>

class AccelerationDistribution;
class AccelerometerData;
class BrakesData;
class BrakesDistribution;
class GyroDistribution;
class PositionDistribution;
class PressureDistribution;
class SpeedDistribution;
class StrokeLength;
class SuspensionData;
class VelocityDistribution;

// The range statistics of a run: the figures of its selection (the suspensions' velocity and
// acceleration, the brakes' use, the IMU's averages) and its distributions, over the selection
// or the whole run, as pieces of work over the run's channel and distribution objects. Each
// piece reads disjoint inputs, is computed on any thread and is taken over on the GUI thread
// into its object (see Functions::Prepared). Every input is an argument: the selection as
// fractions of the run (`from`, `to`) or as rows of each time base, which external
// accelerometers are shown, and the user's choices the distributions follow (bin layouts,
// travel type and unit). The run's table model (charts/rundatamodelhandlers.cpp) asks for
// them with the user's choices and publishes the figures.
namespace RangeStatistics {

// The first sample of a selection of n samples at ratio r: trunc(n * r), within 0..n.
int indexAt(int n, double r);

// The suspensions' velocity and acceleration figures over the selection, of the suspension's
// series (travelType SuspensionTravel_NS::Suspension) or the wheel's (any other); none without
// the suspensions' object.
QVector<Functions::Prepared> suspensionWork(SuspensionData *suspension, double from, double to, int travelType);

// The brakes' use over rows [start, end) of their time base, and their averages where
// `averages` (the brakes measure a pressure or a torque); none without the brakes' object.
QVector<Functions::Prepared> brakesWork(BrakesData *brakes, int start, int end, bool averages);

// The IMU's averages over the selection where the run has an internal IMU (`internal`), and
// those of the external accelerometers shown; none without the accelerometers' object.
QVector<Functions::Prepared> imuWork(AccelerometerData *acc, double from, double to, bool internal, bool ext100g,
                                     bool ext200g);

// A run's distribution objects.
struct Distributions
{
    PositionDistribution *position = nullptr;
    VelocityDistribution *velocity = nullptr;
    SpeedDistribution *speed = nullptr;
    StrokeLength *strokeLength = nullptr;
    BrakesDistribution *brakes = nullptr;
    AccelerationDistribution *acceleration = nullptr;
    GyroDistribution *gyro = nullptr;
    PressureDistribution *pressure = nullptr;
};

// The rows [first, second) of the selection on each time base the distributions read.
struct SelectionRows
{
    std::pair<int, int> position;
    std::pair<int, int> velocity;
    std::pair<int, int> brakes;
    std::pair<int, int> imu;
    std::pair<int, int> pressure;
};

// The distributions of the selection, one piece each, the external accelerometers' only
// where shown.
QVector<Functions::Prepared> selectionDistributionWork(const Distributions &d, double from, double to,
                                                       const SelectionRows &rows, bool ext100g, bool ext200g,
                                                       const RunChoices &choices);

// The distributions of the whole run, the external accelerometers' only where shown.
QVector<Functions::Prepared> wholeRunDistributionWork(const Distributions &d, bool ext100g, bool ext200g,
                                                      const RunChoices &choices);

} // namespace RangeStatistics
