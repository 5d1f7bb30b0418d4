/*
 * Checks the figures and time labels that SelecPreviewController produces for a selected range of
 * the main run. A test writes synthetic series straight into the run's columns, switches channels
 * on through ChartsVisibMgr flags, asks for a range given as two ratios and compares the stored
 * figures with hand-worked numbers or with plain loops over the same samples. The controller
 * writes the labels during the call, while the figures are reduced on the global thread pool and
 * arrive later, announced by figuresTakenOver, so a spy has to exist before the request. The later
 * tests hold the pool's threads to fix the order of requests, results and a run change. The
 * application, run and controller are shared by all tests, so series, flags, travel type and unit
 * are reset before each one.
 */
#include "support/seriestest.h"
#include "channels/accelerometerdata.h"
#include "channels/suspensiondata.h"
#include "core/chartsvisibmgr.h"
#include "core/datafields.h"
#include "charts/rundatamodel.h"
#include "core/cppuilogic.h"
#include "core/globalconstants.h"
#include "app/jol.h"
#include "run/run.h"
#include "run/rundata.h"
#include "runfile/runcontroller.h"
#include "statistics/previewdata.h"
#include "run/selecpreviewcontroller.h"
#include "support/appfixture.h"
#include "support/busypool.h"
#include "support/queuedspy.h"

#include "jolgen/jolgen.h"

#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <functional>
#include <limits>

// File-local names stay in a namespace of this file: test files are also compiled
// together in one translation unit (support/testbatch.h).
namespace tst_selecpreview {

using Vec = SeriesVector;
using F = DataFields;
using Flag = ChartsVisibMgr::Flag;

namespace {
const double NaN = std::numeric_limits<double>::quiet_NaN();
// Stack and Susp are the two views whose requests end in figuresTakenOver, so they are the ones
// the helpers below wait for.
constexpr int Stack = GlobalEnums::StackView;
constexpr int Susp = GlobalEnums::SuspensionView;

RunData *mainRun() { return Jol::instance()->run()->mainData(); }
SelecPreviewController *preview() { return Jol::instance()->run()->selecPreview(); }

// The owners publish their series read-only; the tests write into them in place.
Vec &writable(const Vec &series) { return const_cast<Vec &>(series); }
// A column of the main run, rewritten in place whichever type its owner holds it in.
struct Column
{
    // Refers to the run's own series, so writing through a temporary Column changes the run and
    // not a copy.
    SeriesRef series;
    // Replaces the contents inside the object the run already holds, so whoever refers to that
    // object sees the new samples. The last branch writes through stored() without a test, so the
    // key must have a series behind it; clearSeries checks isNull() for that reason.
    Column &operator=(const Vec &values)
    {
        if (series.vector())
            const_cast<QVector<double> &>(*series.vector()) = values.toVector();
        else if (series.series())
            writable(*series.series()) = values;
        else
            const_cast<StoredSeries &>(*series.stored()) = values;
        return *this;
    }
    // Lets a column be handed to naive() or kept as a Vec, in one element type whichever way the
    // run stores it.
    operator Vec() const { return series.shared().toSeries(); } // NOLINT(google-explicit-constructor)
    int size() const { return series.size(); }
};
// Looks the series up in the current main run at each call, so after another run is opened the
// same key reaches the new run's samples.
Column column(int key) { return {mainRun()->model()->columnSeries(key)}; }

Vec ramp(int n, double first = 0.0, double step = 1.0)
{
    // Each value is computed from its index instead of by repeated adding, so rounding does not
    // build up: ramp(1000, 0.0, 2.0) ends at exactly 1998.
    Vec v(n);
    for (int i = 0; i < n; ++i)
        v[i] = first + step * i;
    return v;
}

// n samples 1 ms apart, each time exactly i / 1000.
Vec millis(int n)
{
    Vec v(n);
    for (int i = 0; i < n; ++i)
        v[i] = i / 1000.0;
    return v;
}

Vec constant(int n, double value) { return Vec(n, value); }

// Leaves exactly the listed channels on, whatever was set before; an empty list switches them all
// off.
void setFlags(std::initializer_list<Flag> on)
{
    ChartsVisibMgr *m = ChartsVisibMgr::instance();
    for (int f = 0; f < ChartsVisibMgr::FlagCount; ++f)
        m->setFlag(Flag(f), false);
    for (Flag f : on)
        m->setFlag(f, true);
}

// Asks for the figures as QML does and waits until they are taken over (the views without
// figures only write the labels).
void calculateForRange(int view, double start, double end)
{
    // The spy is connected before the request, so a signal sent during the call is counted too.
    // The count is looked at first because wait() returns only for a further signal and would run
    // into its 60 s limit if the one expected had already come. A failing QVERIFY here returns
    // from this helper only, and the calling test goes on with its next line.
    QSignalSpy taken(preview(), &SelecPreviewController::figuresTakenOver);
    preview()->calculateForRange(view, start, end);
    if (view == Stack || view == Susp)
        QVERIFY(taken.count() == 1 || taken.wait(60000));
}

// Recomputes the travel rows over the range the controller has stored, and waits in the same way
// as calculateForRange above.
void calculateSuspensions()
{
    QSignalSpy taken(preview(), &SelecPreviewController::figuresTakenOver);
    preview()->calculateSuspensions();
    QVERIFY(taken.count() == 1 || taken.wait(60000));
}

// Exact equality, NaN equal to NaN.
bool same(double a, double b) { return (std::isnan(a) && std::isnan(b)) || a == b; }

// QCOMPARE compares doubles with a tolerance, so bit-for-bit checks go through same() instead. The
// message gives 17 significant digits, enough to tell any two different doubles apart. The actual
// expression is evaluated more than once and must have no side effects.
#define COMPARE_FIGURE(actual, expected)                                                         \
    QVERIFY2(same(actual, expected), qPrintable(QStringLiteral("%1 is %2, expected %3")          \
                                                    .arg(QStringLiteral(#actual))                \
                                                    .arg(actual, 0, 'g', 17)                     \
                                                    .arg(expected, 0, 'g', 17)))

struct Naive
{
    // NaN is the answer for an empty range, which is also what the controller is expected to store
    // for one.
    double max = NaN, mean = NaN;
};
// The straightforward loops over [begin, end) of a series.
Naive naive(const Vec &v, int begin, int end)
{
    Naive r;
    if (begin >= end)
        return r;
    // Starts from a sample of the range and not from 0, so an all-negative range gives its true
    // maximum.
    r.max = v[begin];
    for (int i = begin; i < end; ++i)
        if (v[i] > r.max)
            r.max = v[i];
    // The samples are added in index order. Floating-point sums depend on the order, so a
    // different one could break the exact comparisons in the last bits.
    double sum = 0.0;
    for (int i = begin; i < end; ++i)
        sum += v[i];
    r.mean = sum / (end - begin);
    return r;
}
} // namespace

// Qt Test runs the private slots in the order they are declared. A slot ending in _data supplies
// the rows for the slot named without the suffix, and init() and cleanup() run around each row,
// not just once per test.
class TestSelecPreview : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void propertiesInOrder();
    void rangeAndLabels_data();
    void rangeAndLabels();
    void labelsRoundToTheMillisecond();
    void travelSeries_data();
    void travelSeries();
    void speedFallback_data();
    void speedFallback();
    void brakeTimes_data();
    void brakeTimes();
    void velocities_data();
    void velocities();
    void imuAxes_data();
    void imuAxes();
    void otherViewChangesOnlyLabels();
    void previousRangeReused();
    void absentChannelsKeepTheirFigures();
    void longSeriesEqualStraightforwardLoops();
    void busyPoolTakesTheLastRequest_data();
    void busyPoolTakesTheLastRequest();
    void travelRowsFollowTheLastTravelRequest();
    void figuresComeFromAPoolWithOneFreeThread();
    void replacedRunDropsPendingFigures();

private:
    // Declared outside the slots section, as Qt Test would otherwise run it as a test of its own.
    void clearSeries();
};

void TestSelecPreview::initTestCase()
{
    // Comes before any use of mainRun() or preview(), which both go through Jol::instance().
    TestApp::initApp();
    QVERIFY(preview());
}

void TestSelecPreview::cleanupTestCase()
{
    // The series are reached through the running application, so they have to be emptied before it
    // is released.
    clearSeries();
    TestApp::releaseApp();
}

void TestSelecPreview::clearSeries()
{
    // Empties the columns by key. Keys without a series in this run are skipped, since Column's
    // assignment writes through the pointer it finds.
    for (int key = 0; key < F::LastField; ++key) {
        if (!mainRun()->model()->columnSeries(key).isNull())
            column(key) = Vec();
    }
    // The velocities and their time bases are reached through SuspensionData and not by a key, so
    // they are emptied separately for the four suspensions.
    SuspensionData *s = mainRun()->suspensionData();
    for (int i = 0; i < 4; ++i) {
        s->velocityTime[size_t(i)].clear();
        s->velocity[size_t(i)].clear();
        s->wheelVelocity[size_t(i)].clear();
    }
}

void TestSelecPreview::cleanup()
{
    // A request a failed check left behind must not store into the next test.
    QThreadPool::globalInstance()->waitForDone();
    // Must follow waitForDone(): a pool task may post its result just before it ends, and that
    // result is delivered here, while the test it belongs to is still the current one.
    QCoreApplication::sendPostedEvents();
}

void TestSelecPreview::init()
{
    // Series, flags, travel type and travel unit are brought to one known state. Tests that need
    // another unit or type set it themselves and need not put it back.
    clearSeries();
    setFlags({});
    CppUiLogic::instance()->setSuspTravelType(SuspensionTravel_NS::Suspension);
    CppUiLogic::instance()->setSuspTravelUnit(SuspensionTravel_NS::Percent);
    calculateForRange(2, 0.0, 1.0);
}

// Pins the names and order of the controller's properties, the notify signal of each, and the
// parent and creation order of the objects they expose. Adding, renaming or moving a property
// means changing the list here as well.
void TestSelecPreview::propertiesInOrder()
{
    const QStringList expected = {
        "timeStart", "timeEnd", "susp1", "susp2", "susp3", "susp4", "speed1", "speed2", "imu", "fBrake", "rBrake",
        "pressure1", "pressure2", "extImu1", "extImu2", "steering", "steeringVelo", "extAcc100g1", "extAcc100g2",
        "extAcc100g3", "susp1Compress", "susp2Compress", "susp3Compress", "susp4Compress", "susp1Rebound",
        "susp2Rebound", "susp3Rebound", "susp4Rebound", "gpsSpeed", "leaningAngle", "internalAccX", "internalAccY",
        "internalAccZ", "internalGyroX", "internalGyroY", "internalGyroZ", "external1AccX", "external1AccY",
        "external1AccZ", "external1GyroX", "external1GyroY", "external1GyroZ", "external2AccX", "external2AccY",
        "external2AccZ", "external2GyroX", "external2GyroY", "external2GyroZ"};
    const QMetaObject *mo = preview()->metaObject();
    QStringList names;
    int previewObjects = 0, imuObjects = 0;
    QObject *previous = nullptr;
    // Starting at propertyOffset() leaves out what is inherited, such as QObject's objectName.
    for (int i = mo->propertyOffset(); i < mo->propertyCount(); ++i) {
        const QMetaProperty p = mo->property(i);
        names << QString::fromLatin1(p.name());
        QVERIFY(p.isWritable());
        QCOMPARE(QString::fromLatin1(p.notifySignal().name()), QString::fromLatin1(p.name()) + "Changed");
        // The two labels and the two brake times are no objects: they read as null here and skip
        // the object checks.
        QObject *object = p.read(preview()).value<QObject *>();
        if (!object)
            continue;
        // For the first object previous is still null, which indexOf() does not find; it returns
        // -1 and any real index passes the order check.
        QCOMPARE(object->parent(), preview());
        // Created in property order: each one after the previous among the children.
        QVERIFY(preview()->children().indexOf(object) > preview()->children().indexOf(previous));
        previous = object;
        previewObjects += qobject_cast<PreviewData *>(object) != nullptr;
        imuObjects += qobject_cast<ImuPreviewData *>(object) != nullptr;
    }
    QCOMPARE(names, expected);
    // The 48 names less two labels and two brake times leave 44 objects, 26 plus 18. The split
    // also shows that the two classes are unrelated: if ImuPreviewData derived from PreviewData,
    // its 18 objects would be counted in both sums.
    QCOMPARE(previewObjects, 26);
    QCOMPARE(imuObjects, 18);
}

// With 1000 samples 1 ms apart a ratio times 1000 is the sample's index and also its time in
// milliseconds: 0.25 gives index 250 and the label 00:00:00.250. The last column is exclusive, so
// 0.25 to 0.5 covers samples 250 to 499.
void TestSelecPreview::rangeAndLabels_data()
{
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("end");
    QTest::addColumn<QString>("startLabel");
    QTest::addColumn<QString>("endLabel");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last"); // one past

    QTest::newRow("quarter to half") << 0.25 << 0.5 << "00:00:00.250" << "00:00:00.500" << 250 << 500;
    QTest::newRow("half to end: last sample's time") << 0.5 << 1.0 << "00:00:00.500" << "00:00:00.999" << 500 << 1000;
    QTest::newRow("right-to-left drag") << 0.5 << 0.25 << "00:00:00.250" << "00:00:00.500" << 250 << 500;
    // Both rules apply at once: the ends are put in order and limited to 0 and 1, so 1.2 to -0.3
    // selects the whole run.
    QTest::newRow("ratios past both ends") << 1.2 << -0.3 << "00:00:00.000" << "00:00:00.999" << 0 << 1000;
    QTest::newRow("empty range in the middle") << 0.3 << 0.3 << "00:00:00.300" << "00:00:00.300" << 300 << 300;
    // The start row lies past the table: it reads as time 0.
    QTest::newRow("empty range at the end") << 1.0 << 1.0 << "00:00:00.000" << "00:00:00.999" << 1000 << 1000;
}

void TestSelecPreview::rangeAndLabels()
{
    QFETCH(double, start);
    QFETCH(double, end);
    QFETCH(QString, startLabel);
    QFETCH(QString, endLabel);
    QFETCH(int, first);
    QFETCH(int, last);

    column(F::SuspensionTime) = millis(1000);
    // The series rises by 0.1 per sample, so the maximum tells where the range ends: one sample
    // too many or too few shifts it by 0.1. For 250 to 499 it is 49.9.
    column(F::Suspension1) = ramp(1000, 0.0, 0.1);
    setFlags({ChartsVisibMgr::Susp1});
    calculateForRange(Stack, start, end);

    QCOMPARE(preview()->timeStart(), startLabel);
    QCOMPARE(preview()->timeEnd(), endLabel);
    // The empty ranges give NaN for both figures, so the comparison below has to accept NaN as
    // equal to NaN.
    const Naive expected = naive(column(F::Suspension1), first, last);
    COMPARE_FIGURE(preview()->susp1()->max(), expected.max);
    COMPARE_FIGURE(preview()->susp1()->avg(), expected.mean);
}

// The value column names the series expected to be read: 1 for suspension percent, 2 for
// suspension mm, 3 for wheel percent and 4 for wheel mm.
void TestSelecPreview::travelSeries_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("unit");
    QTest::addColumn<double>("value");

    using namespace SuspensionTravel_NS;
    QTest::newRow("suspension %") << int(Suspension) << int(Percent) << 1.0;
    QTest::newRow("suspension mm") << int(Suspension) << int(Millim) << 2.0;
    QTest::newRow("wheel %") << int(Wheel) << int(Percent) << 3.0;
    QTest::newRow("wheel mm") << int(Wheel) << int(Millim) << 4.0;
    QTest::newRow("no type: wheel") << int(None) << int(Millim) << 4.0;
}

void TestSelecPreview::travelSeries()
{
    QFETCH(int, type);
    QFETCH(int, unit);
    QFETCH(double, value);

    column(F::SuspensionTime) = millis(100);
    // The four families of all four suspensions are filled with different constants, so a figure
    // tells both which suspension and which family it came from: 23 can only be suspension 2,
    // wheel percent.
    for (int i = 0; i < 4; ++i) {
        // Suspension i + 1 reads 10 * (i + 1) + the family's value throughout.
        column(F::Suspension1 + i) = constant(100, 10 * (i + 1) + 1.0);
        column(F::Suspension1_mm + i) = constant(100, 10 * (i + 1) + 2.0);
        column(F::Suspension1_Wheel + i) = constant(100, 10 * (i + 1) + 3.0);
        column(F::Suspension1_Wheel_mm + i) = constant(100, 10 * (i + 1) + 4.0);
    }
    // Suspension 3 has samples but no flag, so its untouched figure shows that the flag decides
    // and not the presence of data.
    setFlags({ChartsVisibMgr::Susp1, ChartsVisibMgr::Susp2, ChartsVisibMgr::Susp4});
    CppUiLogic::instance()->setSuspTravelType(type);
    CppUiLogic::instance()->setSuspTravelUnit(unit);
    calculateForRange(Susp, 0.0, 1.0);

    QCOMPARE(preview()->susp1()->avg(), 10 + value);
    QCOMPARE(preview()->susp2()->max(), 20 + value);
    QCOMPARE(preview()->susp3()->avg(), 0.0); // absent: never computed
    QCOMPARE(preview()->susp4()->avg(), 40 + value);

    // calculateSuspensions follows a later change of the unit over the stored range.
    CppUiLogic::instance()->setSuspTravelUnit(unit == 0 ? 1 : 0);
    calculateSuspensions();
    // Only the unit has changed, so the family moves by one step: the row "wheel %" reads 13 first
    // and 14 after the switch, the row "wheel mm" 14 first and 13 after.
    QCOMPARE(preview()->susp1()->avg(), 10 + value + (unit == 0 ? 1.0 : -1.0));
}

void TestSelecPreview::speedFallback_data()
{
    QTest::addColumn<int>("view");
    QTest::addColumn<double>("sensor"); // speed of both sensors over the range
    QTest::addColumn<double>("expected1");
    QTest::addColumn<double>("expectedGps");

    // GPS speed 30 km/h, sensors at the given value.
    QTest::newRow("stacked, sensors read 0: GPS") << Stack << 0.0 << 30.0 << 0.0;
    QTest::newRow("stacked, sensors read: sensors") << Stack << 20.0 << 20.0 << 0.0;
    QTest::newRow("suspension view: no fallback") << Susp << 0.0 << 0.0 << 30.0;
}

void TestSelecPreview::speedFallback()
{
    QFETCH(int, view);
    QFETCH(double, sensor);
    QFETCH(double, expected1);
    QFETCH(double, expectedGps);

    column(F::SuspensionTime) = millis(200);
    // The sensors read outside the range only.
    Vec s = constant(200, sensor);
    // Half of 200 samples is 0 to 99, so these readings lie outside the selection. They show that
    // the fallback looks at the selected samples only: judged over the whole series the sensors
    // would count as working and GPS would not step in. A range that ran too far would show up as
    // a maximum of 99.
    for (int i = 150; i < 200; ++i)
        s[i] = 99.0;
    column(F::SensorSpeed1) = s;
    column(F::SensorSpeed2) = s;
    column(F::GpsSpeed) = constant(200, 30.0);
    setFlags({ChartsVisibMgr::Speed1, ChartsVisibMgr::Speed2});
    calculateForRange(view, 0.0, 0.5);

    QCOMPARE(preview()->speed1()->max(), expected1);
    QCOMPARE(preview()->speed1()->avg(), expected1);
    QCOMPARE(preview()->speed2()->max(), expected1);
    QCOMPARE(preview()->gpsSpeed()->avg(), expectedGps);
}

// A brake time runs from the first to the last braked sample of an episode: samples 40 to 59 give
// 0.059 - 0.040 = 0.019 s, not 0.020, and a single sample gives 0.
void TestSelecPreview::brakeTimes_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("rearLength");
    QTest::addColumn<int>("timeLength");
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("end");
    QTest::addColumn<double>("front");
    QTest::addColumn<double>("rear");

    // Front at 0.5 on samples 40-59, rear at 0.5 on 60-69, 0 elsewhere; 1 ms apart.
    QTest::newRow("whole run") << 100 << 100 << 100 << 0.0 << 1.0 << 0.019 << 0.009;
    QTest::newRow("range cuts the front episode") << 100 << 100 << 100 << 0.5 << 1.0 << 0.009 << 0.009;
    // 0.655 of 100 samples falls at 65.5, and sample 65 still counts: 0.065 - 0.060 = 0.005 s.
    QTest::newRow("range ends inside the rear episode") << 100 << 100 << 100 << 0.0 << 0.655 << 0.019 << 0.005;
    QTest::newRow("no sample after the first") << 100 << 100 << 100 << 0.45 << 0.455 << 0.0 << 0.0;
    QTest::newRow("reversed") << 100 << 100 << 100 << 1.0 << 0.0 << 0.019 << 0.009;
    QTest::newRow("no rear brake series") << 100 << 0 << 100 << 0.0 << 1.0 << 0.019 << 0.0;
    // The rear series ends with sample 64, so its episode lasts 0.064 - 0.060 = 0.004 s; the front
    // is not shortened by it.
    QTest::newRow("rear series shorter") << 100 << 65 << 100 << 0.0 << 1.0 << 0.019 << 0.004;
    // Only samples that have a time count. Times exist up to sample 49, which leaves 40 to 49 of
    // the front episode, 0.009 s, and nothing of the rear one.
    QTest::newRow("time base shorter") << 100 << 100 << 50 << 0.0 << 1.0 << 0.009 << 0.0;
    QTest::newRow("empty range at the end") << 100 << 100 << 100 << 1.0 << 1.0 << 0.0 << 0.0;
}

void TestSelecPreview::brakeTimes()
{
    QFETCH(int, n);
    QFETCH(int, rearLength);
    QFETCH(int, timeLength);
    QFETCH(double, start);
    QFETCH(double, end);
    QFETCH(double, front);
    QFETCH(double, rear);

    column(F::SuspensionTime) = millis(n);
    Vec f(n, 0.0), r(rearLength, 0.0);
    for (int i = 40; i < 60; ++i)
        f[i] = 0.5;
    // The limit keeps the writes inside a shortened rear series; with length 0 the loop does not
    // run.
    for (int i = 60; i < std::min(70, rearLength); ++i)
        r[i] = 0.5;
    column(F::Brake1) = f;
    column(F::Brake2) = r;
    // The brakes have a time base of their own, whose length is varied here while the suspension
    // time stays at n samples.
    column(F::BrakeTime) = millis(timeLength);
    // Brake1 alone is switched on, yet both brake times are expected: the rear one has no need of
    // a flag of its own.
    setFlags({ChartsVisibMgr::Brake1});
    calculateForRange(Stack, start, end);

    // Differences of times such as 0.059 - 0.040 are not exact in binary, so the brake times get a
    // tolerance, far below the 0.001 s between two samples.
    QVERIFY2(std::fabs(preview()->fBrake() - front) < 1e-12, qPrintable(QString::number(preview()->fBrake(), 'g', 17)));
    QVERIFY2(std::fabs(preview()->rBrake() - rear) < 1e-12, qPrintable(QString::number(preview()->rBrake(), 'g', 17)));
}

void TestSelecPreview::velocities_data()
{
    QTest::addColumn<Vec>("velocity");
    QTest::addColumn<int>("timeLength");
    QTest::addColumn<int>("type");
    QTest::addColumn<double>("compressAvg");
    QTest::addColumn<double>("compressMax");
    QTest::addColumn<double>("reboundAvg");
    QTest::addColumn<double>("reboundMax");

    using namespace SuspensionTravel_NS;
    // The positive samples 100, 300 and 200 average 200 and the negative ones -50, -150 and -400
    // average -200. Counting the two zeros among the positive ones would give 600 / 5 = 120. The
    // rebound maximum is the lowest sample, -400.
    const Vec mixed = {100, -50, 0, 300, -150, 0, 200, -400};
    QTest::newRow("mixed, zeros in neither") << mixed << 8 << int(Suspension) << 200.0 << 300.0 << -200.0 << -400.0;
    QTest::newRow("wheel series") << mixed << 8 << int(Wheel) << 200.0 << 300.0 << -200.0 << -400.0;
    // No negative sample: NaN rebound average, the lowest (positive) velocity as rebound max.
    QTest::newRow("never negative") << Vec{40, 10, 70, 20} << 4 << int(Suspension) << 35.0 << 70.0 << NaN << 10.0;
    // The mirror case: there is nothing to average for compression, but its maximum is still the
    // highest sample of the range, here the 0.
    QTest::newRow("never positive") << Vec{-40, 0, -20} << 3 << int(Suspension) << NaN << 0.0 << -30.0 << -40.0;
    // The range is taken of the time base and stops at the end of the shorter velocity series.
    QTest::newRow("velocity shorter than its time base") << Vec{10, -10, 30, -30} << 8 << int(Suspension) << 20.0
                                                          << 30.0 << -20.0 << -30.0;
    // Without times the range is empty, so all four figures are NaN although the velocity series
    // has samples.
    QTest::newRow("no time base") << mixed << 0 << int(Suspension) << NaN << NaN << NaN << NaN;
}

void TestSelecPreview::velocities()
{
    QFETCH(Vec, velocity);
    QFETCH(int, timeLength);
    QFETCH(int, type);
    QFETCH(double, compressAvg);
    QFETCH(double, compressMax);
    QFETCH(double, reboundAvg);
    QFETCH(double, reboundMax);

    SuspensionData *s = mainRun()->suspensionData();
    // Suspension 2: the figures land in susp2Compress and susp2Rebound.
    s->velocityTime[1] = millis(timeLength);
    // The series that must not be read is filled with 1e6, so taking the wrong one for the travel
    // type shows at once in every figure.
    s->velocity[1] = type == SuspensionTravel_NS::Suspension ? velocity : constant(velocity.size(), 1e6);
    s->wheelVelocity[1] = type == SuspensionTravel_NS::Suspension ? constant(velocity.size(), 1e6) : velocity;
    column(F::SuspensionTime) = millis(timeLength);
    CppUiLogic::instance()->setSuspTravelType(type);
    setFlags({ChartsVisibMgr::Susp2});
    // A figure that is not computed keeps its old value, which may come from an earlier test. It
    // is therefore compared with what it was before the request and not with a fixed number.
    const double before = preview()->susp1Compress()->avg();
    calculateForRange(Susp, 0.0, 1.0);

    COMPARE_FIGURE(preview()->susp2Compress()->avg(), compressAvg);
    COMPARE_FIGURE(preview()->susp2Compress()->max(), compressMax);
    COMPARE_FIGURE(preview()->susp2Rebound()->avg(), reboundAvg);
    COMPARE_FIGURE(preview()->susp2Rebound()->max(), reboundMax);
    COMPARE_FIGURE(preview()->susp1Compress()->avg(), before); // suspension 1 absent
}

// Zeros count on neither side. Over the whole axis the negative samples -1, -3 and -8 average -4
// and the positive ones 2, 4 and 6 average 4.
void TestSelecPreview::imuAxes_data()
{
    QTest::addColumn<Vec>("axis");
    QTest::addColumn<int>("timeLength");
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("avgNeg");
    QTest::addColumn<double>("avgPos");
    QTest::addColumn<double>("max");

    const Vec axis = {2, -1, 0, 4, -3, 6, 0, -8};
    QTest::newRow("whole run") << axis << 8 << 0.0 << -8.0 << -4.0 << 4.0 << 6.0;
    // Samples 4 to 7 are -3, 6, 0 and -8: the negative average is -11 / 2 = -5.5, and 6 is the
    // only positive sample.
    QTest::newRow("second half") << axis << 8 << 0.5 << -8.0 << -5.5 << 6.0 << 6.0;
    // Sums over the time base's range (samples 0-3), extremes over the axis' own (0-7).
    QTest::newRow("time base shorter") << axis << 4 << 0.0 << -8.0 << -1.0 << 3.0 << 6.0;
    // Sums over 0-15 stop at the axis' end.
    QTest::newRow("axis shorter") << axis << 16 << 0.0 << -8.0 << -4.0 << 4.0 << 6.0;
    QTest::newRow("empty range") << axis << 8 << 1.0 << NaN << NaN << NaN << NaN;
}

void TestSelecPreview::imuAxes()
{
    QFETCH(Vec, axis);
    QFETCH(int, timeLength);
    QFETCH(double, start);
    QFETCH(double, min);
    QFETCH(double, avgNeg);
    QFETCH(double, avgPos);
    QFETCH(double, max);

    AccelerometerData *acc = mainRun()->accelerometerData();
    // The internal gyro axis is measured over the internal accelerometer's time column; there is
    // no separate one to fill.
    column(F::InternalAccTime) = millis(timeLength);
    column(F::InternalGyroY) = axis;
    column(F::ExternalAccTime2) = millis(timeLength);
    column(F::ExternalAccZ2) = axis;
    // Confirms that the key and the accessor lead to the very same series, so the samples written
    // through the column are those the run's owner holds.
    QVERIFY(mainRun()->model()->columnSeries(F::InternalGyroY).isSameSeries(acc->internalGyroY()));
    setFlags({ChartsVisibMgr::InternalImu, ChartsVisibMgr::ExtImu2});
    calculateForRange(Susp, start, 1.0);

    // The same samples were written to an internal gyro axis and to an acceleration axis of
    // external IMU 2, so both must give the same four figures.
    for (ImuPreviewData *d : {preview()->internalGyroY(), preview()->external2AccZ()}) {
        COMPARE_FIGURE(d->min(), min);
        COMPARE_FIGURE(d->avgNeg(), avgNeg);
        COMPARE_FIGURE(d->avgPos(), avgPos);
        COMPARE_FIGURE(d->max(), max);
    }
    // Axes without samples: NaN throughout.
    QVERIFY(std::isnan(preview()->internalAccX()->min()));
    // External IMU 1 is absent: untouched.
    QCOMPARE(preview()->external1AccZ()->min(), 0.0);
}

void TestSelecPreview::otherViewChangesOnlyLabels()
{
    column(F::SuspensionTime) = millis(1000);
    column(F::Suspension1) = ramp(1000);
    setFlags({ChartsVisibMgr::Susp1});
    calculateForRange(Stack, 0.0, 1.0);
    QCOMPARE(preview()->susp1()->max(), 999.0);

    // The spies are created after the first request, so they count only what the second one
    // changes.
    QSignalSpy maxChanged(preview()->susp1(), &PreviewData::maxChanged);
    QSignalSpy endChanged(preview(), &SelecPreviewController::timeEndChanged);
    // No wait is needed: this view gives labels only, and they are written before the call
    // returns. Had the figures been computed for the shorter range, the maximum would have dropped
    // from 999 to 499.
    calculateForRange(GlobalEnums::PositionDistView, 0.0, 0.5);
    QCOMPARE(preview()->timeEnd(), QStringLiteral("00:00:00.500"));
    QCOMPARE(endChanged.count(), 1);
    QCOMPARE(preview()->susp1()->max(), 999.0);
    QCOMPARE(maxChanged.count(), 0);
}

// Times held as floats lie a little under their millisecond: 130.060 s is 130.05999755... and
// reads "00:02:10.060", not "00:02:10.059".
void TestSelecPreview::labelsRoundToTheMillisecond()
{
    Vec t(1000);
    // Going through float gives the times the small error this test is about; near 130 a float can
    // only be set in steps of about 0.000015.
    for (int i = 0; i < 1000; ++i)
        t[i] = double(float(130.0 + i / 1000.0));
    column(F::SuspensionTime) = t;
    column(F::Suspension1) = ramp(1000);
    setFlags({ChartsVisibMgr::Susp1});
    calculateForRange(Stack, 0.06, 0.5);
    // Checks the test's own premise: if this time were not below 130.060, cutting off the digits
    // would give the right label too and the test would prove nothing.
    QVERIFY(t[60] < 130.060);
    QCOMPARE(preview()->timeStart(), QStringLiteral("00:02:10.060"));
    QCOMPARE(preview()->timeEnd(), QStringLiteral("00:02:10.500"));
}

void TestSelecPreview::previousRangeReused()
{
    column(F::SuspensionTime) = millis(1000);
    column(F::Suspension1) = ramp(1000);
    setFlags({ChartsVisibMgr::Susp1});
    calculateForRange(Stack, 0.25, 0.5);
    // The whole-run request in between gives other labels and figures, so the checks below cannot
    // pass on leftovers from it.
    calculateForRange(Stack, 0.0, 1.0);
    calculateForRange(Stack, 0.25, 0.5);

    // Through the meta-object, as QML calls it: with the view alone and with (view, -1).
    calculateForRange(Stack, 0.0, 1.0);
    calculateForRange(Stack, 0.25, 0.5);
    // The helper always passes a start and an end, so the call with the view alone needs its own
    // spy and wait.
    QSignalSpy taken(preview(), &SelecPreviewController::figuresTakenOver);
    QVERIFY(QMetaObject::invokeMethod(preview(), "calculateForRange", Q_ARG(int, Stack)));
    QVERIFY(taken.wait(60000));
    QCOMPARE(preview()->timeStart(), QStringLiteral("00:00:00.250"));
    QCOMPARE(preview()->timeEnd(), QStringLiteral("00:00:00.500"));
    QCOMPARE(preview()->susp1()->max(), 499.0);
    // The range is samples 250 to 499 of a ramp by 1, whose mean is (250 + 499) / 2 = 374.5.
    QCOMPARE(preview()->susp1()->avg(), 374.5);

    // The end is ignored with start -1.
    QVERIFY(QMetaObject::invokeMethod(preview(), "calculateForRange", Q_ARG(int, Stack), Q_ARG(double, -1.0)));
    // A start of -1 asks for the stored range again, so the 0.9 must leave no trace in the label,
    // the figures or rangeEnd().
    calculateForRange(Stack, -1, 0.9);
    QCOMPARE(preview()->timeEnd(), QStringLiteral("00:00:00.500"));
    QCOMPARE(preview()->susp1()->max(), 499.0);
    QCOMPARE(preview()->rangeStart(), 0.25);
    QCOMPARE(preview()->rangeEnd(), 0.5);
}

void TestSelecPreview::absentChannelsKeepTheirFigures()
{
    column(F::SuspensionTime) = millis(100);
    column(F::Pressure1) = constant(100, 3.0);
    column(F::Steering) = constant(100, 12.0);
    column(F::SteeringVelocity) = constant(100, 7.0);
    column(F::LeaningAngle) = constant(100, 5.0);
    column(F::ExternalAcc2_100g) = constant(100, 9.0);
    // Steering velocity and leaning angle have samples too but give no figure here: the first is
    // not part of the stacked view, the second has no flag yet.
    setFlags({ChartsVisibMgr::Pressure1, ChartsVisibMgr::Steering1, ChartsVisibMgr::ExtAcc100g2});
    calculateForRange(Stack, 0.0, 1.0);
    QCOMPARE(preview()->pressure1()->avg(), 3.0);
    QCOMPARE(preview()->steering()->max(), 12.0);
    QCOMPARE(preview()->steeringVelo()->max(), 0.0); // the suspension view's only
    QCOMPARE(preview()->extAcc100g2()->avg(), 9.0);
    QCOMPARE(preview()->extAcc100g1()->avg(), 0.0);

    // Pressure is switched off and its samples change from 3 to 4. The figure staying at 3.0 shows
    // that an absent channel is left alone, neither recomputed nor cleared.
    setFlags({ChartsVisibMgr::Steering1, ChartsVisibMgr::LeaningAngle});
    column(F::Pressure1) = constant(100, 4.0);
    calculateForRange(Susp, 0.0, 1.0);
    QCOMPARE(preview()->pressure1()->avg(), 3.0);
    QCOMPARE(preview()->steeringVelo()->avg(), 7.0);
    QCOMPARE(preview()->leaningAngle()->avg(), 5.0);
}

// Long series take the threaded path: every figure must be the straightforward loop's, bit for
// bit, whatever the split.
void TestSelecPreview::longSeriesEqualStraightforwardLoops()
{
    const int n = 300000;
    // A fixed seed gives the same samples in every run, so a failure can be repeated.
    QRandomGenerator rng(38);
    const auto noise = [&rng](int size, double scale) {
        Vec v(size);
        for (double &x : v)
            x = (rng.generateDouble() - 0.5) * scale;
        return v;
    };
    column(F::SuspensionTime) = millis(n);
    const int keys[] = {F::Suspension1, F::Suspension2, F::SensorSpeed1, F::GpsSpeed, F::InternalAccTotal,
                        F::Pressure1, F::Steering, F::SteeringVelocity, F::LeaningAngle, F::ExternalAcc1_100g};
    // The lengths differ by up to 28 samples between channels. The ratios apply to each series'
    // own length, so a range worked out once from the time base and used for all of them would
    // give wrong figures.
    for (int key : keys)
        column(key) = noise(n - 7 * (key % 5), 100.0);
    mainRun()->suspensionData()->velocityTime[0] = millis(n);
    mainRun()->suspensionData()->velocity[0] = noise(n, 3000.0);
    column(F::InternalAccTime) = millis(n);
    column(F::InternalAccX) = noise(n + 11, 4.0);
    // Eight flags bring the ten channels compared below: in the suspension view Speed1 also brings
    // the GPS speed, and Steering1 the steering velocity.
    setFlags({ChartsVisibMgr::Susp1, ChartsVisibMgr::Susp2, ChartsVisibMgr::Speed1, ChartsVisibMgr::InternalImu,
              ChartsVisibMgr::Pressure1, ChartsVisibMgr::Steering1, ChartsVisibMgr::LeaningAngle,
              ChartsVisibMgr::ExtAcc100g1});
    const double start = 0.123, end = 0.877;
    // The ends are passed in reverse, so the long path is checked for ordering them as well.
    calculateForRange(Susp, end, start);

    const auto range = [&](int key) {
        // The start and end indices are cut down to whole numbers, not rounded, as the
        // controller's have to be for the exact comparison to hold.
        const int size = column(key).size();
        return naive(column(key), int(size * start), int(size * end));
    };
    const std::pair<PreviewData *, int> objects[] = {
        {preview()->susp1(), F::Suspension1}, {preview()->susp2(), F::Suspension2},
        {preview()->speed1(), F::SensorSpeed1}, {preview()->gpsSpeed(), F::GpsSpeed},
        {preview()->imu(), F::InternalAccTotal}, {preview()->pressure1(), F::Pressure1},
        {preview()->steering(), F::Steering}, {preview()->steeringVelo(), F::SteeringVelocity},
        {preview()->leaningAngle(), F::LeaningAngle}, {preview()->extAcc100g1(), F::ExternalAcc1_100g}};
    for (const auto &o : objects) {
        const Naive expected = range(o.second);
        COMPARE_FIGURE(o.first->max(), expected.max);
        COMPARE_FIGURE(o.first->avg(), expected.mean);
    }

    // Velocities: the sums of the positive and of the negative samples, in index order.
    const Vec &v = mainRun()->suspensionData()->velocity[0];
    // Highest and lowest both start from the first sample of the range, so they are real samples
    // even if the range has only one sign.
    double pos = 0, neg = 0, hi = v[int(n * start)], lo = hi;
    int pc = 0, nc = 0;
    for (int i = int(n * start); i < int(n * end); ++i) {
        if (v[i] > 0) {
            pos += v[i];
            ++pc;
        } else if (v[i] < 0) {
            neg += v[i];
            ++nc;
        }
        hi = std::max(hi, v[i]);
        lo = std::min(lo, v[i]);
    }
    COMPARE_FIGURE(preview()->susp1Compress()->avg(), pos / pc);
    COMPARE_FIGURE(preview()->susp1Compress()->max(), hi);
    COMPARE_FIGURE(preview()->susp1Rebound()->avg(), neg / nc);
    COMPARE_FIGURE(preview()->susp1Rebound()->max(), lo);
}


// Every pool thread held: the calls return at once with the labels written and no figure
// changed; after the release the last request's figures are stored, each once, and one signal
// says so. They are the straightforward loops' own, also when long enough to be reduced on
// several threads.
void TestSelecPreview::busyPoolTakesTheLastRequest_data()
{
    QTest::addColumn<int>("view");
    QTest::addColumn<int>("samples");
    QTest::addColumn<QString>("startLabel");
    QTest::addColumn<QString>("endLabel");
    QTest::newRow("stacked view") << Stack << 1000 << "00:00:00.250" << "00:00:00.500";
    QTest::newRow("suspension view") << Susp << 1000 << "00:00:00.250" << "00:00:00.500";
    // A quarter of 300007 is 75001.75, cut down to sample 75001, which lies at 75.001 s; half is
    // sample 150003 at 150.003 s.
    QTest::newRow("stacked view, long") << Stack << 300007 << "00:01:15.001" << "00:02:30.003";
    QTest::newRow("suspension view, long") << Susp << 300007 << "00:01:15.001" << "00:02:30.003";
}

void TestSelecPreview::busyPoolTakesTheLastRequest()
{
    QFETCH(int, view);
    QFETCH(int, samples);
    QFETCH(QString, startLabel);
    QFETCH(QString, endLabel);
    QRandomGenerator rng(samples);
    const auto noise = [&rng](int size, double offset) {
        Vec v(size);
        // Travel is spread around 50 and pressure around 1000, so the two value ranges do not
        // overlap and mixed-up channels cannot agree by chance.
        for (double &x : v)
            x = offset + (rng.generateDouble() - 0.5) * 100.0;
        return v;
    };
    column(F::SuspensionTime) = millis(samples);
    column(F::Suspension1) = noise(samples, 50.0);
    column(F::Pressure1) = noise(samples, 1000.0);
    setFlags({ChartsVisibMgr::Susp1, ChartsVisibMgr::Pressure1});
    // Gives the figures known values from a finished request, against which "not changed yet" can
    // be checked while the pool is held.
    calculateForRange(view, 0.0, 0.1);
    const double travelBefore = preview()->susp1()->max();
    const double pressureBefore = preview()->pressure1()->max();

    QSignalSpy susp1Max(preview()->susp1(), &PreviewData::maxChanged);
    QSignalSpy susp1Avg(preview()->susp1(), &PreviewData::avgChanged);
    QSignalSpy pressureMax(preview()->pressure1(), &PreviewData::maxChanged);
    QSignalSpy taken(preview(), &SelecPreviewController::figuresTakenOver);
    BusyPool busy;
    // Neither request can start while the threads are held. The second replaces the first, whose
    // figures for the whole run must never be stored.
    preview()->calculateForRange(view, 0.0, 1.0);
    preview()->calculateForRange(view, 0.25, 0.5);
    QCOMPARE(preview()->timeStart(), startLabel);
    QCOMPARE(preview()->timeEnd(), endLabel);
    COMPARE_FIGURE(preview()->susp1()->max(), travelBefore);
    COMPARE_FIGURE(preview()->pressure1()->max(), pressureBefore);
    // Delivers what is already posted, so the zero counts below mean that nothing was sent, and
    // not merely that it is still queued.
    QCoreApplication::sendPostedEvents();
    QCOMPARE(taken.count(), 0);
    QCOMPARE(susp1Max.count(), 0);

    busy.release();
    QVERIFY(taken.wait(60000));
    const int begin = int(samples * 0.25), end = int(samples * 0.5);
    const Naive travel = naive(column(F::Suspension1), begin, end);
    const Naive pressure = naive(column(F::Pressure1), begin, end);
    COMPARE_FIGURE(preview()->susp1()->max(), travel.max);
    COMPARE_FIGURE(preview()->susp1()->avg(), travel.mean);
    COMPARE_FIGURE(preview()->pressure1()->max(), pressure.max);
    COMPARE_FIGURE(preview()->pressure1()->avg(), pressure.mean);
    // Lets remaining tasks finish and delivers their results before counting. A late result of the
    // replaced request would otherwise go unnoticed.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::sendPostedEvents();
    QCOMPARE(taken.count(), 1);
    QCOMPARE(susp1Max.count(), 1);
    QCOMPARE(susp1Avg.count(), 1);
    QCOMPARE(pressureMax.count(), 1);
}

// The travel rows asked for again in another unit while a view's figures are pending: the rows
// show the later unit's figures and the view's other figures still arrive.
void TestSelecPreview::travelRowsFollowTheLastTravelRequest()
{
    column(F::SuspensionTime) = millis(1000);
    column(F::Suspension1) = ramp(1000);
    // The mm series rises twice as fast as the percent one, so the two units give different
    // figures over the same samples.
    column(F::Suspension1_mm) = ramp(1000, 0.0, 2.0);
    column(F::Pressure1) = ramp(1000, 1000.0);
    setFlags({ChartsVisibMgr::Susp1, ChartsVisibMgr::Pressure1});

    QSignalSpy taken(preview(), &SelecPreviewController::figuresTakenOver);
    BusyPool busy;
    preview()->calculateForRange(Stack, 0.5, 0.75);
    // Changed after the view's request and before the travel request, so the two pending requests
    // ask for different units.
    CppUiLogic::instance()->setSuspTravelUnit(SuspensionTravel_NS::Millim);
    preview()->calculateSuspensions();
    busy.release();
    QVERIFY(taken.wait(60000));
    // The range is samples 500 to 749. In mm they run from 1000 to 1498 with mean 1249; in percent
    // the maximum would be 749. Pressure runs from 1500 to 1749 with mean 1624.5.
    QCOMPARE(preview()->susp1()->max(), 1498.0);
    QCOMPARE(preview()->susp1()->avg(), 1249.0);
    QCOMPARE(preview()->pressure1()->max(), 1749.0);
    QCOMPARE(preview()->pressure1()->avg(), 1624.5);
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::sendPostedEvents();
    // Both requests are answered by a single signal, and no late percent figures follow to
    // overwrite the travel rows.
    QCOMPARE(taken.count(), 1);
    QCOMPARE(preview()->susp1()->max(), 1498.0);
}

// The reduction runs on the one free pool thread while every other one is held: its parts
// never wait for helpers queued behind the held tasks, and the figures are the loops' own.
void TestSelecPreview::figuresComeFromAPoolWithOneFreeThread()
{
    const int n = 300000;
    column(F::SuspensionTime) = millis(n);
    const int keys[] = {F::Suspension1, F::Suspension2, F::SensorSpeed1, F::GpsSpeed, F::Pressure1, F::Steering};
    // Each ramp starts at its own key, so no two of these columns hold the same samples.
    for (int key : keys)
        column(key) = ramp(n, double(key), 0.5);
    setFlags({ChartsVisibMgr::Susp1, ChartsVisibMgr::Susp2, ChartsVisibMgr::Speed1, ChartsVisibMgr::Pressure1,
              ChartsVisibMgr::Steering1});
    QSignalSpy taken(preview(), &SelecPreviewController::figuresTakenOver);
    // Leaves one pool thread free. The wait below has to succeed before release() is called, so a
    // reduction that needed a second thread would end in the time limit.
    BusyPool busy(1);
    preview()->calculateForRange(Stack, 0.1, 0.9);
    QVERIFY(taken.wait(60000));
    const Naive expected = naive(column(F::Pressure1), int(n * 0.1), int(n * 0.9));
    COMPARE_FIGURE(preview()->pressure1()->max(), expected.max);
    COMPARE_FIGURE(preview()->pressure1()->avg(), expected.mean);
    busy.release();
}

// A run opened while a request's figures are still to come: they belong to the run it
// replaces and are dropped, with no signal; a request on the new run gets the new run's figures.
void TestSelecPreview::replacedRunDropsPendingFigures()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    jolgen::RunSpec spec = jolgen::preset(QStringLiteral("v3-mtb"));
    // The new run is longer than the 1000 samples written below, which is how the test later tells
    // that it has been loaded.
    spec.samples = 6000;
    spec.signal = jolgen::Signal::Ride;
    const QString path = jolgen::writeFixture(dir.path(), QStringLiteral("replacing"), spec);
    QVERIFY(!path.isEmpty());

    column(F::SuspensionTime) = millis(1000);
    column(F::Suspension1) = ramp(1000);
    setFlags({ChartsVisibMgr::Susp1});
    calculateForRange(Stack, 0.0, 0.1);
    QCOMPARE(preview()->susp1()->max(), 99.0);

    QSignalSpy susp1Max(preview()->susp1(), &PreviewData::maxChanged);
    QSignalSpy taken(preview(), &SelecPreviewController::figuresTakenOver);
    // Connected before the run is opened, so the end of loading cannot be missed.
    QueuedSpy loaded(mainRun()->controller(), &RunController::allCalculationsFinished);
    {
        // The block limits the life of BusyPool to the request and openRun(), so the run is
        // replaced while the figures are still to be computed.
        BusyPool busy;
        preview()->calculateForRange(Stack, 0.25, 0.5);
        Jol::instance()->openRun(QUrl::fromLocalFile(path));
    }
    QVERIFY(QTest::qWaitFor([&loaded] { return loaded.count() > 0; }, 120000));
    // Results of the old request may still be under way when loading ends. They are given every
    // chance to arrive before the counts are taken.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::sendPostedEvents();
    QCOMPARE(taken.count(), 0);
    QCOMPARE(susp1Max.count(), 0);
    QCOMPARE(preview()->susp1()->max(), 99.0);

    // Looked up again after the change of run, so these are the loaded run's samples and no longer
    // the ramp; the size check confirms it.
    const Vec travel = column(F::Suspension1);
    QVERIFY(travel.size() > 1000);
    // A request after the change must work as usual: the dropped one may not block it or leave its
    // own range's figures behind.
    calculateForRange(Stack, 0.25, 0.5);
    const Naive expected = naive(travel, int(travel.size() * 0.25), int(travel.size() * 0.5));
    COMPARE_FIGURE(preview()->susp1()->max(), expected.max);
    COMPARE_FIGURE(preview()->susp1()->avg(), expected.mean);
}

} // namespace tst_selecpreview
using tst_selecpreview::TestSelecPreview;

// Supplies main() with an application object and runs the slots. The .moc include after it is
// needed because a class with Q_OBJECT is defined in a .cpp file.
QTEST_MAIN(TestSelecPreview)
#include "tst_selecpreview.moc"
