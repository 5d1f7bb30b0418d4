// Hostile and damaged files carry exactly the damage they claim, and nothing else changes.

#include "genscan.h"

#include <QBuffer>
#include <QtTest>

using genscan::hex;

namespace {

// Generates a named kind with the given number of samples; r, if passed, receives the counts and
// offsets of the write.
QByteArray gen(const QString &kind, qint64 samples, jolgen::WriteResult *r = nullptr)
{
    return jolgen::generate(genscan::kind(kind, samples), r);
}

// Copies the records out by their offsets, so that two files can be compared record by record even
// when foreign words have shifted the positions.
QVector<QByteArray> records(const QByteArray &file, const genscan::Walk &w, int size)
{
    QVector<QByteArray> out;
    for (qint64 at : w.recordOffsets)
        out.append(file.mid(static_cast<int>(at), size));
    return out;
}

// Packet headers FD FD kind id found by a 4-byte scan after the customer header.
QVector<QByteArray> packetHeaders(const QByteArray &file, qint64 start, int *foreign)
{
    QVector<QByteArray> out;
    *foreign = 0;
    qint64 p = start;
    // A rest of fewer than 4 bytes at the end of the file is not looked at and not counted as
    // foreign.
    while (p + 4 <= file.size()) {
        const QByteArray h = file.mid(static_cast<int>(p), 4);
        // The casts are needed because char may be signed: 0xFD would then compare as -3 and no
        // header would be found.
        if (uchar(h[0]) == 0xFD && uchar(h[1]) == 0xFD && (h[2] == 0 || h[2] == 1)) {
            out.append(h);
            // Skips the whole packet, 4 bytes of header and 246 of payload, so payload bytes that
            // look like a header are not counted.
            p += 4 + 246;
        } else {
            // Counts 4-byte words, not places. The scan finds the next packet again only if the
            // foreign data is a multiple of 4 bytes long.
            ++*foreign;
            p += 4;
        }
    }
    return out;
}

} // namespace

// Most of these tests build a damaged file and hold it against the clean kind it derives from or
// against the library's own header and notes bytes. The generator is deterministic, so equal
// settings give equal bytes.
class TstDamage : public QObject
{
    Q_OBJECT

private slots:
    void truncatedHeader_data();
    void truncatedHeader();
    void truncatedLastRecord_data();
    void truncatedLastRecord();
    void missingEndMarker();
    void strayWords_data();
    void strayWords();
    void strayWordsBetweenPackets();
    void names_data();
    void names();
    void notes();
    void fewSamples();
    void proSensorsWithoutData();
    void timingSensorsWithoutData();
    void customerIdsMatchNoPacket();
    void damageThatDoesNotApply_data();
    void damageThatDoesNotApply();
};

// The expected sizes are half of each header: 68, 248, 480 and 352 bytes become 34, 124, 240 and
// 176.
void TstDamage::truncatedHeader_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("size");
    QTest::newRow("v2") << "v2-mtb" << 34;
    QTest::newRow("v3") << "v3-mtb" << 124;
    QTest::newRow("pro") << "pro5" << 240;
    QTest::newRow("chr") << "chr-v11" << 176;
}

void TstDamage::truncatedHeader()
{
    QFETCH(QString, kind);
    QFETCH(int, size);
    jolgen::RunSpec s = genscan::kind(kind, 20);
    s.damage = jolgen::Damage::TruncatedHeader;
    jolgen::WriteResult r;
    const QByteArray file = jolgen::generate(s, &r);
    QCOMPARE(file.size(), size);
    // The cut file must be the beginning of the regular header, not a shorter header of its own.
    QCOMPARE(file, jolgen::headerBytes(s).left(size));
    QCOMPARE(r.records, qint64(0));
    // An offset of -1 means that no notes were written.
    QCOMPARE(r.notesOffset, qint64(-1));
}

void TstDamage::truncatedLastRecord_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("v3") << "bad-truncated-record";
    QTest::newRow("chr") << "bad-chr-truncated-record";
}

void TstDamage::truncatedLastRecord()
{
    QFETCH(QString, kind);
    jolgen::WriteResult r;
    const jolgen::RunSpec s = genscan::kind(kind, 9);
    const QByteArray file = jolgen::generate(s, &r);
    const int header = jolgen::headerSize(s);
    const int size = jolgen::recordSize(s);
    // Eight whole records, the ninth marker and half of its record, then the end of the file.
    QCOMPARE(qint64(file.size()), qint64(header) + 8 * (4 + size) + 4 + size / 2);
    // Timing files are scanned in 32-bit steps, the others in 16-bit steps.
    const genscan::Walk w = s.generation == jolgen::Generation::Timing ? genscan::walk32(file, header, size)
                                                                        : genscan::walk16(file, header, size);
    // The walk counts whole records only, so the cut ninth one is missing here, and the writer's
    // own count below must agree.
    QCOMPARE(w.recordOffsets.size(), 8);
    QCOMPARE(w.endMarker, qint64(-1));
    QCOMPARE(r.records, qint64(8));
    QCOMPARE(r.notesOffset, qint64(-1));
    // The whole records are those of the undamaged file.
    const QByteArray whole = gen(s.generation == jolgen::Generation::Timing ? "chr-v11" : "v3-mtb", 9);
    // Comparing with the start of the whole file also covers the half record at the end.
    QCOMPARE(file, whole.left(file.size()));
}

void TstDamage::missingEndMarker()
{
    jolgen::WriteResult r;
    const QByteArray file = gen(QStringLiteral("bad-no-end-marker"), 9, &r);
    // The file stops right after the ninth record at 248 + 468 = 716 bytes. Without an end marker
    // there are no notes either.
    QCOMPARE(file.size(), 248 + 9 * 52);
    const genscan::Walk w = genscan::walk16(file, 248, 48);
    QCOMPARE(w.recordOffsets.size(), 9);
    QCOMPARE(w.endMarker, qint64(-1));
    // With no marker to stop at, the walk has to run to the end of the file.
    QCOMPARE(w.end, qint64(file.size()));
    QCOMPARE(r.notesOffset, qint64(-1));
    QCOMPARE(file, gen(QStringLiteral("v3-mtb"), 9).left(file.size()));
}

// Pairs each damaged kind with the clean kind that has the same settings otherwise; strayWords()
// relies on that match.
void TstDamage::strayWords_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("clean");
    QTest::newRow("v3") << "bad-stray-words" << "v3-mtb";
    QTest::newRow("v2") << "bad-v2-stray-words" << "v2-mtb";
    QTest::newRow("chr") << "bad-chr-stray-words" << "chr-v11";
    QTest::newRow("calderun") << "bad-calderun-stray-words" << "calderun";
}

void TstDamage::strayWords()
{
    QFETCH(QString, kind);
    QFETCH(QString, clean);
    const jolgen::RunSpec s = genscan::kind(kind, 23);
    jolgen::WriteResult r;
    const QByteArray file = jolgen::generate(s, &r);
    const QByteArray plain = gen(clean, 23);
    const int header = jolgen::headerSize(s);
    const int size = jolgen::recordSize(s);
    const bool timing = s.generation == jolgen::Generation::Timing;
    const genscan::Walk w = timing ? genscan::walk32(file, header, size) : genscan::walk16(file, header, size);
    const genscan::Walk p = timing ? genscan::walk32(plain, header, size) : genscan::walk16(plain, header, size);
    // The same 23 records; foreign words after every fifth record but the last.
    QCOMPARE(records(file, w, size), records(plain, p, size));
    // With 23 records the words follow records 5, 10, 15 and 20. Each of the four places holds 8
    // bytes, which the walk counts as two 32-bit or four 16-bit words.
    QCOMPARE(w.strayOffsets.size(), timing ? 4 * 2 : 4 * 4);
    QVERIFY(p.strayOffsets.isEmpty());
    // No foreign word may stand before the first record or after the last one.
    for (qint64 at : w.strayOffsets)
        QVERIFY(at > w.recordOffsets.first() && at < w.recordOffsets.last());
    if (timing) {
        // F0 F0 00 00 is a foreign tag there, not an end marker.
        QCOMPARE(hex(file, w.strayOffsets.first(), 8), QStringLiteral("f0f0000012345678"));
        // A timing file has no end marker, so the walk must get past the foreign words and reach
        // the end of the file.
        QCOMPARE(w.end, qint64(file.size()));
    } else {
        for (qint64 at : w.strayOffsets) {
            const std::uint16_t word = genscan::u16(file, at);
            // 0xF0F0 is the end marker in these files, so a foreign word with that value would end
            // the walk early. 0xFFFF is kept out in the same way.
            QVERIFY(word != 0xFFFF && word != 0xF0F0);
        }
        // The notes start directly after the 2-byte end marker and must be unchanged, although the
        // foreign words have moved them.
        QCOMPARE(r.notesOffset, w.endMarker + 2);
        QCOMPARE(file.mid(static_cast<int>(r.notesOffset), jolgen::notesSize(s)), jolgen::notesBytes(s));
    }
}

void TstDamage::strayWordsBetweenPackets()
{
    // 3000 samples are used so that the part after the customer header holds enough packets.
    jolgen::RunSpec s = genscan::kind(QStringLiteral("bad-calderun-stray-words"), 3000);
    jolgen::WriteResult r;
    const QByteArray file = jolgen::generate(s, &r);
    int foreign = 0;
    // The packets begin right after the 128-byte customer header.
    const QVector<QByteArray> headers = packetHeaders(file, r.customerHeaderOffset + 128, &foreign);
    QCOMPARE(qint64(headers.size()), r.pressurePackets + r.imuPackets);
    // One foreign 4-byte word comes with every third packet. The division rounds down: 10 packets
    // would give 3 words.
    QCOMPARE(foreign, headers.size() / 3);
    s.damage = jolgen::Damage::None;
    jolgen::WriteResult clean;
    const QByteArray plain = jolgen::generate(s, &clean);
    // The clean file needs its own customer header offset, since the foreign words between the
    // records push that header back in the damaged file. packetHeaders() sets foreign to zero
    // again before it counts.
    QCOMPARE(packetHeaders(plain, clean.customerHeaderOffset + 128, &foreign), headers);
    QCOMPARE(foreign, 0);
}

// Each row gives the place and width of the one header text that is changed, and the text expected
// there.
void TstDamage::names_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("expected");
    QTest::newRow("unknown model") << "bad-unknown-model" << 0 << 44 << "KORVEN-V9";
    QTest::newRow("model case") << "bad-model-case" << 0 << 44 << "korven-v3";
    QTest::newRow("run mode") << "bad-run-mode" << 132 << 10 << "ENDURO";
    QTest::newRow("run mode case") << "bad-run-mode-case" << 132 << 10 << "mtb";
}

void TstDamage::names()
{
    QFETCH(QString, kind);
    QFETCH(int, offset);
    QFETCH(int, width);
    QFETCH(QString, expected);
    const QByteArray file = gen(kind, 4);
    QCOMPARE(genscan::text(file, offset, width), expected);
    // The rest of the file is that of the clean kind.
    QByteArray clean = gen(QStringLiteral("v3-mtb"), 4);
    QCOMPARE(file.size(), clean.size());
    // Everything behind the changed field has to match, records and notes included.
    QCOMPARE(file.mid(offset + width), clean.mid(offset + width));

    // Suffixes.
    QCOMPARE(jolgen::suffixFor(genscan::kind(QStringLiteral("bad-suffix-case"))), QStringLiteral(".JOL"));
    QCOMPARE(jolgen::suffixFor(genscan::kind(QStringLiteral("bad-suffix"))), QStringLiteral(".jolx"));
    QCOMPARE(jolgen::suffixFor(genscan::kind(QStringLiteral("bad-no-suffix"))), QString());
    jolgen::RunSpec chr = genscan::kind(QStringLiteral("chr-v10"));
    // Upper case is applied to the suffix the format would have had, so a timing spec gives .CHR
    // and not .JOL.
    chr.damage = jolgen::Damage::SuffixUpperCase;
    QCOMPARE(jolgen::suffixFor(chr), QStringLiteral(".CHR"));
    const jolgen::RunSpec named = genscan::kind(QStringLiteral("bad-v3-named-chr"), 4);
    QCOMPARE(jolgen::suffixFor(named), QStringLiteral(".chr"));
    // Only the suffix is wrong in this kind; the content is that of an ordinary V3 file.
    QCOMPARE(jolgen::generate(named), gen(QStringLiteral("v3-mtb"), 4));
    // A spec carries a single damage value, so this replaces the suffix damage set above.
    chr.damage = jolgen::Damage::UnknownModel;
    QCOMPARE(genscan::text(jolgen::generate(chr), 0, 44), QStringLiteral("PELDRIN-9"));
}

void TstDamage::notes()
{
    jolgen::WriteResult r;
    QByteArray file = gen(QStringLiteral("bad-zero-travels"), 4, &r);
    QByteArray n = file.mid(static_cast<int>(r.notesOffset), 3200);
    // V3 notes keep these values as 10-byte texts in groups of four, starting at 270, 310, 350 and
    // 390. For i = 2 the two cleared fields are at 330 and 370. Only the middle two groups may
    // become zero.
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(genscan::text(n, 310 + 10 * i, 10), QStringLiteral("0"));
        QCOMPARE(genscan::text(n, 350 + 10 * i, 10), QStringLiteral("0"));
        QVERIFY(genscan::text(n, 270 + 10 * i, 10) != QLatin1String("0")); // sensor lengths kept
        QCOMPARE(genscan::text(n, 390 + 10 * i, 10), QStringLiteral("29"));
    }
    file = gen(QStringLiteral("bad-v2-zero-travels"), 4, &r);
    n = file.mid(static_cast<int>(r.notesOffset), 2010);
    // V2 notes use 30-byte texts instead. The three fields from 300 are cleared, while the one at
    // 270 keeps its 29.
    QCOMPARE(genscan::text(n, 300, 30), QStringLiteral("0"));
    QCOMPARE(genscan::text(n, 330, 30), QStringLiteral("0"));
    QCOMPARE(genscan::text(n, 360, 30), QStringLiteral("0"));
    QCOMPARE(genscan::text(n, 270, 30), QStringLiteral("29"));

    file = gen(QStringLiteral("bad-front-wheel-travel"), 4, &r);
    n = file.mid(static_cast<int>(r.notesOffset), 3200);
    // Only the first field of the group at 350 is cleared. Its neighbour at 360 and the group at
    // 310 keep their values, which sets this damage apart from the zero travels above.
    QCOMPARE(genscan::text(n, 350, 10), QStringLiteral("0"));
    QCOMPARE(genscan::text(n, 310, 10), QStringLiteral("160"));
    QCOMPARE(genscan::text(n, 360, 10), QStringLiteral("150"));
}

void TstDamage::fewSamples()
{
    jolgen::WriteResult r;
    const QByteArray file = gen(QStringLiteral("bad-few-samples"), 5000, &r);
    // The kind's own limit wins over the 5000 samples asked for.
    QCOMPARE(r.records, qint64(3));
    QCOMPARE(genscan::walk16(file, 248, 48).recordOffsets.size(), 3);
    // The file is still complete: 248 + 156 + 2 puts the notes at offset 406.
    QCOMPARE(r.notesOffset, qint64(248 + 3 * 52 + 2));
}

void TstDamage::proSensorsWithoutData()
{
    const jolgen::RunSpec s = genscan::kind(QStringLiteral("bad-pro-sensors"), 50);
    const QByteArray file = jolgen::generate(s);
    QCOMPARE(genscan::text(file, 0, 44), QStringLiteral("KORVEN-V3-PRO-3CONN"));
    // Type 45 has no channel, 60 is beyond the id space, CH4..CH8 beyond the model's inputs.
    QCOMPARE(hex(file, 290, 16), QStringLiteral("01002d003c0002000500150019003100"));
    // The second byte of each pair is the flag for heart rate and for power. Both say that the
    // sensor is there, while the records checked below hold only zeros for them.
    QCOMPARE(hex(file, 392, 2), QStringLiteral("aa01"));
    QCOMPARE(hex(file, 400, 2), QStringLiteral("aa01"));
    const genscan::Walk w = genscan::walk16(file, 480, 60);
    QCOMPARE(w.recordOffsets.size(), 50);
    for (qint64 at : w.recordOffsets)
        QCOMPARE(hex(file, at + 49, 5), QStringLiteral("0000000000")); // heart rate, power, cadence
}

void TstDamage::timingSensorsWithoutData()
{
    const QByteArray file = gen(QStringLiteral("bad-chr-sensors"), 30);
    // The header flags stay set here and at 348, so the file announces sensors whose record fields
    // are all zero.
    QCOMPARE(hex(file, 221, 1), QStringLiteral("01"));
    QCOMPARE(hex(file, 348, 2), QStringLiteral("0101"));
    const genscan::Walk w = genscan::walk32(file, 352, 44);
    QCOMPARE(w.recordOffsets.size(), 30);
    for (qint64 at : w.recordOffsets) {
        QCOMPARE(hex(file, at + 32, 4), QStringLiteral("00000000")); // wheel speed
        QCOMPARE(hex(file, at + 37, 5), QStringLiteral("0000000000"));
    }
}

void TstDamage::customerIdsMatchNoPacket()
{
    jolgen::WriteResult r;
    const QByteArray file = gen(QStringLiteral("bad-calderun-ids"), 3000, &r);
    const QByteArray h = file.mid(static_cast<int>(r.customerHeaderOffset), 128);
    // The ids 11, 12, 21 and 22 are the same as in a clean calderun header. The mismatch is
    // therefore made in the packets and not in the header.
    QCOMPARE(hex(h, 104, 4), QStringLiteral("0b0c1516"));
    int foreign = 0;
    const QVector<QByteArray> packets = packetHeaders(file, r.customerHeaderOffset + 128, &foreign);
    // Without this check an empty list would let the loop below pass without testing anything.
    QVERIFY(packets.size() > 10);
    for (const QByteArray &p : packets) {
        // The id is the fourth byte of a packet header.
        const uchar id = uchar(p[3]);
        QVERIFY(id != 0x0b && id != 0x0c && id != 0x15 && id != 0x16);
    }
}

// Each row asks for a damage to something the format does not have. The timing device and open-v3,
// for example, have notes of size 0, so there are no travels to clear.
void TstDamage::damageThatDoesNotApply_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("damage");
    QTest::newRow("v2 model") << "v2-mtb" << "unknown-model";
    QTest::newRow("chr run mode") << "chr-v11" << "run-mode-case";
    QTest::newRow("chr notes") << "chr-v11" << "zero-travels";
    QTest::newRow("open notes") << "open-v3" << "zero-travels";
    QTest::newRow("v2 front wheel travel") << "v2-mtb" << "front-wheel-travel-zero";
    QTest::newRow("v3 sensors") << "v3-mtb" << "sensors-without-data";
}

void TstDamage::damageThatDoesNotApply()
{
    QFETCH(QString, kind);
    QFETCH(QString, damage);
    jolgen::RunSpec s = genscan::kind(kind, 3);
    // The name itself must be valid, so that the refusal below comes from writeRun() and not from
    // parsing.
    QVERIFY(jolgen::parseDamage(damage, &s.damage));
    QByteArray bytes;
    QBuffer buf(&bytes);
    QVERIFY(buf.open(QIODevice::WriteOnly));
    QString error;
    // Writing to a buffer shows what reached the device. The call must fail before its first byte
    // and name the damage in the error.
    QVERIFY(!jolgen::writeRun(s, buf, nullptr, &error));
    QVERIFY(error.contains(damage));
    QVERIFY(bytes.isEmpty());
}

QTEST_GUILESS_MAIN(TstDamage)
#include "tst_damage.moc"
