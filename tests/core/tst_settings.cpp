/*
 * Exercises the Settings class against real QSettings stores: values go into the store, a Settings
 * object is built, and its properties or the rewritten store are compared with what is expected.
 * Loading happens in the Settings constructor, so a test has to fill the store before it builds
 * the object it examines. init() points QSettings at a new temporary folder before each test
 * function and data row, and the static helpers share that redirected path. The first tests work
 * through keys and properties; the later ones write raw bytes to the file, damage it or change its
 * mode, and then run the start-up checks on it. Some of those also run a helper program as a child
 * process, which finds the same store through an environment variable.
 */
#include "core/globalconstants.h"
#include "core/settings.h"
#include "support/linkagestore.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QMetaProperty>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

// Every test runs against a fresh store in a temporary folder: QSettings::setPath redirects
// the application's store (and the linkage program's) there.
class TestSettings : public QObject
{
    Q_OBJECT

private:
    // Owns the folder that holds the current test's store. Replacing the pointer in init() deletes
    // the previous folder with its files, so a path kept from an earlier row is no longer valid.
    std::unique_ptr<QTemporaryDir> m_dir;

    // A drive URL gives the drive path on Windows; elsewhere the URL's path is an absolute path
    // of its own, slash included.
    static QString driveUrlPath(const QString &drivePath)
    {
#ifdef Q_OS_WIN
        return drivePath;
#else
        return QLatin1Char('/') + drivePath;
#endif
    }

    // The folder the tests expect when no runs folder is set. It is asked from Qt instead of
    // written out because it depends on the user and the platform.
    static QString documents() { return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation); }

    // Writes one value through a short-lived QSettings, whose destructor flushes it to the file.
    // Call it before building the Settings object that should see the value, or call
    // loadSettings() afterwards.
    static void store(const QString &key, const QVariant &value)
    {
        QSettings settings;
        settings.setValue(key, value);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Test mode moves standard locations such as the cache away from the user's own folders.
        // The two names below must be set before the first default-constructed QSettings, which
        // derives its file name from them.
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setOrganizationName(QStringLiteral("JOL-Tech"));
        QCoreApplication::setApplicationName(QStringLiteral("JOL-Telemetry"));
    }

    // QtTest runs this before each test function, and once per row for the data-driven ones, so no
    // row sees what another stored. The _data functions run before it, which means they cannot use
    // m_dir for the row's folder.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        // setPath affects only QSettings objects created afterwards, so it has to come before
        // anything opens the store. Both formats are redirected, so neither a native nor an INI
        // store reaches the user's own settings.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir->path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_dir->path());
        // Confirms that the redirection took effect: a key found here would come from some other
        // store and falsify the tests of defaults.
        QVERIFY(QSettings().allKeys().isEmpty());
    }

    void emptyStoreGivesDefaults()
    {
        // Built on an empty store, so what it holds afterwards is its defaults.
        Settings settings;
        // The eleven lengths are gathered in one list so that a single comparison covers them. The
        // order here must match the numbers below: two MTB, two MX, three quad and four car
        // values.
        const QList<int> lengths = {settings.forkSensorLength_MTB(),       settings.shockSensorLength_MTB(),
                                    settings.forkSensorLength_MX(),        settings.shockSensorLength_MX(),
                                    settings.frontLeftSensorLength_Quad(), settings.frontRightSensorLength_Quad(),
                                    settings.rearSensorLength_Quad(),      settings.frontLeftSensorLength_Car(),
                                    settings.frontRightSensorLength_Car(), settings.rearLeftSensorLength_Car(),
                                    settings.rearRightSensorLength_Car()};
        QCOMPARE(lengths, (QList<int>{210, 80, 350, 150, 150, 150, 150, 210, 210, 210, 210}));
        QCOMPARE(settings.defaultRunsRootPath(), documents());
        // Without this, the comparison above would also pass if both sides were empty.
        QVERIFY(!settings.defaultRunsRootPath().isEmpty());
        for (const char *name : {"custom_suspVelo_enabled", "custom_internalImu_enabled",
                                 "custom_externalAcc1Axis_100g_enabled", "custom_externalAcc1Axis_200g_enabled"})
            QCOMPARE(settings.property(name).toBool(), false);
        for (const char *name : {"suspVelo_min", "suspVelo_max", "internalImu_min", "internalImu_max",
                                 "externalAcc1Axis_100g_min", "externalAcc1Axis_100g_max",
                                 "externalAcc1Axis_200g_min", "externalAcc1Axis_200g_max"})
            QCOMPARE(settings.property(name).toDouble(), 0.0);
        // The tests run in the C locale, which is not one of the interface languages.
        QCOMPARE(settings.currentLanguage(), 0);
        // The static lookup has to agree with the index an object picks when no language is
        // stored; 0 is the index that language() sees written back as "en".
        QCOMPARE(Settings::systemLanguageIndex(), 0);
        // Loading alone writes nothing.
        QVERIFY(QSettings().allKeys().isEmpty());
    }

    // Rows for the rule on stored lengths: zero stands for "not set" and gives the default, while
    // other numbers are taken as they are, negative ones included.
    void storedLength_data()
    {
        // The row carries both the store key and the property name, since the two are spelled
        // differently: "Vehicule/Bike/ForkSensorLengthMTB" is read through forkSensorLength_MTB.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QByteArray>("property");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<int>("loaded");
        QTest::newRow("stored value") << "Vehicule/Bike/ForkSensorLengthMTB" << QByteArray("forkSensorLength_MTB") << QVariant(200) << 200;
        QTest::newRow("zero means default") << "Vehicule/Bike/ShockSensorLengthMTB" << QByteArray("shockSensorLength_MTB") << QVariant(0) << 80;
        QTest::newRow("negative stays") << "Vehicule/Bike/ForkSensorLengthMX" << QByteArray("forkSensorLength_MX") << QVariant(-5) << -5;
        // Text that is no number converts to 0, and so ends at the default like a stored zero:
        // "abc" gives 150.
        QTest::newRow("not a number") << "Vehicule/Bike/ShockSensorLengthMX" << QByteArray("shockSensorLength_MX") << QVariant("abc") << 150;
        QTest::newRow("quad rear") << "Vehicule/Quad/RearSensorLength" << QByteArray("rearSensorLength_Quad") << QVariant(175) << 175;
        QTest::newRow("quad zero") << "Vehicule/Quad/FrontLeftSensorLength" << QByteArray("frontLeftSensorLength_Quad") << QVariant(0) << 150;
        QTest::newRow("quad right") << "Vehicule/Quad/FrontRightSensorLength" << QByteArray("frontRightSensorLength_Quad") << QVariant(99) << 99;
        QTest::newRow("car fl") << "Vehicule/Car/FrontLeftSensorLength" << QByteArray("frontLeftSensorLength_Car") << QVariant(111) << 111;
        QTest::newRow("car fr") << "Vehicule/Car/FrontRightSensorLength" << QByteArray("frontRightSensorLength_Car") << QVariant(112) << 112;
        QTest::newRow("car rl") << "Vehicule/Car/RearLeftSensorLength" << QByteArray("rearLeftSensorLength_Car") << QVariant(113) << 113;
        QTest::newRow("car rr zero") << "Vehicule/Car/RearRightSensorLength" << QByteArray("rearRightSensorLength_Car") << QVariant(0) << 210;
    }
    void storedLength()
    {
        QFETCH(QString, key);
        QFETCH(QByteArray, property);
        QFETCH(QVariant, stored);
        QFETCH(int, loaded);
        store(key, stored);
        Settings settings;
        // Read by name through the meta-object, so that one test body serves every length property
        // in the table.
        QCOMPARE(settings.property(property.constData()).toInt(), loaded);
        // Written back under the same key.
        settings.writeSettings();
        // For a stored 0 or "abc" this shows that saving replaces the unusable value with the
        // default: the MTB shock key goes from 0 to 80.
        QCOMPARE(QSettings().value(key).toInt(), loaded);
    }

    // The property is an index while the store holds a language code: 0 is "en", 1 is "it" and 2
    // is "fr". An absent code or one that is not offered gives index 0 here.
    void language_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("writtenBack");
        QTest::newRow("absent: system locale") << QVariant() << 0 << "en";
        QTest::newRow("it") << QVariant("it") << 1 << "it";
        QTest::newRow("fr") << QVariant("fr") << 2 << "fr";
        // Saving overwrites the stored "de" with "en", so a code that is not offered does not
        // survive a write.
        QTest::newRow("not offered") << QVariant("de") << 0 << "en";
    }
    void language()
    {
        QFETCH(QVariant, stored);
        QFETCH(int, index);
        QFETCH(QString, writtenBack);
        // An invalid variant stands for "leave the key out". Storing it would create the key, and
        // the row would no longer test an absent setting.
        if (stored.isValid())
            store(QStringLiteral("General/Language"), stored);
        Settings settings;
        QCOMPARE(settings.currentLanguage(), index);
        settings.writeSettings();
        QCOMPARE(QSettings().value(QStringLiteral("General/Language")).toString(), writtenBack);
    }

    // Constructing Settings is enough to move an old top-level "Bike" group below "Vehicule";
    // writeSettings() is not called. One key is stored, so the other three bike lengths must come
    // out as their defaults.
    void legacyBikeGroupMoves()
    {
        store(QStringLiteral("Bike/ForkSensorLengthMTB"), 200);
        Settings settings;
        // Opened after the Settings object, so it looks at the store once the move is done.
        QSettings check;
        QVERIFY(!check.childGroups().contains(QStringLiteral("Bike")));
        QCOMPARE(check.value(QStringLiteral("Vehicule/Bike/ForkSensorLengthMTB")).toInt(), 200);
        QCOMPARE(settings.forkSensorLength_MTB(), 200);
        QCOMPARE(settings.shockSensorLength_MTB(), 80);
        QCOMPARE(settings.forkSensorLength_MX(), 350);
        QCOMPARE(settings.shockSensorLength_MX(), 150);
    }

    // The setter accepts a URL or a plain path and holds a plain path. An empty argument means the
    // documents folder.
    void rootPath_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("stored");
        // A space and a '#' are the characters most easily lost on the way: '#' would start a
        // fragment in a URL, and a space may arrive as %20.
        const QString spaced = QStringLiteral("/tmp/a b/#x.jol");
        QTest::newRow("drive url") << "file:///C:/Runs" << driveUrlPath(QStringLiteral("C:/Runs"));
        // The default toString() leaves the space readable but keeps '#' as %23, while the next
        // row encodes both. The two forms must give the same path.
        QTest::newRow("local url round trip") << QUrl::fromLocalFile(spaced).toString() << spaced;
        QTest::newRow("encoded url") << QUrl::fromLocalFile(spaced).toString(QUrl::FullyEncoded) << spaced;
        QTest::newRow("plain path") << spaced << spaced;
        QTest::newRow("windows path") << "C:/Runs" << "C:/Runs";
        QTest::newRow("empty") << "" << documents();
    }
    void rootPath()
    {
        QFETCH(QString, argument);
        QFETCH(QString, stored);
        Settings settings;
        // A value that differs from each row's expected path, so that the next call is a real
        // change. The spy is created after it and therefore counts from zero.
        settings.setDefaultRunsRootPath(QStringLiteral("/somewhere/else"));
        QSignalSpy changed(&settings, &Settings::defaultRunsRootPathChanged);
        settings.setDefaultRunsRootPath(argument);
        QCOMPARE(settings.defaultRunsRootPath(), stored);
        QCOMPARE(changed.count(), 1);
        // The held text itself does nothing, unless it is empty.
        settings.setDefaultRunsRootPath(settings.defaultRunsRootPath());
        QCOMPARE(changed.count(), 1);
        // "C:/Runs" is not absolute outside Windows and would not survive the trip through a URL,
        // so the round trip is checked for absolute paths alone.
        if (QDir::isAbsolutePath(stored))
            QCOMPARE(settings.parseLocalPath(settings.localPathToUrl(stored).toString()), stored);
    }

    // An empty argument emits the signal even when the folder held is already the documents
    // folder, unlike a repeated non-empty path. Two calls therefore give two signals with an
    // unchanged value.
    void emptyRootPathAlwaysSignals()
    {
        Settings settings;
        QCOMPARE(settings.defaultRunsRootPath(), documents());
        QSignalSpy changed(&settings, &Settings::defaultRunsRootPathChanged);
        settings.setDefaultRunsRootPath(QString());
        settings.setDefaultRunsRootPath(QString());
        QCOMPARE(changed.count(), 2);
        QCOMPARE(settings.defaultRunsRootPath(), documents());
    }

    void storedRootPathLoads()
    {
        // Stored ahead of the constructor, which is what reads it. The second half of the test
        // goes the other way, from setter through writeSettings() to a new object.
        store(QStringLiteral("General/DefaultFileBrowserRootPath"), QStringLiteral("/data/runs"));
        Settings settings;
        QCOMPARE(settings.defaultRunsRootPath(), QStringLiteral("/data/runs"));
        settings.setDefaultRunsRootPath(QStringLiteral("/tmp/a b/#c"));
        settings.writeSettings();
        // A new object has no memory of the setter call, so the path it returns has come from the
        // store, with the space and the '#' intact.
        QCOMPARE(Settings().defaultRunsRootPath(), QStringLiteral("/tmp/a b/#c"));
    }

    // No built-in password: empty until the user sets one, then kept in the store.
    void defaultApPasswordIsEmptyUntilSet()
    {
        QCOMPARE(Settings().defaultApPassword(), QString());
        Settings settings;
        QSignalSpy changed(&settings, &Settings::defaultApPasswordChanged);
        // The text mixes characters that have a meaning in INI files or URLs with a space, to show
        // that it is kept literally. The second, identical call must not emit the signal again.
        settings.setDefaultApPassword(QStringLiteral("p&ss=w+rd #1"));
        settings.setDefaultApPassword(QStringLiteral("p&ss=w+rd #1"));
        QCOMPARE(changed.count(), 1);
        settings.writeSettings();
        QCOMPARE(QSettings().value(QStringLiteral("General/DefaultApPassword")).toString(),
                 QStringLiteral("p&ss=w+rd #1"));
        QCOMPARE(Settings().defaultApPassword(), QStringLiteral("p&ss=w+rd #1"));
    }

    // No built-in map token or style: empty until the user enters them, then kept in the store.
    void mapServiceSettingsAreEmptyUntilSet()
    {
        // One object checks the empty defaults and then writes; a second one, built after
        // writeSettings(), shows that the values came through the store.
        Settings fresh;
        QCOMPARE(fresh.mapAccessToken(), QString());
        QCOMPARE(fresh.mapStyleId(), QString());
        fresh.setMapAccessToken(QStringLiteral("pk.token"));
        fresh.setMapStyleId(QStringLiteral("style/id"));
        fresh.writeSettings();
        QCOMPARE(QSettings().value(QStringLiteral("General/MapAccessToken")).toString(), QStringLiteral("pk.token"));
        Settings loaded;
        QCOMPARE(loaded.mapAccessToken(), QStringLiteral("pk.token"));
        QCOMPARE(loaded.mapStyleId(), QStringLiteral("style/id"));
    }

    // Only file URLs are turned into paths, with their percent codes decoded. Any other text has
    // to come back unchanged.
    void parseLocalPath_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("path");
        QTest::newRow("drive url") << "file:///C:/a/b.jol" << driveUrlPath(QStringLiteral("C:/a/b.jol"));
        QTest::newRow("absolute") << "file:///home/u/run%201.jol" << "/home/u/run 1.jol";
        QTest::newRow("hash") << "file:///tmp/a%20b/%23x.jol" << "/tmp/a b/#x.jol";
        QTest::newRow("already a path") << "/home/u/x.jol" << "/home/u/x.jol";
        // A colon further along does not make "/home/u/file" a scheme, so the text stays a path.
        QTest::newRow("colon inside a path") << "/home/u/file:x" << "/home/u/file:x";
        QTest::newRow("other scheme unchanged") << "https://example.invalid/x" << "https://example.invalid/x";
        QTest::newRow("empty") << "" << "";
    }
    void parseLocalPath()
    {
        QFETCH(QString, text);
        QFETCH(QString, path);
        Settings settings;
        QCOMPARE(settings.parseLocalPath(text), path);
        // The member and the static function are two ways to the same conversion and must not
        // drift apart.
        QCOMPARE(Settings::urlToLocalPath(text), path);
    }

    // Follows the axis limits from the setters into the stored JSON object and back into a new
    // object. The inner scope ends the first object's life, so nothing read later can come from
    // it.
    void customAxisScaleRoundTrip()
    {
        {
            Settings settings;
            settings.setCustom_suspVelo_enabled(true);
            settings.setSuspVelo_min(-1500.5);
            settings.setSuspVelo_max(2500.25);
            // The limits are set while the enabled flag stays false. The checks below expect them
            // to be kept all the same, so switching an axis off does not lose its numbers.
            settings.setInternalImu_min(-4.0);
            settings.setInternalImu_max(4.0);
            settings.setCustom_externalAcc1Axis_100g_enabled(true);
            settings.setExternalAcc1Axis_100g_max(100.0);
            settings.setExternalAcc1Axis_200g_min(-0.1);
            settings.writeSettings();
        }
        // The axis settings share one key, which holds a single JSON object with one member per
        // axis.
        const QVariant raw = QSettings().value(QStringLiteral("General/CustomAxisScale"));
        const QJsonObject json = raw.toJsonObject();
        // QJsonObject returns its keys sorted, hence the alphabetical list. All four axes are
        // written, whichever of their values were set.
        QCOMPARE(json.keys(), (QStringList{"ExternalAcc1Axis100g", "ExternalAcc1Axis200g", "InternalIMU",
                                           "SuspensionVelocity"}));
        const QJsonObject velo = json.value(QStringLiteral("SuspensionVelocity")).toObject();
        QCOMPARE(velo.value(QStringLiteral("Enabled")).toBool(), true);
        QCOMPARE(velo.value(QStringLiteral("Min")).toDouble(), -1500.5);
        QCOMPARE(velo.value(QStringLiteral("Max")).toDouble(), 2500.25);
        QCOMPARE(json.value(QStringLiteral("InternalIMU")).toObject().value(QStringLiteral("Enabled")).toBool(), false);

        Settings reloaded;
        QCOMPARE(reloaded.custom_suspVelo_enabled(), true);
        QCOMPARE(reloaded.suspVelo_min(), -1500.5);
        QCOMPARE(reloaded.suspVelo_max(), 2500.25);
        QCOMPARE(reloaded.custom_internalImu_enabled(), false);
        QCOMPARE(reloaded.internalImu_min(), -4.0);
        QCOMPARE(reloaded.internalImu_max(), 4.0);
        QCOMPARE(reloaded.custom_externalAcc1Axis_100g_enabled(), true);
        QCOMPARE(reloaded.externalAcc1Axis_100g_max(), 100.0);
        QCOMPARE(reloaded.externalAcc1Axis_200g_min(), -0.1);
        QCOMPARE(reloaded.custom_externalAcc1Axis_200g_enabled(), false);
    }

    // Each field falls back on its own: "Min" is missing and reads as 0.0 while its neighbours
    // "Enabled" and "Max" are taken. An axis missing altogether reads as disabled.
    void missingAxisMembersReadAsZero()
    {
        QJsonObject json{{"InternalIMU", QJsonObject{{"Enabled", true}, {"Max", 3.5}}}};
        store(QStringLiteral("General/CustomAxisScale"), json);
        Settings settings;
        QCOMPARE(settings.custom_internalImu_enabled(), true);
        QCOMPARE(settings.internalImu_min(), 0.0);
        QCOMPARE(settings.internalImu_max(), 3.5);
        QCOMPARE(settings.custom_suspVelo_enabled(), false);
        // Then loadSettings() replaces what was changed in memory.
        settings.setInternalImu_min(-9.0);
        // Created after the setter, so the one signal counted is the one from loadSettings() as
        // the minimum goes from -9.0 back to 0.0.
        QSignalSpy changed(&settings, &Settings::internalImu_minChanged);
        settings.loadSettings();
        QCOMPARE(settings.internalImu_min(), 0.0);
        QCOMPARE(changed.count(), 1);
    }

    // The same content stored as text instead of a JSON object is not parsed. It counts as no axis
    // settings, so the flag stays false and the limit 0.0.
    void axisScaleOfTheWrongKind()
    {
        store(QStringLiteral("General/CustomAxisScale"), QStringLiteral("{\"InternalIMU\": {\"Enabled\": true}}"));
        Settings settings;
        QCOMPARE(settings.custom_internalImu_enabled(), false);
        QCOMPARE(settings.internalImu_max(), 0.0);
    }

    // One row or more per value type, each with a value that differs from the default; otherwise
    // the first write below would not be a change.
    void setterEmitsOnlyOnChange_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("int") << QByteArray("forkSensorLength_MTB") << QVariant(199);
        QTest::newRow("int car") << QByteArray("rearRightSensorLength_Car") << QVariant(-1);
        QTest::newRow("double") << QByteArray("suspVelo_max") << QVariant(0.1);
        // The smallest positive double. It must count as a change from 0.0, so a comparison with a
        // tolerance around zero would fail this row.
        QTest::newRow("double tiny") << QByteArray("externalAcc1Axis_200g_max") << QVariant(5e-324);
        QTest::newRow("bool") << QByteArray("custom_externalAcc1Axis_200g_enabled") << QVariant(true);
        QTest::newRow("language") << QByteArray("currentLanguage") << QVariant(2);
        QTest::newRow("AP password") << QByteArray("defaultApPassword") << QVariant(QStringLiteral("x"));
        QTest::newRow("map token") << QByteArray("mapAccessToken") << QVariant(QStringLiteral("pk.x"));
        QTest::newRow("map style") << QByteArray("mapStyleId") << QVariant(QStringLiteral("satellite"));
    }
    void setterEmitsOnlyOnChange()
    {
        QFETCH(QByteArray, name);
        QFETCH(QVariant, value);
        Settings settings;
        // Found by name at run time, which lets the row cover the getter, the setter and the
        // declared signal of the property together.
        const QMetaProperty property = settings.metaObject()->property(settings.metaObject()->indexOfProperty(name));
        QVERIFY(property.isValid() && property.hasNotifySignal());
        QCOMPARE(property.notifySignal().name(), name + "Changed");
        // QSignalSpy expects the text the SIGNAL() macro would produce, which is the method
        // signature with a "2" in front.
        QSignalSpy changed(&settings, ("2" + property.notifySignal().methodSignature()).constData());
        // Writes back the value just read: a successful write that changes nothing and must stay
        // silent.
        QVERIFY(property.write(&settings, property.read(&settings)));
        QCOMPARE(changed.count(), 0);
        QVERIFY(property.write(&settings, value));
        QCOMPARE(changed.count(), 1);
        // The same value a second time; the count stays at 1 because the setter compares before it
        // emits.
        QVERIFY(property.write(&settings, value));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(property.read(&settings), value);
    }

    // Every setting of core/settingsfields.def: its default while the store has none, stored
    // under its key, read back as written, and the default again once the key is gone.
    void tableRoundTrip_data()
    {
        // The rows are generated: the three macros below say what one table entry turns into, and
        // including the table file expands them. A setting added to the table is therefore tested
        // without a change here.
        QTest::addColumn<QByteArray>("property");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("member"); // "<member>/<field>" inside the axis-scale object
        QTest::addColumn<QVariant>("initial");
        QTest::addColumn<QVariant>("value");
        // All axis rows use this one key; the "member" column tells them apart.
        const QString axes = QStringLiteral("General/CustomAxisScale");
// Adding 7 gives a value that differs from the default: a default of 210 is tested with 217. The
// empty member says that the key holds the value itself.
#define JOL_SETTING_LENGTH(name, Name, group, key, initial)                                      \
    QTest::newRow(#name) << QByteArray(#name) << QStringLiteral(group "/" key) << QString() << QVariant(initial) \
                         << QVariant(initial + 7);
// One axis gives three rows, for its minimum, maximum and enabled flag. The property names are
// pasted together from the base name, so a base "internalImu" is tested as internalImu_min,
// internalImu_max and custom_internalImu_enabled.
#define JOL_SETTING_AXIS(base, Base, member)                                                    \
    QTest::newRow(#base "_min") << QByteArray(#base "_min") << axes << QStringLiteral(member "/Min") \
                                << QVariant(0.0) << QVariant(-12.5);                             \
    QTest::newRow(#base "_max") << QByteArray(#base "_max") << axes << QStringLiteral(member "/Max") \
                                << QVariant(0.0) << QVariant(33.25);                             \
    QTest::newRow("custom_" #base "_enabled") << QByteArray("custom_" #base "_enabled") << axes \
                                              << QStringLiteral(member "/Enabled") << QVariant(false) << QVariant(true);
// Text settings start out empty and live in the General group. The test value contains the
// setting's name, so a value stored under another setting's key would be noticed.
#define JOL_SETTING_TEXT(name, Name, key)                                                       \
    QTest::newRow(#name) << QByteArray(#name) << QStringLiteral("General/" key) << QString()   \
                         << QVariant(QString()) << QVariant(QStringLiteral("text of " #name));
#include "core/settingsfields.def"
#undef JOL_SETTING_LENGTH
#undef JOL_SETTING_AXIS
#undef JOL_SETTING_TEXT
    }
    void tableRoundTrip()
    {
        QFETCH(QByteArray, property);
        QFETCH(QString, key);
        QFETCH(QString, member);
        QFETCH(QVariant, initial);
        QFETCH(QVariant, value);
        // What the store holds for the row, as text (an ini store gives numbers back as text).
        const auto stored = [&] {
            // A new QSettings on each call, so the answer follows the store's present state and
            // not an earlier copy.
            const QVariant raw = QSettings().value(key);
            // "absent" keeps a missing key apart from a stored empty text, which matters for text
            // settings: their default is stored as "".
            if (member.isEmpty())
                return raw.isValid() ? raw.toString() : QStringLiteral("absent");
            const QStringList path = member.split(QLatin1Char('/'));
            // A missing member at any level gives an empty object and at last an undefined value,
            // so a missing key, axis or field all end as "absent". For "InternalIMU/Min", path[0]
            // is the axis and path[1] the field.
            const QJsonValue field = raw.toJsonObject().value(path[0]).toObject().value(path[1]);
            return field.isUndefined() ? QStringLiteral("absent") : field.toVariant().toString();
        };
        {
            Settings settings;
            // Loading has to give the default without storing it; writeSettings() then stores the
            // default itself, which the next two checks show.
            QCOMPARE(settings.property(property.constData()), initial);
            QCOMPARE(stored(), QStringLiteral("absent"));
            settings.writeSettings();
            QCOMPARE(stored(), initial.toString());
            QSignalSpy changed(&settings, (QByteArray("2") + property + "Changed()").constData());
            // An invalid spy means that the property has no signal of that name without arguments;
            // this reports it before the count could mislead.
            QVERIFY(changed.isValid());
            QVERIFY(settings.setProperty(property.constData(), value));
            QCOMPARE(changed.count(), 1);
            settings.writeSettings();
            QCOMPARE(stored(), value.toString());
        }
        QCOMPARE(Settings().property(property.constData()), value);

        // Gone from the store: the default again.
        if (member.isEmpty()) {
            // A plain setting is its own key, so removing the key is enough.
            QSettings().remove(key);
        } else {
            // Only the one field is taken out and the rest of the object stays, which tests the
            // fallback of a single field. QJsonObject is a value type, so the changed copy must be
            // inserted into its parent and the whole stored again.
            QJsonObject axes = QSettings().value(key).toJsonObject();
            QJsonObject one = axes.value(member.section(QLatin1Char('/'), 0, 0)).toObject();
            one.remove(member.section(QLatin1Char('/'), 1));
            axes.insert(member.section(QLatin1Char('/'), 0, 0), one);
            store(key, axes);
        }
        QCOMPARE(stored(), QStringLiteral("absent"));
        QCOMPARE(Settings().property(property.constData()), initial);
    }

    // The table and the properties QML sees agree: one property per table value, plus the
    // runs folder and the language.
    void tableDeclaresEveryProperty()
    {
        // Counts the table's values with the same include trick as the rows above, but at run
        // time: one per length or text, three per axis.
        int rows = 0;
#define JOL_SETTING_LENGTH(name, Name, group, key, initial) ++rows;
#define JOL_SETTING_AXIS(base, Base, member) rows += 3;
#define JOL_SETTING_TEXT(name, Name, key) ++rows;
#include "core/settingsfields.def"
#undef JOL_SETTING_LENGTH
#undef JOL_SETTING_AXIS
#undef JOL_SETTING_TEXT
        const QMetaObject &meta = Settings::staticMetaObject;
        // propertyOffset() leaves out what QObject declares, such as objectName. A property added
        // to the class but not to the table makes this comparison fail.
        QCOMPARE(meta.propertyCount() - meta.propertyOffset(), rows + 2);
        for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i) {
            const QMetaProperty property = meta.property(i);
            QVERIFY2(property.isWritable() && property.hasNotifySignal(), property.name());
            // The generic tests build signal names from property names, so they depend on this
            // naming rule.
            QCOMPARE(property.notifySignal().name(), QByteArray(property.name()) + "Changed");
        }
    }

    // An entry counts as installed only when it names an existing executable file by its full
    // path. The "<dir>" mark stands in for the folder because that folder is created after these
    // rows are built.
    void linkageDetection_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("installed");
        QTest::newRow("absent") << "<absent>" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("missing file") << "<dir>/nothing.exe" << false;
        QTest::newRow("folder") << "<dir>" << false;
        QTest::newRow("not executable") << "<dir>/plain" << false;
        // The bare name is refused even though a file called "linkage" is created in the store's
        // folder.
        QTest::newRow("relative") << "linkage" << false;
        QTest::newRow("executable") << "<dir>/linkage" << true;
    }
    void linkageDetection()
    {
        QFETCH(QString, entry);
        QFETCH(bool, installed);
        // Both files exist in every row, so the rows differ in the stored entry alone. This one
        // gets no execute permission.
        QFile plain(m_dir->filePath(QStringLiteral("plain")));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        QFile exe(m_dir->filePath(QStringLiteral("linkage")));
        QVERIFY(exe.open(QIODevice::WriteOnly));
        exe.write("#!/bin/sh\n");
        exe.close();
        // Opening a file for writing does not make it executable, so the permission is added to
        // the ones it already has.
        QVERIFY(exe.setPermissions(exe.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser));

        entry.replace(QStringLiteral("<dir>"), m_dir->path());
        // The "<absent>" mark becomes an invalid variant, which keeps a missing entry apart from
        // an empty one.
        TestLinkage::setExecutable(entry == QLatin1String("<absent>") ? QVariant() : QVariant(entry));
        Settings settings;
        QCOMPARE(settings.isLinkageSoftwareInstalled(), installed);
        // The static lookup returns the path when the program is found and an empty string
        // otherwise, in step with the flag above.
        QCOMPARE(Settings::linkageExecutable(), installed ? entry : QString());
    }

    void makerSitePage_data()
    {
        QTest::addColumn<QVariant>("host");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected");
        QTest::newRow("absent: example domain") << QVariant() << "/" << "https://www.example.com/";
        QTest::newRow("empty: example domain") << QVariant(QString()) << "/store" << "https://www.example.com/store";
        QTest::newRow("blank: example domain") << QVariant(QStringLiteral("  ")) << "/about" << "https://www.example.com/about";
        QTest::newRow("set host") << QVariant(QStringLiteral("shop.example.org")) << "/repository"
                                  << "https://shop.example.org/repository";
        QTest::newRow("document folder") << QVariant(QStringLiteral("example.net"))
                                         << "/repository/video-overlay" << "https://example.net/repository/video-overlay";
    }
    void makerSitePage()
    {
        QFETCH(QVariant, host);
        QFETCH(QString, path);
        QFETCH(QString, expected);
        // Skipped for the row that needs the key to be missing, as opposed to present and empty.
        if (host.isValid())
            store(QStringLiteral("General/makerSiteHost"), host);
        Settings settings;
        QCOMPARE(settings.makerSitePage(path), QUrl(expected));
    }

    void mapCachePath()
    {
        Settings settings;
        const QString path = settings.mapCachePath();
        // The expected folder is asked under the same test mode that Settings runs in, so both
        // sides mean the test's cache folder.
        QCOMPARE(path, QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + "/map_cache");
    }

    // Where a store set aside goes (the first free name); when it is set aside, the warning
    // that says so is expected.
    static QString expectSetAside(const QString &path, bool setAside)
    {
        // Has to run before the check under test: it works out the name from the files present
        // now, and the warning must be announced before it is printed.
        QString aside = path + QStringLiteral(".unreadable");
        // The numbering starts at 2: the names tried are ".unreadable", ".unreadable.2",
        // ".unreadable.3" and so on.
        for (int copy = 2; QFileInfo::exists(aside); ++copy)
            aside = path + QStringLiteral(".unreadable.%1").arg(copy);
        if (setAside) {
            // QtTest also fails the test when an announced message does not arrive, so this line
            // demands the warning as well as hiding it.
            QTest::ignoreMessage(QtWarningMsg,
                                 qPrintable(QStringLiteral("The settings file could not be read; it was moved to ")
                                            + aside));
        }
        return aside;
    }

    // Puts exact bytes in the store's place, past QSettings, which could not produce a damaged
    // file. A failed check leaves only this helper; the calling test is marked as failed but runs
    // on.
    static void writeStore(const QString &path, const QByteArray &content)
    {
        // The folder that holds the store may not exist yet in a new temporary directory.
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(content), qint64(content.size()));
    }

    // A file that cannot be opened gives empty bytes, the same as an empty file. Callers that need
    // to tell the two apart check for existence themselves.
    static QByteArray fileContent(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // A stored pen whose bytes are damaged: Qt's reader crashes on it instead of failing.
    static QByteArray crashingStore()
    {
        return QByteArray::fromBase64("WyVHZW5lcmFsXQpDb2xvclBhbGV0dGU9QFZhcmlhbnQoXDBcMFwwXHhNaW5cIjotNC54MTN7XCJ1c3RvbUF4aX"
                                      "NbQkZvcmtTY2FsZT0iQFZhcmlhbnQoXDBcMFwwXHg4ZlwwblwiOjB9fSkiCkRlZmF1bHRBcFBhc3N3b3JkPVNl"
                                      "TApE");
    }

    // A start that crashed or was killed while reading the settings file leaves the marker beside
    // it. Where the file can be read by a child process, the child's answer decides: a file it
    // reads is kept. Without a child the marker alone says that the last read never ended.
    void interruptedReadSetsStoreAside_data()
    {
        QTest::addColumn<bool>("markerLeft");
        QTest::addColumn<bool>("storeExists");
        QTest::addColumn<bool>("setAside");

#ifdef Q_OS_UNIX
        // The file is healthy, so the child reads it to the end and the leftover marker is
        // overruled.
        QTest::newRow("marker left beside a file that reads") << true << true << false;
#else
        QTest::newRow("marker left by a start that died") << true << true << true;
#endif
        QTest::newRow("clean previous start") << false << true << false;
        // With nothing to move, the marker is still cleared away and no name is returned.
        QTest::newRow("marker but no settings file") << true << false << false;
    }

    void interruptedReadSetsStoreAside()
    {
        QFETCH(bool, markerLeft);
        QFETCH(bool, storeExists);
        QFETCH(bool, setAside);

        const QString path = QSettings().fileName();
        // Created here because the marker needs the folder even in the row without a settings
        // file.
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        if (storeExists)
            store(QStringLiteral("Vehicule/Bike/ForkSensorLengthMTB"), 321);
        QCOMPARE(QFile::exists(path), storeExists);
        // The marker's name is the store's full path with ".reading" added. Its presence is the
        // message; the file stays empty.
        const QString marker = path + QStringLiteral(".reading");
        if (markerLeft) {
            QFile file(marker);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        // Called ahead of setAsideUnreadableStore(), since the expected name depends on that file
        // not existing yet.
        const QString aside = expectSetAside(path, setAside);

        // A non-empty answer is what makes the start tell the user.
        QCOMPARE(Settings::setAsideUnreadableStore(), setAside ? aside : QString());
        // The marker has to be gone in every row, or the next start would take this one for an
        // interrupted read.
        QVERIFY(!QFile::exists(marker));
        QCOMPARE(QFile::exists(aside), setAside);
        QCOMPARE(QFile::exists(path), storeExists && !setAside);

        const Settings settings;
        // 321 shows that the user's file was kept and read. 210 is the default, seen when there
        // was no file or it was moved away.
        QCOMPARE(settings.forkSensorLength_MTB(), storeExists && !setAside ? 321 : 210);
    }

    // A stored pen or brush whose bytes are damaged crashes Qt's reader instead of failing (a
    // file made by the settings fuzz target). The start sets such a file aside, and lives on.
    void crashingValueSetsStoreAside_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("setAside");

        QTest::newRow("damaged pen in a variant") << crashingStore() << true;
        // The control row: a readable file in INI form, where the backslash separates subgroups,
        // so the line defines Vehicule/Bike/ForkSensorLengthMTB.
        QTest::newRow("plain values") << QByteArray("[Vehicule]\nBike\\ForkSensorLengthMTB=321\n") << false;
    }

    void crashingValueSetsStoreAside()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, setAside);

        const QString path = QSettings().fileName();
        // No marker is left here, unlike in the test above, so the file's content alone has to
        // lead to the decision.
        writeStore(path, content);
        const QString aside = expectSetAside(path, setAside);
        QCOMPARE(Settings::setAsideUnreadableStore(), setAside ? aside : QString());
        QCOMPARE(QFile::exists(aside), setAside);
        QCOMPARE(QFile::exists(path), !setAside);
        // The check removes its own marker in both outcomes, also after a read that crashed.
        QVERIFY(!QFile::exists(path + QStringLiteral(".reading")));
        const Settings settings;
        QCOMPARE(settings.forkSensorLength_MTB(), setAside ? 210 : 321);
    }

    // Every file set aside is kept under a name of its own: a later one never replaces it.
    void setAsideFilesAreAllKept()
    {
        const QString path = QSettings().fileName();
        QStringList asides;
        QList<QByteArray> contents;
        // Three damaged files in a row under the same store name are expected to become
        // ".unreadable", ".unreadable.2" and ".unreadable.3".
        for (int i = 0; i < 3; ++i) {
            // Each differs from the others by a comment line, which the reader skips.
            const QByteArray content = "; start " + QByteArray::number(i) + "\n" + crashingStore();
            writeStore(path, content);
            const QString aside = expectSetAside(path, true);
            QCOMPARE(Settings::setAsideUnreadableStore(), aside);
            QVERIFY(!asides.contains(aside));
            asides << aside;
            contents << content;
        }
        QCOMPARE(asides.first(), path + QStringLiteral(".unreadable"));
        // Compared after the last round, so that a later move that overwrote an earlier file would
        // show.
        for (int i = 0; i < asides.size(); ++i)
            QCOMPARE(fileContent(asides.at(i)), contents.at(i));
    }

    // Two starts at once (a double click) over a healthy file: each waits for the other's look
    // at the file instead of taking its marker for a crash; both read the user's values, and the
    // file stays where it is. Child processes, started together 20 times.
    void twoStartsAtOnceKeepTheFile()
    {
        const QString path = QSettings().fileName();
        QString expected;
        {
            // Writes values that differ from the defaults, then reads them back to build the text
            // each child should print. The scope ends both objects before the file's bytes are
            // taken as the reference.
            Settings written;
            written.setForkSensorLength_MTB(201);
            written.setRearRightSensorLength_Car(333);
            written.setCustom_internalImu_enabled(true);
            written.setInternalImu_max(4.5);
            written.setMapStyleId(QStringLiteral("outdoors"));
            written.setCurrentLanguage(2);
            written.setDefaultRunsRootPath(m_dir->filePath(QStringLiteral("runs")));
            written.writeSettings();
            // Forces the values into the file now, because the children and the byte comparison
            // see the file and not this process's memory.
            QVERIFY(written.syncStore());
            const Settings read;
            QCOMPARE(read.forkSensorLength_MTB(), 201);
            // The child reports the file's path and then three empty fields: nothing set aside,
            // nothing damaged, no write problem. The property lines follow in meta-object order.
            expected = QStringLiteral("file=%1\naside=\ndamaged=\nproblem=\n").arg(path);
            const QMetaObject *meta = read.metaObject();
            for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i)
                expected += QStringLiteral("%1=%2\n").arg(QLatin1String(meta->property(i).name()),
                                                          meta->property(i).read(&read).toString());
        }
        const QByteArray original = fileContent(path);
        QVERIFY(!original.isEmpty());

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // A child does not inherit the QSettings::setPath redirection; this variable leads its
        // store to the same folder.
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir->path());
        for (int round = 0; round < 20; ++round) {
            QProcess starts[2];
            for (QProcess &start : starts) {
                start.setProcessEnvironment(env);
                start.start(QStringLiteral(JOL_SETTINGS_START), QStringList());
            }
            // Both are up before either looks at the file.
            for (QProcess &start : starts) {
                QVERIFY(start.waitForStarted());
                // Waits for a full line, and stops waiting if the child ends early, so that the
                // comparison below fails instead of the loop running on.
                while (!start.canReadLine() && start.state() == QProcess::Running)
                    start.waitForReadyRead(60000);
                QCOMPARE(start.readLine(), QByteArray("ready\n"));
            }
            // Written through at once: QProcess would otherwise hand the line over only while the
            // test waits for that process, one start after the other.
            for (QProcess &start : starts) {
                start.write("go\n");
                QVERIFY(start.waitForBytesWritten());
            }
            for (QProcess &start : starts) {
                // A child that waits for the other's marker without end fails here after two
                // minutes.
                QVERIFY(start.waitForFinished(120000));
                QCOMPARE(start.exitCode(), 0);
                QCOMPARE(QString::fromUtf8(start.readAllStandardOutput()), expected);
            }
            // Byte for byte the same, so neither start rewrote the file, not even with equal
            // values.
            QCOMPARE(fileContent(path), original);
            // The pattern also covers the numbered names, and the round is put in the message
            // because a clash between the two starts may show in one round and not in another.
            QVERIFY2(QDir(QFileInfo(path).absolutePath())
                         .entryList({QFileInfo(path).fileName() + QStringLiteral(".unreadable*")})
                         .isEmpty(),
                     qPrintable(QStringLiteral("round %1").arg(round)));
        }
    }

    // The file the damage tests start from: the program's settings with values that differ from
    // the defaults, the palette's and the report's beside them, as Qt writes them.
    static QByteArray writtenStore()
    {
        // Uses a folder of its own, because data functions call this before init() has made the
        // row's folder. The bytes are read while that folder still exists.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("written.conf"));
        {
            // The inner scope matters: the QSettings destructor writes the file, which is read
            // right after it.
            QSettings s(path, QSettings::IniFormat);
            s.setValue(QStringLiteral("General/Language"), QStringLiteral("fr"));
            s.setValue(QStringLiteral("General/DefaultFileBrowserRootPath"), QStringLiteral("/srv/rides"));
            s.setValue(QStringLiteral("General/DefaultApPassword"), QStringLiteral("unit-secret"));
            s.setValue(QStringLiteral("General/MapAccessToken"), QStringLiteral("pk.token"));
            s.setValue(QStringLiteral("General/MapStyleId"), QStringLiteral("outdoors"));
            s.setValue(QStringLiteral("General/updatePublicKey"), QStringLiteral("WGZmZmZmZmZmZmZmZmZmZmZmZmZmZmZmZmZmZmZmZmY="));
            QJsonObject scale{{QStringLiteral("Enabled"), true}, {QStringLiteral("Min"), -1500.0}, {QStringLiteral("Max"), 1500.0}};
            s.setValue(QStringLiteral("General/CustomAxisScale"),
                       QJsonObject{{QStringLiteral("SuspensionVelocity"), scale}, {QStringLiteral("InternalIMU"), scale}});
            s.setValue(QStringLiteral("General/ColorPalette"), QJsonObject{{QStringLiteral("susp1"), QStringLiteral("#ff0000")}});
            s.setValue(QStringLiteral("ReportPreferences/SuspTravelType"), 2);
            s.setValue(QStringLiteral("ReportPreferences/ViewsVisibility"), QStringLiteral("{\"notes\":true,\"summary\":false}"));
            s.setValue(QStringLiteral("ReportPreferences/DefaultExportFName"), QStringLiteral("(RunName)_(Timestamp)"));
            // Counts up from 201 to 211 over the eleven keys, so each length is different and a
            // value that ended under the wrong key is noticed.
            int length = 201;
            for (const char *key : {"Bike/ForkSensorLengthMTB", "Bike/ShockSensorLengthMTB", "Bike/ForkSensorLengthMX",
                                    "Bike/ShockSensorLengthMX", "Quad/FrontLeftSensorLength", "Quad/FrontRightSensorLength",
                                    "Quad/RearSensorLength", "Car/FrontLeftSensorLength", "Car/FrontRightSensorLength",
                                    "Car/RearLeftSensorLength", "Car/RearRightSensorLength"})
                s.setValue(QStringLiteral("Vehicule/") + QLatin1String(key), length++);
        }
        return fileContent(path);
    }

    // Every key of a store file and its value, as Qt reads them.
    static QVariantMap storedValues(const QString &path)
    {
        // A map sorted by key, so two files compare equal when they hold the same values, whatever
        // their line order or layout.
        QVariantMap values;
        const QSettings s(path, QSettings::IniFormat);
        for (const QString &key : s.allKeys())
            values.insert(key, s.value(key));
        return values;
    }

    // The keys defined on the lines of `content` that bytes [from, to) touch (the line holding
    // `from` when nothing is replaced); a section header touched takes its section's keys.
    static QStringList keysTouched(const QByteArray &content, int from, int to)
    {
        // Works on the raw text instead of asking QSettings, since it has to know where in the
        // file each key stands.
        QStringList keys;
        QString group;
        bool groupTouched = false;
        int start = 0;
        for (const QByteArray &line : content.split('\n')) {
            // The line break belongs to its line, so the ranges of consecutive lines meet without
            // a gap.
            const int end = start + line.size() + 1;
            // Two half-open ranges overlap. For an insertion, where from equals to, the range is
            // widened to one byte: in "a=1\nb=2\n" position 5 touches the second line, bytes 4 to
            // 8, and not the first.
            const bool touched = from < end && qMax(to, from + 1) > start;
            if (line.startsWith('[')) {
                const QByteArray name = line.mid(1, line.size() - 2);
                // QSettings writes a group that is really named General as [%General], because
                // [General] is its section for keys without a group.
                group = name == "%General" ? QStringLiteral("General/") : QString::fromLatin1(name) + QLatin1Char('/');
                // Stays in force until the next header, since keys below an unreadable header
                // cannot be assigned to a group.
                groupTouched = touched;
            } else if (line.contains('=')) {
                if (touched || groupTouched)
                    keys << group + QString::fromLatin1(line.left(line.indexOf('='))).replace(QLatin1Char('\\'), QLatin1Char('/'));
            }
            // Moves on by the untouched line length, so offsets stay those of the original file.
            start = end;
        }
        return keys;
    }

    // Bytes that are no text, with a quote among them (Qt's reader then runs on over the lines
    // after them); with line breaks every piece holds such a byte.
    static QByteArray garbage(int size, bool lineBreaks, quint32 seed)
    {
        // A fixed seed gives the same bytes on each run, so a failing row can be repeated.
        QRandomGenerator random(seed);
        QByteArray bytes(size, '\0');
        for (char &b : bytes) {
            b = char(random.bounded(256));
            // Random line breaks are replaced, so that the breaks are exactly the ones placed
            // below.
            if (b == '\n' || b == '\r')
                b = 'x';
        }
        // A control byte at the front and a quote at index 5; the size must therefore be at least
        // 6.
        bytes[0] = '\x01';
        bytes[5] = '"';
        if (lineBreaks) {
            // For 300 bytes the breaks fall at 100 and 200, which gives three pieces. The byte 2
            // after each break keeps a piece from looking like a plain line of text.
            for (int at = 100; at + 1 < size; at += 100) {
                bytes[at] = '\n';
                bytes[at + 1] = '\x02';
            }
        }
        return bytes;
    }

    // A settings file that does not read back whole, whatever damaged it: the values that read
    // are kept, the file as it was is kept beside it, what was left out is listed, and the file
    // then reads whole (the next start finds nothing to tell). A file that reads whole, however
    // it is laid out, is left as it is.
    void damagedStoreKeepsWhatReads_data()
    {
        QTest::addColumn<QByteArray>("content");
        // The keys that cannot be recovered. An empty list does not mean an intact file: some rows
        // damage it without costing a value.
        QTest::addColumn<QStringList>("lost");
        const QByteArray written = writtenStore();
        // Works on a copy, so each row starts from the same undamaged bytes.
        const auto inserted = [&](int at, const QByteArray &bytes) {
            QByteArray damaged = written;
            return damaged.insert(at, bytes);
        };
        const int vehicule = written.indexOf("[Vehicule]");
        // Makes sure that byte 400 lies before the Vehicule header, where the rows below expect
        // their damage.
        QVERIFY(vehicule > 400);
        QTest::newRow("300 bytes of garbage at byte 400")
            << inserted(400, garbage(300, false, 1)) << keysTouched(written, 400, 400);
        // Byte 0 lies in the first section header, so the keys of that whole section are expected
        // to be lost.
        QTest::newRow("garbage at the start") << inserted(0, garbage(300, false, 2)) << keysTouched(written, 0, 0);
        QTest::newRow("garbage with line breaks at byte 200")
            << inserted(200, garbage(300, true, 3)) << keysTouched(written, 200, 200);
        // Three bytes into "[Vehicule]" is inside the group's name. Its lines still read, but
        // their group is unknown, so they are all expected as lost.
        QTest::newRow("garbage in a section header")
            << inserted(vehicule + 3, garbage(40, false, 4)) << keysTouched(written, vehicule + 3, vehicule + 3);
        // Added after the last line, so no setting is hit, yet the file still counts as damaged.
        QTest::newRow("garbage at the end") << written + garbage(300, false, 5) << QStringList();
        // Bytes written over lines within one section (over its header too, the lines swallowed
        // could not say which group the lines after them belong to).
        QByteArray overwritten = written;
        // As many bytes in as out, so the offsets after the damage stay valid for keysTouched().
        overwritten.replace(150, 200, garbage(200, false, 6));
        // No section header may begin inside the overwritten range; this check fails if a change
        // to writtenStore() moves one there.
        QVERIFY(written.indexOf("\n[", 150) > 350);
        QTest::newRow("200 bytes overwritten at byte 150") << overwritten << keysTouched(written, 150, 350);
        QRandomGenerator random(7);
        QByteArray noise(4096, '\0');
        for (char &b : noise)
            b = char(random.bounded(256));
        // The range covers the whole file, so every key is listed as lost.
        QTest::newRow("4 KB of random bytes") << noise << keysTouched(written, 0, written.size());

        QByteArray json = written;
        // Guards the replacement below: if the text were not found, the row would silently test an
        // undamaged file.
        QVERIFY(json.contains("{\\\"InternalIMU"));
        // The line stays valid INI and only the JSON inside it breaks, so the damage shows when
        // the value itself is decoded.
        json.replace("{\\\"InternalIMU", "[\\\"InternalIMU");
        QTest::newRow("a stored JSON object mangled") << json << QStringList{QStringLiteral("General/CustomAxisScale")};
        QByteArray length = written;
        length.replace("ForkSensorLengthMTB=201", "ForkSensorLengthMTB=2x1");
        QTest::newRow("a length that is no number") << length << QStringList{QStringLiteral("Vehicule/Bike/ForkSensorLengthMTB")};
        QByteArray views = written;
        // Cuts "false" and the closing brace, which leaves text that is fine as a string but not
        // as JSON.
        views.replace("\\\"summary\\\":false}", "\\\"summary\\\":fal");
        QTest::newRow("the report's pages mangled") << views << QStringList{QStringLiteral("ReportPreferences/ViewsVisibility")};
        QByteArray variant = written;
        // Changes a byte in the type number at the head of the stored variant, so the line itself
        // still looks well formed.
        variant.replace("ColorPalette=@Variant(\\0\\0\\0\\x8f", "ColorPalette=@Variant(\\0\\0\\0\\x45");
        QTest::newRow("a stored value of a kind never written")
            << variant << QStringList{QStringLiteral("General/ColorPalette")};
        QByteArray quote = written;
        quote.replace("MapStyleId=outdoors", "MapStyleId=\"outdoors");
        QTest::newRow("a quote not closed") << quote << QStringList{QStringLiteral("General/MapStyleId")};
        QByteArray cut = written;
        // Outside quotes a semicolon starts a comment for Qt's reader, which would quietly return
        // "out". A shortened value counts as lost, not as read.
        cut.replace("MapStyleId=outdoors", "MapStyleId=out;doors");
        QTest::newRow("a value cut by a semicolon") << cut << QStringList{QStringLiteral("General/MapStyleId")};
        QByteArray key = written;
        key.replace("MapAccessToken=", "Map\xe9\x01Token=");
        QTest::newRow("a key mangled by bytes that are no text")
            << key << QStringList{QStringLiteral("General/MapAccessToken")};
        QByteArray line = written;
        // Nothing is lost, because the line defined no key, but it is still reported as something
        // left out.
        line.insert(vehicule, "this line is no setting\n");
        QTest::newRow("a line that is not key=value") << line << QStringList();

        // What Qt's reader makes of a line, the check makes too: a carriage return ends a line,
        // "\=" is no key's end, and every item of a list is decoded.
        QByteArray comment = written;
        // The literal is split because a hex escape takes in as many hex digits as follow, and the
        // 'a' of "after" is one. The carriage return ends the comment, so the rest stands as a
        // line of its own with a control byte.
        comment.insert(vehicule, "; a note\r\x01" "after the note=1\n");
        QTest::newRow("a comment cut by a carriage return") << comment << QStringList();
        QByteArray escaped = written;
        // An escaped equals sign belongs to the key's name, so this line has no separator left and
        // its length is lost.
        escaped.replace("ForkSensorLengthMTB=201", "ForkSensorLengthMTB\\=201");
        QTest::newRow("an equals sign escaped")
            << escaped << QStringList{QStringLiteral("Vehicule/Bike/ForkSensorLengthMTB")};
        QByteArray list = written;
        // A point, which Qt reads well and the program never writes.
        list.insert(written.indexOf("Language="), "Extra=a, @Variant(\\0\\0\\0\\x19\\0\\0\\0\\x1\\0\\0\\0\\x2)\n");
        QTest::newRow("a list holding a stored value never written") << list << QStringList();

        QTest::newRow("the file as written") << written << QStringList();
        QByteArray laidOut = written;
        // Windows line ends, a comment and blank lines are a matter of layout; this row has to
        // come through untouched.
        laidOut.replace("\n", "\r\n");
        QTest::newRow("line ends, comments and blank lines")
            << QByteArray("; kept by hand\n\n") + laidOut + "\n\n" << QStringList();
    }
    void damagedStoreKeepsWhatReads()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, lost);
        const QByteArray written = writtenStore();
        // The two undamaged rows are recognised by their content: the file as written, and the one
        // that starts with the hand-written comment.
        const bool damaged = content != written && !content.startsWith("; kept by hand");
        const QString path = QSettings().fileName();

        // What the program reads from the file as written, without the lost keys.
        writeStore(path, written);
        QVariantMap expectedValues = storedValues(path);
        for (const QString &key : lost)
            QVERIFY2(expectedValues.remove(key) == 1, qPrintable(key));
        QSettings expectedStore;
        for (const QString &key : lost)
            expectedStore.remove(key);
        // Makes the removals reach the file before Settings loads it, so the expected properties
        // hold defaults where a key was lost.
        expectedStore.sync();
        QVariantMap expectedProperties;
        {
            const Settings settings;
            const QMetaObject *meta = settings.metaObject();
            for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i)
                expectedProperties.insert(QLatin1String(meta->property(i).name()), meta->property(i).read(&settings));
        }
        // The second pass starts from a clean place and has to get everything from the content
        // under test.
        QVERIFY(QFile::remove(path));

        writeStore(path, content);
        const Settings::StoreCheck check = Settings::checkStoreAtStart();
        // A damaged file is repaired in place, not moved away; setting aside is for files whose
        // reading fails altogether.
        QCOMPARE(check.setAside, QString());
        QCOMPARE(check.path, path);
        // Depends on the damage and not on the lost keys: garbage at the end costs no value but
        // must still be listed.
        QCOMPARE(check.leftOut.isEmpty(), !damaged);
        QCOMPARE(check.damagedCopy, damaged ? path + QStringLiteral(".damaged") : QString());
        QVERIFY(!check.damagedKept);
        QCOMPARE(check.writeProblem, QString());
        if (damaged) {
            // The file as it was, beside it and for its owner alone.
            QCOMPARE(fileContent(check.damagedCopy), content);
            // Qt reports the current user's access beside the owner's, so those two bits are
            // masked out. What remains must be the owner's read and write, with nothing for group
            // or others.
            QCOMPARE(QFileInfo(check.damagedCopy).permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
                     QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        } else {
            QCOMPARE(fileContent(path), content);
        }
        // Checks the file itself as Qt reads it; the block below checks what the program makes of
        // it, defaults for the lost keys included.
        QCOMPARE(storedValues(path), expectedValues);
        {
            const Settings settings;
            const QMetaObject *meta = settings.metaObject();
            for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i)
                QCOMPARE(meta->property(i).read(&settings), expectedProperties.value(QLatin1String(meta->property(i).name())));
        }
        // Told once: the next start finds a file that reads whole.
        const QByteArray kept = fileContent(path);
        const Settings::StoreCheck next = Settings::checkStoreAtStart();
        QVERIFY2(next.leftOut.isEmpty(), qPrintable(next.leftOut.join(QLatin1Char('\n'))));
        QCOMPARE(next.damagedCopy, QString());
        QCOMPARE(fileContent(path), kept);
    }

    // A read-only settings file stays as it is, content and mode, whoever runs the program (an
    // administrator too, whom the system would let replace it); the start names the problem. A
    // damaged one is copied all the same and left as it is.
    void readOnlyStoreIsLeftAsItIs_data()
    {
        QTest::addColumn<bool>("damaged");
        QTest::addColumn<bool>("otherAccount");
        QTest::newRow("read-only, this account") << false << false;
        QTest::newRow("read-only and damaged") << true << false;
        QTest::newRow("read-only, a start of another account") << false << true;
    }
    void readOnlyStoreIsLeftAsItIs()
    {
        QFETCH(bool, damaged);
        QFETCH(bool, otherAccount);
#ifdef Q_OS_UNIX
        // Changing a file's owner and starting a process under another account both need root, so
        // the row is skipped otherwise.
        if (otherAccount && geteuid() != 0)
            QSKIP("only an administrator's test starts another account");
#else
        if (otherAccount)
            QSKIP("Unix accounts only");
#endif
        const QString path = QSettings().fileName();
        QByteArray content = writtenStore();
        // Inserted at the same place as in the damage test, which is known to lie before the
        // Vehicule section.
        if (damaged)
            content.insert(400, garbage(300, false, 8));
        writeStore(path, content);
        const QFileDevice::Permissions readOnly = QFileDevice::ReadOwner | QFileDevice::ReadUser;
        // Group and others get read access too, so that the last check can show their access being
        // taken away while the file stays read-only.
        QVERIFY(QFile::setPermissions(path, readOnly | QFileDevice::ReadGroup | QFileDevice::ReadOther));
        if (!otherAccount) {
            const Settings::StoreCheck check = Settings::checkStoreAtStart();
            QCOMPARE(check.writeProblem, QStringLiteral("the file is read-only"));
            QCOMPARE(check.leftOut.isEmpty(), !damaged);
            // True when the damage could not be removed from the file itself. In the test above
            // the file is rewritten and this stays false; the copy is made in both cases.
            QCOMPARE(check.damagedKept, damaged);
            QCOMPARE(check.damagedCopy, damaged ? path + QStringLiteral(".damaged") : QString());
            Settings settings;
            settings.setForkSensorLength_MTB(settings.forkSensorLength_MTB() + 1);
            settings.writeSettings();
            // Saving may report failure or success, but a reported success is accepted only when
            // the bytes are still the old ones.
            QVERIFY(!settings.syncStore() || fileContent(path) == content);
        } else {
#ifdef Q_OS_UNIX
            // The folders open to the other account, the store its own.
            const uint nobody = 65534;
            // Goes from the store's folder up to the temporary folder itself, because the other
            // account must be able to enter each level to reach the file.
            for (QString folder = QFileInfo(path).absolutePath(); folder.startsWith(m_dir->path());
                 folder = QFileInfo(folder).absolutePath()) {
                // Qt's permission flags use one hex digit per class, in the order owner, user,
                // group, other. 0x7755 therefore means full access for the owner, and read and
                // enter for the rest.
                QVERIFY(QFile::setPermissions(folder, QFileDevice::Permissions(0x7755)));
                QCOMPARE(chown(QFile::encodeName(folder).constData(), nobody, nobody), 0);
                if (folder == m_dir->path())
                    break;
            }
            QCOMPARE(chown(QFile::encodeName(path).constData(), nobody, nobody), 0);
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir->path());
            // Tells the child which account to run under; the folder variable above leads it to
            // this store.
            env.insert(QStringLiteral("JOL_SETTINGS_START_UID"), QString::number(nobody));
            QProcess start;
            start.setProcessEnvironment(env);
            // With "--write" the child is asked to save as well, so the comparison at the end
            // covers an attempted write from the other account.
            start.start(QStringLiteral(JOL_SETTINGS_START), {QStringLiteral("--write")});
            QVERIFY(start.waitForStarted());
            start.write("go\n");
            QVERIFY(start.waitForFinished(120000));
            const QByteArray out = start.readAllStandardOutput();
            QCOMPARE(start.exitCode(), 0);
            // The line breaks on both sides make this match a whole output line and not part of a
            // longer reason.
            QVERIFY2(out.contains("\nproblem=the file is read-only\n"), out.constData());
#endif
        }
        QCOMPARE(fileContent(path), content);
        // Readable by the owner alone; the owner's bits are the file's.
        QCOMPARE(QFileInfo(path).permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser),
                 QFileDevice::ReadOwner);
    }

    // The settings hold the unit's password and the map's token: the file is readable by its
    // owner only, as the start finds it and as the settings are saved into it, and so is a
    // file set aside.
    void storeIsPrivateToItsOwner_data()
    {
        // Modes are written in octal as on the command line; the test converts them to Qt's flags
        // and back.
        QTest::addColumn<int>("mode"); // of the file before the start; 0: none
        QTest::addColumn<bool>("save");
        QTest::addColumn<int>("expected");
        QTest::newRow("readable by all") << 0644 << false << 0600;
        QTest::newRow("writable by the group") << 0664 << false << 0600;
        QTest::newRow("no file, then the settings saved") << 0 << true << 0600;
        QTest::newRow("readable by all, then saved") << 0644 << true << 0600;
        QTest::newRow("already private") << 0600 << true << 0600;
    }
    void storeIsPrivateToItsOwner()
    {
        QFETCH(int, mode);
        QFETCH(bool, save);
        QFETCH(int, expected);
        const QString path = QSettings().fileName();
        if (mode != 0) {
            writeStore(path, writtenStore());
            // Spreads the octal digits over Qt's hex digits, with the owner's digit used for the
            // user as well. For 0644 the owner gives 0x6000, the user 0x600, the group 0x40 and
            // others 0x4, together 0x6644.
            QVERIFY(QFile::setPermissions(path, QFileDevice::Permissions(((mode & 0700) << 6) | ((mode & 070) << 1)
                                                                         | (mode & 07) | ((mode & 0700) << 2))));
        }
        // Its result is not needed here: what counts is that the start tightens the mode, or in
        // the row without a file, what the later save creates.
        Settings::checkStoreAtStart();
        if (save) {
            Settings settings;
            settings.setDefaultApPassword(QStringLiteral("secret"));
            settings.writeSettings();
            // The mode has to hold after the file is really written, since a save may replace the
            // file with a new one.
            QVERIFY(settings.syncStore());
            QCOMPARE(QSettings().value(QStringLiteral("General/DefaultApPassword")).toString(), QStringLiteral("secret"));
        }
        QVERIFY(QFileInfo(path).isFile());
        const QFileDevice::Permissions permissions = QFileInfo(path).permissions();
        // Folds the flags back to octal. Any single right for the group or for others sets that
        // whole digit, so a leftover 0640 would show as 0670 and fail against 0600.
        const int got = (permissions & QFileDevice::ReadOwner ? 0400 : 0) | (permissions & QFileDevice::WriteOwner ? 0200 : 0)
                        | (permissions & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup) ? 070 : 0)
                        | (permissions & (QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther) ? 07 : 0);
        QCOMPARE(got, expected);
    }

    // Where the settings cannot be written, the start is told where and why.
    void unwritableStoreIsNamed_data()
    {
        // Each shape names what stands at the store's path before the check; an empty reason means
        // that the settings can be written.
        QTest::addColumn<QString>("shape");
        QTest::addColumn<QString>("reason");
        QTest::newRow("folder in its place") << "folder" << "it is a folder, not a file";
        QTest::newRow("read-only file") << "read-only" << "the file is read-only";
        QTest::newRow("writable file") << "file" << "";
        // A missing file in a writable folder is no problem, since saving can create it.
        QTest::newRow("no file yet") << "none" << "";
    }
    void unwritableStoreIsNamed()
    {
        QFETCH(QString, shape);
        QFETCH(QString, reason);
        const QString path = QSettings().fileName();
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        if (shape == QLatin1String("folder"))
            QVERIFY(QDir().mkpath(path));
        // The file is made first and its write permission removed after, because the store could
        // not be filled the other way round.
        if (shape == QLatin1String("read-only") || shape == QLatin1String("file"))
            store(QStringLiteral("Vehicule/Bike/ForkSensorLengthMTB"), 321);
        if (shape == QLatin1String("read-only"))
            QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
        QString named;
        // The path is filled in whether or not there is a problem, which the next line checks for
        // the writable rows too.
        QCOMPARE(Settings::storeWriteProblem(&named), reason);
        QCOMPARE(named, path);
        // A folder in the store's place is not a file to set aside.
        QCOMPARE(Settings::setAsideUnreadableStore(), QString());
        // The folder is still there after the call, and the other shapes did not turn into one.
        QCOMPARE(QFileInfo(path).isDir(), shape == QLatin1String("folder"));
    }

    // Repeated calls return the same object, and it has no parent, so no other QObject deletes it.
    void instanceIsUnique()
    {
        Settings *settings = Settings::instance();
        QVERIFY(settings);
        QCOMPARE(Settings::instance(), settings);
        QCOMPARE(settings->parent(), nullptr);
    }
};

// Supplies main() with an application object and runs the private slots in order of declaration.
// The .moc include after it is needed because the Q_OBJECT class is defined in this source file
// and not in a header.
QTEST_MAIN(TestSettings)
#include "tst_settings.moc"
