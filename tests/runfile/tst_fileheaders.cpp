/*
 * Pins the byte layout of the run file headers and notes, and the rules that choose a header
 * record from a file's first bytes. Records are turned into bytes and compared with byte arrays
 * built by hand at literal offsets, so a field that moves or a default that changes shows up as a
 * difference in hex. The same records are also read from a device, carried through a QVariant and
 * written back. The last part feeds generated run files to the download check in pieces and cut
 * short, and compares its verdicts.
 */
#include "runfile/fileheaders.h"
#include "runfile/notesrecords.h"
#include "runfile/recordtext.h"
#include "runfile/runfilecheck.h"

#include "jolgen/jolgen.h"

#include <QBuffer>
#include <QMetaEnum>
#include <QRandomGenerator>
#include <QTemporaryFile>
#include <QtTest>

#include <cmath>
#include <limits>

using namespace RunInformations_NS;

namespace {

// A default record's expected bytes: zero, then the listed ranges set to their values.
struct Fill
{
    // Counted in bytes from the start of the record.
    int offset;
    QByteArray bytes;
};

// The fills must lie inside the size: each one replaces as many bytes as it brings, which keeps
// the length, but one reaching past the end would change it and spoil the comparison.
QByteArray zerosWith(int size, const QVector<Fill> &fills)
{
    QByteArray bytes(size, '\0');
    for (const Fill &fill : fills)
        bytes.replace(fill.offset, fill.bytes.size(), fill.bytes);
    return bytes;
}

QByteArray repeated(char byte, int count)
{
    return QByteArray(count, byte);
}

// Kept apart from the table of defaults because the short file test also needs it, with the first
// bytes overwritten by what the file holds.
QByteArray proDefaultBytes()
{
    // The numbers 1 to 15 as 16-bit little-endian values, 01 00 02 00 and so on: 30 bytes that
    // fill 436 to 465. The run of 0xFC starts right after them at 466 and its 14 bytes end the
    // record at 480.
    QByteArray sequence;
    for (char i = 1; i <= 15; ++i)
        sequence.append(i).append('\0');
    const char aa = char(0xAA);
    return zerosWith(480, {{218, repeated(aa, 6)}, {248, repeated(aa, 1)}, {262, repeated(aa, 1)},
                           {287, repeated(aa, 1)}, {322, repeated(aa, 6)}, {392, repeated(aa, 1)},
                           {400, repeated(aa, 1)}, {408, repeated(aa, 1)}, {416, repeated(aa, 1)},
                           {431, repeated(aa, 1)}, {435, repeated(aa, 1)}, {436, sequence},
                           {466, repeated(char(0xFC), 14)}});
}

// The zeros after the model end its text. The size only has to cover the record the model leads
// to; the model must be shorter than it.
QByteArray fileStart(const QByteArray &model, int size)
{
    QByteArray bytes(size, '\0');
    bytes.replace(0, model.size(), model);
    return bytes;
}

// Overwrites bytes in the written record instead of setting a member, so a test can place contents
// by file offset, whatever the member there is called or typed. The record is taken by value and
// the caller's own stays as it was.
template<typename Record>
QByteArray withField(Record record, int offset, const QByteArray &bytes)
{
    QByteArray data = RunFileRecords::toBytes(record);
    data.replace(offset, bytes.size(), bytes);
    return data;
}

// Gives the bytes in the order of the machine running the test, which matches the little-endian
// file layout only on a little-endian machine.
QByteArray doubleBytes(double value)
{
    return QByteArray(reinterpret_cast<const char *>(&value), sizeof value);
}

// The generator is taken by reference, so a second call goes on with the sequence and gives
// different bytes.
QByteArray randomBytes(QRandomGenerator &random, int size)
{
    QByteArray bytes(size, '\0');
    for (char &b : bytes)
        b = char(random.bounded(256));
    return bytes;
}

} // namespace

// Most tests come as a pair: the function ending in _data fills a table, and the test of the same
// name runs once for each row, fetching the columns by name. A column's name and type must
// therefore agree in both. Enum values go through the tables as int, which needs no registration
// with the meta type system.
class TestFileHeaders : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void defaultBytes_data()
    {
        QTest::addColumn<QByteArray>("actual");
        QTest::addColumn<QByteArray>("expected");
        const char ff = char(0xFF);
        const char fd = char(0xFD);
        // The second fill covers bytes 62 to 67, up to the very end of the 68-byte record, so a
        // record that lost or gained a byte fails as well.
        QTest::newRow("FileHeader_v2") << RunFileRecords::toBytes(FileHeader_v2())
                                       << zerosWith(68, {{7, repeated(ff, 1)}, {62, repeated(ff, 6)}});
        QTest::newRow("FileHeader_v3") << RunFileRecords::toBytes(FileHeader_v3())
                                       << zerosWith(248, {{240, repeated(ff, 2)}});
        QTest::newRow("FileHeader_v3_Pro") << RunFileRecords::toBytes(FileHeader_v3_Pro()) << proDefaultBytes();
        QTest::newRow("FileHeader_ZUROZA")
            << RunFileRecords::toBytes(FileHeader_ZUROZA())
            << zerosWith(352, {{267, repeated(fd, 5)}, {307, repeated(fd, 1)}, {350, repeated(fd, 2)}});
        QTest::newRow("FileHeaderCalderun") << RunFileRecords::toBytes(FileHeaderCalderun())
                                            << zerosWith(128, {{124, repeated(ff, 1)}});
        // The notes have no filler bytes: their default is zero throughout, which reads as empty
        // text in every text field.
        QTest::newRow("NotesStruct_v2") << RunFileRecords::toBytes(NotesStruct_v2()) << QByteArray(2010, '\0');
        QTest::newRow("NotesStruct_v3") << RunFileRecords::toBytes(NotesStruct_v3()) << QByteArray(3200, '\0');
    }
    void defaultBytes()
    {
        QFETCH(QByteArray, actual);
        QFETCH(QByteArray, expected);
        // Compared as spaced hex so that a failure prints readable bytes, with zeros and
        // non-printing values visible.
        QCOMPARE(actual.toHex(' '), expected.toHex(' '));
    }

    // QML compares against FwVersion.V2_X, DeviceType.Zuroza and so on.
    void generationEnums()
    {
        // The enums are looked up by name in the namespace's meta object. A name that is not
        // registered gives an invalid enumerator with no keys, and the key count then fails first.
        const QMetaObject &meta = RunInformations_NS::staticMetaObject;
        const QMetaEnum fw = meta.enumerator(meta.indexOfEnumerator("FwVersion"));
        const char *const fwKeys[] = {"V2_0", "V2_X", "V3_X", "V3_X_PRO", "ZurozaV1_0", "ZurozaV1_1"};
        QCOMPARE(fw.keyCount(), 6);
        // The position in the list is the expected number, so inserting or reordering a generation
        // fails here even though the names still exist.
        for (int value = 0; value < 6; ++value)
            QCOMPARE(fw.keyToValue(fwKeys[value]), value);
        const QMetaEnum device = meta.enumerator(meta.indexOfEnumerator("DeviceType"));
        QCOMPARE(device.keyCount(), 2);
        QCOMPARE(device.keyToValue("Telemetry"), 0);
        QCOMPARE(device.keyToValue("Zuroza"), 1);
    }

    // Each record travels inside a QVariant under its own name and size.
    void metaTypes_data()
    {
        QTest::addColumn<int>("typeId");
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<int>("size");
        // qMetaTypeId registers the type when it is first used, so building this table is what
        // lets the test find each type by its name afterwards.
        QTest::newRow("v2") << qMetaTypeId<FileHeader_v2>() << QByteArray("FileHeader_v2") << 68;
        QTest::newRow("v3") << qMetaTypeId<FileHeader_v3>() << QByteArray("FileHeader_v3") << 248;
        QTest::newRow("pro") << qMetaTypeId<FileHeader_v3_Pro>() << QByteArray("FileHeader_v3_Pro") << 480;
        QTest::newRow("timing") << qMetaTypeId<FileHeader_ZUROZA>() << QByteArray("FileHeader_ZUROZA") << 352;
        QTest::newRow("calderun") << qMetaTypeId<FileHeaderCalderun>() << QByteArray("FileHeaderCalderun") << 128;
        QTest::newRow("notes v2") << qMetaTypeId<NotesStruct_v2>() << QByteArray("NotesStruct_v2") << 2010;
        QTest::newRow("notes v3") << qMetaTypeId<NotesStruct_v3>() << QByteArray("NotesStruct_v3") << 3200;
    }
    void metaTypes()
    {
        QFETCH(int, typeId);
        QFETCH(QByteArray, name);
        QFETCH(int, size);
        QCOMPARE(QByteArray(QMetaType::typeName(typeId)), name);
        QCOMPARE(QMetaType::type(name.constData()), typeId);
        // The size in memory must equal the size in the file; padding added between members would
        // make it larger.
        QCOMPARE(QMetaType::sizeOf(typeId), size);
    }

    // Fields land at the offsets of the file layout, little-endian.
    void fieldOffsets()
    {
        // Values are chosen so that their bytes differ, which makes a swapped order visible:
        // 0x01020304 is stored as 04 03 02 01, and 999, which is 0x03E7, as e7 03. Arrays are
        // checked at a high index, so a wrong element width would also move the bytes.
        FileHeader_v3 v3;
        v3.serialNumber = 0x01020304u;
        v3.firmwareVersion = 3.25;
        v3.imuCalibFactor[5] = -2;
        v3.calibrationCh[7] = 0xBEEF;
        v3.gpsMillis = 999;
        const QByteArray bytes = RunFileRecords::toBytes(v3);
        QCOMPARE(bytes.mid(192, 4).toHex(), QByteArray("04030201"));
        QCOMPARE(bytes.mid(184, 8), doubleBytes(3.25));
        QCOMPARE(bytes.mid(212, 2).toHex(), QByteArray("feff"));
        QCOMPARE(bytes.mid(228, 2).toHex(), QByteArray("efbe"));
        QCOMPARE(bytes.mid(238, 2).toHex(), QByteArray("e703"));

        // Both sensor bytes sit directly after a filler byte, 392 and 400 in the default record,
        // so an offset wrong by one would read 0xAA instead. 52 is 0x34, stored as 34 00.
        FileHeader_v3_Pro pro;
        pro.heartRateSensor = 1;
        pro.powerSensor = 2;
        pro.sensorType[0] = 52;
        const QByteArray proBytes = RunFileRecords::toBytes(pro);
        QCOMPARE(int(proBytes.at(393)), 1);
        QCOMPARE(int(proBytes.at(401)), 2);
        QCOMPARE(proBytes.mid(290, 2).toHex(), QByteArray("3400"));

        NotesStruct_v3 notes;
        RecordText::write(notes.wheelMagnets, QStringLiteral("2"));
        RecordText::write(notes.section[3].wheelSpokesTension, QStringLiteral("high"));
        RecordText::write(notes.suspTravel[2], QStringLiteral("160"));
        const QByteArray notesBytes = RunFileRecords::toBytes(notes);
        QCOMPARE(notesBytes.mid(430, 2), QByteArray("2\0", 2));
        // A section takes 570 bytes and the first starts at 620, so section 3 starts at 620 + 1710
        // = 2330 and this field at 2870.
        QCOMPARE(notesBytes.mid(620 + 3 * 570 + 540, 4), QByteArray("high"));
        QCOMPARE(notesBytes.mid(330, 3), QByteArray("160"));
    }

    // Any bytes read as a record are written back unchanged, reserved bytes included.
    void roundTrip_data()
    {
        QTest::addColumn<QByteArray>("model");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("fwVersion");
        QTest::newRow("V3") << QByteArray("KORVEN-V3") << 248 << int(V3_X);
        QTest::newRow("PRO") << QByteArray("KORVEN-V3-PRO-8CONN") << 480 << int(V3_X_PRO);
        QTest::newRow("timing device") << QByteArray("PELDRIN-0") << 352 << int(ZurozaV1_1);
        QTest::newRow("V2") << QByteArray() << 68 << int(V2_X);
    }
    void roundTrip()
    {
        QFETCH(QByteArray, model);
        QFETCH(int, size);
        QFETCH(int, fwVersion);
        // Seeded with the record size, so a row gets the same bytes on every run and a failure can
        // be repeated.
        QRandomGenerator random{quint32(size)};
        // The 100 bytes past the record stand for the data that follows a header: the reader must
        // not take them in.
        QByteArray file = randomBytes(random, size + 100);
        // The model and its NUL go over the random start, as random bytes would not name a known
        // model. The timing device keeps a random firmware number, which is why its row expects
        // ZurozaV1_1: that is the result for a number other than 1.0.
        if (!model.isEmpty())
            file.replace(0, model.size() + 1, model + QByteArray(1, '\0'));
        else
            file[12] = '9'; // a V2 firmware text that is not "2.0"

        QTemporaryFile temporary;
        QVERIFY(temporary.open());
        QCOMPARE(temporary.write(file), qint64(file.size()));
        // The reader must start from the beginning of the file wherever the device happens to
        // stand.
        QVERIFY(temporary.seek(50));

        const RunFileRecords::HeaderRecord header = RunFileRecords::readHeaderRecord(temporary);
        QCOMPARE(int(header.fwVersion), fwVersion);
        QCOMPARE(header.dataOffset, qint64(size));
        QCOMPARE(header.bytesRead, qint64(size));
        // The device is left on the first byte after the header, so a caller can go on reading the
        // data from there.
        QCOMPARE(temporary.pos(), qint64(size));

        QByteArray written;
        // The record type is a template argument and must be known when compiling, so each
        // generation needs its own branch; the V2 row uses the default one.
        switch (fwVersion) {
        case V3_X:
            written = RunFileRecords::toBytes(RunFileRecords::fromVariant<FileHeader_v3>(header.record));
            break;
        case V3_X_PRO:
            written = RunFileRecords::toBytes(RunFileRecords::fromVariant<FileHeader_v3_Pro>(header.record));
            break;
        case ZurozaV1_1:
            written = RunFileRecords::toBytes(RunFileRecords::fromVariant<FileHeader_ZUROZA>(header.record));
            break;
        default:
            written = RunFileRecords::toBytes(RunFileRecords::fromVariant<FileHeader_v2>(header.record));
            break;
        }
        QCOMPARE(written.toHex(), file.left(size).toHex());
    }

    void notesRoundTrip()
    {
        QRandomGenerator random(7);
        const QByteArray v2 = randomBytes(random, 2010);
        const QByteArray v3 = randomBytes(random, 3200);
        // Random contents also fill the text fields with bytes that are not valid UTF-8, so this
        // passes only if the block is carried as raw bytes and not as text.
        const QVariant carried = QVariant::fromValue(RunFileRecords::fromBytes<NotesStruct_v2>(v2));
        QCOMPARE(RunFileRecords::toBytes(RunFileRecords::fromVariant<NotesStruct_v2>(carried)), v2);
        QCOMPARE(RunFileRecords::toBytes(RunFileRecords::fromBytes<NotesStruct_v3>(v3)), v3);
        // A block that is not in the variant is the all-zero block.
        QCOMPARE(RunFileRecords::toBytes(RunFileRecords::fromVariant<NotesStruct_v3>(carried)),
                 QByteArray(3200, '\0'));
    }

    void recognition_data()
    {
        QTest::addColumn<QByteArray>("start");
        QTest::addColumn<int>("deviceType");
        QTest::addColumn<int>("fwVersion");
        QTest::addColumn<qint64>("dataOffset");

        // The firmware number is a double at offset 288 of the timing record. The lambda returns a
        // copy, although replace gives a reference to the temporary it was called on.
        auto timing = [](const QByteArray &model, double firmware) {
            return withField(FileHeader_ZUROZA(), 0, model + QByteArray(1, '\0')).replace(288, 8, doubleBytes(firmware));
        };
        // The firmware text has ten bytes at offset 12, cleared first, so a shorter text ends in
        // NUL. The year is stored low byte first: E8 07 is 0x07E8, or 2024.
        auto v2 = [](const QByteArray &firmware) {
            QByteArray bytes = withField(FileHeader_v2(), 12, QByteArray(10, '\0'));
            bytes.replace(0, 2, QByteArray("\xE8\x07", 2)); // year 2024: starts with a date
            return bytes.replace(12, firmware.size(), firmware);
        };

        // Of the firmware numbers tried here only 1.0 gives ZurozaV1_0. The others, lower, higher
        // or not a number, give ZurozaV1_1.
        QTest::newRow("timing device 1.0") << timing("PELDRIN-0", 1.0) << int(Zuroza) << int(ZurozaV1_0) << qint64(352);
        QTest::newRow("timing device any case") << timing("peldrin-0", 1.0) << int(Zuroza) << int(ZurozaV1_0) << qint64(352);
        QTest::newRow("timing device 1.1") << timing("PELDRIN-0", 1.1) << int(Zuroza) << int(ZurozaV1_1) << qint64(352);
        QTest::newRow("timing device 2.0") << timing("PELDRIN-0", 2.0) << int(Zuroza) << int(ZurozaV1_1) << qint64(352);
        QTest::newRow("timing device 0.0") << timing("PELDRIN-0", 0.0) << int(Zuroza) << int(ZurozaV1_1) << qint64(352);
        QTest::newRow("timing device NaN")
            << timing("PELDRIN-0", std::numeric_limits<double>::quiet_NaN()) << int(Zuroza) << int(ZurozaV1_1) << qint64(352);
        QTest::newRow("V3") << fileStart("KORVEN-V3", 248) << int(Telemetry) << int(V3_X) << qint64(248);
        QTest::newRow("V3 lite") << fileStart("KORVEN-V3-LITE", 248) << int(Telemetry) << int(V3_X) << qint64(248);
        QTest::newRow("V3 2 connectors") << fileStart("KORVEN-V3-2CONN", 248) << int(Telemetry) << int(V3_X) << qint64(248);
        // Case matters for these models, unlike for the timing device above. A name that does not
        // match falls back to V2, whose record is 68 bytes, even when the file is longer.
        QTest::newRow("V3 in other case reads as V2") << fileStart("korven-v3", 248) << int(Telemetry) << int(V2_X) << qint64(68);
        QTest::newRow("PRO 3") << fileStart("KORVEN-V3-PRO-3CONN", 480) << int(Telemetry) << int(V3_X_PRO) << qint64(480);
        QTest::newRow("PRO 5") << fileStart("KORVEN-V3-PRO-5CONN", 480) << int(Telemetry) << int(V3_X_PRO) << qint64(480);
        QTest::newRow("PRO 8") << fileStart("KORVEN-V3-PRO-8CONN", 480) << int(Telemetry) << int(V3_X_PRO) << qint64(480);
        QTest::newRow("PRO in other case reads as V2") << fileStart("Korven-V3-PRO-8CONN", 480) << int(Telemetry) << int(V2_X) << qint64(68);
        QTest::newRow("unknown model") << fileStart("KORVEN-V4", 248) << int(Telemetry) << int(V2_X) << qint64(68);
        // The firmware is compared as text and not as a number: 2.00 and v2.0 are not 2.0 and give
        // V2_X.
        QTest::newRow("V2 firmware 2.0") << v2("2.0") << int(Telemetry) << int(V2_0) << qint64(68);
        QTest::newRow("V2 firmware 2.00") << v2("2.00") << int(Telemetry) << int(V2_X) << qint64(68);
        QTest::newRow("V2 firmware v2.0") << v2("v2.0") << int(Telemetry) << int(V2_X) << qint64(68);
        QTest::newRow("V2 firmware 2.1") << v2("2.1") << int(Telemetry) << int(V2_X) << qint64(68);
        QTest::newRow("V2 empty firmware") << v2("") << int(Telemetry) << int(V2_X) << qint64(68);
        // Ten characters leave no room for a NUL, so the whole field is the text and its beginning
        // 2.0 is not enough for V2_0.
        QTest::newRow("V2 firmware filling its field")
            << v2("2.0AAAAAAA") << int(Telemetry) << int(V2_X) << qint64(68);
        // 44 bytes without NUL: compared as all of them, which no list holds.
        QTest::newRow("model without NUL")
            << QByteArray("KORVEN-V3").append(QByteArray(35, 'X')).append(QByteArray(300, '\0'))
            << int(Telemetry) << int(V2_X) << qint64(68);
        // Nothing to recognise still gives a V2 header with its data offset at 68, though no byte
        // was read. The offset alone therefore does not tell that the header is complete;
        // bytesRead does.
        QTest::newRow("empty file") << QByteArray() << int(Telemetry) << int(V2_X) << qint64(68);
    }
    void recognition()
    {
        QFETCH(QByteArray, start);
        QFETCH(int, deviceType);
        QFETCH(int, fwVersion);
        QFETCH(qint64, dataOffset);

        // The same bytes go in twice, once as an array and once through a device, and both ways
        // must agree on the generation, the offset and the type of the record.
        const RunFileRecords::HeaderRecord fromBytes = RunFileRecords::recogniseHeader(start);
        QCOMPARE(int(fromBytes.deviceType), deviceType);
        QCOMPARE(int(fromBytes.fwVersion), fwVersion);
        QCOMPARE(fromBytes.dataOffset, dataOffset);

        QBuffer buffer(&start);
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        const RunFileRecords::HeaderRecord fromDevice = RunFileRecords::readHeaderRecord(buffer);
        QCOMPARE(int(fromDevice.deviceType), deviceType);
        QCOMPARE(int(fromDevice.fwVersion), fwVersion);
        QCOMPARE(fromDevice.dataOffset, dataOffset);
        // A device shorter than the record gives only what it has: the empty file reads 0 bytes,
        // not 68.
        QCOMPARE(fromDevice.bytesRead, qMin(dataOffset, qint64(start.size())));
        QCOMPARE(fromDevice.record.userType(), fromBytes.record.userType());
    }

    // A file shorter than its record leaves the rest of the record at its default.
    void shortFileKeepsDefaults()
    {
        // The length is given because the NUL belongs to the contents: 19 characters of model and
        // the NUL make 20 bytes. Without it the array would stop before the NUL.
        QByteArray start("KORVEN-V3-PRO-5CONN\0", 20);
        QBuffer buffer(&start);
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        const RunFileRecords::HeaderRecord header = RunFileRecords::readHeaderRecord(buffer);
        QCOMPARE(int(header.fwVersion), int(V3_X_PRO));
        QCOMPARE(header.bytesRead, qint64(20));
        // The first filler byte of the default record is at 218, far behind the 20 bytes read, so
        // all of the filler must survive the read.
        const QByteArray expected = proDefaultBytes().replace(0, 20, start);
        QCOMPARE(RunFileRecords::toBytes(RunFileRecords::fromVariant<FileHeader_v3_Pro>(header.record)).toHex(),
                 expected.toHex());
    }

    void fromVariant()
    {
        FileHeader_v2 v2;
        v2.serialNumber = 42;
        QCOMPARE(RunFileRecords::fromVariant<FileHeader_v2>(QVariant::fromValue(v2)).serialNumber, 42u);

        // Another record kind does not convert: the default V2 record.
        FileHeader_v3 v3;
        v3.serialNumber = 42;
        // The caller gets no error here, so the header's fwVersion has to be looked at before
        // choosing the type to ask for.
        const FileHeader_v2 converted = RunFileRecords::fromVariant<FileHeader_v2>(QVariant::fromValue(v3));
        QCOMPARE(RunFileRecords::toBytes(converted).toHex(' '),
                 zerosWith(68, {{7, repeated(char(0xFF), 1)}, {62, repeated(char(0xFF), 6)}}).toHex(' '));

        // An empty variant is treated like one of another kind and gives the default record,
        // filler bytes included.
        QCOMPARE(RunFileRecords::toBytes(RunFileRecords::fromVariant<FileHeader_ZUROZA>(QVariant())),
                 RunFileRecords::toBytes(FileHeader_ZUROZA()));
    }

    void textFields_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QString>("readBack");
        // The name field has 30 bytes, so the lengths tried are one below it, exactly it and one
        // above it.
        const QString t29(29, QLatin1Char('a'));
        const QString t30(30, QLatin1Char('b'));
        const QString t31 = QString(30, QLatin1Char('c')) + QLatin1Char('d');
        QTest::newRow("shorter than the field") << t29 << t29.toUtf8() + QByteArray(1, '\0') << t29;
        QTest::newRow("fills the field") << t30 << t30.toUtf8() << t30;
        QTest::newRow("longer is cut") << t31 << QByteArray(30, 'c') << QString(30, QLatin1Char('c'));
        QTest::newRow("empty") << QString() << QByteArray(30, '\0') << QString();
        // In UTF-8 the accented letter takes two bytes, so the text needs 31. Cutting at 30 would
        // keep half of the letter; it is dropped whole and 29 letters remain.
        const QString accented = QString(29, QLatin1Char('e')) + QChar(0xE9);
        QTest::newRow("no half character")
            << accented << QByteArray(29, 'e') + QByteArray(1, '\0') << QString(29, QLatin1Char('e'));
        // 28 letters and a two-byte one make exactly 30 bytes, so all of it is kept and no NUL
        // follows.
        const QString twoBytes = QString(28, QLatin1Char('e')) + QChar(0xE9);
        QTest::newRow("whole two-byte character") << twoBytes << twoBytes.toUtf8() << twoBytes;
    }
    void textFields()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, stored);
        QFETCH(QString, readBack);
        NotesStruct_v2 notes;
        // Written first so that the field is not empty: a shorter or empty text written afterwards
        // must also clear what is left of this one.
        RecordText::write(notes.riderName, QStringLiteral("dirty"));
        RecordText::write(notes.riderName, text);
        // Puts something other than zero behind the name. When the name fills its field without a
        // NUL, a read that ran on would pick up these digits.
        RecordText::write(notes.riderWeight, QStringLiteral("75"));
        const QByteArray bytes = RunFileRecords::toBytes(notes);
        QCOMPARE(bytes.left(30), stored + QByteArray(30 - stored.size(), '\0'));
        // Reading never runs into the next field.
        QCOMPARE(RecordText::read(notes.riderName), readBack);
        QCOMPARE(RecordText::read(notes.riderWeight), QStringLiteral("75"));
    }

    // A run file given in pieces as a download brings it: whole as the generator writes every
    // kind (foreign words between records included), cut where the file ends early.
    void runFileCheck_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("verdict");
        using V = RunFileCheck::Verdict;
        // Kinds the generator does not mark as hostile must all be whole, so a kind added there is
        // tested here without a new row. The hostile ones have different verdicts and are listed
        // by hand.
        for (const jolgen::KindInfo &kind : jolgen::kinds()) {
            if (!kind.hostile)
                QTest::newRow(qPrintable(kind.name)) << kind.name << int(V::Whole);
        }
        QTest::newRow("bad-stray-words") << "bad-stray-words" << int(V::Whole);
        QTest::newRow("bad-chr-stray-words") << "bad-chr-stray-words" << int(V::Whole);
        QTest::newRow("bad-calderun-stray-words") << "bad-calderun-stray-words" << int(V::Whole);
        QTest::newRow("bad-calderun-ids") << "bad-calderun-ids" << int(V::Whole);
        QTest::newRow("bad-truncated-header") << "bad-truncated-header" << int(V::HeaderCut);
        QTest::newRow("bad-truncated-record") << "bad-truncated-record" << int(V::RecordsCut);
        QTest::newRow("bad-no-end-marker") << "bad-no-end-marker" << int(V::RecordsCut);
        QTest::newRow("bad-chr-truncated-record") << "bad-chr-truncated-record" << int(V::RecordsCut);
    }
    void runFileCheck()
    {
        QFETCH(QString, kind);
        QFETCH(int, verdict);
        jolgen::RunSpec spec = jolgen::preset(kind);
        // A short run keeps the file small, since it is fed byte by byte and then again for every
        // shortened length.
        spec.samples = 400;
        spec.pressurePacketMs = 100;
        spec.imuPacketMs = 50;
        const QByteArray file = jolgen::generate(spec);
        QVERIFY(!file.isEmpty());
        const QString suffix = jolgen::suffixFor(spec);
        // The verdict must not depend on how the download was split. One byte at a time puts a
        // border at every position, 7 moves the borders across the records, and the last size
        // gives the file in one piece.
        for (int piece : {1, 7, 4096, int(file.size())}) {
            // A check carries its state from piece to piece until finish, so each way of splitting
            // needs a fresh one.
            RunFileCheck check(suffix);
            for (int at = 0; at < file.size(); at += piece)
                check.add(file.mid(at, piece));
            QCOMPARE(int(check.finish()), verdict);
        }
        // Every shorter unit file ends before its notes do; a timing device's, a customer's or an
        // open-mode file (whose notes no decoder reads) may end where a whole one could.
        if (verdict != int(RunFileCheck::Verdict::Whole) || kind.startsWith(QLatin1String("bad-")))
            return;
        int whole = 0;
        // Starts with the empty file and grows by 13 bytes, an odd step, so the cuts fall on both
        // even and odd positions.
        for (int size = 0; size < file.size(); size += 13) {
            RunFileCheck check(suffix);
            check.add(file.left(size));
            whole += check.finish() == RunFileCheck::Verdict::Whole ? 1 : 0;
        }
        // For the other suffixes fewer than one cut in twenty may pass as whole. A file of 26000
        // bytes gives 2000 cuts, so 99 may pass and 100 may not.
        if (suffix == QLatin1String(".jol"))
            QCOMPARE(whole, 0);
        else
            QVERIFY2(whole * 20 < file.size() / 13, qPrintable(QString::number(whole)));
    }

    void invalidUtf8IsReplaced()
    {
        // 0xFF cannot occur in valid UTF-8, so it becomes one replacement character and the letter
        // after it is kept. The bytes behind the NUL must not appear in the result.
        const char field[6] = {'a', char(0xFF), 'b', '\0', 'x', 'y'};
        QCOMPARE(RecordText::read(field), QStringLiteral("a") + QChar(QChar::ReplacementCharacter) + QStringLiteral("b"));
    }
};

// Runs with a core application and no GUI, so the test needs no display.
QTEST_GUILESS_MAIN(TestFileHeaders)
#include "tst_fileheaders.moc"
