/*
 * Checks how a run's raw suspension counts become travel, velocity, acceleration, wheel values and
 * range statistics. Hand-made tests fill the main run through load, call runBothLayers and compare
 * the series with figures worked out in the test. The application instance, its main run and its
 * leverage table are shared by the tests, so init switches the table off and load replaces the
 * channels and calibration. Manual zeros and leverage fits started by a test finish on the thread
 * pool and are awaited through queued spies. The last test writes generated run files and reads
 * them into the comparison run.
 */
#include "support/seriestest.h"
#include "core/functions.h"
#include "channels/suspensiondata.h"
#include "channels/suspensionstatistics.h"
#include "core/cppuilogic.h"
#include "app/jol.h"
#include "core/relativerange.h"
#include "core/settings.h"
#include "jolgen/jolgen.h"
#include "runfile/headerdatamanager.h"
#include "runfile/notes.h"
#include "runfile/notesdatamanager.h"
#include "run/run.h"
#include "runfile/runcontroller.h"
#include "run/rundata.h"
#include "runfile/runheader.h"
#include "runfile/runinformations.h"
#include "runfile/suspwheelsectiondata.h"
#include "support/appfixture.h"
#include "support/busypool.h"
#include "support/queuedspy.h"
#include "support/samebits.h"
#include "support/scriptedprompts.h"
#include "analysis/interpolationmodel.h"
#include "analysis/leverage.h"
#include "analysis/leveragedatamodel.h"

#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

using Vec = QVector<double>;
using Samples = SeriesVector;
using C = RunController;
using namespace RunInformations_NS;

namespace {
// Geometry of one notes section. The tables below are aggregate-initialised, so the field order is
// part of their meaning: {75, 50, 150} is a 75 mm sensor on a shock with 50 mm of travel that
// moves the wheel 150 mm.
struct Section
{
    double sensorLength, suspTravel, wheelTravel;
};
using Geometry = std::array<Section, 4>;

// Only the first two sections are filled, because a bike has a fork and a shock. The fork's
// suspension and wheel travel are equal, while the shock's differ by a factor of 3, so a mix-up of
// the two sections or of the two travels shows in the results.
const Geometry BikeGeometry{{{200, 160, 160}, {75, 50, 150}, {0, 0, 0}, {0, 0, 0}}};
// Sections 2 and 3 carry a sensor length but no travel. The geometry test expects quads and cars
// to take the front travel from section 0 and the rear travel from section 1, so a car gets 150,
// 150, 120, 120 while its four sensor lengths stay separate.
const Geometry CornerGeometry{{{200, 150, 150}, {100, 120, 130}, {190, 0, 0}, {70, 0, 0}}};

// One sample per millisecond, in seconds: sample 300 lies at 0.3 s. With n = 0 the axis is empty,
// which shortRuns uses.
Samples timeAxis(int n)
{
    Samples t(n);
    for (int k = 0; k < n; ++k)
        t[k] = k / 1000.0;
    return t;
}

// Raw counts: a slow wave around mid-scale, different for each suspension.
Samples wave(int n, int suspension)
{
    // Suspension 0 swings between 1100 and 1900 counts and suspension 3 between 1400 and 2200, so
    // no sample reaches 0 or 4095. The period grows with the index, from about 251 samples for
    // suspension 0 to about 295 for suspension 1, so that swapped channels give different series.
    Samples v(n);
    for (int k = 0; k < n; ++k)
        v[k] = std::round(1500.0 + 400.0 * std::sin(k / (40.0 + 7 * suspension)) + 100 * suspension);
    return v;
}

// An empty series passes, since all_of over nothing is true. everyKind relies on that for the
// suspensions a vehicle lacks and checks the sizes separately.
bool allFinite(const Samples &v)
{
    return std::all_of(v.cbegin(), v.cend(), [](double x) { return std::isfinite(x); });
}

// Every mode other than QUAD and CAR counts as two suspensions. That covers MTB and MX, and also
// the unknown ENDURO mode, which therefore still gets two raw channels.
int kindCount(const QString &mode)
{
    return mode == "QUAD" ? 3 : mode == "CAR" ? 4 : 2;
}
} // namespace

// SuspensionData on a run's channel store: both layers, the geometry of every vehicle kind,
// wheel values, the manual zero and the range statistics; then generated runs through the
// real reader and pipeline.
class TestSuspensionData : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // The three accessors go through the application instance at each call and keep no pointer, so
    // every test works on the same main run and the same current leverage table.
    RunData *data() const { return Jol::instance()->run()->mainData(); }
    SuspensionData *susp() const { return data()->suspensionData(); }
    LeverageDataModel *table() const { return Jol::instance()->run()->leverage()->currentModel(); }

    // Writes all four sections, zeros included, so the geometry of an earlier test or row can't
    // survive in a section the new vehicle doesn't use.
    static void setGeometry(RunData *run, const Geometry &g)
    {
        for (int i = 0; i < 4; ++i) {
            SuspWheelSectionData *section = run->notes()->notesData()->section(i);
            section->setSuspSensorLength(g[size_t(i)].sensorLength);
            section->setSuspTravel(g[size_t(i)].suspTravel);
            section->setWheelTravel(g[size_t(i)].wheelTravel);
        }
    }

    // A run in the main store: time, the four raw channels (as many as the kind has), the
    // run type, generation and suspension count.
    void load(const QString &mode, int fw, int n, const Geometry &g, bool calibrated = false,
              const Vec &calibration = Vec(4, 0.0))
    {
        C *c = data()->controller();
        // Both resets come before the filling. A bike row run after a car row would otherwise keep
        // the car's third and fourth channels, and an uncalibrated row would inherit the zeros of
        // an earlier calibrated one.
        c->clearChannels();
        c->resetCalibrations();
        c->channel(C::Time) = timeAxis(n);
        // The raw channels are addressed as consecutive values from Suspension1. Those beyond the
        // kind's count are not written and stay as clearChannels left them.
        for (int i = 0; i < kindCount(mode); ++i)
            c->channel(C::Suspension1 + i) = wave(n, i);
        if (calibrated) {
            c->setCalibrated();
            c->suspensionCalibration() = calibration;
        }
        c->setFwVersion_E(fw);
        data()->header()->headerData()->setJolMode(mode);
        data()->header()->setSuspCount(kindCount(mode));
        setGeometry(data(), g);
    }

    // The first layer must run before the second, which works from the normalised travel the first
    // one leaves. Both calls finish on the calling thread, so callers can read the series and the
    // spy counts straight afterwards.
    void runBothLayers()
    {
        susp()->startSuspensionCalculations();
        susp()->onStartSuspCalculation(false);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        TestApp::initApp();
        // The tests call the layer tasks directly, outside any pipeline: their reports count
        // nothing down, so no pass starts behind the tests' backs.
    }
    void cleanupTestCase() { TestApp::releaseApp(); }
    // Qt Test calls this before every test function and every data row. Without it, a curve set by
    // a leverage test would change the wheel values of whichever test runs next.
    void init()
    {
        table()->setIsSet(false);
        table()->interpolationModel()->setCoefficients({});
    }

    void firstLayerNormalises()
    {
        load("MTB", V3_X, 3, BikeGeometry, true, Vec{2048, 0, 4095, 7});
        // The wave is replaced by both ends of the count range and one middle value, so the
        // division by 4095 can be checked directly: 0 gives 0, 4095 gives 1 and 2048 gives about
        // 0.5001.
        data()->controller()->channel(C::Suspension1) = Samples{0, 4095, 2048};
        QSignalSpy min1(susp(), &SuspensionData::manualSusp1MinChanged);
        QSignalSpy min2(susp(), &SuspensionData::manualSusp2MinChanged);
        susp()->startSuspensionCalculations();
        QCOMPARE(min1.count(), 1);
        QCOMPARE(min2.count(), 1);
        // The calibration of 2048 counts is not subtracted here: count 0 still gives 0.0, not a
        // negative value. The first layer only keeps the calibration, on the same 0 to 1 scale, in
        // hardwareZeros.
        QCOMPARE(susp()->normalizedTravel[0].toVector(), (Vec{0.0, 1.0, 2048 / 4095.0}));
        // The time axis is there even for the fourth suspension, which a bike lacks. Only its
        // travel stays empty.
        QCOMPARE(susp()->layerOneTime[3], timeAxis(3));
        QVERIFY(susp()->normalizedTravel[2].isEmpty()); // channels a bike lacks stay empty
        QVERIFY(susp()->hasHardwareZero);
        QCOMPARE(susp()->hardwareZeros[0], 2048 / 4095.0);
        // The third calibration value is converted although the bike has two suspensions: 4095 /
        // 4095 gives 1.0.
        QCOMPARE(susp()->hardwareZeros[2], 1.0);
    }

    void everyKind_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("fw");
        QTest::addColumn<bool>("wheelAcceleration");
        QTest::newRow("MTB V3") << "MTB" << int(V3_X) << true;
        QTest::newRow("MX V3 PRO") << "MX" << int(V3_X_PRO) << true;
        QTest::newRow("MTB V2") << "MTB" << int(V2_X) << true;
        QTest::newRow("QUAD V3") << "QUAD" << int(V3_X) << false;
        QTest::newRow("CAR V3") << "CAR" << int(V3_X) << false;
        QTest::newRow("CAR V2.0") << "CAR" << int(V2_0) << false;
    }
    void everyKind()
    {
        QFETCH(QString, mode);
        QFETCH(int, fw);
        QFETCH(bool, wheelAcceleration);
        const int n = 600;
        load(mode, fw, n, mode == "MTB" || mode == "MX" ? BikeGeometry : CornerGeometry);
        QSignalSpy finished(susp(), &SuspensionData::notifyFinishSuspCalculation);
        runBothLayers();
        // One pass announces its end once, however many suspensions it covers. A count of two to
        // four here would mean an announcement per suspension.
        QCOMPARE(finished.count(), 1);
        const int count = kindCount(mode);
        for (int i = 0; i < 4; ++i) {
            const size_t s = size_t(i);
            // Suspensions the vehicle lacks must have empty series, not series of zeros. Code that
            // reads them can then tell "absent" from "no movement".
            const int expected = i < count ? n : 0;
            QCOMPARE(susp()->suspTime[s].size(), expected);
            QCOMPARE(susp()->travelPercent[s].size(), expected);
            QCOMPARE(susp()->travelMm[s].size(), expected);
            QCOMPARE(susp()->velocity[s].size(), expected);
            QCOMPARE(susp()->acceleration[s].size(), expected);
            QCOMPARE(susp()->wheelMm[s].size(), expected);
            QCOMPARE(susp()->wheelPercent[s].size(), expected);
            QCOMPARE(susp()->wheelVelocity[s].size(), expected);
            // Quads and cars have no wheel acceleration even for the suspensions they do have, so
            // its size is checked apart from the other series.
            QCOMPARE(susp()->wheelAcceleration[s].size(), wheelAcceleration ? expected : 0);
            for (const Samples &series : {susp()->travelPercent[s], susp()->travelMm[s].toSeries(), susp()->velocity[s],
                                      susp()->acceleration[s], susp()->wheelMm[s].toSeries(),
                                      susp()->wheelPercent[s].toSeries(), susp()->wheelVelocity[s],
                                      susp()->wheelAcceleration[s]})
                QVERIFY2(allFinite(series), qPrintable(QString("suspension %1").arg(i)));
            if (i < count) {
                QVERIFY(*std::min_element(susp()->travelPercent[s].cbegin(), susp()->travelPercent[s].cend()) >= 0.0);
                QCOMPARE(susp()->velocity[s].last(), susp()->velocity[s].last()); // defined at the end
            }
        }
        // The travel in mm is the percentage of the maximum travel.
        const int last = count - 1;
        // The last suspension of the kind is used because its travel limit comes from a different
        // section than the first one's. For a car that is 120 mm, so 50 % must read 60 mm.
        const double maxTravel = susp()->maxTravels[size_t(last)];
        QVERIFY(maxTravel > 0);
        QCOMPARE(susp()->travelMm[size_t(last)][300], susp()->travelPercent[size_t(last)][300] * maxTravel / 100.0);
    }

    void geometry_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("fw");
        QTest::addColumn<QVector<double>>("lengths");
        QTest::addColumn<QVector<double>>("travels");
        const Settings *st = Settings::instance();
        QTest::newRow("MTB V3") << "MTB" << int(V3_X) << Vec{200, 75, 0, 0} << Vec{160, 50, 0, 0};
        // For this generation the sensor lengths come from the settings, not from the notes, so
        // the 200 and 75 of BikeGeometry must not appear. The travels still come from the notes.
        QTest::newRow("MTB V2") << "MTB" << int(V2_X)
                                << Vec{double(st->forkSensorLength_MTB()), double(st->shockSensorLength_MTB()), 0, 0}
                                << Vec{160, 50, 0, 0};
        // The third suspension of a quad takes its length, 190, from its own section, but its
        // travel, 120, from section 1, as section 2 has none.
        QTest::newRow("QUAD V3") << "QUAD" << int(V3_X) << Vec{200, 100, 190, 0} << Vec{150, 150, 120, 0};
        QTest::newRow("CAR V3") << "CAR" << int(V3_X) << Vec{200, 100, 190, 70} << Vec{150, 150, 120, 120};
        // A timing device has sensor lengths of 0 even though the notes hold 200 and 75. The
        // maximum travels are still filled in, so the two must not be assumed to be present
        // together.
        QTest::newRow("timing device") << "MTB" << int(ZurozaV1_0) << Vec{0, 0, 0, 0} << Vec{160, 50, 0, 0};
    }
    void geometry()
    {
        QFETCH(QString, mode);
        QFETCH(int, fw);
        QFETCH(QVector<double>, lengths);
        QFETCH(QVector<double>, travels);
        load(mode, fw, 200, mode == "MTB" ? BikeGeometry : CornerGeometry);
        runBothLayers();
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(susp()->sensorLengths[size_t(i)], lengths[i]);
            QCOMPARE(susp()->maxTravels[size_t(i)], travels[i]);
        }
    }

    void unknownGeometryLeavesTravelEmpty_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("fw");
        QTest::addColumn<bool>("zeroNotes");
        // Each row removes one input of the percentage: all geometry, the run type that selects
        // the geometry, or the sensor length alone. Any one of them missing is enough to leave the
        // travel empty.
        QTest::newRow("notes never filled") << "MTB" << int(V3_X) << true;
        QTest::newRow("unknown run type") << "ENDURO" << int(V3_X) << false;
        QTest::newRow("timing device: no sensor length") << "MTB" << int(ZurozaV1_1) << false;
    }
    void unknownGeometryLeavesTravelEmpty()
    {
        QFETCH(QString, mode);
        QFETCH(int, fw);
        QFETCH(bool, zeroNotes);
        load(mode, fw, 400, zeroNotes ? Geometry{} : BikeGeometry);
        data()->header()->setSuspCount(2);
        QSignalSpy finished(susp(), &SuspensionData::notifyFinishSuspCalculation);
        runBothLayers();
        // The end is announced even when nothing could be computed. A receiver waiting for it
        // would otherwise wait forever on a run without geometry.
        QCOMPARE(finished.count(), 1);
        for (int i = 0; i < 2; ++i) {
            // The time axis keeps its 400 samples while travel, velocity and wheel values are
            // empty, so its size does not tell whether a travel series exists.
            QCOMPARE(susp()->suspTime[size_t(i)].size(), 400);
            QVERIFY(susp()->travelPercent[size_t(i)].isEmpty());
            QVERIFY(susp()->travelMm[size_t(i)].isEmpty());
            QVERIFY(susp()->velocity[size_t(i)].isEmpty());
            QVERIFY(susp()->wheelPercent[size_t(i)].isEmpty());
        }
        // Statistics over empty series read nothing and report no infinity.
        Functions::runNow(susp()->prepareRangeStatistics(0, 1));
        Functions::runNow(susp()->prepareVelocityStats(0, 1, 1));
        Functions::runNow(susp()->prepareAccelerationStats(0.2, 0.8, 2));
        // A maximum search that starts from minus infinity would leave that value behind when it
        // has no sample to read. The figure has to be 0.
        QCOMPARE(susp()->suspPercMax[0], 0.0);
    }

    void constantTravel()
    {
        // A constant channel: every filter keeps the value, so the figures are exact.
        const int n = 400;
        load("MTB", V3_X, n, BikeGeometry, true, Vec{1000, 1000, 0, 0});
        data()->controller()->channel(C::Suspension1) = Samples(n, 3000);
        data()->controller()->channel(C::Suspension1 + 1) = Samples(n, 3000);
        runBothLayers();
        // With a calibration of 1000 counts, 3000 counts leave 2000 / 4095, about 0.4884 of the
        // sensor's length. For the fork that is 0.4884 * 200 / 160, or 61.05 %, and for the shock
        // 0.4884 * 75 / 50, or 73.26 %.
        const double fraction = 3000 / 4095.0 - 1000 / 4095.0;
        const double percent0 = ((fraction / 160.0) * 200.0) * 100.0;
        const double percent1 = ((fraction / 50.0) * 75.0) * 100.0;
        QCOMPARE(susp()->travelPercent[0][0], percent0);
        // The first and last samples are checked because a filter window is cut short there.
        // Dividing by the full window length instead of the samples present would pull them down.
        QCOMPARE(susp()->travelPercent[0][n - 1], percent0);
        QCOMPARE(susp()->travelPercent[1][123], percent1);
        QCOMPARE(susp()->travelMm[1][123], percent1 * 50.0 / 100.0);
        // QCOMPARE allows doubles a relative difference, which shrinks to nothing when one side is
        // 0. The derivative of a constant must therefore be exactly zero, not merely tiny.
        QCOMPARE(susp()->velocity[0][10], 0.0);
        QCOMPARE(susp()->acceleration[1][n - 1], 0.0);
        // Straight ratio of the shock: wheel travel 150 mm over 50 mm of shock travel.
        QCOMPARE(susp()->wheelMm[1][200], susp()->travelMm[1][200] * (150.0 / 50.0));
        // 73.26 % of 50 mm is 36.63 mm at the shock and, times 3, 109.89 mm at the wheel. Over 150
        // mm that is 73.26 % again: a straight ratio changes the millimetres but not the
        // percentage.
        QCOMPARE(susp()->wheelPercent[1][200], susp()->wheelMm[1][200] * 100.0 / 150.0);
        QCOMPARE(susp()->wheelVelocity[1][200], 0.0);
        QCOMPARE(susp()->accelerationTime[1], susp()->velocityTime[1]);
    }

    void forkWheelIsSuspension()
    {
        load("MTB", V3_X, 500, BikeGeometry);
        runBothLayers();
        QCOMPARE(susp()->wheelPercent[0], susp()->travelPercent[0]);
        QCOMPARE(susp()->wheelMm[0], susp()->travelMm[0]);
        QCOMPARE(susp()->wheelVelocity[0], susp()->velocity[0]);
        QCOMPARE(susp()->wheelAcceleration[0], susp()->acceleration[0]);
        // Guards the equalities above: they would also hold if wheel values were simply copied for
        // both suspensions. The shock has a ratio of 3, so its wheel travel has to differ.
        QVERIFY(susp()->wheelMm[1] != susp()->travelMm[1]);
    }

    void leverageCurve_data()
    {
        QTest::addColumn<Vec>("coefficients");
        QTest::addColumn<double>("factor");
        QTest::addColumn<double>("constant");
        // The position of a coefficient is its power of the shock travel, so {0, 2} means 0 + 2x
        // and {5} means 5 at any travel.
        QTest::newRow("(0, 2) doubles the shock travel") << Vec{0, 2} << 2.0 << 0.0;
        QTest::newRow("single coefficient 5") << Vec{5} << 0.0 << 5.0;
        QTest::newRow("no fit yet: the ratio") << Vec() << 0.0 << 0.0;
    }
    void leverageCurve()
    {
        QFETCH(Vec, coefficients);
        QFETCH(double, factor);
        QFETCH(double, constant);
        load("MTB", V3_X, 500, BikeGeometry);
        runBothLayers();
        table()->interpolationModel()->setCoefficients(coefficients);
        table()->setIsSet(true);
        QSignalSpy finished(susp(), &SuspensionData::notifyFinishSuspCalculation);
        // Each call recomputes the wheel values of one suspension, and only the last suspension of
        // the run announces the end. A caller has to update in order up to the last one for
        // receivers to hear of it.
        susp()->updateWheelValuesUsingLeverage(0);
        QCOMPARE(finished.count(), 0); // the fork is not the last suspension
        susp()->updateWheelValuesUsingLeverage(1);
        QCOMPARE(finished.count(), 1);
        if (coefficients.isEmpty()) { // a set table without a curve counts as not set
            const StoredSeries withoutCurve = susp()->wheelMm[1];
            table()->setIsSet(false);
            susp()->updateWheelValuesUsingLeverage(1);
            QCOMPARE(susp()->wheelMm[1], withoutCurve);
            // The comparison above would also hold if both results were all zeros, so this makes
            // sure that the fallback really applied the ratio.
            QVERIFY(susp()->wheelMm[1] != StoredSeries(Samples(500, 0.0)));
            return;
        }
        Samples expected;
        for (double x : susp()->travelMm[1])
            expected.append(x * factor + constant);
        // The curve's output is smoothed over 5 samples before it is stored, and the percentage is
        // taken from the smoothed value. A shock travel of 20 mm on the {0, 2} curve gives about
        // 40 mm at the wheel, which is 26.7 % of 150 mm.
        expected = Functions::movingAverage(expected, 5);
        QCOMPARE(susp()->wheelMm[1], StoredSeries(expected));
        QCOMPARE(susp()->wheelPercent[1][100], expected[100] * 100.0 / 150.0);
        QCOMPARE(susp()->wheelAcceleration[1].size(), 500);
    }

    void manualZero()
    {
        load("MTB", V3_X, 800, BikeGeometry);
        runBothLayers();
        QueuedSpy finished(susp(), &SuspensionData::notifyFinishSuspCalculation);
        QSignalSpy changed(susp(), &SuspensionData::manualSusp1MinChanged);
        // Copies of the series share their storage with it until one side is written. Holding them
        // lets isSharedWith tell an untouched series from one recomputed to equal values, which a
        // plain comparison can't.
        const Samples rearBefore = susp()->travelPercent[1];
        const Samples rearWheelBefore = susp()->wheelVelocity[1];
        susp()->setManualZero(0, 300);
        // The change of the minimum is signalled inside setManualZero itself, so no waiting is
        // needed here. The recalculated series arrive later, through the event loop.
        QCOMPARE(changed.count(), 1);
        QTRY_COMPARE(finished.count(), 1);
        QCOMPARE(susp()->manualSusp1Min(), susp()->smoothedTravel[0][300]);
        QVERIFY(susp()->manualSusp1Min() > 0);
        // The zero is the smoothed travel at the chosen index, and that value is subtracted from
        // the smoothed travel, so the sample at the index comes out as exactly 0.
        QCOMPARE(susp()->travelPercent[0][300], 0.0); // the zero sample itself
        QCOMPARE(susp()->travelPercent[0].size(), 800);
        // The fork's zero leaves the shock's series as they were, not recomputed...
        QVERIFY(susp()->travelPercent[1].isSharedWith(rearBefore));
        QVERIFY(susp()->wheelVelocity[1].isSharedWith(rearWheelBefore));
        // ...and every series is the one a recalculation of all suspensions gives.
        const std::shared_ptr<const SuspensionSeries> zeroed = susp()->snapshot();
        susp()->onStartSuspCalculation(true);
        QTRY_COMPARE(finished.count(), 2);
        for (size_t i = 0; i < 2; ++i) {
            const SuspensionSeries &a = *zeroed;
            const SuspensionSeries &b = *susp()->snapshot();
            QCOMPARE(a.travelPercent[i], b.travelPercent[i]);
            QCOMPARE(a.travelMm[i], b.travelMm[i]);
            QCOMPARE(a.velocity[i], b.velocity[i]);
            QCOMPARE(a.acceleration[i], b.acceleration[i]);
            QCOMPARE(a.wheelPercent[i], b.wheelPercent[i]);
            QCOMPARE(a.wheelMm[i], b.wheelMm[i]);
            QCOMPARE(a.wheelVelocity[i], b.wheelVelocity[i]);
            QCOMPARE(a.wheelAcceleration[i], b.wheelAcceleration[i]);
            QCOMPARE(a.suspTime[i], b.suspTime[i]);
        }

        susp()->setManualZero(0, 300); // the same index: nothing
        // Lets a queued announcement arrive if there were one. Without this the unchanged count
        // would prove nothing.
        QCoreApplication::processEvents();
        QCOMPARE(finished.count(), 2);
        QCOMPARE(changed.count(), 1);

        // The run has 800 samples, so index 5000 is brought back to 799.
        susp()->setManualZero(1, 5000); // past the end: the last sample
        QTRY_COMPARE(finished.count(), 3);
        QCOMPARE(susp()->manualSusp2Min(), susp()->smoothedTravel[1].last());

        // An index of -1 removes the zero and puts the minimum back to 0, which again needs a
        // recalculation. Repeating it changes nothing and starts none.
        susp()->setManualZero(0, -1);
        QTRY_COMPARE(finished.count(), 4);
        QCOMPARE(susp()->manualSusp1Min(), 0.0);
        susp()->setManualZero(0, -1); // not set: nothing
        QCoreApplication::processEvents();
        QCOMPARE(finished.count(), 4);

        // This spy is created only now because suspension 2 has already signalled for its zero at
        // the last sample. The count of 1 therefore belongs to the reset alone.
        QSignalSpy changed2(susp(), &SuspensionData::manualSusp2MinChanged);
        susp()->resetManualZeros();
        QCOMPARE(changed2.count(), 1);
        QCOMPARE(susp()->manualZeroIndex(1), -1);
        QCOMPARE(susp()->manualSusp2Min(), 0.0);
    }

    void manualZeroWithABusyPool()
    {
        // Every pool thread is held until this thread lets it go: setting a zero returns at
        // once with the series as they were, and the recalculation arrives once the pool frees.
        load("MTB", V3_X, 500, BikeGeometry);
        runBothLayers();
        QueuedSpy finished(susp(), &SuspensionData::notifyFinishSuspCalculation);
        const Samples before = susp()->travelPercent[1];
        BusyPool busy;
        susp()->setManualZero(1, 250);
        // The new index can be read at once while the travel still belongs to the old zero. Until
        // the announcement, index and series may disagree.
        QCOMPARE(susp()->manualZeroIndex(1), 250);
        QVERIFY(susp()->travelPercent[1].isSharedWith(before));
        QCoreApplication::processEvents();
        QCOMPARE(finished.count(), 0);
        busy.release();
        QTRY_COMPARE(finished.count(), 1);
        QCOMPARE(susp()->travelPercent[1][250], 0.0);
        // Removing the zero starts another recalculation. Waiting for its end keeps it from
        // reaching the run while the next test is using it.
        susp()->setManualZero(1, -1);
        QTRY_COMPARE(finished.count(), 2);
    }

    // A table that stops short of the travel of several suspensions of a run says so in one
    // message, naming each suspension by its name with its travel, and once for that table
    // and those travels; a table that covers every travel says nothing.
    void shortTableIsToldOnce_data()
    {
        QTest::addColumn<QString>("mode");
        // The longest shock travel the table covers, in mm. The wave takes the bike's shock to
        // about 2000 / 4095 * 75, or 36.6 mm, so 5 is too short and 500 is ample.
        QTest::addColumn<double>("reach");
        QTest::addColumn<QStringList>("names"); // of the suspensions beyond the table, in order
        QTest::newRow("car, every corner beyond the table")
            << "CAR" << 5.0
            << QStringList{"the front left suspension", "the front right suspension", "the rear left suspension",
                           "the rear right suspension"};
        QTest::newRow("quad, the rear beyond the table") << "QUAD" << 5.0 << QStringList{"the rear suspension"};
        QTest::newRow("bike, the shock beyond the table") << "MTB" << 5.0 << QStringList{"the shock"};
        QTest::newRow("bike, a table that covers the shock") << "MTB" << 500.0 << QStringList();
    }
    void shortTableIsToldOnce()
    {
        QFETCH(QString, mode);
        QFETCH(double, reach);
        QFETCH(QStringList, names);
        load(mode, V3_X, 500, mode == QLatin1String("MTB") ? BikeGeometry : CornerGeometry);
        // Nothing is written at this path. It only gives the run the file name that the message is
        // expected to quote.
        data()->setRunPath(QUrl::fromLocalFile(m_dir.filePath(QStringLiteral("short-%1.jol").arg(mode))));
        LeverageDataModel *t = table();
        t->clearTable();
        t->setData(t->index(1), reach, 0);
        // A single point at (reach, 2 * reach) is enough for a fit, which must succeed before the
        // table is switched on: a set table without a curve counts as not set and would give no
        // message.
        t->setData(t->index(1), 2 * reach, 1);
        QVERIFY(t->interpolationModel()->fitPolynomial());
        t->setIsSet(true);

        ScriptedPrompts prompts;
        prompts.acceptEveryTell();
        runBothLayers();
        // The suspensions whose wheel values go through the table: a bike's shock, a quad's
        // rear, a car's four corners.
        const QVector<int> throughTable = mode == QLatin1String("MTB")    ? QVector<int>{1}
                                          : mode == QLatin1String("QUAD") ? QVector<int>{2}
                                                                          : QVector<int>{0, 1, 2, 3};
        QStringList beyond;
        for (int i : throughTable) {
            const StoredSeries &travel = susp()->travelMm[size_t(i)];
            // The peaks are read from the computed series instead of being written into the rows,
            // because the filters shift them slightly from the raw wave. Each is formatted to one
            // decimal, as in the message.
            if (!travel.isEmpty() && *std::max_element(travel.cbegin(), travel.cend()) > reach)
                beyond << QStringLiteral("%1 mm").arg(*std::max_element(travel.cbegin(), travel.cend()), 0, 'f', 1);
        }
        if (names.isEmpty()) {
            QCOMPARE(prompts.told(), QStringList());
            return;
        }
        // Confirms that the row's names and the suspensions found beyond the table match one to
        // one, so that names.at(k) and beyond.at(k) below belong together.
        QCOMPARE(beyond.size(), names.size());
        QStringList named;
        for (int k = 0; k < names.size(); ++k)
            named << QStringLiteral("%1 (%2)").arg(names.at(k), beyond.at(k));
        // The last name is taken off because the message joins it with "and", while the ones
        // before it are separated by commas. With a single name the list is then empty, which
        // selects the singular wording.
        const QString last = named.takeLast();
        const QString run = QStringLiteral("short-%1.jol").arg(mode);
        const QString expected =
            named.isEmpty()
                ? QStringLiteral("The leverage table in use reaches a shock travel of %1 mm, but in the run %2 %3 "
                                 "travels further: its wheel values are computed without the table.")
                      .arg(QString::number(reach, 'f', 1), run, last)
                : QStringLiteral("The leverage table in use reaches a shock travel of %1 mm, but in the run %2 %3 and "
                                 "%4 travel further: their wheel values are computed without the table.")
                      .arg(QString::number(reach, 'f', 1), run, named.join(QStringLiteral(", ")), last);
        QCOMPARE(prompts.told(), QStringList{expected});
        QCOMPARE(prompts.asked().at(0).icon, UserPrompts::Icon::Warning);
        // The same table and travels again: nothing more to say.
        runBothLayers();
        QCOMPARE(prompts.told().size(), 1);
        t->setIsSet(false);
    }

    // A leverage fit returns at once with the curve fitted and the run's series as they were;
    // the wheel series through the curve arrive as a task of the run once the pool frees. Of
    // two fits started meanwhile only the later one reaches the run.
    void leverageFitWithABusyPool()
    {
        load("MTB", V3_X, 500, BikeGeometry);
        runBothLayers();
        data()->setIsOpen(true);
        LeverageDataModel *t = table();
        t->assignToRun(0);
        t->assignToSusp(1);
        t->setIsSet(true);
        // Clears the table and enters one point at a shock travel of 1000 mm. The fitted line
        // passes through the origin, so a wheel travel of 2000 gives {0, 2} and one of 3000 gives
        // {0, 3}.
        const auto line = [t](double wheelAt1000) {
            t->clearTable();
            t->setData(t->index(1), 1000.0, 0);
            t->setData(t->index(1), wheelAt1000, 1);
        };
        QueuedSpy finished(susp(), &SuspensionData::notifyFinishSuspCalculation);
        const StoredSeries before = susp()->wheelMm[1];
        // Taken before the first fit, so the wheel task of neither fit can start. Otherwise the
        // first one might finish before the second replaces it, and two announcements would be
        // correct.
        BusyPool busy;
        line(2000.0);
        QVERIFY(t->invokeUpdateInterpolation());
        QCOMPARE(t->interpolationModel()->coefficients(), (Vec{0, 2}));
        QCOMPARE(susp()->wheelMm[1], before);
        line(3000.0);
        QVERIFY(t->invokeUpdateInterpolation());
        QCOMPARE(t->interpolationModel()->coefficients(), (Vec{0, 3}));
        QCOMPARE(susp()->wheelMm[1], before);
        QCoreApplication::processEvents();
        QCOMPARE(finished.count(), 0);
        busy.release();
        QTRY_COMPARE(finished.count(), 1);
        // The first announcement alone doesn't show that the earlier fit was dropped. Draining the
        // pool and then the event queue gives a late second result the chance to show up.
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
        QCOMPARE(finished.count(), 1);
        Samples expected;
        for (double x : susp()->travelMm[1])
            expected.append(x * 3.0);
        QCOMPARE(susp()->wheelMm[1], StoredSeries(Functions::movingAverage(expected, 5)));
        t->setIsSet(false);
        data()->setIsOpen(false);
    }

    void receiverMayUpdateAgain()
    {
        // A receiver on the thread that ran the pass starts another update from the
        // announcement (the leverage tool, a refresh): the pass must have let go of its series.
        load("MTB", V3_X, 300, BikeGeometry);
        susp()->startSuspensionCalculations();
        int updates = 0;
        QMetaObject::Connection c = connect(susp(), &SuspensionData::notifyFinishSuspCalculation, this, [&] {
            ++updates;
            // Suspension 0 is chosen because it is not the last one of a bike, so this update
            // announces nothing. Updating suspension 1 here would call this receiver again from
            // within itself.
            susp()->updateWheelValuesUsingLeverage(0);
        }, Qt::DirectConnection);
        susp()->onStartSuspCalculation(true);
        disconnect(c);
        QCOMPARE(updates, 1);
    }

    void shortRuns_data()
    {
        QTest::addColumn<int>("n");
        // The lengths include the empty run, runs of one to three samples and values on both sides
        // of 30 and 100, so that filter windows longer than the run are covered.
        for (int n : {0, 1, 2, 3, 10, 30, 31, 50, 99, 100, 101})
            QTest::newRow(qPrintable(QString::number(n))) << n;
    }
    void shortRuns()
    {
        QFETCH(int, n);
        load("MTB", V3_X, n, BikeGeometry);
        QSignalSpy finished(susp(), &SuspensionData::notifyFinishSuspCalculation);
        runBothLayers();
        QCOMPARE(finished.count(), 1);
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(susp()->travelPercent[size_t(i)].size(), n);
            QCOMPARE(susp()->velocity[size_t(i)].size(), n);
            QCOMPARE(susp()->wheelAcceleration[size_t(i)].size(), n);
            QVERIFY(allFinite(susp()->wheelVelocity[size_t(i)]));
        }
        Functions::runNow(susp()->prepareRangeStatistics(0.0, 1.0));
        Functions::runNow(susp()->prepareRangeStatistics(0.3, 0.35));
        Functions::runNow(susp()->prepareVelocityStats(0.5, 1.0, 1));
        // The range is given back to front, and the earlier ones may hold no sample in a very
        // short run. No figures are checked: the tasks only have to finish on such input.
        Functions::runNow(susp()->prepareAccelerationStats(0.9, 0.1, 2));
    }

    // The compression and rebound figures of every suspension over a range, the suspensions
    // read side by side: each slot holds, bit for bit, the figures of its own series taken
    // alone; whole runs, odd ranges and an empty one, every vehicle kind.
    void signedStatsOfEverySuspension_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("to");
        for (const char *mode : {"MTB", "QUAD", "CAR"}) {
            QTest::newRow(qPrintable(QStringLiteral("%1, whole run").arg(mode))) << mode << 0.0 << 1.0;
            QTest::newRow(qPrintable(QStringLiteral("%1, odd range").arg(mode))) << mode << 0.137 << 0.871;
            QTest::newRow(qPrintable(QStringLiteral("%1, empty range").arg(mode))) << mode << 0.5 << 0.5;
        }
    }
    void signedStatsOfEverySuspension()
    {
        QFETCH(QString, mode);
        QFETCH(double, from);
        QFETCH(double, to);
        const int n = 2001;
        load(mode, V3_X, n, mode == "MTB" ? BikeGeometry : CornerGeometry);
        runBothLayers();
        const int count = kindCount(mode);
        const RelativeRange range = RelativeRange::of(n, from, to);
        for (int travelType : {1, 2}) {
            for (bool acceleration : {false, true}) {
                // Travel type 1 reads the suspension's own series and type 2 the wheel's. All four
                // operands are arrays of the same type, so the reference binds to the member
                // itself and no series is copied.
                const auto &series = acceleration ? (travelType == 1 ? susp()->acceleration : susp()->wheelAcceleration)
                                                  : (travelType == 1 ? susp()->velocity : susp()->wheelVelocity);
                if (acceleration)
                    Functions::runNow(susp()->prepareAccelerationStats(from, to, travelType));
                else
                    Functions::runNow(susp()->prepareVelocityStats(from, to, travelType));
                const SuspensionData::Four &positiveAvg = acceleration ? susp()->compressionAccAvg : susp()->compressionAvg;
                const SuspensionData::Four &max = acceleration ? susp()->compressionAccMax : susp()->compressionMax;
                // The rebound slots named Max hold the most negative value, not a magnitude, which
                // is why they are compared with the negative peak.
                const SuspensionData::Four &negativeAvg = acceleration ? susp()->reboundAccAvg : susp()->reboundAvg;
                const SuspensionData::Four &min = acceleration ? susp()->reboundAccMax : susp()->reboundMax;
                for (int i = 0; i < count; ++i) {
                    const Samples &v = series[size_t(i)];
                    if (v.isEmpty())
                        continue; // a quad's or car's wheel acceleration: nothing to read
                    // The figures of this suspension's series alone, one after the other.
                    const SuspensionStatistics::SignedFigures f = SuspensionStatistics::signedFigures(v, range);
                    const QString where = QStringLiteral("travel %1, %2, suspension %3")
                                              .arg(travelType)
                                              .arg(acceleration ? "acceleration" : "velocity")
                                              .arg(i + 1);
                    // A peak is that of its sign: none without a sample of the sign.
                    QVERIFY2(sameBits(Vec{positiveAvg[i], negativeAvg[i], max[i], min[i]},
                                      Vec{f.positiveAvg, f.negativeAvg, SuspensionStatistics::compressionPeak(f),
                                          SuspensionStatistics::reboundPeak(f)}),
                             qPrintable(where));
                }
            }
        }
    }

    void statisticsOfARun()
    {
        load("MTB", V3_X, 2000, BikeGeometry);
        runBothLayers();
        Functions::runNow(susp()->prepareVelocityStats(0, 1, 1));
        const double max = *std::max_element(susp()->velocity[0].cbegin(), susp()->velocity[0].cend());
        const double min = *std::min_element(susp()->velocity[1].cbegin(), susp()->velocity[1].cend());
        QCOMPARE(susp()->compressionMax[0], max);
        // Rebound is negative velocity, so its extreme is the minimum of the series and keeps its
        // sign.
        QCOMPARE(susp()->reboundMax[1], min);
        Functions::runNow(susp()->prepareVelocityStats(0, 1, 2));
        const double wheelMax = *std::max_element(susp()->wheelVelocity[1].cbegin(), susp()->wheelVelocity[1].cend());
        QCOMPARE(susp()->compressionMax[1], wheelMax);
        // Travel type 0 follows the user's choice.
        CppUiLogic::instance()->setSuspTravelType(1);
        Functions::runNow(susp()->prepareVelocityStats(0, 1, 0));
        QCOMPARE(susp()->compressionMax[1], *std::max_element(susp()->velocity[1].cbegin(), susp()->velocity[1].cend()));

        // A marker in the slot of a fourth suspension. With a count of 2, the statistics write
        // slots 0 and 1 only, so a slot beyond the count may hold figures from an earlier run.
        susp()->suspPercMax[3] = 42; // beyond the suspension count: kept
        Functions::runNow(susp()->prepareRangeStatistics(0, 1));
        QCOMPARE(susp()->suspPercMax[3], 42.0);
        QCOMPARE(susp()->suspPercMax[0], *std::max_element(susp()->travelPercent[0].cbegin(), susp()->travelPercent[0].cend()));
        QVERIFY(susp()->suspCompressionStrokeCounter[0] > 0);
        QVERIFY(susp()->suspCompressionVelocity_95thPercentile[0] > 0);
        QVERIFY(susp()->suspReboundVelocity_95thPercentile[0] < 0);
    }

    void oneSuspensionKeepsJumps()
    {
        load("MTB", V3_X, 1000, BikeGeometry);
        runBothLayers();
        // An arbitrary marker value. With one suspension the range statistics leave the jump
        // counter alone, so a reader can't take it as a result of that pass.
        susp()->jumpCounter = 9;
        data()->header()->setSuspCount(1);
        Functions::runNow(susp()->prepareRangeStatistics(0, 1));
        QCOMPARE(susp()->jumpCounter, 9);
        // The header belongs to the shared main run, so the count goes back to the bike's two
        // suspensions.
        data()->header()->setSuspCount(2);
    }

    // Generated runs through the real reader and pipeline.
    void generatedRuns_data()
    {
        QTest::addColumn<int>("generation");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("samples");
        QTest::newRow("V3 MTB ride") << int(jolgen::Generation::V3) << "MTB" << 20000;
        QTest::newRow("V3 MX ride") << int(jolgen::Generation::V3) << "MX" << 5000;
        QTest::newRow("V2 MTB ride") << int(jolgen::Generation::V2) << "MTB" << 5000;
        QTest::newRow("V3 few samples") << int(jolgen::Generation::V3) << "MTB" << 3;
    }
    void generatedRuns()
    {
        QFETCH(int, generation);
        QFETCH(QString, mode);
        QFETCH(int, samples);
        jolgen::RunSpec spec;
        spec.generation = jolgen::Generation(generation);
        spec.runMode = mode;
        spec.samples = samples;
        spec.signal = jolgen::Signal::Ride;
        QString error;
        // The row's tag goes into the file name without its spaces, for example "rideV3MTBride",
        // so the rows write separate files into the same directory.
        const QString path = jolgen::writeFixture(m_dir.path(), QString("ride%1").arg(QTest::currentDataTag()).remove(' '),
                                                  spec, nullptr, &error);
        QVERIFY2(!path.isEmpty(), qPrintable(error));

        RunData *run = Jol::instance()->run()->comparData();
        SuspensionData *s = run->suspensionData();
        // Both spies are attached before the read starts. The read and its calculations run on
        // after invokeRead returns, and a short run could finish before a later connection was
        // made.
        QueuedSpy all(run->controller(), &RunController::allCalculationsFinished);
        QueuedSpy finished(s, &SuspensionData::notifyFinishSuspCalculation);
        run->controller()->invokeRead(QUrl::fromLocalFile(path));
        QTRY_COMPARE_WITH_TIMEOUT(all.count(), 1, 60000);
        // Checked only after the whole pipeline has finished, so a second suspension pass started
        // by any other step would be counted as well.
        QCOMPARE(finished.count(), 1);

        const int n = run->controller()->channel(C::Time).size();
        QCOMPARE(n, samples);
        for (int i = 0; i < 2; ++i) {
            const size_t k = size_t(i);
            QCOMPARE(s->suspTime[k].size(), n);
            QCOMPARE(s->travelPercent[k].size(), n);
            QCOMPARE(s->wheelMm[k].size(), n);
            QCOMPARE(s->wheelAcceleration[k].size(), n);
            QVERIFY(allFinite(s->travelPercent[k]));
            QVERIFY(allFinite(s->wheelVelocity[k]));
            QVERIFY(allFinite(s->wheelAcceleration[k]));
        }
        QVERIFY(s->suspTime[2].isEmpty());
        QCOMPARE(s->maxTravels[0], 160.0);
        QCOMPARE(s->maxTravels[1], 65.0);
        // Only this generation takes the sensor length from the notes. A V2 run uses the one in
        // the settings, so 75 isn't guaranteed there.
        if (spec.generation == jolgen::Generation::V3)
            QCOMPARE(s->sensorLengths[1], 75.0);
        Functions::runNow(s->prepareRangeStatistics(0, 1));
        Functions::runNow(s->prepareVelocityStats(0, 1, 1));
        QVERIFY(std::isfinite(s->suspPercAvg[0]));
        // The sensor is longer than the shock's travel, so a full-scale reading gives 100 * 75 /
        // 65, about 115.4 %. Percentages above 100 are therefore valid, and this is their upper
        // limit.
        QVERIFY(s->suspPercMax[1] <= 100.0 * 75.0 / 65.0);
        // The run of three samples is too short to promise any movement or a complete stroke, so
        // positive figures are required of the long runs only.
        if (samples > 1000) {
            QVERIFY(s->suspPercMax[0] > 0);
            QVERIFY(s->suspTotalStrokeMm[1] > 0);
        }
    }
};

QTEST_MAIN(TestSuspensionData)
#include "tst_suspensiondata.moc"
