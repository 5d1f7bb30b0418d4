/*
 * Checks how feature availability is read from three JSON tables (views, menu and run controls)
 * and how a model name picks one entry from each. The first tests pin the contents of the shipped
 * resource files; the later ones drive the selection and count the change signals. A selection
 * takes an entry whose name begins the model name, or "Default" when there is none, and signals
 * when the entry in force changes. Most tests build their own manager, so selections don't leak
 * between them; the one test that changes the shared instance puts it back to "Default" at its
 * end.
 */
#include "core/featuresmanager.h"
#include "core/globalconstants.h"

#include <QJsonDocument>
#include <QMetaEnum>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QtTest>

#include <memory>

namespace {
const QString ViewsPath = QStringLiteral(":/Management/ViewsAvailability.json");
const QString MenuPath = QStringLiteral(":/Management/MenuFeaturesAvailability.json");
const QString ControlsPath = QStringLiteral(":/Management/RunControlsAvailability.json");

// Reads the tables afresh on each call, so a test starts from the "Default" entries whatever ran
// before it.
std::unique_ptr<FeaturesManager> shippedTables()
{
    return std::make_unique<FeaturesManager>(ViewsPath, MenuPath, ControlsPath);
}
} // namespace

class TestFeaturesManager : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void viewsTable_data()
    {
        QTest::addColumn<QString>("view");
        // enabled/visible for "Default", "KORVEN-V3-2CONN", "PELDRIN", "CALDERUN"
        QTest::addColumn<QString>("cells");
        // In each pair the first letter is enabled and the second is visible. The two flags are
        // independent: in the AccelerometerDistView row "FT" is a view shown but disabled, and
        // "TF" one enabled but hidden.
        QTest::newRow("StackView") << "StackView" << "TT TT TT TT";
        QTest::newRow("SuspensionView") << "SuspensionView" << "TT TT TT TT";
        QTest::newRow("PositionDistView") << "PositionDistView" << "TT TT FF TT";
        QTest::newRow("VelocityDistView") << "VelocityDistView" << "TT TT FF TT";
        QTest::newRow("DynamicBalanceView") << "DynamicBalanceView" << "TT FT FF TT";
        QTest::newRow("StrokeLengthView") << "StrokeLengthView" << "TT FT FF TT";
        QTest::newRow("ImuDistView") << "ImuDistView" << "TT FT TT TT";
        QTest::newRow("AccelerometerDistView") << "AccelerometerDistView" << "TT FT TF TT";
        QTest::newRow("BrakesSpeedDistView") << "BrakesSpeedDistView" << "TT FT TF TT";
        QTest::newRow("PosVsVeloView") << "PosVsVeloView" << "TT FT FF TT";
        QTest::newRow("IncrementalChartsView") << "IncrementalChartsView" << "TT FT FF TT";
        QTest::newRow("ImuChartsView") << "ImuChartsView" << "TT FT FF TT";
        QTest::newRow("SummaryView") << "SummaryView" << "TT TT TT TT";
        QTest::newRow("ComparisonView") << "ComparisonView" << "TT FT TF TT";
        QTest::newRow("AutoTuningView") << "AutoTuningView" << "TT TT FF TT";
        QTest::newRow("NotesView") << "NotesView" << "TT TT FF TT";
        // The one view that "Default" switches off and a single other entry switches on, which is
        // why poolSelectionReachesGuiQueued watches it.
        QTest::newRow("PressureDistView") << "PressureDistView" << "FF FF FF TT";
        QTest::newRow("FrequencyAnalysisView") << "FrequencyAnalysisView" << "TT FT FF TT";
    }
    void viewsTable()
    {
        QFETCH(QString, view);
        QFETCH(QString, cells);
        const QJsonObject table = shippedTables()->viewsTable();
        // QJsonObject returns its keys sorted, so the expected list is alphabetical. Comparing the
        // full list also catches an added or renamed entry.
        QCOMPARE(table.keys(), (QStringList{"CALDERUN", "Default", "KORVEN-V3-2CONN", "PELDRIN"}));
        // The order of the pairs in the data rows, which isn't the sorted order above. Changing it
        // without the rows would compare the wrong cells.
        const QStringList entries = {"Default", "KORVEN-V3-2CONN", "PELDRIN", "CALDERUN"};
        const QStringList pairs = cells.split(' ');
        for (int i = 0; i < entries.size(); ++i) {
            const QJsonObject cell = table.value(entries[i]).toObject().value(view).toObject();
            // A missing flag would read as false through toBool() and pass for an 'F', so the keys
            // are checked before the values.
            QCOMPARE(cell.keys(), (QStringList{"enabled", "visible"}));
            QCOMPARE(cell.value("enabled").toBool(), pairs[i][0] == 'T');
            QCOMPARE(cell.value("visible").toBool(), pairs[i][1] == 'T');
        }
    }

    // Every entry lists one key per view, named after the JolViews value.
    void viewKeysAreTheViews()
    {
        // Walks the enum through its meta-object, so a view added to the enum fails here until
        // every entry of the table has a key for it.
        const QMetaEnum views = QMetaEnum::fromType<GlobalEnums::JolViews>();
        QStringList expected;
        for (int i = 0; i < views.keyCount(); ++i)
            expected << QString::fromLatin1(views.key(i));
        // One enumerator is spelt shorter than its key in the table, so it is translated before
        // the lists are compared.
        expected.replaceInStrings(QStringLiteral("IncremChartsView"), QStringLiteral("IncrementalChartsView"));
        // The enum yields declaration order, while keys() is sorted.
        expected.sort();
        const QJsonObject table = shippedTables()->viewsTable();
        for (const QString &entry : table.keys())
            QCOMPARE(table.value(entry).toObject().keys(), expected);
    }

    void menuAndControlsTables()
    {
        const auto features = shippedTables();
        const QJsonObject menu = features->menuTable();
        QCOMPARE(menu.keys(), (QStringList{"Default", "KORVEN-V3-2CONN"}));
        // Kept in alphabetical order, because the list is also compared with keys() below.
        const QStringList menuKeys = {"ExportForLinkageSoftware", "ExportForVideoOverlay", "ExportRawDataAsCsv",
                                      "ExportReportAsPdf", "ExportSummaryAsExcel"};
        for (const QString &key : menuKeys) {
            // Comparing with a QJsonValue instead of calling toBool() keeps a missing key apart
            // from false: value() returns Undefined for it, which equals neither true nor false.
            QCOMPARE(menu.value("Default").toObject().value(key), QJsonValue(true));
            QCOMPARE(menu.value("KORVEN-V3-2CONN").toObject().value(key), QJsonValue(false));
        }
        QCOMPARE(menu.value("Default").toObject().keys(), menuKeys);

        const QJsonObject controls = features->controlsTable();
        QCOMPARE(controls.keys(), (QStringList{"Default", "PELDRIN"}));
        // Whole objects are compared, so an extra or missing control fails as well. The order in
        // which the keys are written here has no effect.
        const QJsonObject peldrin{{"SuspWheelSection", false}, {"TravelSection", false}, {"LapManager", true},
                                  {"LeveragePlotter", false}, {"MoreOptionsPanel", false}};
        const QJsonObject all{{"SuspWheelSection", true}, {"TravelSection", true}, {"LapManager", true},
                              {"LeveragePlotter", true}, {"MoreOptionsPanel", true}};
        QCOMPARE(controls.value("PELDRIN").toObject(), peldrin);
        QCOMPARE(controls.value("Default").toObject(), all);
    }

    void startsWithDefaults()
    {
        const auto features = shippedTables();
        QCOMPARE(features->views(), features->viewsTable().value("Default").toObject());
        QCOMPARE(features->menu(), features->menuTable().value("Default").toObject());
        QCOMPARE(features->controls(), features->controlsTable().value("Default").toObject());
        // Guards the comparisons above: had the resources failed to load, both sides would be
        // empty objects and still equal.
        QVERIFY(!features->views().isEmpty());
        QCOMPARE(FeaturesManager::instance()->viewsTable(), features->viewsTable());
    }

    void selection_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("views");
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("controls");
        // The last three columns name the entry expected from each table, since each table is
        // searched on its own. This model has an entry for views and controls but none for the
        // menu, which therefore falls back.
        QTest::newRow("timing device") << "PELDRIN-0" << "PELDRIN" << "Default" << "PELDRIN";
        QTest::newRow("2conn any case, longer") << "korven-v3-2conn-B7" << "KORVEN-V3-2CONN" << "KORVEN-V3-2CONN" << "Default";
        QTest::newRow("customer") << "CALDERUN" << "CALDERUN" << "Default" << "Default";
        // The entry name has to be a prefix of the model, not the reverse: this model is shorter
        // than the two-connector entry, so that entry doesn't match. The next two rows differ from
        // it further along.
        QTest::newRow("V3") << "KORVEN-V3" << "Default" << "Default" << "Default";
        QTest::newRow("V3 lite") << "KORVEN-V3-LITE" << "Default" << "Default" << "Default";
        QTest::newRow("V3 PRO") << "KORVEN-V3-PRO-8CONN" << "Default" << "Default" << "Default";
        QTest::newRow("V2") << "KORVEN-V2" << "Default" << "Default" << "Default";
        QTest::newRow("Default letters") << "dEfAuLt-unit" << "Default" << "Default" << "Default";
        QTest::newRow("empty") << "" << "Default" << "Default" << "Default";
        QTest::newRow("prefix longer than model") << "PELD" << "Default" << "Default" << "Default";
    }
    void selection()
    {
        QFETCH(QString, model);
        QFETCH(QString, views);
        QFETCH(QString, menu);
        QFETCH(QString, controls);
        // Start from entries no model gives, so the fallback to "Default" shows too.
        const auto features = shippedTables();
        features->setViews(QJsonObject{{"stale", true}});
        features->setMenu(QJsonObject{{"stale", true}});
        features->setControls(QJsonObject{{"stale", true}});
        // The spies are created after the setters, so the stale values aren't counted and the
        // counts below come from selectFor alone.
        QSignalSpy viewsChanged(features.get(), &FeaturesManager::viewsChanged);
        QSignalSpy menuChanged(features.get(), &FeaturesManager::menuChanged);
        QSignalSpy controlsChanged(features.get(), &FeaturesManager::controlsChanged);
        features->selectFor(model);
        QCOMPARE(features->views(), features->viewsTable().value(views).toObject());
        QCOMPARE(features->menu(), features->menuTable().value(menu).toObject());
        QCOMPARE(features->controls(), features->controlsTable().value(controls).toObject());
        // Rows that end in "Default" signal too, because the stale entry differs from it.
        QCOMPARE(viewsChanged.count(), 1);
        QCOMPARE(menuChanged.count(), 1);
        QCOMPARE(controlsChanged.count(), 1);
    }

    // The entries of an earlier unit never stay in force for a model no table names.
    void unmatchedModelFallsBackToDefault()
    {
        const auto features = shippedTables();
        // Takes views and controls off "Default" before the spies exist. The menu table has no
        // entry for this model, so the menu stays where it was.
        features->selectFor(QStringLiteral("PELDRIN-0"));
        QSignalSpy viewsChanged(features.get(), &FeaturesManager::viewsChanged);
        QSignalSpy menuChanged(features.get(), &FeaturesManager::menuChanged);
        QSignalSpy controlsChanged(features.get(), &FeaturesManager::controlsChanged);
        features->selectFor(QStringLiteral("KORVEN-V3"));
        QCOMPARE(features->views(), features->viewsTable().value("Default").toObject());
        QCOMPARE(features->controls(), features->controlsTable().value("Default").toObject());
        QCOMPARE(viewsChanged.count(), 1);
        QCOMPARE(menuChanged.count(), 0); // the menu never left "Default"
        QCOMPARE(controlsChanged.count(), 1);
    }

    void sameEntrySignalsOnce()
    {
        const auto features = shippedTables();
        QSignalSpy viewsChanged(features.get(), &FeaturesManager::viewsChanged);
        features->selectViews(QStringLiteral("PELDRIN-0"));
        // Another unit in another letter case, but the same entry, so nothing changes and no
        // signal follows.
        features->selectViews(QStringLiteral("peldrin-1"));
        QCOMPARE(viewsChanged.count(), 1);
        // Customer runs take their views from the customer entry after the product's.
        features->selectFor(QStringLiteral("KORVEN-V3"));
        features->selectViews(QStringLiteral("CALDERUN"));
        // One signal from the first selection, a second when selectFor returns to "Default", and a
        // third for the customer entry.
        QCOMPARE(viewsChanged.count(), 3);
    }

    void firstSortedPrefixWins()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("table.json"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // "AB" is written before "A" here, yet "ABC" takes "A" and gives 1: the entries are tried
        // in sorted order, and the first match wins even when a longer one exists.
        file.write(R"({"Default": {"x": 0}, "AB": {"x": 2}, "A": {"x": 1}, "b": {"x": 3}})");
        // Closing writes the buffered text out before the manager opens the path itself.
        file.close();
        FeaturesManager features(path, path, path);
        features.selectViews(QStringLiteral("ABC"));
        QCOMPARE(features.views().value("x").toInt(), 1);
        // Upper case sorts before lower case: "AB" is tried before "b".
        QCOMPARE(FeaturesManager::entryFor(features.viewsTable(), QStringLiteral("Bx")).value("x").toInt(), 3);
        QCOMPARE(FeaturesManager::entryFor(features.viewsTable(), QStringLiteral("zzz")).value("x").toInt(), 0);
    }

    void missingOrBrokenTables()
    {
        QTemporaryDir dir;
        const QString broken = dir.filePath(QStringLiteral("broken.json"));
        QFile file(broken);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("{ \"Default\": ");
        file.close();
        const QString missing = dir.filePath(QStringLiteral("missing.json"));
        // Must be registered before the constructor runs, as that is where the warning comes from.
        // QTest fails the test if the message never arrives.
        QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("Couldn't open the file \"%1\"").arg(missing)));
        // The valid menu file is passed as the controls table, to show that two unusable paths
        // don't keep the third from loading.
        FeaturesManager features(missing, broken, MenuPath);
        QVERIFY(features.viewsTable().isEmpty());
        QVERIFY(features.views().isEmpty());
        QVERIFY(features.menuTable().isEmpty());
        QVERIFY(!features.controls().isEmpty());
        QSignalSpy viewsChanged(&features, &FeaturesManager::viewsChanged);
        // An empty table has no "Default" either, so the views go from empty to empty, which is no
        // change.
        features.selectFor(QStringLiteral("PELDRIN-0"));
        QVERIFY(features.views().isEmpty());
        QCOMPARE(viewsChanged.count(), 0);
    }

    void poolSelectionReachesGuiQueued()
    {
        FeaturesManager *features = FeaturesManager::instance();
        // Done before connecting, so the first call of the lambda comes from the selection made on
        // the pool.
        features->selectFor(QStringLiteral("KORVEN-V3"));
        QObject receiver;
        bool pressureEnabled = false;
        QThread *thread = nullptr;
        // The receiver lives in this thread, so an emission from a pool thread is queued to this
        // thread's event loop. That lets the lambda write the locals without a lock.
        connect(features, &FeaturesManager::viewsChanged, &receiver, [&] {
            pressureEnabled = features->views().value("PressureDistView").toObject().value("enabled").toBool();
            thread = QThread::currentThread();
        });
        QThreadPool::globalInstance()->start([features] { features->selectViews(QStringLiteral("CALDERUN")); });
        // QTRY_VERIFY runs the event loop while it waits; a plain blocking wait would keep the
        // queued call from being delivered.
        QTRY_VERIFY(pressureEnabled);
        QCOMPARE(thread, QThread::currentThread());
        // The instance is shared by the whole process, so it is left on "Default".
        features->selectFor(QStringLiteral("KORVEN-V3"));
    }
};

QTEST_MAIN(TestFeaturesManager)
#include "tst_featuresmanager.moc"
