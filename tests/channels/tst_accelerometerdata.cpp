/*
 * Checks the accelerometer calculations from raw counts to smoothed series, lean angle, range
 * statistics and external IMU alignment. Most tests build a Fixture, write channels and presence
 * flags into its run, call calculate() and read the results at once; range statistics need a
 * further prepare call, run through Functions::runNow. Expected values come from ReferenceFilters,
 * from steps written out here or from numbers worked out by hand. The generated runs instead go
 * through the file reader of the shared application object, so they wait for signals.
 */
#include "channels/accelerometerdata.h"
#include "core/functions.h"
#include "support/seriestest.h"
#include "channels/imualignment.h"
#include "core/cppuilogic.h"
#include "app/jol.h"
#include "jolgen/jolgen.h"
#include "referencefilters.h"
#include "run/run.h"
#include "runfile/runcontroller.h"
#include "run/rundata.h"
#include "support/appfixture.h"
#include "support/queuedspy.h"

#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <limits>
#include <memory>
#include <random>

using Series = SeriesVector;
using C = RunController;
using A = AccelerometerData;

namespace {
// The expected result wherever no sample qualifies. It never equals itself, so plain comparisons
// against it fail and same() is needed.
const double NaN = std::numeric_limits<double>::quiet_NaN();

// Exact equality that also accepts two NaNs. There is no tolerance, so it suits only results that
// come out without rounding differences.
bool same(double a, double b)
{
    return (std::isnan(a) && std::isnan(b)) || a == b;
}

// With its default step this is a run's time axis in seconds, one sample per millisecond. Each
// value is computed from its index instead of by adding up, so no rounding error builds up and the
// tests can compare whole time series against it.
Series ramp(int n, double start = 0.0, double step = 0.001)
{
    Series s(n);
    for (int i = 0; i < n; ++i)
        s[i] = start + i * step;
    return s;
}

// Whole-numbered noise between lo and hi. The seed is fixed by the caller, so a failing test sees
// the same series when it is run again; a length of 0 gives an empty series.
Series randomCounts(int n, unsigned seed, double lo, double hi)
{
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> dist(lo, hi);
    Series s(n);
    for (double &v : s)
        v = std::round(dist(gen));
    return s;
}

// Turns physical values into counts by multiplying with the chip's scale, the reverse of the
// division the calculation does. The input is left unchanged.
Series scaled(const Series &s, double factor)
{
    Series out(s);
    for (double &v : out)
        v *= factor;
    return out;
}

// A run of its own for each test: the task reports to it, and nothing else sees it.
struct Fixture
{
    // Must stay the first member: members are initialised in the order they are declared, and the
    // two pointers below are taken from the run. They do not own anything and die with it.
    std::unique_ptr<RunData> run{new RunData(nullptr)};
    RunController *store = run->controller();
    AccelerometerData *acc = run->accelerometerData();

    // Time at 1 kHz and six IMU channels.
    void internal(int n, const std::array<Series, 6> &imu, int timeSamples = -1)
    {
        // A negative timeSamples means one time stamp per IMU sample; tests of damaged runs pass a
        // different length. The six IMU channels follow each other from AccX on, accelerations
        // first, then rates, and imu must be in that order.
        store->channel(C::Time) = ramp(timeSamples < 0 ? n : timeSamples);
        for (int i = 0; i < 6; ++i)
            store->channel(C::AccX + i) = imu[size_t(i)];
    }
    void internalConstant(int n, double acc, double gyro)
    {
        internal(n, {Series(n, acc), Series(n, acc), Series(n, acc), Series(n, gyro), Series(n, gyro), Series(n, gyro)});
    }
    // Physical values on one acceleration and one rate axis (0..2 each), zeros elsewhere:
    // counts that scale back exactly on an MPU6050 run.
    void values(int accAxis, int gyroAxis, const Series &v)
    {
        const int n = v.size();
        std::array<Series, 6> imu;
        imu.fill(Series(n, 0.0));
        // The factors fit only while the run has its initial chip, so a test that calls setImuChip
        // cannot use this helper.
        imu[size_t(accAxis)] = scaled(v, 2048);
        imu[size_t(3 + gyroAxis)] = scaled(v, 131);
        internal(n, imu);
    }
    // Packet times of external IMU imu (0, 1): count packets 0.1 s apart from start.
    void packets(int imu, int count, double start)
    {
        // Needs a matching number of component values: one packet stands for 20 values per axis,
        // which become 100 fine samples, the 0.1 s between packets at 1 ms each.
        Series times;
        for (int p = 0; p < count; ++p)
            times.append(start + 0.1 * p);
        store->channel(C::ExtImu1Time + imu) = times;
    }
    // Runs on the calling thread and returns when the results are in place, so a test can read
    // them on the next line without waiting.
    void calculate() { acc->startAccelerometerCalculations(); }
};

// Expected series of an external accelerometer: median over 3, then mean over 5, both on the raw
// counts, and the conversion last. Converting first would round differently. The filters are the
// production ones, so this checks the order of the steps and not the filters themselves.
Series converted(const Series &raw, double (*conv)(double))
{
    Series s = Functions::movingAverage(Functions::movingMedian(raw, 3), 5);
    for (double &v : s)
        v = conv(v);
    return s;
}
} // namespace

// Inertial series, external accelerometers, range statistics and external IMU alignment.
class TestAccelerometerData : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private Q_SLOTS:
    // Runs once before all tests. The folder receives the generated run files, and generatedRuns
    // needs the application object that initApp sets up.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        TestApp::initApp();
    }
    void cleanupTestCase() { TestApp::releaseApp(); }

    // ---- internal IMU -------------------------------------------------------------

    void chipScaling_data()
    {
        QTest::addColumn<QString>("chip");
        QTest::addColumn<double>("accScale");
        QTest::addColumn<double>("gyroScale");
        QTest::newRow("MPU6050") << "MPU6050" << 2048.0 << 131.0;
        QTest::newRow("lower case") << "mpu6050" << 2048.0 << 131.0;
        // Only MPU6050, in either letter case, has scales of its own in this table; the rows from
        // here on, an unknown chip among them, share one pair.
        QTest::newRow("LSM6DSO") << "LSM6DSO" << 2049.1803278688526 << 114.28571428571429;
        QTest::newRow("empty") << "" << 2049.1803278688526 << 114.28571428571429;
        QTest::newRow("other") << "BMI270" << 2049.1803278688526 << 114.28571428571429;
    }
    void chipScaling()
    {
        QFETCH(QString, chip);
        QFETCH(double, accScale);
        QFETCH(double, gyroScale);
        Fixture f;
        f.store->setImuChip(chip);
        // The counts equal the scales, so each scaled sample should read 1.0. With 300 samples,
        // the run is longer than the 101-sample gyro window, so both smoothing filters really act.
        f.internalConstant(300, accScale, gyroScale);
        f.calculate();
        // Compared with == because QCOMPARE on doubles allows a small relative difference, which
        // would hide a slightly wrong scale.
        QVERIFY(f.acc->accScale() == accScale);
        QVERIFY(f.acc->gyroScale() == gyroScale);
        for (int i = 0; i < 300; ++i) {
            QVERIFY(std::abs(f.acc->scaledAccX()[i] - 1.0) < 1e-15);
            QVERIFY(std::abs(f.acc->scaledGyroZ()[i] - 1.0) < 1e-15);
            // The smoothed series get ten times the tolerance of the scaled ones, since summing a
            // window and dividing by its width adds rounding.
            QVERIFY(std::abs(f.acc->internalAccY()[i] - 1.0) < 1e-14);
            QVERIFY(std::abs(f.acc->internalGyroX()[i] - 1.0) < 1e-14);
        }
    }

    // Gravity on one axis only: the total is sqrt(0 + 0 + 1) = 1 in every sample. Index 0 of the
    // extremes is the total, ahead of the six axes.
    void totalOfOneG()
    {
        Fixture f;
        f.internal(500, {Series(500, 0.0), Series(500, 0.0), Series(500, 2048.0), Series(500, 0.0), Series(500, 0.0),
                         Series(500, 0.0)});
        f.calculate();
        QCOMPARE(f.acc->internalAccTotal(), Series(500, 1.0));
        QCOMPARE(f.acc->imuMax()[0], 1.0);
        QCOMPARE(f.acc->imuMin()[0], 1.0);
    }

    // Scaling, smoothing windows, total and leaning angle against the plainly written steps.
    void seriesFollowTheSteps()
    {
        const int n = 1200;
        std::array<Series, 6> raw;
        // Each channel gets a seed of its own, so mixed-up axes cannot pass unnoticed.
        for (int i = 0; i < 6; ++i)
            raw[size_t(i)] = randomCounts(n, unsigned(10 + i), -6000, 6000);
        Fixture f;
        f.internal(n, raw);
        f.calculate();

        QCOMPARE(f.acc->internalAccTime(), ramp(n));
        QCOMPARE(f.acc->scaledTime(), ramp(n));
        // Both tables list the axes in the order of the raw channels, so one index i picks the
        // raw, the scaled and the smoothed series of the same axis.
        const std::array<const StoredSeries *, 6> scaledOut = {&f.acc->scaledAccX(), &f.acc->scaledAccY(), &f.acc->scaledAccZ(),
                                                         &f.acc->scaledGyroX(), &f.acc->scaledGyroY(), &f.acc->scaledGyroZ()};
        const std::array<const Series *, 6> smooth = {&f.acc->internalAccX(), &f.acc->internalAccY(),
                                                      &f.acc->internalAccZ(), &f.acc->internalGyroX(),
                                                      &f.acc->internalGyroY(), &f.acc->internalGyroZ()};
        for (int i = 0; i < 6; ++i) {
            Series expected = raw[size_t(i)];
            for (double &v : expected)
                v /= i < 3 ? 2048.0 : 131.0;
            QCOMPARE(scaledOut[size_t(i)]->toVector(), expected);
            // The filter halves its argument and takes that many samples on each side: 10 gives a
            // window of 11 samples for accelerations, 100 gives 101 for rates.
            QCOMPARE(*smooth[size_t(i)], ReferenceFilters::movingAverage(expected.toVector(), i < 3 ? 10 : 100));
        }
        for (int i = 0; i < n; ++i) {
            // The total is built from the smoothed axes. Taking it from the scaled ones and
            // smoothing afterwards would give other values, because the square root is not linear.
            const double x = f.acc->internalAccX()[i], y = f.acc->internalAccY()[i], z = f.acc->internalAccZ()[i];
            QVERIFY(f.acc->internalAccTotal()[i] == std::sqrt(x * x + y * y + z * z));
        }

        // The lean angle starts from the already smoothed rate. The difference between a 51-sample
        // and a 101-sample mean removes a steady rate, so a constant offset of the sensor does not
        // add up in the sum.
        const Series &g = f.acc->internalGyroX();
        const QVector<double> a = ReferenceFilters::movingAverage(g.toVector(), 50);
        const QVector<double> b = ReferenceFilters::movingAverage(g.toVector(), 100);
        QVector<double> angle;
        double theta = 0.0;
        // Each angle needs the sample before it, so n rates give n - 1 angles. The time step is
        // written as a difference of two stamps so that it rounds just as the stamps of the time
        // axis do.
        for (int i = 1; i < n; ++i) {
            theta += (0.5 * (a[i - 1] - b[i - 1]) + (a[i] - b[i])) * (i * 0.001 - (i - 1) * 0.001);
            angle.append(theta);
        }
        // The time series keeps all n stamps and is thus one longer than the angle; code that
        // pairs the two must go by the shorter one.
        QCOMPARE(f.acc->leaningAngleTime(), ramp(n));
        QCOMPARE(f.acc->leaningAngle().size(), n - 1);
        const QVector<double> expectedAngle = ReferenceFilters::movingAverage(angle, 100);
        for (int i = 0; i < n - 1; ++i)
            QVERIFY(std::abs(f.acc->leaningAngle()[i] - expectedAngle[i]) < 1e-12);
    }

    // With a constant rate both means are equal and their difference is 0, so the angle must stay
    // at 0 over the whole run, apart from rounding. A calculation that summed the rate itself
    // would climb steadily here.
    void constantRateGivesNoLean()
    {
        Fixture f;
        f.internalConstant(800, 100.0, 4000.0);
        f.calculate();
        QCOMPARE(f.acc->leaningAngle().size(), 799);
        for (double v : f.acc->leaningAngle())
            QVERIFY(std::abs(v) < 1e-12);
    }

    // Runs shorter than the smoothing windows, none at all, and channels of unequal length:
    // the task completes and reports once, and every series stays within its inputs.
    void shortAndUnequalSeries_data()
    {
        QTest::addColumn<int>("imu");
        QTest::addColumn<int>("time");
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("lean");
        // The expected total length is the shorter of IMU and time, and the lean angle has one
        // sample less, but never fewer than 0: 300 IMU samples with 40 stamps give 40 and 39.
        QTest::newRow("no samples") << 0 << 0 << 0 << 0;
        QTest::newRow("one sample") << 1 << 1 << 1 << 0;
        QTest::newRow("five samples") << 5 << 5 << 5 << 4;
        // Sixty samples fill the 11-sample window but not the one of 101, so accelerations are
        // smoothed while rates pass unchanged. The rows with five samples or fewer fill neither.
        QTest::newRow("shorter than 101") << 60 << 60 << 60 << 59;
        QTest::newRow("time longer") << 40 << 300 << 40 << 39;
        QTest::newRow("IMU longer") << 300 << 40 << 40 << 39;
        QTest::newRow("no IMU channels") << 0 << 500 << 0 << 0;
    }
    void shortAndUnequalSeries()
    {
        QFETCH(int, imu);
        QFETCH(int, time);
        QFETCH(int, total);
        QFETCH(int, lean);
        Fixture f;
        f.internal(imu, {randomCounts(imu, 1, -900, 900), randomCounts(imu, 2, -900, 900), randomCounts(imu, 3, -900, 900),
                         randomCounts(imu, 4, -900, 900), randomCounts(imu, 5, -900, 900), randomCounts(imu, 6, -900, 900)},
                   time);
        // Connected before the calculation starts, since the report comes while calculate() is
        // still running.
        QSignalSpy finished(f.acc, &AccelerometerData::notifyFinishAccCalculation);
        const int pending = f.run->firstLayerPending();
        f.calculate();
        QCOMPARE(finished.count(), 1);
        // Called outside any pipeline task: the report counts nothing down.
        QCOMPARE(f.run->firstLayerPending(), pending);
        QCOMPARE(f.acc->internalAccTotal().size(), total);
        QCOMPARE(f.acc->leaningAngle().size(), lean);
        // The lean angle's time follows the time channel alone, even where the IMU channels are
        // shorter or empty.
        QCOMPARE(f.acc->leaningAngleTime().size(), time);
        // The statistics must also get through series that are short or empty; with no samples at
        // all the extremes come out as NaN, as checked below.
        Functions::runNow(f.acc->prepareImuAverages(0.0, 1.0));
        Functions::runNow(f.acc->prepareMinMaxAndRms(0.0, 1.0));
        if (total == 0) {
            QVERIFY(std::isnan(f.acc->imuMax()[0]));
            QVERIFY(std::isnan(f.acc->imuMin()[0]));
        }
        for (int k = 0; k < 2; ++k)
            QVERIFY(f.acc->externalAccTime()[size_t(k)].isEmpty());
    }

    // ---- range statistics ----------------------------------------------------------

    void signedAverages_data()
    {
        QTest::addColumn<Series>("values");
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("to");
        QTest::addColumn<double>("positive");
        QTest::addColumn<double>("negative");
        const Series mixed{1, -2, 0, 3, -4};
        // The averages of each sign are taken apart: 1 and 3 give 2, -2 and -4 give -3. Counting
        // the 0 on either side would pull that average towards zero.
        QTest::newRow("zero counts for neither") << mixed << 0.0 << 1.0 << 2.0 << -3.0;
        // 0.4 of five samples starts the range at index 2, leaving 0, 3 and -4.
        QTest::newRow("part of the run") << mixed << 0.4 << 1.0 << 3.0 << -4.0;
        QTest::newRow("all positive") << Series{1, 2, 3} << 0.0 << 1.0 << 2.0 << NaN;
        QTest::newRow("empty range") << mixed << 0.5 << 0.5 << NaN << NaN;
        QTest::newRow("reversed range") << mixed << 0.8 << 0.2 << NaN << NaN;
        // Ratios beyond the run are cut to its ends and select everything, whereas empty or
        // reversed ranges and a NaN ratio select nothing and give NaN.
        QTest::newRow("ratios outside 0..1") << mixed << -3.0 << 7.0 << 2.0 << -3.0;
        QTest::newRow("NaN ratio") << mixed << NaN << 1.0 << NaN << NaN;
    }
    void signedAverages()
    {
        QFETCH(Series, values);
        QFETCH(double, from);
        QFETCH(double, to);
        QFETCH(double, positive);
        QFETCH(double, negative);
        // Fewer samples than any window: the internal series are the scaled counts.
        Fixture f;
        f.values(0, 1, values);
        f.calculate();
        Functions::runNow(f.acc->prepareImuAverages(from, to));
        QVERIFY2(same(f.acc->imuPositiveAvg()[0], positive), qPrintable(QString::number(f.acc->imuPositiveAvg()[0])));
        QVERIFY(same(f.acc->imuNegativeAvg()[0], negative));
        // These averages hold six entries without the total: 0 to 2 are accelerations and 3 to 5
        // rates, so index 4 is the second rate axis. Extremes and RMS have seven entries and start
        // with the total, which shifts their axes by one.
        QVERIFY(same(f.acc->imuPositiveAvg()[4], positive));
        QVERIFY(same(f.acc->imuNegativeAvg()[4], negative));
        QVERIFY(std::isnan(f.acc->imuPositiveAvg()[1])); // all zero
    }

    void rms_data()
    {
        QTest::addColumn<Series>("values");
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("to");
        QTest::addColumn<double>("rms");
        // The mean of 9 and 16 is 12.5, and its root is the result.
        QTest::newRow("3, 4") << Series{3, 4} << 0.0 << 1.0 << std::sqrt(12.5);
        // The range starts at index 1, so only the 4 remains.
        QTest::newRow("second half") << Series{3, 4} << 0.5 << 1.0 << 4.0;
        QTest::newRow("no sample") << Series{3, 4} << 0.5 << 0.5 << NaN;
        QTest::newRow("empty series") << Series{} << 0.0 << 1.0 << NaN;
        // The sign is lost in the square, so a constant -2 has an RMS of 2. The even value also
        // shows that the divisor matches the number of samples summed.
        QTest::newRow("1000 samples, indices 0..999") << Series(1000, -2.0) << 0.0 << 1.0 << 2.0;
    }
    void rms()
    {
        QFETCH(Series, values);
        QFETCH(double, from);
        QFETCH(double, to);
        QFETCH(double, rms);
        QVERIFY(same(AccelerometerData::rmsInRange(values, from, to), rms));

        // The seven internal series into imuRms, total first.
        Fixture f;
        // Only the third acceleration axis is filled, so the total is its absolute value and has
        // the same RMS. The same values on the third rate axis let indices 0, 3 and 6 share one
        // expected number.
        f.values(2, 2, values);
        f.calculate();
        Functions::runNow(f.acc->prepareMinMaxAndRms(from, to));
        QVERIFY(same(f.acc->imuRms()[0], rms));
        QVERIFY(same(f.acc->imuRms()[3], rms));
        QVERIFY(same(f.acc->imuRms()[6], rms));
    }

    void minMax()
    {
        Fixture f;
        // Three samples are too few for smoothing, so the results are the counts divided by their
        // scales: 1, 2 and 0.5 for the acceleration, -1, 2 and 0 for the rate.
        f.internal(3, {Series(3, 0.0), Series(3, 0.0), Series{2048, 4096, 1024}, Series(3, 0.0), Series(3, 0.0),
                       Series{-131, 262, 0}});
        f.calculate(); // the task computes the whole run's extremes
        QCOMPARE(f.acc->internalAccTotal(), (Series{1, 2, 0.5}));
        QCOMPARE(f.acc->imuMax()[0], 2.0);
        QCOMPARE(f.acc->imuMin()[0], 0.5);
        QCOMPARE(f.acc->imuMax()[6], 2.0);
        QCOMPARE(f.acc->imuMin()[6], -1.0);
        // 0.5 of three samples is 1.5, which is rounded down: the range holds samples 1 and 2. The
        // rate's minimum rises from -1 to 0 because sample 0 is no longer included.
        Functions::runNow(f.acc->prepareMinMaxAndRms(0.5, 1.0));
        QCOMPARE(f.acc->imuMax()[0], 2.0);
        QCOMPARE(f.acc->imuMin()[0], 0.5);
        QCOMPARE(f.acc->imuMin()[6], 0.0);
        // 2.7 to 2.85 holds no sample. The extremes must then turn to NaN instead of keeping those
        // of the previous range.
        Functions::runNow(f.acc->prepareMinMaxAndRms(0.9, 0.95));
        QVERIFY(std::isnan(f.acc->imuMax()[0]));
        QVERIFY(std::isnan(f.acc->imuMin()[0]));
    }

    // ---- external accelerometers ---------------------------------------------------

    void conversion_data()
    {
        QTest::addColumn<double>("counts");
        QTest::addColumn<double>("g100");
        QTest::addColumn<double>("g200");
        // The conversion is a straight line from 0 to 4095 counts with its zero at 2047.5, and the
        // 200 g result is twice the 100 g one. For 2482 counts: 434.5 / 2047.5 * 100 = 21.22.
        QTest::newRow("0") << 0.0 << -100.0 << -200.0;
        QTest::newRow("2047.5") << 2047.5 << 0.0 << 0.0;
        QTest::newRow("4095") << 4095.0 << 100.0 << 200.0;
        QTest::newRow("2048") << 2048.0 << 0.024420024420027348 << 0.048840048840054696;
        QTest::newRow("2482") << 2482.0 << 21.221001221001217 << 42.44200244200243;
    }
    void conversion()
    {
        QFETCH(double, counts);
        QFETCH(double, g100);
        QFETCH(double, g200);
        // Exact comparison: reordering the arithmetic of the conversion can change the last digits
        // and fail the rows with long fractions.
        QVERIFY(AccelerometerData::convert100g(counts) == g100);
        QVERIFY(AccelerometerData::convert200g(counts) == g200);
    }

    // Every accelerometer whose flag is set, whatever the count says; no other.
    void presenceFlags()
    {
        const int n = 400;
        Fixture f;
        f.internalConstant(n, 0, 0);
        const Series raw1 = randomCounts(n, 21, 1500, 2600), raw3 = randomCounts(n, 23, 1500, 2600);
        f.store->channel(C::ExtAcc100g1) = raw1;
        // Filled but not flagged, so its output must stay empty.
        f.store->channel(C::ExtAcc100g1 + 1) = randomCounts(n, 22, 1500, 2600);
        f.store->channel(C::ExtAcc100g1 + 2) = raw3;
        f.store->setPresent(C::PresentExtAcc100g1);
        f.store->setPresent(C::PresentExtAcc100g1 + 2);
        // The count says two while the first and third are flagged. Code that took the first two
        // by count would convert the wrong channel.
        f.store->setCount(C::ExtAcc100gCount, 2);
        // A flag whose channel holds fewer samples than the run, and one with none.
        f.store->channel(C::ExtAcc200g1 + 4) = Series{2100, 2200};
        f.store->setPresent(C::PresentExtAcc200g1 + 4);
        f.store->setPresent(C::PresentExtAcc200g1 + 7);
        f.calculate();

        QCOMPARE(f.acc->externalAcc100g()[0], converted(raw1, &A::convert100g));
        QVERIFY(f.acc->externalAcc100g()[1].isEmpty());
        QCOMPARE(f.acc->externalAcc100g()[2], converted(raw3, &A::convert100g));
        for (int k = 3; k < 8; ++k)
            QVERIFY(f.acc->externalAcc100g()[size_t(k)].isEmpty());
        QCOMPARE(f.acc->externalAcc200g()[4], converted(Series{2100, 2200}, &A::convert200g));
        QVERIFY(f.acc->externalAcc200g()[7].isEmpty());
        QVERIFY(f.acc->externalAcc200g()[0].isEmpty());

        // Averages over the internal rows, each accelerometer up to its own length.
        Functions::runNow(f.acc->prepareExt200gAverages(0.0, 1.0));
        // 2100 and 2200 counts both lie above the midpoint of 2047.5, so the short accelerometer
        // has a positive average although it ends long before the internal rows do.
        QVERIFY(f.acc->extAcc200gPositiveAvg()[4] > 0.0);
        // Not flagged and flagged without samples are told apart: the first is skipped and keeps
        // its initial 0.0, the second is calculated and finds nothing, which gives NaN.
        QCOMPARE(f.acc->extAcc200gPositiveAvg()[0], 0.0);
        QVERIFY(std::isnan(f.acc->extAcc200gPositiveAvg()[7]));

        // Toggling a zero on the short one clamps the row; an index outside 0..7 does nothing.
        QVERIFY(f.acc->toggleExtAccZero(A::ExtAcc200g, 4, 300));
        QCOMPARE(f.acc->externalAcc200g()[4].last(), 0.0);
        QVERIFY(!f.acc->toggleExtAccZero(A::ExtAcc200g, 8, 0));
        QVERIFY(!f.acc->toggleExtAccZero(A::ExtAcc100g, -1, 0));
    }

    void applyZero_data()
    {
        QTest::addColumn<int>("range");
        QTest::addColumn<int>("index");
        QTest::newRow("100 g, third") << int(A::ExtAcc100g) << 2;
        QTest::newRow("200 g, eighth") << int(A::ExtAcc200g) << 7;
    }
    void applyZero()
    {
        QFETCH(int, range);
        QFETCH(int, index);
        const auto r = A::ExtAccRange(range);
        const int n = 300;
        Fixture f;
        f.internalConstant(n, 0, 0);
        const int first = range == A::ExtAcc100g ? C::ExtAcc100g1 : C::ExtAcc200g1;
        const int flag = range == A::ExtAcc100g ? C::PresentExtAcc100g1 : C::PresentExtAcc200g1;
        f.store->channel(first + index) = randomCounts(n, 5, 1200, 2900);
        f.store->setPresent(flag + index);
        f.calculate();
        // Fetches the series anew at each call, since every toggle changes it. The copy kept in
        // plain below stays as the state without a zero.
        const auto series = [&] {
            return range == A::ExtAcc100g ? f.acc->externalAcc100g()[size_t(index)] : f.acc->externalAcc200g()[size_t(index)];
        };
        const Series plain = series();
        QCOMPARE(plain.size(), n);

        std::vector<std::unique_ptr<QSignalSpy>> spies;
        // All 16 signals are watched, so a toggle that announces the wrong accelerometer is
        // noticed. Numbers 0 to 7 are the 100 g ones and 8 to 15 the 200 g ones: p = 10 gives
        // extAcc200gApplyZero3Changed.
        for (int p = 0; p < 16; ++p) {
            const QString name = QStringLiteral("extAcc%1gApplyZero%2Changed()").arg(p < 8 ? 100 : 200).arg(p % 8 + 1);
            const int at = f.acc->metaObject()->indexOfSignal(qPrintable(name));
            // The lookup by name returns -1 for an unknown signal, so renaming one fails here and
            // not later at an invalid method.
            QVERIFY(at >= 0);
            spies.emplace_back(new QSignalSpy(f.acc, f.acc->metaObject()->method(at)));
        }
        // Relies on ExtAcc100g being 0 and ExtAcc200g being 1: the eighth 200 g accelerometer
        // becomes 1 * 8 + 7 = 15, matching the order of the spies and of properties().
        const int mine = range * 8 + index;
        const auto properties = [&] {
            QVector<double> values;
            for (int p = 0; p < 16; ++p)
                values.append(f.acc->property(qPrintable(
                    QStringLiteral("extAcc%1gApplyZero%2").arg(p < 8 ? 100 : 200).arg(p % 8 + 1))).toDouble());
            return values;
        };
        QVector<double> expectedFlags(16, 0.0);
        QCOMPARE(properties(), expectedFlags);

        // Apply at row 120: that row reads 0, every other one shifted by the same amount.
        QVERIFY(f.acc->toggleExtAccZero(r, index, 120.7));
        expectedFlags[mine] = 1.0;
        QCOMPARE(properties(), expectedFlags);
        // The row is reported as it was given, fraction included, although the value subtracted is
        // that of sample 120.
        QCOMPARE(f.acc->extAccZeroRow(r, index), 120.7);
        const Series zeroed = series();
        QCOMPARE(zeroed[120], 0.0);
        for (int i = 0; i < n; ++i)
            QVERIFY(zeroed[i] == plain[i] - plain[120]);

        // Removing it restores the series; the row given is not used.
        QVERIFY(f.acc->toggleExtAccZero(r, index, 5));
        expectedFlags[mine] = 0.0;
        QCOMPARE(properties(), expectedFlags);
        // -1 stands for no zero applied.
        QCOMPARE(f.acc->extAccZeroRow(r, index), -1.0);
        QCOMPARE(series(), plain);
        // Two announcements so far, one for applying and one for removing; the other 15 signals
        // must have stayed silent.
        for (int p = 0; p < 16; ++p)
            QCOMPARE(spies[size_t(p)]->count(), p == mine ? 2 : 0);

        // Rows past either end are taken at the nearest sample.
        QVERIFY(f.acc->toggleExtAccZero(r, index, 1e12));
        QCOMPARE(series().last(), 0.0);
        // A zero is still set from the call before, so this one only removes it, and the next call
        // can apply a new one.
        QVERIFY(f.acc->toggleExtAccZero(r, index, 0));
        QVERIFY(f.acc->toggleExtAccZero(r, index, -40));
        QCOMPARE(series().first(), 0.0);

        // A new load starts without zero and announces the state it cleared, once.
        f.calculate();
        QCOMPARE(properties(), QVector<double>(16, 0.0));
        QCOMPARE(series(), plain);
        // Five toggles and the clearing by the new calculation make six announcements.
        for (int p = 0; p < 16; ++p)
            QCOMPARE(spies[size_t(p)]->count(), p == mine ? 6 : 0);
    }

    // The slots take the row from a position in the selection window.
    void applyZeroSlots()
    {
        const int n = 200;
        Fixture f;
        f.internalConstant(n, 0, 0);
        // A constant series gives the same result whichever row is chosen, so the checks below do
        // not depend on how a position is turned into a row.
        f.store->channel(C::ExtAcc100g1 + 2) = Series(n, 2482);
        f.store->channel(C::ExtAcc200g1) = Series(n, 2482);
        f.store->setPresent(C::PresentExtAcc100g1 + 2);
        f.store->setPresent(C::PresentExtAcc200g1);
        f.calculate();
        QCOMPARE(f.acc->externalAcc100g()[2], Series(n, 21.221001221001217));
        QCOMPARE(f.acc->externalAcc200g()[0], Series(n, 42.44200244200243));

        // The selection belongs to an object shared by the whole process, so it is set here and
        // not taken as earlier code may have left it.
        CppUiLogic::instance()->setSelectionFromAxis(0.0);
        QSignalSpy third(f.acc, &AccelerometerData::extAcc100gApplyZero3Changed);
        // Slots count from 0 while property and signal names count from 1: index 2 is ApplyZero3.
        f.acc->setExtAcc100gApplyZero(2, 0.0);
        QCOMPARE(f.acc->extAcc100gApplyZero3(), 1.0);
        QCOMPARE(f.acc->extAcc100gApplyZero1(), 0.0);
        QCOMPARE(f.acc->externalAcc100g()[2], Series(n, 0.0));
        QCOMPARE(third.count(), 1);
        f.acc->setExtAcc200gApplyZero(0, 0.0);
        QCOMPARE(f.acc->extAcc200gApplyZero1(), 1.0);
        QCOMPARE(f.acc->externalAcc200g()[0], Series(n, 0.0));

        // An accelerometer the run does not carry still toggles and announces.
        QSignalSpy sixth(f.acc, &AccelerometerData::extAcc200gApplyZero6Changed);
        f.acc->setExtAcc200gApplyZero(5, 0.3);
        QCOMPARE(f.acc->extAcc200gApplyZero6(), 1.0);
        QCOMPARE(sixth.count(), 1);
        QVERIFY(f.acc->externalAcc200g()[5].isEmpty());

        // Indices outside 0..7 change nothing.
        QSignalSpy any(f.acc, &AccelerometerData::extAcc100gApplyZero8Changed);
        // One past the end: if the index were clamped to 7 instead of refused, the signal of the
        // eighth accelerometer would show it.
        f.acc->setExtAcc100gApplyZero(8, 0.0);
        f.acc->setExtAcc100gApplyZero(-1, 0.0);
        QCOMPARE(any.count(), 0);
    }

    // Calls that arrive while a calculation is in progress change nothing: here they come
    // from the calculation's own announcement of a cleared zero.
    void callsDuringACalculationAreIgnored()
    {
        const int n = 200;
        Fixture f;
        // Rises from -1 to 0.99, so the positive average of the whole run is near 0.5 and that of
        // the last tenth near 0.9. Had the nested call been carried out, the averages compared at
        // the end would differ.
        f.values(0, 0, ramp(n, -1.0, 0.01));
        f.store->channel(C::ExtAcc100g1) = Series(n, 2482);
        f.store->setPresent(C::PresentExtAcc100g1);
        f.calculate();
        Functions::runNow(f.acc->prepareImuAverages(0.0, 1.0));
        const AccelerometerData::Six positive = f.acc->imuPositiveAvg();
        // Without a zero in place the next calculation would have nothing to clear, would announce
        // nothing, and the handler below would never run.
        QVERIFY(f.acc->toggleExtAccZero(A::ExtAcc100g, 0, 10));

        // Starts as true so that the false checked later can only come from the refused call.
        bool toggled = true;
        int calls = 0;
        // The direct connection runs the handler inside the signal's emission, while the
        // calculation is still under way. A queued one would run after it had finished and would
        // test nothing.
        connect(f.acc, &AccelerometerData::extAcc100gApplyZero1Changed, f.acc, [&] {
            ++calls;
            toggled = f.acc->toggleExtAccZero(A::ExtAcc100g, 0, 20);
            Functions::runNow(f.acc->prepareImuAverages(0.9, 1.0));
            f.acc->convertExtAcc100g(0);
        }, Qt::DirectConnection);
        f.calculate();
        QCOMPARE(calls, 1);
        QVERIFY(!toggled);
        QCOMPARE(f.acc->extAcc100gApplyZero1(), 0.0);
        for (int i = 0; i < 6; ++i)
            QVERIFY(same(f.acc->imuPositiveAvg()[size_t(i)], positive[size_t(i)]));
        QVERIFY(f.acc->imuPositiveAvg()[0] > 0.0);
        // The converted value without any shift: neither the old zero nor the one tried from the
        // handler is left in the series.
        QCOMPARE(f.acc->externalAcc100g()[0], Series(n, 21.221001221001217));
    }

    // Accelerometers the run does not carry keep their previous averages.
    void averagesKeepAbsentAccelerometers()
    {
        Fixture f;
        const int n = 100;
        f.internalConstant(n, 0, 0);
        for (int k = 0; k < 8; ++k) {
            // Each accelerometer gets its own value above the midpoint, so a kept average can be
            // traced to the right index: the first reads 100 / 2047.5 * 100 = 4.88.
            f.store->channel(C::ExtAcc100g1 + k) = Series(n, 2047.5 + 100 * (k + 1));
            f.store->setPresent(C::PresentExtAcc100g1 + k);
        }
        f.calculate();
        Functions::runNow(f.acc->prepareExt100gAverages(0.0, 1.0));
        const AccelerometerData::Eight before = f.acc->extAcc100gPositiveAvg();
        for (int k = 0; k < 8; ++k)
            QCOMPARE(before[size_t(k)], A::convert100g(2047.5 + 100 * (k + 1)));

        // Only the flags go; the channels of the last five still hold samples. The flags alone
        // decide which averages are renewed.
        f.store->clearChannelPresence();
        for (int k = 0; k < 3; ++k) {
            // Below the midpoint and so negative: the first three now have no positive sample and
            // their positive average must change to NaN, while the other five keep the earlier
            // one.
            f.store->channel(C::ExtAcc100g1 + k) = Series(n, 1000.0);
            f.store->setPresent(C::PresentExtAcc100g1 + k);
        }
        f.calculate();
        Functions::runNow(f.acc->prepareExt100gAverages(0.0, 1.0));
        for (int k = 0; k < 8; ++k) {
            // This comparison relies on QCOMPARE treating two NaNs as equal.
            QCOMPARE(f.acc->extAcc100gPositiveAvg()[size_t(k)], k < 3 ? NaN : before[size_t(k)]);
            if (k < 3)
                QCOMPARE(f.acc->extAcc100gNegativeAvg()[size_t(k)], A::convert100g(1000.0));
        }
    }

    // ---- external IMU alignment ----------------------------------------------------

    void interpolateComponent()
    {
        // Each value becomes five fine ones on the way to the next. The last value has no
        // successor, so its five repeat the last interpolated 0.8 and the 1 itself is not reached.
        const Series fine = ImuAlignment::interpolateComponent(Series{0, 1});
        QCOMPARE(fine.size(), 10);
        const double expected[10] = {0, 0.2, 0.4, 0.6, 0.8, 0.8, 0.8, 0.8, 0.8, 0.8};
        for (int i = 0; i < 10; ++i)
            QVERIFY(std::abs(fine[i] - expected[i]) < 1e-15);
        QCOMPARE(ImuAlignment::interpolateComponent(Series{2, 7, -3}).size(), 15);
        // A single value has nothing to be interpolated towards and is returned as it is, not five
        // times.
        QCOMPARE(ImuAlignment::interpolateComponent(Series{4}), Series{4});
        QVERIFY(ImuAlignment::interpolateComponent(Series{}).isEmpty());
    }

    void interpolatePacketTimes()
    {
        // Each packet gives 100 fine times, the first of them one step after the packet. The last
        // packet has no successor and continues with the same step, from 10.1 up to 10.2.
        const Series fine = ImuAlignment::interpolatePacketTimes(Series{10.0, 10.1});
        QCOMPARE(fine.size(), 200);
        QVERIFY(std::abs(fine[0] - 10.001) < 1e-12);
        QVERIFY(std::abs(fine[99] - 10.1) < 1e-12);
        QVERIFY(std::abs(fine[199] - 10.2) < 1e-12);
        for (int i = 1; i < 200; ++i)
            QVERIFY(fine[i] > fine[i - 1]);
        // One packet alone defines no step, so there are no fine times, and an IMU with a single
        // packet collects nothing.
        QVERIFY(ImuAlignment::interpolatePacketTimes(Series{10.0}).isEmpty());
        QVERIFY(ImuAlignment::interpolatePacketTimes(Series{}).isEmpty());
    }

    void holdIndices_data()
    {
        QTest::addColumn<Series>("samples");
        QTest::addColumn<Series>("ticks");
        QTest::addColumn<QVector<qsizetype>>("expected");
        const Series ticks{0, 0.001, 0.002, 0.003, 0.004, 0.005, 0.006};
        // The index moves on by at most one per tick, and only after a tick has reached the time
        // of the current sample. Sample 1 at 0.0025 is thus held at the ticks 0.001, 0.002 and
        // 0.003, and sample 2 follows at 0.004. At the end the last index is repeated.
        QTest::newRow("sparser than the ticks") << Series{0, 0.0025, 0.004} << ticks
                                                << QVector<qsizetype>{0, 1, 1, 1, 2, 2, 2};
        QTest::newRow("denser: one per tick") << Series{0, 0.0001, 0.0002} << Series{0, 0.001, 0.002, 0.003}
                                              << QVector<qsizetype>{0, 1, 2, 2};
        // Ticks before the first sample hold index 0, so the output has no gap at its start.
        QTest::newRow("first sample late") << Series{0.005, 0.0051} << ticks
                                           << QVector<qsizetype>{0, 0, 0, 0, 0, 0, 1};
        // Without samples there is no index to hold, and the result is empty instead of one entry
        // per tick.
        QTest::newRow("nothing collected") << Series{} << ticks << QVector<qsizetype>{};
        QTest::newRow("no ticks") << Series{0, 1} << Series{} << QVector<qsizetype>{};
    }
    void holdIndices()
    {
        QFETCH(Series, samples);
        QFETCH(Series, ticks);
        QFETCH(QVector<qsizetype>, expected);
        QCOMPARE(ImuAlignment::holdIndices(samples, ticks), expected);
    }

    void startOffset_data()
    {
        QTest::addColumn<qint64>("custom");
        QTest::addColumn<qint64>("run");
        QTest::addColumn<double>("offset");
        QTest::newRow("5 s") << qint64(1005) << qint64(1000) << 5.0;
        QTest::newRow("1 s") << qint64(1001) << qint64(1000) << 1.0;
        QTest::newRow("99 s") << qint64(1099) << qint64(1000) << 99.0;
        QTest::newRow("same") << qint64(1000) << qint64(1000) << 0.0;
        // Differences from 0 to 99 s are kept as they are; 100 s and more, as well as a start
        // before the run's, count as no offset.
        QTest::newRow("100 s") << qint64(1100) << qint64(1000) << 0.0;
        QTest::newRow("120 s") << qint64(1120) << qint64(1000) << 0.0;
        QTest::newRow("before") << qint64(995) << qint64(1000) << 0.0;
        // The difference is 4294967295, too large for 32 bits, so the subtraction has to be done
        // in 64 bits for the limit to work.
        QTest::newRow("extremes") << qint64(std::numeric_limits<int>::max()) << qint64(std::numeric_limits<int>::min())
                                  << 0.0;
    }
    void startOffset()
    {
        QFETCH(qint64, custom);
        QFETCH(qint64, run);
        QFETCH(double, offset);
        QCOMPARE(ImuAlignment::startOffset(custom, run), offset);
    }

    // A customer store with IMU 1 only: axes swapped, one value per run tick, statistics.
    void externalImuChain()
    {
        const int n = 2000, packets = 10;
        Fixture f;
        f.internalConstant(n, 0, 0);
        f.packets(0, packets, 100.0);
        // Twenty values times five fine steps equal the 100 fine times of a packet, so times and
        // values have the same length here.
        const int values = 20 * packets;
        // The channels of the two IMUs alternate, so the components of one lie two apart and the
        // odd offsets belong to IMU 2.
        f.store->channel(C::ExtImu1AccX) = Series(values, 1.0);      // recorded X
        f.store->channel(C::ExtImu1AccX + 2) = Series(values, 0.0);  // recorded Y
        f.store->channel(C::ExtImu1AccX + 4) = Series(values, 0.0);  // Z
        f.store->channel(C::ExtImu1AccX + 6) = Series(values, -3.0); // gyro X
        f.store->channel(C::ExtImu1AccX + 8) = Series(values, 2.0);  // gyro Y
        f.store->channel(C::ExtImu1AccX + 10) = Series(values, 4.0); // gyro Z
        f.store->setPresent(C::PresentExtImu1);
        f.store->runStartTime = 1000;
        f.store->customStartTime = 1005;
        f.calculate();

        const Series base = ImuAlignment::tickBase(n);
        QCOMPARE(f.acc->externalAccTime()[0], base);
        // The first two axes change places for accelerations and rates alike: the recorded X of 1
        // comes out as Y, and the recorded rates -3 and 2 as Y and X.
        QCOMPARE(f.acc->externalAccX()[0], Series(n, 0.0));
        QCOMPARE(f.acc->externalAccY()[0], Series(n, 1.0));
        QCOMPARE(f.acc->externalAccZ()[0], Series(n, 0.0));
        QCOMPARE(f.acc->externalGyroX()[0], Series(n, 2.0));
        QCOMPARE(f.acc->externalGyroY()[0], Series(n, -3.0));
        QCOMPARE(f.acc->externalGyroZ()[0], Series(n, 4.0));
        QCOMPARE(f.acc->externalAccTotal()[0], Series(n, 1.0));
        // The first index is the statistic, with the total at 0, accelerations at 1 to 3 and rates
        // at 4 to 6; the second is the IMU. The axes are the swapped ones, so [5] is the recorded
        // X rate of -3.
        QCOMPARE(f.acc->extImuRms()[0][0], 1.0);
        QCOMPARE(f.acc->extImuMax()[2][0], 1.0);
        QCOMPARE(f.acc->extImuMin()[5][0], -3.0);
        QCOMPARE(f.acc->extImuRms()[6][0], 4.0);
        // IMU 2 carries nothing: empty series, no statistics.
        QVERIFY(f.acc->externalAccTime()[1].isEmpty());
        QVERIFY(f.acc->externalAccTotal()[1].isEmpty());
        QVERIFY(std::isnan(f.acc->extImuRms()[0][1]));
        QVERIFY(std::isnan(f.acc->extImuMax()[0][1]));
    }

    // Channels of a damaged file that disagree in length: each is read within its own length.
    void unequalImuChannels_data()
    {
        QTest::addColumn<int>("packets");
        QTest::addColumn<int>("componentValues");
        QTest::addColumn<int>("shortComponentValues");
        QTest::addColumn<bool>("collected");
        // An IMU needs at least two packets and at least one value in every component. A short
        // component does not prevent the collection, but an empty one drops the whole IMU.
        QTest::newRow("one component short") << 10 << 200 << 30 << true;
        QTest::newRow("one component empty") << 10 << 200 << 0 << false;
        QTest::newRow("one component single") << 10 << 200 << 1 << true;
        QTest::newRow("one packet") << 1 << 20 << 20 << false;
        QTest::newRow("more values than packets") << 3 << 400 << 400 << true;
    }
    void unequalImuChannels()
    {
        QFETCH(int, packets);
        QFETCH(int, componentValues);
        QFETCH(int, shortComponentValues);
        QFETCH(bool, collected);
        const int n = 500;
        Fixture f;
        f.internalConstant(n, 0, 0);
        for (int imu = 0; imu < 2; ++imu) {
            f.packets(imu, packets, 3.0);
            // Only component 4, the recorded Y rate, gets the shorter length; the other five keep
            // the full one.
            for (int c = 0; c < 6; ++c)
                f.store->channel(C::ExtImu1AccX + 2 * c + imu) = ramp(c == 4 ? shortComponentValues : componentValues, 0, 1);
            f.store->setPresent(C::PresentExtImu1 + imu);
        }
        QSignalSpy finished(f.acc, &AccelerometerData::notifyFinishAccCalculation);
        f.calculate();
        QCOMPARE(finished.count(), 1);
        for (int imu = 0; imu < 2; ++imu) {
            // Once collected, a series has one value per run tick however long its channels were,
            // because the last sample is held to the end of the run.
            QCOMPARE(f.acc->externalAccTime()[size_t(imu)].size(), collected ? n : 0);
            QCOMPARE(f.acc->externalGyroZ()[size_t(imu)].size(), collected ? n : 0);
            QCOMPARE(f.acc->externalAccTotal()[size_t(imu)].size(), collected ? n : 0);
            QCOMPARE(std::isnan(f.acc->extImuRms()[0][imu]), !collected);
        }
    }

    // Samples at or before the start mark are dropped; the offset places the first kept
    // sample on the run's time.
    void externalImuStartMark_data()
    {
        QTest::addColumn<quint32>("millis");
        QTest::addColumn<int>("difference");
        QTest::addColumn<double>("firstValue"); // fine component value of the first kept sample
        QTest::addColumn<int>("heldTicks");     // ticks that hold the first kept sample at least
        // Fine time i is 11.5525 + (i + 1) ms and fine value i is i / 5: a mark at 12 s keeps
        // fine samples from i = 447 on.
        QTest::newRow("no mark, no offset") << quint32(0) << 0 << 0.0 << 1;
        // The mark is cut to 12 s. The fine time of i = 447 is 11.5525 + 0.448 = 12.0005, the
        // first one past it, and its value is 447 / 5 = 89.4.
        QTest::newRow("mark 12.345 s drops up to 12 s") << quint32(12345) << 0 << 89.4 << 1;
        // Cut to 11 s, which lies before the first fine time of 11.5535, so nothing is dropped.
        QTest::newRow("mark 11.999 s counts whole seconds") << quint32(11999) << 0 << 0.0 << 1;
        // An offset of 1 s puts the first sample 1000 ticks into the run, and the ticks before it
        // hold that sample. 995 stays a little below that, as the smoothing mixes in later samples
        // near the end of the hold.
        QTest::newRow("offset 1 s") << quint32(0) << 1 << 0.0 << 995;
        QTest::newRow("offset 120 s counts as none") << quint32(0) << 120 << 0.0 << 1;
    }
    void externalImuStartMark()
    {
        QFETCH(quint32, millis);
        QFETCH(int, difference);
        QFETCH(double, firstValue);
        QFETCH(int, heldTicks);
        const int n = 3000, packets = 20;
        Fixture f;
        f.internalConstant(n, 0, 0);
        f.packets(1, packets, 11.5525); // IMU 2 this time
        // A ramp makes each value reveal its place in the recording, so y[0] tells which sample
        // was kept first. All six components are alike, and the swap of axes does not matter.
        for (int c = 0; c < 6; ++c)
            f.store->channel(C::ExtImu1AccX + 2 * c + 1) = ramp(20 * packets, 0.0, 1.0);
        f.store->setPresent(C::PresentExtImu1 + 1);
        f.store->customStartMillis = millis;
        f.store->runStartTime = 50;
        f.store->customStartTime = 50 + difference;
        f.calculate();

        QVERIFY(f.acc->externalAccTime()[0].isEmpty());
        const Series &y = f.acc->externalAccY()[1];
        QCOMPARE(y.size(), n);
        QCOMPARE(f.acc->externalAccTotal()[1].size(), n);
        // The first ticks hold the first kept samples, one per tick at most; their 5-sample
        // mean lies within the first four fine steps.
        QVERIFY2(y[0] >= firstValue - 1e-9 && y[0] <= firstValue + 0.8 + 1e-9, qPrintable(QString::number(y[0])));
        // Runs only for the row with the 1 s offset, where 993 ticks are compared; in the other
        // rows the bound is negative.
        for (int j = 0; j < heldTicks - 2; ++j)
            QVERIFY(y[j] == y[0]);
        // The hold must also end: soon after it the ramp has to show, at tick 1005 with the offset
        // and at tick 11 without.
        QVERIFY(y[heldTicks + 10] > y[0]);
    }

    // ---- generated runs through the reader and the pipeline ------------------------

    void generatedRuns_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("samples");
        QTest::addColumn<int>("extAcc100g");
        QTest::addColumn<double>("accScale");
        QTest::newRow("V2 bike") << "v2-mtb" << 1500 << 0 << 2048.0;
        QTest::newRow("V3 with three 100 g accelerometers") << "v3-orlu" << 1500 << 3 << A::Lsm6dsoAccScale;
        QTest::newRow("V3 with two 100 g accelerometers") << "v3-torvanesk" << 800 << 2 << 2048.0;
        // Three records are shorter than every smoothing window, here taken through the reader and
        // the whole pipeline.
        QTest::newRow("three records") << "v3-orlu" << 3 << 3 << A::Lsm6dsoAccScale;
    }
    void generatedRuns()
    {
        QFETCH(QString, kind);
        QFETCH(int, samples);
        QFETCH(int, extAcc100g);
        QFETCH(double, accScale);
        bool ok = false;
        jolgen::RunSpec spec = jolgen::preset(kind, &ok);
        QVERIFY(ok);
        spec.samples = samples;
        spec.signal = jolgen::Signal::Constant;
        // A constant makes every expected number easy to derive: 2482 / accScale for
        // accelerations, 21.22 for the 100 g accelerometers and no lean from the steady rate.
        spec.constantValue = 2482;
        QString error;
        // The number of samples is part of the file name, so the two v3-orlu rows do not write to
        // the same file.
        const QString path = jolgen::writeFixture(m_dir.path(), kind + QString::number(samples), spec, nullptr, &error);
        QVERIFY2(!path.isEmpty(), qPrintable(error));

        // This run belongs to the application object and lives on from row to row. The calculation
        // must therefore replace everything the previous row left, such as a third accelerometer
        // before a row with two.
        RunData *data = Jol::instance()->run()->comparData();
        AccelerometerData *acc = data->accelerometerData();
        // Both spies have to exist before the read starts, or an early signal could be missed.
        QueuedSpy finished(acc, &AccelerometerData::notifyFinishAccCalculation);
        QueuedSpy all(data->controller(), &RunController::allCalculationsFinished);
        data->controller()->invokeRead(QUrl::fromLocalFile(path));
        // Keeps the event loop running until the pipeline reports its end or the time limit is
        // reached. Results are read only after this point, as they may be incomplete earlier.
        QTRY_COMPARE(all.count(), 1);
        QCOMPARE(finished.count(), 1);

        const int n = data->controller()->channel(C::Time).size();
        QCOMPARE(n, samples);
        QVERIFY(acc->accScale() == accScale);
        QCOMPARE(acc->internalAccTime().size(), n);
        QCOMPARE(acc->internalAccTotal().size(), n);
        QCOMPARE(acc->leaningAngle().size(), n - 1);
        for (int i = 0; i < n; ++i)
            QVERIFY(std::abs(acc->internalAccX()[i] - 2482.0 / accScale) < 1e-12);
        // Over up to 1500 samples the rounding of the averages adds up, so the limit is wider than
        // in the test with a constant rate.
        for (double v : acc->leaningAngle())
            QVERIFY(std::abs(v) < 1e-9);
        for (int k = 0; k < 8; ++k) {
            if (k < extAcc100g)
                QCOMPARE(acc->externalAcc100g()[size_t(k)], Series(n, 21.221001221001217));
            else
                QVERIFY(acc->externalAcc100g()[size_t(k)].isEmpty());
            QVERIFY(acc->externalAcc200g()[size_t(k)].isEmpty());
        }
        QVERIFY(acc->externalAccTime()[0].isEmpty());
    }
};

// Provides main() and runs the private slots as tests. The class with Q_OBJECT is defined in this
// source file, so its generated moc code has to be included below.
QTEST_MAIN(TestAccelerometerData)
#include "tst_accelerometerdata.moc"
