/*
 * Checks how ConfigData takes in the unit's configuration document and writes it back as the old
 * GET query, the two-connector form or the pro form. A read reaches beyond the mirror: firmware
 * version and product name settle the device's generation, and the run mode sets the suspension
 * count in BikeRiderData, so the tests look at those objects too. The generation in turn decides
 * which parts of the document are taken up at all. The golden tests read a simulated unit, change
 * fields, compare the exact bytes written, send them, and check what the unit received or gives
 * back.
 */
#include "device/bikeriderdata.h"
#include "device/configdata.h"
#include "device/device.h"
#include "device/signalrecorder.h"
#include "device/unitclient.h"
#include "runfile/runinformations.h"
#include "unit-sim/unitsimulator.h"

#include <QJsonDocument>
#include <QtTest>

// File-local names stay in a namespace of this file: test files are also compiled
// together in one translation unit (support/testbatch.h).
namespace tst_configdata {

using namespace RunInformations_NS;
using namespace UnitSim;

namespace {
// Malformed text turns into an empty object, which ConfigData treats as a read that resets its
// fields. A typo in a literal would therefore appear as default values.
QJsonObject json(const char *text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}
} // namespace

// The configuration mirror: reading every unit kind, the generation derivation, and the three
// configuration writers checked byte for byte against what the simulated unit receives.
class TestConfigData : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsEveryUnitKind_data();
    void readsEveryUnitKind();
    void firmwareGeneration_data();
    void firmwareGeneration();
    void firmwareVersionsCompareAsIntegers_data();
    void firmwareVersionsCompareAsIntegers();
    void proModelInLowerCaseIsNotPro();
    void suspensionCount_data();
    void suspensionCount();
    void connectorsBeyondCountKeepTheirCodes();
    void lenientConversions();
    void secondIdenticalReadEmitsOnlyIndexSignals();
    void missingConfigResetsReadSections();
    void samplingIndexes();
    void selectorOptions();
    void formChoice();
    void oldQueryGolden();
    void twoConnectorFormGolden();
    void proFormGolden();
};

void TestConfigData::readsEveryUnitKind_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("firmware");
    // Firmware may arrive as a JSON number or as text. Rows with true let the unit send a number,
    // and the result must not depend on the form.
    QTest::addColumn<bool>("asNumber");
    QTest::addColumn<int>("generation");
    QTest::addColumn<QString>("product");
    // In these rows the channel count goes with the product name: 5 for the plain V3, 3 for LITE
    // and 8 for the others. Connectors are counted for PRO names alone and equal the number in
    // front of CONN.
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("connectors");
    QTest::newRow("v2 2.3") << "v2" << "2.3" << false << int(V2_X) << "KORVEN-V2" << 8 << 0;
    QTest::newRow("v2 2.5 number") << "v2" << "2.5" << true << int(V2_X) << "KORVEN-V2" << 8 << 0;
    QTest::newRow("old v3") << "v3" << "3.2" << false << int(V3_X) << "KORVEN-V3" << 5 << 0;
    QTest::newRow("lite") << "lite" << "3.2" << false << int(V3_X) << "KORVEN-V3-LITE" << 3 << 0;
    QTest::newRow("two connectors") << "2conn" << "3.3" << false << int(V3_X) << "KORVEN-V3-2CONN" << 8 << 0;
    QTest::newRow("pro3 3.3") << "pro3" << "3.3" << false << int(V3_X_PRO) << "KORVEN-V3-PRO-3CONN" << 8 << 3;
    QTest::newRow("pro5 3.4") << "pro5" << "3.4" << false << int(V3_X_PRO) << "KORVEN-V3-PRO-5CONN" << 8 << 5;
    QTest::newRow("pro8 3.4 number") << "pro8" << "3.4" << true << int(V3_X_PRO) << "KORVEN-V3-PRO-8CONN" << 8 << 8;
}

void TestConfigData::readsEveryUnitKind()
{
    QFETCH(QString, kind);
    QFETCH(QString, firmware);
    QFETCH(bool, asNumber);
    QFETCH(int, generation);
    QFETCH(QString, product);
    QFETCH(int, channels);
    QFETCH(int, connectors);
    Options o;
    QVERIFY(kindFromName(kind, &o.kind));
    o.firmware = firmware;
    o.firmwareAsNumber = asNumber;
    o.battery = 37;
    o.runMode = QStringLiteral("MX");
    Simulator sim(o);
    // Sets values that differ from the defaults, so a field that was really read can be told from
    // one that was skipped.
    sim.setConfigValue(QStringLiteral("calibrationCh2"), 1901);
    sim.setConfigValue(QStringLiteral("autoPause"), 2);
    // Connector codes are hexadecimal texts: 0x002a must come out as 42.
    sim.setConfigValue(QStringLiteral("sensorCh3"), QStringLiteral("0x002a"));
    // Gives the last connector a code without the 0x prefix. It is still read as hexadecimal, so
    // "35" means 0x35, or 53. With three connectors the last one already has its code from the
    // line above.
    if (connectors > 3)
        sim.setConfigValue(QStringLiteral("sensorCh%1").arg(connectors), QStringLiteral("35"));
    sim.setConfigValue(QStringLiteral("hrSensorID"), QStringLiteral("HR-1"));
    QVERIFY(sim.start());
    UnitClient::UnitUrl url(sim);

    Device device(nullptr);
    ConfigData *c = device.confData();
    c->fromJson(UnitClient::configDocument());

    QCOMPARE(device.fwVersion_E(), generation);
    QCOMPARE(c->fwVersion(), firmware.toDouble());
    QCOMPARE(c->primaryProdName(), product);
    QCOMPARE(c->deviceName(), QStringLiteral("SIM"));
    QCOMPARE(c->jolMode(), QStringLiteral("MX"));
    QCOMPARE(c->battLevel(), 37);
    QCOMPARE(c->serialNbr(), 210457.0);
    QCOMPARE(device.bikeRiderData()->suspCounter(), 2);
    QCOMPARE(c->channelsCount(), channels);
    QCOMPARE(c->sensorsCount(), connectors);
    // Calibration and automatic pause are read for both V3 generations. For V2 they stay 0
    // although the simulator was given values.
    const bool v3 = generation != V2_X;
    QCOMPARE(c->calibCh2(), v3 ? 1901 : 0);
    QCOMPARE(c->autoPause(), v3 ? 2 : 0);
    // Connectors, the heart rate sensor, the IMU axes and the secondary product are read for the
    // pro generation alone; elsewhere they keep their defaults.
    const bool pro = generation == V3_X_PRO;
    QCOMPARE(c->sensorCh3(), pro ? 42 : 0);
    QCOMPARE(c->sensorCh1(), pro ? 1 : 0);
    if (connectors > 3)
        QCOMPARE(c->property(QByteArray("sensorCh") + QByteArray::number(connectors)).toInt(), 0x35);
    // The property name is put together at run time for the last connector, whereas these texts
    // are read through their getters.
    QCOMPARE(c->hrSensorID(), pro ? QStringLiteral("HR-1") : QString());
    QCOMPARE(c->imuOrientationRight(), pro ? QStringLiteral("-Y") : QString());
    // "NULL" is an ordinary text sent by the unit, not an absent value, and is kept as such.
    QCOMPARE(c->secondaryProdName(), pro ? QStringLiteral("NULL") : QString());
}

void TestConfigData::firmwareGeneration_data()
{
    QTest::addColumn<QByteArray>("fw");
    QTest::addColumn<QString>("product");
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("after");
    QTest::addColumn<double>("version");
    // The version outranks the product name: 2.0 gives V2_X although the name says V3. From 2 up
    // to but not including 3 the name itself is replaced by KORVEN-V2.
    QTest::newRow("2.0 is V2") << QByteArray("2.0") << "KORVEN-V3" << int(V2_0) << int(V2_X) << 2.0;
    QTest::newRow("text 2.9") << QByteArray("\"2.9\"") << "" << int(V3_X) << int(V2_X) << 2.9;
    QTest::newRow("3.0 is V3") << QByteArray("3.0") << "KORVEN-V3" << int(V2_X) << int(V3_X) << 3.0;
    QTest::newRow("3.0 pro") << QByteArray("3.0") << "KORVEN-V3-PRO-5CONN" << int(V2_0) << int(V3_X_PRO) << 3.0;
    // As a number "3.10" is 3.1. That is enough to pick the generation but not to order versions,
    // for which compareFwVersion works on the separate parts.
    QTest::newRow("text 3.10") << QByteArray("\"3.10\"") << "KORVEN-V3-PRO-8CONN" << int(V2_X) << int(V3_X_PRO) << 3.1;
    // Versions of 4 and above or below 2 leave the generation as it was, whatever the product name
    // says.
    QTest::newRow("4.0 keeps") << QByteArray("4.0") << "KORVEN-V3" << int(V2_X) << int(V2_X) << 4.0;
    QTest::newRow("1.9 keeps") << QByteArray("1.9") << "KORVEN-V3" << int(V3_X) << int(V3_X) << 1.9;
    // Text that is no number reads as version 0.0 and, like a missing version, keeps the
    // generation the device already had.
    QTest::newRow("not a number keeps") << QByteArray("\"abc\"") << "KORVEN-V3" << int(V3_X_PRO) << int(V3_X_PRO) << 0.0;
    QTest::newRow("missing keeps") << QByteArray("null") << "KORVEN-V3" << int(V2_X) << int(V2_X) << 0.0;
}

void TestConfigData::firmwareGeneration()
{
    QFETCH(QByteArray, fw);
    QFETCH(QString, product);
    QFETCH(int, before);
    QFETCH(int, after);
    QFETCH(double, version);
    Device device(nullptr);
    // The starting generation is set before the spy exists, so that this change is not counted.
    device.setFwVersion_E(before);
    QSignalSpy generationSpy(&device, &Device::fwVersion_EChanged);
    // The version goes into the document unquoted. Rows that want a JSON text bring their own
    // quotes, the others give a number or null.
    const QByteArray doc = "{\"fwVersion\":" + fw + ",\"primaryProductName\":\"" + product.toUtf8() + "\"}";
    device.confData()->fromJson(QJsonDocument::fromJson(doc).object());
    QCOMPARE(device.fwVersion_E(), after);
    // The generation is announced once when it changes and not at all when the read arrives at the
    // same value.
    QCOMPARE(generationSpy.count(), before == after ? 0 : 1);
    QCOMPARE(device.confData()->fwVersion(), version);
    QCOMPARE(device.confData()->primaryProdName(),
             version >= 2 && version < 3 ? QStringLiteral("KORVEN-V2") : product);
}

void TestConfigData::firmwareVersionsCompareAsIntegers_data()
{
    QTest::addColumn<QByteArray>("fw");
    QTest::addColumn<QString>("other");
    QTest::addColumn<int>("sign");
    // Parts are compared as whole numbers: 10 is greater than 3, so 3.10 is newer. As decimals
    // 3.10 would be smaller than 3.3 and the order would be reversed.
    QTest::newRow("3.10 newer than 3.3") << QByteArray("\"3.10\"") << "3.3" << 1;
    QTest::newRow("3.3 older than 3.10") << QByteArray("\"3.3\"") << "3.10" << -1;
    QTest::newRow("3.4 above 3.3") << QByteArray("\"3.4\"") << "3.3" << 1;
    QTest::newRow("3.3 equal") << QByteArray("\"3.3\"") << "3.3" << 0;
    QTest::newRow("number 3.4") << QByteArray("3.4") << "3.3" << 1;
    QTest::newRow("number 2.3 below 2.4") << QByteArray("2.3") << "2.4" << -1;
    // Blanks around the text do not count, and 12 is greater than 4.
    QTest::newRow("padded text") << QByteArray("\" 2.12 \"") << "2.4" << 1;
    // A version that cannot be read ranks below every real one, even 0.0, and is not treated as
    // equal to it.
    QTest::newRow("no version is oldest") << QByteArray("\"abc\"") << "0.0" << -1;
}

void TestConfigData::firmwareVersionsCompareAsIntegers()
{
    QFETCH(QByteArray, fw);
    QFETCH(QString, other);
    QFETCH(int, sign);
    Device device(nullptr);
    device.confData()->fromJson(QJsonDocument::fromJson("{\"fwVersion\":" + fw + "}").object());
    const int result = device.confData()->compareFwVersion(other);
    // Reduces the result to -1, 0 or 1, because only its sign is promised: any positive value
    // gives 1 - 0 = 1.
    QCOMPARE((result > 0) - (result < 0), sign);
}

// The product name is matched with regard to case, so the lower-case name gives plain V3_X. The
// lap type, connector and heart rate keys in the document belong to the pro generation and are
// passed over, leaving 0 and false.
void TestConfigData::proModelInLowerCaseIsNotPro()
{
    Device device(nullptr);
    ConfigData *c = device.confData();
    c->fromJson(json(R"({"fwVersion":"3.5","primaryProductName":"korven-v3-pro-5conn",
        "lapType":1,"sensorCh1":"0x0007","hrSensor":1})"));
    QCOMPARE(device.fwVersion_E(), int(V3_X));
    QCOMPARE(c->channelsCount(), 8);
    QCOMPARE(c->lapType(), 0);
    QCOMPARE(c->sensorCh1(), 0);
    QCOMPARE(c->hrSensor(), false);
}

// The mode is matched without regard to case, unlike the product name. A mode that is not known,
// or an empty one, counts no suspensions.
void TestConfigData::suspensionCount_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("count");
    QTest::newRow("mtb lower case") << "mtb" << 2;
    QTest::newRow("MX") << "MX" << 2;
    QTest::newRow("QUAD") << "QUAD" << 3;
    QTest::newRow("Car") << "Car" << 4;
    QTest::newRow("HALTRIVE") << "HALTRIVE" << 0;
    QTest::newRow("OPEN") << "OPEN" << 0;
    QTest::newRow("unknown") << "BMX" << 0;
    QTest::newRow("empty") << "" << 0;
}

void TestConfigData::suspensionCount()
{
    QFETCH(QString, mode);
    QFETCH(int, count);
    Device device(nullptr);
    QJsonObject doc;
    doc.insert(QStringLiteral("JOL_Mode"), mode);
    device.confData()->fromJson(doc);
    QCOMPARE(device.bikeRiderData()->suspCounter(), count);

    // The writers update it from the mode they send, before the command goes out.
    device.bikeRiderData()->setSuspCounter(7);
    // The query text is not used; the call is made for its side effect on the suspension count. No
    // mode gives 7, so a writer that left the count alone would be noticed.
    device.confData()->toConfigQueryOld();
    QCOMPARE(device.bikeRiderData()->suspCounter(), count);
}

void TestConfigData::connectorsBeyondCountKeepTheirCodes()
{
    Device device(nullptr);
    ConfigData *c = device.confData();
    // Connectors 6 to 8 get codes of their own before the read. The product has five connectors,
    // so the 0x0010 that the document carries for the other three must not replace them.
    c->setSensorCh6(6);
    c->setSensorCh7(7);
    c->setSensorCh8(8);
    c->fromJson(json(R"({"fwVersion":"3.4","primaryProductName":"KORVEN-V3-PRO-5CONN",
        "sensorCh1":"1","sensorCh2":"0x2","sensorCh3":"0x0003","sensorCh4":"4","sensorCh5":"5",
        "sensorCh6":"0x0010","sensorCh7":"0x0010","sensorCh8":"0x0010"})"));
    QCOMPARE(c->sensorsCount(), 5);
    QCOMPARE(QList<int>({c->sensorCh1(), c->sensorCh2(), c->sensorCh3(), c->sensorCh4(), c->sensorCh5()}),
             QList<int>({1, 2, 3, 4, 5}));
    QCOMPARE(QList<int>({c->sensorCh6(), c->sensorCh7(), c->sensorCh8()}), QList<int>({6, 7, 8}));
    // ...yet the form carries all eight connectors.
    const QByteArray form = c->toConfigForm();
    // Codes are written as 0x and at least four digits, also for the connectors beyond the count,
    // which go out with the values kept above.
    QVERIFY(form.contains("sensorSelectCh5=0x0005&sensorSelectCh6=0x0006&sensorSelectCh7=0x0007&sensorSelectCh8=0x0008"));
}

void TestConfigData::lenientConversions()
{
    Device device(nullptr);
    ConfigData *c = device.confData();
    // Two codes cannot be converted: "zz", and sensorCh2, whose JSON number 17 reads as an empty
    // text. Qt Test fails the function if an announced message does not appear, so these lines
    // also require the warnings.
    QTest::ignoreMessage(QtWarningMsg, "Error while transforming String Hex to Int : \"zz\"");
    QTest::ignoreMessage(QtWarningMsg, "Error while transforming String Hex to Int : \"\"");
    c->fromJson(json(R"({"fwVersion":3.4,"primaryProductName":"KORVEN-V3-PRO-3CONN",
        "serialNumber":"123","Battery_voltage":55.5,"calibrationCh1":1e12,"autoPause":"2",
        "sensorCh1":"zz","sensorCh2":17,"sensorCh3":"0x2A",
        "hrSensor":true,"powerSensor":1,"externalTrigger":-3,"Device_Name":12})"));
    // Nothing is converted between text and number: "123" gives 0. A number that does not fit an
    // int gives 0 as well, be it a fraction like 55.5 or too large like 1e12.
    QCOMPARE(c->serialNbr(), 0.0);
    QCOMPARE(c->battLevel(), 0);
    QCOMPARE(c->calibCh1(), 0);
    QCOMPARE(c->autoPause(), 0);
    QCOMPARE(c->sensorCh1(), 0);
    QCOMPARE(c->sensorCh2(), 0);
    QCOMPARE(c->sensorCh3(), 42);
    // The sensor switches are read as numbers, so 1 switches on while the JSON value true is no
    // number and counts as off.
    QCOMPARE(c->hrSensor(), false);
    QCOMPARE(c->powerSensor(), true);
    // Negative numbers pass through unchanged; no range is enforced on reading.
    QCOMPARE(c->externalTrigger(), -3);
    QCOMPARE(c->deviceName(), QString());
    QVERIFY(c->toConfigForm().contains("&hrSensor=0&powerSensor=1&"));
}

void TestConfigData::secondIdenticalReadEmitsOnlyIndexSignals()
{
    UnitClient::SimulatedUnit unit(UnitKind::Pro8);
    QVERIFY(unit.started);
    const QJsonObject doc = UnitClient::configDocument();
    Device device(nullptr);
    device.confData()->fromJson(doc);
    // Attached after the first read, so what it records belongs to the second one.
    SignalRecorder rec(device.confData());
    QSignalSpy generation(&device, &Device::fwVersion_EChanged);
    device.confData()->fromJson(doc);
    // The two index signals follow each read even if nothing changed. Every other property must
    // stay silent for equal values, or each poll of the unit would refresh whatever is bound to
    // it.
    QCOMPARE(rec.emitted(), QStringList({"samplingRateIdxChanged", "samplingModeIdxChanged"}));
    QCOMPARE(generation.count(), 0);
}

void TestConfigData::missingConfigResetsReadSections()
{
    Device device(nullptr);
    ConfigData *c = device.confData();
    // LITE and QUAD are chosen because they give 3 channels and 3 suspensions, values that differ
    // from what an empty document leads to.
    c->fromJson(json(R"({"fwVersion":"3.4","primaryProductName":"KORVEN-V3-LITE","Device_Name":"A",
        "calibrationCh1":5,"JOL_Mode":"QUAD"})"));
    QCOMPARE(c->channelsCount(), 3);
    QCOMPARE(device.bikeRiderData()->suspCounter(), 3);
    c->fromJson(QJsonObject());
    // Generation and derived channel count stay; everything read is back to its default.
    QCOMPARE(device.fwVersion_E(), int(V3_X));
    QCOMPARE(c->channelsCount(), 3);
    QCOMPARE(c->deviceName(), QString());
    QCOMPARE(c->primaryProdName(), QString());
    QCOMPARE(c->calibCh1(), 0);
    // The count follows the mode, which is now empty, so it drops from 3 to 0 while the channel
    // count above stays.
    QCOMPARE(device.bikeRiderData()->suspCounter(), 0);
}

void TestConfigData::samplingIndexes()
{
    Device device(nullptr);
    ConfigData *c = device.confData();
    // -1 means that the current text is not among the offered values, as in a new mirror.
    QCOMPARE(c->samplingRateIdx(), -1);
    QCOMPARE(c->samplingModeIdx(), -1);
    QSignalSpy rate(c, &ConfigData::samplingRateChanged);
    QSignalSpy rateIdx(c, &ConfigData::samplingRateIdxChanged);
    c->setSamplingRateIdx(1);
    QCOMPARE(c->samplingRate(), QStringLiteral("500"));
    QCOMPARE(c->samplingRateIdx(), 1);
    c->setSamplingRateIdx(1);
    QCOMPARE(rate.count(), 2); // emitted even when unchanged
    // The rates offered are 1000 at index 0 and 500 at index 1. Both 2 and -1 fall outside, so
    // they change nothing and emit nothing.
    c->setSamplingRateIdx(2);
    c->setSamplingRateIdx(-1);
    QCOMPARE(c->samplingRate(), QStringLiteral("500"));
    QCOMPARE(rate.count(), 2);
    // Choosing by index announces the rate alone; the signal for the index itself comes with a
    // read of the configuration.
    QCOMPARE(rateIdx.count(), 0);
    c->setSamplingModeIdx(3);
    QCOMPARE(c->samplingMode(), QStringLiteral("HALTRIVE"));
    c->setSamplingMode(QStringLiteral("digital"));
    // A mode text that is not in the list is reported as -1, not as the nearest entry.
    QCOMPARE(c->samplingModeIdx(), -1);
}

void TestConfigData::selectorOptions()
{
    Device device(nullptr);
    ConfigData *c = device.confData();
    c->setSensorCh1(5);
    c->setSensorCh2(0);
    c->setSensorCh3(5);
    c->setSensorCh4(9); // beyond three connectors: not in use
    c->setSensorsCount(3);
    QVariantList options = c->sensorsChannelsDataModel();
    // One entry for each code from 0 to 53, so an entry's position equals its code.
    QCOMPARE(options.size(), 54);
    for (int j = 0; j < options.size(); ++j) {
        const QVariantMap m = options.at(j).toMap();
        QCOMPARE(m.value("indexData").toInt(), j);
        // Only entry 5 is marked. Two connectors sharing code 5 mark it once, code 0 on the second
        // connector marks nothing, and the 9 belongs to a fourth connector while three are
        // counted.
        QCOMPARE(m.value("selected").toBool(), j == 5);
    }
    // With five connectors counted the fourth one's 9 becomes visible, but the eighth one's 53 is
    // still beyond the count.
    c->setSensorsCount(5);
    c->setSensorCh8(53);
    options = c->sensorsChannelsDataModel();
    QVERIFY(options.at(9).toMap().value("selected").toBool());
    QVERIFY(!options.at(53).toMap().value("selected").toBool());

    QVariantList axes = c->imuOrientationDataModel();
    QCOMPARE(axes.size(), 6);
    for (const QVariant &a : axes)
        QVERIFY(!a.toMap().value("selected").toBool());
    c->setImuOrientationFront(QStringLiteral("-Y"));
    c->setImuOrientationTop(QStringLiteral("Z"));
    // Lower-case "x" matches no axis, so two of the three orientations mark an entry and the list
    // below holds two true values.
    c->setImuOrientationRight(QStringLiteral("x"));
    axes = c->imuOrientationDataModel();
    QList<bool> selected;
    for (const QVariant &a : axes)
        selected << a.toMap().value("selected").toBool();
    QCOMPARE(selected, QList<bool>({false, false, true, false, false, true}));
    QCOMPARE(axes.at(2).toMap().value("indexData").toInt(), 2);
}

void TestConfigData::formChoice()
{
    Device device(nullptr);
    ConfigData *c = device.confData();
    c->fromJson(json(R"({"fwVersion":"3.2","primaryProductName":"KORVEN-V3","JOL_Mode":"CAR"})"));
    // Reading CAR has set the count to 4. It is moved to 2 so that an update by the writer would
    // show.
    device.bikeRiderData()->setSuspCounter(2);
    // The plain V3 has no form and is written through the old query, so the result is empty.
    QVERIFY(c->toConfigForm().isEmpty());
    QCOMPARE(device.bikeRiderData()->suspCounter(), 2); // not updated by an empty form
    // The two-connector product has the same generation but gets a short form, in which autoPause
    // follows directly after the mode. The pro form below has the secondary product in that place.
    c->fromJson(json(R"({"fwVersion":"3.3","primaryProductName":"KORVEN-V3-2CONN","JOL_Mode":"CAR"})"));
    QVERIFY(c->toConfigForm().startsWith("?Device_Name=&JOL_Mode=CAR&autoPause=0&"));
    c->fromJson(json(R"({"fwVersion":"3.3","primaryProductName":"KORVEN-V3-PRO-3CONN"})"));
    QVERIFY(c->toConfigForm().startsWith("?Device_Name=&JOL_Mode=&secondaryProductName="));
}

void TestConfigData::oldQueryGolden()
{
    UnitClient::SimulatedUnit unit(UnitKind::V3);
    QVERIFY(unit.started);
    Simulator &sim = unit.sim;
    Device device(nullptr);
    ConfigData *c = device.confData();
    c->fromJson(UnitClient::configDocument());
    c->setDeviceName(QStringLiteral("My+Unit 1&2"));
    c->setJolMode(QStringLiteral("MX"));
    c->setSamplingRateIdx(1);
    c->setSamplingModeIdx(1);
    // "%41" is the code for "A". The percent sign must itself be encoded as %25, or the unit would
    // store a different password.
    c->setAP_password(QStringLiteral("p%41+w=#"));

    const QString query = c->toConfigQueryOld();
    // This writer encodes the reserved characters but leaves the space as it is. The space becomes
    // %20 when the URL is sent, as the recorded query below shows; the percent codes already
    // present must not be encoded a second time.
    QCOMPARE(query, QStringLiteral("?Device_Name=My%2BUnit 1%262&JOL_Mode=MX&Sampling_Rate=500"
                                   "&Sampling_Mode=ANALOG&AP_password=p%2541%2Bw%3D%23&configAPP=Apply"));
    QCOMPARE(UnitClient::get(QStringLiteral("config") + query).status, 200);
    const RecordedRequest req = sim.lastRequest();
    QCOMPARE(req.method, QStringLiteral("GET"));
    QCOMPARE(req.path, QStringLiteral("/config"));
    QCOMPARE(req.rawQuery, QByteArray("Device_Name=My%2BUnit%201%262&JOL_Mode=MX&Sampling_Rate=500"
                                      "&Sampling_Mode=ANALOG&AP_password=p%2541%2Bw%3D%23&configAPP=Apply"));
    QCOMPARE(req.param("Device_Name"), QStringLiteral("My+Unit 1&2"));
    QCOMPARE(req.param("AP_password"), QStringLiteral("p%41+w=#"));

    // What the unit stored reads back as typed.
    Device again(nullptr);
    // The second mirror starts from nothing, so its values come from the unit alone.
    again.confData()->fromJson(UnitClient::configDocument());
    QCOMPARE(again.confData()->deviceName(), QStringLiteral("My+Unit 1&2"));
    QCOMPARE(again.confData()->AP_password(), QStringLiteral("p%41+w=#"));
    QCOMPARE(again.confData()->samplingRate(), QStringLiteral("500"));
}

void TestConfigData::twoConnectorFormGolden()
{
    UnitClient::SimulatedUnit unit(UnitKind::TwoConn);
    QVERIFY(unit.started);
    Simulator &sim = unit.sim;
    Device device(nullptr);
    ConfigData *c = device.confData();
    c->fromJson(UnitClient::configDocument());
    // Outside ASCII the UTF-8 bytes are encoded one by one: "é" becomes %C3%A9.
    c->setDeviceName(QString::fromUtf8("Vélo+1"));
    c->setJolMode(QStringLiteral("MTB"));
    c->setAutoPause(3);
    c->setAP_password(QStringLiteral("a b+c"));

    const QByteArray form = c->toConfigForm();
    // Unlike the old query, the form has its space already encoded as %20, because the body is
    // sent exactly as it was built.
    const QByteArray expected = "?Device_Name=V%C3%A9lo%2B1&JOL_Mode=MTB&autoPause=3&AP_password=a%20b%2Bc&configAPP=Apply";
    QCOMPARE(form, expected);
    QCOMPARE(UnitClient::postForm(QStringLiteral("config"), form).status, 200);
    const RecordedRequest req = sim.lastRequest();
    QCOMPARE(req.method, QStringLiteral("POST"));
    QCOMPARE(req.path, QStringLiteral("/config"));
    // All values travel in the body, so the URL carries no query.
    QCOMPARE(req.rawQuery, QByteArray());
    QCOMPARE(req.body, expected);
    QCOMPARE(req.header("Content-Type"), QByteArray("application/x-www-form-urlencoded"));
    // The "?" at the start of the body does not become part of the first key: the unit still finds
    // Device_Name.
    QCOMPARE(req.paramKeys(), QStringList({"Device_Name", "JOL_Mode", "autoPause", "AP_password", "configAPP"}));
    QCOMPARE(req.param("Device_Name"), QString::fromUtf8("Vélo+1"));
    QCOMPARE(req.param("AP_password"), QStringLiteral("a b+c"));
    QCOMPARE(sim.config().value("autoPause").toInt(), 3);
}

void TestConfigData::proFormGolden()
{
    UnitClient::SimulatedUnit unit(UnitKind::Pro8);
    QVERIFY(unit.started);
    Simulator &sim = unit.sim;
    Device device(nullptr);
    ConfigData *c = device.confData();
    c->fromJson(UnitClient::configDocument());
    c->setDeviceName(QStringLiteral("Pro"));
    c->setJolMode(QStringLiteral("QUAD"));
    c->setSecondaryProdName(QStringLiteral("NULL"));
    c->setSamplingRateIdx(0);
    c->setSamplingModeIdx(2);
    // The codes test the width of the hexadecimal text. 42 is padded to 0x002a, 4096 just fills
    // four digits as 0x1000, and 65536 needs five and is written in full as 0x10000.
    const int codes[8] = {42, 1, 0, 53, 16, 255, 4096, 65536};
    for (int i = 0; i < 8; ++i)
        c->setProperty(QByteArray("sensorCh") + QByteArray::number(i + 1), codes[i]);
    c->setAutoPause(1);
    c->setLapType(1);
    c->setExternalTrigger(15);
    c->setExternalTriggerID(QStringLiteral("T+1"));
    c->setExternalTriggerPassword(QStringLiteral("s&cret"));
    // One switch on and one off, so that both spellings, 1 and 0, appear in the form.
    c->setHrSensor(true);
    c->setPowerSensor(false);
    c->setImuOrientationFront(QStringLiteral("-X"));
    c->setImuOrientationTop(QStringLiteral("Z"));
    c->setImuOrientationRight(QStringLiteral("Y"));
    c->setAP_password(QStringLiteral("pw"));

    const QByteArray expected =
        "?Device_Name=Pro&JOL_Mode=QUAD&secondaryProductName=NULL&Sampling_Rate=1000&Sampling_Mode=PRESSURE"
        "&sensorSelectCh1=0x002a&sensorSelectCh2=0x0001&sensorSelectCh3=0x0000&sensorSelectCh4=0x0035"
        "&sensorSelectCh5=0x0010&sensorSelectCh6=0x00ff&sensorSelectCh7=0x1000&sensorSelectCh8=0x10000"
        "&autoPause=1&lapType=1&externalTrigger=15&externalTriggerID=T%2B1&externalTriggerPassword=s%26cret"
        "&hrSensor=1&powerSensor=0&imuOrientationFront=-X&imuOrientationTop=Z&imuOrientationRight=Y"
        "&AP_password=pw&configAPP=Apply";
    QCOMPARE(c->toConfigForm(), expected);
    // Checked after the form was built, since building it is what sets the count to 3 for QUAD.
    QCOMPARE(device.bikeRiderData()->suspCounter(), 3);
    // The form is built a second time here; the bytes the unit records must equal the same
    // expected text.
    QCOMPARE(UnitClient::postForm(QStringLiteral("config"), c->toConfigForm()).status, 200);
    QCOMPARE(sim.lastRequest().body, expected);
    QCOMPARE(sim.lastRequest().param("externalTriggerID"), QStringLiteral("T+1"));

    // Read back: the connector codes and texts survive the round trip through the unit.
    Device again(nullptr);
    again.confData()->fromJson(UnitClient::configDocument());
    ConfigData *r = again.confData();
    // Codes return as hexadecimal text and must give the same numbers, including the five-digit
    // one.
    for (int i = 0; i < 8; ++i)
        QCOMPARE(r->property(QByteArray("sensorCh") + QByteArray::number(i + 1)).toInt(), codes[i]);
    QCOMPARE(r->externalTriggerID(), QStringLiteral("T+1"));
    QCOMPARE(r->externalTriggerPassword(), QStringLiteral("s&cret"));
    QCOMPARE(r->hrSensor(), true);
    QCOMPARE(r->jolMode(), QStringLiteral("QUAD"));
    QCOMPARE(r->samplingMode(), QStringLiteral("PRESSURE"));
}

} // namespace tst_configdata
using tst_configdata::TestConfigData;

QTEST_MAIN(TestConfigData)
#include "tst_configdata.moc"
