/*
 * Checks how BikeRiderData turns the unit's bike document into profile and section texts, and how
 * it turns those texts back into the apply query. Some tests hand literal JSON to fromJson, others
 * start a simulated unit and exchange documents and queries with it through UnitClient. The
 * device's generation chooses between the fork/shock key names and the names numbered 1 to 4, so
 * each test that needs vehicle fields sets it, or reads the configuration, before touching the
 * bike data. The key lists built by the helpers are the expected order for both the query text and
 * the request the unit records.
 */
#include "device/bikeriderdata.h"
#include "device/configdata.h"
#include "device/device.h"
#include "device/signalrecorder.h"
#include "device/unitclient.h"
#include "runfile/runinformations.h"
#include "unit-sim/unitsimulator.h"

#include <QJSEngine>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUrlQuery>
#include <QtTest>

using namespace RunInformations_NS;
using namespace UnitSim;
using Section = SuspWheelData_BikeRider;

namespace {
// Text that does not parse as a JSON object gives an empty object. A typo in a literal therefore
// shows up as missing values, not as a parse error.
QJsonObject json(const char *text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

// Cuts off the leading "?" and lists the keys in the order they appear, repeated ones included, so
// a misplaced or doubled key fails the comparison. "?a=1&b=2" gives a, b.
QStringList queryKeys(const QString &query)
{
    QStringList keys;
    for (const auto &item : QUrlQuery(query.mid(1)).queryItems())
        keys << item.first;
    return keys;
}

// These 13 keys open the query in every generation tested here. With notes and configBike they
// make up the whole 15-key query of generations that send no vehicle fields.
const QStringList kCommonKeys = {"riderName", "riderWeight", "location", "trailName", "terrainType",
                                 "weather", "runScore", "stemLength", "stemSpacers", "handlebarLength",
                                 "handlebarRise", "brakesModel", "brakesPads"};
// The 15 stems serve both naming schemes: "Model" becomes forkModel and shockModel for V2, and
// suspModel1 to suspModel4 for V3.
const QStringList kDamper = {"Model", "TuningVersion", "AirPressurePositive", "AirPressureNegative",
                             "AirPressureRampUp", "Spring", "Preload", "Token", "SAG", "HSC", "LSC",
                             "HSR", "LSR", "CompressionHSLSthreshold", "ReboundHSLSthreshold"};

// Keeps the order of the stems, which matters because the results are compared as ordered lists.
QStringList prefixed(const QString &prefix, const QStringList &stems)
{
    QStringList keys;
    for (const QString &s : stems)
        keys << prefix + s;
    return keys;
}

// The keys of the apply query, in the unit's order.
QStringList v2QueryKeys()
{
    // 13 common keys, 6 for the bike, 15 + 4 for the front, 15 + 4 for the rear and 2 closing ones
    // make 59.
    return kCommonKeys + QStringList {"bikeModel", "bikeSize", "forkTravel", "wheelSize", "shockTravel", "bikeRearTravel"}
           + prefixed("fork", kDamper) + QStringList {"frontTyre", "frontTyrePressure", "frontTyreInsert", "frontSpokesTension"}
           + prefixed("shock", kDamper) + QStringList {"rearTyre", "rearTyrePressure", "rearTyreInsert", "rearSpokesTension"}
           + QStringList {"notes", "configBike"};
}

// 13 common keys and 3 for the vehicle, then 23 for each of the four sections, then 2 closing
// ones: 16 + 92 + 2 = 110.
QStringList v3QueryKeys()
{
    QStringList keys = kCommonKeys + QStringList {"model", "size", "wheelMagnets"};
    for (int n = 1; n <= 4; ++n) {
        // The three lengths come before the damper keys here, while the section's own properties
        // start with suspModel. The list is therefore spelled out and cannot be taken from the
        // property order.
        QStringList section = QStringList {"suspTravel", "wheelTravel", "suspSensorLength"} + prefixed("susp", kDamper)
                              + QStringList {"wheelTyre", "wheelTyrePressure", "wheelTyreInsert", "wheelSpokesTension", "wheelSize"};
        // The section number goes at the very end of the key, as in wheelTyrePressure2.
        for (const QString &k : section)
            keys << k + QString::number(n);
    }
    return keys + QStringList {"notes", "configBike"};
}
} // namespace

// The rider and bike profile mirror: profile list, the V2 and V3 key tables, and the bike
// apply query checked against what the simulated unit receives and stores.
class TestBikeRiderData : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void construction();
    void declaredProperties_data();
    void declaredProperties();
    void readsEveryUnitKind_data();
    void readsEveryUnitKind();
    void profiles_data();
    void profiles();
    void secondIdenticalReadEmitsOnlyProfileSignals();
    void v2Defaults_data();
    void v2Defaults();
    void v2IgnoresNumberedKeys();
    void v3ReadsAllFourSections();
    void unknownGenerationKeepsVehicle();
    void emptyDocument();
    void queryKeySets_data();
    void queryKeySets();
    void v2QueryGolden();
    void v3QueryRoundTripThroughUnit();
    void sectionsReachableFromScript();
};

// A new device comes with its bike mirror and all four sections in place, although only two
// suspensions are counted at first. The parent checks fix the ownership: Qt deletes children with
// their parent, so the sections live as long as the mirror and the mirror as long as the device.
void TestBikeRiderData::construction()
{
    Device device(nullptr);
    BikeRiderData *b = device.bikeRiderData();
    QCOMPARE(b->parent(), &device);
    QCOMPARE(b->suspCounter(), 2);
    QCOMPARE(b->reloadAfterApply(), false);
    QCOMPARE(b->suspWheelSection().size(), 4);
    for (Section *s : b->suspWheelSection())
        QCOMPARE(s->parent(), b);
    // Property order of a section is its field order: the unit's keys are built from it.
    const QMetaObject &mo = Section::staticMetaObject;
    // propertyOffset() skips what is inherited from QObject, so property f counted from there must
    // be field f. Adding or moving a property without the same change in Field makes the count or
    // a name differ.
    QCOMPARE(mo.propertyCount() - mo.propertyOffset(), int(Section::FieldCount));
    for (int f = 0; f < Section::FieldCount; ++f)
        QCOMPARE(QString::fromLatin1(mo.property(mo.propertyOffset() + f).name()), Section::fieldName(Section::Field(f)));
}

// The bike page and the unit's keys reach every field by these names, all of them texts.
void TestBikeRiderData::declaredProperties_data()
{
    QTest::addColumn<bool>("section");
    QTest::addColumn<QStringList>("properties");
    // These 18 names must be the first properties of the class, in this order. More may follow
    // them, since the total is compared for the section row alone.
    QTest::newRow("profile") << false
                             << QStringList{"currentRiderProfile", "riderName", "riderWeight", "location", "trailName",
                                            "terrainType", "weather", "runScore", "model", "size", "wheelMagnets",
                                            "stemLength", "stemSpacers", "handlebarLength", "handlebarRise",
                                            "brakesModel", "brakesPads", "notes"};
    // The 23 names are the complete set of a section, and the test also compares their number with
    // the class.
    QTest::newRow("section") << true
                             << QStringList{"suspModel", "suspTuningVersion", "suspAirPressurePositive",
                                            "suspAirPressureNegative", "suspAirPressureRampUp", "suspSpring",
                                            "suspPreload", "suspToken", "suspSAG", "suspHSC", "suspLSC", "suspHSR",
                                            "suspLSR", "suspCompressionHSLSthreshold", "suspReboundHSLSthreshold",
                                            "wheelTravel", "suspTravel", "suspSensorLength", "wheelTyre",
                                            "wheelTyrePressure", "wheelTyreInsert", "wheelSpokesTension", "wheelSize"};
}

void TestBikeRiderData::declaredProperties()
{
    QFETCH(bool, section);
    QFETCH(QStringList, properties);
    const QMetaObject &mo = section ? Section::staticMetaObject : BikeRiderData::staticMetaObject;
    Device device(nullptr);
    // The cast gives both branches of the conditional a common type, because Section and
    // BikeRiderData pointers do not convert to each other.
    QObject *object = section ? static_cast<QObject *>(device.bikeRiderData()->suspWheelSection().at(3))
                              : device.bikeRiderData();
    for (int i = 0; i < properties.size(); ++i) {
        // Index i is relative to the class's own first property, so the order of the expected list
        // is tested along with the names.
        const QMetaProperty property = mo.property(mo.propertyOffset() + i);
        QCOMPARE(QString::fromLatin1(property.name()), properties.at(i));
        QCOMPARE(property.userType(), int(QMetaType::QString));
        // Notify signals follow one naming rule, the property name plus "Changed": riderName goes
        // with riderNameChanged.
        QCOMPARE(property.notifySignal().name(), QByteArray(property.name()) + "Changed");
        // A text is stored as given and announced once.
        const QByteArray changed = QByteArray("2") + property.notifySignal().methodSignature();
        // QSignalSpy's text constructor expects what the SIGNAL() macro produces, a signature with
        // "2" in front. Without that digit the spy is invalid and counts nothing.
        QSignalSpy spy(object, changed.constData());
        const QString text = QStringLiteral("x%1 mm").arg(i);
        QVERIFY(property.write(object, text));
        // The second write of the same text must stay silent, so the count below is 1 and not 2.
        QVERIFY(property.write(object, text));
        QCOMPARE(property.read(object).toString(), text);
        QCOMPARE(spy.count(), 1);
    }
    if (section)
        QCOMPARE(mo.propertyCount() - mo.propertyOffset(), properties.size());
}

// The expected suspension count follows the run mode and not the unit kind: MX and MTB give 2,
// QUAD 3, CAR 4, and HALTRIVE and OPEN 0. The v2 column tells which set of key names the unit is
// expected to use.
void TestBikeRiderData::readsEveryUnitKind_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("firmware");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("suspCounter");
    QTest::addColumn<bool>("v2");
    QTest::newRow("v2 2.3") << "v2" << "2.3" << "MX" << 2 << true;
    QTest::newRow("v2 2.5") << "v2" << "2.5" << "MTB" << 2 << true;
    QTest::newRow("old v3") << "v3" << "3.2" << "HALTRIVE" << 0 << false;
    QTest::newRow("lite") << "lite" << "3.2" << "MTB" << 2 << false;
    QTest::newRow("two connectors") << "2conn" << "3.3" << "MX" << 2 << false;
    QTest::newRow("pro3 quad") << "pro3" << "3.3" << "QUAD" << 3 << false;
    QTest::newRow("pro5 car") << "pro5" << "3.4" << "CAR" << 4 << false;
    QTest::newRow("pro8 open") << "pro8" << "3.4" << "OPEN" << 0 << false;
}

void TestBikeRiderData::readsEveryUnitKind()
{
    QFETCH(QString, kind);
    QFETCH(QString, firmware);
    QFETCH(QString, mode);
    QFETCH(int, suspCounter);
    QFETCH(bool, v2);
    Options o;
    QVERIFY(kindFromName(kind, &o.kind));
    o.firmware = firmware;
    o.runMode = mode;
    UnitClient::SimulatedUnit unit(o);
    QVERIFY(unit.started);
    // The configuration read sets the generation that decides the bike keys.
    Device device(nullptr);
    // This read also sets the suspension count from the run mode. The bike document read next must
    // leave that count as it is.
    device.confData()->fromJson(UnitClient::configDocument());
    BikeRiderData *b = device.bikeRiderData();
    b->fromJson(UnitClient::bikeDocument());
    // Kinds whose name starts with "pro" are expected as V3_X_PRO, while v3, lite and 2conn share
    // V3_X.
    QCOMPARE(device.fwVersion_E(), int(v2 ? V2_X : kind.startsWith("pro") ? V3_X_PRO : V3_X));
    QCOMPARE(b->suspCounter(), suspCounter);
    QCOMPARE(b->riderProfiles(), QStringList({"Default"}));
    QCOMPARE(b->currRiderProfileIdx(), 0);
    QCOMPARE(b->riderName(), QStringLiteral("Rider"));
    QCOMPARE(b->model(), QStringLiteral("Enduro 29"));
    QCOMPARE(b->size(), QStringLiteral("L"));
    const QVector<Section *> s = b->suspWheelSection();
    // In V2 the first section is the fork and the second the shock. Section 1 takes shockTravel as
    // its suspTravel and bikeRearTravel as its wheelTravel, hence 65 and 150.
    QCOMPARE(s.at(0)->suspTravel(), QStringLiteral("160"));
    QCOMPARE(s.at(1)->suspTravel(), QStringLiteral("65"));
    QCOMPARE(s.at(1)->wheelTravel(), QStringLiteral("150"));
    QCOMPARE(s.at(0)->wheelSize(), QStringLiteral("29"));
    // V2 has one wheelSize for the whole bike, which goes to the first section, so the second
    // stays empty. V3 has a wheel size for each section.
    QCOMPARE(s.at(1)->wheelSize(), v2 ? QString() : QStringLiteral("29"));
    QCOMPARE(b->wheelMagnets(), v2 ? QString() : QStringLiteral("1"));
    // No V2 key reaches the fourth section, so it keeps its empty initial text, whereas V3 reads a
    // "0" there.
    QCOMPARE(s.at(3)->suspTravel(), v2 ? QString() : QStringLiteral("0"));
}

void TestBikeRiderData::profiles_data()
{
    QTest::addColumn<QByteArray>("doc");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<int>("index");
    QTest::newRow("current B") << QByteArray(R"({"currentRiderProfile":"B","riderProfiles":[{"name":"A"},{"name":"B"},{"name":"C"}]})")
                               << QStringList({"A", "B", "C"}) << 1;
    // Names are matched with regard to case: "b" does not select "B", and the index becomes -1.
    QTest::newRow("lower-case b") << QByteArray(R"({"currentRiderProfile":"b","riderProfiles":[{"name":"A"},{"name":"B"}]})")
                                  << QStringList({"A", "B"}) << -1;
    // An entry without a name, or one that is not even an object, keeps its place as an empty
    // text. If such entries were dropped, "A" would move from index 1 to 0 and the index would no
    // longer fit the unit's list.
    QTest::newRow("entry without name") << QByteArray(R"({"currentRiderProfile":"A","riderProfiles":[{"id":1},{"name":"A"},7]})")
                                        << QStringList({"", "A", ""}) << 1;
    // A text where the array should be counts as no profiles at all, so the index is -1 even
    // though the text equals the current profile.
    QTest::newRow("not an array") << QByteArray(R"({"currentRiderProfile":"A","riderProfiles":"A"})") << QStringList() << -1;
}

void TestBikeRiderData::profiles()
{
    QFETCH(QByteArray, doc);
    QFETCH(QStringList, names);
    QFETCH(int, index);
    Device device(nullptr);
    BikeRiderData *b = device.bikeRiderData();
    b->fromJson(QJsonDocument::fromJson(doc).object());
    QCOMPARE(b->riderProfiles(), names);
    QCOMPARE(b->currRiderProfileIdx(), index);
    // A read that finds no profiles raises the flag. A list with entries leaves a new mirror's
    // flag down, even if the current profile is not among them.
    QCOMPARE(b->reloadAfterApply(), names.isEmpty());
}

void TestBikeRiderData::secondIdenticalReadEmitsOnlyProfileSignals()
{
    UnitClient::SimulatedUnit unit(UnitKind::V2);
    QVERIFY(unit.started);
    Device device(nullptr);
    // No configuration is read in this test, so the generation is set by hand. Without it the
    // vehicle fields would be skipped and the travel check below would fail.
    device.setFwVersion_E(V2_X);
    const QJsonObject doc = UnitClient::bikeDocument();
    BikeRiderData *b = device.bikeRiderData();
    SignalRecorder first(b);
    b->fromJson(doc);
    // Shows that the first read did change something and that the recorder sees it. Otherwise the
    // silence expected from the second read could come from a recorder that misses signals.
    QVERIFY(first.count("riderNameChanged") == 1);
    QCOMPARE(b->suspWheelSection().at(0)->suspTravel(), QStringLiteral("160"));
    // Recorders created only now count nothing from the first read.
    SignalRecorder rec(b);
    // Held by shared pointer because a SignalRecorder owns its spies through unique_ptr and so
    // cannot be copied, while QList needs elements it can copy.
    QList<std::shared_ptr<SignalRecorder>> sections;
    for (Section *s : b->suspWheelSection())
        sections << std::make_shared<SignalRecorder>(s);
    b->fromJson(doc);
    // The profile list and its index are announced on each read, changed or not. The texts are
    // announced only when they differ, so none appears here.
    QCOMPARE(rec.emitted(), QStringList({"riderProfilesChanged", "currRiderProfileIdxChanged"}));
    for (const auto &s : sections)
        QVERIFY(s->emitted().isEmpty());
}

// Each row is a different way of giving no usable text for the three travel values, and all of
// them must end in the same defaults.
void TestBikeRiderData::v2Defaults_data()
{
    QTest::addColumn<QByteArray>("doc");
    QTest::newRow("absent") << QByteArray("{}");
    QTest::newRow("empty texts") << QByteArray(R"({"forkTravel":"","shockTravel":"","bikeRearTravel":""})");
    // JSON numbers are not converted to text: 160 as a number counts as missing, and the fork
    // travel becomes "200".
    QTest::newRow("numbers") << QByteArray(R"({"forkTravel":160,"shockTravel":65,"bikeRearTravel":150})");
    QTest::newRow("null") << QByteArray(R"({"forkTravel":null,"shockTravel":null,"bikeRearTravel":null})");
}

void TestBikeRiderData::v2Defaults()
{
    QFETCH(QByteArray, doc);
    Device device(nullptr);
    device.setFwVersion_E(V2_X);
    BikeRiderData *b = device.bikeRiderData();
    b->fromJson(QJsonDocument::fromJson(doc).object());
    QCOMPARE(b->suspWheelSection().at(0)->suspTravel(), QStringLiteral("200"));
    QCOMPARE(b->suspWheelSection().at(1)->suspTravel(), QStringLiteral("75"));
    QCOMPARE(b->suspWheelSection().at(1)->wheelTravel(), QStringLiteral("200"));
    // V2 has no key for the front section's wheelTravel, so it gets no default and stays empty.
    // The same holds for wheelMagnets.
    QCOMPARE(b->suspWheelSection().at(0)->wheelTravel(), QString());
    QCOMPARE(b->wheelMagnets(), QString());
}

// Mixes V3 keys into a V2 document. They must neither fill fields that V2 does not have nor
// overwrite those it has: wheelSize "29" wins over wheelSize1 "27.5", and suspSensorLength1 leaves
// its field empty.
void TestBikeRiderData::v2IgnoresNumberedKeys()
{
    Device device(nullptr);
    device.setFwVersion_E(V2_X);
    BikeRiderData *b = device.bikeRiderData();
    b->fromJson(json(R"({"forkModel":"Fox 38","shockSAG":"30","frontTyrePressure":"1.6","wheelSize":"29",
        "bikeModel":"Enduro","wheelSize1":"27.5","suspSensorLength1":"120","suspModel1":"X","wheelMagnets":"2"})"));
    const QVector<Section *> s = b->suspWheelSection();
    QCOMPARE(s.at(0)->suspModel(), QStringLiteral("Fox 38"));
    QCOMPARE(s.at(1)->suspSAG(), QStringLiteral("30"));
    QCOMPARE(s.at(0)->wheelTyrePressure(), QStringLiteral("1.6"));
    QCOMPARE(s.at(0)->wheelSize(), QStringLiteral("29"));
    QCOMPARE(s.at(1)->wheelSize(), QString());
    QCOMPARE(s.at(0)->suspSensorLength(), QString());
    QCOMPARE(b->model(), QStringLiteral("Enduro"));
    QCOMPARE(b->wheelMagnets(), QString());
}

// The number in a key is one higher than the section's index, so suspModel4 lands in at(3) and
// wheelSize3 in at(2). The V2 key forkModel is ignored here.
void TestBikeRiderData::v3ReadsAllFourSections()
{
    Device device(nullptr);
    device.setFwVersion_E(V3_X_PRO);
    BikeRiderData *b = device.bikeRiderData();
    b->fromJson(json(R"({"model":"Quad X","size":"M","suspModel4":"Ohlins","wheelSize3":"10",
        "suspReboundHSLSthreshold2":"150","wheelSpokesTension1":"12","suspTravel3":"",
        "forkModel":"ignored","notes":"n","stemLength":"50"})"));
    const QVector<Section *> s = b->suspWheelSection();
    QCOMPARE(b->model(), QStringLiteral("Quad X"));
    QCOMPARE(b->wheelMagnets(), QStringLiteral("0"));
    QCOMPARE(s.at(3)->suspModel(), QStringLiteral("Ohlins"));
    QCOMPARE(s.at(2)->wheelSize(), QStringLiteral("10"));
    QCOMPARE(s.at(1)->suspReboundHSLSthreshold(), QStringLiteral("150"));
    QCOMPARE(s.at(0)->wheelSpokesTension(), QStringLiteral("12"));
    // The damper model has no default: a missing suspModel1 is an empty text, not "0".
    QCOMPARE(s.at(0)->suspModel(), QString());
    // These three lengths fall back to "0" when the key is missing and also when its text is
    // empty, as with suspTravel3 in the third section.
    for (Section *sec : s) {
        QCOMPARE(sec->suspTravel(), QStringLiteral("0"));
        QCOMPARE(sec->wheelTravel(), QStringLiteral("0"));
        QCOMPARE(sec->suspSensorLength(), QStringLiteral("0"));
    }
    QCOMPARE(b->notes(), QStringLiteral("n"));
    QCOMPARE(b->stemLength(), QStringLiteral("50"));
}

// The device has read no configuration, so neither set of vehicle keys applies: model, bikeModel
// and forkTravel are all passed over and the values set beforehand stay. The rider's texts do not
// depend on the generation and are read as usual.
void TestBikeRiderData::unknownGenerationKeepsVehicle()
{
    Device device(nullptr);
    BikeRiderData *b = device.bikeRiderData();
    b->setModel(QStringLiteral("kept"));
    b->suspWheelSection().at(0)->setSuspTravel(QStringLiteral("170"));
    b->fromJson(json(R"({"riderName":"R","model":"other","bikeModel":"other","forkTravel":"1"})"));
    QCOMPARE(b->riderName(), QStringLiteral("R"));
    QCOMPARE(b->model(), QStringLiteral("kept"));
    QCOMPARE(b->suspWheelSection().at(0)->suspTravel(), QStringLiteral("170"));
}

void TestBikeRiderData::emptyDocument()
{
    Device device(nullptr);
    device.setFwVersion_E(V3_X);
    BikeRiderData *b = device.bikeRiderData();
    b->fromJson(json(R"({"currentRiderProfile":"A","riderProfiles":[{"name":"A"}],"riderName":"R","model":"M"})"));
    QCOMPARE(b->reloadAfterApply(), false);
    // An empty document is a full read, not a skipped one. Texts from the first read are cleared,
    // and the V3 fields that have a default go back to "0".
    b->fromJson(QJsonObject());
    QCOMPARE(b->riderName(), QString());
    QCOMPARE(b->model(), QString());
    QCOMPARE(b->wheelMagnets(), QStringLiteral("0"));
    QCOMPARE(b->suspWheelSection().at(3)->suspSensorLength(), QStringLiteral("0"));
    QVERIFY(b->riderProfiles().isEmpty());
    QCOMPARE(b->reloadAfterApply(), true);
    // A later read with profiles does not clear it: only a successful apply does.
    b->fromJson(json(R"({"riderProfiles":[{"name":"A"}]})"));
    QCOMPARE(b->reloadAfterApply(), true);
}

void TestBikeRiderData::queryKeySets_data()
{
    QTest::addColumn<int>("generation");
    QTest::addColumn<int>("suspCounter");
    QTest::addColumn<QStringList>("keys");
    // Generations other than V2_X and the two V3 ones send no vehicle fields, which leaves 13
    // common and 2 closing keys.
    QTest::newRow("V2_0") << int(V2_0) << 2 << (kCommonKeys + QStringList {"notes", "configBike"});
    QTest::newRow("timing device") << int(ZurozaV1_1) << 2 << (kCommonKeys + QStringList {"notes", "configBike"});
    QTest::newRow("V2_X") << int(V2_X) << 2 << v2QueryKeys();
    QTest::newRow("V3_X two sections") << int(V3_X) << 2 << v3QueryKeys();
    // The suspension count does not shorten the query. Even with a count of 0 all four sections
    // are sent.
    QTest::newRow("V3_X_PRO none") << int(V3_X_PRO) << 0 << v3QueryKeys();
}

void TestBikeRiderData::queryKeySets()
{
    QFETCH(int, generation);
    QFETCH(int, suspCounter);
    QFETCH(QStringList, keys);
    Device device(nullptr);
    device.setFwVersion_E(generation);
    device.bikeRiderData()->setSuspCounter(suspCounter);
    const QString query = device.bikeRiderData()->toBikeQuery();
    QVERIFY(query.startsWith(QLatin1Char('?')));
    QVERIFY(query.endsWith(QLatin1String("&configBike=Apply")));
    QCOMPARE(queryKeys(query), keys);
    // The sizes are also written out as plain numbers, because the expected lists come from
    // helpers in which a lost key could go unnoticed.
    QCOMPARE(keys.size(), generation == V2_X ? 59 : generation == V3_X || generation == V3_X_PRO ? 110 : 15);
}

void TestBikeRiderData::v2QueryGolden()
{
    UnitClient::SimulatedUnit unit(UnitKind::V2);
    QVERIFY(unit.started);
    Simulator &sim = unit.sim;
    Device device(nullptr);
    device.setFwVersion_E(V2_X);
    BikeRiderData *b = device.bikeRiderData();
    // Fills the mirror from the unit first, so fields not set below carry the unit's own values
    // into the query, such as bikeModel "Enduro 29" and forkTravel "160".
    b->fromJson(UnitClient::bikeDocument());
    // The texts use characters that mean something in a query: "&" would end the value, "#" the
    // whole query, and a bare "+" may be read as a space. Each must be sent as a percent code, "+"
    // as %2B.
    b->setRiderName(QStringLiteral("Al+Bo & Co"));
    b->setRiderWeight(QStringLiteral("72.5"));
    b->setLocation(QString::fromUtf8("Saint-Étienne"));
    b->setTrailName(QStringLiteral("a=b#c"));
    b->setRunScore(QStringLiteral("100%"));
    b->setNotes(QStringLiteral("50% + 2\nline"));
    b->suspWheelSection().at(0)->setSuspModel(QStringLiteral("Fox 38"));
    b->suspWheelSection().at(1)->setSuspHSC(QStringLiteral("+2"));
    b->suspWheelSection().at(1)->setWheelTyreInsert(QStringLiteral("Cush+Core"));

    const QString query = b->toBikeQuery();
    // The request has to be sent before lastRequest() is asked, since that is where the recorded
    // bytes come from.
    QCOMPARE(UnitClient::get(QStringLiteral("bike") + query).status, 200);
    const RecordedRequest req = sim.lastRequest();
    QCOMPARE(req.path, QStringLiteral("/bike"));
    // Empty fields are still sent as "key=" so that the set of keys does not depend on what is
    // filled in. The expected text has no "?", because the recorded query starts after it.
    const QByteArray expected =
        "riderName=Al%2BBo%20%26%20Co&riderWeight=72.5&location=Saint-%C3%89tienne&trailName=a%3Db%23c"
        "&terrainType=&weather=&runScore=100%25&stemLength=&stemSpacers=&handlebarLength=&handlebarRise="
        "&brakesModel=&brakesPads=&bikeModel=Enduro%2029&bikeSize=L&forkTravel=160&wheelSize=29"
        "&shockTravel=65&bikeRearTravel=150&forkModel=Fox%2038&forkTuningVersion=&forkAirPressurePositive="
        "&forkAirPressureNegative=&forkAirPressureRampUp=&forkSpring=&forkPreload=&forkToken=&forkSAG="
        "&forkHSC=&forkLSC=&forkHSR=&forkLSR=&forkCompressionHSLSthreshold=&forkReboundHSLSthreshold="
        "&frontTyre=&frontTyrePressure=&frontTyreInsert=&frontSpokesTension=&shockModel="
        "&shockTuningVersion=&shockAirPressurePositive=&shockAirPressureNegative=&shockAirPressureRampUp="
        "&shockSpring=&shockPreload=&shockToken=&shockSAG=&shockHSC=%2B2&shockLSC=&shockHSR=&shockLSR="
        "&shockCompressionHSLSthreshold=&shockReboundHSLSthreshold=&rearTyre=&rearTyrePressure="
        "&rearTyreInsert=Cush%2BCore&rearSpokesTension=&notes=50%25%20%2B%202%0Aline&configBike=Apply";
    QCOMPARE(req.rawQuery, expected);
    // The unit decodes every value to what was typed, "+" included.
    QCOMPARE(req.param("riderName"), QStringLiteral("Al+Bo & Co"));
    QCOMPARE(req.param("trailName"), QStringLiteral("a=b#c"));
    QCOMPARE(req.param("runScore"), QStringLiteral("100%"));
    QCOMPARE(req.param("notes"), QStringLiteral("50% + 2\nline"));
    QCOMPARE(req.param("shockHSC"), QStringLiteral("+2"));
    // The second section's tyre insert travels under the rear wheel's name, and the unit keeps it
    // in the profile under that same key.
    QCOMPARE(sim.profile(QStringLiteral("Default")).value("rearTyreInsert").toString(), QStringLiteral("Cush+Core"));
}

void TestBikeRiderData::v3QueryRoundTripThroughUnit()
{
    UnitClient::SimulatedUnit unit(UnitKind::Pro8);
    QVERIFY(unit.started);
    Simulator &sim = unit.sim;
    Device device(nullptr);
    device.setFwVersion_E(V3_X_PRO);
    BikeRiderData *b = device.bikeRiderData();
    // Every field gets its own text, with characters the unit's decoding would change.
    for (int t = BikeRiderData::RiderName; t < BikeRiderData::TextCount; ++t)
        b->setText(BikeRiderData::Text(t), QStringLiteral("t%1 +%2&=").arg(t).arg(t));
    // Only %1 and %2 receive arguments; "%25" is a place marker without one and stays as it is.
    // Section 2, field 0 thus holds "s2f0+%25" and is sent as s2f0%2B%2525. Decoded once it is the
    // original text again; decoded twice it would end in a bare "%".
    for (int s = 0; s < 4; ++s) {
        for (int f = 0; f < Section::FieldCount; ++f)
            b->suspWheelSection().at(s)->setField(Section::Field(f), QStringLiteral("s%1f%2+%25").arg(s).arg(f));
    }
    QCOMPARE(UnitClient::get(QStringLiteral("bike") + b->toBikeQuery()).status, 200);
    const RecordedRequest req = sim.lastRequest();
    QCOMPARE(req.paramKeys(), v3QueryKeys());
    // RiderName has number 1 in the Text enum, hence "t1". The loop above starts there because the
    // current profile's name is not part of the query.
    QVERIFY(req.rawQuery.startsWith("riderName=t1%20%2B1%26%3D&"));
    QVERIFY(req.rawQuery.contains("&suspModel3=s2f0%2B%2525&"));
    // The query does not follow the enum: model is text 8, yet it is sent after the common keys,
    // just before size and wheelMagnets.
    QVERIFY(req.rawQuery.contains("&model=t8%20%2B8%26%3D&size=t9%20%2B9%26%3D&wheelMagnets=t10%20%2B10%26%3D&"));

    // A second device starts without these texts, so a match can only come from what the unit
    // stored and sent back.
    Device again(nullptr);
    again.setFwVersion_E(V3_X_PRO);
    BikeRiderData *r = again.bikeRiderData();
    r->fromJson(UnitClient::bikeDocument());
    QCOMPARE(r->currentRiderProfile(), QStringLiteral("Default"));
    for (int t = BikeRiderData::RiderName; t < BikeRiderData::TextCount; ++t)
        QCOMPARE(r->text(BikeRiderData::Text(t)), b->text(BikeRiderData::Text(t)));
    for (int s = 0; s < 4; ++s) {
        for (int f = 0; f < Section::FieldCount; ++f)
            QCOMPARE(r->suspWheelSection().at(s)->field(Section::Field(f)),
                     b->suspWheelSection().at(s)->field(Section::Field(f)));
    }
}

void TestBikeRiderData::sectionsReachableFromScript()
{
    Device device(nullptr);
    device.bikeRiderData()->suspWheelSection().at(1)->setSuspModel(QStringLiteral("Float X2"));
    QJSEngine engine;
    // The mirror has a parent, so the script engine does not take ownership of it and the device
    // remains the one that deletes it.
    engine.globalObject().setProperty(QStringLiteral("bike"), engine.newQObject(device.bikeRiderData()));
    QCOMPARE(engine.evaluate(QStringLiteral("bike.suspWheelSection.length")).toInt(), 4);
    QCOMPARE(engine.evaluate(QStringLiteral("bike.suspWheelSection[1].suspModel")).toString(), QStringLiteral("Float X2"));
    // An assignment in script must reach the section object itself and not a copy made for the
    // list, which is why the result is read back from C++.
    engine.evaluate(QStringLiteral("bike.suspWheelSection[0].wheelSize = '29'"));
    QCOMPARE(device.bikeRiderData()->suspWheelSection().at(0)->wheelSize(), QStringLiteral("29"));
}

QTEST_MAIN(TestBikeRiderData)
#include "tst_bikeriderdata.moc"
