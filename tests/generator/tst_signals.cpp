// Signals: the synthetic formulas, and a ride whose channels agree with each other.

#include "genscan.h"

#include <QtTest>

#include <cmath>
#include <cstring>

namespace {

constexpr double kPi = 3.14159265358979323846;

// All records of a spec, decoded by the sequence (the byte layout is checked elsewhere).
struct Series
{
    QVector<QVector<double>> field; // field[k][i]
    QVector<jolgen::Field> fields;
    // A linear search, which is cheap because a record has few fields; look a column up once
    // before a loop where that matters.
    int index(const QString &name) const
    {
        for (int k = 0; k < fields.size(); ++k)
            if (fields[k].name == name)
                return k;
        // Returned for a name that the kind does not have. The operator below uses the index
        // unchecked, so its caller must ask for an existing field.
        return -1;
    }
    // Gives a reference into the series, which must outlive it.
    const QVector<double> &operator[](const QString &name) const { return field[index(name)]; }
};

// Runs the sequence once from start to end and turns it into columns, so a test can go through one
// channel over time. Index i is the same moment in each column.
Series series(const jolgen::RunSpec &s)
{
    Series out;
    jolgen::SampleSource src(s);
    out.fields = src.fields();
    out.field.resize(out.fields.size());
    for (auto &f : out.field)
        f.reserve(static_cast<int>(s.samples));
    // next() both moves on and reports the end, so a run without samples leaves the columns empty.
    while (src.next())
        for (int k = 0; k < out.fields.size(); ++k)
            out.field[k].append(src.value(k));
    return out;
}

// Counts 1000 samples per second. A test that changes rateHz afterwards has to set the number of
// samples as well, or the ride lasts a different time.
jolgen::RunSpec ride(const QString &kind, double seconds)
{
    jolgen::RunSpec s = genscan::kind(kind, static_cast<qint64>(seconds * 1000));
    s.signal = jolgen::Signal::Ride;
    return s;
}

// Treats the ground as flat, which is accurate enough over the few kilometres of a loop. Meridians
// draw together with latitude: at 46.1 degrees a degree of longitude is about 77 km, against 111
// km for latitude.
double metres(double lat1, double lon1, double lat2, double lon2)
{
    const double dy = (lat2 - lat1) * 111320.0;
    const double dx = (lon2 - lon1) * 111320.0 * std::cos(lat1 * kPi / 180.0);
    return std::hypot(dx, dy);
}

} // namespace

// The formulas are checked against exact numbers, the rides by relations that must hold between
// channels, such as pulses against distance or braking against deceleration. The limits leave room
// for noise, so a ride can be tuned without rewriting the tests.
class TstSignals : public QObject
{
    Q_OBJECT

private slots:
    void synthetic_data();
    void synthetic();
    void deterministic();
    void rideValuesInRange_data();
    void rideValuesInRange();
    void bikeRide();
    void sameTrackTwice();
    void carRide();
    void timingDeviceLaps();
    void customerPackets();
    void customerRidePackets();
};

void TstSignals::synthetic_data()
{
    QTest::addColumn<QString>("signal");
    QTest::addColumn<double>("value");  // constant value, NaN for none
    QTest::addColumn<int>("field");     // k
    QTest::addColumn<int>("sample");
    QTest::addColumn<double>("expected");
    // NaN stands for "no constant given", because any ordinary number, zero included, is a valid
    // constant.
    const double nan = qQNaN();
    // Field 1 at sample 17 holds 1000 * 1 + 17.
    QTest::newRow("ramp CH1") << "ramp" << nan << 1 << 17 << 1017.0;
    QTest::newRow("ramp gpsSpeed float") << "ramp" << nan << 18 << 17 << 18017.0;
    QTest::newRow("ramp accX") << "ramp" << nan << 9 << 0 << 9000.0;
    QTest::newRow("constant per field") << "constant" << nan << 5 << 300 << 5000.0;
    QTest::newRow("constant value") << "constant" << 77.0 << 5 << 300 << 77.0;
    // The field takes 16 bits unsigned, so -1 wraps to 65535. value() therefore returns what the
    // file would hold and not what was asked for.
    QTest::newRow("constant negative into u16") << "constant" << -1.0 << 2 << 3 << 65535.0;
    // The sine swings 500 around 1000 * k with a period of 1000 samples, so field 3 peaks at 3500
    // a quarter of the way through.
    QTest::newRow("sine crest") << "sine" << nan << 3 << 250 << 3500.0;
    QTest::newRow("sine trough") << "sine" << nan << 3 << 750 << 2500.0;
    QTest::newRow("sine zero") << "sine" << nan << 3 << 500 << 3000.0;
    QTest::newRow("steps low") << "steps" << nan << 4 << 499 << 4000.0;
    // Samples 0 to 499 of a period are low and 500 to 999 are high; this row and the one above sit
    // on either side of the edge.
    QTest::newRow("steps high") << "steps" << nan << 4 << 500 << 4500.0;
    QTest::newRow("steps next period") << "steps" << nan << 4 << 1000 << 4000.0;
    // Sample 2009 is the last one inside a pulse and 2010 is already back at the base of 2000.
    QTest::newRow("pulses on") << "pulses" << nan << 2 << 2009 << 2500.0;
    QTest::newRow("pulses off") << "pulses" << nan << 2 << 2010 << 2000.0;
}

void TstSignals::synthetic()
{
    QFETCH(QString, signal);
    QFETCH(double, value);
    QFETCH(int, field);
    QFETCH(int, sample);
    QFETCH(double, expected);
    // One sample more than the index, because counting starts at 0 and the wanted sample has to
    // exist.
    jolgen::RunSpec s = genscan::kind(QStringLiteral("v3-mtb"), sample + 1);
    QVERIFY(jolgen::parseSignal(signal, &s.signal));
    s.constantValue = value;
    jolgen::SampleSource src(s);
    // next() moves before the index is compared, so sample 0 is reached by the first call. The
    // check after the loop catches a sequence that ended too early.
    while (src.next() && src.index() < sample) {
    }
    QCOMPARE(src.index(), qint64(sample));
    QCOMPARE(src.value(field), expected);
}

void TstSignals::deterministic()
{
    const jolgen::RunSpec s = ride(QStringLiteral("pro8"), 5);
    // Two separate calls must give the same bytes; a clock or a generator state kept between calls
    // would break this, and with it the tests that replay a file's sequence.
    QCOMPARE(jolgen::generate(s), jolgen::generate(s));
    jolgen::RunSpec other = s;
    // Only the seed differs, so any difference in the bytes comes from it.
    other.runSeed = 9;
    QVERIFY(jolgen::generate(other) != jolgen::generate(s));
}

void TstSignals::rideValuesInRange_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("rate");
    for (const jolgen::KindInfo &k : jolgen::kinds()) {
        if (k.hostile)
            continue;
        QTest::newRow(qPrintable(k.name)) << k.name << 1000;
    }
    // At 500 Hz the steps between samples are twice as long, which tests that the ride depends on
    // time and not on the sample count.
    QTest::newRow("v3-mtb 500 Hz") << "v3-mtb" << 500;
    QTest::newRow("v2-mtb-fw20 500 Hz") << "v2-mtb-fw20" << 500;
}

// A ride fills every kind with values of its sensors' ranges: nothing wraps around a field.
void TstSignals::rideValuesInRange()
{
    QFETCH(QString, kind);
    QFETCH(int, rate);
    jolgen::RunSpec s = ride(kind, 30);
    s.rateHz = rate;
    // ride() assumed 1000 Hz. Setting the number again keeps the run at 30 seconds, 15000 samples
    // at 500 Hz.
    s.samples = 30 * rate;
    const Series d = series(s);
    // Field 0 is the time, which keeps growing and has no sensor range.
    for (int k = 1; k < d.fields.size(); ++k) {
        const QString name = d.fields[k].name;
        const QVector<double> &v = d.field[k];
        const double lo = *std::min_element(v.begin(), v.end());
        const double hi = *std::max_element(v.begin(), v.end());
        const QString where = QStringLiteral("%1: %2 .. %3").arg(name).arg(lo).arg(hi);
        if (name.startsWith(QLatin1String("CH")) || name.startsWith(QLatin1String("susp"))
            || name.startsWith(QLatin1String("brake")) || name.startsWith(QLatin1String("speed"))
            || name == QLatin1String("unused24")) {
            // The sensor inputs are 12-bit, so 4095 is the highest count. A value that had wrapped
            // below zero would show up as one near 65535.
            QVERIFY2(lo >= 0 && hi <= 4095, qPrintable(where));
        } else if (name.startsWith(QLatin1String("acc"))) {
            QVERIFY2(lo > -16 * 2048 && hi < 16 * 2048, qPrintable(where));
        } else if (name == QLatin1String("latitude") || name == QLatin1String("longitude")) {
            // The type tells the unit of a coordinate: floats are plain degrees, integers degrees
            // times ten million.
            const double scale = d.fields[k].type == jolgen::FieldType::F32 ? 1.0 : 1e7;
            const double centre = name == QLatin1String("latitude") ? 46.103 : 7.221;
            QVERIFY2(qAbs(lo / scale - centre) < 0.05 && qAbs(hi / scale - centre) < 0.05, qPrintable(where));
        } else if (name == QLatin1String("altitude")) {
            QVERIFY2(lo > 1350 && hi < 1550, qPrintable(where));
        } else if (name == QLatin1String("gpsSpeed") || name == QLatin1String("wheelSpeed")) {
            QVERIFY2(lo >= 0 && hi < 200, qPrintable(where));
        } else if (name == QLatin1String("heartRate")) {
            QVERIFY2(lo >= 40 && hi <= 220, qPrintable(where));
        } else if (name == QLatin1String("power") || name == QLatin1String("cadence")) {
            QVERIFY2(lo >= 0 && hi <= 1000, qPrintable(where));
        } else if (name == QLatin1String("trigger")) {
            QVERIFY2(lo == 0 && hi <= 100, qPrintable(where));
        }
    }
}

// Three minutes on the bike loop: every channel tells the same story.
void TstSignals::bikeRide()
{
    const jolgen::RunSpec s = ride(QStringLiteral("v3-mtb"), 180);
    const Series d = series(s);
    const QVector<double> &fork = d[QStringLiteral("CH1")];
    const QVector<double> &shock = d[QStringLiteral("CH2")];
    const QVector<double> &pulses = d[QStringLiteral("CH3")];
    const QVector<double> &brake = d[QStringLiteral("CH4")];
    const QVector<double> &accZ = d[QStringLiteral("accZ")];
    const QVector<double> &accX = d[QStringLiteral("accX")];
    const QVector<double> &gps = d[QStringLiteral("gpsSpeed")];
    const QVector<double> &alt = d[QStringLiteral("altitude")];
    const int n = fork.size();
    // 0.488 thousandths of a g per count make about 2049 counts for 1 g; the acceleration limits
    // below are multiples of this.
    const double lsbPerG = 1000.0 / 0.488; // the V3 unit's IMU

    // Suspensions: resting at the sag, using the travel, bottoming out, never beyond the converter.
    const double forkFull = 401 + 160.0 / 200.0 * 3600.0;
    // Full fork travel is 160 mm of a 200 mm sensor, 2880 of 3600 counts above the zero at 401, so
    // the fork bottoms out at 3281. Samples within 10 counts of that are counted.
    int forkBottom = 0;
    double forkMin = 1e9, forkMax = 0;
    for (double v : fork) {
        forkMin = qMin(forkMin, v);
        forkMax = qMax(forkMax, v);
        forkBottom += v > forkFull - 10;
    }
    QVERIFY2(forkMin >= 395 && forkMax <= forkFull + 5, qPrintable(QStringLiteral("%1 %2").arg(forkMin).arg(forkMax)));
    QVERIFY(forkBottom > 0);
    const double forkSag = fork[1000]; // standing still
    // One second in, the bike has not set off, so the fork shows its static sag: between 20 and 35
    // percent of the travel, or counts 977 to 1409.
    QVERIFY2(forkSag > 401 + 0.2 * 2880 && forkSag < 401 + 0.35 * 2880, qPrintable(QString::number(forkSag)));
    // The shock has 65 mm on a 75 mm sensor, 3120 counts, so it must get past 402 + 2496 = 2898.
    QVERIFY(*std::max_element(shock.begin(), shock.end()) > 402 + 0.8 * (65.0 / 75.0 * 3600.0));

    // Jumps: a stretch of free fall (near 0 g) with both suspensions topped out, then a landing.
    int jumps = 0;
    // There is no step in the loop header, because the body moves on either by one sample or past
    // a whole stretch of free fall, so that each flight is counted once.
    for (int i = 0; i < n;) {
        if (accZ[i] < 0.3 * lsbPerG) {
            int j = i;
            while (j < n && accZ[j] < 0.3 * lsbPerG)
                ++j;
            // More than 200 samples are over 0.2 seconds in the air; shorter dips come from bumps
            // and are passed over.
            if (j - i > 200) {
                ++jumps;
                // Halfway through the flight the fork is unloaded and must be within 30 counts of
                // fully extended.
                QVERIFY(fork[(i + j) / 2] < 401 + 30);
                double landing = 0;
                // The impact is looked for in the 300 ms after touchdown, or up to the end of the
                // ride if that comes first.
                for (int k = j; k < qMin(n, j + 300); ++k)
                    landing = qMax(landing, accZ[k]);
                QVERIFY2(landing > 2.0 * lsbPerG, qPrintable(QString::number(landing / lsbPerG)));
            }
            i = j;
        } else {
            ++i;
        }
    }
    QVERIFY2(jumps >= 1, qPrintable(QString::number(jumps)));
    double zMean = 0;
    for (double v : accZ)
        zMean += v / n;
    // The bike starts and ends at rest, so the pushes and falls of the ride cancel out and the
    // mean has to be gravity, 1 g within 5 percent.
    QVERIFY2(qAbs(zMean / lsbPerG - 1.0) < 0.05, qPrintable(QString::number(zMean / lsbPerG)));

    // Braking: the brake switch (the header's DIGITAL mode) reads low while applied, which is
    // now and then, while the speed falls and the IMU sees the deceleration.
    int braking = 0, agreeing = 0, checked = 0;
    // Every 50th sample is looked at, and the loop stops early enough for the speed 300 ms later
    // to exist.
    for (int i = 0; i + 300 < n; i += 50) {
        ++checked;
        // The switch sits at either 200 or 3900 counts, so any threshold well between them
        // separates applied from released.
        if (brake[i] <= 1250) {
            ++braking;
            // Speed is compared 300 ms ahead, since a single millisecond would hardly change it.
            // Both signs of braking must show before the sample counts as agreeing.
            agreeing += gps[i + 300] < gps[i] && accX[i] < -0.1 * lsbPerG;
        }
    }
    QVERIFY2(braking > 20 && braking < checked / 2, qPrintable(QStringLiteral("%1 of %2").arg(braking).arg(checked)));
    // Ten percent may disagree, for instance where a brake is let go within the 300 ms.
    QVERIFY2(agreeing > 0.9 * braking, qPrintable(QStringLiteral("%1 of %2").arg(agreeing).arg(braking)));

    // Wheel pulses: one per revolution of the 29-inch wheel over the distance the GPS rode.
    int count = 0;
    double distance = 0;
    for (int i = 1; i < n; ++i) {
        // Only the rising edge is counted, so a pulse that lasts several samples is one
        // revolution.
        count += pulses[i] >= 200 && pulses[i - 1] < 200;
        // Turns km/h into metres per millisecond sample: 36 km/h is 10 m/s and adds 0.01 m.
        distance += gps[i] / 3.6 / 1000.0;
    }
    const double revolutions = distance / (kPi * 0.74);
    // The wheel is 0.74 m across and rolls about 2.32 m per turn, so 900 m are some 387 turns. The
    // allowance of 3 percent plus 3 is then between 14 and 15 pulses.
    QVERIFY2(qAbs(count - revolutions) < 0.03 * revolutions + 3,
             qPrintable(QStringLiteral("%1 pulses, %2 revolutions").arg(count).arg(revolutions)));
    QVERIFY2(distance > 900, qPrintable(QString::number(distance)));

    // Standing at both ends, altitude varies along the loop.
    QCOMPARE(gps.first(), 0.0);
    QCOMPARE(gps.last(), 0.0);
    QVERIFY(*std::max_element(gps.begin(), gps.end()) > 30);
    QVERIFY(*std::max_element(alt.begin(), alt.end()) - *std::min_element(alt.begin(), alt.end()) > 20);
}

void TstSignals::sameTrackTwice()
{
    jolgen::RunSpec a = ride(QStringLiteral("v3-mtb"), 120);
    a.trackLengthM = 600; // both runs go round more than once
    // Copied after the track length is set, so both runs ride the same loop and differ in seed and
    // pace only.
    jolgen::RunSpec b = a;
    b.runSeed = 2;
    b.paceFactor = 1.05;
    const Series da = series(a);
    const Series db = series(b);
    const QVector<double> &latA = da[QStringLiteral("latitude")];
    const QVector<double> &lonA = da[QStringLiteral("longitude")];
    const QVector<double> &latB = db[QStringLiteral("latitude")];
    const QVector<double> &lonB = db[QStringLiteral("longitude")];
    // Makes sure that the two runs really differ, as the nearness test below would pass trivially
    // for identical ones.
    QVERIFY(latA != latB);
    // Every position of the second run lies on the first run's track.
    int near = 0, total = 0;
    for (int i = 0; i < latB.size(); i += 1000) {
        double best = 1e9;
        // The first run is searched in steps of 50 ms. At 30 km/h that is about 0.4 m, so the step
        // adds little to the 8 m limit.
        for (int j = 0; j < latA.size(); j += 50)
            best = qMin(best, metres(latA[j] / 1e7, lonA[j] / 1e7, latB[i] / 1e7, lonB[i] / 1e7));
        ++total;
        near += best < 8.0;
    }
    // One position in twenty may lie further away, which leaves room for position noise.
    QVERIFY2(near >= 0.95 * total, qPrintable(QStringLiteral("%1 of %2").arg(near).arg(total)));
}

void TstSignals::carRide()
{
    const jolgen::RunSpec s = ride(QStringLiteral("v3-car"), 90);
    const Series d = series(s);
    for (int ch = 1; ch <= 4; ++ch) {
        const QVector<double> &v = d[QStringLiteral("CH%1").arg(ch)];
        const double hi = *std::max_element(v.begin(), v.end());
        // Each corner must rise more than 300 counts above its own zero of 400 plus the channel
        // number, and stay within 12 bits.
        QVERIFY2(hi > 400 + ch + 300 && hi <= 4095, qPrintable(QString::number(hi)));
    }
    QVERIFY(*std::max_element(d[QStringLiteral("CH5")].begin(), d[QStringLiteral("CH5")].end()) == 0);
    // A car stays on the ground: bumps shake it, but it never falls freely for long.
    const QVector<double> &z = d[QStringLiteral("accZ")];
    // Keeps the length of the current stretch below half a g and the longest one so far. At 1000
    // Hz the limit of 30 samples is 30 ms, against the 200 ms that count as a jump for the bike.
    int run = 0, longest = 0;
    for (double v : z) {
        run = v < 0.5 * 1000.0 / 0.488 ? run + 1 : 0;
        longest = qMax(longest, run);
    }
    QVERIFY2(longest < 30, qPrintable(QString::number(longest)));
    // Cornering loads the outer wheels: left and right differ.
    double diff = 0;
    for (int i = 0; i < z.size(); ++i)
        diff = qMax(diff, qAbs(d[QStringLiteral("CH1")][i] - d[QStringLiteral("CH2")][i]));
    // The largest difference at any one moment is compared, because both sides can have similar
    // averages over a loop with turns either way.
    QVERIFY(diff > 100);
}

void TstSignals::timingDeviceLaps()
{
    jolgen::RunSpec s = ride(QStringLiteral("chr-v11"), 300);
    // A short track makes sure that five minutes hold several laps.
    s.trackLengthM = 500;
    const Series d = series(s);
    const QVector<double> &t = d[QStringLiteral("time")];
    const QVector<double> &trig = d[QStringLiteral("trigger")];
    const QVector<double> &lat = d[QStringLiteral("latitude")];
    const QVector<double> &lon = d[QStringLiteral("longitude")];
    const QVector<double> &wheel = d[QStringLiteral("wheelSpeed")];
    const QVector<double> &gps = d[QStringLiteral("gpsSpeed")];
    QVector<int> events;
    // An event is the step over 75, not each sample above it, so a pulse gives one event however
    // long it lasts.
    for (int i = 1; i < trig.size(); ++i)
        if (trig[i] > 75 && trig[i - 1] <= 75)
            events.append(i);
    // Three crossings are needed for at least two complete laps.
    QVERIFY2(events.size() >= 3, qPrintable(QString::number(events.size())));
    for (int e = 1; e < events.size(); ++e) {
        // The time column is in milliseconds, the lap limits are in seconds.
        const double lap = (t[events[e]] - t[events[e - 1]]) / 1000.0;
        QVERIFY2(lap > 30 && lap < 150, qPrintable(QString::number(lap)));
        // Each crossing happens at the start line.
        QVERIFY(metres(lat[events[0]] / 1e7, lon[events[0]] / 1e7, lat[events[e]] / 1e7, lon[events[e]] / 1e7) < 3.0);
    }
    // The trigger rests at 0 and pulses for about 50 ms.
    int high = 0;
    for (double v : trig)
        high += v > 75;
    // One sample per pulse may be missing or extra: for four crossings the total must lie between
    // 196 and 204.
    QVERIFY(qAbs(high - 50 * events.size()) <= events.size());
    // The wheel sensor and the GPS agree on the speed.
    for (int i = 5000; i < wheel.size(); i += 7000)
        QVERIFY2(qAbs(wheel[i] - gps[i]) < 2.0, qPrintable(QStringLiteral("%1 %2").arg(wheel[i]).arg(gps[i])));
    const QVector<double> &hr = d[QStringLiteral("heartRate")];
    // The limits are those of a living rider, the same as in the range test for each kind.
    QVERIFY(*std::min_element(hr.begin(), hr.end()) >= 40 && *std::max_element(hr.begin(), hr.end()) <= 220);
}

void TstSignals::customerPackets()
{
    // Ramp: pressure sensor p carries 1000 * p + n, IMU s axis a 1000 * (3 + 6 * s + a) + n.
    jolgen::RunSpec s = genscan::kind(QStringLiteral("calderun"), 2500);
    jolgen::WriteResult r;
    // 2500 samples are 2.5 seconds: two full seconds make two pressure packets per sensor, and 25
    // steps of 100 ms make 25 IMU packets per sensor.
    const QByteArray file = jolgen::generate(s, &r);
    QCOMPARE(r.pressurePackets, qint64(4)); // two sensors, one 121-sample packet a second
    QCOMPARE(r.imuPackets, qint64(50));     // two sensors, one 20-sample packet every 100 ms
    qint64 p = r.customerHeaderOffset + 128;
    // The customer header takes 128 bytes and each packet 250, so 54 packets must fill the file to
    // its last byte.
    QCOMPARE(qint64(file.size()), p + (r.pressurePackets + r.imuPackets) * 250);
    int pressure = 0, imu = 0;
    for (; p < file.size(); p += 250) {
        const QByteArray h = file.mid(static_cast<int>(p), 4);
        QCOMPARE(uchar(h[0]), uchar(0xFD));
        QCOMPARE(uchar(h[1]), uchar(0xFD));
        const qint64 body = p + 4;
        const std::int32_t time = static_cast<std::int32_t>(genscan::u32(file, body));
        // The third byte tells the packet type, 1 for pressure and 0 for IMU, and the fourth one
        // the sensor.
        if (h[2] == 1) {
            const int sensor = uchar(h[3]) == 11 ? 0 : 1;
            QCOMPARE(uchar(h[3]), uchar(sensor ? 12 : 11));
            // The sensors take turns, so packets 0 and 1 both start at sample 0, and packets 2 and
            // 3 at sample 121. The integer division has to come before the multiplication.
            const int n = (sensor ? pressure - 1 : pressure) / 2 * 121;
            QCOMPARE(genscan::u16(file, body + 4), std::uint16_t(1000 * (1 + sensor) + n));
            // The last of the 121 values, which proves that the packet is filled; with the marker
            // and time it ends exactly at byte 250.
            QCOMPARE(genscan::u16(file, body + 4 + 2 * 120), std::uint16_t(1000 * (1 + sensor) + n + 120));
            // The first packet is stamped 250 ms and the next one of the same sensor 1250 ms.
            QCOMPARE(time, 250 + n / 121 * 1000);
            ++pressure;
        } else {
            QCOMPARE(int(h[2]), 0);
            const int sensor = uchar(h[3]) == 21 ? 0 : 1;
            QCOMPARE(uchar(h[3]), uchar(sensor ? 22 : 21));
            // Again two sensors in turn, but 20 samples per packet: n goes 0, 0, 20, 20 and
            // reaches 480 in the last pair.
            const int n = (imu / 2) * 20;
            for (int a = 0; a < 6; ++a)
                QCOMPARE(static_cast<std::int16_t>(genscan::u16(file, body + 4 + 2 * a)),
                         std::int16_t(1000 * (3 + 6 * sensor + a) + n));
            // A sample is six axes of two bytes, so sample 19 starts 228 bytes after the first
            // one.
            QCOMPARE(static_cast<std::int16_t>(genscan::u16(file, body + 4 + 12 * 19)),
                     std::int16_t(1000 * (3 + 6 * sensor) + n + 19));
            QCOMPARE(time, 250 + n / 20 * 100);
            // Twenty samples fill only 244 bytes of the body, and two zero bytes bring it to the
            // 246 of a pressure packet.
            QCOMPARE(genscan::hex(file, body + 244, 2), QStringLiteral("0000"));
            ++imu;
        }
    }
    QCOMPARE(pressure, 4);
    QCOMPARE(imu, 50);
}

void TstSignals::customerRidePackets()
{
    // Twenty seconds bring in enough packets of both types for the mean below to settle.
    jolgen::RunSpec s = genscan::kind(QStringLiteral("calderun"), 20000);
    s.signal = jolgen::Signal::Ride;
    jolgen::WriteResult r;
    const QByteArray file = jolgen::generate(s, &r);
    double zSum = 0;
    int zCount = 0;
    for (qint64 p = r.customerHeaderOffset + 128; p < file.size(); p += 250) {
        if (file[static_cast<int>(p + 2)] == 1) {
            // Tyre pressure in hundredths of a bar.
            const int v = genscan::u16(file, p + 8);
            // The first value of each packet stands for the rest: between 1.5 and 2.6 bar, limits
            // excluded.
            QVERIFY2(v > 150 && v < 260, qPrintable(QString::number(v)));
        } else {
            for (int k = 0; k < 20; ++k) {
                // The values start 8 bytes into the packet, after marker and time. Adding 4
                // selects the third axis, and 2049 counts come out as about 1 g.
                zSum += static_cast<std::int16_t>(genscan::u16(file, p + 8 + 12 * k + 4)) * 0.488 / 1000.0;
                ++zCount;
            }
        }
    }
    // Keeps the division below from running with zero samples, which would hide a file without IMU
    // packets behind a confusing message.
    QVERIFY(zCount > 0);
    // The vertical axis must average gravity, within 10 percent because the ride is short.
    QVERIFY2(qAbs(zSum / zCount - 1.0) < 0.1, qPrintable(QString::number(zSum / zCount)));
}

QTEST_GUILESS_MAIN(TstSignals)
#include "tst_signals.moc"
