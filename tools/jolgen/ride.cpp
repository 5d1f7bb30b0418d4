/*
 * Moves a vehicle round a closed loop and turns that motion into sensor readings. The constructor
 * picks the vehicle's limits, fixes the loop length and then generates the track, corners and
 * bumps, which must exist before the first road height is read. Each step() call pulls the speed
 * towards a target looked up from the track, advances the position, feeds the road height under
 * each wheel to its spring model and derives the readings from that shared state. The road follows
 * the track seed and the noise the run seed, so two runs can share one loop.
 */
#include "ride.h"

#include <algorithm>
#include <cmath>

namespace jolgen {

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double kG = 9.80665;
constexpr double kMetresPerDegLat = 111320.0;

double clampd(double v, double lo, double hi) { return std::min(hi, std::max(lo, v)); }
double wrapAngle(double a)
{
    while (a > kPi)
        a -= 2 * kPi;
    while (a < -kPi)
        a += 2 * kPi;
    return a;
}
} // namespace

std::uint64_t Rng::nextU64()
{
    std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

double Rng::uniform()
{
    return static_cast<double>(nextU64() >> 11) * (1.0 / 9007199254740992.0);
}

Ride::Ride(const RideConfig &config) : m_cfg(config), m_rng(config.runSeed * 2654435761u + 17)
{
    switch (m_cfg.vehicle) {
    case VehicleKind::Bike:
        m_L = 1200; m_cruise = 9.0; m_accMax = 1.5; m_brakeMax = 6.0; m_latMax = 6.0;
        m_wheelbase = 1.22; m_suspCount = 2;
        break;
    case VehicleKind::Quad:
        m_L = 2000; m_cruise = 11.0; m_accMax = 3.0; m_brakeMax = 7.0; m_latMax = 7.0;
        m_wheelbase = 1.28; m_trackWidth = 1.1; m_suspCount = 3;
        break;
    case VehicleKind::Car:
        m_L = 3500; m_cruise = 24.0; m_accMax = 4.0; m_brakeMax = 9.0; m_latMax = 11.0;
        m_wheelbase = 2.6; m_trackWidth = 1.55; m_suspCount = 4;
        break;
    }
    if (m_cfg.trackLengthM > 50)
        m_L = m_cfg.trackLengthM;
    m_L = std::round(m_L); // whole metres: one track point per metre closes the loop exactly
    m_cruise *= m_cfg.paceFactor;

    // Wheels: bike 0 front, 1 rear; quad 0, 1 front left/right, 2 rear; car 0, 1 front, 2, 3 rear.
    for (int i = 0; i < 4; ++i) {
        Wheel &w = m_wheels[i];
        w.travel = m_cfg.wheelTravelM[i] > 0 ? m_cfg.wheelTravelM[i] : 0.15;
        w.sag = w.travel * (m_cfg.vehicle == VehicleKind::Car ? 0.30 : 0.27);
        // With a travel of 0.16 and a sag of 0.0432 this gives about 15.07 rad/s. Omega squared
        // times the sag is then gravity again, so the spring just carries the body at rest.
        w.omega = std::sqrt(kG / w.sag); // static equilibrium at the sag
        w.zeta = m_cfg.vehicle == VehicleKind::Car ? 0.45 : 0.35;
    }
    // Bike: 0 front, 1 rear. Quad: 0, 1 front left/right, 2 rear. Car: 0, 1 front, 2, 3 rear.
    const bool bike = m_cfg.vehicle == VehicleKind::Bike;
    // step() tells front from rear by an offset of exactly 0.0, so a front wheel must keep that
    // value. Rear wheels are negative, as they trail the front by the wheelbase.
    const double offsets[4] = {0.0, bike ? -m_wheelbase : 0.0, -m_wheelbase, -m_wheelbase};
    for (int i = 0; i < 4; ++i)
        m_wheelOffset[i] = offsets[i];

    buildTrack();
    m_s = m_L - 25.0; // start just before the line, so the first lap starts after a few seconds
    // stepWheel divides the change in height by dt, so a wheel that started from height 0 could
    // get a jolt: 5 mm in 1 ms reads as 5 m/s.
    for (int i = 0; i < 4; ++i)
        m_wheels[i].lastRoad = road(m_s + m_wheelOffset[i]);
}

void Ride::buildTrack()
{
    // A generator of its own keeps the road independent of the run seed. The draws come in a fixed
    // order, so an added or moved draw changes the road from there on.
    Rng trk(m_cfg.trackSeed * 40503u + 3);
    const double p1 = trk.range(0, 2 * kPi), p2 = trk.range(0, 2 * kPi), p3 = trk.range(0, 2 * kPi);
    // A wobbly loop, rescaled to the wanted length and sampled every metre.
    const int dense = 20000;
    std::vector<double> xs(dense + 1), ys(dense + 1), len(dense + 1, 0.0);
    for (int j = 0; j <= dense; ++j) {
        const double th = 2 * kPi * j / dense;
        // The radius stays between 0.7 and 1.3 while the angle grows, so the loop cannot cross
        // itself. Whole waves, 3 and 5 per turn, make its ends meet.
        const double r = 1.0 + 0.22 * std::sin(3 * th + p1) + 0.08 * std::cos(5 * th + p2);
        xs[j] = r * std::cos(th);
        ys[j] = r * std::sin(th);
        if (j > 0)
            len[j] = len[j - 1] + std::hypot(xs[j] - xs[j - 1], ys[j] - ys[j - 1]);
    }
    const double scale = m_L / len[dense];
    const int L = static_cast<int>(m_L);
    m_track.resize(static_cast<size_t>(L) + 2); // points L and L + 1 repeat 0 and 1
    const double H = m_cfg.vehicle == VehicleKind::Car ? 12.0 : 25.0;
    int j = 0;
    for (int i = 0; i < L; ++i) {
        const double target = i / scale;
        while (j < dense - 1 && len[j + 1] < target)
            ++j;
        const double f = (target - len[j]) / std::max(1e-12, len[j + 1] - len[j]);
        TrackPoint &p = m_track[static_cast<size_t>(i)];
        p.x = (xs[j] + f * (xs[j + 1] - xs[j]) - xs[0]) * scale;
        p.y = (ys[j] + f * (ys[j + 1] - ys[j]) - ys[0]) * scale;
        p.heading = std::atan2(ys[j + 1] - ys[j], xs[j + 1] - xs[j]);
        const double th = 2 * kPi * i / m_L;
        p.alt = m_cfg.baseAltitudeM + H * std::cos(th + p3) + 4.0 * std::sin(4 * th);
        p.slope = (-H * std::sin(th + p3) * 2 * kPi / m_L + 16.0 * kPi / m_L * std::cos(4 * th));
    }
    // Curvature, smoothed over +-5 m around the loop.
    std::vector<double> raw(static_cast<size_t>(L), 0.0);
    for (int i = 0; i < L; ++i)
        raw[static_cast<size_t>(i)] = wrapAngle(m_track[static_cast<size_t>((i + 1) % L)].heading
                                                - m_track[static_cast<size_t>(i)].heading);
    for (int i = 0; i < L; ++i) {
        double sum = 0;
        for (int k = -5; k <= 5; ++k)
            sum += raw[static_cast<size_t>(((i + k) % L + L) % L)];
        m_track[static_cast<size_t>(i)].curvature = sum / 11.0;
    }
    // The copies must follow the smoothing so that they carry the curvature. trackAt reads point i
    // + 1, and a tiny negative position can round up to L itself, which needs point L + 1.
    m_track[static_cast<size_t>(L)] = m_track[0];
    m_track[static_cast<size_t>(L) + 1] = m_track[1];

    // Tight corners the rider brakes for, spread around the loop.
    const int corners = m_cfg.vehicle == VehicleKind::Car ? 5 : m_cfg.vehicle == VehicleKind::Quad ? 4 : 6;
    const double cornerSpeed = m_cfg.vehicle == VehicleKind::Car ? 15.0 : m_cfg.vehicle == VehicleKind::Quad ? 6.0 : 4.5;
    // Each corner starts near the middle of an equal share of the loop. With 1200 m and 6 corners
    // a share is 200 m, so the first starts between 80 and 120 m. Braces evaluate left to right,
    // which fixes the order of the three draws.
    for (int c = 0; c < corners; ++c)
        m_corners.push_back({m_L * (c + 0.5) / corners + trk.range(-0.1, 0.1) * m_L / corners,
                             trk.range(12, 25), cornerSpeed * m_cfg.paceFactor * trk.range(0.85, 1.2)});

    // Road profile: kickers first, then bumps and holes that keep clear of them.
    std::vector<Bump> kickers;
    if (m_cfg.vehicle != VehicleKind::Car) {
        const double at[3] = {0.22, 0.48, 0.76};
        const int count = m_cfg.vehicle == VehicleKind::Bike ? 3 : 2;
        for (int k = 0; k < count; ++k)
            kickers.push_back({m_L * at[k] + trk.range(-20, 20), 1.6, trk.range(0.40, 0.60), true});
    }
    const double hScale = m_cfg.vehicle == VehicleKind::Car ? 0.35 : 1.0;
    // Fine texture everywhere, so the suspensions are never quite still while rolling.
    m_roughAmp = 0.004 * hScale;
    // Wavelengths that fit the loop a whole number of times, so the texture closes on itself.
    const double wavelengths[3] = {0.9, 2.3, 4.7};
    for (int i = 0; i < 3; ++i) {
        m_roughPhase[i] = trk.range(0, 2 * kPi);
        // With 1200 m and a wavelength of 2.3 m, 521.7 waves are rounded to 522, each 2.299 m
        // long. The loop is at least 50 m, so the rounded count cannot be 0.
        m_roughK[i] = 2 * kPi / (m_L / std::round(m_L / wavelengths[i]));
    }
    double s = 10;
    while (s < m_L - 12) {
        bool clear = true;
        for (const Bump &k : kickers)
            if (s > k.s - 8 && s < k.s + 30)
                clear = false;
        if (clear) {
            double h = trk.range(0.008, 0.07) * hScale;
            if (trk.uniform() < 0.2)
                h = -0.6 * h; // holes and compressions
            m_bumps.push_back({s, trk.range(0.25, 1.2), h, false});
        }
        // The smallest gap, 1.5 m, exceeds the widest bump, 1.2 m, so these bumps do not overlap.
        // bumpAt depends on that, as it looks at a single bump.
        s += trk.range(1.5, 7.0);
    }
    m_bumps.insert(m_bumps.end(), kickers.begin(), kickers.end());
    // bumpAt uses a binary search, which needs the starts in ascending order.
    std::sort(m_bumps.begin(), m_bumps.end(), [](const Bump &a, const Bump &b) { return a.s < b.s; });
}

double Ride::road(double s) const
{
    s = std::fmod(s, m_L);
    if (s < 0)
        s += m_L;
    const double rough = m_roughAmp
        * (0.5 * std::sin(m_roughK[0] * s + m_roughPhase[0]) + 0.3 * std::sin(m_roughK[1] * s + m_roughPhase[1])
           + 0.2 * std::sin(m_roughK[2] * s + m_roughPhase[2]));
    return rough + bumpAt(s);
}

double Ride::bumpAt(double s) const
{
    auto it = std::upper_bound(m_bumps.begin(), m_bumps.end(), s,
                               [](double v, const Bump &b) { return v < b.s; });
    if (it == m_bumps.begin())
        return 0.0;
    const Bump &b = *(it - 1);
    const double u = s - b.s;
    if (u >= b.width)
        return 0.0;
    if (b.kicker)
        return b.height * u / b.width;
    return b.height * 0.5 * (1.0 - std::cos(2 * kPi * u / b.width));
}

Ride::TrackPoint Ride::trackAt(double s) const
{
    s = std::fmod(s, m_L);
    if (s < 0)
        s += m_L;
    const int i = static_cast<int>(s);
    const double f = s - i;
    const TrackPoint &a = m_track[static_cast<size_t>(i)];
    const TrackPoint &b = m_track[static_cast<size_t>(i + 1)];
    TrackPoint p;
    p.x = a.x + f * (b.x - a.x);
    p.y = a.y + f * (b.y - a.y);
    p.alt = a.alt + f * (b.alt - a.alt);
    p.heading = a.heading + f * wrapAngle(b.heading - a.heading);
    p.curvature = a.curvature + f * (b.curvature - a.curvature);
    p.slope = a.slope + f * (b.slope - a.slope);
    return p;
}

// Takes a cruise speed with slow waves in it, then lowers it to the tightest limit that applies. s
// may run past the end of the loop, as step() also asks for a point ahead: the waves make whole
// cycles per loop, and the corner test uses the folded u.
double Ride::targetSpeed(double s) const
{
    const TrackPoint p = trackAt(s);
    const double th = 2 * kPi * s / m_L;
    const double phase = 0.7 * m_cfg.runSeed;
    double v = m_cruise * (0.85 + 0.15 * std::cos(5 * th)) * (1.0 + 0.03 * std::sin(7 * th + phase));
    v *= clampd(1.0 - 4.0 * p.slope, 0.6, 1.3); // faster downhill, slower uphill
    double u = std::fmod(s, m_L);
    if (u < 0)
        u += m_L;
    for (const Corner &c : m_corners)
        if (u >= c.s && u < c.s + c.length)
            v = std::min(v, c.vmax);
    // Solves v * v * k = m_latMax for v. On a 20 m radius k is 0.05, and a limit of 6 allows 10.95
    // m/s. The threshold keeps straight track from dividing by 0.
    const double k = std::fabs(p.curvature);
    if (k > 1e-6)
        v = std::min(v, std::sqrt(m_latMax / k));
    return v;
}

// Heights are measured from rest, so zb equal to rw means a compression equal to the sag. The step
// first decides whether the wheel touches the road, then handles the stop, and last moves the body
// with the forces found.
void Ride::stepWheel(Wheel &w, double rw, double dt)
{
    const double vRoad = (rw - w.lastRoad) / dt;
    w.lastRoad = rw;
    const double hanging = w.zb - w.sag; // wheel position with the suspension topped out
    double zw, vw, c;
    if (rw >= hanging) {
        zw = rw;
        vw = vRoad;
        c = w.sag + rw - w.zb;
        w.airborne = false;
    } else {
        zw = hanging;
        vw = w.vb;
        c = 0;
        w.airborne = true;
    }
    // Places the body where the compression is exactly the travel. From here it may not sink
    // faster than the wheel, or it would press through the stop again in the next step.
    if (c > w.travel) { // bottom-out: the stop carries the body
        c = w.travel;
        w.zb = zw + w.sag - w.travel;
        if (w.vb < vw)
            w.vb = vw;
    }
    double ab = -kG;
    if (c > 0)
        ab += w.omega * w.omega * c + 2 * w.zeta * w.omega * (vw - w.vb);
    // The new speed moves the body in the same step. In the reverse order the old speed would be
    // used, which feeds energy into the swing of a spring.
    w.vb += ab * dt;
    w.zb += w.vb * dt;
    w.aw = (vw - w.vw) / dt;
    w.vw = vw;
    w.zw = zw;
    w.ab = ab;
    w.compression = c;
}

// The returned frame is a member that the next call overwrites, so copy what must outlive it. GPS
// values stay in it between fixes.
const RideFrame &Ride::step()
{
    ++m_index;
    const double dt = 1.0 / m_cfg.rateHz;
    const double t = static_cast<double>(m_index) * dt;
    RideFrame &f = m_frame;
    f.timeS = t;

    // Speed: follow the track's target (looking ahead for corners), standing at both ends.
    double vt = 0;
    // The look-ahead covers 1.5 s of travel, and at least 4.5 m, so braking begins before a corner
    // is reached. With 2 s of standing at the start and 5 s at the end, a run shorter than 7 s
    // never moves.
    if (t >= 2.0 && t <= m_cfg.durationS - 5.0)
        vt = std::min(targetSpeed(m_s), targetSpeed(m_s + std::max(m_v, 3.0) * 1.5));
    double a = vt > m_v ? std::min(m_accMax, (vt - m_v) * 1.2) : -std::min(m_brakeMax, (m_v - vt) * 2.5);
    if (m_v <= 0 && a < 0)
        a = 0;
    m_v = std::max(0.0, m_v + a * dt);
    if (vt == 0 && m_v < 0.3)
        m_v = 0; // rolling to a stop, not creeping towards it
    m_acc = a;
    m_s += m_v * dt;
    if (m_s >= m_L) {
        m_s -= m_L;
        ++m_lapCount;
        m_triggerLeft = std::max(3, static_cast<int>(std::lround(0.05 * m_cfg.rateHz)));
    }

    const TrackPoint tp = trackAt(m_s);
    const double aLat = m_v * m_v * tp.curvature;

    // Suspensions.
    for (int i = 0; i < m_suspCount; ++i) {
        double sw = m_s + m_wheelOffset[i];
        if (m_trackWidth > 0 && (i == 1 || i == 3))
            sw += 0.7; // right wheels meet the bumps at other places than the left ones
        stepWheel(m_wheels[i], road(sw), dt);
    }
    for (int i = 0; i < 4; ++i) {
        const bool front = m_wheelOffset[i] == 0.0;
        double c = i < m_suspCount ? m_wheels[i].compression : 0.0;
        // An airborne wheel carries no load to shift. The change goes into a local copy, so the
        // spring model does not feel it; braking at the bike's limit of 6 adds 0.048 m at the
        // front.
        if (i < m_suspCount && !m_wheels[i].airborne) {
            // Load transfer: dive under braking, squat under power, roll in corners.
            c += front ? -0.008 * a : 0.005 * a;
            if (m_trackWidth > 0)
                c += (i == 0 || i == 2) ? 0.004 * aLat : -0.004 * aLat;
            c = clampd(c, 0.0, m_wheels[i].travel);
        }
        // Wheel travel becomes stroke at the sensor and then counts, with 3600 for the sensor's
        // full length. At a leverage of 1, 43.2 mm on a 200 mm sensor lies 778 counts above the
        // zero.
        const double strokeMm = c / m_cfg.leverage[i] * 1000.0;
        f.susp[i] = std::lround(clampd(m_cfg.suspZero[i] + strokeMm / m_cfg.sensorLengthMm[i] * 3600.0
                                           + m_rng.noise(2.0), 0, 4095));
    }

    // Brakes follow the deceleration that the rider asks for.
    const double level = a < -0.2 ? std::min(1.0, -a / m_brakeMax) : 0.0;
    const double brakeShare[4] = {1.0, 0.75, 0.6, 0.6};
    for (int i = 0; i < 4; ++i) {
        f.brakePull[i] = level * brakeShare[i];
        f.brake[i] = std::lround(clampd(m_cfg.brakeRest[i] + f.brakePull[i] * 3200.0 + m_rng.noise(3.0), 0, 4095));
    }

    // Wheel pulses: one per revolution, a few milliseconds wide.
    const double circ = kPi * m_cfg.wheelDiameterM;
    const int width = std::max(3, static_cast<int>(std::lround(0.006 * m_cfg.rateHz)));
    for (int i = 0; i < 2; ++i) {
        // Compares the whole revolutions before and after the move; a new one starts a pulse.
        // Unlike m_s, m_distance is not cut back at the start line, so the pulses keep their
        // spacing from lap to lap.
        const double before = std::floor(m_distance[i] / circ);
        m_distance[i] += m_v * dt;
        if (std::floor(m_distance[i] / circ) > before)
            m_pulseLeft[i] = width;
        if (m_pulseLeft[i] > 0) {
            f.wheel[i] = std::lround(3000 + m_rng.noise(40));
            --m_pulseLeft[i];
        } else {
            f.wheel[i] = std::lround(40 + m_rng.noise(15));
        }
    }

    // IMU: body accelerations of the wheels' quarter models and the turn.
    double abSum = 0, awSum = 0;
    for (int i = 0; i < m_suspCount; ++i) {
        abSum += m_wheels[i].ab;
        awSum += clampd(m_wheels[i].aw, -30 * kG, 30 * kG);
    }
    // At rest ab is 0 and the axis reads 1 g; in free fall ab is minus one g and the reading is
    // close to 0. The clamp above limits the spike from a sudden step in the road.
    const double az = 1.0 + abSum / m_suspCount / kG + 0.05 * awSum / m_suspCount / kG;
    const double ax = a / kG;
    const double ay = m_cfg.vehicle == VehicleKind::Bike ? 0.15 * aLat / kG : aLat / kG;
    const int rear = m_cfg.vehicle == VehicleKind::Bike ? 1 : 2;
    // Half the difference of the two quarter models: the frame is stiffer than they are.
    const double pitch = 0.5 * (m_wheels[0].vb - m_wheels[rear].vb) / m_wheelbase * 180.0 / kPi;
    const double lean = m_cfg.vehicle == VehicleKind::Bike ? std::atan(aLat / kG) : 0.02 * aLat / kG;
    const double roll = (lean - m_lean) / dt * 180.0 / kPi;
    m_lean = lean;
    const double yaw = m_v * tp.curvature * 180.0 / kPi;
    f.accG[0] = ax + m_rng.noise(0.02);
    f.accG[1] = ay + m_rng.noise(0.02);
    f.accG[2] = az + m_rng.noise(0.02);
    f.gyroDps[0] = roll + m_rng.noise(0.5);
    f.gyroDps[1] = pitch + m_rng.noise(0.5);
    f.gyroDps[2] = yaw + m_rng.noise(0.5);
    for (int i = 0; i < 3; ++i) {
        f.imu[i] = std::lround(clampd(f.accG[i] * m_cfg.accLsbPerG, -32768, 32767));
        f.imu[3 + i] = std::lround(clampd(f.gyroDps[i] * m_cfg.gyroLsbPerDps, -32768, 32767));
    }
    f.extAcc[0] = std::lround(clampd(2048 + 20.0 * clampd(m_wheels[0].aw, -100 * kG, 100 * kG) / kG, 0, 4095));
    f.extAcc[1] = std::lround(clampd(2048 + 20.0 * clampd(m_wheels[rear].aw, -100 * kG, 100 * kG) / kG, 0, 4095));
    f.extAcc[2] = std::lround(clampd(2048 + 20.0 * (az - 1.0), 0, 4095));
    f.steering = std::lround(clampd(2048 + 15.0 * std::atan(m_wheelbase * tp.curvature) * 180.0 / kPi, 0, 4095));

    // GPS at the receiver's rate.
    m_gpsHoldS -= dt;
    if (m_index == 0 || m_gpsHoldS <= 0) {
        // Adding the period, rather than setting it, carries over the part of a sample by which a
        // fix came late, so the mean rate holds. A period shorter than one sample gives a fix per
        // sample.
        m_gpsHoldS += m_gpsPeriodS;
        if (m_gpsHoldS <= 0)
            m_gpsHoldS = m_gpsPeriodS;
        const double cosLat = std::cos(m_cfg.startLatDeg * kPi / 180.0);
        f.latDeg = m_cfg.startLatDeg + (tp.y + m_rng.noise(0.3)) / kMetresPerDegLat;
        f.lonDeg = m_cfg.startLonDeg + (tp.x + m_rng.noise(0.3)) / (kMetresPerDegLat * cosLat);
        f.altitudeM = tp.alt + m_rng.noise(0.2);
        f.gpsKmh = std::max(0.0, m_v * 3.6 + (m_v > 0 ? m_rng.noise(0.3) : 0.0));
    }
    f.wheelKmh = m_v * 3.6;
    f.moving = m_v > 0.5;

    // External trigger: a short pulse at each crossing of the start line.
    if (m_triggerLeft > 0) {
        f.trigger = 100;
        --m_triggerLeft;
    } else {
        f.trigger = 0;
    }

    // Rider effort: pedalling power, cadence and heart rate (none in a car).
    if (m_cfg.vehicle == VehicleKind::Car) {
        f.power = 0;
        f.cadence = 0;
        m_hr += (95 - m_hr) * dt / 20.0;
    } else {
        // At a steady 9 m/s on the flat the cubic term alone gives 219. Braking sets the result to
        // 0, and so does the clamp where a descent makes it negative.
        double p = 85.0 * m_v * (a + kG * tp.slope) + 0.3 * m_v * m_v * m_v;
        if (level > 0)
            p = 0;
        p = clampd(p, 0, 950);
        f.power = std::lround(p);
        f.cadence = p > 30 ? std::lround(72 + 20 * std::min(1.0, p / 500.0)) : 0;
        const double target = 85 + 0.07 * p + (f.moving ? 30 : 0);
        m_hr += (target - m_hr) * dt / 15.0;
    }
    f.heartRate = std::lround(clampd(m_hr, 40, 220));

    f.tyreBar[0] = 1.80 + 0.4 * m_wheels[0].compression / m_wheels[0].travel + m_rng.noise(0.005);
    f.tyreBar[1] = 2.00 + 0.4 * m_wheels[rear].compression / m_wheels[rear].travel + m_rng.noise(0.005);
    return f;
}

} // namespace jolgen
