#pragma once
// A deterministic ride on a closed GPS loop, stepped at the recording rate. Each wheel is a
// quarter-vehicle (body on a spring-damper over a rigid wheel) rolling over a road profile of
// bumps, holes and jump kickers, so compressions, top-outs on take-off, bottom-outs on landing,
// the vertical acceleration and the wheel pulses all come from one motion.

#include <cstdint>
#include <vector>

namespace jolgen {

enum class VehicleKind { Bike, Quad, Car };

// Small, fast, reproducible generator (splitmix64).
class Rng
{
public:
    explicit Rng(std::uint64_t seed) : m_state(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
    std::uint64_t nextU64();
    double uniform(); // [0, 1)
    double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }
    double noise(double amplitude) { return amplitude * (2.0 * uniform() - 1.0); }

private:
    std::uint64_t m_state;
};

struct RideConfig
{
    VehicleKind vehicle = VehicleKind::Bike;
    int rateHz = 1000;
    double durationS = 60;
    std::uint32_t trackSeed = 7;
    std::uint32_t runSeed = 1;
    double trackLengthM = 0; // 0: by vehicle
    double paceFactor = 1.0;
    double wheelDiameterM = 0.74;
    // Sensor geometry per suspension slot: stroke at the sensor = wheel travel / leverage.
    double sensorLengthMm[4] = {200, 75, 200, 75};
    double leverage[4] = {1.0, 2.3, 1.0, 2.3};
    double wheelTravelM[4] = {0.16, 0.15, 0.16, 0.15};
    int suspZero[4] = {401, 402, 403, 404};
    int brakeRest[4] = {301, 302, 303, 304};
    double accLsbPerG = 2048.0;   // internal IMU chip scale
    double gyroLsbPerDps = 131.0;
    double startLatDeg = 46.1030;
    double startLonDeg = 7.2210;
    double baseAltitudeM = 1450.0;
};

// Everything a record can carry at one sample, in sensor units.
struct RideFrame
{
    double timeS = 0;
    double susp[4] = {0, 0, 0, 0};   // raw converter counts
    double brake[4] = {0, 0, 0, 0};  // raw counts, rising with the pull (torque sensors)
    double brakePull[4] = {0, 0, 0, 0}; // 0 released .. 1 fully applied
    double wheel[2] = {0, 0};        // raw pulse signal (>= 200 during a pulse)
    double extAcc[3] = {0, 0, 0};    // 100 g accelerometers: front hub, rear hub, frame (counts)
    double steering = 0;             // counts
    double imu[6] = {0, 0, 0, 0, 0, 0}; // acc X, Y, Z, gyro X, Y, Z (chip counts)
    double latDeg = 0, lonDeg = 0, altitudeM = 0, gpsKmh = 0;
    double wheelKmh = 0;             // what the timing device records
    double trigger = 0;              // external trigger input
    double heartRate = 0, power = 0, cadence = 0;
    // Physical values for the customer sensors.
    double accG[3] = {0, 0, 0};      // body acceleration X, Y, Z (g)
    double gyroDps[3] = {0, 0, 0};
    double tyreBar[2] = {0, 0};      // front, rear tyre pressure
    bool moving = false;
};

class Ride
{
public:
    explicit Ride(const RideConfig &config);
    // Advances one sample (the first call gives sample 0).
    const RideFrame &step();
    std::int64_t laps() const { return m_lapCount; }

private:
    struct Bump { double s, width, height; bool kicker; };
    struct TrackPoint { double x, y, alt, heading, curvature, slope; };
    struct Wheel
    {
        double zb = 0, vb = 0;   // body height and speed above the wheel's rest
        double zw = 0, vw = 0, aw = 0;
        double compression = 0;  // wheel travel used (m)
        double ab = 0;
        bool airborne = false;
        double lastRoad = 0;
        double travel = 0.15, sag = 0.04, omega = 15, zeta = 0.35;
    };

    void buildTrack();
    double road(double s) const;
    double bumpAt(double s) const; // s within the loop
    TrackPoint trackAt(double s) const;
    double targetSpeed(double s) const;
    void stepWheel(Wheel &w, double road, double dt);

    RideConfig m_cfg;
    Rng m_rng;
    double m_L = 1500;
    std::vector<Bump> m_bumps;
    double m_roughAmp = 0.004;
    double m_roughPhase[3] = {0, 0, 0};
    double m_roughK[3] = {0, 0, 0}; // radians per metre
    struct Corner { double s, length, vmax; };
    std::vector<Corner> m_corners;
    std::vector<TrackPoint> m_track; // one point per metre
    Wheel m_wheels[4];
    double m_wheelOffset[4] = {0, 0, 0, 0};
    double m_s = 0, m_v = 0, m_acc = 0;
    double m_distance[2] = {0, 0};
    int m_pulseLeft[2] = {0, 0};
    std::int64_t m_index = -1;
    std::int64_t m_lapCount = 0;
    int m_triggerLeft = 0;
    double m_hr = 90;
    double m_lean = 0;
    double m_gpsHoldS = 0;
    double m_gpsPeriodS = 0.1;
    RideFrame m_frame;
    int m_suspCount = 2;
    double m_cruise = 7.5, m_accMax = 2.0, m_brakeMax = 6.0, m_latMax = 6.0;
    double m_trackWidth = 0, m_wheelbase = 1.2;

public:
    void setGpsPeriod(double seconds) { m_gpsPeriodS = seconds; }
};

} // namespace jolgen
