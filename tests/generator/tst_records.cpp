// Data records: markers, fields at their offsets, the routing of every wiring, the time field.

#include "genscan.h"

#include <QtTest>

#include <cstring>

using genscan::hex;

namespace {

// Returns a double for each type, which loses nothing: a 32-bit integer or a float fits a double
// exactly. The callers rely on this when they compare without a tolerance.
double decodeField(const QByteArray &b, qint64 at, jolgen::FieldType t)
{
    const std::uint32_t w = genscan::u32(b, at);
    switch (t) {
    // A plain char may be signed, so the cast decides whether the byte 0xE3 is read as 227 or, in
    // the next case, as -29.
    case jolgen::FieldType::U8: return static_cast<std::uint8_t>(b.at(static_cast<int>(at)));
    case jolgen::FieldType::I8: return static_cast<std::int8_t>(b.at(static_cast<int>(at)));
    case jolgen::FieldType::U16: return genscan::u16(b, at);
    // The two bytes are put together unsigned and only then given their sign, so 0xFFFF becomes -1
    // and not 65535.
    case jolgen::FieldType::I16: return static_cast<std::int16_t>(genscan::u16(b, at));
    case jolgen::FieldType::U32: return w;
    case jolgen::FieldType::I32: return static_cast<std::int32_t>(w);
    case jolgen::FieldType::F32: {
        float f;
        // The bits are copied, not converted: the word 0x463B8C00 has to become 12003.0.
        std::memcpy(&f, &w, 4);
        return f;
    }
    }
    return 0;
}

// Picks the walk by generation. Timing files mark a record with a 32-bit tag; the others use a
// 16-bit marker, a second word and an end marker. The offsets returned point at the time field,
// behind the marker.
genscan::Walk walkFile(const jolgen::RunSpec &s, const QByteArray &file)
{
    // Header and record sizes depend on the spec, so the walk must be given the spec that the file
    // was generated from.
    const int header = jolgen::headerSize(s);
    return s.generation == jolgen::Generation::Timing ? genscan::walk32(file, header, jolgen::recordSize(s))
                                                      : genscan::walk16(file, header, jolgen::recordSize(s));
}

} // namespace

// The expected bytes are spelt out for single fields, while whole runs are compared with a second
// pass through the sample sequence. The first kind of test fixes the layout, the second proves
// that it holds for each kind and record.
class TstRecords : public QObject
{
    Q_OBJECT

private slots:
    void fields_data();
    void fields();
    void everyRecordAsTheSequenceSays_data();
    void everyRecordAsTheSequenceSays();
    void markers();
    void timeField_data();
    void timeField();
    void wiring_data();
    void wiring();
    void coordinates();
};

void TstRecords::fields_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QString>("expected");
    // Sample 3 of a ramp: field k holds 1000 * k + 3, the time 12000 + 3 ms.
    QTest::newRow("v2 time") << "v2-mtb" << 0 << "e32e0000";
    // Fields 1, 2 and 3 hold 1003, 2003 and 3003, that is 0x03EB, 0x07D3 and 0x0BBB. Since the
    // thousands give the field number, a swapped pair is visible in the bytes.
    QTest::newRow("v2 susp1 susp2 accX") << "v2-mtb" << 4 << "eb03d307bb0b";
    QTest::newRow("v2 gyroZ w20 w22 w24 unused") << "v2-mtb" << 18 << "431f2b231327fb2a0000";
    QTest::newRow("v2 lat lon int") << "v2-mtb" << 28 << "e32e0000cb320000";
    QTest::newRow("v2 alt speed") << "v2-mtb" << 36 << "00cc5a46006c6a46";
    // Latitude holds 12003 as in the integer row above, but as a float its bits are 0x463B8C00.
    QTest::newRow("v2 fw2.0 lat lon float") << "v2-mtb-fw20" << 28 << "008c3b46002c4b46";
    QTest::newRow("v2 car lat lon int") << "v2-car" << 28 << "e32e0000cb320000";
    QTest::newRow("calderun lat lon int") << "calderun" << 28 << "e32e0000cb320000";
    QTest::newRow("v3 time ch1") << "v3-mtb" << 0 << "e32e0000eb03";
    // CH8 ends the eight channels at byte 18 with 8003, and accX follows with 9003.
    QTest::newRow("v3 ch8 accX") << "v3-mtb" << 18 << "431f2b23";
    QTest::newRow("v3 gyroZ lat lon") << "v3-fenna" << 30 << "b3369b3a0000833e0000";
    QTest::newRow("v3 alt speed") << "v3-car" << 40 << "00d6844600a68c46";
    QTest::newRow("pro ch1") << "pro5" << 4 << "eb03";
    QTest::newRow("pro gps") << "pro5" << 32 << "9b3a0000833e000000d6844600a68c46";
    // Trigger and heart rate are single bytes, so only the low byte of the ramp is left: 19003 is
    // 0x4A3B and gives 3b, 20003 is 0x4E23 and gives 23. Power and cadence have two bytes each,
    // and the three constant filler words close the record.
    QTest::newRow("pro trigger hr power cadence fillers") << "pro8" << 48 << "3b230b52f355aaaabbbbcccc";
    QTest::newRow("chr time accX") << "chr-v11" << 0 << "e32e0000eb03";
    QTest::newRow("chr gyroZ lat lon") << "chr-v10" << 14 << "73175b1b0000431f0000";
    QTest::newRow("chr alt gps wheel") << "chr-v11" << 24 << "00ac0c46004c1c4600ec2b46";
    // The same cut to one byte as in the PRO row: 12003 leaves e3 and 13003 leaves cb.
    QTest::newRow("chr trigger hr power cadence tail") << "chr-v11" << 36 << "e3cbb3369b3a0000";
    QTest::newRow("open v2 ch1 ch10 accX") << "open-v2" << 4 << "eb03";
    // Open V2 records carry ten channels, so accX moves to byte 24 and becomes field 11.
    QTest::newRow("open v2 ch10 accX") << "open-v2" << 22 << "1327fb2a";
    QTest::newRow("open v2 lat alt speed") << "open-v2" << 36 << "6b420000";
    QTest::newRow("open v2 alt speed") << "open-v2" << 44 << "0076944600469c46";
    QTest::newRow("open pro trigger") << "open-pro" << 48 << "3b230b52f355aaaabbbbcccc";
}

void TstRecords::fields()
{
    QFETCH(QString, kind);
    QFETCH(int, offset);
    QFETCH(QString, expected);
    // Six records are made and number 3 is read, so there are neighbours on both sides and a wrong
    // stride would show.
    const jolgen::RunSpec s = genscan::kind(kind, 6);
    const QByteArray file = jolgen::generate(s);
    const genscan::Walk w = walkFile(s, file);
    QCOMPARE(w.recordOffsets.size(), 6);
    // Two hex digits stand for one byte, hence half the length of the expected text.
    QCOMPARE(hex(file, w.recordOffsets[3] + offset, expected.size() / 2), expected);
}

void TstRecords::everyRecordAsTheSequenceSays_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("signal");
    for (const jolgen::KindInfo &k : jolgen::kinds()) {
        if (k.hostile)
            continue;
        // The ramp gives each field its own number and so reveals mixed-up fields; the ride brings
        // values such as a real run has.
        for (const char *sig : {"ramp", "ride"})
            QTest::newRow(qPrintable(k.name + QLatin1Char(' ') + QLatin1String(sig))) << k.name << QString::fromLatin1(sig);
    }
}

// The bytes a reader finds by walking the markers are the records of the sequence, field by field.
void TstRecords::everyRecordAsTheSequenceSays()
{
    QFETCH(QString, kind);
    QFETCH(QString, signal);
    jolgen::RunSpec s = genscan::kind(kind, 700);
    QVERIFY(jolgen::parseSignal(signal, &s.signal));
    jolgen::WriteResult r;
    const QByteArray file = jolgen::generate(s, &r);
    const genscan::Walk w = walkFile(s, file);
    QCOMPARE(w.recordOffsets.size(), 700);
    QCOMPARE(r.records, qint64(700));
    // A stray offset would mean that the walk met bytes which are neither a marker nor a record.
    QVERIFY(w.strayOffsets.isEmpty());
    // Without an end marker, a timing file can end only at the last byte of its last record.
    if (s.generation == jolgen::Generation::Timing) {
        QCOMPARE(w.end, qint64(file.size()));
    } else {
        QCOMPARE(w.endMarker, w.recordOffsets.last() + jolgen::recordSize(s));
        // Some kinds have no notes block, so the offset is compared only where a block is written,
        // right behind the two-byte end marker.
        if (jolgen::notesSize(s) > 0)
            QCOMPARE(r.notesOffset, w.endMarker + 2);
    }
    // The sequence is built again from the same spec. It can be compared with the file only
    // because the signals depend on nothing but the spec.
    jolgen::SampleSource src(s);
    const QVector<jolgen::Field> fields = jolgen::recordFields(s);
    QCOMPARE(src.fields().size(), fields.size());
    for (qint64 at : w.recordOffsets) {
        // next() has to come before record() and value(), which describe the sample it moved to.
        QVERIFY(src.next());
        QCOMPARE(file.mid(static_cast<int>(at), jolgen::recordSize(s)), src.record());
        for (int k = 0; k < fields.size(); ++k) {
            const double v = decodeField(file, at + fields[k].offset, fields[k].type);
            // Compared exactly, because value() already gives the number as the field stores it,
            // after any wrapping or rounding. The message is put together only for a mismatch.
            if (v != src.value(k))
                QFAIL(qPrintable(QStringLiteral("record %1 field %2: %3, sequence %4")
                                     .arg(src.index()).arg(fields[k].name).arg(v).arg(src.value(k))));
        }
    }
    // The sequence must end together with the file; a source that ran on would mean that records
    // are missing from it.
    QVERIFY(!src.next());
}

void TstRecords::markers()
{
    jolgen::RunSpec s = genscan::kind(QStringLiteral("v3-mtb"), 3);
    QByteArray file = jolgen::generate(s);
    // Each record: FF FF, then the record number as the second word.
    QCOMPARE(hex(file, 248, 4), QStringLiteral("ffff0000"));
    // A V3 bike record is 48 bytes, so with its marker the next one starts 52 bytes further on.
    QCOMPARE(hex(file, 248 + 52, 4), QStringLiteral("ffff0100"));
    QCOMPARE(hex(file, 248 + 104, 4), QStringLiteral("ffff0200"));
    // 248 + 3 * 52: after the third record the end marker stands where another record marker
    // would.
    QCOMPARE(hex(file, 248 + 156, 2), QStringLiteral("f0f0"));
    // A fixed word can replace the record number. With this value the marker looks just like the
    // timing device's tag, so the two cannot be told apart by their bytes.
    s.markerWord = 0xFFFF;
    file = jolgen::generate(s);
    QCOMPARE(hex(file, 248 + 52, 4), QStringLiteral("ffffffff"));
    // The timing device tags each record with FF FF FF FF and has no end marker.
    s = genscan::kind(QStringLiteral("chr-v11"), 2);
    file = jolgen::generate(s);
    QCOMPARE(hex(file, 352, 4), QStringLiteral("ffffffff"));
    // The 48 bytes here include the tag, which leaves 44 bytes of data.
    QCOMPARE(hex(file, 352 + 48, 4), QStringLiteral("ffffffff"));
    QCOMPARE(file.size(), 352 + 2 * 48);
}

void TstRecords::timeField_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("startMs");
    QTest::addColumn<int>("sample");
    QTest::addColumn<double>("expected");
    QTest::newRow("v3 1000 Hz") << "v3-mtb" << 1000 << 12000 << 9 << 12009.0;
    // At 500 Hz a sample lasts 2 ms, so sample 9 is at 12000 + 9 * 2 = 12018.
    QTest::newRow("v3 500 Hz") << "v3-mtb" << 500 << 12000 << 9 << 12018.0;
    QTest::newRow("v2 500 Hz start 0") << "v2-mx" << 500 << 0 << 4 << 8.0;
    QTest::newRow("chr 1000 Hz") << "chr-v11" << 1000 << 1200500 << 2 << 1200502.0;
}

void TstRecords::timeField()
{
    QFETCH(QString, kind);
    QFETCH(int, rate);
    QFETCH(int, startMs);
    QFETCH(int, sample);
    QFETCH(double, expected);
    jolgen::RunSpec s = genscan::kind(kind, 10);
    s.rateHz = rate;
    s.startMs = startMs;
    const QByteArray file = jolgen::generate(s);
    const genscan::Walk w = walkFile(s, file);
    // Time is field 0 in each layout and starts the record, so the walk's offset is used as it is.
    QCOMPARE(decodeField(file, w.recordOffsets[sample], jolgen::recordFields(s)[0].type), expected);
    // The header's sampling-rate text follows the rate.
    if (s.generation == jolgen::Generation::V3)
        QCOMPARE(genscan::text(file, 142, 10), QString::number(rate));
}

void TstRecords::wiring_data()
{
    // Roles of CH1..CH8 as each unit wires them: s suspension, b brake (bd a switch, ba a lever
    // sensor, bp a pressure sensor, bt a torque sensor), sp wheel-speed pulses, a accelerometer
    // or steering (centred at 2048), "-" nothing.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("roles");
    QTest::newRow("v3") << "v3-mtb" << "s1 s2 sp bd1 bd2 - - -";
    QTest::newRow("lite") << "v3-lite" << "s1 s2 sp - - - - -";
    // The only wiring in this table that leaves CH1 to CH6 empty and puts both suspensions on the
    // last two channels.
    QTest::newRow("2conn") << "v3-2conn" << "- - - - - - s1 s2";
    QTest::newRow("haltrive") << "v3-haltrive" << "bt1 bt2 sp s1 s2 - - -";
    QTest::newRow("torvanesk") << "v3-torvanesk" << "s1 s2 bd1 bd2 sp sp a a";
    QTest::newRow("quilmaret") << "v3-quilmaret" << "s1 s2 a bd1 sp - - -";
    // The suspensions and brakes are in reverse order here: CH8 is the fork and CH7 the shock. A
    // reader that assumed ascending order would swap them.
    QTest::newRow("fenna") << "v3-fenna" << "- - - sp bd2 bd1 s2 s1";
    QTest::newRow("dravo") << "v3-dravo" << "s1 s2 bd1 bd2 sp - - -";
    QTest::newRow("orlu") << "v3-orlu" << "s1 s2 a a a - - -";
    QTest::newRow("qav") << "v3-qav" << "s1 s2 a a a - - -";
    QTest::newRow("glov") << "v3-glov" << "s1 s2 a a a - - -";
    QTest::newRow("zindercap") << "v3-zindercap" << "s1 s2 a a a - - -";
    QTest::newRow("nolte") << "v3-nolte" << "s1 s2 a a a - - -";
    QTest::newRow("vune") << "v3-vune" << "s1 s2 sp a a - - -";
    QTest::newRow("melstar") << "v3-melstar" << "s1 s2 sp a a - - -";
    QTest::newRow("wexor") << "v3-wexor" << "s1 s2 sp a a - - -";
    QTest::newRow("prante") << "v3-prante" << "s1 s2 sp a a - - -";
    QTest::newRow("holvirent") << "v3-holvirent" << "s1 s2 bd1 bd2 sp a a a";
    QTest::newRow("tarnovik") << "v3-tarnovik" << "s1 s2 bd1 bd2 sp a a a";
    QTest::newRow("v3 car") << "v3-car" << "s1 s2 s3 s4 - - - -";
    QTest::newRow("v3 quad") << "v3-quad" << "s1 s2 s3 bd1 bd2 - - -";
    // Z3 ADO: the header's sensor types are the wiring (pro8: 1 2 5 10 21 25 33 49).
    QTest::newRow("pro8") << "pro8" << "s1 s2 bd1 ba2 sp a a a";
    QTest::newRow("pro3 no suspension") << "pro3-no-suspension" << "bd1 bp2 sp - - - - -";
}

// Identifies what is wired to a channel by how its values behave during a ride, and by its entry
// in the calibration table. The number in a role must match the calibration, so s1 and s2 cannot
// be exchanged unnoticed.
void TstRecords::wiring()
{
    QFETCH(QString, kind);
    QFETCH(QString, roles);
    jolgen::RunSpec s = genscan::kind(kind, 60000); // a minute: moving, braking, wheels turning
    s.signal = jolgen::Signal::Ride;
    const QByteArray file = jolgen::generate(s);
    const genscan::Walk w = walkFile(s, file);
    QCOMPARE(w.recordOffsets.size(), 60000);
    const QStringList role = roles.split(QLatin1Char(' '));
    QCOMPARE(role.size(), 8);
    // The calibration table holds eight 16-bit words, one per channel, and lies further back in
    // the PRO header.
    const int calAt = s.generation == jolgen::Generation::V3Pro ? 306 : 214;
    for (int ch = 0; ch < 8; ++ch) {
        double lo = 1e9, hi = -1e9, sum = 0;
        for (qint64 at : w.recordOffsets) {
            // The channels follow the four-byte time field, two bytes each, so CH8 is read at byte
            // 18 of the record.
            const double v = genscan::u16(file, at + 4 + 2 * ch);
            lo = qMin(lo, v);
            hi = qMax(hi, v);
            sum += v;
        }
        const double mean = sum / w.recordOffsets.size();
        const int cal = genscan::u16(file, calAt + 2 * ch);
        const QString r = role[ch];
        const QString where = QStringLiteral("CH%1 as %2: min %3 max %4 mean %5 calibration %6")
                                  .arg(ch + 1).arg(r).arg(lo).arg(hi).arg(mean).arg(cal);
        // An unconnected channel must be exactly zero throughout, in the data as well as in the
        // calibration.
        if (r == QLatin1String("-")) {
            QVERIFY2(hi == 0 && cal == 0, qPrintable(where));
        } else if (r.startsWith(QLatin1Char('s')) && r != QLatin1String("sp")) {
            // A suspension rests at its sag above the zero that the header calibration gives. A
            // car's rear shock moves within its axle's travel (65 mm on a 200 mm sensor here),
            // so its strokes span fewer counts than a bike's.
            const int n = r.mid(1).toInt();
            QVERIFY2(cal == 400 + n, qPrintable(where));
            // For s1 with its calibration of 401, the minimum must be at least 391, the mean above
            // 701 and the maximum more than 250 above the mean, yet within 12 bits.
            QVERIFY2(lo >= cal - 10 && mean > cal + 300 && hi > mean + 250 && hi <= 4095, qPrintable(where));
        } else if (r.startsWith(QLatin1Char('b'))) {
            const int n = r.mid(2).toInt();
            const QChar sensor = r.at(1);
            if (sensor == QLatin1Char('a')) {
                // A lever sensor rests at its calibrated level and falls as it is pulled.
                QVERIFY2(cal == 3800 + n, qPrintable(where));
                // For ba2, calibrated at 3802, this asks for no value above 3812, some below 2802
                // and a mean above 3402: pulled hard at times, but released for most of the ride.
                QVERIFY2(hi <= cal + 10 && lo < cal - 1000 && mean > cal - 400, qPrintable(where));
            } else {
                QVERIFY2(cal == 300 + n, qPrintable(where));
                if (sensor == QLatin1Char('d')) // a switch: high released, low applied, now and then
                    QVERIFY2(lo == 200 && hi == 3900 && mean > 3000, qPrintable(where));
                else if (sensor == QLatin1Char('p')) // pressure from 0 at rest
                    QVERIFY2(lo >= 0 && lo < 10 && hi > 1000 && mean < 400, qPrintable(where));
                else // torque, rising from the rest level
                    QVERIFY2(lo >= cal - 10 && hi > cal + 1000 && mean < cal + 400, qPrintable(where));
            }
        } else if (r == QLatin1String("sp")) {
            // Narrow pulses: the signal lies near zero between them and reaches a high level,
            // while the low mean shows that it is low most of the time.
            QVERIFY2(lo < 100 && hi > 2500 && mean < 1000 && cal == 0, qPrintable(where));
        } else {
            QVERIFY2(qAbs(mean - 2048) < 200 && cal == 0, qPrintable(where));
        }
    }
}

void TstRecords::coordinates()
{
    // Firmware 2.0 bike records carry degrees as floats; every other record degrees x 1e7.
    for (const char *kind : {"v2-mtb-fw20", "v2-mtb", "v3-mtb", "chr-v11", "v2-car"}) {
        // Sample 10 at the start of the ride is enough, since the question is the unit of the
        // field and not the route.
        jolgen::RunSpec s = genscan::kind(QString::fromLatin1(kind), 50);
        s.signal = jolgen::Signal::Ride;
        const QByteArray file = jolgen::generate(s);
        const genscan::Walk w = walkFile(s, file);
        jolgen::Field lat;
        for (const jolgen::Field &f : jolgen::recordFields(s))
            if (f.name == QLatin1String("latitude"))
                lat = f;
        // The field is found by name and read with its own type and offset, as both differ between
        // these kinds.
        const double v = decodeField(file, w.recordOffsets[10] + lat.offset, lat.type);
        const double degrees = QByteArray(kind) == "v2-mtb-fw20" ? v : v / 1e7;
        // A hundredth of a degree is about a kilometre, wide enough for the whole loop. A wrong
        // scale would miss by a factor of ten million.
        QVERIFY2(qAbs(degrees - 46.103) < 0.01, kind);
    }
}

QTEST_GUILESS_MAIN(TstRecords)
#include "tst_records.moc"
