/*
 * Fills file header records of several device generations, hands them to a RunHeader and checks,
 * mostly through Qt's property system, what its HeaderDataManager then holds and signals. The copy
 * test pairs a record with a map of expected properties and takes a newly built manager as the
 * baseline, so a property left out of the map is checked as well. Further tests cover the change
 * signals of a copy, the run mode passed on to CppUiLogic, the ownership of a Calderun object made
 * on another thread, and reads on pool threads while another thread or QML bindings look at the
 * values. CppUiLogic is one shared instance, so its run type carries over from test to test.
 */
#include "core/cppuilogic.h"
#include "runfile/calderun.h"
#include "runfile/fileheaders.h"
#include "runfile/headerdatamanager.h"
#include "runfile/recordtext.h"
#include "runfile/runcontroller.h"
#include "run/rundata.h"
#include "runfile/runheader.h"

#include <QMetaProperty>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QPointer>
#include <QSignalSpy>
#include <QtConcurrent>
#include <QtTest>

#include <cmath>
#include <map>
#include <memory>
#include <cstring>
#include <limits>

using namespace RunInformations_NS;

Q_DECLARE_METATYPE(QVariantMap)

namespace {

// The order is the declaration order of the properties, which propertiesInOrder compares entry by
// entry. Other tests walk this list to reach the properties, so one added to the class needs its
// entry at the same place here. An entry also gives the name of the notify signal: "gpsYear"
// stands for gpsYearChanged.
const char *const PropertyNames[] = {
    "primaryProductName", "secondaryProductName", "hardwareVersion", "firmwareVersion",
    "serialNumber", "deviceName", "userName", "jolMode", "samplingRate", "samplingMode",
    "batteryVoltage", "autoPause", "lapType", "speedSensor", "externalTrigger",
    "externalTriggerID", "wheelSize", "imuCalibFactorAccX", "imuCalibFactorAccY",
    "imuCalibFactorAccZ", "imuCalibFactorGyroX", "imuCalibFactorGyroY", "imuCalibFactorGyroZ",
    "imuOrientationFront", "imuOrientationTop", "imuOrientationRight", "predefinedOrientation",
    "calibrationCh1", "calibrationCh2", "calibrationCh3", "calibrationCh4", "calibrationCh5",
    "calibrationCh6", "calibrationCh7", "calibrationCh8", "heartRateSensor", "powerSensor",
    "gpsYear", "gpsMonth", "gpsDay", "gpsHour", "gpsMinute", "gpsSecond", "gpsMillis",
    "fullDate", "fullTime", "fileHasBeenModified", "calderun"};

// Reads the defaults from a throwaway manager instead of repeating them, so the expectations
// follow the class when a default changes.
QVariantMap constructionValues()
{
    HeaderDataManager fresh;
    QVariantMap values;
    for (const char *name : PropertyNames) {
        // calderun is an object pointer that setHeader leaves installed, not a value taken from a
        // record, so it has no place in a comparison of copied values.
        if (qstrcmp(name, "calderun") != 0)
            values.insert(QString::fromLatin1(name), fresh.property(name));
    }
    return values;
}

// The record types need only these field names in common, which is why this is a template. The
// year is stored as given, 21 or 2021, and gpsMillis is left to the caller.
template<typename Record>
void setDate(Record &record, quint16 year, quint8 month, quint8 day, quint8 hour, quint8 minute,
             quint8 second)
{
    record.gpsYear = year;
    record.gpsMonth = month;
    record.gpsDay = day;
    record.gpsHour = hour;
    record.gpsMinute = minute;
    record.gpsSecond = second;
}

// deviceModel is read back as primaryProductName and customerId as secondaryProductName. The
// customer here is the four-letter text "NULL", which the rows expect back as text, not as an
// empty value.
template<typename Record>
void setIdentity(Record &record, const char *model)
{
    RecordText::write(record.deviceModel, QString::fromLatin1(model));
    RecordText::write(record.customerId, QStringLiteral("NULL"));
    RecordText::write(record.deviceName, QStringLiteral("Trail bike"));
}

// The expected side of fillImu and fillCalibrations: a number changed in one place has to change
// in the other. The timing device's row passes false, so its calibrations are expected to keep
// their values at construction.
void addImuAndCalibrations(QVariantMap &expected, bool calibrations)
{
    // The outer two factors are the ends of the qint16 range and the signs alternate, so a swapped
    // axis or a lost sign shows.
    expected.insert("imuCalibFactorAccX", -32768);
    expected.insert("imuCalibFactorAccY", 2);
    expected.insert("imuCalibFactorAccZ", -3);
    expected.insert("imuCalibFactorGyroX", 4);
    expected.insert("imuCalibFactorGyroY", -5);
    expected.insert("imuCalibFactorGyroZ", 32767);
    if (calibrations) {
        for (int ch = 1; ch <= 7; ++ch)
            expected.insert(QStringLiteral("calibrationCh%1").arg(ch), uint(100 * ch));
        // The largest 16-bit value: read as signed it would come out as -1.
        expected.insert("calibrationCh8", 65535u);
    }
}

// One array holds the acceleration factors X, Y, Z and then the gyro factors X, Y, Z. The test
// relies on that order when it expects -32768 in AccX and 32767 in GyroZ.
template<typename Record>
void fillImu(Record &record)
{
    const qint16 factors[6] = {-32768, 2, -3, 4, -5, 32767};
    // The twelve bytes are copied as they lie, so the field has to be six 16-bit integers in a
    // row.
    std::memcpy(record.imuCalibFactor, factors, sizeof factors);
}

// Index 0 belongs to calibrationCh1: 100 * (0 + 1) gives the 100 that addImuAndCalibrations
// expects for channel 1, and index 6 gives 700 for channel 7.
template<typename Record>
void fillCalibrations(Record &record)
{
    for (int ch = 0; ch < 7; ++ch)
        record.calibrationCh[ch] = quint16(100 * (ch + 1));
    record.calibrationCh[7] = 65535;
}

// gpsYear is expected just as the record stores it, while the date text reads 2021 for both 21 and
// 2021: a two-digit year counts from 2000.
void addDate(QVariantMap &expected, uint year)
{
    expected.insert("gpsYear", year);
    expected.insert("gpsMonth", 7u);
    expected.insert("gpsDay", 4u);
    expected.insert("gpsHour", 10u);
    expected.insert("gpsMinute", 5u);
    expected.insert("gpsSecond", 3u);
    expected.insert("fullDate", "04 July 2021");
}

} // namespace

// Each test builds its own header or manager. Two of them take the header of a RunData instead, to
// see it work together with the run around it.
class TestRunHeader : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // As the application's type registration does.
        qRegisterMetaType<RunHeader *>();
        qRegisterMetaType<HeaderDataManager *>();
    }

    // Keeps PropertyNames in step with the class. The count is compared first, and a mismatch ends
    // the test there, so the loop does not run past the end of either list.
    void propertiesInOrder()
    {
        const QMetaObject &meta = HeaderDataManager::staticMetaObject;
        // propertyOffset leaves out the properties inherited from QObject, such as objectName,
        // which have no entry in the list.
        QCOMPARE(meta.propertyCount() - meta.propertyOffset(), int(std::size(PropertyNames)));
        for (int i = 0; i < int(std::size(PropertyNames)); ++i) {
            const QMetaProperty property = meta.property(meta.propertyOffset() + i);
            QCOMPARE(property.name(), PropertyNames[i]);
            QVERIFY(property.isWritable());
            // A property declared without a notify signal would give an empty name here and fail
            // as well.
            QCOMPARE(QByteArray(property.notifySignal().name()), QByteArray(PropertyNames[i]) + "Changed");
        }
    }

    // The state the other tests start from. The date and time texts are filled from the beginning,
    // while product name and serial number are empty.
    void constructionState()
    {
        RunHeader header;
        HeaderDataManager *data = header.headerData();
        QVERIFY(data);
        QCOMPARE(data->parent(), &header);
        QCOMPARE(data->fullDate(), QStringLiteral("01 January 2000"));
        QCOMPARE(data->fullTime(), QStringLiteral("00:00:00 (UTC)"));
        QVERIFY(data->primaryProductName().isEmpty());
        QVERIFY(data->serialNumber().isEmpty());
        QCOMPARE(data->hardwareVersion(), 0.0);
        QCOMPARE(data->heartRateSensor(), 0u);
        QVERIFY(!data->speedSensor());
        QVERIFY(!data->calderun());
    }

    // Each record kind writes its own columns; every other property holds its value at
    // construction.
    void copyByRecordKind_data()
    {
        // The record travels as a QVariant because each row holds another struct type, and
        // setHeader takes it in that form.
        QTest::addColumn<QVariant>("record");
        QTest::addColumn<int>("fwVersion");
        QTest::addColumn<QVariantMap>("expected");

        {
            FileHeader_v2 v2;
            setDate(v2, 21, 7, 4, 10, 5, 3);
            // The largest unsigned 32-bit number; its text must be "4294967295" and not "-1".
            v2.serialNumber = 4294967295u;
            RecordText::write(v2.firmwareVersion, QStringLiteral("JOLv2.1"));
            RecordText::write(v2.jolMode, QStringLiteral("MX"));
            RecordText::write(v2.samplingRate, QStringLiteral("1000"));
            RecordText::write(v2.samplingMode, QStringLiteral("ANALOG"));
            // This map names no product, device name or sensor. These must read as at
            // construction, although the run copied before this one filled several of them.
            QVariantMap expected;
            // The record holds the text "JOLv2.1", while the property is the number behind the
            // prefix.
            expected.insert("firmwareVersion", 2.1);
            expected.insert("serialNumber", "4294967295");
            expected.insert("jolMode", "MX");
            expected.insert("samplingRate", "1000");
            expected.insert("samplingMode", "ANALOG");
            addDate(expected, 21);
            expected.insert("fullTime", "10:05:03 (UTC)");
            QTest::newRow("V2") << QVariant::fromValue(v2) << int(V2_X) << expected;
        }
        {
            FileHeader_v3 v3;
            setIdentity(v3, "KORVEN-V3");
            RecordText::write(v3.jolMode, QStringLiteral("QUAD"));
            RecordText::write(v3.samplingRate, QStringLiteral("500"));
            RecordText::write(v3.samplingMode, QStringLiteral("DIGITAL"));
            v3.hardwareVersion = 3.0;
            v3.firmwareVersion = 3.5;
            v3.serialNumber = 1234;
            v3.batteryVoltage = 3.7f;
            v3.autoPause = 1;
            fillImu(v3);
            fillCalibrations(v3);
            setDate(v3, 2021, 7, 4, 10, 5, 3);
            // A valid fraction of a second, so the time text stays valid, and 250 does not appear
            // in it. The map below has no gpsMillis entry, so that property is expected to keep
            // its value at construction.
            v3.gpsMillis = 250;
            QVariantMap expected;
            expected.insert("primaryProductName", "KORVEN-V3");
            expected.insert("secondaryProductName", "NULL");
            expected.insert("deviceName", "Trail bike");
            expected.insert("jolMode", "QUAD");
            expected.insert("samplingRate", "500");
            expected.insert("samplingMode", "DIGITAL");
            expected.insert("hardwareVersion", 3.0);
            expected.insert("firmwareVersion", 3.5);
            expected.insert("serialNumber", "1234");
            // The f suffix is needed: 3.7 as a double is not the number that 3.7f holds.
            expected.insert("batteryVoltage", 3.7f);
            expected.insert("autoPause", 1u);
            addImuAndCalibrations(expected, true);
            addDate(expected, 2021);
            expected.insert("fullTime", "10:05:03 (UTC)");
            QTest::newRow("V3") << QVariant::fromValue(v3) << int(V3_X) << expected;
        }
        {
            FileHeader_v3_Pro pro;
            setIdentity(pro, "KORVEN-V3-PRO-5CONN");
            RecordText::write(pro.jolMode, QStringLiteral("CAR"));
            RecordText::write(pro.samplingRate, QStringLiteral("1000"));
            RecordText::write(pro.samplingMode, QStringLiteral("PRESSURE"));
            pro.hardwareVersion = 4.0;
            pro.firmwareVersion = 4.25;
            pro.serialNumber = 77;
            pro.batteryVoltage = 4.1f;
            pro.autoPause = 2;
            fillImu(pro);
            fillCalibrations(pro);
            pro.heartRateSensor = 1;
            pro.powerSensor = 3;
            setDate(pro, 21, 7, 4, 10, 5, 3);
            pro.gpsMillis = 1000; // no valid time
            QVariantMap expected;
            expected.insert("primaryProductName", "KORVEN-V3-PRO-5CONN");
            expected.insert("secondaryProductName", "NULL");
            expected.insert("deviceName", "Trail bike");
            expected.insert("jolMode", "CAR");
            expected.insert("samplingRate", "1000");
            expected.insert("samplingMode", "PRESSURE");
            expected.insert("hardwareVersion", 4.0);
            expected.insert("firmwareVersion", 4.25);
            expected.insert("serialNumber", "77");
            expected.insert("batteryVoltage", 4.1f);
            expected.insert("autoPause", 2u);
            addImuAndCalibrations(expected, true);
            expected.insert("heartRateSensor", 1u);
            expected.insert("powerSensor", 3u);
            addDate(expected, 21);
            // An invalid QTime formats to an empty string, which leaves just the suffix. The date
            // is judged apart from the time and remains complete.
            expected.insert("fullTime", " (UTC)");
            QTest::newRow("PRO") << QVariant::fromValue(pro) << int(V3_X_PRO) << expected;
        }
        {
            FileHeader_ZUROZA timing;
            setIdentity(timing, "PELDRIN-0");
            RecordText::write(timing.userName, QStringLiteral("Rider"));
            timing.lapType = 2;
            timing.speedSensor = 5;
            timing.externalTrigger = 0;
            RecordText::write(timing.externalTriggerId, QStringLiteral("TRIG-1"));
            timing.wheelSize = 29.0;
            timing.hardwareVersion = 1.5;
            timing.firmwareVersion = 1.0;
            timing.serialNumber = 9;
            fillImu(timing);
            RecordText::write(timing.imuOrientationFront, QStringLiteral("X+"));
            RecordText::write(timing.imuOrientationTop, QStringLiteral("Z-"));
            RecordText::write(timing.imuOrientationRight, QStringLiteral("Y+"));
            timing.predefinedOrientation = 3;
            timing.fileHasBeenModified = 1;
            timing.heartRateSensor = 1;
            timing.powerSensor = 0;
            setDate(timing, 2021, 7, 4, 10, 5, 3);
            // The last valid millisecond, the counterpart of the 1000 in the row above.
            timing.gpsMillis = 999;
            QVariantMap expected;
            expected.insert("primaryProductName", "PELDRIN-0");
            expected.insert("secondaryProductName", "NULL");
            expected.insert("deviceName", "Trail bike");
            expected.insert("userName", "Rider");
            // The row puts neither a run mode nor a sampling mode into its record; both texts are
            // fixed for this device.
            expected.insert("jolMode", "MTB");
            expected.insert("samplingMode", "DIGITAL");
            expected.insert("lapType", 2u);
            // The record holds 5: a value other than zero counts as true, not just 1.
            expected.insert("speedSensor", true);
            expected.insert("externalTrigger", false);
            expected.insert("externalTriggerID", "TRIG-1");
            expected.insert("wheelSize", 29.0);
            expected.insert("hardwareVersion", 1.5);
            expected.insert("firmwareVersion", 1.0);
            expected.insert("serialNumber", "9");
            addImuAndCalibrations(expected, false);
            expected.insert("imuOrientationFront", "X+");
            expected.insert("imuOrientationTop", "Z-");
            expected.insert("imuOrientationRight", "Y+");
            expected.insert("predefinedOrientation", 3u);
            expected.insert("fileHasBeenModified", 1u);
            expected.insert("heartRateSensor", 1u);
            addDate(expected, 2021);
            expected.insert("fullTime", "10:05:03 (UTC)");
            QTest::newRow("timing device") << QVariant::fromValue(timing) << int(ZurozaV1_0) << expected;
        }
        {
            // The wrong record kind for the generation: the default V2 record, whose date
            // is no valid date.
            QVariantMap expected;
            // "0" and not an empty text: the zero of the default record is really written, which
            // tells this row from the one that copies nothing.
            expected.insert("serialNumber", "0");
            expected.insert("fullDate", "");
            expected.insert("fullTime", "00:00:00 (UTC)");
            QTest::newRow("V3 record read as V2") << QVariant::fromValue(FileHeader_v3()) << int(V2_0) << expected;
        }
        // Nothing is copied, yet an empty map still demands the values at construction. The
        // earlier run must therefore be wiped even when the new generation is not recognised.
        QTest::newRow("unknown generation copies nothing") << QVariant::fromValue(FileHeader_v3()) << 42
                                                           << QVariantMap();
    }
    void copyByRecordKind()
    {
        // Copies an unrelated run first and then the row's record, and compares the properties
        // with the row's map, falling back to the value at construction for a name the map does
        // not hold.
        QFETCH(QVariant, record);
        QFETCH(int, fwVersion);
        QFETCH(QVariantMap, expected);

        RunHeader header;
        // A previous run of another kind: none of it may show through.
        FileHeader_v3_Pro previous;
        setIdentity(previous, "KORVEN-V3-PRO-8CONN");
        RecordText::write(previous.samplingRate, QStringLiteral("500"));
        previous.heartRateSensor = 1;
        previous.powerSensor = 1;
        previous.calibrationCh[0] = 5;
        setDate(previous, 2020, 1, 2, 3, 4, 5);
        header.setHeader(QVariant::fromValue(previous), V3_X_PRO);
        // Shows that the first copy took place. Without it the check for leftovers would have
        // nothing to find.
        QCOMPARE(header.headerData()->heartRateSensor(), 1u);

        header.setHeader(record, fwVersion);
        const QVariantMap construction = constructionValues();
        HeaderDataManager *data = header.headerData();
        for (auto it = construction.cbegin(); it != construction.cend(); ++it) {
            const QVariant want = expected.value(it.key(), it.value());
            const QVariant got = data->property(qPrintable(it.key()));
            // QVERIFY2 is used so that a failure names the property along with both values.
            QVERIFY2(got == want, qPrintable(QStringLiteral("%1: %2, expected %3")
                                                 .arg(it.key(), got.toString(), want.toString())));
        }
    }

    // A copy announces exactly the values it changed, each by its own signal, so that every
    // place showing a header value follows the run read last.
    void signalsOfACopy()
    {
        RunHeader header;
        HeaderDataManager *data = header.headerData();
        QSignalSpy headerChanged(&header, &RunHeader::headerDataChanged);
        const QMetaObject *meta = data->metaObject();
        // Ordered by QString, as a QVariantMap is. emitted() and differing() therefore list names
        // in the same order and can be compared without sorting.
        std::map<QString, std::unique_ptr<QSignalSpy>> spies;
        // New spies start counting at zero, so each copy is judged by itself.
        const auto watchAll = [&] {
            spies.clear();
            for (const char *name : PropertyNames) {
                const QMetaProperty property = meta->property(meta->indexOfProperty(name));
                spies[QString::fromLatin1(name)] = std::make_unique<QSignalSpy>(data, property.notifySignal());
            }
        };
        const auto emitted = [&] {
            QStringList names;
            for (const auto &spy : spies) {
                // A signal sent twice is listed with " x2", which then matches no entry of
                // differing(). A doubled announcement fails in this way just as a lacking one
                // does.
                if (spy.second->count() > 0)
                    names << spy.first + (spy.second->count() > 1 ? QStringLiteral(" x%1").arg(spy.second->count())
                                                                   : QString());
            }
            return names;
        };
        // The names whose present value is not the one in before; calderun is in neither map and
        // so is not looked at.
        const auto differing = [&](const QVariantMap &before) {
            QStringList names;
            for (auto it = before.cbegin(); it != before.cend(); ++it) {
                if (data->property(qPrintable(it.key())) != it.value())
                    names << it.key();
            }
            return names;
        };

        FileHeader_v3_Pro pro;
        RecordText::write(pro.jolMode, QStringLiteral("MTB"));
        RecordText::write(pro.samplingRate, QStringLiteral("1000"));
        pro.serialNumber = 70123;
        pro.firmwareVersion = 3.2;
        pro.heartRateSensor = 1;
        setDate(pro, 2021, 7, 4, 10, 5, 3);
        watchAll();
        QVariantMap before = constructionValues();
        header.setHeader(QVariant::fromValue(pro), V3_X_PRO);
        QCOMPARE(headerChanged.count(), 1);
        QStringList changed = differing(before);
        // Checked by name because two empty lists would also be equal below.
        for (const char *name : {"jolMode", "samplingRate", "serialNumber", "firmwareVersion", "heartRateSensor",
                                 "fullDate", "fullTime"})
            QVERIFY2(changed.contains(QLatin1String(name)), name);
        QCOMPARE(emitted(), changed);

        // Another unit's run: what differs announces itself, what is the same stays quiet.
        FileHeader_v3 v3;
        RecordText::write(v3.jolMode, QStringLiteral("MX"));
        RecordText::write(v3.samplingRate, QStringLiteral("500"));
        v3.serialNumber = 80456;
        v3.firmwareVersion = 3.1;
        // The date and time of the record before, on purpose: fullDate must not count as changed.
        setDate(v3, 2021, 7, 4, 10, 5, 3);
        before.clear();
        for (const char *name : PropertyNames) {
            if (qstrcmp(name, "calderun") != 0)
                before.insert(QString::fromLatin1(name), data->property(name));
        }
        watchAll();
        header.setHeader(QVariant::fromValue(v3), V3_X);
        changed = differing(before);
        // heartRateSensor belongs to this list although the V3 record is given no such value: it
        // falls from 1 back to the 0 it has at construction.
        for (const char *name : {"jolMode", "samplingRate", "serialNumber", "firmwareVersion", "heartRateSensor"})
            QVERIFY2(changed.contains(QLatin1String(name)), name);
        QVERIFY(!changed.contains(QLatin1String("fullDate")));
        QCOMPARE(emitted(), changed);

        // The same record again: only headerDataChanged.
        watchAll();
        header.setHeader(QVariant::fromValue(v3), V3_X);
        // Three calls of setHeader, three signals: headerDataChanged does not depend on whether a
        // value changed.
        QCOMPARE(headerChanged.count(), 3);
        QCOMPARE(emitted(), QStringList());
    }

    // The UI logic learns the run mode of every read, the timing device's being "MTB".
    void runTypeReachesUiLogic()
    {
        RunData run(nullptr);
        RunHeader &header = *run.header();
        CppUiLogic *uiLogic = CppUiLogic::instance();
        FileHeader_v3 v3;
        RecordText::write(v3.jolMode, QStringLiteral("QUAD"));
        header.setHeader(QVariant::fromValue(v3), V3_X);
        QCOMPARE(uiLogic->runType(), QStringLiteral("QUAD"));

        // Created after the first read, so the change to "QUAD" is not counted and the repeated
        // read has to leave the count at 0.
        QSignalSpy runTypeChanged(uiLogic, &CppUiLogic::runTypeChanged);
        header.setHeader(QVariant::fromValue(v3), V3_X);
        QCOMPARE(runTypeChanged.count(), 0);

        FileHeader_ZUROZA timing;
        RecordText::write(timing.deviceModel, QStringLiteral("PELDRIN-0"));
        header.setHeader(QVariant::fromValue(timing), ZurozaV1_1);
        QCOMPARE(uiLogic->runType(), QStringLiteral("MTB"));
        QCOMPARE(header.headerData()->jolMode(), QStringLiteral("MTB"));
        // "QUAD" to "MTB" is the one change since the spy was created.
        QCOMPARE(runTypeChanged.count(), 1);
    }

    // Writing a property stores and signals only a different value; NaN always differs.
    void propertyWrites_data()
    {
        // Picks the value by the type of the property, not by its name, so a new property of a
        // known type is covered as soon as PropertyNames lists it. The value must differ from the
        // one at construction, or the first write would send no signal.
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QVariant>("value");
        for (const char *name : PropertyNames) {
            const QMetaObject &meta = HeaderDataManager::staticMetaObject;
            const QMetaProperty property = meta.property(meta.indexOfProperty(name));
            QVariant value;
            switch (property.userType()) {
            case QMetaType::QString: value = QStringLiteral("changed"); break;
            case QMetaType::Double: value = 1.5; break;
            case QMetaType::Float: value = 2.5f; break;
            case QMetaType::UInt: value = 7u; break;
            case QMetaType::Int: value = -3; break;
            case QMetaType::Bool: value = true; break;
            default: continue; // the customer header object: see calderunFromReaderThread
            }
            QTest::newRow(name) << QByteArray(name) << value;
        }
    }
    void propertyWrites()
    {
        QFETCH(QByteArray, name);
        QFETCH(QVariant, value);
        HeaderDataManager data;
        const QMetaObject *meta = data.metaObject();
        const QMetaProperty property = meta->property(meta->indexOfProperty(name.constData()));
        QSignalSpy changed(&data, property.notifySignal());
        QVERIFY(property.write(&data, value));
        // The same value a second time: it is accepted but not announced, which is why the count
        // below is 1 and not 2.
        QVERIFY(property.write(&data, value));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(property.read(&data), value);
    }

    // NaN is unequal to itself, so a plain inequality check lets the second write through. A
    // comparison that took two NaNs for equal would give 1 here.
    void nanAlwaysDiffers()
    {
        HeaderDataManager data;
        QSignalSpy changed(&data, &HeaderDataManager::hardwareVersionChanged);
        data.setHardwareVersion(std::numeric_limits<double>::quiet_NaN());
        data.setHardwareVersion(std::numeric_limits<double>::quiet_NaN());
        QCOMPARE(changed.count(), 2);
    }

    // The customer decoder creates the customer header on the reader's thread; it ends up
    // owned by the header data on its thread, and a later one replaces it.
    void calderunFromReaderThread()
    {
        HeaderDataManager data;
        QSignalSpy changed(&data, &HeaderDataManager::calderunChanged);
        // Runs on a pool thread, so the new object belongs to that thread at first. It has no
        // parent, and the manager has to take it over.
        auto install = [&data] {
            Calderun *calderun = new Calderun;
            data.setCalderun(calderun);
            return calderun;
        };
        // result() waits for the pool thread. The QPointer turns null when its object is deleted,
        // which is how the end of the first header is seen further down.
        QPointer<Calderun> first = QtConcurrent::run(install).result();
        QCOMPARE(data.calderun(), first.data());
        QCOMPARE(changed.count(), 1);
        QCOMPARE(first->thread(), data.thread());
        // Waited for with events running, while the pointer, the signal and the thread are checked
        // at once: a QObject can only get a parent living in its own thread, so that step comes
        // after the call.
        QTRY_COMPARE(first->parent(), &data);

        QPointer<Calderun> second = QtConcurrent::run(install).result();
        QTRY_COMPARE(second->parent(), &data);
        QCOMPARE(data.calderun(), second.data());
        QCOMPARE(changed.count(), 2);
        // The replaced header is deleted a little later, once the event loop has run.
        QTRY_VERIFY(first.isNull());

        // A read of another kind keeps the customer header installed.
        RunHeader header;
        Calderun *own = new Calderun;
        header.headerData()->setCalderun(own);
        // Made and set on the same thread, the object has its parent at once, without waiting.
        QCOMPARE(own->parent(), header.headerData());
        header.setHeader(QVariant::fromValue(FileHeader_v3()), V3_X);
        QCOMPARE(header.headerData()->calderun(), own);
    }

    // Reads happen on a pool thread while QML reads the values: every read sees one whole
    // header, never a mix of two.
    void readsSeeWholeHeaders()
    {
        RunHeader header;
        FileHeader_v3 a;
        FileHeader_v3 b;
        setIdentity(a, "KORVEN-V3");
        setIdentity(b, "KORVEN-V3-LITE");
        a.serialNumber = 1;
        // Name and serial number form a pair in each record: the first name goes with 1, the
        // second with 2. One name with the other number means a read saw half of each copy.
        b.serialNumber = 2;
        std::atomic<bool> done{false};
        QFuture<void> writer = QtConcurrent::run([&] {
            for (int i = 0; i < 2000; ++i)
                header.setHeader(QVariant::fromValue(i % 2 ? b : a), V3_X);
            done = true;
        });
        int mixed = 0;
        while (!done) {
            // One call fetches the whole set. Two separate getters could fall on either side of a
            // write and report a mix that never was in the header.
            const HeaderValues values = header.headerData()->values();
            // Before the first write the name is empty and matches neither, so such a pass counts
            // as no mix.
            const bool isA = values.primaryProductName == QLatin1String("KORVEN-V3");
            const bool isB = values.primaryProductName == QLatin1String("KORVEN-V3-LITE");
            if ((isA && values.serialNumber != QLatin1String("1"))
                || (isB && values.serialNumber != QLatin1String("2")))
                ++mixed;
        }
        // The writer uses the header, both records and the flag by reference, so it must have
        // ended before they go out of scope.
        writer.waitForFinished();
        QCOMPARE(mixed, 0);
    }

    // QML bindings through headerData pick up every value of a read done on a pool thread,
    // also those whose own change signal the copy does not emit.
    void qmlBindingsFollowReads()
    {
        // Declared before the engine and the view, hence destroyed after them, since the context
        // property does not own the header.
        RunHeader header;
        QQmlEngine engine;
        engine.rootContext()->setContextProperty(QStringLiteral("jolHeaderData"), &header);
        QQmlComponent component(&engine);
        // The bindings start at jolHeaderData.headerData, so headerDataChanged makes them evaluate
        // again as a whole. pressureId gives -1 as long as no Calderun is set.
        component.setData("import QtQml 2.15\n"
                          "QtObject {\n"
                          "    property string mode: jolHeaderData.headerData.jolMode\n"
                          "    property string date: jolHeaderData.headerData.fullDate\n"
                          "    property int heartRate: jolHeaderData.headerData.heartRateSensor\n"
                          "    property int pressureId: jolHeaderData.headerData.calderun\n"
                          "        ? jolHeaderData.headerData.calderun.idPressureSensor1 : -1\n"
                          "}\n",
                          QUrl());
        QScopedPointer<QObject> view(component.create());
        QVERIFY2(view, qPrintable(component.errorString()));
        QCOMPARE(view->property("date").toString(), QStringLiteral("01 January 2000"));

        FileHeader_v3_Pro pro;
        RecordText::write(pro.jolMode, QStringLiteral("MX"));
        pro.heartRateSensor = 1;
        setDate(pro, 21, 7, 4, 10, 5, 3);
        // The read has ended when this returns, but its signal comes from another thread and waits
        // for the event loop, so the checks below keep trying.
        QtConcurrent::run([&header, pro] { header.setHeader(QVariant::fromValue(pro), V3_X_PRO); })
            .waitForFinished();
        QTRY_COMPARE(view->property("mode").toString(), QStringLiteral("MX"));
        QTRY_COMPARE(view->property("date").toString(), QStringLiteral("04 July 2021"));
        QTRY_COMPARE(view->property("heartRate").toInt(), 1);
        QCOMPARE(view->property("pressureId").toInt(), -1);

        Calderun *calderun = new Calderun;
        // Set before the object is handed over, so the binding finds 4 the first time it
        // evaluates.
        calderun->setIdPressureSensor1(4);
        header.headerData()->setCalderun(calderun);
        QTRY_COMPARE(view->property("pressureId").toInt(), 4);
    }

    // Inside a run, the generation comes from the run's reader.
    void generationFromOwningRun()
    {
        RunData run(nullptr);
        FileHeader_v2 v2;
        RecordText::write(v2.jolMode, QStringLiteral("MX"));
        // No generation is passed, so it is taken from the run's controller. No file was read into
        // this run and its controller answers V2_0, which suits the V2 record.
        run.header()->setHeader(QVariant::fromValue(v2));
        QCOMPARE(run.controller()->fwVersion_E(), int(V2_0));
        QCOMPARE(run.header()->headerData()->jolMode(), QStringLiteral("MX"));
    }
};

QTEST_MAIN(TestRunHeader)
#include "tst_runheader.moc"
