// Header records and the customer header, checked byte by byte at their offsets.

#include "genscan.h"

#include <QtTest>

using genscan::hex;

class TstHeaders : public QObject
{
    Q_OBJECT

private slots:
    void fields_data();
    void fields();
    void sizes_data();
    void sizes();
    void customerHeader();
    void textFieldsAreCutToTheirWidth();
};

// Each row names a kind, an offset and the expected bytes as lower-case hex. The length of that
// text decides how many bytes are compared. Numbers are little-endian, and most rows share one
// start time and one serial number, so the formats can be compared with each other.
void TstHeaders::fields_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QString>("expected");

    // V2: date with a two-digit year, 0xFF filler, serial, four texts, the -1 words.
    QTest::newRow("v2 date and filler") << "v2-mtb" << 0 << "1a0005110a1e0fff";
    // 0x000111eb is 70123; the V3, pro and timing headers below carry the same number.
    QTest::newRow("v2 serial") << "v2-mtb" << 8 << "eb110100";
    QTest::newRow("v2 firmware") << "v2-mtb" << 12 << "322e3100000000000000";
    QTest::newRow("v2 firmware 2.0") << "v2-mtb-fw20" << 12 << "322e3000000000000000";
    QTest::newRow("v2 run mode") << "v2-mtb" << 22 << "4d544200000000000000";
    QTest::newRow("v2 run mode car") << "v2-car" << 22 << "43415200000000000000";
    QTest::newRow("v2 rate") << "v2-mtb" << 32 << "31303030000000000000";
    // The text is padded with zeros over all 20 bytes, up to the next field at 62.
    QTest::newRow("v2 sampling mode") << "v2-mtb" << 42 << "4449474954414c00000000000000000000000000";
    // Three 16-bit words of -1 fill the header up to its size of 68.
    QTest::newRow("v2 minus ones") << "v2-mtb" << 62 << "ffffffffffff";

    // V3.
    QTest::newRow("v3 model") << "v3-mtb" << 0 << "4b4f5256454e2d563300";
    QTest::newRow("v3 model lite") << "v3-lite" << 0 << "4b4f5256454e2d56332d4c49544500";
    QTest::newRow("v3 customer none") << "v3-mtb" << 44 << "4e554c4c00";
    QTest::newRow("v3 customer fenna") << "v3-fenna" << 44 << "46454e4e412d3000";
    QTest::newRow("v3 device name") << "v3-mtb" << 88 << "4a4f4c20756e6974203700";
    QTest::newRow("v3 run mode") << "v3-mtb" << 132 << "4d544200";
    QTest::newRow("v3 run mode quad") << "v3-quad" << 132 << "5155414400";
    QTest::newRow("v3 rate") << "v3-mtb" << 142 << "3130303000";
    QTest::newRow("v3 sampling mode") << "v3-mtb" << 152 << "4449474954414c00";
    QTest::newRow("v3 sampling mode haltrive") << "v3-haltrive" << 152 << "48414c545249564500";
    // Two 8-byte doubles: 3.0 for the hardware and 3.2 for the firmware.
    QTest::newRow("v3 hardware firmware") << "v3-mtb" << 176 << "00000000000008409a99999999990940";
    // The serial is followed by a 4-byte float, 3.95.
    QTest::newRow("v3 serial battery") << "v3-mtb" << 192 << "eb110100cdcc7c40";
    QTest::newRow("v3 auto-pause reserved") << "v3-mtb" << 200 << "0000";
    // Signed 16-bit values: 12, -7, 30, 3, -2 and 1. The negative ones would show a wrong sign or
    // width.
    QTest::newRow("v3 imu factors") << "v3-mtb" << 202 << "0c00f9ff1e000300feff0100";
    // Eight 16-bit values, 10 to 80 in steps of 10, so a swapped pair would be noticed.
    QTest::newRow("v3 calibrations") << "v3-mtb" << 214 << "0a0014001e00280032003c0046005000";
    // After the time comes a zero byte, then 250 milliseconds (fa00) and two filler bytes.
    QTest::newRow("v3 date time ms") << "v3-mtb" << 230 << "1a0005110a1e0f00fa00ffff";
    QTest::newRow("v3 tail") << "v3-mtb" << 242 << "000000000000";

    // Z3 ADO.
    QTest::newRow("pro model") << "pro8" << 0 << "4b4f5256454e2d56332d50524f2d38434f4e4e00";
    // 84 hex digits are 42 zero bytes, which reach exactly to the filler at 218.
    QTest::newRow("pro reserved 176") << "pro8" << 176 << QString(84, QLatin1Char('0'));
    QTest::newRow("pro filler 218") << "pro8" << 218 << "aaaaaaaaaaaa";
    // The doubles 4.0 and 4.1.
    QTest::newRow("pro hardware firmware") << "pro8" << 224 << "00000000000010406666666666661040";
    QTest::newRow("pro serial battery filler autopause") << "pro8" << 240 << "eb110100cdcc7c40aa00";
    QTest::newRow("pro imu factors filler") << "pro8" << 250 << "0c00f9ff1e000300feff0100aa";
    QTest::newRow("pro filler 287") << "pro8" << 287 << "aa0000";
    // Eight 16-bit types: 1, 2, 5, 10, 21, 25, 33 and 49. The three-input model in the next row
    // fills three slots and leaves the rest zero.
    QTest::newRow("pro sensor types") << "pro8" << 290 << "0100020005000a001500190021003100";
    QTest::newRow("pro sensor types 3conn") << "pro3" << 290 << "01000200150000000000000000000000";
    QTest::newRow("pro calibrations") << "pro8" << 306 << "0a0014001e00280032003c0046005000";
    QTest::newRow("pro filler 322") << "pro8" << 322 << "aaaaaaaaaaaa";
    QTest::newRow("pro zero 328") << "pro8" << 328 << QString(128, QLatin1Char('0'));
    // Each flag is a filler byte aa and then 00 or 01, with heart rate at 392 and power at 400.
    // The next row shows power switched off.
    QTest::newRow("pro heart rate power") << "pro8" << 392 << "aa01000000000000aa01";
    QTest::newRow("pro no power") << "pro8-mx" << 400 << "aa00";
    QTest::newRow("pro fillers 408 416") << "pro8" << 408 << "aa00000000000000aa00000000000000";
    QTest::newRow("pro date time ms") << "pro8" << 424 << "1a0005110a1e0faafa0000aa";
    // The numbers 1 to 15 as 16-bit words take 30 bytes and end at 466, where the 14 tail bytes
    // complete the 480-byte header.
    QTest::newRow("pro sequence") << "pro8" << 436
                                   << "010002000300040005000600070008000900"
                                      "0a000b000c000d000e000f00";
    QTest::newRow("pro tail") << "pro8" << 466 << "fcfcfcfcfcfcfcfcfcfcfcfcfcfc";

    // Timing device.
    QTest::newRow("chr model") << "chr-v11" << 0 << "50454c4452494e2d3000";
    QTest::newRow("chr user") << "chr-v11" << 132 << "416c65782046657272616e6400";
    // Three one-byte flags come first, and the trigger name "GATE-01" follows with its closing
    // zero.
    QTest::newRow("chr lap speed trigger") << "chr-v11" << 220 << "010101474154452d303100";
    QTest::newRow("chr filler 267") << "chr-v11" << 267 << "fdfdfdfdfd";
    // The doubles 29.0, 2.0 and 1.1. The next row, for chr-v10, starts at 280 and so covers only
    // the last two of them.
    QTest::newRow("chr wheel hardware firmware") << "chr-v11" << 272
                                                 << "0000000000003d4000000000000000409a9999999999f13f";
    QTest::newRow("chr firmware 1.0") << "chr-v10" << 280 << "000000000000f03f000000000000f03f";
    // The serial, then date and time as in V2 but with fd as the filler byte, then 250
    // milliseconds.
    QTest::newRow("chr serial date ms") << "chr-v11" << 296 << "eb1101001a0005110a1e0ffdfa00";
    QTest::newRow("chr imu factors") << "chr-v11" << 310 << "0c00f9ff1e000300feff0100";
    // Three 8-byte texts, each a sign and an axis: +X, +Z and -Y.
    QTest::newRow("chr orientation") << "chr-v11" << 322 << "2b580000000000002b5a0000000000002d59000000000000";
    QTest::newRow("chr flags tail") << "chr-v11" << 346 << "01000101fdfd";
}

void TstHeaders::fields()
{
    QFETCH(QString, kind);
    QFETCH(int, offset);
    QFETCH(QString, expected);
    // Two records are enough, since only header bytes are checked here.
    const QByteArray file = jolgen::generate(genscan::kind(kind, 2));
    QVERIFY(!file.isEmpty());
    // Two hex digits stand for one byte, hence the half length.
    QCOMPARE(hex(file, offset, expected.size() / 2), expected);
}

// Sizes in bytes, with the record size not counting its 4-byte marker. Zero notes means that the
// format ends without them. The calderun row equals V2 because that file begins with a complete V2
// run.
void TstHeaders::sizes_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("header");
    QTest::addColumn<int>("record");
    QTest::addColumn<int>("notes");
    QTest::newRow("v2") << "v2-mtb" << 68 << 44 << 2010;
    QTest::newRow("v2 car") << "v2-car" << 68 << 44 << 2010;
    QTest::newRow("v3") << "v3-tarnovik" << 248 << 48 << 3200;
    QTest::newRow("pro") << "pro5" << 480 << 60 << 3200;
    QTest::newRow("chr") << "chr-v10" << 352 << 44 << 0;
    QTest::newRow("calderun") << "calderun" << 68 << 44 << 2010;
    QTest::newRow("open v2") << "open-v2" << 68 << 52 << 0;
    QTest::newRow("open v3") << "open-v3" << 248 << 48 << 0;
    QTest::newRow("open pro") << "open-pro" << 480 << 60 << 0;
}

void TstHeaders::sizes()
{
    QFETCH(QString, kind);
    QFETCH(int, header);
    QFETCH(int, record);
    QFETCH(int, notes);
    const jolgen::RunSpec s = genscan::kind(kind, 7);
    QCOMPARE(jolgen::headerSize(s), header);
    // headerSize() and headerBytes() must agree, as must the two notes functions below; the
    // offsets worked out from the sizes depend on it.
    QCOMPARE(jolgen::headerBytes(s).size(), header);
    QCOMPARE(jolgen::recordSize(s), record);
    QCOMPARE(jolgen::notesSize(s), notes);
    QCOMPARE(jolgen::notesBytes(s).size(), notes);
    jolgen::WriteResult r;
    const QByteArray file = jolgen::generate(s, &r);
    QCOMPARE(r.dataStart, qint64(header));
    QCOMPARE(file.left(header), jolgen::headerBytes(s));
    // Header, 7 marked records, then the end marker and the notes (none for the timing device).
    const qint64 data = header + 7 * (4 + record);
    if (s.generation == jolgen::Generation::Timing) {
        QCOMPARE(qint64(file.size()), data);
        QCOMPARE(r.notesOffset, qint64(-1));
    } else {
        QCOMPARE(hex(file, data, 2), QStringLiteral("f0f0"));
        // The open formats have an end marker but no notes, so their offset is -1 as well.
        QCOMPARE(r.notesOffset, notes ? data + 2 : qint64(-1));
        // A customer file goes on after the notes with its own header and packets, so this total
        // does not hold for it.
        if (s.container != jolgen::Container::Customer)
            QCOMPARE(qint64(file.size()), data + 2 + notes);
    }
}

void TstHeaders::customerHeader()
{
    jolgen::WriteResult r;
    const jolgen::RunSpec s = genscan::kind(QStringLiteral("calderun"), 5);
    const QByteArray file = jolgen::generate(s, &r);
    // V2 header, 5 records, end marker, V2 notes, one separator byte, then the customer header.
    const qint64 at = 68 + 5 * 48 + 2 + 2010 + 1;
    QCOMPARE(r.customerHeaderOffset, at);
    const QByteArray h = file.mid(static_cast<int>(at), 128);
    QCOMPARE(h, jolgen::customerHeaderBytes(s));
    QCOMPARE(hex(h, 0, 13), QStringLiteral("43414c444552554e2d48554200"));
    QCOMPARE(hex(h, 44, 11), QStringLiteral("4a4f4c20756e6974203700"));
    // The doubles 1.2 and 1.7.
    QCOMPARE(hex(h, 88, 16), QStringLiteral("333333333333f33f333333333333fb3f"));
    // The sensor ids 11, 12, 21 and 22, one byte each.
    QCOMPARE(hex(h, 104, 4), QStringLiteral("0b0c1516"));
    // 0x00012573 is 75123, a different number from the serial in the V2 header.
    QCOMPARE(hex(h, 108, 4), QStringLiteral("73250100"));
    // Here the year is written in full: 0x07ea is 2026, where the V2 header has 26.
    QCOMPARE(hex(h, 112, 8), QStringLiteral("ea0705110a1e0f00"));
    // The milliseconds, 250, take four bytes here instead of two.
    QCOMPARE(hex(h, 120, 8), QStringLiteral("fa000000ff000000"));
}

void TstHeaders::textFieldsAreCutToTheirWidth()
{
    jolgen::RunSpec s = genscan::kind(QStringLiteral("v3-mtb"), 1);
    // 50 characters for a field of 44 bytes.
    s.deviceName = QString(50, QLatin1Char('x'));
    s.runMode = QStringLiteral("MTBMTBMTBMTB");
    const QByteArray h = jolgen::headerBytes(s);
    // A text that fills its field has no closing zero, so a reader has to stop at the field width.
    QCOMPARE(h.mid(88, 44), QByteArray(44, 'x'));
    // Twelve characters are cut to ten, which drops the last "TB".
    QCOMPARE(h.mid(132, 10), QByteArray("MTBMTBMTBM"));
    QCOMPARE(hex(h, 142, 4), QStringLiteral("31303030")); // the next field is untouched
    s.samplingRateText = QStringLiteral("500");
    // A shorter text leaves zeros behind it: "500" gives 35 30 30 and then 00.
    QCOMPARE(hex(jolgen::headerBytes(s), 142, 4), QStringLiteral("35303000"));
}

QTEST_GUILESS_MAIN(TstHeaders)
#include "tst_headers.moc"
