/*
 * Checks which chart flags a run's sensors raise. One test writes a small run file of each kind,
 * reads it through the real controller, catches the sensors the read reports and compares the
 * mapped flags with a recorded table. The other feeds the mapping hand-made sensor sets without
 * any file. Both turn the flags into one sorted string of names, so a missing flag and a surplus
 * one both show as a difference.
 */
#include "charts/chartflags.h"
#include "core/chartsvisibmgr.h"
#include "fuzz/fuzzrun.h"
#include "jolgen/jolgen.h"
#include "runfile/readfacts.h"
#include "runfile/runcontroller.h"
#include "runfile/runsensors.h"
#include "support/scriptedprompts.h"

#include <QHash>
#include <QMetaProperty>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// The chart flags every run kind raised when the decoders still wrote the flags themselves,
// recorded from the application, less the brakes and wheel speeds a kind does not convert (the
// bike loaders' starting set named brake 1 and wheel speed 1 for units that wire neither): a
// kind's decoder and the charts' mapping together must raise exactly these (names of
// ChartsVisibMgr's properties, sorted).
const QHash<QString, QString> &flagsOfKinds()
{
    // Built once, on the first call, and handed out by reference. The values are compared as whole
    // strings with what raisedFlags returns, so names must be in its sort order with single
    // spaces: capitals sort before small letters, which puts internalGPS before internalImu. A new
    // run kind needs a row here, or runKinds fails for it.
    static const QHash<QString, QString> table{
        {"calderun", "brake1 brake2 extImu1 extImu2 internalGPS internalImu leaningAngle pressure1 pressure2 speed1 susp1 susp2"},
        {"chr-v10", "internalGPS internalImu speed1"},
        {"chr-v11", "cyclingCadence cyclingPower heartRate internalGPS internalImu speed1"},
        {"pro-car", "internalGPS internalImu susp1 susp2 susp3 susp4"},
        {"pro-quad", "brake1 brake2 internalGPS internalImu susp1 susp2 susp3"},
        {"pro3-no-suspension", "brake1 brake2 cyclingCadence cyclingPower heartRate internalGPS internalImu speed1"},
        {"pro3", "cyclingCadence cyclingPower heartRate internalGPS internalImu speed1 susp1 susp2"},
        {"pro5-torvanesk", "brake1 cyclingCadence cyclingPower extAcc100g1 heartRate internalGPS internalImu speed1 susp1 susp2"},
        {"pro5", "brake1 cyclingCadence cyclingPower heartRate internalGPS internalImu speed1 susp1 susp2"},
        {"pro8-mx", "brake1 extAcc100g2 extAcc200g2 heartRate internalGPS internalImu speed1 speed2 susp1 susp2"},
        {"pro8", "brake1 brake2 cyclingCadence cyclingPower extAcc100g1 extAcc200g1 heartRate internalGPS internalImu speed1 steering1 susp1 susp2"},
        {"v2-car", "internalGPS internalImu susp1 susp2 susp3 susp4"},
        {"v2-mtb-fw20", "brake1 brake2 internalGPS internalImu speed1 susp1 susp2"},
        {"v2-mtb", "brake1 brake2 internalGPS internalImu leaningAngle speed1 susp1 susp2"},
        {"v2-mx", "brake1 brake2 internalGPS internalImu leaningAngle speed1 susp1 susp2"},
        {"v2-quad", "brake1 brake2 internalGPS internalImu susp1 susp2 susp3"},
        {"v3-2conn", "internalGPS internalImu susp1 susp2"},
        {"v3-car", "internalGPS internalImu susp1 susp2 susp3 susp4"},
        {"v3-dravo", "brake1 brake2 internalGPS internalImu speed1 susp1 susp2"},
        {"v3-fenna", "brake1 brake2 internalGPS internalImu speed1 susp1 susp2"},
        {"v3-glov", "extAcc100g1 extAcc100g2 extAcc100g3 internalGPS internalImu susp1 susp2"},
        {"v3-haltrive", "brake1 brake2 internalGPS internalImu speed1 susp1 susp2"},
        {"v3-holvirent", "brake1 brake2 extAcc100g1 extAcc100g2 extAcc100g3 internalGPS internalImu speed1 susp1 susp2"},
        {"v3-lite", "internalGPS internalImu speed1 susp1 susp2"},
        {"v3-melstar", "extAcc100g1 extAcc100g2 internalGPS internalImu speed1 susp1 susp2"},
        {"v3-mtb", "brake1 brake2 internalGPS internalImu speed1 susp1 susp2"},
        {"v3-mx", "brake1 brake2 internalGPS internalImu speed1 susp1 susp2"},
        {"v3-nolte", "extAcc100g1 extAcc100g2 extAcc100g3 internalGPS internalImu susp1 susp2"},
        {"v3-orlu", "extAcc100g1 extAcc100g2 extAcc100g3 internalGPS internalImu susp1 susp2"},
        {"v3-prante", "extAcc100g1 extAcc100g2 internalGPS internalImu speed1 susp1 susp2"},
        {"v3-qav", "extAcc100g1 extAcc100g2 extAcc100g3 internalGPS internalImu susp1 susp2"},
        {"v3-quad", "brake1 brake2 internalGPS internalImu susp1 susp2 susp3"},
        {"v3-quilmaret", "internalGPS internalImu speed1 steering1 susp1 susp2"},
        {"v3-tarnovik", "brake1 brake2 extAcc100g1 extAcc100g2 extAcc100g3 internalGPS internalImu speed1 susp1 susp2"},
        {"v3-torvanesk", "brake1 brake2 extAcc100g1 extAcc100g2 internalGPS internalImu speed1 speed2 susp1 susp2"},
        {"v3-vune", "extAcc100g1 extAcc100g2 internalGPS internalImu speed1 susp1 susp2"},
        {"v3-wexor", "extAcc100g1 extAcc100g2 internalGPS internalImu speed1 susp1 susp2"},
        {"v3-zindercap", "extAcc100g1 extAcc100g2 extAcc100g3 internalGPS internalImu susp1 susp2"},
    };
    return table;
}

// The names of the raised flags, sorted and space-separated.
QString raisedFlags(const ChartsVisibMgr::Flags &flags)
{
    // The static meta object gives the property names without creating a manager.
    const QMetaObject &meta = ChartsVisibMgr::staticMetaObject;
    QStringList names;
    for (int f = 0; f < ChartsVisibMgr::FlagCount; ++f) {
        // Flag f is looked up as the class's own property number f; propertyOffset skips the
        // inherited ones. A property inserted out of step with the flags would shift every name
        // after it.
        if (!flags[size_t(f)])
            continue;
        // The properties are declared in the order of the flags.
        names << QString::fromLatin1(meta.property(meta.propertyOffset() + f).name());
    }
    // Sorting makes the text independent of the order in which the flags are declared.
    names.sort();
    return names.join(QLatin1Char(' '));
}
} // namespace

// Lets QTest store RunSensors in a data column and QFETCH take it out; it has to stand outside any
// namespace and before that use.
Q_DECLARE_METATYPE(RunSensors)

class TestChartFlags : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private Q_SLOTS:
    // Runs before the other tests; if it fails, Qt Test does not run them, so runKinds can rely on
    // the directory for its files.
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // Every run kind the application opens, through its real decoder: the sensors the read
    // reports raise the same chart flags as before the decoders reported sensors.
    void runKinds_data()
    {
        QTest::addColumn<QString>("kind");
        for (const jolgen::KindInfo &info : jolgen::kinds()) {
            // Only the preset tells the container, so it is made here just to decide whether the
            // kind gets a row. Kinds marked hostile and those with an Open container get none.
            const jolgen::RunSpec spec = jolgen::preset(info.name);
            if (info.hostile || spec.container == jolgen::Container::Open)
                continue;
            QTest::newRow(qPrintable(info.name)) << info.name;
        }
    }
    void runKinds()
    {
        QFETCH(QString, kind);
        // Checked first because value() gives an empty string for an unknown kind, which would
        // make the failure at the end misleading.
        QVERIFY2(flagsOfKinds().contains(kind), "a run kind without recorded flags");
        jolgen::RunSpec spec = jolgen::preset(kind);
        // Every kind is written with the same short length, whatever its preset says.
        spec.samples = 600;
        QString error;
        // An empty path means the file was not written; error then holds the message shown.
        const QString path = jolgen::writeFixture(m_dir.path(), kind, spec, nullptr, &error);
        QVERIFY2(!path.isEmpty(), qPrintable(error));

        // Declared before the run, so it is destroyed after it.
        ScriptedPrompts prompts;
        fuzzsupport::ReadOnlyRun run;
        RunSensors sensors;
        int takenOver = 0;
        // Connected before the read starts, since the signal has to arrive by the time readRunFile
        // returns: its results are checked straight after.
        connect(run.controller(), &RunController::readTakenOver, this,
                [&](const ReadFacts &facts, bool showsRun) {
                    // Counted before the check below, because a failing QVERIFY in here leaves
                    // only this lambda. The sensors are then not copied and the test function
                    // itself goes on.
                    ++takenOver;
                    QVERIFY(showsRun);
                    sensors = facts.sensors;
                });
        QVERIFY(run.controller()->readRunFile(QUrl::fromLocalFile(path)));
        // Exactly one report: none would leave the sensors untouched, and a second would overwrite
        // the first.
        QCOMPARE(takenOver, 1);
        QVERIFY(sensors.known);
        QCOMPARE(raisedFlags(ChartFlags::forSensors(sensors)), flagsOfKinds().value(kind));
    }

    // The sets a decoder starts from, and each sensor alone: one sensor raises one flag, and
    // no two sensors the same one.
    void sensorSets_data()
    {
        QTest::addColumn<RunSensors>("sensors");
        QTest::addColumn<QString>("flags");
        QTest::newRow("ordinary start") << RunSensors::atRunStart(true)
                                        << QStringLiteral("brake1 internalGPS internalImu speed1 susp1 susp2");
        // With false the starting set raises nothing, so whatever flags such a run shows must come
        // from the sensors marked during its read.
        QTest::newRow("pro start") << RunSensors::atRunStart(false) << QString();
        QTest::newRow("none") << RunSensors() << QString();
        // In the order of the RunSensors::Sensor values, as the loop below pairs them by index:
        // sensor 0 is internalImu and sensor 6 is brake1.
        const QStringList names{
            "internalImu", "internalGPS", "susp1", "susp2", "susp3", "susp4", "brake1", "brake2", "brake3", "brake4",
            "speed1", "speed2", "speed3", "speed4", "steering1", "steering2", "steering3", "steering4", "extImu1",
            "extImu2", "extImu3", "extImu4", "pressure1", "pressure2", "pressure3", "pressure4", "extAcc100g1",
            "extAcc100g2", "extAcc100g3", "extAcc100g4", "extAcc100g5", "extAcc100g6", "extAcc100g7", "extAcc100g8",
            "extAcc200g1", "extAcc200g2", "extAcc200g3", "extAcc200g4", "extAcc200g5", "extAcc200g6", "extAcc200g7",
            "extAcc200g8", "leaningAngle", "heartRate", "cyclingPower", "cyclingCadence"};
        // Keeps names.at(s) within bounds, and stops a sensor added without a name here from going
        // untested.
        QCOMPARE(names.size(), int(RunSensors::SensorCount));
        for (int s = 0; s < RunSensors::SensorCount; ++s) {
            RunSensors one;
            // A read's report has known set, as runKinds demands, so the hand-made set gets it
            // too.
            one.known = true;
            one.mark(RunSensors::Sensor(s));
            QTest::newRow(qPrintable(QStringLiteral("sensor %1").arg(s))) << one << names.at(s);
        }
    }
    void sensorSets()
    {
        QFETCH(RunSensors, sensors);
        QFETCH(QString, flags);
        // The whole string is compared, so a sensor that raised a second flag would fail. As the
        // names listed are all different, two sensors sharing a flag would fail too.
        QCOMPARE(raisedFlags(ChartFlags::forSensors(sensors)), flags);
    }
};

QTEST_MAIN(TestChartFlags)
#include "tst_chartflags.moc"
