#include "charts/chartflags.h"
#include "core/chartsvisibmgr.h"
#include "core/cppuilogic.h"
#include "core/filenames.h"
#include "core/seriesallocator.h"
#include "app/jol.h"
#include "jolgen/jolgen.h"
#include "runfile/headerdatamanager.h"
#include "run/run.h"
#include "runfile/runcontroller.h"
#include "runfile/runread.h"
#include "run/rundata.h"
#include "runfile/runheader.h"
#include "runfile/runinformations.h"
#include "runfile/runmode_bike.h"
#include "runfile/runmodebase.h"
#include "runfile/runstream.h"
#include "support/appfixture.h"
#include "support/busypool.h"
#include "support/readends.h"
#include "support/scriptedprompts.h"
#include "support/queuedspy.h"

#include <QBuffer>
#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QtTest>

#include <sys/stat.h>

using namespace jolgen;
using C = RunController;

namespace {
const QString ReadError = QStringLiteral(
    "Error while reading the run, please contact your administrator for further informations.\nError code : ");

// Store channel a generated field lands in, for a V2 bike record.
int v2Channel(const QString &name, bool *ok)
{
    static const QHash<QString, int> map{
        {"time", C::Time},         {"susp1", C::Suspension1}, {"susp2", C::Suspension1 + 1},
        {"accX", C::AccX},         {"accY", C::AccY},         {"accZ", C::AccZ},
        {"gyroX", C::GyroX},       {"gyroY", C::GyroY},       {"gyroZ", C::GyroZ},
        {"brake1", C::Brake1},     {"brake2", C::Brake1 + 1}, {"speed1", C::Speed1},
        {"latitude", C::Latitude}, {"longitude", C::Longitude}, {"altitude", C::Altitude},
        {"gpsSpeed", C::GpsSpeed}};
    *ok = map.contains(name);
    return map.value(name, -1);
}
} // namespace

// Reads generated run files through the real reader and checks the raw store.
class TestReader : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    int m_fileIndex = 0;

    RunController *controller() const { return Jol::instance()->run()->comparData()->controller(); }

    QString write(const RunSpec &spec, WriteResult *result = nullptr)
    {
        QString error;
        const QString path = writeFixture(m_dir.path(), QStringLiteral("run%1").arg(++m_fileIndex), spec, result, &error);
        if (path.isEmpty())
            qWarning() << "fixture not written:" << error;
        return path;
    }

    // Reads as a comparison run (invokeRead) and waits for the read to end.
    void read(const QString &path) { QVERIFY(readComparisonRun(controller(), path)); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        TestApp::initApp();
    }
    void cleanupTestCase() { TestApp::releaseApp(); }
    // A read starts calculations on the pool that log as they run: let those of this row end
    // (and the layer they hand on start and end) before the test library moves to the next row.
    void cleanup()
    {
        for (int round = 0; round < 2; ++round) {
            QThreadPool::globalInstance()->waitForDone();
            QCoreApplication::sendPostedEvents();
        }
    }

    void refusedSuffix_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::newRow("capitals") << "ride.JOL";
        QTest::newRow("no dot") << "ride";
        QTest::newRow("unknown") << "ride.jolx";
    }
    void refusedSuffix()
    {
        QFETCH(QString, fileName);
        ScriptedPrompts prompts;
        prompts.expectTell();
        QSignalSpy started(controller(), &RunController::startLoadingFile);
        QSignalSpy stopped(controller(), &RunController::stoppedLoading);
        bool decoded = true;
        QVERIFY(readWhenIdle(controller()->runData(),
                             [&] { decoded = controller()->readRunFile(QUrl::fromLocalFile(m_dir.filePath(fileName))); }));
        QVERIFY(!decoded);
        QCOMPARE(prompts.told().count(), 1);
        QVERIFY2(prompts.told().at(0).startsWith(ReadError + "ERR_003\n"), qPrintable(prompts.told().at(0)));
        QCOMPARE(int(prompts.asked().at(0).icon), 3);
        QCOMPARE(started.count(), 0);
        QCOMPARE(stopped.count(), 0);
    }

    // A run file that is no regular file is refused before it is opened for reading, with
    // why: a named pipe's reader waits for a writer, a folder holds no run. A missing file
    // ends the read as well, with the system's reason.
    void notRegularFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("named pipe") << "pipe" << FileNames::notRegularFileReason();
        QTest::newRow("folder") << "folder" << FileNames::notRegularFileReason();
        QTest::newRow("missing") << "missing" << QStringLiteral("No such file or directory");
    }
    void notRegularFile()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        const QString path = m_dir.filePath(QStringLiteral("special-%1.jol").arg(kind));
        if (kind == QLatin1String("pipe"))
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        else if (kind == QLatin1String("folder"))
            QVERIFY(QDir().mkpath(path));
        ScriptedPrompts prompts;
        prompts.expectTell();
        QSignalSpy started(controller(), &RunController::startLoadingFile);
        QSignalSpy stopped(controller(), &RunController::stoppedLoading);
        QSignalSpy loaded(controller(), &RunController::fileLoaded);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Run file cannot be opened:")));
        bool decoded = true;
        QVERIFY(readWhenIdle(controller()->runData(), [&] { decoded = controller()->readRunFile(QUrl::fromLocalFile(path)); }));
        QVERIFY(!decoded);
        QCOMPARE(started.count(), 1);
        QCOMPARE(stopped.count(), 1);
        QCOMPARE(loaded.count(), 0);
        QCOMPARE(prompts.told(),
                 QStringList{RunController::readErrorText("ERR_001", path,
                                                          RunController::tr("it cannot be read: %1").arg(reason))});
        QCOMPARE(prompts.asked().at(0).icon, UserPrompts::Icon::Critical);
    }

    void unknownRunMode_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::newRow("other mode") << "ENDURO";
        QTest::newRow("lower case") << "mtb";
    }
    void unknownRunMode()
    {
        QFETCH(QString, mode);
        RunSpec spec;
        spec.runMode = mode;
        const QString path = write(spec);
        ScriptedPrompts prompts;
        prompts.expectTell();
        QSignalSpy started(controller(), &RunController::startLoadingFile);
        QSignalSpy stopped(controller(), &RunController::stoppedLoading);
        QSignalSpy loaded(controller(), &RunController::fileLoaded);
        QTest::ignoreMessage(QtInfoMsg, qPrintable("Decoder Null, filecheck : " + mode));
        bool decoded = true;
        QVERIFY(readWhenIdle(controller()->runData(), [&] { decoded = controller()->readRunFile(QUrl::fromLocalFile(path)); }));
        QVERIFY(!decoded);
        QCOMPARE(started.count(), 1);
        QCOMPARE(stopped.count(), 1);
        QCOMPARE(loaded.count(), 0);
        QCOMPARE(prompts.told().count(), 1);
        QVERIFY2(prompts.told().at(0).startsWith(ReadError + "ERR_001\n"), qPrintable(prompts.told().at(0)));
        QVERIFY(controller()->channel(C::Time).isEmpty());
    }

    void v2Records_data()
    {
        QTest::addColumn<QString>("firmware");
        QTest::addColumn<int>("generation");
        QTest::newRow("firmware 2.0, float coordinates") << "2.0" << int(RunInformations_NS::V2_0);
        QTest::newRow("later firmware") << "2.3" << int(RunInformations_NS::V2_X);
    }
    void v2Records()
    {
        QFETCH(QString, firmware);
        QFETCH(int, generation);
        RunSpec spec;
        spec.generation = Generation::V2;
        spec.firmwareText = firmware;
        spec.samples = 300;
        spec.signal = Signal::Ramp;
        const QString path = write(spec);
        QSignalSpy loaded(controller(), &RunController::fileLoaded);
        read(path);
        QCOMPARE(loaded.count(), 1);
        QCOMPARE(controller()->fwVersion_E(), generation);
        QCOMPARE(CppUiLogic::instance()->productName(), QStringLiteral("KORVEN-V2"));
        QCOMPARE(controller()->imuChip(), QStringLiteral("MPU6050"));

        SampleSource source(spec);
        double t0 = 0;
        while (source.next()) {
            const int i = int(source.index());
            for (int k = 0; k < source.fields().size(); ++k) {
                bool ok = false;
                const int channel = v2Channel(source.fields().at(k).name, &ok);
                if (!ok)
                    continue;
                const StoredSeries &series = controller()->channel(channel);
                QCOMPARE(series.size(), int(spec.samples));
                double expected = source.value(k);
                if (channel == C::Time) {
                    expected /= 1000.0;
                    if (i == 0)
                        t0 = expected;
                    expected -= t0;
                }
                if (!qFuzzyCompare(series.at(i) + 1.0, expected + 1.0))
                    QFAIL(qPrintable(QStringLiteral("sample %1 of %2: %3, expected %4")
                                         .arg(i).arg(source.fields().at(k).name).arg(series.at(i)).arg(expected)));
            }
        }
        QVERIFY(ChartsVisibMgr::instance()->property("leaningAngle").toBool()
                == (generation == RunInformations_NS::V2_X));
        QCOMPARE(controller()->count(C::BrakeCount), 2);
        QCOMPARE(controller()->count(C::SpeedCount), 1);
    }

    // Each V3 wiring variant: where CH1 to CH8 go, the calibrations and what is announced.
    // Presence presets of the customer builds: what each sets, clears and counts; every other
    // flag and count keeps its value.
    void customerPresets_data()
    {
        QTest::addColumn<QString>("customer");
        QTest::addColumn<QVector<int>>("present");
        QTest::addColumn<QVector<int>>("cleared");
        QTest::addColumn<QVector<int>>("counts"); // brakes, wheel speeds, 100 g, steering; -1 kept

        const int s1 = C::PresentSusp1, s2 = s1 + 1, s3 = s1 + 2, b1 = C::PresentBrake1, b2 = b1 + 1;
        const int sp1 = C::PresentSpeed1, sp2 = sp1 + 1, a1 = C::PresentExtAcc100g1, a2 = a1 + 1, a3 = a1 + 2;
        const int st1 = C::PresentSteering1;
        QTest::newRow("TORVANESK-0") << "TORVANESK-0" << QVector<int>{s1, s2, b1, b2, sp1, sp2, a1, a2}
                                     << QVector<int>{} << QVector<int>{2, 2, 2, -1};
        QTest::newRow("QUILMARET-0") << "QUILMARET-0" << QVector<int>{s1, s2, sp1, st1}
                                     << QVector<int>{s3, b1, b2, sp2} << QVector<int>{0, 1, -1, 1};
        for (const char *id : {"FENNA-0", "DRAVO-0"})
            QTest::newRow(id) << id << QVector<int>{s1, s2, b1, b2, sp1} << QVector<int>{s3, sp2}
                              << QVector<int>{2, 1, -1, -1};
        for (const char *id : {"ORLU-0", "QAV-0", "GLOV-0", "ZINDERCAP-0", "NOLTE-0"})
            QTest::newRow(id) << id << QVector<int>{s1, s2, a1, a2, a3} << QVector<int>{} << QVector<int>{0, 0, 3, -1};
        for (const char *id : {"VUNE-0", "MELSTAR-0", "WEXOR-0", "PRANTE-0"})
            QTest::newRow(id) << id << QVector<int>{s1, s2, sp1, a1, a2} << QVector<int>{}
                              << QVector<int>{0, 1, 2, -1};
        for (const char *id : {"HOLVIRENT-0", "TARNOVIK-0"})
            QTest::newRow(id) << id << QVector<int>{s1, s2, b1, b2, sp1, a1, a2, a3} << QVector<int>{}
                              << QVector<int>{2, 1, 3, -1};
        QTest::newRow("unknown customer") << "CALDERUN" << QVector<int>{} << QVector<int>{}
                                          << QVector<int>{-1, -1, -1, -1};
    }
    void customerPresets()
    {
        QFETCH(QString, customer);
        QFETCH(QVector<int>, present);
        QFETCH(QVector<int>, cleared);
        QFETCH(QVector<int>, counts);

        RunController *c = controller();
        // Start from a state the preset must partly keep: the cleared flags set, the others
        // alternating, every count at 7.
        for (int flag = 0; flag < C::PresenceFlagCount; ++flag)
            c->setPresent(flag, cleared.contains(flag) || flag % 2 == 1);
        for (int family = 0; family < C::CountCount; ++family)
            c->setCount(family, 7);
        c->presetCustomer(customer);

        for (int flag = 0; flag < C::PresenceFlagCount; ++flag) {
            const bool expected = present.contains(flag) || (!cleared.contains(flag) && flag % 2 == 1);
            QVERIFY2(c->isPresent(flag) == expected, qPrintable(QString::number(flag)));
        }
        const int families[4] = {C::BrakeCount, C::SpeedCount, C::ExtAcc100gCount, C::SteeringCount};
        for (int i = 0; i < 4; ++i)
            QCOMPARE(c->count(families[i]), counts.at(i) < 0 ? 7 : counts.at(i));
        for (int family : {int(C::SuspensionCount), int(C::ExtImuCount), int(C::ExtAcc200gCount), int(C::PressureCount)})
            QCOMPARE(c->count(family), 7);
        c->clearChannelPresence();
    }

    void v3Wiring_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("customer");
        QTest::addColumn<QString>("sampling");
        QTest::addColumn<QVector<int>>("inputs");      // store channel of CH1..CH8, 0 none
        QTest::addColumn<QVector<int>>("suspCalib");   // header channel of elements 0, 1
        QTest::addColumn<QVector<int>>("brakeCalib");
        QTest::addColumn<QString>("customRunType");
        QTest::addColumn<QString>("product");
        QTest::addColumn<QString>("chip");
        QTest::addColumn<QStringList>("charts");

        const int s1 = C::Suspension1, s2 = s1 + 1, b1 = C::Brake1, b2 = b1 + 1, sp1 = C::Speed1, sp2 = sp1 + 1;
        const int a1 = C::ExtAcc100g1, a2 = a1 + 1, a3 = a1 + 2, st1 = C::Steering1;
        const QStringList base{"internalImu", "internalGPS", "susp1", "susp2"};
        QTest::newRow("2CONN") << "KORVEN-V3-2CONN" << "NULL" << "DIGITAL" << QVector<int>{0, 0, 0, 0, 0, 0, s1, s2}
                               << QVector<int>{0, 0} << QVector<int>{0, 0} << "" << "KORVEN-V3-2CONN" << "LSM6DSO"
                               << base; // no brake or wheel-speed input is wired
        QTest::newRow("old V3") << "KORVEN-V3" << "NULL" << "DIGITAL" << QVector<int>{s1, s2, sp1, b1, b2, 0, 0, 0}
                                << QVector<int>{1, 2} << QVector<int>{4, 5} << "" << "KORVEN-V3" << "LSM6DSO"
                                << base + QStringList{"speed1", "brake1", "brake2"};
        QTest::newRow("LITE") << "KORVEN-V3-LITE" << "NULL" << "DIGITAL" << QVector<int>{s1, s2, sp1, 0, 0, 0, 0, 0}
                              << QVector<int>{1, 2} << QVector<int>{0, 0} << "" << "KORVEN-V3-LITE" << "LSM6DSO"
                              << base + QStringList{"speed1"};
        QTest::newRow("Haltrive") << "KORVEN-V3" << "NULL" << "HALTRIVE" << QVector<int>{b1, b2, sp1, s1, s2, 0, 0, 0}
                                  << QVector<int>{4, 5} << QVector<int>{0, 0} << "" << "KORVEN-V3" << "LSM6DSO"
                                  << base + QStringList{"speed1", "brake1", "brake2"};
        QTest::newRow("Torvanesk") << "KORVEN-V3" << "TORVANESK-0" << "DIGITAL"
                                   << QVector<int>{s1, s2, b1, b2, sp1, sp2, a1, a2} << QVector<int>{1, 2}
                                   << QVector<int>{3, 4} << "TORVANESK-0" << "KORVEN-V3" << "MPU6050"
                                   << base + QStringList{"brake1", "brake2", "speed1", "speed2", "extAcc100g1", "extAcc100g2"};
        QTest::newRow("Quilmaret") << "KORVEN-V3" << "QUILMARET-0" << "DIGITAL"
                                   << QVector<int>{s1, s2, st1, b1, sp1, 0, 0, 0} << QVector<int>{1, 2}
                                   << QVector<int>{0, 0} << "QUILMARET-0" << "KORVEN-V3" << "MPU6050"
                                   << base + QStringList{"steering1", "speed1"};
        QTest::newRow("Fenna reversed") << "KORVEN-V3" << "FENNA-0" << "DIGITAL"
                                        << QVector<int>{0, 0, 0, sp1, b2, b1, s2, s1} << QVector<int>{8, 7}
                                        << QVector<int>{6, 5} << "FENNA-0" << "KORVEN-V3" << "LSM6DSO"
                                        << base + QStringList{"brake1", "brake2", "speed1"}; // one wheel-speed input
        QTest::newRow("Dravo before Haltrive") << "KORVEN-V3" << "DRAVO-0" << "HALTRIVE"
                                               << QVector<int>{s1, s2, b1, b2, sp1, 0, 0, 0} << QVector<int>{1, 2}
                                               << QVector<int>{3, 4} << "DRAVO-0" << "KORVEN-V3" << "LSM6DSO"
                                               << base + QStringList{"brake1", "brake2", "speed1"};
        QTest::newRow("Nolte like Orlu") << "KORVEN-V3" << "NOLTE-0" << "DIGITAL"
                                         << QVector<int>{s1, s2, a1, a2, a3, 0, 0, 0} << QVector<int>{1, 2}
                                         << QVector<int>{0, 0} << "NOLTE-0" << "KORVEN-V3" << "LSM6DSO"
                                         << base + QStringList{"extAcc100g1", "extAcc100g2", "extAcc100g3"};
        QTest::newRow("Prante like Vune") << "KORVEN-V3" << "PRANTE-0" << "DIGITAL"
                                          << QVector<int>{s1, s2, sp1, a1, a2, 0, 0, 0} << QVector<int>{1, 2}
                                          << QVector<int>{0, 0} << "PRANTE-0" << "KORVEN-V3" << "LSM6DSO"
                                          << base + QStringList{"speed1", "extAcc100g1", "extAcc100g2"};
        QTest::newRow("Tarnovik like Holvirent") << "KORVEN-V3" << "TARNOVIK-0" << "DIGITAL"
                                                 << QVector<int>{s1, s2, b1, b2, sp1, a1, a2, a3} << QVector<int>{1, 2}
                                                 << QVector<int>{0, 0} << "TARNOVIK-0" << "KORVEN-V3" << "LSM6DSO"
                                                 << base + QStringList{"brake1", "brake2", "speed1", "extAcc100g1",
                                                                       "extAcc100g2", "extAcc100g3"};
    }
    void v3Wiring()
    {
        QFETCH(QString, model);
        QFETCH(QString, customer);
        QFETCH(QString, sampling);
        QFETCH(QVector<int>, inputs);
        QFETCH(QVector<int>, suspCalib);
        QFETCH(QVector<int>, brakeCalib);
        QFETCH(QString, customRunType);
        QFETCH(QString, product);
        QFETCH(QString, chip);
        QFETCH(QStringList, charts);

        RunSpec spec;
        spec.generation = Generation::V3;
        spec.model = model;
        spec.customer = customer;
        spec.samplingMode = sampling;
        spec.samples = 50;
        spec.signal = Signal::Ramp;
        spec.calibrations = {{101, 102, 103, 104, 105, 106, 107, 108}};
        const QString path = write(spec);

        // Calibration elements a loader does not write keep their earlier value: start from known ones.
        controller()->suspensionCalibration().fill(-1.0, 4);
        controller()->brakeCalibration().fill(-1.0, 4);
        QSignalSpy loaded(controller(), &RunController::fileLoaded);
        read(path);
        QCOMPARE(loaded.count(), 1);
        QCOMPARE(controller()->fwVersion_E(), int(RunInformations_NS::V3_X));
        QVERIFY(controller()->hasCalibration());

        SampleSource source(spec);
        QVERIFY(source.next());
        for (int ch = 0; ch < 8; ++ch) {
            const double value = source.value(1 + ch); // fields: time, CH1..CH8
            QCOMPARE(controller()->channel(C::RawCh1 + ch).value(0, -1), value);
            if (inputs.at(ch) != 0)
                QCOMPARE(controller()->channel(inputs.at(ch)).value(0, -1), value);
        }
        for (int c = C::Suspension1; c < C::RawCh1; ++c) {
            if (c >= C::AccX && c <= C::GyroZ)
                continue;
            if (!inputs.contains(c))
                QVERIFY2(controller()->channel(c).isEmpty(), qPrintable(QString::number(c)));
        }
        // The whole store has one entry per record.
        QCOMPARE(controller()->channel(C::Time).size(), 50);
        QCOMPARE(controller()->channel(C::RawCh1 + 7).size(), 50);

        // Calibrations (0: element not written); earlier values were reset by the read.
        for (int i = 0; i < 2; ++i) {
            const double susp = suspCalib.at(i) ? 100.0 + suspCalib.at(i) : 0.0;
            const double brake = brakeCalib.at(i) ? 100.0 + brakeCalib.at(i) : 0.0;
            QCOMPARE(controller()->suspensionCalibration().at(i), susp);
            QCOMPARE(controller()->brakeCalibration().at(i), brake);
        }
        QCOMPARE(CppUiLogic::instance()->customRunType(), customRunType);
        QCOMPARE(CppUiLogic::instance()->productName(), product);
        QCOMPARE(controller()->imuChip(), chip);
        ChartsVisibMgr *visibility = ChartsVisibMgr::instance();
        const QStringList flags {"internalImu", "internalGPS", "susp1", "susp2", "susp3", "brake1", "brake2",
                                 "speed1", "speed2", "steering1", "extAcc100g1", "extAcc100g2",
                                 "extAcc100g3", "leaningAngle"};
        // Exactly the charts of what the run carries: no brake 1 or wheel speed 1 for a unit that
        // wires none.
        for (const QString &flag : flags)
            QCOMPARE(visibility->property(qPrintable(flag)).toBool(), charts.contains(flag));
    }

    void customerInOtherCaseFallsBackToTheUnitModel()
    {
        RunSpec spec;
        spec.generation = Generation::V3;
        spec.model = QStringLiteral("KORVEN-V3");
        spec.customer = QStringLiteral("dravo-0");
        spec.samples = 20;
        read(write(spec));
        QCOMPARE(CppUiLogic::instance()->productName(), QStringLiteral("KORVEN-V3"));
        QCOMPARE(CppUiLogic::instance()->customRunType(), QString());
    }

    // A model no list holds is read as a V2 record, whose run mode text is then garbage: the
    // read is refused and the run read before keeps its generation.
    void unknownModelIsReadAsV2()
    {
        RunSpec spec;
        spec.generation = Generation::V3;
        spec.damage = Damage::UnknownModel;
        spec.samples = 20;
        const int generationBefore = controller()->fwVersion_E();
        ScriptedPrompts prompts;
        prompts.expectTell();
        QSignalSpy stopped(controller(), &RunController::stoppedLoading);
        read(write(spec));
        QCOMPARE(controller()->fwVersion_E(), generationBefore);
        QCOMPARE(stopped.count(), 1);
        QCOMPARE(prompts.told().count(), 1);
        QVERIFY2(prompts.told().at(0).startsWith(ReadError + "ERR_001\n"), qPrintable(prompts.told().at(0)));
    }

    // A V3 header whose unit model selects no wiring stops the read before any data.
    void unmatchedV3HeaderStops()
    {
        RunData *data = Jol::instance()->run()->comparData();
        RunController *c = data->controller();
        c->clearChannels();
        c->setStopFlag(false);
        // The header of the read the decoder fills.
        RunRead &read = c->reading();
        read.fwVersion = RunInformations_NS::V3_X;
        read.header.jolMode = QStringLiteral("MTB");
        read.header.primaryProductName = QStringLiteral("KORVEN-V9");
        read.header.secondaryProductName = QStringLiteral("NULL");
        read.header.samplingMode = QStringLiteral("DIGITAL");

        QByteArray bytes;
        RunSpec spec;
        spec.generation = Generation::V3;
        spec.samples = 5;
        bytes = generate(spec).mid(headerSize(spec));
        QBuffer buffer(&bytes);
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        RunStream stream(&buffer);
        ScriptedPrompts prompts;
        prompts.expectTell();
        RunMode_Bike decoder(&stream, c);
        decoder.decode();
        QVERIFY(c->stopFlag());
        QCOMPARE(prompts.told().count(), 1);
        QVERIFY2(prompts.told().at(0).startsWith(ReadError + "ERR_002\n"), qPrintable(prompts.told().at(0)));
        QVERIFY(read.decodeChannel(C::Time).isEmpty());
        QVERIFY(c->channel(C::Time).isEmpty());
        c->setStopFlag(false);
    }

    void sensorIdsMapToStoreChannels()
    {
        RunController *c = controller();
        c->clearChannels();
        QByteArray empty;
        QBuffer buffer(&empty);
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        RunStream stream(&buffer);
        RunMode_Bike decoder(&stream, c);
        // What the decoder fills: the read's own store, not the run's.
        RunRead *r = &c->reading();
        for (quint16 id : {0, 45, 60})
            decoder.appendSample(id, 1.0);
        for (int ch = 0; ch < C::ChannelCount; ++ch)
            QVERIFY(r->decodeChannel(ch).isEmpty());
        decoder.appendSample(9, 1.0);  // analog brake 1
        decoder.appendSample(17, 2.0); // partner brake 1: the same store channel
        QCOMPARE(r->decodeChannel(C::Brake1).toVector(), QVector<double>({1.0, 2.0}));
        decoder.appendSample(50, 3.0); // steering 2 is stored although it configures nothing
        QCOMPARE(r->decodeChannel(C::Steering1 + 1).toVector(), QVector<double>({3.0}));
        decoder.appendSample(33, 4.0);
        QCOMPARE(r->decodeChannel(C::ExtAcc200g1).toVector(), QVector<double>({4.0}));

        r->clearChannelPresence();
        r->setCount(C::SuspensionCount, 0);
        decoder.configureChannel(9);
        decoder.configureChannel(17);
        QCOMPARE(r->count(C::BrakeCount), 2);
        QVERIFY(r->isPresent(C::PresentBrake1));
        decoder.configureChannel(50);
        QCOMPARE(r->count(C::SteeringCount), 0);
        decoder.configureChannel(49);
        QCOMPARE(r->count(C::SteeringCount), 1);
        QVERIFY(r->isPresent(C::PresentSteering1));
        QTest::ignoreMessage(QtWarningMsg, "Error while configuring the sensor");
        decoder.configureChannel(53);
        decoder.configureChannel(2);
        QCOMPARE(r->count(C::SuspensionCount), 1);
        // Clearing the presence keeps the suspension count a Z3 ADO loader set.
        r->clearChannelPresence();
        QCOMPARE(r->count(C::SuspensionCount), 1);
        QCOMPARE(r->count(C::BrakeCount), 0);
    }

    void chartsVisibilityReset()
    {
        ChartsVisibMgr *v = ChartsVisibMgr::instance();
        v->takeFlags(ChartFlags::forSensors(RunSensors::atRunStart(false)));
        for (const char *flag : {"internalImu", "internalGPS", "susp1", "susp2", "brake1", "speed1", "brake2"})
            QVERIFY(!v->property(flag).toBool());
        v->takeFlags(ChartFlags::forSensors(RunSensors::atRunStart(true)));
        for (const char *flag : {"internalImu", "internalGPS", "susp1", "susp2", "brake1", "speed1"})
            QVERIFY(v->property(flag).toBool());
        QVERIFY(!v->property("brake2").toBool());
        QVERIFY(!v->property("leaningAngle").toBool());
    }

    void damagedDataSections_data()
    {
        QTest::addColumn<int>("damage");
        QTest::addColumn<int>("records");
        QTest::addColumn<bool>("notesComplete");
        QTest::newRow("intact") << int(Damage::None) << 100 << true;
        QTest::newRow("stray words") << int(Damage::StrayWords) << 100 << true;
        QTest::newRow("missing end marker") << int(Damage::MissingEndMarker) << 100 << false;
        QTest::newRow("truncated last record") << int(Damage::TruncatedLastRecord) << 99 << false;
    }
    void damagedDataSections()
    {
        QFETCH(int, damage);
        QFETCH(int, records);
        QFETCH(bool, notesComplete);
        RunSpec spec;
        spec.generation = Generation::V3;
        spec.samples = 100;
        spec.damage = Damage(damage);
        WriteResult result;
        const QString path = write(spec, &result);
        QSignalSpy loaded(controller(), &RunController::fileLoaded);
        read(path);
        QCOMPARE(loaded.count(), 1);
        QCOMPARE(controller()->channel(C::Time).size(), records);
        QCOMPARE(controller()->channel(C::AccX).size(), records);
        QCOMPARE(controller()->notesBlockComplete(), notesComplete);
        if (notesComplete)
            QCOMPARE(controller()->notesOffset(), qint64(result.notesOffset));
        else
            QCOMPARE(controller()->notesOffset(), qint64(-1));
    }

    // The decoder scans a mapped data section for its records and decodes record ranges in
    // parallel; the walk over the stream one record at a time is the reference. Odd record
    // counts leave a partial last range, stray words break the fixed spacing.
    void parallelDecodingMatchesTheWalk_data()
    {
        QTest::addColumn<int>("generation");
        QTest::addColumn<int>("container");
        QTest::addColumn<QString>("runMode");
        QTest::addColumn<int>("damage");
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("samplingMode");
        const int v2 = int(Generation::V2), v3 = int(Generation::V3), pro = int(Generation::V3Pro);
        const int standard = int(Container::Standard), customer = int(Container::Customer);
        const int none = int(Damage::None), stray = int(Damage::StrayWords);
        const QString v3Unit = QStringLiteral("KORVEN-V3");
        const QString digital = QStringLiteral("DIGITAL");
        QTest::newRow("V3 MTB") << v3 << standard << "MTB" << none << v3Unit << digital;
        QTest::newRow("V3 MTB stray words") << v3 << standard << "MTB" << stray << v3Unit << digital;
        QTest::newRow("V3 MTB no end marker") << v3 << standard << "MTB" << int(Damage::MissingEndMarker) << v3Unit
                                              << digital;
        QTest::newRow("V3 MTB truncated") << v3 << standard << "MTB" << int(Damage::TruncatedLastRecord) << v3Unit
                                          << digital;
        QTest::newRow("V3 MTB Haltrive") << v3 << standard << "MTB" << none << v3Unit << "HALTRIVE";
        QTest::newRow("V3 car") << v3 << standard << "CAR" << stray << v3Unit << digital;
        QTest::newRow("V2 MTB") << v2 << standard << "MTB" << stray << v3Unit << digital;
        QTest::newRow("V2 quad") << v2 << standard << "QUAD" << none << v3Unit << digital;
        QTest::newRow("V2 car") << v2 << standard << "CAR" << none << v3Unit << digital;
        QTest::newRow("Z3 ADO") << pro << standard << "MTB" << stray << QStringLiteral("KORVEN-V3-PRO-5CONN")
                                << digital;
        QTest::newRow("customer") << v2 << customer << "MTB" << none << v3Unit << digital;
    }
    void parallelDecodingMatchesTheWalk()
    {
        QFETCH(int, generation);
        QFETCH(int, container);
        QFETCH(QString, runMode);
        QFETCH(int, damage);
        QFETCH(QString, model);
        QFETCH(QString, samplingMode);
        RunSpec spec;
        spec.generation = Generation(generation);
        spec.container = Container(container);
        spec.runMode = runMode;
        spec.damage = Damage(damage);
        spec.model = model;
        spec.samplingMode = samplingMode;
        spec.signal = Signal::Ride;
        spec.samples = 3 * 4096 + 1237;
        const QString path = write(spec);

        struct Read {
            std::array<QVector<double>, C::ChannelCount> channels;
            qint64 notesOffset;
            bool notesComplete;
        };
        const auto readWith = [&](bool parallel) {
            RunModeBase::setParallelDecoding(parallel);
            read(path);
            RunModeBase::setParallelDecoding(true);
            Read result{{}, controller()->notesOffset(), controller()->notesBlockComplete()};
            for (int number = 0; number < C::ChannelCount; ++number)
                result.channels[size_t(number)] = controller()->channel(number).toVector();
            return result;
        };
        const Read walked = readWith(false);
        const Read parallel = readWith(true);
        QVERIFY(walked.channels[C::Time].size() > 3 * 4096);
        QCOMPARE(parallel.notesOffset, walked.notesOffset);
        QCOMPARE(parallel.notesComplete, walked.notesComplete);
        for (int number = 0; number < C::ChannelCount; ++number) {
            const QVector<double> &a = walked.channels[size_t(number)];
            const QVector<double> &b = parallel.channels[size_t(number)];
            QVERIFY2(a.size() == b.size(), qPrintable(QStringLiteral("channel %1").arg(number)));
            QVERIFY2(std::memcmp(a.constData(), b.constData(), size_t(a.size()) * sizeof(double)) == 0,
                     qPrintable(QStringLiteral("channel %1").arg(number)));
        }
    }

    // A file that shrinks while its data section is read (copied over, synced in place, a card
    // pulled) reads as the file it has become: the records still there, the notes incomplete,
    // as a file cut at that length, or refused as that file is when no record is left; never a
    // fault on bytes that are gone.
    void fileShrinkingDuringTheRead_data()
    {
        QTest::addColumn<bool>("comparison");
        QTest::addColumn<int>("keptRecords");
        QTest::newRow("comparison, cut in a record") << true << 5000;
        QTest::newRow("main, cut in a record") << false << 5000;
        QTest::newRow("main, cut in the first record") << false << 0;
        QTest::newRow("comparison, cut where the data starts") << true << -1;
    }
    void fileShrinkingDuringTheRead()
    {
        QFETCH(bool, comparison);
        QFETCH(int, keptRecords);
        RunSpec spec;
        spec.generation = Generation::V3;
        spec.signal = Signal::Ride;
        spec.samples = 3 * 4096 + 1237;
        WriteResult written;
        const QString path = write(spec, &written);
        const qint64 spacing = 48 + 4;
        const qint64 cut = keptRecords < 0 ? written.dataStart : written.dataStart + keptRecords * spacing + 7;
        QVERIFY(cut < QFileInfo(path).size());
        // No record left: the file is refused, and the run before stays.
        const bool refused = keptRecords <= 0;
        RunController *reader = comparison ? controller() : Jol::instance()->run()->mainData()->controller();
        const auto readNow = [&](const QString &file) {
            if (comparison) {
                read(file);
                return;
            }
            bool decoded = false;
            QVERIFY(readWhenIdle(reader->runData(), [&] { decoded = reader->readRunFile(QUrl::fromLocalFile(file)); }));
            QCOMPARE(decoded, !refused);
        };

        // What the file cut beforehand reads as.
        QFile::copy(path, path + QStringLiteral(".cut.jol"));
        QVERIFY(QFile::resize(path + QStringLiteral(".cut.jol"), cut));
        ScriptedPrompts prompts;
        prompts.acceptEveryTell();
        const int recordsBefore = reader->channel(C::Time).size();
        readNow(path + QStringLiteral(".cut.jol"));
        const int records = reader->channel(C::Time).size();
        const bool complete = reader->notesBlockComplete();
        const QStringList toldBefore = prompts.told();
        // The file cut short says so, and where it ends; one without a record, why it is refused.
        QCOMPARE(toldBefore.size(), 1);
        const QString says = refused ? ReadError + QStringLiteral("ERR_001\n%1: it holds no record")
                                                       .arg(path + QStringLiteral(".cut.jol"))
                                     : QStringLiteral("The run file %1 is incomplete: it ends at byte %2, ")
                                           .arg(path + QStringLiteral(".cut.jol"))
                                           .arg(cut);
        QVERIFY2(toldBefore.first().startsWith(says), qPrintable(toldBefore.first()));
        if (refused)
            QCOMPARE(records, recordsBefore);

        QSignalSpy loaded(reader, &RunController::fileLoaded);
        int calls = 0;
        RunModeBase::setDataSectionSized([&] {
            ++calls;
            QFile::resize(path, cut);
        });
        readNow(path);
        RunModeBase::setDataSectionSized(nullptr);
        QVERIFY(calls >= 1);
        QCOMPARE(loaded.count(), refused ? 0 : 1);
        QCOMPARE(reader->channel(C::Time).size(), records);
        QCOMPARE(reader->channel(C::AccX).size(), records);
        QCOMPARE(reader->notesBlockComplete(), complete);
        if (!refused)
            QVERIFY(!complete);
        // The shrunk file says the same of itself.
        QCOMPARE(prompts.told().mid(toldBefore.size()),
                 QStringList{QString(toldBefore.first()).replace(path + QStringLiteral(".cut.jol"), path)});
        if (keptRecords > 0)
            QCOMPARE(records, keptRecords);
    }

    // The store holds each channel in the narrowest form that gives back every sample as the
    // double the decoder wrote: the same bits as a store of doubles, at a fraction of the memory.
    void storeIsHeldNarrowAndExact_data()
    {
        QTest::addColumn<QString>("kind");
        for (const char *kind : {"v3-mtb", "v3-car", "v3-quad", "pro8", "v2-mtb", "v2-mtb-fw20", "calderun"})
            QTest::newRow(kind) << QString::fromLatin1(kind);
    }
    void storeIsHeldNarrowAndExact()
    {
        QFETCH(QString, kind);
        RunSpec spec = jolgen::preset(kind);
        spec.signal = Signal::Ride;
        spec.samples = 3000;
        const QString path = write(spec);
        std::array<QVector<double>, C::ChannelCount> decoded;
        RunController::setNarrowChannels(false);
        read(path);
        RunController::setNarrowChannels(true);
        for (int number = 0; number < C::ChannelCount; ++number) {
            QCOMPARE(controller()->channel(number).form(), StoredSeries::Form::Doubles);
            decoded[size_t(number)] = controller()->channel(number).toVector();
        }
        read(path);
        QVERIFY(!decoded[C::Time].isEmpty());
        qint64 narrowBytes = 0, doubleBytes = 0;
        for (int number = 0; number < C::ChannelCount; ++number) {
            const StoredSeries &held = controller()->channel(number);
            const QVector<double> &expected = decoded[size_t(number)];
            const QString what = QStringLiteral("channel %1").arg(number);
            const QVector<double> back = held.toVector();
            QVERIFY2(back.size() == expected.size(), qPrintable(what));
            QVERIFY2(std::memcmp(back.constData(), expected.constData(), size_t(back.size()) * sizeof(double)) == 0,
                     qPrintable(what));
            // As narrow as exactness allows, but for the channels derived series hold whole as
            // vectors of doubles.
            // A channel with the samples of one of those holds its buffer: no narrow copy beside it.
            bool kept = false;
            for (int k : {C::Time, C::GpsSpeed, C::HeartRate, C::CyclingPower, C::Cadence, C::ExternalTrigger})
                kept = kept || number == k || held.isSharedWith(controller()->channel(k));
            const StoredSeries::Element narrowest =
                StoredSeries::narrowestElement(expected.constData(), expected.size());
            if (!expected.isEmpty())
                QVERIFY2(held.element() == (kept ? StoredSeries::Element::Double : narrowest), qPrintable(what));
            narrowBytes += held.bufferBytes();
            doubleBytes += qint64(expected.size()) * qint64(sizeof(double));
        }
        if (kind == QLatin1String("v3-mtb")) {
            QCOMPARE(controller()->channel(C::Suspension1).form(), StoredSeries::Form::Int16);
            QCOMPARE(controller()->channel(C::AccX).form(), StoredSeries::Form::Int16);
            QCOMPARE(controller()->channel(C::Latitude).form(), StoredSeries::Form::Int32);
            QCOMPARE(controller()->channel(C::Altitude).form(), StoredSeries::Form::Float);
            QCOMPARE(controller()->channel(C::Time).form(), StoredSeries::Form::Doubles);
            QVERIFY2(narrowBytes < doubleBytes / 2, qPrintable(QStringLiteral("%1 of %2").arg(narrowBytes).arg(doubleBytes)));
        }
    }

    void timeIsRebasedAndReadsDoNotAccumulate()
    {
        RunSpec spec;
        spec.generation = Generation::V3;
        spec.samples = 10;
        spec.startMs = 1200500;
        const QString path = write(spec);
        read(path);
        const QVector<double> first = controller()->channel(C::Time).toVector();
        QCOMPARE(first.size(), 10);
        QCOMPARE(first.at(0), 0.0);
        QVERIFY(first.at(1) > 0.0);
        read(path);
        QCOMPARE(controller()->channel(C::Time).toVector(), first);
    }

    // A read decodes into the series allocator's blocks, not the C allocator's: once the
    // store is made of them they go back to it, and while a run is replaced it keeps them for
    // the new series of their size.
    void decodedChannelsAreTheSeriesAllocatorsBlocks()
    {
        RunSpec spec = preset(QStringLiteral("v3-mtb"));
        spec.signal = Signal::Ride;
        spec.samples = 200000; // 1.6 MB of doubles per decoded channel
        const QString path = write(spec);
        // Nothing of an earlier run is given back while the blocks are counted.
        controller()->clearChannels();
        SeriesAllocator::keep(true);
        const quint64 reusedBefore = SeriesAllocator::counts().reused;
        read(path);
        const SeriesAllocator::Counts counts = SeriesAllocator::counts();
        SeriesAllocator::keep(false);
        SeriesAllocator::releaseKept();
        QCOMPARE(controller()->channel(C::Time).size(), int(spec.samples));
        // Time, the six IMU axes, the GPS fields and the wired inputs at least; blocks the
        // run's layers took meanwhile count too.
        const quint64 decodedBlocks = quint64(counts.keptBlocks) + (counts.reused - reusedBefore);
        QVERIFY2(decodedBlocks >= 10, qPrintable(QString::number(decodedBlocks)));
    }

    // A file that holds no run this program reads is refused, whatever its suffix: the read
    // starts and stops, the message gives the code, the file and why, and the run read before
    // stays. Never a run of no record.
    void fileWithoutRunIsRefused_data()
    {
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QString>("content"); // a shape of bytes, or a generator kind named with the suffix
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("cause"); // what the message says after the file's name
        const QString noRunFile = QStringLiteral("it is not a run file of any generation: its header names no unit "
                                                 "model and no run mode this program reads.");
        const QStringList suffixes{".jol", ".jolOpen", ".jolV", ".chr"};
        for (const QString &suffix : suffixes) {
            const auto row = [&suffix](const QString &what) -> QTestData & {
                return QTest::newRow(qPrintable(what + QStringLiteral(" named ") + suffix)) << suffix;
            };
            row(QStringLiteral("empty")) << "empty" << "ERR_001" << "the file is empty.";
            row(QStringLiteral("1 KiB of random bytes")) << "random 1024" << "ERR_001" << noRunFile;
            row(QStringLiteral("1 MiB of random bytes")) << "random 1048576" << "ERR_001" << noRunFile;
            row(QStringLiteral("zeros")) << "zeros" << "ERR_001" << noRunFile;
            row(QStringLiteral("0xFF bytes")) << "ones" << "ERR_001" << noRunFile;
        }
        // Another kind renamed.
        const QString chr = QStringLiteral("the suffix \".chr\" names.");
        QTest::newRow("timing-device run named .jol")
            << ".jol" << "chr-v11" << "ERR_001"
            << "it is a run of a timing device (PELDRIN-0), whose runs " + chr;
        QTest::newRow("open-mode run named .jol")
            << ".jol" << "open-v3" << "ERR_001" << "its run mode \"OPEN\" is not one this program reads (MTB, MX, QUAD, CAR).";
        QTest::newRow("V3 run named .chr") << ".chr" << "v3-mtb" << "ERR_001"
                                           << "its header is that of a KORVEN-V3 unit, not of the timing device "
                                              "(PELDRIN-0) whose runs " + chr;
        QTest::newRow("Z3 ADO run named .chr") << ".chr" << "pro8" << "ERR_001"
                                               << "its header is that of a KORVEN-V3-PRO-8CONN unit, not of the "
                                                  "timing device (PELDRIN-0) whose runs " + chr;
        QTest::newRow("customer run named .chr") << ".chr" << "calderun" << "ERR_001"
                                                 << "its header is that of a KORVEN-V2 unit, not of the timing "
                                                    "device (PELDRIN-0) whose runs " + chr;
        QTest::newRow("open-mode run named .chr") << ".chr" << "open-v2" << "ERR_001"
                                                  << "its header is that of a KORVEN-V2 unit, not of the timing "
                                                     "device (PELDRIN-0) whose runs " + chr;
        const QString customer = QStringLiteral("not of the unit of the oldest generation that records the customer "
                                                "runs the suffix \".jolV\" names.");
        QTest::newRow("V3 run named .jolV") << ".jolV" << "v3-mtb" << "ERR_001"
                                            << "its header is that of a KORVEN-V3 unit, " + customer;
        QTest::newRow("timing-device run named .jolV") << ".jolV" << "chr-v11" << "ERR_001"
                                                       << "its header is that of a PELDRIN-0 unit, " + customer;
        QTest::newRow("V2 car run named .jolV")
            << ".jolV" << "v2-car" << "ERR_001"
            << "its run mode \"CAR\" is not that of the customer runs the suffix \".jolV\" names (MTB, MX).";
        QTest::newRow("V2 open-mode run named .jolV")
            << ".jolV" << "open-v2" << "ERR_001"
            << "its run mode \"OPEN\" is not that of the customer runs the suffix \".jolV\" names (MTB, MX).";
        const QString open = QStringLiteral(" is not the open mode (OPEN) of the runs the suffix \".jolOpen\" names.");
        QTest::newRow("V3 run named .jolOpen") << ".jolOpen" << "v3-mtb" << "ERR_001" << "its run mode \"MTB\"" + open;
        QTest::newRow("customer run named .jolOpen") << ".jolOpen" << "calderun" << "ERR_001"
                                                     << "its run mode \"MTB\"" + open;
        QTest::newRow("V2 car run named .jolOpen") << ".jolOpen" << "v2-car" << "ERR_001" << "its run mode \"CAR\"" + open;
        QTest::newRow("timing-device run named .jolOpen")
            << ".jolOpen" << "chr-v11" << "ERR_002" << "open-mode runs of this unit generation are not read by this program.";
        // Cut inside the header.
        QTest::newRow("V3 run cut in its header") << ".jol" << "v3-mtb cut" << "ERR_001"
                                                  << "the file is cut at byte 40 of 248: it ends inside its header.";
        QTest::newRow("open-mode run cut in its header") << ".jolOpen" << "open-v3 cut" << "ERR_001"
                                                         << "the file is cut at byte 40 of 248: it ends inside its header.";
        QTest::newRow("customer run cut in its header") << ".jolV" << "calderun cut" << "ERR_001"
                                                        << "the file is cut at byte 40 of 68: it ends inside its header.";
        QTest::newRow("timing-device run cut in its header") << ".chr" << "chr-v11 cut" << "ERR_001"
                                                             << "the file is cut at byte 40 of 352: it ends inside its header.";
        // A whole header and nothing of a run after it.
        QTest::newRow("V3 header alone") << ".jol" << "v3-mtb header" << "ERR_001"
                                         << "it holds no record: the file ends with its header.";
        QTest::newRow("timing-device header alone") << ".chr" << "chr-v11 header" << "ERR_001"
                                                    << "it holds no record: the file ends with its header.";
        QTest::newRow("customer header alone") << ".jolV" << "calderun header" << "ERR_001"
                                               << "it holds no record: the file ends with its header.";
        QTest::newRow("V2 car run of no record") << ".jol" << "v2-car no record" << "ERR_001"
                                                 << "it holds no record: none of the 2012 bytes after its header is a "
                                                    "record this program reads.";
        QTest::newRow("V3 quad run of no record") << ".jol" << "v3-quad no record" << "ERR_001"
                                                  << "it holds no record: none of the 3202 bytes after its header is a "
                                                     "record this program reads.";
    }
    void fileWithoutRunIsRefused()
    {
        QFETCH(QString, suffix);
        QFETCH(QString, content);
        QFETCH(QString, code);
        QFETCH(QString, cause);
        // The comparison run holds a run of its own, which stays.
        RunSpec shown = preset(QStringLiteral("v3-mtb"));
        shown.samples = 120;
        read(write(shown));
        QCOMPARE(controller()->channel(C::Time).size(), 120);

        QByteArray bytes;
        const QStringList words = content.split(QLatin1Char(' '));
        if (content == QLatin1String("empty")) {
        } else if (words.first() == QLatin1String("random")) {
            bytes.resize(words.at(1).toInt());
            quint32 x = 2463534242u;
            for (char &b : bytes) {
                x ^= x << 13;
                x ^= x >> 17;
                x ^= x << 5;
                b = char(x);
            }
        } else if (content == QLatin1String("zeros")) {
            bytes.fill('\0', 4096);
        } else if (content == QLatin1String("ones")) {
            bytes.fill(char(0xFF), 4096);
        } else {
            bool known = false;
            RunSpec spec = preset(words.first(), &known);
            QVERIFY2(known, qPrintable(content));
            spec.samples = words.value(1) == QLatin1String("header") || words.value(1) == QLatin1String("no") ? 0 : 40;
            WriteResult written;
            bytes = generate(spec, &written);
            if (words.value(1) == QLatin1String("header"))
                bytes.truncate(int(written.dataStart));
            else if (words.value(1) == QLatin1String("cut"))
                bytes.truncate(40);
        }
        const QString path = m_dir.filePath(QStringLiteral("norun%1%2").arg(++m_fileIndex).arg(suffix));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), qint64(bytes.size()));
        file.close();

        ScriptedPrompts prompts;
        prompts.expectTell();
        QSignalSpy started(controller(), &RunController::startLoadingFile);
        QSignalSpy stopped(controller(), &RunController::stoppedLoading);
        QSignalSpy loaded(controller(), &RunController::fileLoaded);
        QVERIFY(readWhenIdle(controller()->runData(), [&] { controller()->readRunFile(QUrl::fromLocalFile(path)); }));
        QVERIFY(prompts.allAnswered());
        QCOMPARE(prompts.told(), QStringList{ReadError + code + QLatin1Char('\n') + QDir::toNativeSeparators(path)
                                             + QStringLiteral(": ") + cause});
        QCOMPARE(prompts.asked().at(0).icon, UserPrompts::Icon::Critical);
        QCOMPARE(started.count(), 1);
        QCOMPARE(stopped.count(), 1);
        QCOMPARE(loaded.count(), 0);
        QCOMPARE(controller()->channel(C::Time).size(), 120);
        QCOMPARE(controller()->runData()->runPath(), QUrl::fromLocalFile(m_dir.filePath(QStringLiteral("run%1.jol")
                                                                                             .arg(m_fileIndex - 1))));
    }

    // A file cut short, of every kind, opens with the records it holds whole and says that it
    // is incomplete, with where it ends: inside its records, its notes, or a customer run's
    // own data after them.
    void cutFileOpensIncomplete_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("says"); // what the warning says after the byte it ends at
        const QString beforeNotes = QStringLiteral(", before its notes. Its records are shown as far as they go; its "
                                                   "notes (rider, travels, sensor lengths, wheel sizes) are missing.");
        const QString inRecord = QStringLiteral(", inside a record. Its records are shown as far as they go.");
        const QString inCustomer = QStringLiteral(", inside its pressure and external IMU data. Its records and notes "
                                                  "are shown whole; that data as far as it goes.");
        for (const char *kind : {"v2-mtb", "v3-mtb", "pro8", "v2-car", "v3-quad", "calderun"}) {
            QTest::addRow("%s cut in its first records", kind) << kind << "records 0.1" << beforeNotes;
            QTest::addRow("%s cut in its last records", kind) << kind << "records 0.97" << beforeNotes;
            QTest::addRow("%s cut in its notes", kind) << kind << "notes" << ", 40 bytes into its notes block";
        }
        QTest::newRow("timing device cut in its second record") << "chr-v11" << "record 1" << inRecord;
        QTest::newRow("timing device cut in its last record") << "chr-v10" << "record 39" << inRecord;
        QTest::newRow("timing device cut in a record's tag") << "chr-v11" << "tag 20" << inRecord;
        QTest::newRow("customer run cut in its customer header") << "calderun" << "customer header" << inCustomer;
        QTest::newRow("customer run cut halfway through its packets") << "calderun" << "packets 0.53" << inCustomer;
        QTest::newRow("customer run cut at 99.99 % of its bytes") << "calderun" << "bytes 0.9999" << inCustomer;
        QTest::newRow("customer run ending with its notes") << "calderun" << "after notes" << inCustomer;
    }
    void cutFileOpensIncomplete()
    {
        QFETCH(QString, kind);
        QFETCH(QString, where);
        QFETCH(QString, says);
        RunSpec spec = preset(kind);
        // A customer run long enough for a few packets of every sensor.
        spec.samples = kind == QLatin1String("calderun") ? 2500 : 40;
        WriteResult written;
        QByteArray bytes = generate(spec, &written);
        const qint64 spacing = recordSize(spec) + 4;
        const QStringList words = where.split(QLatin1Char(' '));
        const qint64 recordsEnd = written.notesOffset > 0 ? written.notesOffset - 2 : qint64(bytes.size());
        qint64 cut = 0;
        qint64 records = written.records;
        if (words.first() == QLatin1String("records")) {
            cut = written.dataStart + qint64(words.at(1).toDouble() * double(recordsEnd - written.dataStart));
            records = (cut - written.dataStart) / spacing;
        } else if (words.first() == QLatin1String("notes")) {
            cut = written.notesOffset + 40;
        } else if (words.first() == QLatin1String("record")) {
            records = words.at(1).toInt();
            cut = written.dataStart + records * spacing + 20;
        } else if (words.first() == QLatin1String("tag")) {
            records = words.at(1).toInt();
            cut = written.dataStart + records * spacing + 2;
        } else if (where == QLatin1String("customer header")) {
            cut = written.customerHeaderOffset + 10;
        } else if (where == QLatin1String("after notes")) {
            cut = written.customerHeaderOffset - 1; // before the separator
        } else if (words.first() == QLatin1String("packets")) {
            const qint64 packets = written.customerHeaderOffset + 128;
            cut = packets + qint64(words.at(1).toDouble() * double(bytes.size() - packets));
        } else {
            cut = qint64(words.at(1).toDouble() * double(bytes.size()));
        }
        QVERIFY(cut > written.dataStart && cut < bytes.size());
        bytes.truncate(int(cut));
        const QString path = m_dir.filePath(QStringLiteral("cut%1%2").arg(++m_fileIndex).arg(suffixFor(spec)));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), qint64(bytes.size()));
        file.close();

        ScriptedPrompts prompts;
        prompts.expectTell();
        QSignalSpy loaded(controller(), &RunController::fileLoaded);
        QSignalSpy stopped(controller(), &RunController::stoppedLoading);
        read(path);
        QVERIFY(prompts.allAnswered());
        QCOMPARE(loaded.count(), 1);
        QCOMPARE(stopped.count(), 0);
        QCOMPARE(prompts.told().size(), 1);
        QCOMPARE(prompts.asked().at(0).icon, UserPrompts::Icon::Warning);
        const QString told = prompts.told().first();
        const QString start = QStringLiteral("The run file %1 is incomplete: it ends at byte %2")
                                  .arg(QDir::toNativeSeparators(path))
                                  .arg(cut);
        QVERIFY2(told.startsWith(start + says), qPrintable(told));
        QCOMPARE(controller()->channel(C::Time).size(), int(records));
    }

    void missingFileStops()
    {
        QSignalSpy stopped(controller(), &RunController::stoppedLoading);
        bool decoded = true;
        QVERIFY(readWhenIdle(controller()->runData(),
                             [&] { decoded = controller()->readRunFile(QUrl::fromLocalFile(m_dir.filePath("absent.jol"))); }));
        QVERIFY(!decoded);
        QCOMPARE(stopped.count(), 1);
    }

    // A file whose records would, decoded, not fit in the memory the machine has is refused
    // before a record is read, with a message, and the run read before stays. Filler behind
    // a few records (a sparse file) counts for nothing. The budget stands for the machine's
    // memory: 4 MiB here, against 10 bytes of memory per byte of records.
    void oversizedRunIsRefused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("samples");
        QTest::addColumn<qint64>("sparseSize"); // 0: the file as written
        QTest::addColumn<bool>("refused");
        QTest::newRow("V3 records past the budget") << "v3-mtb" << 20000 << qint64(0) << true;
        QTest::newRow("V2 records past the budget") << "v2-mtb" << 20000 << qint64(0) << true;
        QTest::newRow("PRO records past the budget") << "pro8" << 20000 << qint64(0) << true;
        QTest::newRow("records within the budget") << "v3-mtb" << 5000 << qint64(0) << false;
        QTest::newRow("filler past the budget") << "v3-mtb" << 100 << (qint64(256) << 20) << false;
    }
    void oversizedRunIsRefused()
    {
        QFETCH(QString, kind);
        QFETCH(int, samples);
        QFETCH(qint64, sparseSize);
        QFETCH(bool, refused);

        RunSpec before = preset(QStringLiteral("v3-mtb"));
        before.samples = 300;
        read(write(before));
        QCOMPARE(controller()->channel(C::Time).size(), 300);

        RunSpec spec = preset(kind);
        spec.samples = samples;
        if (sparseSize > 0)
            spec.damage = Damage::MissingEndMarker;
        const QString path = write(spec);
        if (sparseSize > 0) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.resize(sparseSize)); // a hole: no data written
        }
        RunModeBase::setMemoryBudget(qint64(4) << 20);
        ScriptedPrompts prompts;
        // A file whose records end in filler, with no end marker, says it is incomplete.
        if (refused || sparseSize > 0)
            prompts.expectTell();
        QSignalSpy stopped(controller(), &RunController::stoppedLoading);
        QSignalSpy loaded(controller(), &RunController::fileLoaded);
        if (refused)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Run refused: ")));
        read(path);
        RunModeBase::setMemoryBudget(0);
        QCOMPARE(stopped.count(), refused ? 1 : 0);
        QCOMPARE(loaded.count(), refused ? 0 : 1);
        if (refused) {
            QCOMPARE(prompts.told().size(), 1);
            QVERIFY2(prompts.told().first().startsWith(QStringLiteral("This run is too large to open on this computer")),
                     qPrintable(prompts.told().first()));
            QCOMPARE(int(prompts.asked().first().icon), 3);
            QCOMPARE(controller()->channel(C::Time).size(), 300);
        } else {
            QCOMPARE(prompts.told().size(), sparseSize > 0 ? 1 : 0);
            if (sparseSize > 0)
                QVERIFY2(prompts.told().first().contains(QStringLiteral(" is incomplete: it ends at byte %1, before its notes.")
                                                             .arg(sparseSize)),
                         qPrintable(prompts.told().first()));
            QCOMPARE(controller()->channel(C::Time).size(), samples);
        }
    }

    void mainRunGoesThroughThePipeline()
    {
        RunSpec spec;
        spec.generation = Generation::V3;
        spec.samples = 200;
        const QString path = write(spec);
        RunData *main = Jol::instance()->run()->mainData();
        QueuedSpy all(main->controller(), &RunController::allCalculationsFinished);
        Jol::instance()->openRun(QUrl::fromLocalFile(path));
        QTRY_COMPARE(all.count(), 1);
        QVERIFY(main->isOpen());
        QCOMPARE(Jol::instance()->run()->name(), QStringLiteral("run%1").arg(m_fileIndex));
    }

    // The comparison read is a task: invokeRead returns while every pool thread is held, and
    // of two reads started in a row only the second is taken over; the first, replaced, ends
    // stopped and hands nothing over. Last: it leaves a run loaded as the comparison run.
    void comparisonReadDoesNotWait()
    {
        RunSpec replaced;
        replaced.generation = Generation::Timing;
        replaced.samples = 300;
        RunSpec kept;
        kept.generation = Generation::V3;
        kept.samples = 500;
        const QString replacedPath = write(replaced);
        const QString keptPath = write(kept);
        QVERIFY(!replacedPath.isEmpty() && !keptPath.isEmpty());
        const QUrl before = controller()->runData()->runPath();
        QueuedSpy loaded(controller(), &RunController::fileLoaded);
        QueuedSpy stopped(controller(), &RunController::stoppedLoading);
        QVector<int> deviceTypes;
        const QMetaObject::Connection watch = connect(CppUiLogic::instance(), &CppUiLogic::deviceTypeChanged, this,
                                                      [&] { deviceTypes << CppUiLogic::instance()->deviceType(); });
        {
            BusyPool busy;
            controller()->invokeRead(QUrl::fromLocalFile(replacedPath));
            controller()->invokeRead(QUrl::fromLocalFile(keptPath));
            QCoreApplication::processEvents();
            QCOMPARE(loaded.count() + stopped.count(), 0);
            QCOMPARE(controller()->runData()->runPath(), before);
        }
        QTRY_COMPARE_WITH_TIMEOUT(loaded.count(), 1, 60000);
        QCOMPARE(stopped.count(), 1);
        QCOMPARE(controller()->runData()->runPath(), QUrl::fromLocalFile(keptPath));
        QCOMPARE(controller()->channel(C::Time).size(), 500);
        QCOMPARE(controller()->deviceType(), 0);
        disconnect(watch);
        // The timing device's read never reached the shared singletons.
        QVERIFY(!deviceTypes.contains(1));
        QCOMPARE(CppUiLogic::instance()->deviceType(), 0);
    }
};

QTEST_MAIN(TestReader)
#include "tst_reader.moc"
