#pragma once
// Run-file generator: writes every kind of run file the application reads, byte for byte,
// from explicit offsets. It shares no code with the application, so a layout mistake on
// either side shows up as a test failure instead of being repeated.
//
//   jolgen::RunSpec spec = jolgen::preset("v3-fenna");
//   spec.samples = 200;
//   const QString path = jolgen::writeFixture(tmpDir.path(), "ride", spec);

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QtNumeric>

#include <array>
#include <cstdint>

class QIODevice;

namespace jolgen {

// Header record, data record and notes layout of the unit that wrote the file.
enum class Generation {
    V2,     // 68-byte header, 44-byte records, 2010-byte notes
    V3,     // 248-byte header, 48-byte records, 3200-byte notes
    V3Pro,  // 480-byte header, 60-byte records, 3200-byte notes (Z3 ADO)
    Timing, // 352-byte header, 32-bit tags, 44-byte records, no notes (".chr")
};

// What follows the header: plain run, customer file (".jolV": V2 run, notes, customer header and
// packets) or open mode (".jolOpen": connector records written as CSV by the application).
enum class Container { Standard, Customer, Open };

// Values carried by the record fields. Field k (1-based, in record order after the time) gets:
//   Ramp     1000*k + i                         (i = sample index; shows the routing)
//   Constant constantValue, or 1000*k when constantValue is NaN
//   Sine     1000*k + 500*sin(2*pi*t/periodS)
//   Steps    1000*k, plus 500 during the second half of every period
//   Pulses   1000*k, plus 500 during the first pulseMs milliseconds of every period
//   Ride     a ride on a GPS loop: suspensions with bumps, jumps and landings, braking, wheel
//            pulses, an IMU that agrees, GPS with altitude, heart rate, power, trigger laps
// Every value is stored truncated to its field (low bits of the integer, or float32).
// Customer packets use the same table with their own k and i: pressure sensor p (1, 2) is k = p,
// axis a (0..5: acc X, Y, Z, rate X, Y, Z) of external IMU s (0, 1) is k = 3 + 6*s + a, and i
// counts that sensor's samples. A packet's time field is the customer header's starting
// milliseconds plus the time of its first sample since the first record.
enum class Signal { Ramp, Constant, Sine, Steps, Pulses, Ride };

enum class Damage {
    None,
    TruncatedHeader,      // file ends in the middle of the header record
    TruncatedLastRecord,  // last record cut in half, nothing after it
    MissingEndMarker,     // records, then the end of the file (no end marker, no notes)
    StrayWords,           // foreign words between records (and between customer packets)
    SuffixUpperCase,      // ".JOL", ".CHR", ...
    SuffixUnknown,        // ".jolx"
    NoSuffix,             // file name without a dot
    UnknownModel,         // model identifier no list holds (V3, Z3 ADO, timing device)
    ModelLowerCase,       // model identifier in lower case
    UnknownRunMode,       // run mode "ENDURO"
    RunModeLowerCase,     // run mode in lower case ("mtb")
    ZeroTravels,          // notes with every suspension and wheel travel 0
    FrontWheelTravelZero, // notes complete except the front wheel travel (filled automatically)
    FewSamples,           // only 3 records: too few for the filters
    SensorsWithoutData,   // counts, flags and sensor types that point at channels with no data
};

enum class FieldType { U8, I8, U16, I16, U32, I32, F32 };

// A field of the data record. Names: "time", "CH1".."CH10" (connector inputs), "accX".."gyroZ",
// "latitude", "longitude", "altitude", "gpsSpeed", "trigger", "heartRate", "power", "cadence",
// "wheelSpeed" (timing device), and in V2 records "susp1".."susp4", "brake1", "brake2",
// "speed1", "unused24" as the run mode uses offsets 20, 22 and 24.
struct Field
{
    QString name;
    int offset = 0;
    FieldType type = FieldType::U16;
};

// One suspension and its wheel: nineteen 30-byte texts, in record order.
struct NotesSection
{
    std::array<QString, 19> texts;
};

struct NotesSpec
{
    QString riderName = QStringLiteral("Alex Ferrand");
    QString riderWeight = QStringLiteral("74");
    QString location = QStringLiteral("Val Sarine");
    QString trailName = QStringLiteral("Red loop");
    QString terrainType = QStringLiteral("Roots and rocks");
    QString weather = QStringLiteral("Sunny, 18 C");
    QString runScore = QStringLiteral("8");
    QString model = QStringLiteral("Enduro 29");
    QString size = QStringLiteral("L");
    // Index 0 fork/front (left), 1 shock/rear (front right), 2 rear (left), 3 rear right.
    std::array<double, 4> sensorLength{{200, 75, 200, 75}};
    std::array<double, 4> suspTravel{{160, 65, 160, 65}};
    std::array<double, 4> wheelTravel{{160, 150, 160, 150}};
    std::array<double, 4> wheelSize{{29, 29, 29, 29}};
    QString wheelMagnets = QStringLiteral("1");
    int stemLength = 40;
    int stemSpacers = 10;
    int handlebarLength = 780;
    int handlebarRise = 20;
    QString brakesModel = QStringLiteral("Four-piston 203");
    QString brakesPads = QStringLiteral("Sintered");
    std::array<NotesSection, 4> sections = defaultSections();
    QString notes = QStringLiteral("Generated run: dry track, two laps of the red loop.");

    static std::array<NotesSection, 4> defaultSections();
};

struct RunSpec
{
    Generation generation = Generation::V3;
    Container container = Container::Standard;
    QString model = QStringLiteral("KORVEN-V3");     // V3, Z3 ADO, timing device
    QString customer = QStringLiteral("NULL");       // V3, Z3 ADO, timing device
    QString deviceName = QStringLiteral("JOL unit 7");
    QString runMode = QStringLiteral("MTB");         // "MTB", "MX", "CAR", "QUAD", "OPEN"
    QString samplingMode = QStringLiteral("DIGITAL");
    QString samplingRateText;                        // empty: the text of rateHz
    QString firmwareText = QStringLiteral("2.1");    // V2 only
    double firmware = 3.2;                           // V3, Z3 ADO, timing device
    double hardware = 3.0;
    std::uint32_t serial = 70123;
    float batteryVoltage = 3.95f;
    std::uint8_t autoPause = 0;
    std::array<std::int16_t, 6> imuCalib{{12, -7, 30, 3, -2, 1}};
    // Header calibrations CH1..CH8. All 0: 10, 20 ... 80 for the synthetic signals (they show
    // which input a calibration is read from), the rest levels of the wired sensors in a ride.
    std::array<std::uint16_t, 8> calibrations{{0, 0, 0, 0, 0, 0, 0, 0}};
    std::array<std::uint16_t, 8> sensorTypes{{1, 2, 5, 6, 21, 25, 26, 49}}; // Z3 ADO CH1..CH8
    bool heartRateSensor = true;   // Z3 ADO and timing device
    bool powerSensor = true;
    bool speedSensor = true;       // timing device
    bool externalTrigger = true;   // timing device
    QString triggerId = QStringLiteral("GATE-01");
    QString userName = QStringLiteral("Alex Ferrand");
    std::uint8_t lapType = 1;
    double timingWheelSize = 29.0;
    QString orientation[3] = {QStringLiteral("+X"), QStringLiteral("+Z"), QStringLiteral("-Y")};
    std::uint8_t predefinedOrientation = 1;
    // Start of the run as the unit writes it (two-digit GPS year in the unit headers).
    QDateTime start = QDateTime(QDate(2026, 5, 17), QTime(10, 30, 15, 250), Qt::UTC);

    int rateHz = 1000;
    std::int64_t samples = 1000;
    std::int32_t startMs = 12000;  // time field of the first record
    Signal signal = Signal::Ramp;
    double constantValue = qQNaN();
    double periodS = 1.0;
    double pulseMs = 10.0;

    // Ride: the same trackSeed gives the same loop, bumps and jumps; runSeed varies the rider.
    std::uint32_t trackSeed = 7;
    std::uint32_t runSeed = 1;
    double trackLengthM = 0;  // 0: chosen for the vehicle
    double paceFactor = 1.0;  // > 1 rides faster
    bool gpsFix = true;       // false: the receiver never has a fix (latitude, longitude, altitude, speed 0)
    bool wheelPulses = true;  // false: the wheel-speed sensors never turn
    // Ride: how far past the notes' travel the wheels can travel, as a share of it (0.12: a
    // bottom-out reads 112 %); the ride's own bottom-outs then go that deep.
    double overTravel = 0;
    // NaN: the brakes follow the ride (or the signal). Else every brake, whatever the signal,
    // is applied during this share of every second (from half a second on) and released the
    // rest: 1 held throughout, 0 never touched, 0.3 applied 300 ms of every 1000.
    double brakesApplied = qQNaN();
    // NaN: the GPS as the ride (or the signal) gives it. Else, whatever the signal, the
    // receiver reports a straight track heading north at climbKmh that climbs at this
    // constant grade (percent; 0 flat), exactly (no noise) and at every sample.
    double climbPercent = qQNaN();
    double climbKmh = 10.0;

    // Customer file: sensor ids of the customer header and the packets.
    std::array<std::uint8_t, 4> customerIds{{11, 12, 21, 22}}; // pressure 1, 2, IMU 1, 2
    int pressurePacketMs = 1000;  // one 121-sample pressure packet per sensor and period
    int imuPacketMs = 100;        // one 20-sample IMU packet per sensor and period

    // Second word after every 0xFFFF record marker: the record sequence number, or this value.
    int markerWord = -1;

    NotesSpec notes;
    Damage damage = Damage::None;
    QString suffix;  // empty: the suffix of the container and generation (after damage)
};

// Byte positions of a written file (what a reader must find).
struct WriteResult
{
    std::int64_t bytes = 0;
    std::int64_t records = 0;       // records written whole
    std::int64_t dataStart = 0;     // first byte after the header record
    std::int64_t notesOffset = -1;  // first byte of the notes block, -1 when none
    std::int64_t customerHeaderOffset = -1;
    std::int64_t pressurePackets = 0;
    std::int64_t imuPackets = 0;
};

struct KindInfo
{
    QString name;
    QString description;
    bool hostile = false;
};

// Named kinds: every kind the application accepts, and the hostile variants.
QList<KindInfo> kinds();
RunSpec preset(const QString &name, bool *ok = nullptr);
QString signalName(Signal s);
bool parseSignal(const QString &text, Signal *out);
QString damageName(Damage d);
bool parseDamage(const QString &text, Damage *out);
QStringList damageNames();

// Sizes of the records of a spec's layout.
int headerSize(const RunSpec &spec);
int recordSize(const RunSpec &spec);
int notesSize(const RunSpec &spec);
QString suffixFor(const RunSpec &spec);

// Fields of the data record, time first (index 0); field k of the Signal table is index k.
QVector<Field> recordFields(const RunSpec &spec);

// The spec as written: damage applied to models, modes, notes and counts.
RunSpec effectiveSpec(const RunSpec &spec);

QByteArray headerBytes(const RunSpec &spec);
QByteArray notesBytes(const RunSpec &spec);
QByteArray customerHeaderBytes(const RunSpec &spec);

// Produces the records one after the other; the writer and tests that need the expected
// values use the same sequence.
class SampleSource
{
public:
    explicit SampleSource(const RunSpec &spec);
    ~SampleSource();
    SampleSource(const SampleSource &) = delete;
    SampleSource &operator=(const SampleSource &) = delete;

    // Moves to the next record; false after the last one.
    bool next();
    std::int64_t index() const;
    // Value of field k as a reader decodes it (after truncation to the field's type).
    double value(int k) const;
    // The record's bytes (without marker).
    const QByteArray &record() const;
    const QVector<Field> &fields() const;

private:
    struct Impl;
    Impl *d;
};

// Streams the file to dev in blocks; nothing is held twice. Returns false with a message when
// the RunSpec cannot be written (a damage that does not apply, a write error).
bool writeRun(const RunSpec &spec, QIODevice &dev, WriteResult *result = nullptr,
              QString *error = nullptr);
QByteArray generate(const RunSpec &spec, WriteResult *result = nullptr);
// Writes dir/baseName + suffix (all or nothing); returns the path, or an empty text.
QString writeFixture(const QString &dir, const QString &baseName, const RunSpec &spec,
                     WriteResult *result = nullptr, QString *error = nullptr);

// The demo set: two bike runs of the same track, a car run and a timing-device run with laps.
bool writeDemoSet(const QString &dir, QStringList *written = nullptr, QString *error = nullptr);
// The reference workload: a bike ride of the given length at the given rate.
RunSpec bikeRide(double minutes, int rateHz);

} // namespace jolgen
