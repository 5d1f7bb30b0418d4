// Notes blocks: field offsets of both layouts, number texts, widths and the block's position.

#include "genscan.h"

#include <QtTest>

using genscan::text;

// The block is checked alone through notesBytes() for its contents, and once inside whole files
// for its place. The offsets are written out as numbers here, so a shifted field in the generator
// cannot shift the expectation with it.
class TstNotes : public QObject
{
    Q_OBJECT

private slots:
    void fields_data();
    void fields();
    void numberTexts_data();
    void numberTexts();
    void textWidths();
    void position_data();
    void position();
};

// Each row names one field by its byte offset within the block, not within the file. A field
// inserted or widened in the generator breaks the rows behind it.
void TstNotes::fields_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("expected");

    QTest::newRow("v2 rider") << "v2-mtb" << 0 << 30 << "Alex Ferrand";
    QTest::newRow("v2 weight") << "v2-mtb" << 30 << 30 << "74";
    QTest::newRow("v2 size") << "v2-mtb" << 240 << 30 << "L";
    QTest::newRow("v2 wheel size") << "v2-mtb" << 270 << 30 << "29";
    QTest::newRow("v2 fork travel") << "v2-mtb" << 300 << 30 << "160";
    QTest::newRow("v2 shock travel") << "v2-mtb" << 330 << 30 << "65";
    QTest::newRow("v2 rear wheel travel") << "v2-mtb" << 360 << 30 << "150";
    QTest::newRow("v2 stem") << "v2-mtb" << 390 << 30 << "40";
    QTest::newRow("v2 spacers") << "v2-mtb" << 420 << 30 << "10";
    QTest::newRow("v2 bar") << "v2-mtb" << 450 << 30 << "780";
    QTest::newRow("v2 rise") << "v2-mtb" << 480 << 30 << "20";
    QTest::newRow("v2 brakes") << "v2-mtb" << 510 << 30 << "Four-piston 203";
    QTest::newRow("v2 pads") << "v2-mtb" << 540 << 30 << "Sintered";
    QTest::newRow("v2 section 0 model") << "v2-mtb" << 570 << 30 << "Fork 38 Air";
    // The last field of section 0: 570 + 540 is 1110, and its 30 bytes end at 1140, where section
    // 1 starts.
    QTest::newRow("v2 section 0 spokes") << "v2-mtb" << 570 + 540 << 30 << "120 kgf";
    QTest::newRow("v2 section 1 model") << "v2-mtb" << 1140 << 30 << "Shock X2 Coil";
    QTest::newRow("v2 section 1 spring") << "v2-mtb" << 1140 + 150 << 30 << "450 lb";
    // Two sections of 570 bytes after the first 570 bytes put the notes at 570 + 2 * 570 = 1710.
    QTest::newRow("v2 notes") << "v2-mtb" << 1710 << 300 << "Generated run: dry track, two laps of the red loop.";

    QTest::newRow("v3 rider") << "v3-mtb" << 0 << 30 << "Alex Ferrand";
    QTest::newRow("v3 trail") << "v3-mtb" << 90 << 30 << "Red loop";
    // V3 keeps its numbers in arrays of ten-byte fields, so neighbouring indexes are 10 bytes
    // apart, while V2 spends 30 bytes on each number.
    QTest::newRow("v3 sensor length 0") << "v3-mtb" << 270 << 10 << "200";
    QTest::newRow("v3 sensor length 1") << "v3-mtb" << 280 << 10 << "75";
    QTest::newRow("v3 travel 0") << "v3-mtb" << 310 << 10 << "160";
    QTest::newRow("v3 travel 1") << "v3-mtb" << 320 << 10 << "65";
    QTest::newRow("v3 travel 3") << "v3-mtb" << 340 << 10 << "65";
    QTest::newRow("v3 wheel travel 0") << "v3-mtb" << 350 << 10 << "160";
    QTest::newRow("v3 wheel travel 1") << "v3-mtb" << 360 << 10 << "150";
    QTest::newRow("v3 wheel size 2") << "v3-mtb" << 410 << 10 << "29";
    QTest::newRow("v3 magnets") << "v3-mtb" << 430 << 10 << "1";
    QTest::newRow("v3 stem") << "v3-mtb" << 440 << 30 << "40";
    QTest::newRow("v3 rise") << "v3-mtb" << 530 << 30 << "20";
    QTest::newRow("v3 brakes") << "v3-mtb" << 560 << 30 << "Four-piston 203";
    QTest::newRow("v3 pads") << "v3-mtb" << 590 << 30 << "Sintered";
    QTest::newRow("v3 section 0 model") << "v3-mtb" << 620 << 30 << "Fork 38 Air";
    QTest::newRow("v3 section 1 model") << "v3-mtb" << 620 + 570 << 30 << "Shock X2 Coil";
    // Sections 2 and 3 exist in the V3 layout only and are read from a car, whose four corners
    // fill them.
    QTest::newRow("v3 section 2 model") << "v3-car" << 620 + 2 * 570 << 30 << "Damper FL";
    QTest::newRow("v3 section 3 tyre pressure") << "v3-car" << 620 + 3 * 570 + 480 << 30 << "28 psi";
    // Four sections of 570 bytes from 620 end at 620 + 4 * 570 = 2900. With 300 bytes of notes the
    // V3 block is 3200 bytes long, the size that textWidths() expects.
    QTest::newRow("v3 notes") << "pro5" << 2900 << 300 << "Generated run: dry track, two laps of the red loop.";
}

void TstNotes::fields()
{
    QFETCH(QString, kind);
    QFETCH(int, offset);
    QFETCH(int, width);
    QFETCH(QString, expected);
    const QByteArray notes = jolgen::notesBytes(genscan::kind(kind));
    QCOMPARE(text(notes, offset, width), expected);
    // NUL-filled up to the width.
    const QByteArray field = notes.mid(offset, width);
    // The fill is counted in UTF-8 bytes, because the width is in bytes too. "Alex Ferrand" takes
    // 12 of 30, so 18 NULs must follow; text() alone would not notice rubbish after the first NUL.
    QCOMPARE(field.mid(expected.toUtf8().size()), QByteArray(width - expected.toUtf8().size(), '\0'));
}

// Numbers are written with six significant digits and no trailing zeros, changing to an exponent
// when very large or very small. Each value is tried in both field widths.
void TstNotes::numberTexts_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("v2Text"); // 30-byte field
    QTest::addColumn<QString>("v3Text"); // 10-byte field
    QTest::newRow("integer") << 160.0 << "160" << "160";
    QTest::newRow("half") << 27.5 << "27.5" << "27.5";
    QTest::newRow("zero") << 0.0 << "0" << "0";
    QTest::newRow("largest entry") << 999.99 << "999.99" << "999.99";
    // Six significant digits, not six decimals: 123.4567 is rounded to 123.457.
    QTest::newRow("six digits") << 123.4567 << "123.457" << "123.457";
    // "1.23457e+06" has 11 characters. It fits the 30-byte field, but the ten-byte field loses the
    // last digit and so reads as a different number.
    QTest::newRow("exponent, cut in V3") << 1234567.0 << "1.23457e+06" << "1.23457e+0";
    QTest::newRow("small") << 0.00001 << "1e-05" << "1e-05";
}

void TstNotes::numberTexts()
{
    QFETCH(double, value);
    QFETCH(QString, v2Text);
    QFETCH(QString, v3Text);
    jolgen::RunSpec s = genscan::kind(QStringLiteral("v2-mtb"));
    // The same member lands at byte 300 in the V2 block and at 310 in the V3 block, where the next
    // array element follows directly at 320.
    s.notes.suspTravel[0] = value;
    QCOMPARE(text(jolgen::notesBytes(s), 300, 30), v2Text);
    s = genscan::kind(QStringLiteral("v3-mtb"));
    s.notes.suspTravel[0] = value;
    const QByteArray v3 = jolgen::notesBytes(s);
    QCOMPARE(text(v3, 310, 10), v3Text);
    QCOMPARE(text(v3, 320, 10), QStringLiteral("65")); // the next field keeps its text
}

// Tries a text that fits exactly, one that is a byte too long, an empty one and one with a
// character of two bytes.
void TstNotes::textWidths()
{
    jolgen::RunSpec s = genscan::kind(QStringLiteral("v3-mtb"));
    s.notes.riderName = QString(30, QLatin1Char('r'));
    s.notes.riderWeight = QString(31, QLatin1Char('w'));
    s.notes.location = QString();
    s.notes.trailName = QString::fromUtf8("Cr\xc3\xaate"); // 6 bytes of UTF-8
    const QByteArray n = jolgen::notesBytes(s);
    // A text of the full width leaves no room for a terminator, so a reader must stop at the width
    // and not search for a NUL.
    QCOMPARE(n.mid(0, 30), QByteArray(30, 'r'));   // full width, no NUL
    QCOMPARE(n.mid(30, 30), QByteArray(30, 'w'));  // cut to the width
    QCOMPARE(n.mid(60, 30), QByteArray(30, '\0')); // empty
    // The length is given explicitly because the expected bytes include the closing NUL, which a
    // plain string constructor would leave out. The five letters take six bytes.
    QCOMPARE(n.mid(90, 7), QByteArray("Cr\xc3\xaate\0", 7));
    // Long or empty texts must not change the size of the block, since everything after it is
    // found by offset.
    QCOMPARE(n.size(), 3200);
}

void TstNotes::position_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("samples");
    // Each kind is tried without samples as well: the end marker then directly follows the header,
    // and the block must still be found.
    for (const char *k : {"v2-mtb", "v2-quad", "v3-mtb", "v3-car", "pro8", "calderun"}) {
        QTest::newRow(qPrintable(QStringLiteral("%1 empty").arg(QLatin1String(k)))) << QString::fromLatin1(k) << 0;
        QTest::newRow(k) << QString::fromLatin1(k) << 123;
    }
}

void TstNotes::position()
{
    QFETCH(QString, kind);
    QFETCH(int, samples);
    const jolgen::RunSpec s = genscan::kind(kind, samples);
    jolgen::WriteResult r;
    // The result structure is checked against the walk over the bytes, so the reported offsets and
    // the written file have to agree.
    const QByteArray file = jolgen::generate(s, &r);
    const int header = jolgen::headerSize(s);
    const int record = jolgen::recordSize(s);
    const genscan::Walk w = genscan::walk16(file, header, record);
    QCOMPARE(w.recordOffsets.size(), samples);
    // The block starts right after the end marker that follows the last record.
    const qint64 expected = header + qint64(samples) * (4 + record) + 2;
    // Each record takes 4 marker bytes plus its data. For v3-mtb with 123 samples that is 248 +
    // 123 * 52 + 2 = 6646, and 250 when there are none.
    QCOMPARE(w.endMarker + 2, expected);
    QCOMPARE(r.notesOffset, expected);
    const QByteArray notes = jolgen::notesBytes(s);
    QCOMPARE(file.mid(static_cast<int>(expected), notes.size()), notes);
    // A customer file carries on after the notes, with one byte between them and the customer
    // header. For the other containers tested here the notes are the last thing in the file.
    if (s.container == jolgen::Container::Customer)
        QCOMPARE(r.customerHeaderOffset, expected + notes.size() + 1);
    else
        QCOMPARE(qint64(file.size()), expected + notes.size());
}

QTEST_GUILESS_MAIN(TstNotes)
#include "tst_notes.moc"
