/*
 * Tests the notes block of a run file from end to end, writing generated runs into a temporary
 * folder, reading them through the program's own objects and comparing the files byte for byte
 * afterwards. The main run is opened as a user opens it, so its read may ask for missing values
 * and wait for the answer; the comparison run is read straight through its controller and serves
 * the tests that need no question. Both runs belong to one program instance that outlives each
 * test, so a test disconnects its handlers and cannot count on a fresh model. The tables of
 * offsets let a test predict the bytes without the program's record types.
 */
#include "core/cppuilogic.h"
#include "app/jol.h"
#include "app/startup.h"
#include "jolgen/jolgen.h"
#include "runfile/fileheaders.h"
#include "runfile/notes.h"
#include "runfile/runinformations.h"
#include "runfile/notesdatamanager.h"
#include "run/run.h"
#include "runfile/runcontroller.h"
#include "run/rundata.h"
#include "runfile/runheader.h"
#include "runfile/suspwheelsectiondata.h"
#include "support/appfixture.h"
#include "support/readends.h"
#include "support/scriptedprompts.h"
#include "support/queuedspy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QSignalSpy>
#include <QThreadPool>
#include <QTimer>
#include <QtTest>
#include <cstdio>
#include <cstring>

using namespace jolgen;

namespace {
// The whole file, read afresh on each call, so a copy taken before a save can be compared with one
// taken after it. A file that cannot be opened gives an empty array, the same as an empty file.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The text of one stored field. The conversion stops at the first NUL, which drops the padding; a
// field filled to its last byte has no NUL of its own and ends where the slice of width bytes
// ends, so the neighbouring field does not leak in.
QString fieldText(const QByteArray &bytes, qint64 at, int width)
{
    return QString::fromUtf8(bytes.mid(int(at), width).constData());
}

// Replaces the file's whole content. A write that takes fewer bytes than given counts as a
// failure, so a test does not go on with a half-written run.
bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// The bytes with one field replaced by a text, NUL-filled to its width.
QByteArray withField(QByteArray bytes, qint64 at, int width, const QByteArray &text)
{
    // The text is cut to the width before it is padded, so the replacement has exactly as many
    // bytes as it replaces and everything behind it keeps its offset. "145" in a field of 30
    // becomes three digits and 27 NULs.
    QByteArray field = text.left(width);
    field.append(QByteArray(width - field.size(), '\0'));
    bytes.replace(int(at), width, field);
    return bytes;
}

// A field of the notes block: the property it fills, where it starts and how wide it is. The
// places are those of the stored layouts, written out here and not taken from the program.
struct PlacedField {
    // The property is looked up by this name at run time, so it must match the declared one letter
    // for letter. The offset counts from the start of the notes block for the profile tables, but
    // from the start of a section for the section table.
    const char *property;
    int offset;
    int width;
    bool integer;
};

// The sections of this layout start at 570 and there are two of them, so the long notes text
// follows at 570 + 2 * 570 = 1710 and the block ends at 2010. The stretch from 270 to 390 is left
// out here because it holds the travel and size numbers, which other tests check by offset.
const PlacedField kV2Profile[] = {
    {"riderName", 0, 30, false},      {"riderWeight", 30, 30, false},  {"location", 60, 30, false},
    {"trailName", 90, 30, false},     {"terrainType", 120, 30, false}, {"weather", 150, 30, false},
    {"runScore", 180, 30, false},     {"model", 210, 30, false},       {"size", 240, 30, false},
    {"stemLength", 390, 30, true},    {"stemSpacers", 420, 30, true},  {"handlebarLength", 450, 30, true},
    {"handlebarRise", 480, 30, true}, {"brakesModel", 510, 30, false}, {"brakesPads", 540, 30, false},
    {"notes", 1710, 300, false},
};
// The first nine fields sit where the V2 layout has them. The ten bytes for the wheel magnets
// exist in this layout only, the stem and brake fields lie 50 bytes further on (390 becomes 440),
// and four sections from 620 put the notes text at 620 + 4 * 570 = 2900.
const PlacedField kV3Profile[] = {
    {"riderName", 0, 30, false},      {"riderWeight", 30, 30, false},   {"location", 60, 30, false},
    {"trailName", 90, 30, false},     {"terrainType", 120, 30, false},  {"weather", 150, 30, false},
    {"runScore", 180, 30, false},     {"model", 210, 30, false},        {"size", 240, 30, false},
    {"wheelMagnets", 430, 10, false}, {"stemLength", 440, 30, true},    {"stemSpacers", 470, 30, true},
    {"handlebarLength", 500, 30, true}, {"handlebarRise", 530, 30, true}, {"brakesModel", 560, 30, false},
    {"brakesPads", 590, 30, false},   {"notes", 2900, 300, false},
};
// Within one 570-byte section.
const PlacedField kSectionTexts[] = {
    {"suspModel", 0, 30, false},
    {"suspTuningVersion", 30, 30, false},
    {"suspAirPressurePositive", 60, 30, false},
    {"suspAirPressureNegative", 90, 30, false},
    {"suspAirPressureRampUp", 120, 30, false},
    {"suspSpring", 150, 30, false},
    {"suspPreload", 180, 30, false},
    {"suspToken", 210, 30, false},
    {"suspSAG", 240, 30, false},
    {"suspHSC", 270, 30, false},
    {"suspLSC", 300, 30, false},
    {"suspHSR", 330, 30, false},
    {"suspLSR", 360, 30, false},
    {"suspCompressionHSLSthreshold", 390, 30, false},
    {"suspReboundHSLSthreshold", 420, 30, false},
    {"wheelTyre", 450, 30, false},
    {"wheelTyrePressure", 480, 30, false},
    {"wheelTyreInsert", 510, 30, false},
    {"wheelSpokesTension", 540, 30, false},
};

// A text of its own for every field and pass: round-trip errors cannot cancel out.
QByteArray fieldValue(const PlacedField &field, int object, int index, int pass)
{
    // For whole-number fields the pass gives the hundreds, so the two passes cannot give equal
    // values: the V3 stem length is entry 10 of the profile, object 0, and gets 110 in the first
    // pass and 210 in the second.
    if (field.integer)
        return QByteArray::number(100 * pass + 10 * object + index);
    // The prefix, such as "p1-0-", takes five bytes while the object number has one digit, and the
    // name is cut to width - 6, so at least one byte stays free. The ten-byte magnets field gets
    // "p1-0-whee", nine bytes that come back uncut.
    return QByteArray("p") + QByteArray::number(pass) + '-' + QByteArray::number(object) + '-'
        + QByteArray(field.property).left(field.width - 6);
}
} // namespace

// The notes block: conversions, the missing-notes check with its question, and the rewrite
// of the block inside the run file.
class TestNotes : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Counts up over the whole test program, because the tests share one temporary folder: every
    // generated run gets a file name of its own, and so do the folders some tests make for
    // themselves.
    int m_index = 0;

    // The two runs of the one program instance. What a test leaves in their models, headers or
    // controllers is still there for the next one, which is why several tests set or clear values
    // before they rely on them.
    RunData *main() const { return Jol::instance()->run()->mainData(); }
    RunData *compar() const { return Jol::instance()->run()->comparData(); }

    // Writes a generated run under the next free name and returns its path. The optional result
    // carries offsets such as notesOffset, which the tests need to find a field, since the block's
    // place is decided when the run is generated.
    QString write(const RunSpec &spec, WriteResult *result = nullptr)
    {
        return writeFixture(m_dir.path(), QStringLiteral("notes%1").arg(++m_index), spec, result);
    }

    // A generated run of a named kind, or an empty path for a kind the generator does not know.
    QString writePreset(const QString &kind, int samples, WriteResult *result)
    {
        // The generator reports an unknown kind through this flag. Checking it keeps a misspelled
        // kind from going on as some other run: the caller gets an empty path and fails on that.
        bool known = false;
        RunSpec spec = preset(kind, &known);
        if (!known)
            return QString();
        spec.samples = samples;
        return write(spec, result);
    }

    // Opens a run as the main run (read on the pool) and waits for the end of its read.
    bool openMain(const QString &path, bool *loaded = nullptr)
    {
        // Both spies are set up before the run is opened. The read goes on in the pool, so a load
        // that stops early could otherwise report its end before anyone listens.
        QueuedSpy done(main()->controller(), &RunController::allCalculationsFinished);
        QueuedSpy stopped(main()->controller(), &RunController::stoppedLoading);
        Jol::instance()->openRun(QUrl::fromLocalFile(path));
        // Either signal ends the wait. The return value therefore says only that the load came to
        // an end within ten seconds; whether it ended with a loaded run or was stopped is told
        // through loaded, and tests that care must check both.
        const bool ended = QTest::qWaitFor([&] { return done.count() + stopped.count() > 0; }, 10000);
        if (loaded)
            *loaded = done.count() > 0;
        return ended;
    }

    // The child of quitDuringTheQuestionEndsTheProcess: opens the run as the program does,
    // waits for the question to reach its pop-up, and quits as the program quits.
    void quitAsTheChild(const QString &path)
    {
        // The handlers go in before the run is opened, so that the quit further down takes the
        // same path as in the program.
        installQuitHandlers(qApp);
        QueuedSpy asked(main()->notes(), &Notes::triggerMissingNotes);
        QueuedSpy stopped(main()->controller(), &RunController::stoppedLoading);
        QVERIFY(Jol::instance()->openRun(QUrl::fromLocalFile(path)));
        QVERIFY(QTest::qWaitFor([&] { return asked.count() > 0; }, 60000));
        // A quit has no effect before the event loop runs, so it is posted with a zero timer and
        // takes place once exec() has started.
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        qApp->exec();
        // The loop has ended by now, but the read may still be on its way out. The wait goes on
        // handling events until the controller reports the stop; without that report the check
        // fails, the line below is not printed and the parent process sees the failure.
        QVERIFY(QTest::qWaitFor([&] { return stopped.count() > 0; }, 60000));
        std::puts("question answered as cancelled");
        // The parent looks for this text in the child's output, so it is pushed out at once and
        // does not depend on the buffer being flushed during the exit.
        std::fflush(stdout);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // The tests reach the runs through the program's single instance, so the program is set up
        // once for all of them and released once in cleanupTestCase().
        TestApp::initApp();
    }
    void cleanupTestCase() { TestApp::releaseApp(); }
    // A test's ignored messages are forgotten when it ends: calculations it started must not
    // still be logging from the pool while the test log drops them.
    void cleanup() { QTRY_VERIFY_WITH_TIMEOUT(QThreadPool::globalInstance()->activeThreadCount() == 0, 120000); }

    // Numbers are held as text with six significant digits. 999.99 fits, while 1234567 turns into
    // "1.23457e+06", which reads back as 1234570. The parsing rows below and the saves that report
    // a changed value build on this loss.
    void numberFields_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 160.0 << "160";
        QTest::newRow("half") << 27.5 << "27.5";
        QTest::newRow("zero") << 0.0 << "0";
        QTest::newRow("largest accepted") << 999.99 << "999.99";
        QTest::newRow("exponent") << 1234567.0 << "1.23457e+06";
    }
    void numberFields()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(Notes::numberText(value), text);
    }

    // Text that is no number counts as 0, both as a fraction and as a whole number. Whole numbers
    // are cut toward zero, so 35.9 gives 35 and -2.5 gives -2, and a value beyond the range of int
    // stops at 2147483647.
    void parsing_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("number");
        QTest::addColumn<int>("integer");
        QTest::newRow("empty") << "" << 0.0 << 0;
        QTest::newRow("not a number") << "n/a" << 0.0 << 0;
        QTest::newRow("fraction") << "35.9" << 35.9 << 35;
        QTest::newRow("negative fraction") << "-2.5" << -2.5 << -2;
        QTest::newRow("exponent") << "1.23457e+06" << 1234570.0 << 1234570;
        QTest::newRow("huge integer saturates") << "1e30" << 1e30 << 2147483647;
    }
    void parsing()
    {
        QFETCH(QString, text);
        QFETCH(double, number);
        QFETCH(int, integer);
        QCOMPARE(Notes::parseNumber(text), number);
        QCOMPARE(Notes::parseInteger(text), integer);
    }

    // Checks the three lengths around the field width of 30: 29 characters leave room for one NUL,
    // 30 fill the field with no terminator, and 31 lose their last character. A null string must
    // clear its field to 30 NULs, not leave it as it was.
    void textFieldWidths()
    {
        Notes *notes = compar()->notes();
        const QString t29(29, QLatin1Char('a')), t30(30, QLatin1Char('b')), t31(31, QLatin1Char('c'));
        notes->notesData()->setRiderName(t29);
        notes->notesData()->setRiderWeight(t30);
        notes->notesData()->setLocation(t31);
        notes->notesData()->setTrailName(QString());
        const NotesStruct_v3 record = notes->toNotesStructV3();
        // The record is looked at as plain bytes, so the check covers where each field lies and
        // not only what its member holds: the four texts must start at 0, 30, 60 and 90.
        const char *bytes = reinterpret_cast<const char *>(&record);
        QCOMPARE(QByteArray(bytes, 30), t29.toLatin1() + QByteArray(1, '\0'));
        QCOMPARE(QByteArray(bytes + 30, 30), t30.toLatin1());
        QCOMPARE(QByteArray(bytes + 60, 30), t31.left(30).toLatin1());
        QCOMPARE(QByteArray(bytes + 90, 30), QByteArray(30, '\0'));

        // Reading back: a full field does not run into the next one.
        NotesDataManager *d = notes->notesData();
        // Cleared so that the name found below can only come from the record. The version and the
        // number of suspensions are set by hand because no file is read here that would supply
        // them.
        d->setRiderName(QString());
        compar()->controller()->setFwVersion_E(RunInformations_NS::V3_X);
        compar()->header()->setSuspCount(2);
        notes->setNotesStruct(QVariant::fromValue(record));
        QCOMPARE(d->riderName(), t29);
        QCOMPARE(d->riderWeight(), t30);
        QCOMPARE(d->location(), t31.left(30));
    }

    // Takes every kind of value through the record and back without a file. Each section gets
    // numbers of its own (travel 150.5, 151.5, 152.5 and 153.5), so two swapped sections or a
    // wrong step between them show up.
    void v3RoundTripOfEveryValue()
    {
        Notes *notes = compar()->notes();
        NotesDataManager *d = notes->notesData();
        d->setWheelMagnets(QStringLiteral("3"));
        d->setStemLength(-5);
        d->setNotes(QStringLiteral("Frein arrière à purger"));
        for (int i = 0; i < 4; ++i) {
            SuspWheelSectionData *s = d->section(i);
            s->setSuspSensorLength(100 + i);
            s->setSuspTravel(150.5 + i);
            s->setWheelTravel(160 + i);
            s->setWheelSize(27.5);
            s->setSuspSAG(QStringLiteral("%1 %").arg(20 + i));
            s->setWheelSpokesTension(QStringLiteral("t%1").arg(i));
        }
        const NotesStruct_v3 record = notes->toNotesStructV3();
        const QByteArray bytes = RunFileRecords::toBytes(record);
        // The V3 travels stand in slots of ten bytes from 310, so the second section's 151.5 is at
        // 320. The section texts lie 570 bytes apart from 620, which puts the third section's "22
        // %" at 620 + 1140 + 240 = 2000.
        QCOMPARE(fieldText(bytes, 310 + 10, 10), QStringLiteral("151.5"));
        QCOMPARE(fieldText(bytes, 430, 10), QStringLiteral("3"));
        QCOMPARE(fieldText(bytes, 440, 30), QStringLiteral("-5"));
        QCOMPARE(fieldText(bytes, 620 + 570 * 2 + 240, 30), QStringLiteral("22 %"));

        compar()->controller()->setFwVersion_E(RunInformations_NS::V3_X);
        compar()->header()->setSuspCount(4);
        // The travels and the magnets are wiped before the record is read back; otherwise the
        // values set at the top would still be in the model and the comparisons would pass without
        // any reading.
        for (int i = 0; i < 4; ++i)
            d->section(i)->setSuspTravel(0);
        d->setWheelMagnets(QString());
        notes->setNotesStruct(QVariant::fromValue(record));
        QVERIFY(!notes->isMissingNotes());
        QCOMPARE(d->wheelMagnets(), QStringLiteral("3"));
        QCOMPARE(d->stemLength(), -5);
        QCOMPARE(d->notes(), QStringLiteral("Frein arrière à purger"));
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(d->section(i)->suspTravel(), 150.5 + i);
            QCOMPARE(d->section(i)->wheelSpokesTension(), QStringLiteral("t%1").arg(i));
        }
        // Put back to two, because the header belongs to the shared comparison run and later tests
        // would meet the four set here.
        compar()->header()->setSuspCount(2);
    }

    // Every text and whole number of a stored block reaches its own property, and a save of
    // edited values writes each one back at its place and nothing else.
    void everyFieldKeepsItsPlaceThroughReadAndSave_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("sectionsAt");
        QTest::addColumn<int>("sectionCount");
        QTest::newRow("v2 block") << QStringLiteral("v2-mtb") << 570 << 2;
        QTest::newRow("v3 block") << QStringLiteral("v3-mtb") << 620 << 4;
    }
    // Works in two passes over the same list of places. The first writes texts straight into the
    // file and expects each one in its property; the second sets new values in the properties,
    // saves, and expects them in the file. A pair of fields swapped in both reading and writing
    // would survive a plain round trip but not this.
    void everyFieldKeepsItsPlaceThroughReadAndSave()
    {
        QFETCH(QString, kind);
        QFETCH(int, sectionsAt);
        QFETCH(int, sectionCount);
        WriteResult result;
        const QString path = writePreset(kind, 200, &result);
        QVERIFY(!path.isEmpty());
        const QVector<PlacedField> profile = sectionCount == 2
            ? QVector<PlacedField>(std::begin(kV2Profile), std::end(kV2Profile))
            : QVector<PlacedField>(std::begin(kV3Profile), std::end(kV3Profile));

        // Object 0 is the profile, object s + 1 section s; every place in the file.
        struct Place {
            // One field of one object together with its offset from the start of the file. The
            // index is the field's row in its own table and goes into the generated value.
            PlacedField field;
            int object;
            int index;
            qint64 at;
        };
        QVector<Place> places;
        for (int i = 0; i < profile.size(); ++i)
            places.append({profile.at(i), 0, i, result.notesOffset + profile.at(i).offset});
        for (int s = 0; s < sectionCount; ++s) {
            for (int i = 0; i < int(std::size(kSectionTexts)); ++i)
                places.append({kSectionTexts[i], s + 1, i,
                               result.notesOffset + sectionsAt + 570 * s + kSectionTexts[i].offset});
        }
        NotesDataManager *d = compar()->notes()->notesData();
        // Turns an object number back into the model object that owns the property: 0 is the notes
        // model itself, 3 is section(2). The cast gives both branches the common type QObject.
        const auto objectOf = [d](int object) -> QObject * { return object == 0 ? static_cast<QObject *>(d) : d->section(object - 1); };

        QByteArray stored = fileBytes(path);
        for (const Place &p : qAsConst(places))
            stored = withField(stored, p.at, p.field.width, fieldValue(p.field, p.object, p.index, 1));
        QVERIFY(writeBytes(path, stored));
        QVERIFY(readComparisonRun(compar()->controller(), path));
        QVERIFY(!compar()->notes()->isMissingNotes());
        for (const Place &p : qAsConst(places)) {
            const QVariant value = objectOf(p.object)->property(p.field.property);
            // Reading a property that does not exist gives an invalid value, so a name in the
            // tables that the model lacks is reported as such and not as a wrong text.
            QVERIFY2(value.isValid(), p.field.property);
            QCOMPARE(value.toString().toUtf8(), fieldValue(p.field, p.object, p.index, 1));
        }

        // The expected file is built from the stored bytes and the tables alone, then compared
        // whole with what the save wrote. A byte changed outside the listed fields, or old text
        // left behind a shorter new one, fails the comparison.
        QByteArray expected = stored;
        for (const Place &p : qAsConst(places)) {
            const QByteArray value = fieldValue(p.field, p.object, p.index, 2);
            // setProperty() returns false for a name the class does not declare, even though it
            // then attaches a dynamic property of that name; the check keeps such a property from
            // passing for the real one.
            QVERIFY(objectOf(p.object)->setProperty(p.field.property, p.field.integer ? QVariant(value.toInt())
                                                                                     : QVariant(QString::fromUtf8(value))));
            expected = withField(expected, p.at, p.field.width, value);
        }
        QVERIFY(compar()->notes()->saveNotes());
        QCOMPARE(fileBytes(path), expected);
    }

    // QML, the notes view and the missing-notes pop-up reach the fields by these names and types.
    void modelProperties_data()
    {
        QTest::addColumn<bool>("section");
        QTest::addColumn<QStringList>("properties");
        QTest::newRow("notes model")
            << false
            << QStringList{"QString riderName", "QString riderWeight", "QString location", "QString trailName",
                           "QString terrainType", "QString weather", "QString runScore", "QString model",
                           "QString size", "QString wheelMagnets", "int stemLength", "int stemSpacers",
                           "int handlebarLength", "int handlebarRise", "QString brakesModel", "QString brakesPads",
                           "QString notes", "QList<QObject*> suspWheelSection"};
        // The section's list is made from the table of offsets, so the rows of that table must
        // stand in the order in which the class declares its text properties, with the four
        // numbers declared before them.
        QStringList section{"double suspSensorLength", "double suspTravel", "double wheelTravel", "double wheelSize"};
        for (const PlacedField &field : kSectionTexts)
            section.append(QStringLiteral("QString ") + QLatin1String(field.property));
        QTest::newRow("notes section") << true << section;
    }
    void modelProperties()
    {
        QFETCH(bool, section);
        QFETCH(QStringList, properties);
        const QMetaObject *meta = section ? &SuspWheelSectionData::staticMetaObject : &NotesDataManager::staticMetaObject;
        QStringList declared;
        // Starting at propertyOffset() skips what the class inherits, such as objectName. The
        // declared properties are compared as a list, so their order counts as well as their names
        // and types.
        for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
            const QMetaProperty property = meta->property(i);
            declared.append(QLatin1String(property.typeName()) + QLatin1Char(' ') + QLatin1String(property.name()));
            // The list of sections is the one property that may be read-only: callers change the
            // sections in it, not the list. Everything else must be writable and announce its
            // changes under its own name followed by "Changed", so that bindings can follow it.
            QVERIFY(property.isWritable() || QByteArray(property.name()) == "suspWheelSection");
            QVERIFY(property.hasNotifySignal());
            QCOMPARE(property.notifySignal().name(), QByteArray(property.name()) + "Changed");
        }
        QCOMPARE(declared, properties);
    }

    // A run with all its values must be read without a question and without a write. Comparing the
    // whole file also catches a rewrite that would put the same numbers back in another form.
    void completeV2RunIsNotRewritten()
    {
        RunSpec spec;
        spec.generation = Generation::V2;
        spec.samples = 50;
        const QString path = write(spec);
        const QByteArray before = fileBytes(path);
        QueuedSpy asked(main()->notes(), &Notes::triggerMissingNotes);
        bool loaded = false;
        QVERIFY(openMain(path, &loaded));
        QVERIFY(loaded);
        QCOMPARE(asked.count(), 0);
        QVERIFY(!main()->notes()->isMissingNotes());
        QCOMPARE(fileBytes(path), before);
        QCOMPARE(main()->notes()->notesData()->section(1)->wheelTravel(), 150.0);
    }

    // Only the rear wheel travel is taken away, yet the question carries all four values a V2 run
    // is asked about, with 0 standing for the missing one. The answer is the same map with that
    // entry filled in.
    void missingV2ValuesAreAskedAndWritten()
    {
        RunSpec spec;
        spec.generation = Generation::V2;
        spec.samples = 50;
        spec.notes.wheelTravel[1] = 0; // rear wheel travel
        WriteResult result;
        const QString path = write(spec, &result);
        const QByteArray before = fileBytes(path);

        QVariantMap question;
        Notes *notes = main()->notes();
        // The handler plays the part of the pop-up: it starts from the map it was given, fills one
        // value and sends it back. The read waits for this answer, so a handler that sent none
        // would leave openMain() to run into its time limit.
        connect(notes, &Notes::triggerMissingNotes, this, [&question, notes](const QVariantMap &missing) {
            question = missing;
            QVariantMap answer = missing;
            answer["WheelTravel2"] = 145.0;
            Q_EMIT notes->missingNotesFilled(answer);
        });
        bool loaded = false;
        QVERIFY(openMain(path, &loaded));
        // The notes object outlives this test while the lambda refers to its local variables, so
        // the connection has to go before the function ends; it would also answer the questions of
        // later tests.
        disconnect(notes, &Notes::triggerMissingNotes, this, nullptr);
        QVERIFY(loaded);
        QCOMPARE(QSet<QString>(question.keyBegin(), question.keyEnd()),
                 (QSet<QString>{"SuspTravel1", "SuspTravel2", "WheelSize1", "WheelTravel2"}));
        QCOMPARE(question.value("WheelTravel2").toDouble(), 0.0);
        QVERIFY(notes->isMissingNotes());
        SuspWheelSectionData *rear = notes->notesData()->section(1);
        QCOMPARE(rear->wheelTravel(), 145.0);
        // Keys the map lacks are stored as 0.
        QCOMPARE(notes->notesData()->section(2)->suspTravel(), 0.0);

        // The answer may change the notes block and nothing around it. The V2 block is 570 + 2 *
        // 570 + 300 = 2010 bytes long, so the bytes before its offset and those from offset + 2010
        // on must be the same as before.
        const QByteArray after = fileBytes(path);
        QCOMPARE(after.size(), before.size());
        const qint64 at = result.notesOffset;
        QCOMPARE(fieldText(after, at + 360, 30), QStringLiteral("145"));
        QCOMPARE(after.left(int(at)), before.left(int(at)));
        QCOMPARE(after.mid(int(at) + 2010), before.mid(int(at) + 2010));
    }

    // A front wheel travel of 0 is the one gap filled without the user: it takes the travel of the
    // front suspension. No question is raised, but isMissingNotes() is still true and the file is
    // updated, so the slot at 350 ends up with the same text as the one at 310.
    void frontWheelTravelIsFilledWithoutAsking()
    {
        RunSpec spec;
        spec.generation = Generation::V3;
        spec.samples = 50;
        spec.damage = Damage::FrontWheelTravelZero;
        WriteResult result;
        const QString path = write(spec, &result);
        QueuedSpy asked(main()->notes(), &Notes::triggerMissingNotes);
        bool loaded = false;
        QVERIFY(openMain(path, &loaded));
        QVERIFY(loaded);
        QCOMPARE(asked.count(), 0);
        Notes *notes = main()->notes();
        QVERIFY(notes->isMissingNotes());
        QCOMPARE(notes->notesData()->section(0)->wheelTravel(), notes->notesData()->section(0)->suspTravel());
        const QByteArray after = fileBytes(path);
        QCOMPARE(fieldText(after, result.notesOffset + 350, 10), fieldText(after, result.notesOffset + 310, 10));
    }

    // Cancelling must end the load and leave the file alone. The flag starts as true, the opposite
    // of what is expected, so it has to be set by the load and cannot pass on its first value.
    void cancelledQuestionStopsTheLoad()
    {
        RunSpec spec;
        spec.generation = Generation::V3;
        spec.samples = 50;
        spec.damage = Damage::ZeroTravels;
        const QString path = write(spec);
        const QByteArray before = fileBytes(path);
        Notes *notes = main()->notes();
        int questions = 0;
        connect(notes, &Notes::triggerMissingNotes, this, [&questions, notes](const QVariantMap &missing) {
            ++questions;
            QCOMPARE(missing.size(), 16);
            Q_EMIT notes->missingNotesCanceled();
            // A second answer to the same question changes nothing.
            Q_EMIT notes->missingNotesCanceled();
        });
        bool loaded = true;
        QVERIFY(openMain(path, &loaded));
        disconnect(notes, &Notes::triggerMissingNotes, this, nullptr);
        QVERIFY(!loaded);
        QCOMPARE(questions, 1);
        QCOMPARE(fileBytes(path), before);
    }

    // The question goes through the installed prompts: answered from a script, the pop-up is
    // never shown, and the answer is written or the load stops.
    void missingNotesAnsweredThroughPrompts_data()
    {
        QTest::addColumn<bool>("fill");
        QTest::newRow("filled") << true;
        QTest::newRow("cancelled") << false;
    }
    // The same gap as in missingV2ValuesAreAskedAndWritten(), but answered by a script. With
    // prompts installed the signal that shows the pop-up is not sent, hence the count of 0, and
    // the filled case must change the single field at 360 and no other byte of the file.
    void missingNotesAnsweredThroughPrompts()
    {
        QFETCH(bool, fill);
        RunSpec spec;
        spec.generation = Generation::V2;
        spec.samples = 50;
        spec.notes.wheelTravel[1] = 0;
        WriteResult result;
        const QString path = write(spec, &result);
        const QByteArray before = fileBytes(path);
        ScriptedPrompts prompts;
        if (fill)
            prompts.expectFormFilled({{"WheelTravel2", 145.0}});
        else
            prompts.expectFormCanceled();
        QueuedSpy shown(main()->notes(), &Notes::triggerMissingNotes);
        // Set to the opposite of the expected outcome in both rows, so the comparison below
        // depends on what the load reports.
        bool loaded = !fill;
        QVERIFY(openMain(path, &loaded));
        QCOMPARE(loaded, fill);
        QVERIFY(prompts.allAnswered());
        QCOMPARE(shown.count(), 0);
        const auto asked = prompts.asked();
        QCOMPARE(asked.size(), 1);
        QCOMPARE(QSet<QString>(asked[0].form.keyBegin(), asked[0].form.keyEnd()),
                 (QSet<QString>{"SuspTravel1", "SuspTravel2", "WheelSize1", "WheelTravel2"}));
        if (fill) {
            QCOMPARE(main()->notes()->notesData()->section(1)->wheelTravel(), 145.0);
            QCOMPARE(fileBytes(path), withField(before, result.notesOffset + 360, 30, "145"));
        } else {
            QCOMPARE(fileBytes(path), before);
        }
    }

    // A question the test did not expect fails it, and is taken as cancelled: nothing written.
    void unexpectedMissingNotesQuestionFails()
    {
        RunSpec spec;
        spec.generation = Generation::V3;
        spec.samples = 50;
        spec.damage = Damage::ZeroTravels;
        const QString path = write(spec);
        const QByteArray before = fileBytes(path);
        // The report is a plain function, which a lambda can only stand in for when it captures
        // nothing; the list is static so that the lambda can reach it all the same. A static list
        // keeps its content between calls and is therefore cleared first.
        static QStringList failures;
        failures.clear();
        const auto report = ScriptedPrompts::failureReport();
        ScriptedPrompts::failureReport() = [](const char *message, const char *, int) { failures << QString::fromUtf8(message); };
        bool loaded = true;
        {
            ScriptedPrompts prompts;
            QVERIFY(openMain(path, &loaded));
        }
        // The inner scope has destroyed the prompts by now, so whatever they had to report went
        // into the list. From here on failures reach the usual report again; without this line
        // later tests would fill the list and pass.
        ScriptedPrompts::failureReport() = report;
        QCOMPARE(failures, QStringList{QStringLiteral("Unexpected prompt: Missing notes")});
        QVERIFY(!loaded);
        QCOMPARE(fileBytes(path), before);
    }

    // The same damage that makes a main run ask is read here with nobody there to answer. The
    // comparison read must still finish, report the file as loaded exactly once and write nothing.
    void comparisonReadNeverWaits()
    {
        RunSpec spec;
        spec.generation = Generation::V3;
        spec.samples = 50;
        spec.damage = Damage::ZeroTravels;
        const QString path = write(spec);
        const QByteArray before = fileBytes(path);
        QSignalSpy loaded(compar()->controller(), &RunController::fileLoaded);
        QVERIFY(readComparisonRun(compar()->controller(), path));
        QCOMPARE(loaded.count(), 1);
        QCOMPARE(fileBytes(path), before);
    }

    // With the end marker missing the reader cannot take the notes block as complete, so the save
    // must refuse: its place in the file is not certain. The user gets one message and the file
    // keeps its bytes.
    void saveRefusesABlockNotReadWhole()
    {
        RunSpec spec;
        spec.generation = Generation::V3;
        spec.samples = 50;
        spec.damage = Damage::MissingEndMarker;
        const QString path = write(spec);
        QVERIFY(readComparisonRun(compar()->controller(), path));
        const QByteArray before = fileBytes(path);
        ScriptedPrompts prompts;
        prompts.expectTell();
        // The text is compared in full, so it has to match the logged message letter for letter.
        // An announced message that does not come fails the test, which makes this a check as well
        // as a filter.
        QTest::ignoreMessage(QtDebugMsg, "could not seek postion");
        QVERIFY(!compar()->notes()->saveNotes());
        QCOMPARE(prompts.told().count(), 1);
        QCOMPARE(fileBytes(path), before);
    }

    void editedNotesAreSavedInPlace_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("v3 run") << QStringLiteral("v3-mtb");
        QTest::newRow("v2 run") << QStringLiteral("v2-mtb");
        // The customer header and its packets follow the notes block and must survive.
        QTest::newRow("customer run with packets") << QStringLiteral("calderun");
    }
    // Edits one field and compares everything on both sides of it. Only the 30 bytes of the
    // rider's name may differ, and the file may neither grow nor shrink.
    void editedNotesAreSavedInPlace()
    {
        QFETCH(QString, kind);
        bool known = false;
        RunSpec spec = preset(kind, &known);
        QVERIFY(known);
        spec.samples = 2500;
        WriteResult result;
        const QString path = write(spec, &result);
        // For the customer run the test first makes sure that a header and packets do follow the
        // notes block; without them the comparison of the tail would say nothing about their
        // survival.
        if (spec.container == Container::Customer)
            QVERIFY(result.customerHeaderOffset > result.notesOffset && result.imuPackets > 0);
        QVERIFY(readComparisonRun(compar()->controller(), path));
        QVERIFY(compar()->controller()->notesBlockComplete());
        const QByteArray before = fileBytes(path);
        compar()->notes()->notesData()->setRiderName(QStringLiteral("Sam"));
        QVERIFY(compar()->notes()->saveNotes());
        const QByteArray after = fileBytes(path);
        QCOMPARE(after.size(), before.size());
        // The rider's name opens the block in both layouts.
        QCOMPARE(fieldText(after, result.notesOffset, 30), QStringLiteral("Sam"));
        QCOMPARE(after.left(int(result.notesOffset)), before.left(int(result.notesOffset)));
        QCOMPARE(after.mid(int(result.notesOffset) + 30), before.mid(int(result.notesOffset) + 30));
    }

    // An unedited save leaves the file as it is, also where the unit wrote a value in another
    // form than the program would ("65.00", "040").
    void unchangedSaveKeepsEveryByte_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("field");
        QTest::addColumn<int>("width");
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("v3 as generated") << QStringLiteral("v3-mtb") << -1 << 0 << QByteArray();
        QTest::newRow("v2 as generated") << QStringLiteral("v2-mtb") << -1 << 0 << QByteArray();
        // A field of -1 means the run is used as generated; the other rows put a text at that
        // offset in the block first. Written afresh from its number, "65.00" would become "65",
        // "040" would become "40" and "n/a" would become "0", so these rows fail if a save
        // rewrites values nobody edited.
        QTest::newRow("v3 shock travel 65.00") << QStringLiteral("v3-mtb") << 320 << 10 << QByteArray("65.00");
        QTest::newRow("v3 unused slot n/a") << QStringLiteral("v3-mtb") << 330 << 10 << QByteArray("n/a");
        QTest::newRow("v2 stem length 040") << QStringLiteral("v2-mtb") << 390 << 30 << QByteArray("040");
        QTest::newRow("customer fork travel 160.0") << QStringLiteral("calderun") << 300 << 30 << QByteArray("160.0");
    }
    void unchangedSaveKeepsEveryByte()
    {
        QFETCH(QString, kind);
        QFETCH(int, field);
        QFETCH(int, width);
        QFETCH(QByteArray, text);
        WriteResult result;
        const QString path = writePreset(kind, 200, &result);
        QVERIFY(!path.isEmpty());
        if (field >= 0)
            QVERIFY(writeBytes(path, withField(fileBytes(path), result.notesOffset + field, width, text)));
        const QByteArray before = fileBytes(path);
        QVERIFY(readComparisonRun(compar()->controller(), path));
        QVERIFY(compar()->notes()->saveNotes());
        QCOMPARE(fileBytes(path), before);
    }

    // A value the notes block cannot hold as it was given is saved as its field holds it: the
    // model (and so the view) then holds what the file holds, and the user is told which
    // values changed, under the labels the view gave them.
    void saveTellsWhatTheFileHolds_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("given");
        QTest::addColumn<int>("at"); // within the block
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("told"); // empty: nothing is told
        const QString long40 = QStringLiteral("Alessandra Maria Beatrice Costa-Ferreira");
        // The last letter takes two bytes in UTF-8, so the text has 30 characters but 31 bytes.
        // Cutting at byte 30 would split the letter; the expected result drops it whole and keeps
        // the 29 before it.
        const QString atLimit = QString(29, QLatin1Char('x')) + QChar(0xE9);
        const QString long320 = QString(32, QLatin1Char('0')).replace(QLatin1Char('0'), QStringLiteral("Wet roots "));
        QTest::newRow("v3 rider of 40 characters") << "v3-mtb" << "riderName" << long40 << 0 << 30
                                                   << long40.left(30) << "Rider: cut to the 30 bytes";
        QTest::newRow("v2 shock model, two-byte letter at the limit")
            << "v2-mtb" << "1_suspModel" << atLimit << 1140 << 30 << QString(29, QLatin1Char('x'))
            << "1_suspModel: cut to the 30 bytes";
        QTest::newRow("customer notes of 320 characters") << "calderun" << "notes" << long320 << 1710 << 300
                                                          << long320.left(300) << "Notes: cut to the 300 bytes";
        QTest::newRow("car wheel magnets of 12 characters") << "v3-car" << "wheelMagnets" << "twelve chars" << 430
                                                            << 10 << "twelve cha" << "wheelMagnets: cut to the 10 bytes";
        // The ten-byte slot cuts "1.23457e+06" to "1.23457e+0", which reads as 1.23457, and that
        // is the value the user must be told. The comma in the expected message matters: without
        // it the text would also match a message naming 1.23457e+06.
        QTest::newRow("v3 fork travel of seven digits") << "v3-mtb" << "0_suspTravel" << "1234567" << 310 << 10
                                                        << "1.23457e+0" << "Fork travel: saved as 1.23457,";
        // In the 30-byte V2 field the exponent fits, but six digits are still not enough for
        // 1234567: the file holds 1234570, so this is told as well.
        QTest::newRow("v2 fork travel of seven digits") << "v2-mtb" << "0_suspTravel" << "1234567" << 300 << 30
                                                        << "1.23457e+06" << "Fork travel: saved as 1.23457e+06,";
        QTest::newRow("pro8 rider that fits") << "pro8" << "riderName" << QString(30, QLatin1Char('r')) << 0 << 30
                                              << QString(30, QLatin1Char('r')) << QString();
    }
    void saveTellsWhatTheFileHolds()
    {
        QFETCH(QString, kind);
        QFETCH(QString, key);
        QFETCH(QString, given);
        QFETCH(int, at);
        QFETCH(int, width);
        QFETCH(QString, stored);
        QFETCH(QString, told);
        WriteResult result;
        const QString path = writePreset(kind, 200, &result);
        QVERIFY(!path.isEmpty());
        QVERIFY(readComparisonRun(compar()->controller(), path));
        Notes *notes = compar()->notes();
        NotesDataManager *data = notes->notesData();
        // The view is not there to name its fields, so the test gives three labels itself. Fields
        // without one are told under their key, which is why the rows for the magnets and the
        // second section's model expect "wheelMagnets" and "1_suspModel".
        notes->labelField(QStringLiteral("riderName"), QStringLiteral("Rider"));
        notes->labelField(QStringLiteral("notes"), QStringLiteral("Notes"));
        notes->labelField(QStringLiteral("0_suspTravel"), QStringLiteral("Fork travel"));
        if (key == QLatin1String("0_suspTravel"))
            data->section(0)->setSuspTravel(given.toDouble());
        else if (key == QLatin1String("1_suspModel"))
            data->section(1)->setSuspModel(given);
        else
            QVERIFY(data->setProperty(key.toLatin1().constData(), given));

        // Counts how often the model is filled again from the saved block. That must happen once
        // when a value was changed by the save and not at all when everything fitted, as in the
        // row with exactly 30 characters.
        QSignalSpy refilled(notes, &Notes::notesDataChanged);
        ScriptedPrompts prompts;
        if (!told.isEmpty())
            prompts.expectTell();
        QVERIFY(notes->saveNotes());
        QVERIFY(prompts.allAnswered());
        const QByteArray after = fileBytes(path);
        QCOMPARE(fieldText(after, result.notesOffset + at, width), stored);
        // The model holds what the file holds.
        if (key == QLatin1String("0_suspTravel"))
            QCOMPARE(data->section(0)->suspTravel(), Notes::parseNumber(stored));
        else if (key == QLatin1String("1_suspModel"))
            QCOMPARE(data->section(1)->suspModel(), stored);
        else
            QCOMPARE(data->property(key.toLatin1().constData()).toString(), stored);
        if (told.isEmpty()) {
            QCOMPARE(refilled.count(), 0);
            return;
        }
        QCOMPARE(refilled.count(), 1);
        const ScriptedPrompts::Asked message = prompts.asked().at(0);
        QCOMPARE(message.icon, UserPrompts::Icon::Warning);
        QVERIFY2(message.text.startsWith(QStringLiteral("The notes were saved into the run file.\n")),
                 qPrintable(message.text));
        QVERIFY2(message.text.contains(told), qPrintable(message.text));
        // A second save finds nothing more to change.
        QVERIFY(notes->saveNotes());
        QCOMPARE(fileBytes(path), after);
    }

    // A field whose text is no value of its kind refuses the save with its reason until it is
    // gathered again; the file stays as it is, and the edit counts as unsaved.
    void refusedEditRefusesTheSave()
    {
        WriteResult result;
        const QString path = writePreset(QStringLiteral("v3-mtb"), 200, &result);
        QVERIFY(readComparisonRun(compar()->controller(), path));
        Notes *notes = compar()->notes();
        const QByteArray before = fileBytes(path);
        notes->notesData()->setRiderName(QStringLiteral("Edited"));
        // Stands in for a view that found text it could not take as a whole number. The reason
        // given here comes back word for word in the message of the refused save.
        notes->refuseEdit(QStringLiteral("Stem length: \"4 5\" is not a whole number."));
        {
            ScriptedPrompts prompts;
            prompts.expectTell();
            QVERIFY(!notes->saveNotes());
            QCOMPARE(prompts.told(), QStringList{QStringLiteral("The notes could not be saved into the run file.\n"
                                                                "Stem length: \"4 5\" is not a whole number.")});
            QCOMPARE(prompts.asked().at(0).icon, UserPrompts::Icon::Critical);
        }
        QCOMPARE(fileBytes(path), before);
        // Gathered again with nothing refused (no view here), the save goes through.
        notes->gatherEdits();
        // The refusal held back the whole save, the valid rider's name included. That edit stayed
        // in the model, so the repeated save can write it without its being entered again.
        QVERIFY(notes->saveNotes());
        QCOMPARE(fieldText(fileBytes(path), result.notesOffset, 30), QStringLiteral("Edited"));
    }

    // The notes on screen are those of the run still open after another read stopped, and a
    // save writes them into that run's file only.
    void saveAfterACancelledReadWritesTheOpenRun()
    {
        RunSpec a;
        a.generation = Generation::V3;
        a.samples = 60;
        a.notes.riderName = QStringLiteral("Ann Open");
        WriteResult aResult;
        const QString aPath = write(a, &aResult);
        // Copied from the first run and then given another length, rider and damage, so that the
        // model's content shows which of the two files it came from.
        RunSpec b = a;
        b.samples = 90;
        b.notes.riderName = QStringLiteral("Bob Cancelled");
        b.damage = Damage::ZeroTravels;
        const QString bPath = write(b);

        bool loaded = false;
        QVERIFY(openMain(aPath, &loaded));
        QVERIFY(loaded);
        Notes *notes = main()->notes();
        connect(notes, &Notes::triggerMissingNotes, this, [notes] { Q_EMIT notes->missingNotesCanceled(); });
        QVERIFY(openMain(bPath, &loaded));
        disconnect(notes, &Notes::triggerMissingNotes, this, nullptr);
        QVERIFY(!loaded);
        // The cancelled read had already met the second file's notes, whose travels are zero. The
        // name and the travel of 160 show that the model is back to the run that stayed open.
        QCOMPARE(notes->notesData()->riderName(), QStringLiteral("Ann Open"));
        QCOMPARE(notes->notesData()->section(0)->suspTravel(), 160.0);

        const QByteArray aBefore = fileBytes(aPath);
        const QByteArray bBefore = fileBytes(bPath);
        notes->notesData()->setLocation(QStringLiteral("Saved here"));
        QVERIFY(notes->saveNotes());
        QCOMPARE(fileBytes(bPath), bBefore);
        const QByteArray aAfter = fileBytes(aPath);
        // The location field starts at 60. Comparing the whole file shows that the edit reached
        // the right run and that nothing from the cancelled one was written along with it.
        QCOMPARE(aAfter, withField(aBefore, aResult.notesOffset + 60, 30, "Saved here"));
    }

    // While a read waits for the missing-notes answer, the model is being refilled from the
    // new file: a save from the window is refused and told, and writes nowhere.
    void saveDuringAReadIsRefused()
    {
        RunSpec open;
        open.generation = Generation::V3;
        open.samples = 40;
        const QString openPath = write(open);
        bool loaded = false;
        QVERIFY(openMain(openPath, &loaded));
        QVERIFY(loaded);
        RunSpec next = open;
        next.damage = Damage::ZeroTravels;
        const QString nextPath = write(next);
        const QByteArray openBefore = fileBytes(openPath);
        const QByteArray nextBefore = fileBytes(nextPath);

        Notes *notes = main()->notes();
        // Both start with values the test rejects, so it also fails when the question is not
        // raised and the handler does not run.
        bool savedDuringRead = true;
        int messages = -1;
        connect(notes, &Notes::triggerMissingNotes, this, [&, notes] {
            // The prompts are installed inside the handler on purpose. Installed before the run
            // was opened, they would take the missing-notes question themselves and the signal
            // would not arrive; here they only receive the message of the refused save.
            ScriptedPrompts prompts;
            prompts.expectTell();
            savedDuringRead = notes->saveNotes();
            messages = prompts.told().count();
            // The read is still waiting at this point and has to be answered after the save was
            // tried, or the load would not end.
            Q_EMIT notes->missingNotesCanceled();
        });
        QVERIFY(openMain(nextPath, &loaded));
        disconnect(notes, &Notes::triggerMissingNotes, this, nullptr);
        QVERIFY(!loaded);
        QVERIFY(!savedDuringRead);
        QCOMPARE(messages, 1);
        QCOMPARE(fileBytes(openPath), openBefore);
        QCOMPARE(fileBytes(nextPath), nextBefore);
    }

    // The file was replaced or changed after it was read: the save refuses, tells the user
    // and leaves the file as it is.
    void saveRefusesAFileThatChanged_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("replaced by another run") << QStringLiteral("replace");
        QTest::newRow("same size, block changed") << QStringLiteral("block");
        QTest::newRow("same size, end marker gone") << QStringLiteral("marker");
        QTest::newRow("same bytes, touched") << QStringLiteral("touch");
    }
    void saveRefusesAFileThatChanged()
    {
        QFETCH(QString, change);
        RunSpec spec;
        spec.generation = Generation::V3;
        spec.samples = 80;
        WriteResult result;
        const QString path = write(spec, &result);
        QVERIFY(readComparisonRun(compar()->controller(), path));
        QVERIFY(compar()->controller()->notesBlockComplete());

        QByteArray changed = fileBytes(path);
        if (change == QLatin1String("replace")) {
            RunSpec other = spec;
            // More samples make this run longer than the first, so the row covers a file of
            // another size; the two rows after it keep the size and change only content.
            other.samples = 400;
            other.notes.riderName = QStringLiteral("Other run");
            changed = fileBytes(write(other));
        } else if (change == QLatin1String("block")) {
            changed = withField(changed, result.notesOffset, 30, "Changed elsewhere");
        } else if (change == QLatin1String("marker")) {
            // The byte just before the notes block belongs to the end marker. Clearing it leaves
            // the size and the block itself as they were, so comparing only those two would not
            // notice the change.
            changed[int(result.notesOffset) - 1] = '\0';
        }
        QVERIFY(writeBytes(path, changed));
        if (change == QLatin1String("touch")) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            // The bytes are the same as when the file was read, which leaves the modification time
            // as the only difference. It is set an hour back because a rewrite right after the
            // read might carry the same time on a file system with coarse times.
            QVERIFY(file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-3600), QFileDevice::FileModificationTime));
        }
        const QByteArray before = fileBytes(path);
        ScriptedPrompts prompts;
        prompts.expectTell();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Notes not saved: the run file changed"));
        // An edit is needed so that a save has something to write; the final comparison then shows
        // that it did not reach the changed file.
        compar()->notes()->notesData()->setRiderName(QStringLiteral("Must not land"));
        QVERIFY(!compar()->notes()->saveNotes());
        QCOMPARE(prompts.told().count(), 1);
        QCOMPARE(fileBytes(path), before);
    }

    // Edits not saved are settled before the run is replaced or the program quits: saved,
    // discarded or kept (the caller does not go on); nothing is asked when nothing changed.
    void unsavedEditsAreSettledBeforeGoingOn_data()
    {
        QTest::addColumn<int>("choice");
        QTest::addColumn<bool>("goOn");
        QTest::newRow("save") << int(UserPrompts::Choice::Save) << true;
        QTest::newRow("discard") << int(UserPrompts::Choice::Discard) << true;
        QTest::newRow("cancel") << int(UserPrompts::Choice::Cancel) << false;
    }
    void unsavedEditsAreSettledBeforeGoingOn()
    {
        QFETCH(int, choice);
        QFETCH(bool, goOn);
        RunSpec spec;
        spec.generation = Generation::V3;
        spec.samples = 60;
        spec.notes.riderName = QStringLiteral("Ada");
        WriteResult result;
        const QString path = write(spec, &result);
        // A second file with the same content, so after going on the rider must read "Ada" again,
        // taken from this file, while the path tells the two apart.
        const QString other = write(spec);
        bool loaded = false;
        QVERIFY(openMain(path, &loaded));
        QVERIFY(loaded);
        const QByteArray before = fileBytes(path);
        Notes *notes = main()->notes();
        QVERIFY(!notes->hasUnsavedEdits());
        {
            // No answer is scripted, and the list of questions must stay empty: with nothing
            // edited, settling says "go on" without asking.
            ScriptedPrompts none;
            QVERIFY(notes->settleUnsavedEdits());
            QVERIFY(none.asked().isEmpty());
        }

        notes->notesData()->setRiderName(QStringLiteral("Edited"));
        QVERIFY(notes->hasUnsavedEdits());
        ScriptedPrompts prompts;
        prompts.expectChoice(UserPrompts::Choice(choice));
        // Opening another run asks first, and opens only when the user goes on.
        QCOMPARE(Jol::instance()->openRun(QUrl::fromLocalFile(other)), goOn);
        QVERIFY(prompts.allAnswered());
        QCOMPARE(prompts.asked().at(0).kind, ScriptedPrompts::Kind::Choice);
        QCOMPARE(prompts.asked().at(0).message.icon, UserPrompts::Icon::Warning);
        const QByteArray after = fileBytes(path);
        if (UserPrompts::Choice(choice) == UserPrompts::Choice::Save) {
            QCOMPARE(fieldText(after, result.notesOffset, 30), QStringLiteral("Edited"));
            QCOMPARE(after.size(), before.size());
        } else {
            QCOMPARE(after, before);
        }
        if (goOn) {
            QueuedSpy done(main()->controller(), &RunController::allCalculationsFinished);
            QVERIFY(QTest::qWaitFor([&] { return done.count() > 0; }, 10000));
            QCOMPARE(main()->runPath(), QUrl::fromLocalFile(other));
            QCOMPARE(notes->notesData()->riderName(), QStringLiteral("Ada"));
        } else {
            QCOMPARE(main()->runPath(), QUrl::fromLocalFile(path));
            QCOMPARE(notes->notesData()->riderName(), QStringLiteral("Edited"));
            QVERIFY(notes->hasUnsavedEdits());
            // Besides checking that discarding brings back the stored name, this leaves the shared
            // main run without edits, so the next test that opens a run is not met by the same
            // question.
            notes->discardEdits();
            QCOMPARE(notes->notesData()->riderName(), QStringLiteral("Ada"));
            QVERIFY(!notes->hasUnsavedEdits());
        }
    }

    // Quitting while the missing-notes question is open: the quit answers it as cancelled, the
    // read ends and the process with it. The quit runs in a process of its own (this program,
    // asked to run this test as that process).
    void quitDuringTheQuestionEndsTheProcess()
    {
        // The variable tells the two roles apart. The parent starts this program again with the
        // variable set; the child finds it, plays its part and returns, and so does not start a
        // child of its own.
        const QByteArray childRun = qgetenv("JOL_QUIT_CHILD_RUN");
        if (!childRun.isEmpty()) {
            quitAsTheChild(QString::fromLocal8Bit(childRun));
            return;
        }
        RunSpec spec;
        spec.generation = Generation::V3;
        spec.samples = 50;
        spec.damage = Damage::ZeroTravels;
        const QString path = write(spec);
        const QByteArray before = fileBytes(path);

        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("JOL_QUIT_CHILD_RUN"), path);
        child.setProcessEnvironment(env);
        // Both output channels are read as one, so the messages of a failed child appear in the
        // parent's report together with its test log.
        child.setProcessChannelMode(QProcess::MergedChannels);
        // A batch program names the test program first; a program of its own does not.
        QStringList arguments;
        const QString self = QCoreApplication::applicationFilePath();
        const QString testProgram = QFileInfo(QCoreApplication::arguments().value(0)).fileName();
        if (QFileInfo(self).fileName() != testProgram)
            arguments << testProgram;
        // Limits the child to this one test function; without the name it would run the whole test
        // class.
        arguments << QStringLiteral("quitDuringTheQuestionEndsTheProcess");
        child.start(self, arguments);
        QVERIFY(child.waitForStarted());
        // The child's own waits are bounded; a process that hangs on its way out never ends.
        const bool ended = child.waitForFinished(120000);
        // A child that is still alive after two minutes counts as hanging. It is killed and waited
        // for before its output is read, so the report shows how far it came.
        if (!ended) {
            child.kill();
            child.waitForFinished();
        }
        const QString output = QString::fromLocal8Bit(child.readAll());
        QVERIFY2(ended, qPrintable(QStringLiteral("the process did not end:\n") + output));
        // Checked apart from the exit code, which means nothing for a crashed process. The printed
        // line is required too: a child could end with 0 without the question having been
        // answered.
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QVERIFY2(child.exitCode() == 0, qPrintable(output));
        QVERIFY2(output.contains(QStringLiteral("question answered as cancelled")), qPrintable(output));
        QCOMPARE(fileBytes(path), before);
    }

    // The run was deleted or moved after it was read: the save is refused and creates no file,
    // neither at the old path nor anywhere else in its folder.
    void saveNeverCreatesAFile_data()
    {
        QTest::addColumn<bool>("moved");
        QTest::newRow("deleted") << false;
        QTest::newRow("moved") << true;
    }
    void saveNeverCreatesAFile()
    {
        QFETCH(bool, moved);
        // Each row works in a folder of its own, so the listing below holds only this run's files
        // and not those of other tests.
        const QString folder = QDir(m_dir.path()).filePath(QStringLiteral("gone%1").arg(++m_index));
        QVERIFY(QDir().mkpath(folder));
        RunSpec spec;
        spec.generation = Generation::V3;
        spec.samples = 80;
        const QString path = writeFixture(folder, QStringLiteral("gone"), spec);
        QVERIFY(readComparisonRun(compar()->controller(), path));
        QVERIFY(compar()->controller()->notesBlockComplete());
        if (moved)
            QVERIFY(QFile::rename(path, QDir(folder).filePath(QStringLiteral("elsewhere.jol"))));
        else
            QVERIFY(QFile::remove(path));
        // Taken after the run was deleted or moved, so it is what the folder must still hold after
        // the refused save. Hidden files are listed as well, so a temporary file left behind under
        // a dotted name would be found.
        const QStringList listing = QDir(folder).entryList(QDir::Files | QDir::Hidden);

        ScriptedPrompts prompts;
        prompts.expectTell();
        compar()->notes()->notesData()->setRiderName(QStringLiteral("Must not land"));
        QVERIFY(!compar()->notes()->saveNotes());
        QCOMPARE(prompts.told().count(), 1);
        QVERIFY(!QFileInfo::exists(path));
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), listing);
    }

    // The reader writes the answers to the missing-notes question back into the run; a run moved
    // away while the question was open is not re-created empty at its old path.
    void missingNotesWriteBackCreatesNoFile()
    {
        const QString folder = QDir(m_dir.path()).filePath(QStringLiteral("moved%1").arg(++m_index));
        QVERIFY(QDir().mkpath(folder));
        RunSpec spec;
        spec.generation = Generation::V2;
        spec.samples = 50;
        spec.notes.wheelTravel[1] = 0;
        const QString path = writeFixture(folder, QStringLiteral("moving"), spec);
        const QString movedTo = QDir(folder).filePath(QStringLiteral("moved.jol"));
        const QByteArray before = fileBytes(path);

        ScriptedPrompts prompts;
        prompts.acceptEveryTell();
        Notes *notes = main()->notes();
        connect(notes, &Notes::triggerMissingNotes, this, [notes, path, movedTo](const QVariantMap &missing) {
            // Renaming inside the handler places the move exactly between the question and the
            // write of the answers: the run has been read, and the path it was read from no longer
            // exists when the write begins.
            QVERIFY(QFile::rename(path, movedTo));
            QVariantMap answer = missing;
            answer["WheelTravel2"] = 145.0;
            Q_EMIT notes->missingNotesFilled(answer);
        });
        // Lets the question go to the signal although prompts are installed, so the handler above
        // can answer it; the prompts remain to take the message about the failed write.
        prompts.showEveryForm();
        openMain(path);
        disconnect(notes, &Notes::triggerMissingNotes, this, nullptr);
        QVERIFY(!QFileInfo::exists(path));
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("moved.jol")});
        QCOMPARE(fileBytes(movedTo), before);
        QCOMPARE(prompts.told().count(), 1);
        // The answers are in no file: they are unsaved until the user drops them.
        QVERIFY(notes->hasUnsavedEdits());
        notes->discardEdits();
        QVERIFY(!notes->hasUnsavedEdits());
    }

    // A customer file is a run of a unit of the oldest generation: one whose header is a V3
    // record is refused before its notes are read, asked about or written, and stays byte for
    // byte as it was.
    void customerFileWithAV3HeaderIsRefused()
    {
        bool known = false;
        RunSpec customer = preset(QStringLiteral("calderun"), &known);
        QVERIFY(known);
        customer.samples = 300;
        // Without this gap the run would raise no question in any case, and the count of 0 further
        // down would prove nothing about the early refusal.
        customer.notes.wheelTravel[1] = 0; // would ask for the rear wheel travel
        const QByteArray v2File = fileBytes(write(customer));
        RunSpec v3 = preset(QStringLiteral("v3-mtb"), &known);
        const QString path = m_dir.filePath(QStringLiteral("v3-header.jolV"));
        // Puts the header of a V3 run in front of a customer file whose own header was cut off.
        // Everything after the header is left as generated, so the header is the one thing that
        // can lead to the refusal.
        QVERIFY(writeBytes(path, headerBytes(v3) + v2File.mid(headerSize(customer))));
        const QByteArray before = fileBytes(path);

        int asked = 0;
        connect(main()->notes(), &Notes::triggerMissingNotes, this, [&asked] { ++asked; });
        ScriptedPrompts prompts;
        prompts.expectTell();
        QueuedSpy stopped(main()->controller(), &RunController::stoppedLoading);
        QueuedSpy loaded(main()->controller(), &RunController::fileLoaded);
        Jol::instance()->openRun(QUrl::fromLocalFile(path));
        QVERIFY(QTest::qWaitFor([&] { return stopped.count() > 0; }, 10000));
        // The stop is reported before the read has wound down completely. Waiting until the run is
        // no longer loading makes sure that a late question or write would still be seen by the
        // checks below.
        QVERIFY(QTest::qWaitFor([&] { return !main()->isLoading(); }, 60000));
        disconnect(main()->notes(), &Notes::triggerMissingNotes, this, nullptr);
        QVERIFY(prompts.allAnswered());
        QCOMPARE(loaded.count(), 0);
        QCOMPARE(asked, 0);
        QVERIFY2(prompts.told().first().contains(QStringLiteral("Error code : ERR_001")), qPrintable(prompts.told().first()));
        QCOMPARE(fileBytes(path), before);
    }

    // A unit with one suspension is asked about that one only, and its answer leaves the
    // other slots' bytes as the unit wrote them.
    void oneSuspensionUnitIsAskedAboutItsOwn_data()
    {
        QTest::addColumn<bool>("firstComplete");
        QTest::newRow("second slot empty") << true;
        QTest::newRow("first slot lacks its travel") << false;
    }
    void oneSuspensionUnitIsAskedAboutItsOwn()
    {
        QFETCH(bool, firstComplete);
        bool known = false;
        RunSpec spec = preset(QStringLiteral("pro3"), &known);
        QVERIFY(known);
        spec.sensorTypes = {{1, 5, 21, 0, 0, 0, 0, 0}}; // suspension 1, brake 1, wheel speed 1
        spec.samples = 120;
        // The other three slots get zero travels, as on a unit that has nothing connected there.
        // With two suspensions such zeros would lead to a question; with one they must be passed
        // over.
        for (int i = 1; i < 4; ++i) {
            spec.notes.suspTravel[size_t(i)] = 0;
            spec.notes.wheelTravel[size_t(i)] = 0;
        }
        if (!firstComplete)
            spec.notes.suspTravel[0] = 0;
        WriteResult result;
        const QString path = write(spec, &result);
        const QByteArray before = fileBytes(path);

        int questions = 0;
        int countAsked = 0;
        Notes *notes = main()->notes();
        connect(notes, &Notes::triggerMissingNotes, this, [&](const QVariantMap &missing) {
            ++questions;
            // Noted at the moment of the question, because a view builds its form from this count:
            // it has to be 1 already then, not only after the load.
            countAsked = CppUiLogic::instance()->suspCount();
            QVariantMap answer = missing;
            answer["SuspTravel1"] = 170.0;
            Q_EMIT notes->missingNotesFilled(answer);
        });
        bool loaded = false;
        QVERIFY(openMain(path, &loaded));
        disconnect(notes, &Notes::triggerMissingNotes, this, nullptr);
        QVERIFY(loaded);
        QCOMPARE(CppUiLogic::instance()->suspCount(), 1);
        if (firstComplete) {
            QCOMPARE(questions, 0);
            QCOMPARE(fileBytes(path), before);
        } else {
            QCOMPARE(questions, 1);
            QCOMPARE(countAsked, 1);
            // The answer map may hold more than the one travel, but only the slot at 310 may
            // change; the zeros of the unused slots must keep the form in which they were written.
            QCOMPARE(fileBytes(path), withField(before, result.notesOffset + 310, 10, "170"));
        }
    }

    // Reads a V3 run and then a V2 run into the same model. The V2 block has no place for the
    // wheel magnets, so the "2" of the first run must remain and not be emptied, and the sensor
    // length is kept in the same way.
    void v2ReadKeepsValuesItDoesNotCarry()
    {
        RunSpec v3;
        v3.generation = Generation::V3;
        v3.samples = 20;
        v3.notes.wheelMagnets = QStringLiteral("2");
        QVERIFY(readComparisonRun(compar()->controller(), write(v3)));
        RunSpec v2;
        v2.generation = Generation::V2;
        v2.samples = 20;
        QVERIFY(readComparisonRun(compar()->controller(), write(v2)));
        NotesDataManager *d = compar()->notes()->notesData();
        QCOMPARE(d->wheelMagnets(), QStringLiteral("2"));
        QCOMPARE(d->section(0)->suspSensorLength(), 200.0);
    }
};

// Runs the test slots in the order of their declaration inside a full application object. The
// include after it brings in the generated meta-object code, which a Q_OBJECT class defined in a
// .cpp file needs in order to link.
QTEST_MAIN(TestNotes)
#include "tst_notes.moc"
