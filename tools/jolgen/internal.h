#pragma once
// Helpers shared by the generator's source files; not part of its interface.

#include "jolgen.h"
#include "ride.h"

#include <array>

namespace jolgen {

// What a record field carries in a ride.
enum class Src {
    Zero,
    S1, S2, S3, S4,
    B1, B2, B3, B4,
    W1, W2,
    A1, A2, A3,
    St1,
    AccX, AccY, AccZ, GyroX, GyroY, GyroZ,
    Lat, Lon, Alt, GpsSpeed,
    Trigger, HeartRate, Power, Cadence, WheelKmh,
};

// Inputs CH1..CH8 (or CH1..CH10 in V2 open mode) as the unit wires them for this spec.
QVector<Src> inputWiring(const RunSpec &spec);
// How the unit samples the brake wired to input `input` (0-based): a PRO unit by the input's
// sensor type, any other by the header's sampling mode.
QString brakeModeOfInput(const RunSpec &spec, int input);
// Raw counts of a brake pulled by `pull` (0 released .. 1 fully), as a sensor of that mode
// delivers them: a switch reads high released and low applied (past a quarter of the pull),
// a lever sensor falls from its rest level as it is pulled, a pressure sensor rises from 0;
// other modes keep `counts`.
double brakeCounts(const QString &mode, double pull, double counts, int brake);
// Rest level of a lever (analog) brake sensor, raw counts, per brake slot.
int analogBrakeRest(int brake);
// Header calibrations CH1..CH8: the RunSpec's, or the rest levels of the wired sensors.
std::array<std::uint16_t, 8> headerCalibrations(const RunSpec &spec);
bool v2FloatCoordinates(const RunSpec &spec);
QString defaultSuffix(const RunSpec &spec);
QDateTime customerStart(const RunSpec &spec);
std::uint32_t customerStartingMillis(const RunSpec &spec);
VehicleKind vehicleOf(const RunSpec &spec);
RideConfig rideConfig(const RunSpec &spec);
bool damageApplies(const RunSpec &spec, QString *why);

} // namespace jolgen
