// Record sequence and the streaming file writer.

#include "bytewriter.h"
#include "internal.h"

#include <QBuffer>
#include <QDir>
#include <QHash>
#include <QSaveFile>

#include <cmath>
#include <memory>

namespace jolgen {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kFlushBytes = 1 << 20;
constexpr int kPressureSamples = 121;
constexpr int kImuSamples = 20;
// Both packet kinds share this size, and both start with a 4-byte time. 121 pressures of 2 bytes
// fill it to the end, while 20 IMU samples of 12 bytes stop at byte 244.
constexpr int kPacketBody = 246;

// Time in milliseconds, so that period edges fall on whole samples.
double synthetic(const RunSpec &s, int k, std::int64_t i, double tMs)
{
    const double t = tMs / 1000.0;
    // The offset of 1000 per k keeps the signals of different fields apart: sample 5 of a ramp in
    // field 3 is 3005.
    const double base = 1000.0 * k;
    switch (s.signal) {
    case Signal::Ramp:
        return base + static_cast<double>(i);
    case Signal::Constant:
        return std::isnan(s.constantValue) ? base : s.constantValue;
    case Signal::Sine:
        return base + 500.0 * std::sin(2 * kPi * t / s.periodS);
    case Signal::Steps:
        return base + (std::fmod(tMs, s.periodS * 1000.0) >= s.periodS * 500.0 ? 500.0 : 0.0);
    case Signal::Pulses:
        return base + (std::fmod(tMs, s.periodS * 1000.0) < s.pulseMs ? 500.0 : 0.0);
    case Signal::Ride:
        break;
    }
    return base;
}

// Writes v into the field and returns what a reader decodes from it.
double encode(ByteWriter &w, const Field &f, double v)
{
    // llround has no defined result for NaN or infinity, so both are stored as 0.
    if (!std::isfinite(v))
        v = 0;
    const std::int64_t n = std::llround(v);
    switch (f.type) {
    case FieldType::U8: {
        // Values outside the type wrap, 300 becoming 44, and the wrapped number is returned. The
        // caller thus learns what the file holds, not what was asked for.
        const auto x = static_cast<std::uint8_t>(n);
        w.putU8(f.offset, x);
        return x;
    }
    case FieldType::I8: {
        // Going through the unsigned type keeps the low eight bits as they are, so 200 is stored
        // and returned as -56.
        const auto x = static_cast<std::int8_t>(static_cast<std::uint8_t>(n));
        w.putI8(f.offset, x);
        return x;
    }
    case FieldType::U16: {
        const auto x = static_cast<std::uint16_t>(n);
        w.putU16LE(f.offset, x);
        return x;
    }
    case FieldType::I16: {
        const auto x = static_cast<std::int16_t>(static_cast<std::uint16_t>(n));
        w.putI16LE(f.offset, x);
        return x;
    }
    case FieldType::U32: {
        const auto x = static_cast<std::uint32_t>(n);
        w.putU32LE(f.offset, x);
        return x;
    }
    case FieldType::I32: {
        const auto x = static_cast<std::int32_t>(static_cast<std::uint32_t>(n));
        w.putI32LE(f.offset, x);
        return x;
    }
    case FieldType::F32: {
        const auto x = static_cast<float>(v);
        w.putF32LE(f.offset, x);
        return static_cast<double>(x);
    }
    }
    return 0;
}

Src namedSource(const QString &name, const QVector<Src> &wiring)
{
    static const QHash<QString, Src> fixed = {
        {"susp1", Src::S1}, {"susp2", Src::S2}, {"susp3", Src::S3}, {"susp4", Src::S4},
        {"brake1", Src::B1}, {"brake2", Src::B2}, {"speed1", Src::W1}, {"unused24", Src::Zero},
        {"accX", Src::AccX}, {"accY", Src::AccY}, {"accZ", Src::AccZ},
        {"gyroX", Src::GyroX}, {"gyroY", Src::GyroY}, {"gyroZ", Src::GyroZ},
        {"latitude", Src::Lat}, {"longitude", Src::Lon}, {"altitude", Src::Alt},
        {"gpsSpeed", Src::GpsSpeed}, {"trigger", Src::Trigger}, {"heartRate", Src::HeartRate},
        {"power", Src::Power}, {"cadence", Src::Cadence}, {"wheelSpeed", Src::WheelKmh},
    };
    if (name.startsWith(QLatin1String("CH"))) {
        // Channel numbers start at 1. toInt gives 0 for text that is not a number, so such a name
        // reads as Zero, like a channel beyond the wiring.
        const int ch = name.midRef(2).toInt();
        return ch >= 1 && ch <= wiring.size() ? wiring[ch - 1] : Src::Zero;
    }
    return fixed.value(name, Src::Zero);
}

double frameValue(const RideFrame &f, Src src, bool floatCoords)
{
    // The distance from the first enumerator is the array index, so S1 to S4 must stay next to
    // each other in Src, and so must the other groups. AccX to GyroZ share one run of six, in the
    // order of imu.
    const auto idx = [](Src s, Src first) { return static_cast<int>(s) - static_cast<int>(first); };
    switch (src) {
    case Src::Zero: return 0;
    case Src::S1: case Src::S2: case Src::S3: case Src::S4: return f.susp[idx(src, Src::S1)];
    case Src::B1: case Src::B2: case Src::B3: case Src::B4: return f.brake[idx(src, Src::B1)];
    case Src::W1: case Src::W2: return f.wheel[idx(src, Src::W1)];
    case Src::A1: case Src::A2: case Src::A3: return f.extAcc[idx(src, Src::A1)];
    case Src::St1: return f.steering;
    case Src::AccX: case Src::AccY: case Src::AccZ:
    case Src::GyroX: case Src::GyroY: case Src::GyroZ: return f.imu[idx(src, Src::AccX)];
    // Integer coordinates count in 1e-7 degrees: 46.1030 becomes 461030000, which still fits in 32
    // bits.
    case Src::Lat: return floatCoords ? f.latDeg : f.latDeg * 1e7;
    case Src::Lon: return floatCoords ? f.lonDeg : f.lonDeg * 1e7;
    case Src::Alt: return f.altitudeM;
    case Src::GpsSpeed: return f.gpsKmh;
    case Src::Trigger: return f.trigger;
    case Src::HeartRate: return f.heartRate;
    case Src::Power: return f.power;
    case Src::Cadence: return f.cadence;
    case Src::WheelKmh: return f.wheelKmh;
    }
    return 0;
}

// A brake applied during the share the run asks for of every second, from half a second on.
double heldBrake(const RunSpec &s, const QString &mode, int brake, std::int64_t i)
{
    const std::int64_t period = std::max(1, s.rateHz);
    // The shift by half a period makes the phase start at half a second. At 1000 Hz and a share of
    // 0.25 the brake is held for samples 500 to 749 of each second; a share above 0.5 also holds
    // it from sample 0.
    const double phase = static_cast<double>((i + period / 2) % period) / static_cast<double>(period);
    const double pull = phase < s.brakesApplied ? 1.0 : 0.0;
    const RideConfig rest;
    return brakeCounts(mode, pull, rest.brakeRest[brake] + pull * 3200.0, brake);
}

// The straight climb: northwards at the speed the run asks for, the altitude rising with the distance,
// at the time the record carries (tMs from the first record).
double climb(const RunSpec &s, Src src, std::int64_t tMs, bool floatCoords)
{
    const RideConfig where;
    // At 18 km/h, 10 s give 50 m, and a climb of 10 percent then raises the altitude by 5 m.
    const double metres = s.climbKmh / 3.6 * static_cast<double>(tMs) / 1000.0;
    switch (src) {
    case Src::Lat: {
        const double deg = where.startLatDeg + metres / 111320.0;
        return floatCoords ? deg : deg * 1e7;
    }
    case Src::Lon: return floatCoords ? where.startLonDeg : where.startLonDeg * 1e7;
    case Src::Alt: return where.baseAltitudeM + s.climbPercent / 100.0 * metres;
    case Src::GpsSpeed: return s.climbKmh;
    default: return 0;
    }
}

} // namespace

// Holds the state of one pass over a run. fields, srcs, brakeModes and values run in parallel, so
// an index k means the same field in each.
struct SampleSource::Impl
{
    explicit Impl(const RunSpec &in)
        : spec(effectiveSpec(in)), fields(recordFields(spec)), rec(recordSize(spec))
    {
        const QVector<Src> wiring = inputWiring(spec);
        for (const Field &f : fields) {
            srcs.append(namedSource(f.name, wiring));
            // The brake inputs by name: CH<n> as its input is sampled, the fixed brake fields
            // by the header's mode.
            const int input = f.name.startsWith(QLatin1String("CH")) ? f.name.midRef(2).toInt() - 1 : -1;
            brakeModes.append(input >= 0 ? brakeModeOfInput(spec, input) : spec.samplingMode);
        }
        values.resize(static_cast<size_t>(fields.size()), 0.0);
        floatCoords = v2FloatCoordinates(spec);
        // Sensors the header announces but that deliver nothing.
        silentOptional = spec.damage == Damage::SensorsWithoutData;
        if (spec.signal == Signal::Ride) {
            ride = std::make_unique<Ride>(rideConfig(spec));
            // Receiver fixes: 20 Hz on V3 units, 10 Hz elsewhere. The timing device stores one
            // in every record, holding the last fix, as no receiver delivers one per millisecond.
            ride->setGpsPeriod(spec.generation == Generation::V3 ? 0.05 : 0.1);
        }
        // rec is reused from record to record and next() writes just the fields into it, so these
        // words are set once and stay as long as no field covers them.
        if (spec.generation == Generation::V3Pro) {
            rec.putU16LE(54, 0xAAAA);
            rec.putU16LE(56, 0xBBBB);
            rec.putU16LE(58, 0xCCCC);
        }
    }

    // Must stay ahead of fields and rec: members are initialised in the order of their
    // declaration, and both are computed from spec.
    RunSpec spec;
    QVector<Field> fields;
    QVector<Src> srcs;
    QVector<QString> brakeModes;
    ByteWriter rec;
    std::vector<double> values;
    std::unique_ptr<Ride> ride;
    std::int64_t index = -1;
    bool floatCoords = false;
    bool silentOptional = false;
};

SampleSource::SampleSource(const RunSpec &spec) : d(new Impl(spec)) {}
SampleSource::~SampleSource() { delete d; }

// Fills rec and values with the next record. At the end it returns false without moving the index,
// so the last record stays readable.
bool SampleSource::next()
{
    if (d->index + 1 >= d->spec.samples)
        return false;
    const std::int64_t i = ++d->index;
    const double tMs = static_cast<double>(i) * 1000.0 / d->spec.rateHz;
    // The ride advances one step per record even where fixed values replace its readings below, so
    // record i and ride sample i stay together.
    const RideFrame *frame = d->ride ? &d->ride->step() : nullptr;
    // Field 0 carries the time in whole milliseconds: at 300 Hz sample 1 falls at 3.33 ms and is
    // stored as the start plus 3.
    d->values[0] = encode(d->rec, d->fields[0], d->spec.startMs + std::llround(tMs));
    for (int k = 1; k < d->fields.size(); ++k) {
        const Src src = d->srcs[k];
        double v;
        // The first match decides. Missing data comes before the set patterns, so a run without a
        // GPS fix gives 0 even when a climb is asked for. The ride or the synthetic signal fills
        // what is left.
        if (d->silentOptional && (src == Src::HeartRate || src == Src::Power || src == Src::Cadence
                                  || src == Src::WheelKmh))
            v = 0;
        else if (!d->spec.gpsFix && (src == Src::Lat || src == Src::Lon || src == Src::Alt || src == Src::GpsSpeed))
            v = 0;
        else if (!d->spec.wheelPulses && (src == Src::W1 || src == Src::W2 || src == Src::WheelKmh))
            v = 0;
        else if (!std::isnan(d->spec.brakesApplied) && src >= Src::B1 && src <= Src::B4)
            v = heldBrake(d->spec, d->brakeModes[k], static_cast<int>(src) - static_cast<int>(Src::B1), i);
        else if (!std::isnan(d->spec.climbPercent) && (src == Src::Lat || src == Src::Lon || src == Src::Alt
                                                        || src == Src::GpsSpeed))
            v = climb(d->spec, src, std::llround(tMs), d->floatCoords);
        else if (frame && src >= Src::B1 && src <= Src::B4) {
            const int b = static_cast<int>(src) - static_cast<int>(Src::B1);
            v = brakeCounts(d->brakeModes[k], frame->brakePull[b], frame->brake[b], b);
        } else if (frame)
            v = frameValue(*frame, src, d->floatCoords);
        else
            v = synthetic(d->spec, k, i, tMs);
        // Keeps the rounded and wrapped number that encode returns, not v, so that value() agrees
        // with what a reader finds in the record.
        d->values[static_cast<size_t>(k)] = encode(d->rec, d->fields[k], v);
    }
    return true;
}

std::int64_t SampleSource::index() const { return d->index; }
double SampleSource::value(int k) const { return d->values.at(static_cast<size_t>(k)); }
const QByteArray &SampleSource::record() const { return d->rec.bytes(); }
const QVector<Field> &SampleSource::fields() const { return d->fields; }

namespace {

// Buffers output and hands it to the device in large blocks.
class Sink
{
public:
    // A block goes out after it has passed the limit, so the extra room takes the overshoot of a
    // record or packet without growing the buffer.
    explicit Sink(QIODevice &dev) : m_dev(dev) { m_buf.reserve(kFlushBytes + 4096); }
    QByteArray &buf() { return m_buf; }
    // Includes the bytes still waiting in the buffer, so it is the offset of the next byte in the
    // output, which writeRun notes for the later sections.
    std::int64_t pos() const { return m_written + m_buf.size(); }
    bool maybeFlush() { return m_buf.size() >= kFlushBytes ? flush() : m_ok; }
    bool flush()
    {
        // After a failed or short write nothing more is sent and the result stays false. writeRun
        // can therefore leave its loop early and learn of the failure from its last flush.
        if (!m_ok || m_buf.isEmpty())
            return m_ok;
        if (m_dev.write(m_buf) != m_buf.size())
            m_ok = false;
        m_written += m_buf.size();
        m_buf.resize(0); // keeps the reserved block (clear() would drop it)
        return m_ok;
    }
    bool ok() const { return m_ok; }

private:
    QIODevice &m_dev;
    QByteArray m_buf;
    std::int64_t m_written = 0;
    bool m_ok = true;
};

// Customer packets: each sensor fills a packet at its own rate; a packet goes out when full.
bool writePackets(const RunSpec &s, Sink &sink, WriteResult &r)
{
    // A new Ride starts from the first sample again, as the one that fed the records has already
    // run through them.
    std::unique_ptr<Ride> ride;
    if (s.signal == Signal::Ride)
        ride = std::make_unique<Ride>(rideConfig(s));
    // Packets of a damaged file carry ids that its customer header does not name.
    std::array<std::uint8_t, 4> ids = s.customerIds;
    if (s.damage == Damage::SensorsWithoutData)
        for (auto &id : ids)
            id = static_cast<std::uint8_t>(id + 20);

    // startMs is the due time of the first sample in the current packet, while nextMs moves on
    // with each sample and n keeps counting across packets.
    struct Stream
    {
        bool pressure;
        int sensor; // 0 or 1
        double intervalMs;
        double nextMs = 0;
        double startMs = 0;
        std::int64_t n = 0; // samples taken so far
        int filled = 0;
        ByteWriter body{kPacketBody};
    };
    Stream streams[4] = {
        {true, 0, double(s.pressurePacketMs) / kPressureSamples},
        {true, 1, double(s.pressurePacketMs) / kPressureSamples},
        {false, 0, double(s.imuPacketMs) / kImuSamples},
        {false, 1, double(s.imuPacketMs) / kImuSamples},
    };
    const std::uint32_t startMillis = customerStartingMillis(s);
    std::int64_t packets = 0;
    for (std::int64_t i = 0; i < s.samples; ++i) {
        const double tMs = static_cast<double>(i) * 1000.0 / s.rateHz;
        const RideFrame *f = ride ? &ride->step() : nullptr;
        for (Stream &st : streams) {
            // A stream faster than the records takes several samples from one frame: with records
            // at 100 Hz and a 2 ms interval, five per record. The interval must be above 0 for
            // this loop to end.
            while (st.nextMs <= tMs) {
                if (st.filled == 0)
                    st.startMs = st.nextMs;
                if (st.pressure) {
                    const double v = f ? f->tyreBar[st.sensor] * 100.0
                                       : synthetic(s, 1 + st.sensor, st.n, st.nextMs);
                    st.body.putU16LE(4 + 2 * st.filled, static_cast<std::uint16_t>(std::llround(v)));
                } else {
                    for (int a = 0; a < 6; ++a) {
                        double v;
                        // One g gives about 2049 counts and one degree per second about 114. The
                        // second sensor reads 2 % more acceleration, so the two streams differ
                        // even though they share a frame.
                        if (f)
                            v = a < 3 ? f->accG[a] * (1000.0 / 0.488) * (st.sensor ? 1.02 : 1.0)
                                      : f->gyroDps[a - 3] * (1000.0 / 8.75);
                        else
                            v = synthetic(s, 3 + 6 * st.sensor + a, st.n, st.nextMs);
                        // Six 2-byte axes per sample follow the 4-byte time: axis 3 of sample 2
                        // lies at 4 + 24 + 6 = 34.
                        st.body.putI16LE(4 + 12 * st.filled + 2 * a,
                                         static_cast<std::int16_t>(static_cast<std::uint16_t>(std::llround(v))));
                    }
                }
                ++st.n;
                ++st.filled;
                st.nextMs += st.intervalMs;
                const int full = st.pressure ? kPressureSamples : kImuSamples;
                // A packet goes out with the time of its first sample. Samples still waiting in a
                // part-filled packet when the run ends are not written.
                if (st.filled == full) {
                    st.body.putI32LE(0, static_cast<std::int32_t>(startMillis + std::llround(st.startMs)));
                    QByteArray &out = sink.buf();
                    out.append(char(0xFD));
                    out.append(char(0xFD));
                    out.append(char(st.pressure ? 1 : 0));
                    // ids lists the two pressure sensors first and then the two IMUs, hence the
                    // offset of 2.
                    out.append(static_cast<char>(ids[static_cast<size_t>((st.pressure ? 0 : 2) + st.sensor)]));
                    out.append(st.body.bytes());
                    (st.pressure ? r.pressurePackets : r.imuPackets)++;
                    st.filled = 0;
                    // packets counts under this damage alone, because && skips the increment
                    // otherwise. The stray bytes follow packets 3, 6, 9 and so on.
                    if (s.damage == Damage::StrayWords && ++packets % 3 == 0)
                        out.append("\x00\x11\x22\x33", 4);
                    if (!sink.maybeFlush())
                        return false;
                }
            }
        }
    }
    return true;
}

} // namespace

// Writes the header, the marked records, the end marker, the notes and the customer part, in that
// order. Requests refused by the checks write nothing and leave result untouched; after a failed
// write result is still filled in.
bool writeRun(const RunSpec &in, QIODevice &dev, WriteResult *result, QString *error)
{
    WriteResult r;
    QString why;
    if (!damageApplies(in, &why)) {
        if (error)
            *error = QStringLiteral("damage %1 does not apply: %2").arg(damageName(in.damage), why);
        return false;
    }
    if (in.rateHz <= 0 || in.samples < 0) {
        if (error)
            *error = QStringLiteral("the rate must be positive and the sample count not negative");
        return false;
    }
    const RunSpec s = effectiveSpec(in);
    Sink sink(dev);
    const QByteArray header = headerBytes(s);
    const bool timing = s.generation == Generation::Timing;

    if (s.damage == Damage::TruncatedHeader) {
        sink.buf().append(header.left(header.size() / 2));
    } else {
        sink.buf().append(header);
        r.dataStart = header.size();
        SampleSource src(s);
        const int recSize = recordSize(s);
        while (src.next()) {
            const std::int64_t i = src.index();
            const bool last = i + 1 == s.samples;
            QByteArray &out = sink.buf();
            if (timing) {
                appendU32LE(out, 0xFFFFFFFFu);
            } else {
                appendU16LE(out, 0xFFFF);
                // Without a fixed marker word the low 16 bits of the record number go out, so
                // record 65536 carries 0 again.
                appendU16LE(out, static_cast<std::uint16_t>(s.markerWord >= 0 ? s.markerWord : i));
            }
            // The marker is already in the buffer, so the file ends with a marker and half a
            // record, which is not counted in records.
            if (last && s.damage == Damage::TruncatedLastRecord) {
                out.append(src.record().left(recSize / 2));
                break;
            }
            out.append(src.record());
            ++r.records;
            // Stray bytes follow records 4, 9, 14 and so on, but not the last one, so an end
            // marker still comes straight after a record.
            if (s.damage == Damage::StrayWords && i % 5 == 4 && !last) {
                if (timing) {
                    out.append("\xF0\xF0\x00\x00\x12\x34\x56\x78", 8);
                } else {
                    appendU16LE(out, 0x1234);
                    appendU16LE(out, 0xFFFE);
                    appendU16LE(out, 0x0000);
                    appendU16LE(out, 0xF0F1);
                }
            }
            if (!sink.maybeFlush())
                break;
        }
        // Both damages end the file with the records. Notes and customer data come behind the end
        // marker, so they are left out too.
        const bool cut = s.damage == Damage::TruncatedLastRecord || s.damage == Damage::MissingEndMarker;
        if (!timing && !cut && sink.ok()) {
            appendU16LE(sink.buf(), 0xF0F0);
            const QByteArray notes = notesBytes(s);
            if (!notes.isEmpty()) {
                // The position must be taken before the append, or it would point past the notes.
                r.notesOffset = sink.pos();
                sink.buf().append(notes);
            }
            if (s.container == Container::Customer) {
                sink.buf().append('\0'); // separator
                r.customerHeaderOffset = sink.pos();
                sink.buf().append(customerHeaderBytes(s));
                // The return value can be dropped, as the sink remembers a failed write and the
                // flush below reports it.
                writePackets(s, sink, r);
            }
        }
    }
    const bool ok = sink.flush();
    r.bytes = sink.pos();
    if (result)
        *result = r;
    if (!ok && error)
        *error = QStringLiteral("write failed: %1").arg(dev.errorString());
    return ok;
}

QByteArray generate(const RunSpec &spec, WriteResult *result)
{
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    if (!writeRun(spec, buf, result))
        return {};
    buf.close();
    return bytes;
}

// Returns the path of the file, or an empty string if the folder, the opening, the writing or the
// commit fails.
QString writeFixture(const QString &dir, const QString &baseName, const RunSpec &spec,
                     WriteResult *result, QString *error)
{
    if (!QDir().mkpath(dir)) {
        if (error)
            *error = QStringLiteral("cannot create %1").arg(dir);
        return {};
    }
    const QString path = QDir(dir).filePath(baseName + suffixFor(spec));
    // QSaveFile writes to a temporary file and replaces the target on commit, so a run that fails
    // leaves an existing file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return {};
    }
    if (!writeRun(spec, file, result, error)) {
        file.cancelWriting();
        return {};
    }
    if (!file.commit()) {
        if (error)
            *error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return {};
    }
    return path;
}

RunSpec bikeRide(double minutes, int rateHz)
{
    RunSpec s = preset(QStringLiteral("v3-mtb"));
    s.signal = Signal::Ride;
    s.rateHz = rateHz;
    s.samples = std::llround(minutes * 60.0 * rateHz);
    return s;
}

bool writeDemoSet(const QString &dir, QStringList *written, QString *error)
{
    QList<QPair<QString, RunSpec>> runs;

    RunSpec bike1 = bikeRide(3, 1000);
    bike1.trackLengthM = 1000; // a little over one loop in three minutes
    bike1.notes.notes = QStringLiteral("Demo: first run of the red loop.");
    runs.append({QStringLiteral("bike-run-1"), bike1});

    // The copy keeps the track seed and length, so both runs share one road; the new run seed
    // changes the noise and the speed pattern.
    RunSpec bike2 = bike1;
    bike2.runSeed = 2;
    bike2.paceFactor = 1.04;
    bike2.start = bike1.start.addSecs(40 * 60);
    bike2.notes.runScore = QStringLiteral("9");
    bike2.notes.notes = QStringLiteral("Demo: second run of the same loop, rebound one click faster.");
    runs.append({QStringLiteral("bike-run-2"), bike2});

    RunSpec car = preset(QStringLiteral("v3-car"));
    car.signal = Signal::Ride;
    car.samples = 180 * car.rateHz;
    car.trackSeed = 11;
    car.notes.model = QStringLiteral("Track car GT");
    car.notes.size = QStringLiteral("1250 kg");
    car.notes.trailName = QStringLiteral("North circuit");
    car.notes.suspTravel = {{110, 110, 120, 120}};
    car.notes.wheelTravel = {{110, 110, 120, 120}};
    car.notes.sensorLength = {{150, 150, 150, 150}};
    car.notes.wheelSize = {{18, 18, 18, 18}};
    car.notes.notes = QStringLiteral("Demo: three laps of the north circuit.");
    runs.append({QStringLiteral("car-run"), car});

    RunSpec chr = preset(QStringLiteral("chr-v11"));
    chr.signal = Signal::Ride;
    chr.samples = 300 * chr.rateHz;
    chr.trackLengthM = 500;
    chr.trackSeed = 5;
    runs.append({QStringLiteral("timing-laps"), chr});

    // Stops at the first failure. Files finished before it stay on disk and in the written list.
    for (const auto &run : runs) {
        const QString path = writeFixture(dir, run.first, run.second, nullptr, error);
        if (path.isEmpty())
            return false;
        if (written)
            written->append(path);
    }
    return true;
}

} // namespace jolgen
