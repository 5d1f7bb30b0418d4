/*
 * Generates run files with jolgen, reads them through the application's own run controller and
 * compares the resulting histograms with a second, literal computation over the same channel
 * series. initTestCase writes the shared files and m_files maps a key to each path; a test then
 * calls load, sets UI choices and hide-zero flags, executes prepared computations with
 * Functions::runNow and reads the values. The tests with a run share the one run object from
 * run(), so results and flags of one test are still there when the next begins. Two tests work on
 * arrays built in memory and load no file.
 */
#include "support/seriestest.h"
#include "familytable.h"
#include "literalhistogram.h"
#include "support/appfixture.h"
#include "support/queuedspy.h"
#include "support/samebits.h"

#include "channels/accelerometerdata.h"
#include "channels/brakesdata.h"
#include "channels/gpsdata.h"
#include "channels/pressuredata.h"
#include "channels/speeddata.h"
#include "core/cppuilogic.h"
#include "app/jol.h"
#include "runfile/headerdatamanager.h"
#include "run/run.h"
#include "runfile/runcontroller.h"
#include "run/rundata.h"
#include "runfile/runheader.h"
#include "statistics/accelerationdistribution.h"
#include "statistics/brakesdistribution.h"
#include "statistics/distributionsupport.h"
#include "statistics/gyrodistribution.h"
#include "statistics/incrementalcharts.h"
#include "statistics/positiondistribution.h"
#include "statistics/pressuredistribution.h"
#include "statistics/speeddistribution.h"
#include "statistics/strokelength.h"
#include "statistics/velocitydistribution.h"

#include "jolgen/jolgen.h"

#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <cstring>

// File-local names stay in a namespace of this file: test files are also compiled
// together in one translation unit (support/testbatch.h).
namespace tst_rundistributions {

namespace {

long long indexAt(long long n, double ratio)
{
    return (long long)(int(double(n) * ratio));
}

} // namespace

// The histograms of generated runs read through the pipeline, against the literal rule over
// the very series the channel objects produced.
class TestRunDistributions : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Key used by load to the path of the written file. initTestCase fills it, and
    // heldDigitalBrakes adds an entry for each of its rows.
    QMap<QString, QString> m_files;

    // Looked up on each call and not owned here. A new read fills the same object again, which is
    // why the tests can compare results before and after a second load.
    RunData *run() const { return Jol::instance()->run()->comparData(); }
    CppUiLogic *ui() const { return CppUiLogic::instance(); }

    // Writes one generated run into the temporary directory and returns its path; initTestCase
    // takes an empty path as a failed write. An empty samplingMode keeps the one of the preset, so
    // only the brake variants pass a mode. The directory goes away with the test object, and the
    // files with it.
    QString write(const QString &name, const QString &kind, const QString &samplingMode = QString(),
                  int samples = 6000)
    {
        jolgen::RunSpec spec = jolgen::preset(kind);
        spec.samples = samples;
        spec.signal = jolgen::Signal::Ride;
        if (!samplingMode.isEmpty())
            spec.samplingMode = samplingMode;
        return jolgen::writeFixture(m_dir.path(), name, spec);
    }

    // Reads the file behind a key and waits until its calculations have finished. The spy is
    // created before the read is invoked, so the finishing signal cannot slip by between the two.
    // The wait ends with false after 120000 ms, two minutes; callers wrap the call in QVERIFY so
    // that they stop there and do not test the results of an earlier run.
    bool load(const QString &name)
    {
        QueuedSpy all(run()->controller(), &RunController::allCalculationsFinished);
        run()->controller()->invokeRead(QUrl::fromLocalFile(m_files.value(name)));
        return QTest::qWaitFor([&] { return all.count() == 1; }, 120000);
    }

private Q_SLOTS:
    // Qt Test calls this once before the tests. The application is set up first because run() and
    // ui() go through its instances, and the files are written here once because several tests
    // load the same ones.
    void initTestCase()
    {
        TestApp::initApp();
        QVERIFY(m_dir.isValid());
        // The first string is the key for load, the second the base name of the file, the third
        // the preset. The two names may differ, as in "mtb-analog" and "mtbanalog".
        m_files.insert("mtb", write("mtb", "v3-mtb"));
        m_files.insert("mtb-analog", write("mtbanalog", "v3-mtb", "ANALOG"));
        m_files.insert("mtb-pressure", write("mtbpressure", "v3-mtb", "PRESSURE"));
        m_files.insert("pro8", write("pro8", "pro8"));
        m_files.insert("pro5", write("pro5", "pro5"));
        m_files.insert("calderun", write("calderun", "calderun"));
        // Longer than three blocks of kept counts and not a whole number of them: a selection
        // adds whole kept blocks and counts its two ends.
        const int longRun = 3 * int(Histogram::RunResults::BlockSamples) + 777;
        // The three long runs cover the three kinds of sensor equipment again: a run with
        // pressure-mode brakes, one from the pro8 preset and one from calderun, whose pressure
        // channels are checked too.
        m_files.insert("mtb-pressure-long", write("mtbpressurelong", "v3-mtb", "PRESSURE", longRun));
        m_files.insert("pro8-long", write("pro8long", "pro8", QString(), longRun));
        m_files.insert("calderun-long", write("calderunlong", "calderun", QString(), longRun));
        for (const QString &path : m_files)
            QVERIFY(!path.isEmpty());
        // Missing notes would ask the user: the generated notes are complete.
        run()->header()->headerData()->setHeartRateSensor(0);
    }
    void cleanupTestCase() { TestApp::releaseApp(); }

    // Every family of these objects, both resolutions, whole run and selection, hide zero on
    // and off: the literal rule's bits over the run's own series.
    void familiesMatchLiteral_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("fine");
        QTest::addColumn<bool>("hideZero");
        // Eight files with two rows each make 16 rows. Fine bins go with hide zero off and coarse
        // bins with hide zero on, so a failure in one row only may come from either setting.
        for (const char *file : {"mtb", "mtb-analog", "mtb-pressure", "pro8", "calderun", "mtb-pressure-long", "pro8-long",
                                 "calderun-long"}) {
            QTest::newRow(qPrintable(QStringLiteral("%1, fine").arg(file))) << file << true << false;
            QTest::newRow(qPrintable(QStringLiteral("%1, coarse, hide zero").arg(file))) << file << false << true;
        }
    }
    // Goes through the distributions one after another with the same pattern: prepare and run the
    // computation, look up the expected layout in the Families table, then compare bit by bit with
    // Literal::histogram over the series the run holds. The layout comes from the table and not
    // from the object under test, so a changed bin width or count shows up as a difference.
    void familiesMatchLiteral()
    {
        QFETCH(QString, file);
        QFETCH(bool, fine);
        QFETCH(bool, hideZero);
        QVERIFY(load(file));
        // The resolutions and the selection are set before run()->choices() is handed to the
        // prepare calls, because a prepared computation keeps the choices it was given.
        ui()->setAccDistMoreAccuracy(fine);
        ui()->setGyroDistMoreAccuracy(fine);
        ui()->setExtAccDistMoreAccuracy(fine);
        // The window runs from a quarter to four fifths of the run, 1500 to 4800 for 6000 samples.
        // Its two ends lie at different distances from the ends of the run, so a mixed-up start
        // and end would show.
        const double u = 0.25;
        const double v = 0.8;
        ui()->setSelectionFromAxis(u);
        ui()->setSelectionToAxis(v);
        RunController *c = run()->controller();
        const AccelerometerData &a = *run()->accelerometerData();
        // The length of the internal time axis is the sample count for the internal axes and for
        // the external accelerometers below. Brakes and pressures take their own counts from their
        // own time axes.
        const long long n = a.internalAccTime().size();
        // Keeps the comparisons from passing on a run that was read as empty or nearly so.
        QVERIFY(n > 1000);

        // Internal IMU: accelerations and rotation rates.
        AccelerationDistribution *acc = run()->accelerationDistribution();
        GyroDistribution *gyro = run()->gyroDistribution();
        // The object has separate flags for the internal unit and the external sensors, so both
        // are set. They persist on the object across reads, hence each test that depends on them
        // sets them itself.
        acc->setHideZero(hideZero);
        acc->setHideZeroExt(hideZero);
        gyro->setHideZero(hideZero);
        Functions::runNow(acc->prepareImu(run()->choices()));
        // The range calls take sample indices, so the ratios are converted here with the same
        // indexAt as on the expected side.
        Functions::runNow(acc->prepareImuInRange(int(indexAt(n, u)), int(indexAt(n, v)), run()->choices()));
        Functions::runNow(gyro->prepareRun(run()->choices()));
        Functions::runNow(gyro->prepareInRange(int(indexAt(n, u)), int(indexAt(n, v)), run()->choices()));
        const Literal::Layout imu = Families::entry(fine ? "imu fine" : "imu coarse").expected;
        const Literal::Layout rate = Families::entry(fine ? "gyro fine" : "gyro coarse").expected;
        // Pointers into the series of the loaded run, not copies; they hold as long as no other
        // file is read. The running sums at the end of this test use them again.
        const SeriesVector *accAxes[3] = {&a.internalAccX(), &a.internalAccY(), &a.internalAccZ()};
        const SeriesVector *gyroAxes[3] = {&a.internalGyroX(), &a.internalGyroY(), &a.internalGyroZ()};
        for (int axis = 0; axis < 3; ++axis) {
            QVERIFY(sameBits(acc->imuValues(axis), Literal::histogram(*accAxes[axis], 0, n, imu, hideZero).values));
            QVERIFY(sameBits(acc->imuSelectionValues(axis),
                             Literal::histogram(*accAxes[axis], indexAt(n, u), indexAt(n, v), imu, hideZero).values));
            QVERIFY(sameBits(gyro->runValues(axis), Literal::histogram(*gyroAxes[axis], 0, n, rate, hideZero).values));
            QVERIFY(sameBits(gyro->selectionValues(axis),
                             Literal::histogram(*gyroAxes[axis], indexAt(n, u), indexAt(n, v), rate, hideZero).values));
        }
        // The range 0 to 0 contains no samples: only the x axis is wanted here, and it follows
        // from the layout, not from the data.
        QVERIFY(sameBits(acc->imuXAxis(), Literal::histogram(*accAxes[0], 0, 0, imu, false).xAxis));
        QVERIFY(sameBits(gyro->selectionXAxis(), Literal::histogram(*gyroAxes[0], 0, 0, rate, false).xAxis));
        QCOMPARE(gyro->binCount(), rate.bins);
        QCOMPARE(gyro->binWidth(), rate.width);

        // External accelerometers, each sensor of the run.
        const Literal::Layout ext = Families::entry(fine ? "external fine" : "external coarse").expected;
        // Pass 0 computes the whole run, pass 1 the selection. The external range calls get no
        // indices, unlike prepareImuInRange: their window comes from the selection ratios inside
        // the choices.
        for (int selection : {0, 1}) {
            Functions::runNow(selection == 1 ? acc->prepareExt100gInRange(run()->choices()) : acc->prepareExt100g(run()->choices()));
            Functions::runNow(selection == 1 ? acc->prepareExt200gInRange(run()->choices()) : acc->prepareExt200g(run()->choices()));
        }
        for (int family : {0, 1}) {
            // The cast relies on the enum values 0 and 1 standing for the 100 g and 200 g
            // families, in the order of the counts and sources picked below.
            const auto f = AccelerationDistribution::ExternalFamily(family);
            const int sensors = c->count(family == 0 ? RunController::ExtAcc100gCount : RunController::ExtAcc200gCount);
            const auto &sources = family == 0 ? a.externalAcc100g() : a.externalAcc200g();
            // Goes over eight slots whatever the sensor count. A slot at or beyond the count must
            // give empty vectors, not zeros and not values left by an earlier run.
            for (int i = 0; i < 8; ++i) {
                if (i >= sensors) {
                    QVERIFY(acc->externalValues(f, i).isEmpty());
                    QVERIFY(acc->externalSelectionValues(f, i).isEmpty());
                    continue;
                }
                const SeriesVector &s = sources[size_t(i)];
                QVERIFY(sameBits(acc->externalValues(f, i), Literal::histogram(s, 0, n, ext, hideZero).values));
                QVERIFY(sameBits(acc->externalSelectionValues(f, i),
                                 Literal::histogram(s, indexAt(n, u), indexAt(n, v), ext, hideZero).values));
                QVERIFY(sameBits(acc->externalXAxis(f, i), Literal::histogram(s, 0, 0, ext, false).xAxis));
            }
        }

        // Brakes, by the header's sampling mode.
        BrakesDistribution *brakes = run()->brakesDistribution();
        brakes->setHideZero(hideZero);
        const BrakesData &b = *run()->brakesData();
        // The first brake's time axis sets the selection indices for every brake.
        const long long brakeSamples = b.brakeChartTime(0).size();
        Functions::runNow(brakes->prepareRun());
        Functions::runNow(brakes->prepareInRange(int(indexAt(brakeSamples, u)), int(indexAt(brakeSamples, v))));
        // The mode comes from the header that was read, not from the name of the test row, so
        // "ANALOG" in the header leads to the entry "brakes ANALOG".
        const QString mode = run()->header()->headerData()->samplingMode();
        const Literal::Layout brake = Families::entry("brakes " + mode).expected;
        QCOMPARE(brakes->binCount(), brake.bins);
        for (int i = 0; i < c->count(RunController::BrakeCount); ++i) {
            const QVector<double> s = b.brakeChart(i).toVector();
            QVERIFY(!s.isEmpty());
            QVERIFY(sameBits(brakes->runValues(i), Literal::histogram(s, 0, s.size(), brake, hideZero).values));
            // The end index comes from the time axis and may lie beyond a shorter brake series.
            // The expected side cuts it at the length of the series so as not to read past the
            // last sample.
            QVERIFY(sameBits(brakes->selectionValues(i),
                             Literal::histogram(s, indexAt(brakeSamples, u),
                                                std::min<long long>(indexAt(brakeSamples, v), s.size()), brake, hideZero)
                                 .values));
            QVERIFY(sameBits(brakes->runXAxis(i), Literal::histogram(s, 0, 0, brake, false).xAxis));
        }

        // Wheel-speed sensors and GPS speed.
        SpeedDistribution *speed = run()->speedDistribution();
        // These two are computed for the whole run only, and their expected values use hide zero
        // off in every row.
        Functions::runNow(speed->prepareSensorSpeedDistribution());
        Functions::runNow(speed->prepareGpsSpeedDistribution());
        const Literal::Layout band = Families::entry("speed").expected;
        for (int i = 0; i < c->count(RunController::SpeedCount); ++i) {
            // Each sensor is counted over its own length, so the speed series need not be as long
            // as the acceleration axes.
            const SeriesVector &s = run()->speedData()->getSpeed(i);
            QVERIFY(sameBits(speed->sensorValues(i), Literal::histogram(s, 0, s.size(), band, false).values));
        }
        const SeriesVector &gps = run()->gpsData()->getFullSpeed();
        QVERIFY(sameBits(speed->gpsValues(), Literal::histogram(gps, 0, gps.size(), band, false).values));
        QVERIFY(sameBits(speed->gpsXAxis(), Literal::histogram(gps, 0, 0, band, false).xAxis));

        // Pressures of the customer run.
        PressureDistribution *pressure = run()->pressureDistribution();
        const PressureData &p = *run()->pressureData();
        const long long pressureSamples = p.getPressureTime(0).size();
        // Computed even when the run has no pressure sensor: the call must cope with a count of 0
        // and leave the values empty, which is checked after the loop.
        Functions::runNow(pressure->prepareRun());
        Functions::runNow(pressure->prepareHistogram(int(indexAt(pressureSamples, u)), int(indexAt(pressureSamples, v))));
        const Literal::Layout bar = Families::entry("pressure").expected;
        const int pressures = c->count(RunController::PressureCount);
        // Only the two calderun files carry pressure channels, two each. Without this check the
        // loop below could run zero times and pass on a run whose sensors were lost in reading.
        QCOMPARE(pressures, file.startsWith("calderun") ? 2 : 0);
        for (int i = 0; i < pressures; ++i) {
            const SeriesVector &s = p.getPressure(i);
            QVERIFY(sameBits(pressure->runValues(i), Literal::histogram(s, 0, s.size(), bar, false).values));
            QVERIFY(sameBits(pressure->selectionValues(i),
                             Literal::histogram(s, indexAt(pressureSamples, u),
                                                std::min<long long>(indexAt(pressureSamples, v), s.size()), bar, false)
                                 .values));
        }
        if (pressures == 0)
            QVERIFY(pressure->runValues(0).isEmpty());

        // Running sums of the six IMU axes.
        IncrementalCharts *inc = run()->incrementalCharts();
        // A direct call that fills the sums at once, with no prepared step to run afterwards.
        inc->computeImuIncrements();
        const SeriesVector *sums[6] = {&inc->accXIncrements(),  &inc->accYIncrements(),  &inc->accZIncrements(),
                                          &inc->gyroXIncrements(), &inc->gyroYIncrements(), &inc->gyroZIncrements()};
        const SeriesVector *sources[6] = {accAxes[0], accAxes[1], accAxes[2], gyroAxes[0], gyroAxes[1], gyroAxes[2]};
        for (int axis = 0; axis < 6; ++axis) {
            // Sums the absolute steps between neighbours, so n samples give n - 1 entries: 1, 4, 2
            // gives 3, 5. The steps are added one by one from the start, because floating-point
            // addition in another order may end in different last bits and sameBits would reject
            // it.
            QVector<double> expected;
            double sum = 0;
            for (long long k = 0; k + 1 < n; ++k) {
                sum += std::fabs((*sources[axis])[int(k) + 1] - (*sources[axis])[int(k)]);
                expected << sum;
            }
            QVERIFY(sameBits(*sums[axis], expected));
        }
    }

    // A computation prepared with the choices of one moment computes with them, whatever the
    // user chooses before it runs: the bin layout and the selection window are its inputs.
    void preparedComputationKeepsItsChoices_data()
    {
        QTest::addColumn<bool>("fine");
        QTest::newRow("started fine, UI coarse after") << true;
        QTest::newRow("started coarse, UI fine after") << false;
    }
    // Prepares four computations with one set of choices, turns every related UI setting round and
    // only then runs them. The expected values use the choices from the start, so a computation
    // that asked the UI while running would fail.
    void preparedComputationKeepsItsChoices()
    {
        QFETCH(bool, fine);
        QVERIFY(load("pro8"));
        // Works on a copy of the UI's choices: the fields changed below do not touch the UI, so
        // the computations can only learn of them through the argument.
        RunChoices started = ui()->runChoices();
        started.accelerationFine = fine;
        started.gyroFine = fine;
        started.extAccelerationFine = fine;
        started.selectionFrom = 0.3;
        started.selectionTo = 0.7;
        AccelerationDistribution *acc = run()->accelerationDistribution();
        GyroDistribution *gyro = run()->gyroDistribution();
        acc->setHideZero(false);
        acc->setHideZeroExt(false);
        gyro->setHideZero(false);
        const AccelerometerData &a = *run()->accelerometerData();
        const long long n = a.internalAccTime().size();
        QVERIFY(n > 1000);
        // For 6000 samples the window is 1800 to 4200, well inside the run and different from the
        // full range set in the UI later.
        const int from = int(indexAt(n, started.selectionFrom));
        const int to = int(indexAt(n, started.selectionTo));
        // Only prepared here, not run. The selection reaches them in two ways: prepareImuInRange
        // gets finished indices, while prepareExt100gInRange has to work them out from the ratios
        // in the choices.
        const Functions::Prepared pieces[] = {acc->prepareImu(started), acc->prepareImuInRange(from, to, started),
                                              gyro->prepareRun(started), acc->prepareExt100gInRange(started)};
        // The user changes everything before the tasks run.
        ui()->setAccDistMoreAccuracy(!fine);
        ui()->setGyroDistMoreAccuracy(!fine);
        ui()->setExtAccDistMoreAccuracy(!fine);
        // Widens the UI selection to the whole run, so an external histogram built from the UI
        // would count all samples where 40 % are expected.
        ui()->setSelectionFromAxis(0.0);
        ui()->setSelectionToAxis(1.0);
        for (const Functions::Prepared &piece : pieces)
            Functions::runNow(piece);

        const Literal::Layout imu = Families::entry(fine ? "imu fine" : "imu coarse").expected;
        const Literal::Layout rate = Families::entry(fine ? "gyro fine" : "gyro coarse").expected;
        const Literal::Layout ext = Families::entry(fine ? "external fine" : "external coarse").expected;
        // One axis per result is enough here, since familiesMatchLiteral checks them all; the
        // three comparisons take a different axis each.
        QVERIFY(sameBits(acc->imuValues(0), Literal::histogram(a.internalAccX(), 0, n, imu, false).values));
        QVERIFY(sameBits(acc->imuSelectionValues(2), Literal::histogram(a.internalAccZ(), from, to, imu, false).values));
        QVERIFY(sameBits(gyro->runValues(1), Literal::histogram(a.internalGyroY(), 0, n, rate, false).values));
        QCOMPARE(gyro->binCount(), rate.bins);
        // Has to come before the access to element 0 below, which needs at least one sensor.
        QVERIFY(run()->controller()->count(RunController::ExtAcc100gCount) > 0);
        const SeriesVector &s = a.externalAcc100g()[0];
        QVERIFY(sameBits(acc->externalSelectionValues(AccelerationDistribution::Ext100g, 0),
                         Literal::histogram(s, from, to, ext, false).values));
    }

    // Every histogram the views draw on a "Percentage (%)" axis adds up to 100 over a run: the
    // share of the hits in each bin, whatever the bin count. A hit count that starts at 1 keeps
    // the sum just under 100.
    void percentagesSumTo100_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("fine");
        for (const char *file : {"mtb", "mtb-analog", "pro8", "calderun"}) {
            QTest::newRow(qPrintable(QStringLiteral("%1, fine").arg(file))) << file << true;
            QTest::newRow(qPrintable(QStringLiteral("%1, coarse").arg(file))) << file << false;
        }
    }
    // Collects the whole-run histograms under a label each, then adds up the bins in one loop at
    // the end. The label names the histogram in the failure message.
    void percentagesSumTo100()
    {
        QFETCH(QString, file);
        QFETCH(bool, fine);
        QVERIFY(load(file));
        ui()->setPDistMoreAccuracy(fine);
        ui()->setVDistMoreAccuracy(fine);
        ui()->setAccDistMoreAccuracy(fine);
        ui()->setGyroDistMoreAccuracy(fine);
        ui()->setExtAccDistMoreAccuracy(fine);
        ui()->setStrokeLengthMoreAccuracy(fine);
        RunController *c = run()->controller();
        // The map holds pointers to vectors owned by the distribution objects. Nothing may be read
        // or computed anew between the insert and the summing, or the pointers could show other
        // contents.
        QMap<QString, const QVector<double> *> all;

        PositionDistribution *position = run()->positionDistribution();
        VelocityDistribution *velocity = run()->velocityDistribution();
        StrokeLength *strokes = run()->strokeLength();
        // Hide zero has to be off for every family that has it: a cleared bin takes its share out
        // of the sum, which would then fall below 100.
        position->setHideZero(false);
        velocity->setHideZero(false);
        strokes->setHideZero(false);
        Functions::runNow(position->prepareRun(run()->choices()));
        Functions::runNow(velocity->prepareRun(run()->choices()));
        Functions::runNow(strokes->prepareRun(run()->choices()));
        // Takes at most four suspension channels, and fewer when the run has fewer.
        for (int i = 0; i < std::min(ui()->suspCount(), 4); ++i) {
            all.insert(QStringLiteral("position %1").arg(i), &position->runValues(i));
            all.insert(QStringLiteral("velocity %1").arg(i), &velocity->runValues(i));
            all.insert(QStringLiteral("stroke length %1").arg(i), &strokes->strokeLengthDist(i));
        }
        AccelerationDistribution *acc = run()->accelerationDistribution();
        GyroDistribution *gyro = run()->gyroDistribution();
        acc->setHideZero(false);
        acc->setHideZeroExt(false);
        gyro->setHideZero(false);
        Functions::runNow(acc->prepareImu(run()->choices()));
        Functions::runNow(gyro->prepareRun(run()->choices()));
        Functions::runNow(acc->prepareExt100g(run()->choices()));
        Functions::runNow(acc->prepareExt200g(run()->choices()));
        for (int axis = 0; axis < 3; ++axis) {
            all.insert(QStringLiteral("imu %1").arg(axis), &acc->imuValues(axis));
            all.insert(QStringLiteral("gyro %1").arg(axis), &gyro->runValues(axis));
        }
        for (int i = 0; i < c->count(RunController::ExtAcc100gCount); ++i)
            all.insert(QStringLiteral("external 100 g %1").arg(i),
                       &acc->externalValues(AccelerationDistribution::Ext100g, i));
        for (int i = 0; i < c->count(RunController::ExtAcc200gCount); ++i)
            all.insert(QStringLiteral("external 200 g %1").arg(i),
                       &acc->externalValues(AccelerationDistribution::Ext200g, i));
        BrakesDistribution *brakes = run()->brakesDistribution();
        brakes->setHideZero(false);
        Functions::runNow(brakes->prepareRun());
        for (int i = 0; i < c->count(RunController::BrakeCount); ++i)
            all.insert(QStringLiteral("brake %1").arg(i), &brakes->runValues(i));
        SpeedDistribution *speed = run()->speedDistribution();
        Functions::runNow(speed->prepareSensorSpeedDistribution());
        Functions::runNow(speed->prepareGpsSpeedDistribution());
        for (int i = 0; i < c->count(RunController::SpeedCount); ++i)
            all.insert(QStringLiteral("speed %1").arg(i), &speed->sensorValues(i));
        all.insert(QStringLiteral("gps speed"), &speed->gpsValues());
        Functions::runNow(run()->pressureDistribution()->prepareRun());
        for (int i = 0; i < c->count(RunController::PressureCount); ++i)
            all.insert(QStringLiteral("pressure %1").arg(i), &run()->pressureDistribution()->runValues(i));

        // Makes sure the collecting above found a fair number of histograms; an almost empty map
        // would otherwise pass the loop unnoticed.
        QVERIFY(all.size() > 10);
        // Counts the histograms that really reached the check, since empty ones and those with no
        // sample in any bin are skipped.
        int summed = 0;
        for (auto it = all.cbegin(); it != all.cend(); ++it) {
            double sum = 0;
            for (double v : *it.value())
                sum += v;
            // A generated sensor that never leaves the span of its bins still has hits.
            if (it.value()->isEmpty() || sum == 0)
                continue;
            ++summed;
            // 100, or 100 * (hits - 1) / hits for a whole number of hits.
            const double hits = sum < 100.0 - 1e-9 ? 100.0 / (100.0 - sum) : 0.0;
            // A sum above 100 fails at once. The tolerance for a whole number grows with the hits,
            // because 100 - sum becomes tiny for many hits and dividing by it enlarges the
            // rounding error.
            const bool whole = sum <= 100.0 + 1e-9
                               && (hits == 0.0 || (hits >= 2.0 && std::abs(hits - std::round(hits)) < 1e-6 * hits));
            if (!whole)
                QFAIL(qPrintable(QStringLiteral("%1: the bins add up to %2").arg(it.key()).arg(sum, 0, 'g', 12)));
        }
        QVERIFY2(summed > 10, qPrintable(QString::number(summed)));
    }

    // An on/off brake (every sampling mode but "ANALOG" and "PRESSURE") has one bin released
    // (x 0) and one applied (x 0.5), each sample counted once: held, released and applied 30 % of
    // the time read 0/100, 100/0 and 70/30, whole range and a sub-range alike, and hide zero
    // clears the released bin only.
    void onOffBrakeBins_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<double>("applied");
        QTest::addColumn<double>("share");
        // A digital brake reads 1 applied; a torque brake its torque in Nm.
        const QList<QPair<QString, double>> modes{
            {"DIGITAL", 1.0}, {"HALTRIVE", 14.5}, {"", 1.0}, {"analog", 1.0}, {"Digital", 1.0}};
        // Five modes with three shares make 15 rows. The lower-case "analog" and the mixed-case
        // "Digital" are there because modes are told apart by exact spelling: "analog" must get
        // the two on/off bins, not the layout of "ANALOG".
        for (const auto &m : modes) {
            for (double share : {1.0, 0.0, 0.3})
                QTest::newRow(qPrintable(QStringLiteral("'%1', applied %2").arg(m.first).arg(share)))
                    << m.first << m.second << share;
        }
    }
    // Feeds an array straight into Histogram::compute with the brake family of the mode, so bins
    // can be checked without a run file. heldDigitalBrakes covers the same shares through the
    // reader.
    void onOffBrakeBins()
    {
        QFETCH(QString, mode);
        QFETCH(double, applied);
        QFETCH(double, share);
        // Two bins are what makes a mode on/off, and the checks on values[0] and values[1] depend
        // on it.
        const Histogram::Family f = BrakesDistribution::family(mode);
        QCOMPARE(f.bins, 2);
        // Applied in the first `share` of every ten samples.
        const int n = 4000;
        QVector<double> s(n, 0.0);
        // A share of 0.3 gives a limit of 3, so samples 0 to 2 of each ten are applied. Rounding
        // with lround keeps a product slightly under a whole number from losing one sample in ten.
        for (int i = 0; i < n; ++i)
            s[i] = i % 10 < int(std::lround(share * 10)) ? applied : 0.0;
        const QVector<double> expected{100.0 * (1.0 - share), 100.0 * share};
        // Both ranges start and end on a multiple of ten, so each holds the exact share: 1000 to
        // 3000 has 2000 samples, 600 of them applied at 0.3.
        for (const QPair<int, int> &range : {qMakePair(0, n), qMakePair(1000, 3000)}) {
            QVector<double> values, xAxis;
            Histogram::compute(s.constData(), range.first, range.second, f, false, &values, &xAxis);
            QCOMPARE(xAxis, (QVector<double>{0.0, 0.5}));
            QCOMPARE(values.size(), 2);
            QVERIFY2(std::fabs(values[0] - expected[0]) < 1e-9 && std::fabs(values[1] - expected[1]) < 1e-9,
                     qPrintable(QStringLiteral("%1/%2").arg(values[0]).arg(values[1])));
            // With hide zero the applied bin keeps its share of all samples: at 0.3 it still reads
            // 30, not 100, so the hidden samples stay in the total.
            Histogram::compute(s.constData(), range.first, range.second, f, true, &values, &xAxis);
            QCOMPARE(values[0], 0.0);
            QVERIFY(std::fabs(values[1] - expected[1]) < 1e-9);
        }
    }

    // Generated runs whose digital brakes are held, never touched and applied 300 ms of every
    // second, read through the reader, the brake conversion and the distribution: released/
    // applied 0/100, 100/0 and 70/30 for the whole run and for a selection, on a V3 unit and on
    // a PRO unit's digital brake inputs.
    void heldDigitalBrakes_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<double>("share");
        for (const char *kind : {"v3-mtb", "pro5"}) {
            for (double share : {1.0, 0.0, 0.3})
                QTest::newRow(qPrintable(QStringLiteral("%1, applied %2").arg(kind).arg(share))) << kind << share;
        }
    }
    // Writes one file per row, loads it and compares the whole run and the selection with the
    // share the generator was told to apply. Unlike the shared files, these are written inside the
    // test, since the share is part of the file.
    void heldDigitalBrakes()
    {
        QFETCH(QString, kind);
        QFETCH(double, share);
        jolgen::RunSpec spec = jolgen::preset(kind);
        spec.samples = 20000;
        spec.signal = jolgen::Signal::Ride;
        spec.brakesApplied = share;
        // The share goes into the name as tenths, such as "held-pro5-3" for 0.3, so each row has
        // its own file and its own key in m_files.
        const QString name = QStringLiteral("held-%1-%2").arg(kind).arg(int(share * 10));
        m_files.insert(name, jolgen::writeFixture(m_dir.path(), name, spec));
        QVERIFY(load(name));
        BrakesDistribution *brakes = run()->brakesDistribution();
        brakes->setHideZero(false);
        const int count = run()->controller()->count(RunController::BrakeCount);
        QVERIFY(count >= 1);
        const long long n = run()->brakesData()->brakeChartTime(0).size();
        // The exact count matters: the window below is 5000 to 15000 only for 20000 samples. With
        // another length it could cut through a second and the share would no longer be exactly 30
        // %.
        QCOMPARE(n, 20000LL);
        Functions::runNow(brakes->prepareRun());
        // Whole seconds from 5 s to 15 s.
        Functions::runNow(brakes->prepareInRange(int(indexAt(n, 0.25)), int(indexAt(n, 0.75))));
        const QVector<double> expected{100.0 * (1.0 - share), 100.0 * share};
        for (int i = 0; i < count; ++i) {
            // The same expected pair holds for both results, because the pattern repeats every
            // second and the selection covers whole seconds.
            for (const QVector<double> *values : {&brakes->runValues(i), &brakes->selectionValues(i)}) {
                QCOMPARE(values->size(), 2);
                QVERIFY2(std::fabs(values->at(0) - expected[0]) < 1e-9 && std::fabs(values->at(1) - expected[1]) < 1e-9,
                         qPrintable(QStringLiteral("brake %1: %2/%3").arg(i).arg(values->at(0)).arg(values->at(1))));
            }
            QCOMPARE(brakes->runXAxis(i), (QVector<double>{0.0, 0.5}));
        }
    }

    // A run with two brakes, then one with a single brake read into the same run object: the
    // second brake's histograms are empty, not the first run's.
    void twoBrakesThenOne()
    {
        // The object is fetched once, before the first load, and used across both reads: it stays
        // the same object, so leftovers of the first run could show up in the second.
        BrakesDistribution *brakes = run()->brakesDistribution();
        QVERIFY(load("mtb"));
        QCOMPARE(run()->controller()->count(RunController::BrakeCount), 2);
        Functions::runNow(brakes->prepareRun());
        Functions::runNow(brakes->prepareInRange(100, 2000));
        // Shows that the second brake had results to lose; without this the later checks for empty
        // would prove nothing.
        QCOMPARE(brakes->runValues(1).size(), 2);
        QCOMPARE(brakes->selectionValues(1).size(), 2);

        QVERIFY(load("pro5"));
        QCOMPARE(run()->controller()->count(RunController::BrakeCount), 1);
        // Checked before this test computes anything for the new run, so the read itself has to
        // drop the old values. The same is checked again after the computations, which must not
        // bring the second brake back.
        QVERIFY(brakes->runValues(1).isEmpty());
        QVERIFY(brakes->selectionValues(1).isEmpty());
        Functions::runNow(brakes->prepareRun());
        // Start and end are equal, so no sample is counted. The brake that exists then gives two
        // zeros, while the one that does not exist gives an empty vector; callers can tell the two
        // apart by size.
        Functions::runNow(brakes->prepareInRange(400, 400));
        QCOMPARE(brakes->runValues(0).size(), 2);
        QVERIFY(brakes->runValues(1).isEmpty());
        QVERIFY(brakes->runXAxis(1).isEmpty());
        // An empty selection reads 0 everywhere, with its axis.
        QCOMPARE(brakes->selectionValues(0), QVector<double>(2, 0.0));
        QCOMPARE(brakes->selectionXAxis(0), (QVector<double>{0, 0.5}));
        QVERIFY(brakes->selectionValues(1).isEmpty());
    }

    // The peaks of a long series, found in parts side by side, are those of one pass in
    // order: numbers only (no NaN, no infinity), and of equal values the first one (0.0 or
    // -0.0).
    void peaksOfMatchOnePass_data()
    {
        QTest::addColumn<int>("rows");
        QTest::newRow("short") << 1000;
        QTest::newRow("long, in parts") << 1500000;
    }
    // Compares Distributions::peaksOf with a plain loop over the same array, first on zeros of
    // both signs and then with two clear extremes. The short row and the long one must follow the
    // same rule.
    void peaksOfMatchOnePass()
    {
        QFETCH(int, rows);
        SeriesVector v(rows, 0.0);
        double *x = v.data();
        // Each third sample is -0.0, starting with the first, the rest 0.0. They compare equal, so
        // only the sign tells which sample was kept as the peak.
        for (int k = 0; k < rows; ++k)
            x[k] = (k % 3 == 0) ? -0.0 : 0.0;
        // Beyond the numbers, at the ends and inside later parts.
        x[rows - 1] = std::numeric_limits<double>::infinity();
        x[rows / 2] = -std::numeric_limits<double>::infinity();
        x[rows / 3] = std::numeric_limits<double>::quiet_NaN();
        // Captures the array by reference, so calling it again after the changes below gives the
        // peaks of the new contents.
        const auto onePass = [&] {
            Distributions::Peaks p;
            for (int k = 0; k < rows; ++k) {
                if (!std::isfinite(x[k]))
                    continue;
                // std::min and std::max return their first argument when both are equal. The peak
                // so far therefore has to stand first: swapped, a later 0.0 would replace an
                // earlier -0.0.
                p.lowest = std::min(p.lowest, x[k]);
                p.highest = std::max(p.highest, x[k]);
            }
            return p;
        };
        // Compares the bytes because == takes 0.0 and -0.0 as equal and would miss a peak taken
        // from the wrong sample.
        const auto same = [](double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; };
        Distributions::Peaks literal = onePass();
        Distributions::Peaks found = Distributions::peaksOf(StoredSeries(v));
        QVERIFY(same(found.lowest, literal.lowest));
        QVERIFY(same(found.highest, literal.highest));
        QVERIFY(std::signbit(found.lowest)); // the first sample, -0.0
        // A later part's extremes.
        x[rows - 2] = 7.5;
        // For 1500000 rows the low value sits at 750001 and the high one at 1499998, each right
        // beside an infinity that must be passed over, and far apart from each other.
        x[rows / 2 + 1] = -3.25;
        literal = onePass();
        found = Distributions::peaksOf(StoredSeries(v));
        QCOMPARE(found.lowest, -3.25);
        QCOMPARE(found.highest, 7.5);
        QVERIFY(same(found.lowest, literal.lowest) && same(found.highest, literal.highest));
    }

    // Every result of every object is emptied by a new read; the hide-zero flags stay.
    void newReadEmptiesEveryResult()
    {
        // Starts with a run that has 100 g external sensors and later loads one without them.
        // Results that survived the second read would have nothing to overwrite them and stay
        // visible.
        QVERIFY(load("pro8"));
        AccelerationDistribution *acc = run()->accelerationDistribution();
        // Both flags are switched on so that the check at the end can see that they outlast the
        // read, while the results do not.
        acc->setHideZero(true);
        acc->setHideZeroExt(true);
        Functions::runNow(acc->prepareImu(run()->choices()));
        Functions::runNow(acc->prepareExt100g(run()->choices()));
        Functions::runNow(run()->gyroDistribution()->prepareRun(run()->choices()));
        Functions::runNow(run()->speedDistribution()->prepareGpsSpeedDistribution());
        run()->incrementalCharts()->computeImuIncrements();
        QVERIFY(!acc->externalValues(AccelerationDistribution::Ext100g, 0).isEmpty());

        QueuedSpy started(run()->controller(), &RunController::startLoadingFile);
        // Checked as the read starts: the run model's handlers fill them again afterwards.
        bool emptied = false;
        // The lambda looks at one result of several objects at the moment the signal arrives and
        // keeps the answer in emptied. After load returns it would be too late, because by then
        // values of the new run may be in place.
        const QMetaObject::Connection check = connect(run()->controller(), &RunController::startLoadingFile, this, [&] {
            emptied = acc->imuValues(0).isEmpty() && acc->imuXAxis().isEmpty()
                      && run()->gyroDistribution()->runValues(2).isEmpty()
                      && run()->speedDistribution()->gpsValues().isEmpty()
                      && run()->incrementalCharts()->accXIncrements().isEmpty();
        });
        QVERIFY(load("calderun"));
        // The lambda refers to local variables of this test, so the connection has to end before
        // they go out of scope; a read in a later test would otherwise call it.
        disconnect(check);
        // One read must announce itself once. A missing signal would leave emptied false, and a
        // second one could overwrite it with a later state.
        QCOMPARE(started.count(), 1);
        QVERIFY(emptied);
        QVERIFY(acc->externalValues(AccelerationDistribution::Ext100g, 0).isEmpty());
        QVERIFY(acc->hideZero() && acc->hideZeroExt());
        // A family the run lacks stays empty when it is computed.
        Functions::runNow(acc->prepareExt100g(run()->choices()));
        QVERIFY(acc->externalValues(AccelerationDistribution::Ext100g, 0).isEmpty());
    }
};

} // namespace tst_rundistributions
using tst_rundistributions::TestRunDistributions;

// The using line above lets the macro name the class without its namespace. The .moc file has to
// be included in this source because the Q_OBJECT class is declared here and not in a header.
QTEST_MAIN(TestRunDistributions)
#include "tst_rundistributions.moc"
