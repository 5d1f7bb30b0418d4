// Header, data-record and notes layouts, written field by field at their byte offsets.

#include "bytewriter.h"
#include "internal.h"
#include "jolgen.h"

namespace jolgen {

namespace {

// Builds the fixed-size binary blocks of a run file (header, notes, customer header) and describes
// where the fields of a data record lie. headerBytes, notesBytes and customerHeaderBytes first
// pass the caller's spec through effectiveSpec; the first two then pick a writer by generation. A
// writer creates a ByteWriter of the block's full size and puts its fields at absolute offsets.
// headerSize, recordSize, notesSize and recordFields answer from the spec as given, without that
// step. Sizes, offsets and field tables are separate literals that must agree, so moving one field
// means checking its neighbours and the block size.
constexpr int kV2Header = 68;
constexpr int kV3Header = 248;
constexpr int kProHeader = 480;
constexpr int kTimingHeader = 352;
constexpr int kCustomerHeader = 128;
// 570 bytes of leading fields, two sections of 570 and 300 bytes of free text: 570 + 1140 + 300 =
// 2010.
constexpr int kNotesV2 = 2010;
// 620 bytes of leading fields, four sections of 570 and 300 bytes of free text: 620 + 2280 + 300 =
// 3200.
constexpr int kNotesV3 = 3200;

// Two-digit year, as the unit's GPS gives it.
int unitYear(const QDate &d) { return d.year() % 100; }

// Fills seven bytes, at to at + 6. The year takes two of them even in its short form: 2026 is
// stored as 26, in the bytes 1A 00. Milliseconds are not part of the block; headers that keep them
// store them in a field of their own.
void putDateTime(ByteWriter &w, int at, const QDateTime &dt, bool twoDigitYear)
{
    const QDate d = dt.date();
    const QTime t = dt.time();
    w.putU16LE(at, static_cast<std::uint16_t>(twoDigitYear ? unitYear(d) : d.year()));
    w.putU8(at + 2, static_cast<std::uint8_t>(d.month()));
    w.putU8(at + 3, static_cast<std::uint8_t>(d.day()));
    w.putU8(at + 4, static_cast<std::uint8_t>(t.hour()));
    w.putU8(at + 5, static_cast<std::uint8_t>(t.minute()));
    w.putU8(at + 6, static_cast<std::uint8_t>(t.second()));
}

// An explicit text wins over the number, so a header can state a rate that differs from rateHz.
// With no text, a rateHz of 500 gives "500".
QString rateText(const RunSpec &s)
{
    return s.samplingRateText.isEmpty() ? QString::number(s.rateHz) : s.samplingRateText;
}

// The first 176 bytes shared by the V3 and Z3 ADO headers.
void putV3Identity(ByteWriter &w, const RunSpec &s)
{
    w.putText(0, 44, s.model);
    w.putText(44, 44, s.customer);
    w.putText(88, 44, s.deviceName);
    w.putText(132, 10, s.runMode);
    w.putText(142, 10, rateText(s));
    w.putText(152, 24, s.samplingMode);
}

// The fields cover all 68 bytes without a gap. This layout stores the firmware as text, where the
// later headers store a double.
QByteArray headerV2(const RunSpec &s)
{
    ByteWriter w(kV2Header);
    putDateTime(w, 0, s.start, true);
    // The date block ends at byte 6, so this single byte fills the place before the serial number
    // at 8.
    w.putU8(7, 0xFF);
    w.putU32LE(8, s.serial);
    w.putText(12, 10, s.firmwareText);
    w.putText(22, 10, s.runMode);
    w.putText(32, 10, rateText(s));
    w.putText(42, 20, s.samplingMode);
    w.putI16LE(62, -1);
    w.putI32LE(64, -1);
    return w.bytes();
}

// Bytes 201, 237 and 242 to 247 are not written here and keep what ByteWriter starts with.
QByteArray headerV3(const RunSpec &s)
{
    ByteWriter w(kV3Header);
    putV3Identity(w, s);
    w.putF64LE(176, s.hardware);
    w.putF64LE(184, s.firmware);
    w.putU32LE(192, s.serial);
    w.putF32LE(196, s.batteryVoltage);
    w.putU8(200, s.autoPause);
    // Six 16-bit values fill 202 to 213, and the eight calibrations below fill 214 to 229, right
    // up to the date at 230.
    for (int i = 0; i < 6; ++i)
        w.putI16LE(202 + 2 * i, s.imuCalib[static_cast<size_t>(i)]);
    const auto cal = headerCalibrations(s);
    for (int i = 0; i < 8; ++i)
        w.putU16LE(214 + 2 * i, cal[static_cast<size_t>(i)]);
    putDateTime(w, 230, s.start, true);
    w.putU16LE(238, static_cast<std::uint16_t>(s.start.time().msec()));
    w.putI16LE(240, -1);
    return w.bytes();
}

// Starts with the same identity block as V3, but everything after it sits at other offsets, so the
// two headers can't share more code. The 0xAA bytes mark positions between the fields; bytes no
// call touches, such as 176 to 217, keep the writer's initial content.
QByteArray headerPro(const RunSpec &s)
{
    ByteWriter w(kProHeader);
    putV3Identity(w, s);
    w.fill(218, 6, char(0xAA));
    w.putF64LE(224, s.hardware);
    w.putF64LE(232, s.firmware);
    w.putU32LE(240, s.serial);
    w.putF32LE(244, s.batteryVoltage);
    w.putU8(248, 0xAA);
    w.putU8(249, s.autoPause);
    for (int i = 0; i < 6; ++i)
        w.putI16LE(250 + 2 * i, s.imuCalib[static_cast<size_t>(i)]);
    w.putU8(262, 0xAA);
    w.putU8(287, 0xAA);
    // Sensor types fill 290 to 305 and the calibrations 306 to 321, both in channel order, so
    // entry i of each array belongs to the same channel.
    for (int i = 0; i < 8; ++i)
        w.putU16LE(290 + 2 * i, s.sensorTypes[static_cast<size_t>(i)]);
    const auto cal = headerCalibrations(s);
    for (int i = 0; i < 8; ++i)
        w.putU16LE(306 + 2 * i, cal[static_cast<size_t>(i)]);
    w.fill(322, 6, char(0xAA));
    // 328..391 stay zero.
    w.putU8(392, 0xAA);
    w.putU8(393, s.heartRateSensor ? 1 : 0);
    w.putU8(400, 0xAA);
    w.putU8(401, s.powerSensor ? 1 : 0);
    w.putU8(408, 0xAA);
    w.putU8(416, 0xAA);
    putDateTime(w, 424, s.start, true);
    w.putU8(431, 0xAA);
    w.putU16LE(432, static_cast<std::uint16_t>(s.start.time().msec()));
    w.putU8(435, 0xAA);
    // Writes the numbers 1 to 15 into 436 to 465. The filler after them starts at 466 and its 14
    // bytes end exactly at 480, the header size.
    for (int i = 0; i < 15; ++i)
        w.putU16LE(436 + 2 * i, static_cast<std::uint16_t>(i + 1));
    w.fill(466, 14, char(0xFC));
    return w.bytes();
}

// The fields follow each other without a gap up to byte 351, so widening any of them shifts all
// that come after. The identity part is written out here because this header has a user name at
// 132, where putV3Identity puts the run mode.
QByteArray headerTiming(const RunSpec &s)
{
    ByteWriter w(kTimingHeader);
    w.putText(0, 44, s.model);
    w.putText(44, 44, s.customer);
    w.putText(88, 44, s.deviceName);
    w.putText(132, 88, s.userName);
    w.putU8(220, s.lapType);
    w.putU8(221, s.speedSensor ? 1 : 0);
    w.putU8(222, s.externalTrigger ? 1 : 0);
    w.putText(223, 44, s.triggerId);
    // The trigger text ends at 266; five filler bytes bring the first double to 272, a multiple of
    // 8.
    w.fill(267, 5, char(0xFD));
    w.putF64LE(272, s.timingWheelSize);
    w.putF64LE(280, s.hardware);
    w.putF64LE(288, s.firmware);
    w.putU32LE(296, s.serial);
    putDateTime(w, 300, s.start, true);
    w.putU8(307, 0xFD);
    w.putU16LE(308, static_cast<std::uint16_t>(s.start.time().msec()));
    for (int i = 0; i < 6; ++i)
        w.putI16LE(310 + 2 * i, s.imuCalib[static_cast<size_t>(i)]);
    w.putText(322, 8, s.orientation[0]);
    w.putText(330, 8, s.orientation[1]);
    w.putText(338, 8, s.orientation[2]);
    w.putU8(346, s.predefinedOrientation);
    w.putU8(347, 0);
    w.putU8(348, s.heartRateSensor ? 1 : 0);
    w.putU8(349, s.powerSensor ? 1 : 0);
    w.fill(350, 2, char(0xFD));
    return w.bytes();
}

// Numbers in notes are "%.6g" text; integers plain decimal.
QString notesNumber(double v) { return QString::number(v, 'g', 6); }

// A section is 19 texts of 30 bytes, 570 in all, which is why the callers place sections 570 bytes
// apart.
void putSection(ByteWriter &w, int at, const NotesSection &sec)
{
    for (int i = 0; i < 19; ++i)
        w.putText(at + 30 * i, 30, sec.texts[static_cast<size_t>(i)]);
}

// Fills bytes 0 to 269 in the order of the array. Both notes layouts share this start, so a change
// here affects V2 and V3 alike.
void putLeadingTexts(ByteWriter &w, const NotesSpec &n)
{
    const QString texts[9] = {n.riderName, n.riderWeight, n.location, n.trailName, n.terrainType,
                              n.weather, n.runScore, n.model, n.size};
    for (int i = 0; i < 9; ++i)
        w.putText(30 * i, 30, texts[i]);
}

// Stem, spacers, bar width and rise (integers), then the brake model and pads: six 30-byte
// fields, at 390 in V2 notes and at 440 in V3 notes.
void putCockpit(ByteWriter &w, int at, const NotesSpec &n)
{
    const QString texts[6] = {QString::number(n.stemLength), QString::number(n.stemSpacers),
                              QString::number(n.handlebarLength), QString::number(n.handlebarRise),
                              n.brakesModel, n.brakesPads};
    for (int i = 0; i < 6; ++i)
        w.putText(at + 30 * i, 30, texts[i]);
}

QByteArray notesV2(const NotesSpec &n)
{
    ByteWriter w(kNotesV2);
    putLeadingTexts(w, n);
    // V2 has room for one wheel size, two suspension travels and one wheel travel, so only
    // wheelTravel[1] is stored and wheelTravel[0] is dropped.
    w.putText(270, 30, notesNumber(n.wheelSize[0]));
    w.putText(300, 30, notesNumber(n.suspTravel[0]));
    w.putText(330, 30, notesNumber(n.suspTravel[1]));
    w.putText(360, 30, notesNumber(n.wheelTravel[1]));
    putCockpit(w, 390, n);
    putSection(w, 570, n.sections[0]);
    putSection(w, 1140, n.sections[1]);
    w.putText(1710, 300, n.notes);
    return w.bytes();
}

QByteArray notesV3(const NotesSpec &n)
{
    ByteWriter w(kNotesV3);
    putLeadingTexts(w, n);
    // Four groups of four 10-byte texts, one group per quantity. For i = 2 the sensor length goes
    // to 290, the suspension travel to 330, the wheel travel to 370 and the wheel size to 410; the
    // last group ends at 429.
    for (int i = 0; i < 4; ++i) {
        const size_t k = static_cast<size_t>(i);
        w.putText(270 + 10 * i, 10, notesNumber(n.sensorLength[k]));
        w.putText(310 + 10 * i, 10, notesNumber(n.suspTravel[k]));
        w.putText(350 + 10 * i, 10, notesNumber(n.wheelTravel[k]));
        w.putText(390 + 10 * i, 10, notesNumber(n.wheelSize[k]));
    }
    w.putText(430, 10, n.wheelMagnets);
    putCockpit(w, 440, n);
    // Sections start at 620, 1190, 1760 and 2330; the last ends at 2899, just before the free
    // text.
    for (int i = 0; i < 4; ++i)
        putSection(w, 620 + 570 * i, n.sections[static_cast<size_t>(i)]);
    w.putText(2900, 300, n.notes);
    return w.bytes();
}

// Appends six signed 16-bit fields, 12 bytes from at. The caller must place the next field at at +
// 12 or later.
void addImu(QVector<Field> &f, int at)
{
    const char *names[6] = {"accX", "accY", "accZ", "gyroX", "gyroY", "gyroZ"};
    for (int i = 0; i < 6; ++i)
        f.append({QString::fromLatin1(names[i]), at + 2 * i, FieldType::I16});
}

// Channel names count from 1 while offsets count from 0: with at = 4, CH1 is at 4 and CH8 at 18.
void addInputs(QVector<Field> &f, int at, int count)
{
    for (int i = 0; i < count; ++i)
        f.append({QStringLiteral("CH%1").arg(i + 1), at + 2 * i, FieldType::U16});
}

// Takes 16 bytes. Only the coordinates change type; both choices used here are four bytes wide, so
// the offsets of altitude and speed hold for either.
void addGps(QVector<Field> &f, int at, FieldType coords)
{
    f.append({QStringLiteral("latitude"), at, coords});
    f.append({QStringLiteral("longitude"), at + 4, coords});
    f.append({QStringLiteral("altitude"), at + 8, FieldType::F32});
    f.append({QStringLiteral("gpsSpeed"), at + 12, FieldType::F32});
}

} // namespace

// Sample texts for four sections, varied by index so that a section read from the wrong place
// shows up: the third pressure-like entry from the end reads 22, 24, 26 and 28 psi. Each list must
// keep its 19 entries in order, since putSection writes them by position.
std::array<NotesSection, 4> NotesSpec::defaultSections()
{
    std::array<NotesSection, 4> out;
    const char *models[4] = {"Fork 38 Air", "Shock X2 Coil", "Damper FL", "Damper FR"};
    for (int i = 0; i < 4; ++i) {
        auto &t = out[static_cast<size_t>(i)].texts;
        t = {{QString::fromLatin1(models[i]), QStringLiteral("2026.%1").arg(i + 1),
              QStringLiteral("%1 psi").arg(85 + i), QStringLiteral("%1 psi").arg(80 + i),
              QStringLiteral("2 clicks"), i == 1 ? QStringLiteral("450 lb") : QString(),
              QStringLiteral("0"), QStringLiteral("%1 tokens").arg(2 + i % 2),
              QStringLiteral("%1 %").arg(25 + i), QStringLiteral("%1").arg(4 + i),
              QStringLiteral("%1").arg(8 + i), QStringLiteral("%1").arg(3 + i),
              QStringLiteral("%1").arg(9 + i), QStringLiteral("mid"), QStringLiteral("mid"),
              i == 0 ? QStringLiteral("Minion 2.5") : QStringLiteral("DHR 2.4"),
              QStringLiteral("%1 psi").arg(22 + 2 * i), QStringLiteral("none"),
              QStringLiteral("120 kgf")}};
    }
    return out;
}

// Depends on the generation alone. The customer header is a separate block and is not counted
// here. The final return is reached only for a value outside the enumerators.
int headerSize(const RunSpec &spec)
{
    switch (spec.generation) {
    case Generation::V2: return kV2Header;
    case Generation::V3: return kV3Header;
    case Generation::V3Pro: return kProHeader;
    case Generation::Timing: return kTimingHeader;
    }
    return 0;
}

// Whole stride of a record, which may exceed the fields listed by recordFields: the V3Pro fields
// end at byte 53 of 60, and the Timing fields at byte 41 of 44.
int recordSize(const RunSpec &spec)
{
    switch (spec.generation) {
    case Generation::V2: return spec.container == Container::Open ? 52 : 44;
    case Generation::V3: return 48;
    case Generation::V3Pro: return 60;
    case Generation::Timing: return 44;
    }
    return 0;
}

// Zero means the run has no notes block; notesBytes relies on this to return an empty array.
int notesSize(const RunSpec &spec)
{
    if (spec.container == Container::Open || spec.generation == Generation::Timing)
        return 0;
    return spec.generation == Generation::V2 ? kNotesV2 : kNotesV3;
}

// The container is tested before the generation, so an Open or Customer run gets its container's
// suffix whatever unit wrote it.
QString defaultSuffix(const RunSpec &spec)
{
    if (spec.container == Container::Customer)
        return QStringLiteral(".jolV");
    if (spec.container == Container::Open)
        return QStringLiteral(".jolOpen");
    if (spec.generation == Generation::Timing)
        return QStringLiteral(".chr");
    return QStringLiteral(".jol");
}

// Offsets count from the start of the record and include the time field at 0, which is unsigned
// for Timing and signed elsewhere. The order of the list matters as well: signal values are
// numbered by a field's position after the time.
QVector<Field> recordFields(const RunSpec &spec)
{
    QVector<Field> f;
    if (spec.generation == Generation::Timing) {
        f.append({QStringLiteral("time"), 0, FieldType::U32});
        addImu(f, 4);
        addGps(f, 16, FieldType::I32);
        f.append({QStringLiteral("wheelSpeed"), 32, FieldType::F32});
        f.append({QStringLiteral("trigger"), 36, FieldType::I8});
        f.append({QStringLiteral("heartRate"), 37, FieldType::U8});
        f.append({QStringLiteral("power"), 38, FieldType::U16});
        f.append({QStringLiteral("cadence"), 40, FieldType::U16});
        return f;
    }
    f.append({QStringLiteral("time"), 0, FieldType::I32});
    if (spec.generation == Generation::V2 && spec.container == Container::Open) {
        addInputs(f, 4, 10);
        addImu(f, 24);
        addGps(f, 36, FieldType::I32);
        return f;
    }
    if (spec.generation == Generation::V2) {
        // The same offsets carry other sensors in car and quad runs.
        const QString mode = spec.runMode;
        // The mode is compared exactly, so "car" in lower case gets the bike names. Outside the
        // Standard container the bike names apply too.
        const bool car = mode == QLatin1String("CAR") && spec.container == Container::Standard;
        const bool quad = mode == QLatin1String("QUAD") && spec.container == Container::Standard;
        f.append({QStringLiteral("susp1"), 4, FieldType::U16});
        f.append({QStringLiteral("susp2"), 6, FieldType::U16});
        addImu(f, 8);
        // Offsets 20, 22 and 24 read susp3, susp4, unused24 for a car; susp3, brake1, brake2 for a
        // quad; brake1, brake2, speed1 otherwise. Bytes 26 and 27 belong to no field.
        f.append({car || quad ? QStringLiteral("susp3") : QStringLiteral("brake1"), 20, FieldType::U16});
        f.append({car ? QStringLiteral("susp4") : quad ? QStringLiteral("brake1") : QStringLiteral("brake2"),
                  22, FieldType::U16});
        f.append({car ? QStringLiteral("unused24") : quad ? QStringLiteral("brake2") : QStringLiteral("speed1"),
                  24, FieldType::U16});
        addGps(f, 28, v2FloatCoordinates(spec) ? FieldType::F32 : FieldType::I32);
        return f;
    }
    addInputs(f, 4, 8);
    addImu(f, 20);
    addGps(f, 32, FieldType::I32);
    // These fields extend the V3 record from byte 48 on; the first 48 bytes are the same in both
    // generations.
    if (spec.generation == Generation::V3Pro) {
        f.append({QStringLiteral("trigger"), 48, FieldType::I8});
        f.append({QStringLiteral("heartRate"), 49, FieldType::U8});
        f.append({QStringLiteral("power"), 50, FieldType::U16});
        f.append({QStringLiteral("cadence"), 52, FieldType::U16});
    }
    return f;
}

bool v2FloatCoordinates(const RunSpec &spec)
{
    // Firmware 2.0 wrote degrees as float32; the bike modes read them so.
    return spec.generation == Generation::V2 && spec.container == Container::Standard
        && spec.firmwareText == QLatin1String("2.0")
        && (spec.runMode == QLatin1String("MTB") || spec.runMode == QLatin1String("MX"));
}

// The choice is made on the adjusted spec, not on the argument, so the bytes reflect whatever
// effectiveSpec changed.
QByteArray headerBytes(const RunSpec &in)
{
    const RunSpec s = effectiveSpec(in);
    switch (s.generation) {
    case Generation::V2: return headerV2(s);
    case Generation::V3: return headerV3(s);
    case Generation::V3Pro: return headerPro(s);
    case Generation::Timing: return headerTiming(s);
    }
    return {};
}

QByteArray notesBytes(const RunSpec &in)
{
    const RunSpec s = effectiveSpec(in);
    if (notesSize(s) == 0)
        return {};
    return s.generation == Generation::V2 ? notesV2(s.notes) : notesV3(s.notes);
}

QByteArray customerHeaderBytes(const RunSpec &in)
{
    const RunSpec s = effectiveSpec(in);
    ByteWriter w(kCustomerHeader);
    w.putText(0, 44, QStringLiteral("CALDERUN-HUB"));
    w.putText(44, 44, s.deviceName);
    w.putF64LE(88, 1.2);
    w.putF64LE(96, 1.7);
    for (int i = 0; i < 4; ++i)
        w.putU8(104 + i, s.customerIds[static_cast<size_t>(i)]);
    // The offset gives the hub a serial number different from the unit's.
    w.putU32LE(108, s.serial + 5000);
    // This date carries the full year, unlike the unit headers: 2026 is stored as 2026, not 26.
    putDateTime(w, 112, customerStart(s), false);
    w.putU32LE(120, customerStartingMillis(s));
    w.putU8(124, 0xFF);
    return w.bytes();
}

// Drops the milliseconds, which customerStartingMillis returns: a start at 10:15:30.250 gives
// 10:15:30 here and 250 there. The two have to be used together to recover the exact start.
QDateTime customerStart(const RunSpec &s)
{
    // The customer hub starts its clock with the run, to the second.
    QDateTime t = s.start;
    t.setTime(QTime(t.time().hour(), t.time().minute(), t.time().second()));
    return t;
}

std::uint32_t customerStartingMillis(const RunSpec &s)
{
    return static_cast<std::uint32_t>(s.start.time().msec());
}

} // namespace jolgen
