/*
 * Checks ColorPalette from outside, through its properties, signals, invokable resets and the
 * value it keeps in QSettings, against colours written down here. The helper functions turn a text
 * table into a hash of expected colours and build role lists in declaration order; the test slots
 * compare both with a palette object. Every slot, and every data row of a slot, starts from what
 * init() prepares: a new settings directory and cleared channel flags. Constructing a palette
 * already reads and writes the stored value, so a test about start-up must store its input first,
 * while loadRules() triggers the load itself.
 */
#include "core/chartsvisibmgr.h"
#include "charts/colorpalette.h"

#include <QJsonObject>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {
// Role defaults: main-run roles sharing a row, their default, their comparison role's default
// ("-" when there is none).
const char *const RoleDefaults = R"(
altitude #DDDDDD -
steepness #28AC71 -
leaningAngle #FF0000 -
susp1 #28AC71 #00FF66
susp2 #EEEEEE #808080
susp3 #FFB52E #FF7B19
susp4 #A32EFF #DF00FF
brake1 #FFF200 #66E307
brake2 #FF0000 #D809EB
gpsSpeed #A8F5FD #00EDE5
speedSensor1 #00BFFF #C5E5F0
speedSensor2 #FFFF00 #FF0000
internalAccTotal,external1AccTotal,external2AccTotal #FFAA00 #0000FF
internalAccX,external1AccX,external2AccX #FFF600 #EE00FF
internalAccY,external1AccY,external2AccY #FFAA00 #1E90FF
internalAccZ,external1AccZ,external2AccZ #CB3234 #00FF00
internalGyroX,external1GyroX,external2GyroX #FFF600 #FF1493
internalGyroY,external1GyroY,external2GyroY #FFAA00 #8A2BE2
internalGyroZ,external1GyroZ,external2GyroZ #CB3234 #ADFF2F
externalAcc1_100g #FFF600 #BA55D3
externalAcc1_200g #FF66CC #FF6347
externalAcc2_100g #FFAA00 #20B2AA
externalAcc2_200g #FF7F50 #00FA9A
externalAcc3_100g #CB3234 #4169E1
externalAcc3_200g #9ACD32 #6495ED
externalAcc4_100g #00FF66 #EE00FF
externalAcc4_200g #7FFFD4 #DDA0DD
externalAcc5_100g #C36DC8 #00FF00
externalAcc5_200g #6A8CFF #F4A460
externalAcc6_100g #FFFFFF #0000FF
externalAcc6_200g #D2A679 #48D1CC
externalAcc7_100g #00BFFF #FF69B4
externalAcc7_200g #B0B000 #CD853F
externalAcc8_100g #CCCCCC #7CFC00
externalAcc8_200g #E0B0FF #9932CC
steeringPos1 #FFAA00 #F08080
steeringVelo1 #FFF600 #CB3234
pressure1 #A8F5FD #FFF600
pressure2 #00BFFF #0000FF
heartRate #DA535B #FFF600
cyclingPower #FDB92C #FFF600
cyclingCadence #C36DC8 #FFF600
)";

// Parses RoleDefaults into one entry per role. A row such as
// "internalAccX,external1AccX,external2AccX #FFF600 #EE00FF" yields six entries: three roles with
// #FFF600 and their three comp_ roles with #EE00FF. The whole table gives 109.
QHash<QString, QColor> expectedDefaults()
{
    QHash<QString, QColor> defaults;
    // The raw string starts and ends with a line break; skipping empty parts drops the blank
    // pieces, which would otherwise have no cells to index.
    for (const QString &line : QString::fromLatin1(RoleDefaults).split('\n', Qt::SkipEmptyParts)) {
        // Cells are separated by exactly one space. A row needs all three cells, since cells[2] is
        // read without a size check; that is why rows without a comparison colour carry a dash.
        const QStringList cells = line.split(' ');
        for (const QString &role : cells[0].split(',')) {
            defaults.insert(role, QColor(cells[1]));
            if (cells[2] != QLatin1String("-"))
                defaults.insert(QStringLiteral("comp_") + role, QColor(cells[2]));
        }
    }
    return defaults;
}

// Lists the 53 main-run roles that have a comparison role: 9 base channels, 3 x 7 IMU axes, 2 x 8
// external accelerometers and 7 further channels. The order matters, because propertiesInOrder()
// compares it with the palette's declarations.
QStringList mainRoles()
{
    QStringList roles = {"susp1", "susp2", "susp3", "susp4", "brake1", "brake2", "gpsSpeed", "speedSensor1",
                         "speedSensor2"};
    for (const QString &imu : QStringList{"internal", "external1", "external2"})
        for (const QString &axis : QStringList{"AccTotal", "AccX", "AccY", "AccZ", "GyroX", "GyroY", "GyroZ"})
            roles << imu + axis;
    // The range is the outer loop, so all eight 100g roles come before the first 200g role.
    // RoleDefaults interleaves the two ranges, which does no harm there because it ends up in a
    // hash.
    for (const QString &range : QStringList{"100g", "200g"})
        for (int i = 1; i <= 8; ++i)
            roles << QStringLiteral("externalAcc%1_%2").arg(i).arg(range);
    roles << QStringList{"steeringPos1", "steeringVelo1", "pressure1", "pressure2", "heartRate", "cyclingPower",
                         "cyclingCadence"};
    return roles;
}

// Puts each comparison role directly behind its main role: {"susp1", "susp2"} becomes susp1,
// comp_susp1, susp2, comp_susp2.
QStringList withComp(const QStringList &roles)
{
    QStringList all;
    for (const QString &role : roles)
        all << role << QStringLiteral("comp_") + role;
    return all;
}

// Full role sequence of the palette. The first three roles have no comparison role and so stay
// outside withComp(), giving 3 + 2 x 53 = 109.
QStringList roleOrder()
{
    return QStringList{"altitude", "steepness", "leaningAngle"} + withComp(mainRoles());
}

// Roles that are saved and reset whatever the channel flags say: 3 + 2 x 16 = 35. The internal IMU
// belongs here, the external ones do not.
QStringList baseRoles()
{
    QStringList roles = {"altitude", "steepness", "leaningAngle"};
    roles += withComp({"susp1", "susp2", "susp3", "susp4", "brake1", "brake2", "gpsSpeed", "speedSensor1",
                       "speedSensor2", "internalAccTotal", "internalAccX", "internalAccY", "internalAccZ",
                       "internalGyroX", "internalGyroY", "internalGyroZ"});
    return roles;
}

// Builds the 14 roles of one external IMU, seven axes and their comparison roles. The number
// becomes part of the name, so imuRoles(2) starts with external2AccTotal.
QStringList imuRoles(int imu)
{
    QStringList roles;
    for (const QString &axis : QStringList{"AccTotal", "AccX", "AccY", "AccZ", "GyroX", "GyroY", "GyroZ"})
        roles << QStringLiteral("external%1%2").arg(imu).arg(axis);
    return withComp(roles);
}

const QStringList PressureRoles = withComp({"pressure1", "pressure2"});
const QStringList SteeringRoles = withComp({"steeringPos1", "steeringVelo1"});
const QStringList UnpersistedRoles = withComp({"heartRate", "cyclingPower", "cyclingCadence"});

// Unlike the other optional groups these 32 roles are restored by resetPalette() without any flag,
// yet saved only for accelerometers whose flag is set; save_data() and reset_data() use them
// accordingly.
QStringList extAccRoles()
{
    QStringList roles;
    for (const QString &range : QStringList{"100g", "200g"})
        for (int i = 1; i <= 8; ++i)
            roles << QStringLiteral("externalAcc%1_%2").arg(i).arg(range);
    return withComp(roles);
}

// Reads by name through the meta-object, so one loop can cover every role. A misspelt name gives
// an invalid QColor and no error, which then shows up as a failed comparison.
QColor colorOf(const QObject *palette, const QString &property)
{
    return palette->property(qPrintable(property)).value<QColor>();
}

// Builds a new QSettings for the read, so the path set by init() applies. A missing key gives an
// empty object too; a test that must tell the two apart has to look at the QVariant itself.
QJsonObject storedPalette()
{
    return QSettings().value(QStringLiteral("General/ColorPalette")).toJsonObject();
}

// Takes any QVariant, so that a test can also store something that is not a JSON object.
void storePalette(const QVariant &value)
{
    QSettings().setValue(QStringLiteral("General/ColorPalette"), value);
}

// Opaque and equal to no role default, so a role that was left alone can be told from one that was
// put back. It is stored as "#123456".
const QColor Other(0x12, 0x34, 0x56);
} // namespace

// QtTest finds the private slots through the meta-object and runs them by name: a slot ending in
// _data supplies the rows for the slot of the same name without the suffix.
class TestColorPalette : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;

private Q_SLOTS:
    // Runs once, before the first init(). A default-constructed QSettings takes its location from
    // these two names, so they have to be set before any test touches the settings.
    void initTestCase()
    {
        QCoreApplication::setOrganizationName(QStringLiteral("JOL-Tech"));
        QCoreApplication::setApplicationName(QStringLiteral("JOL-Telemetry"));
        QStandardPaths::setTestModeEnabled(true);
    }

    void init()
    {
        // The new directory exists before the assignment releases the previous one, whose
        // destructor then removes it with the settings of the test before.
        m_dir = std::make_unique<QTemporaryDir>();
        // setPath() does not affect QSettings objects that already exist, so it must come before
        // the test body builds a palette or calls a storage helper.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir->path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_dir->path());
        // Every optional channel absent unless a test sets its flag.
        ChartsVisibMgr::instance()->resetForRun(false);
    }

    // Pins the meta-object interface that QML sees: names and order of the properties, their
    // access, their notify signals and the order of the signals. Adding, removing or moving a
    // property in ColorPalette needs the same change here.
    void propertiesInOrder()
    {
        ColorPalette palette;
        const QMetaObject *meta = palette.metaObject();
        QStringList names;
        // Starting at propertyOffset() leaves out what QObject itself declares, such as
        // objectName.
        for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i)
            names << QString::fromLatin1(meta->property(i).name());
        QStringList expected = {"background", "secondBackground", "contentBackground", "accent", "grey",
                                "foreground", "none", "mediumWarning", "warning", "mapItemBorder", "lapStart",
                                "lapSplits", "lapEnd", "mainGPSroute"};
        // Each role is followed at once by its translucent twin with the suffix _t.
        for (const QString &role : roleOrder())
            expected << role << role + "_t";
        expected << QStringList{"scattered", "compScattered", "origin", "redOrigin", "bestFitLine", "bestFitLine2",
                                "selecMain", "selecFork", "selecShock", "selecFBrake", "selecRBrake",
                                "interIndicator", "interSelection", "interPreviewSelection", "compSelection",
                                "splitIndicator", "lapIndicator", "run1", "run1_t", "run2", "run2_t",
                                "compDeltaPos", "compDeltaNeg", "compDragTime", "tuneOk", "tuneMedium", "tuneHigh",
                                "paletteUnsaved"};
        // The two sizes guard the expected lists themselves: 14 leading constants, 109 roles with
        // their twins (218) and 28 trailing entries make 260.
        QCOMPARE(roleOrder().size(), 109);
        QCOMPARE(expected.size(), 260);
        QCOMPARE(names, expected);

        for (const QString &role : roleOrder()) {
            // An unknown name gives index -1 and an invalid QMetaProperty, which is not writable,
            // so the check on the next line fails instead of crashing.
            const QMetaProperty main = meta->property(meta->indexOfProperty(qPrintable(role)));
            QVERIFY(main.isWritable());
            QCOMPARE(main.notifySignal().name(), (role + "Changed").toLatin1());
            const QMetaProperty twin = meta->property(meta->indexOfProperty(qPrintable(role + "_t")));
            // A twin can only be read. Its colour follows from the main role, but it has a notify
            // signal of its own so that bindings to it update as well.
            QVERIFY(!twin.isWritable());
            QCOMPARE(twin.notifySignal().name(), (role + "_tChanged").toLatin1());
            // indexOfMethod() needs the full signature with parentheses, whereas invokeMethod() in
            // perRoleResets() takes the bare name.
            QVERIFY(meta->indexOfMethod(qPrintable(role + "_clrReset()")) >= 0);
        }
        QVERIFY(meta->property(meta->indexOfProperty("paletteUnsaved")).isConstant());
        QVERIFY(meta->property(meta->indexOfProperty("accent")).isConstant());

        QStringList signalNames;
        for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
            // The method range also holds slots and invokable methods, such as the per-role
            // resets, so only entries of signal type are collected.
            if (meta->method(i).methodType() == QMetaMethod::Signal)
                signalNames << QString::fromLatin1(meta->method(i).name());
        }
        QStringList expectedSignals;
        for (const QString &role : roleOrder())
            expectedSignals << role + "Changed" << role + "_tChanged";
        expectedSignals << "customUpdate";
        QCOMPARE(signalNames, expectedSignals);
    }

    void constants_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QColor>("color");
        // Fixed colours, including those with an alpha of their own. The twins of run1 and run2
        // use alpha 0x99 (153), not the 150 of the role twins, so they cannot be derived by the
        // same rule.
        const QList<QPair<const char *, QColor>> rows = {
            {"background", QColor("#061218")}, {"secondBackground", QColor("#15242C")},
            {"contentBackground", QColor("#27323D")}, {"accent", QColor("#28AC71")}, {"grey", QColor("#4A474B")},
            {"foreground", QColor("#FFFFFF")}, {"none", QColor(Qt::transparent)},
            {"mediumWarning", QColor("#FA6400")}, {"warning", QColor("#C0392B")},
            {"mapItemBorder", QColor("#FFFFFF")}, {"lapStart", QColor(Qt::red)}, {"lapSplits", QColor(Qt::yellow)},
            {"lapEnd", QColor(Qt::blue)}, {"mainGPSroute", QColor("#DDDDDD")}, {"scattered", QColor("#CCCCCC")},
            {"compScattered", QColor("#FFFFFF")}, {"origin", QColor(Qt::white)}, {"redOrigin", QColor(Qt::red)},
            {"bestFitLine", QColor("#FFFF00")}, {"bestFitLine2", QColor("#FFA500")}, {"selecMain", QColor("#FFFF00")},
            {"selecFork", QColor("#00FF66")}, {"selecShock", QColor("#FFFFFF")},
            {"selecFBrake", QColor::fromRgb(0xFF, 0xF2, 0x00, 0x75)},
            {"selecRBrake", QColor::fromRgb(0xFF, 0x00, 0x00, 0x75)},
            {"interIndicator", QColor::fromRgb(0xFE, 0x00, 0x00, 0xBB)},
            {"interSelection", QColor::fromRgb(0x00, 0xB5, 0x7F, 0x55)},
            {"interPreviewSelection", QColor::fromRgb(0xC0, 0x39, 0x2B, 0x55)},
            {"compSelection", QColor::fromRgb(0x00, 0xBF, 0xFF, 0x55)}, {"splitIndicator", QColor(Qt::yellow)},
            {"lapIndicator", QColor("#BBBBBB")}, {"run1", QColor("#FFFF00")},
            {"run1_t", QColor::fromRgb(0xFF, 0xFF, 0x00, 0x99)}, {"run2", QColor("#FFA500")},
            {"run2_t", QColor::fromRgb(0xFF, 0xA5, 0x00, 0x99)}, {"compDeltaPos", QColor("#FF0000")},
            {"compDeltaNeg", QColor("#28AC71")}, {"compDragTime", QColor("#00BFFF")}, {"tuneOk", QColor("#00B57F")},
            {"tuneMedium", QColor("#FA6400")}, {"tuneHigh", QColor("#FF0000")}};
        // 260 properties less 218 for roles and twins less the boolean paletteUnsaved leaves 41,
        // so a constant added to the property list but not to these rows is noticed.
        QCOMPARE(rows.size(), 41);
        for (const auto &row : rows)
            QTest::newRow(row.first) << QString::fromLatin1(row.first) << row.second;
    }
    void constants()
    {
        QFETCH(QString, name);
        QFETCH(QColor, color);
        ColorPalette palette;
        QCOMPARE(colorOf(&palette, name), color);
        QCOMPARE(colorOf(&palette, name).alpha(), color.alpha());
    }

    void roleDefaults_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QColor>("color");
        const QHash<QString, QColor> defaults = expectedDefaults();
        // A duplicate role in the table would overwrite its earlier entry and lower this count.
        QCOMPARE(defaults.size(), 109);
        for (const QString &role : roleOrder())
            QTest::newRow(qPrintable(role)) << role << defaults.value(role);
    }
    // First start: no stored palette.
    void roleDefaults()
    {
        QFETCH(QString, role);
        QFETCH(QColor, color);
        // defaults.value() returns an invalid colour for a role absent from the table; without
        // this check the mismatch would look like a palette error.
        QVERIFY(color.isValid());
        ColorPalette palette;
        QCOMPARE(colorOf(&palette, role), color);
        QCOMPARE(colorOf(&palette, role).alpha(), 255);
        QColor twin = color;
        // The twin is the same colour at alpha 150, while the role itself is fully opaque.
        twin.setAlpha(150);
        QCOMPARE(colorOf(&palette, role + "_t"), twin);
        QVERIFY(!palette.paletteUnsaved());
    }

    // One chart draws the external accelerometers of both ranges: no two of their series share
    // a colour.
    void externalAccelerometerColoursDistinct()
    {
        ColorPalette palette;
        QStringList seen;
        for (const QString &range : QStringList{"100g", "200g"}) {
            for (int i = 1; i <= 8; ++i) {
                const QString role = QStringLiteral("externalAcc%1_%2").arg(i).arg(range);
                // name() gives #rrggbb without alpha, so two series differing only in transparency
                // would count as equal.
                const QString colour = colorOf(&palette, role).name();
                QVERIFY2(!seen.contains(colour), qPrintable(role + " repeats " + colour));
                seen << colour;
            }
        }
    }

    // The comparison run's series of one chart, each with a colour of its own, none of them
    // the colour of a main-run series the chart draws beside it.
    void comparisonSeriesColoursDistinct_data()
    {
        QTest::addColumn<QStringList>("roles");
        QTest::addColumn<QStringList>("mainRoles");
        QStringList acc100, acc200, compAcc;
        for (int i = 1; i <= 8; ++i) {
            acc100 << QStringLiteral("externalAcc%1_100g").arg(i);
            acc200 << QStringLiteral("externalAcc%1_200g").arg(i);
        }
        for (const QString &role : acc100 + acc200)
            compAcc << QStringLiteral("comp_") + role;
        QTest::newRow("external accelerometers of both ranges") << compAcc << (acc100 + acc200);
        const QStringList channels{"susp1", "susp2", "speedSensor1", "speedSensor2", "gpsSpeed",
                                   "internalAccTotal", "internalAccX", "internalAccY", "internalAccZ",
                                   "internalGyroX", "internalGyroY", "internalGyroZ", "externalAcc1_100g",
                                   "externalAcc2_100g", "externalAcc3_100g", "steeringPos1"};
        QStringList compChannels;
        for (const QString &role : channels)
            compChannels << QStringLiteral("comp_") + role;
        // The main run's brakes are drawn as translucent areas, the comparison's as lines.
        compChannels << "comp_brake1" << "comp_brake2";
        QTest::newRow("comparison channels over distance") << compChannels
                                                           << (channels + QStringList{"brake1_t", "brake2_t"});
        for (const QString &family : {QStringLiteral("internal"), QStringLiteral("external1"),
                                      QStringLiteral("external2")}) {
            QStringList imu, mainImu;
            for (const QString &axis : {QStringLiteral("AccTotal"), QStringLiteral("AccX"), QStringLiteral("AccY"),
                                        QStringLiteral("AccZ"), QStringLiteral("GyroX"), QStringLiteral("GyroY"),
                                        QStringLiteral("GyroZ")}) {
                imu << QStringLiteral("comp_") + family + axis;
                mainImu << family + axis;
            }
            QTest::newRow(qPrintable(family + " IMU of both runs")) << imu << mainImu;
        }
    }
    void comparisonSeriesColoursDistinct()
    {
        // QFETCH declares local variables, so mainRoles below is the column of this row and hides
        // the function of that name.
        QFETCH(QStringList, roles);
        QFETCH(QStringList, mainRoles);
        ColorPalette palette;
        // The key includes alpha, which lets an opaque line share its hue with a translucent area:
        // comp_speedSensor2 is #FF0000 at 255 and brake2_t is #FF0000 at 150, and these count as
        // different.
        QHash<QRgb, QString> used;
        for (const QString &role : mainRoles)
            used.insert(colorOf(&palette, role).rgba(), role);
        QHash<QRgb, QString> compUsed;
        for (const QString &role : roles) {
            const QColor colour = colorOf(&palette, role);
            QVERIFY2(colour.isValid(), qPrintable(role));
            QVERIFY2(!compUsed.contains(colour.rgba()),
                     qPrintable(role + " repeats " + compUsed.value(colour.rgba()) + "'s " + colour.name()));
            QVERIFY2(!used.contains(colour.rgba()),
                     qPrintable(role + " repeats " + used.value(colour.rgba()) + "'s " + colour.name()));
            compUsed.insert(colour.rgba(), role);
        }
    }

    void firstStartStoresEmptyObject()
    {
        QVERIFY(!QSettings().contains(QStringLiteral("General/ColorPalette")));
        ColorPalette palette;
        QVERIFY(!palette.paletteUnsaved());
        const QVariant stored = QSettings().value(QStringLiteral("General/ColorPalette"));
        // Validity is what proves that the key was written, because toJsonObject() on an absent
        // value would be empty as well.
        QVERIFY(stored.isValid());
        QVERIFY(stored.toJsonObject().isEmpty());
    }

    void setterRule()
    {
        ColorPalette palette;
        // One list shared by both handlers records the order in which the signals arrive, which
        // two separate spies could not show.
        QStringList order;
        connect(&palette, &ColorPalette::susp1Changed, this, [&] { order << "susp1"; });
        connect(&palette, &ColorPalette::susp1_tChanged, this, [&] { order << "susp1_t"; });
        // Three writes that must have no effect: the current colour, an invalid colour and a text
        // that QColor cannot parse. None may emit a signal, raise the unsaved flag or alter the
        // colour.
        palette.setSusp1(palette.susp1());
        palette.setSusp1(QColor());
        palette.setSusp1(QColor(QStringLiteral("not a colour")));
        QVERIFY(order.isEmpty());
        QVERIFY(!palette.paletteUnsaved());
        QCOMPARE(palette.susp1(), QColor("#28AC71"));

        palette.setSusp1(Other);
        // The main role is announced before its twin, and each exactly once.
        QCOMPARE(order, (QStringList{"susp1", "susp1_t"}));
        QVERIFY(palette.paletteUnsaved());
        QCOMPARE(palette.susp1(), Other);
        // QML writes go through the same accessor.
        QVERIFY(palette.setProperty("comp_susp2", QColor(Qt::cyan)));
        QCOMPARE(palette.comp_susp2(), QColor(Qt::cyan));
        QCOMPARE(palette.comp_susp2_t(), QColor::fromRgb(0, 255, 255, 150));
    }

    // A translucent colour is kept as given in memory, but the twin ignores that alpha and the
    // stored text has no room for it, so a save followed by a load turns 128 into 255.
    void twinAlphaAndSaveDropsAlpha()
    {
        ColorPalette palette;
        QColor halfSeen = Other;
        halfSeen.setAlpha(128);
        palette.setSusp1(halfSeen);
        QCOMPARE(palette.susp1().alpha(), 128);
        QCOMPARE(palette.susp1_t().alpha(), 150);
        // rgb() leaves alpha out, so this compares the hue alone; the alpha was checked one line
        // earlier.
        QCOMPARE(palette.susp1_t().rgb(), Other.rgb());
        palette.saveCurrentPalette();
        QCOMPARE(storedPalette().value("susp1").toString(), QStringLiteral("#123456"));
        palette.loadPalette();
        QCOMPARE(palette.susp1(), Other);
        QCOMPARE(palette.susp1().alpha(), 255);
    }

    void storedColourLoads()
    {
        // Must happen before the palette is built, since its constructor performs the load.
        storePalette(QJsonObject{{"susp1", "#ff8000"}});
        ColorPalette palette;
        QCOMPARE(palette.susp1(), QColor(255, 128, 0));
        QCOMPARE(palette.susp1_t(), QColor(255, 128, 0, 150));
        // Loading a colour that differs from the default raises the flag too, so after start-up it
        // does not mean that the user has edited something.
        QVERIFY(palette.paletteUnsaved());
        // The stored object is written back as it was read.
        QCOMPARE(storedPalette(), (QJsonObject{{"susp1", "#ff8000"}}));
    }

    // Covers the per-role outcomes of a load. The roles start out as Other, so "kept" and "set to
    // the default" give different results: susp2 goes from #123456 back to #EEEEEE, while susp1
    // stays at #123456.
    void loadRules()
    {
        ColorPalette palette;
        palette.setSusp2(Other);
        palette.setSusp3(Other);
        palette.setHeartRate(Other);
        storePalette(QJsonObject{{"susp1", "no colour"}, {"susp3", 42}, {"heartRate", "#000000"},
                                 {"comp_susp1", "red"}});
        palette.setSusp1(Other);
        // Created just before the load, so a count of zero shows that loading does not emit
        // customUpdate, in contrast to saving.
        QSignalSpy customUpdate(&palette, &ColorPalette::customUpdate);
        palette.loadPalette();
        QCOMPARE(palette.susp1(), Other);                // not a colour name: unchanged
        QCOMPARE(palette.susp2(), QColor("#EEEEEE"));    // missing member: default
        QCOMPARE(palette.susp3(), QColor("#FFB52E"));    // not a string: default
        QCOMPARE(palette.comp_susp1(), QColor(Qt::red)); // any colour name
        QCOMPARE(palette.heartRate(), Other);            // never loaded
        QCOMPARE(customUpdate.count(), 0);
    }

    void storedValueNotAnObject()
    {
        // The text is a valid colour, but at the top level only an object counts, so the palette
        // keeps its defaults and the unsaved flag stays down.
        storePalette(QStringLiteral("#ffffff"));
        ColorPalette palette;
        QCOMPARE(palette.susp1(), QColor("#28AC71"));
        QVERIFY(!palette.paletteUnsaved());
        QVERIFY(storedPalette().isEmpty());
    }

    void save_data()
    {
        // Flags travel as plain integers, and save() casts them back to the enum. The second
        // column holds only the keys expected beyond baseRoles().
        QTest::addColumn<QList<int>>("flags");
        QTest::addColumn<QStringList>("extra");
        using V = ChartsVisibMgr;
        QTest::newRow("no optional channel") << QList<int>{} << QStringList{};
        QTest::newRow("100g accelerometer 3") << QList<int>{V::ExtAcc100g3}
                                              << QStringList{"externalAcc3_100g", "comp_externalAcc3_100g"};
        QTest::newRow("200g accelerometer 8") << QList<int>{V::ExtAcc200g8}
                                              << QStringList{"externalAcc8_200g", "comp_externalAcc8_200g"};
        // Pressure2 has no effect by itself; Pressure1 decides for both pressure roles and their
        // comparison roles. Steering works the same way, with Steering1 covering position and
        // velocity.
        QTest::newRow("pressure 2 alone") << QList<int>{V::Pressure2} << QStringList{};
        QTest::newRow("pressure 1") << QList<int>{V::Pressure1} << PressureRoles;
        QTest::newRow("steering 1") << QList<int>{V::Steering1} << SteeringRoles;
        QTest::newRow("steering 2 alone") << QList<int>{V::Steering2} << QStringList{};
        QTest::newRow("external IMU 1") << QList<int>{V::ExtImu1} << imuRoles(1);
        QTest::newRow("external IMU 2") << QList<int>{V::ExtImu2} << imuRoles(2);
        // Even with their flags set, these three channels add no keys to the stored object.
        QTest::newRow("heart rate") << QList<int>{V::HeartRate, V::CyclingPower, V::CyclingCadence} << QStringList{};
    }
    void save()
    {
        QFETCH(QList<int>, flags);
        QFETCH(QStringList, extra);
        for (int flag : flags)
            ChartsVisibMgr::instance()->setFlag(ChartsVisibMgr::Flag(flag), true);
        ColorPalette palette;
        palette.setBrake1(Other);
        QVERIFY(palette.paletteUnsaved());
        QSignalSpy customUpdate(&palette, &ColorPalette::customUpdate);
        palette.saveCurrentPalette();
        QCOMPARE(customUpdate.count(), 1);
        QVERIFY(!palette.paletteUnsaved());

        const QJsonObject stored = storedPalette();
        QStringList expected = baseRoles() + extra;
        // QJsonObject::keys() returns the keys sorted, so the expected list must be sorted before
        // the comparison.
        expected.sort();
        QCOMPARE(stored.keys(), expected);
        QCOMPARE(stored.value("brake1").toString(), QStringLiteral("#123456"));
        // The stored text comes out in lower case, as QColor::name() writes it, although the
        // default is spelt #28AC71 in the table.
        QCOMPARE(stored.value("susp1").toString(), QStringLiteral("#28ac71"));
        for (const QString &role : expected)
            QCOMPARE(stored.value(role).toString(), colorOf(&palette, role).name());
    }

    // Saving announces itself even when no colour has changed, so listeners of customUpdate must
    // cope with repeated signals.
    void saveAlwaysAnnounces()
    {
        ColorPalette palette;
        QSignalSpy customUpdate(&palette, &ColorPalette::customUpdate);
        palette.saveCurrentPalette();
        palette.saveCurrentPalette();
        QCOMPARE(customUpdate.count(), 2);
        QCOMPARE(storedPalette().size(), 35);
    }

    void reset_data()
    {
        QTest::addColumn<QList<int>>("flags");
        QTest::addColumn<QStringList>("restored");
        using V = ChartsVisibMgr;
        // 35 base roles and 32 external accelerometer roles are restored without any flag. With
        // none set, the other 42 of the 109 keep their colour.
        const QStringList always = baseRoles() + extAccRoles();
        QTest::newRow("no optional channel") << QList<int>{} << always;
        QTest::newRow("pressure 1") << QList<int>{V::Pressure1} << always + PressureRoles;
        QTest::newRow("pressure 2 alone") << QList<int>{V::Pressure2} << always;
        QTest::newRow("steering 1") << QList<int>{V::Steering1} << always + SteeringRoles;
        QTest::newRow("external IMU 1") << QList<int>{V::ExtImu1} << always + imuRoles(1);
        QTest::newRow("external IMU 2") << QList<int>{V::ExtImu2} << always + imuRoles(2);
    }
    void reset()
    {
        QFETCH(QList<int>, flags);
        QFETCH(QStringList, restored);
        for (int flag : flags)
            ChartsVisibMgr::instance()->setFlag(ChartsVisibMgr::Flag(flag), true);
        ColorPalette palette;
        for (const QString &role : roleOrder())
            QVERIFY(palette.setProperty(qPrintable(role), Other));
        // Saving clears the unsaved flag, so the true value checked later can only come from
        // resetPalette(). The spy is created afterwards because the save emits customUpdate
        // itself.
        palette.saveCurrentPalette();
        QSignalSpy customUpdate(&palette, &ColorPalette::customUpdate);
        palette.resetPalette();
        const QHash<QString, QColor> defaults = expectedDefaults();
        for (const QString &role : roleOrder())
            QCOMPARE(colorOf(&palette, role), restored.contains(role) ? defaults.value(role) : Other);
        QVERIFY(palette.paletteUnsaved());
        QCOMPARE(customUpdate.count(), 0);
        QVERIFY(!restored.contains("heartRate"));
        // Nothing was written: the stored palette still holds the saved colours.
        QCOMPARE(storedPalette().value("susp1").toString(), QStringLiteral("#123456"));
    }

    // Putting back a default that is already in place is not a change, so the reset leaves the
    // unsaved flag down.
    void resetWithNothingChangedKeepsSaved()
    {
        ColorPalette palette;
        palette.resetPalette();
        QVERIFY(!palette.paletteUnsaved());
    }

    // No channel flag is set here, yet every role goes back to its default: the single resets do
    // not depend on the flags that limit resetPalette().
    void perRoleResets()
    {
        ColorPalette palette;
        for (const QString &role : roleOrder())
            QVERIFY(palette.setProperty(qPrintable(role), Other));
        const QHash<QString, QColor> defaults = expectedDefaults();
        for (const QString &role : roleOrder()) {
            // invokeMethod() returns false when there is no such method, so a role without a reset
            // fails here and not in the colour comparison.
            QVERIFY(QMetaObject::invokeMethod(&palette, qPrintable(role + "_clrReset")));
            QCOMPARE(colorOf(&palette, role), defaults.value(role));
        }
        // Spelt out because resetPalette() leaves heartRate alone; its own reset is what brings
        // the default back.
        QCOMPARE(palette.heartRate(), QColor("#DA535B"));
    }

    void instanceIsUnique()
    {
        ColorPalette *palette = ColorPalette::instance();
        QCOMPARE(ColorPalette::instance(), palette);
        // Without a parent, no QObject tree deletes the shared palette.
        QCOMPARE(palette->parent(), nullptr);
    }
};

// Supplies main(), which creates the application object and runs the slots. The generated moc code
// is included after it because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_MAIN(TestColorPalette)
#include "tst_colorpalette.moc"
