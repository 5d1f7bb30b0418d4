/*
 * Pins the constant lists and the enums that C++ and QML share. The lists are compared directly,
 * the enums either through QMetaEnum or by compiling small QML documents against the JolEnums
 * module with the application's engine. The application is therefore set up once before the first
 * test and released after the last. A changed name, number or order in these constants shows up
 * here.
 */
#include "core/datafields.h"
#include "core/globalconstants.h"
#include "app/jol.h"
#include "support/appfixture.h"
#include "app/qmlregistration.h"
#include "app/startup.h"
#include "runfile/runinformations.h"

#include <QMetaEnum>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QtTest>

class TestConstants : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // The QML tests below build their components with App::qmlEngine, so the set-up has to
        // come before them.
        TestApp::initApp();
    }
    void cleanupTestCase()
    {
        TestApp::releaseApp();
    }

    void lists()
    {
        // QStringList compares element by element, so the order of the entries is fixed along with
        // their spelling.
        QCOMPARE(DeviceModelsV3, QStringList({"KORVEN-V3", "KORVEN-V3-LITE", "KORVEN-V3-2CONN"}));
        QCOMPARE(DeviceModelsV3Pro, QStringList({"KORVEN-V3-PRO-3CONN", "KORVEN-V3-PRO-5CONN",
                                                 "KORVEN-V3-PRO-8CONN"}));
        // For this longer list the size and both ends are checked, not each entry.
        QCOMPARE(DeviceModelsAll.size(), 8);
        QCOMPARE(DeviceModelsAll.first(), QStringLiteral("KORVEN-V2"));
        QCOMPARE(DeviceModelsAll.last(), QStringLiteral("PELDRIN-0"));
        QCOMPARE(RunModes, QStringList({"MTB", "MX", "QUAD", "CAR", "HALTRIVE", "OPEN",
                                        "KORVEN-V3-TORVANESK"}));
        QCOMPARE(SamplingModes, QStringList({"DIGITAL", "ANALOG", "PRESSURE", "HALTRIVE"}));
        QCOMPARE(CustomerIds.size(), 16);
        QCOMPARE(CustomerIds.at(0), QStringLiteral("CALDERUN"));
        QCOMPARE(CustomerIds.at(15), QStringLiteral("TARNOVIK-0"));
        QCOMPARE(SamplingRates, QStringList({"1000", "500"}));
        QCOMPARE(Languages, QStringList({"en", "it", "fr"}));
    }

    void membershipIsCaseSensitive()
    {
        QVERIFY(DeviceModelsV3.contains(QStringLiteral("KORVEN-V3-LITE")));
        QVERIFY(!DeviceModelsV3.contains(QStringLiteral("korven-v3-lite")));
        QVERIFY(!DeviceModelsV3Pro.contains(QStringLiteral("KORVEN-V3-PRO-5conn")));
        // indexOf() answers -1 for an entry that is not in the list, so callers have to check
        // before using it as an index.
        QCOMPARE(SamplingModes.indexOf(QStringLiteral("UNKNOWN")), -1);
    }

    void enumValues_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("value");
        QTest::newRow("StackView") << "JolViews.StackView" << 0;
        QTest::newRow("IncremChartsView") << "JolViews.IncremChartsView" << 10;
        QTest::newRow("FrequencyAnalysisView") << "JolViews.FrequencyAnalysisView" << 17;
        QTest::newRow("FwVersion.V3_X_PRO") << "FwVersion.V3_X_PRO" << 3;
        QTest::newRow("ZurozaV1_1") << "FwVersion.ZurozaV1_1" << 5;
        // Numbers repeat between type names: FwVersion.Zuroza and DeviceType.V2_X both read as 1.
        QTest::newRow("Zuroza through FwVersion") << "FwVersion.Zuroza" << 1;
        QTest::newRow("generation through DeviceType") << "DeviceType.V2_X" << 1;
        QTest::newRow("Millim through SuspTravelType") << "SuspTravelType.Millim" << 1;
        QTest::newRow("Wheel") << "SuspTravelType.Wheel" << 2;
        // None exists under SuspTravelType and under MapChars, so QML has to name the type in
        // front of the key.
        QTest::newRow("SuspTravelType.None") << "SuspTravelType.None" << 0;
        QTest::newRow("MapChars.None") << "MapChars.None" << 0;
        QTest::newRow("ShockRebound") << "MapChars.ShockRebound" << 9;
        QTest::newRow("SummaryOnlyAsCSV") << "ExportRunType.SummaryOnlyAsCSV" << 6;
        QTest::newRow("Advanced") << "RiderLevel.Advanced" << 2;
        QTest::newRow("Enduro through Terrain") << "Terrain.Enduro" << 3;
        QTest::newRow("Smooth") << "Discipline.Smooth" << 2;
        QTest::newRow("Brake2 column") << "DataFields.Brake2" << 63;
        QTest::newRow("HeartRate column") << "DataFields.HeartRate" << 164;
        QTest::newRow("LastField") << "DataFields.LastField" << 254;
    }
    void enumValues()
    {
        QFETCH(QString, key);
        QFETCH(int, value);
        QQmlComponent component(App::qmlEngine.data());
        // The key becomes the value of an int property, for example "property int v:
        // Terrain.Enduro", so it goes through the same lookup as in the program's QML.
        component.setData(QStringLiteral("import QtQml 2.15\nimport JolEnums 1.0\nQtObject { property int v: %1 }")
                              .arg(key).toUtf8(),
                          QUrl());
        // create() hands the object over to the caller, hence the scoped pointer; it returns null
        // when the document does not compile, and errorString() then says why.
        QScopedPointer<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        QCOMPARE(object->property("v").toInt(), value);
    }

    void jolViewsHasEighteenKeysWithoutGaps()
    {
        const QMetaEnum views = QMetaEnum::fromType<GlobalEnums::JolViews>();
        QCOMPARE(views.keyCount(), 18);
        // Key i has to have the value i, so the 18 keys run from 0 to 17, the value of
        // FrequencyAnalysisView above.
        for (int i = 0; i < views.keyCount(); ++i)
            QCOMPARE(views.value(i), i);
    }

    void dataFieldsAreConsecutive()
    {
        const QMetaEnum fields = QMetaEnum::fromType<DataFields::Enum>();
        QCOMPARE(fields.keyCount(), 255);
        // With 255 keys the values run from 0 to 254, which is LastField. A gap or a duplicate
        // would put a key off its index.
        for (int i = 0; i < fields.keyCount(); ++i)
            QCOMPARE(fields.value(i), i);
        // The loop looks at numbers alone and would accept keys that changed places; this ties one
        // name in the upper part to its number.
        QCOMPARE(QByteArray(fields.valueToKey(239)), QByteArray("SuspensionFFT_xAxis"));
    }

    void enumHoldersAreUncreatable_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("reason");
        QTest::newRow("JolViews") << "JolViews" << "Error: only enums";
        QTest::newRow("FwVersion") << "FwVersion" << "Error: only enums";
        // DataFields is refused with a text of its own, unlike the two rows before.
        QTest::newRow("DataFields") << "DataFields" << "DataFields is an enum container";
    }
    void enumHoldersAreUncreatable()
    {
        QFETCH(QString, type);
        QFETCH(QString, reason);
        QQmlComponent component(App::qmlEngine.data());
        // Tries to use the holder as an element, for example "JolViews {}". The engine refuses
        // this while compiling, so the error is there without a call of create().
        component.setData(QStringLiteral("import QtQml 2.15\nimport JolEnums 1.0\n%1 {}").arg(type).toUtf8(),
                          QUrl());
        QVERIFY(component.isError());
        // The engine adds the position to the message, so the reason is looked for within the text
        // instead of compared as a whole.
        QVERIFY2(component.errorString().contains(reason), qPrintable(component.errorString()));
    }
};

QTEST_MAIN(TestConstants)
#include "tst_constants.moc"
