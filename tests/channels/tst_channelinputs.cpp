#include "support/seriestest.h"
#include "channels/accelerometerdata.h"
#include "channels/fastfouriertransform.h"
#include "core/functions.h"
#include "channels/runtable.h"
#include "channels/suspensiondata.h"
#include "core/cppuilogic.h"
#include "core/globalconstants.h"
#include "runfile/headerdatamanager.h"
#include "runfile/notes.h"
#include "runfile/notesdatamanager.h"
#include "runfile/runcontroller.h"
#include "run/rundata.h"
#include "runfile/runheader.h"
#include "runfile/runinformations.h"
#include "runfile/suspwheelsectiondata.h"
#include "support/appfixture.h"
#include "support/queuedspy.h"

#include <QtTest>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

using Vec = SeriesVector;
using C = RunController;

// A run table that answers nothing a channel could use: no column and a row that is no row.
// A channel that read its inputs back through the table would take these.
class UnreadableTable final : public RunTable
{
public:
    SeriesRef columnSeries(int column) const override
    {
        Q_UNUSED(column);
        return SeriesRef();
    }
    int getColumnLimit(int column) const override
    {
        Q_UNUSED(column);
        return 0;
    }
    int rowForRatio(double x, int column) const override
    {
        Q_UNUSED(x);
        Q_UNUSED(column);
        return -7;
    }
};

const UnreadableTable unreadable;

constexpr int Samples = 3000;

// A two-suspension bike run with its inertial channels and external 100 g accelerometer 1,
// both calculation layers of the suspensions and the accelerometers run.
std::unique_ptr<RunData> calculatedRun()
{
    std::unique_ptr<RunData> run(new RunData(nullptr));
    C *c = run->controller();
    Vec time(Samples);
    for (int k = 0; k < Samples; ++k)
        time[k] = k / 1000.0;
    c->channel(C::Time) = time;
    for (int i = 0; i < 2; ++i) {
        Vec counts(Samples);
        for (int k = 0; k < Samples; ++k)
            counts[k] = std::round(1500.0 + 400.0 * std::sin(k / (40.0 + 7 * i)) + 100 * i);
        c->channel(C::Suspension1 + i) = counts;
    }
    for (int a = 0; a < 6; ++a)
        c->channel(C::AccX + a) = Vec(Samples, 0.0);
    c->channel(C::ExtAcc100g1) = Vec(Samples, 2482);
    c->setPresent(C::PresentExtAcc100g1);
    c->setFwVersion_E(RunInformations_NS::V3_X);
    run->header()->headerData()->setJolMode(QStringLiteral("MTB"));
    run->header()->setSuspCount(2);
    const double geometry[2][3] = {{200, 160, 160}, {75, 50, 150}};
    for (int i = 0; i < 2; ++i) {
        SuspWheelSectionData *section = run->notes()->notesData()->section(i);
        section->setSuspSensorLength(geometry[i][0]);
        section->setSuspTravel(geometry[i][1]);
        section->setWheelTravel(geometry[i][2]);
    }
    run->suspensionData()->startSuspensionCalculations();
    run->suspensionData()->onStartSuspCalculation(false);
    run->accelerometerData()->startAccelerometerCalculations();
    return run;
}

} // namespace

// The channels take their inputs from the run's channel objects, never back through the
// run's table: a table that answers nothing changes no row and no spectrum input.
class TestChannelInputs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        TestApp::initApp();
        // Every run data of this program gets the unreadable table.
        RunData::setTableMaker([](RunData *) { return RunData::Table{nullptr, &unreadable}; });
    }
    void cleanupTestCase() { TestApp::releaseApp(); }
    void cleanup()
    {
        CppUiLogic::instance()->setSelectionFromAxis(0.0);
        CppUiLogic::instance()->setSelectionToAxis(1.0);
        QThreadPool::globalInstance()->waitForDone();
    }

    void windowRows_data()
    {
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("to");
        QTest::addColumn<double>("x");
        QTest::newRow("whole run, middle") << 0.0 << 1.0 << 0.5;
        QTest::newRow("narrow window, quarter") << 0.2 << 0.6 << 0.25;
        QTest::newRow("window start") << 0.3 << 0.9 << 0.0;
        QTest::newRow("odd window") << 0.1 << 0.70003 << 0.333;
        QTest::newRow("right edge of the run") << 0.5 << 1.0 << 1.0;
    }
    // The suspension's manual zero and an external accelerometer's zero are set at the row
    // the window shows at x, over the suspension time base.
    void windowRows()
    {
        QFETCH(double, from);
        QFETCH(double, to);
        QFETCH(double, x);
        const std::unique_ptr<RunData> run = calculatedRun();
        SuspensionData *susp = run->suspensionData();
        const int n = susp->suspTime[0].size();
        QCOMPARE(n, Samples);
        CppUiLogic::instance()->setSelectionFromAxis(from);
        CppUiLogic::instance()->setSelectionToAxis(to);
        const int row = Functions::windowRow(n, from, to, x);
        QCOMPARE(susp->rowForRatio(x, CppUiLogic::instance()->runChoices()), row);

        QueuedSpy recalculated(susp, &SuspensionData::notifyFinishSuspCalculation);
        susp->setSuspFromRelativeX(0, x);
        QCOMPARE(susp->manualZeroIndex(0), std::clamp(row, 0, n - 1));
        // The recalculation is the run's task: it returns before the run goes.
        QTRY_COMPARE(recalculated.count(), 1);
        QThreadPool::globalInstance()->waitForDone();

        AccelerometerData *acc = run->accelerometerData();
        acc->setExtAcc100gApplyZero(0, x);
        QCOMPARE(acc->extAcc100gApplyZero1(), 1.0);
        QCOMPARE(acc->extAccZeroRow(AccelerometerData::ExtAcc100g, 0), double(row));
    }

    void spectrumInputs_data()
    {
        QTest::addColumn<int>("travelType");
        QTest::addColumn<int>("travelUnit");
        using namespace SuspensionTravel_NS;
        QTest::newRow("sensor, per cent") << int(Suspension) << int(Percent);
        QTest::newRow("sensor, mm") << int(Suspension) << int(Millim);
        QTest::newRow("wheel, per cent") << int(Wheel) << int(Percent);
        QTest::newRow("wheel, mm") << int(Wheel) << int(Millim);
    }
    // The spectra read the suspension channel's series of the chosen travel type and unit.
    void spectrumInputs()
    {
        QFETCH(int, travelType);
        QFETCH(int, travelUnit);
        const std::unique_ptr<RunData> run = calculatedRun();
        CppUiLogic::instance()->setSuspTravelType(travelType);
        CppUiLogic::instance()->setSuspTravelUnit(travelUnit);
        const SuspensionData *susp = run->suspensionData();
        const FastFourierTransform::Inputs in = run->fastFourierTransform()->runInputs(run->choices());
        QCOMPARE(in.suspCount, 2);
        const bool atSensor = travelType == SuspensionTravel_NS::Suspension;
        const bool mm = travelUnit == SuspensionTravel_NS::Millim;
        for (size_t i = 0; i < 2; ++i) {
            const SeriesRef travel = atSensor ? (mm ? SeriesRef(susp->travelMm[i]) : SeriesRef(susp->travelPercent[i]))
                                              : (mm ? SeriesRef(susp->wheelMm[i]) : SeriesRef(susp->wheelPercent[i]));
            QVERIFY(in.travel[i] && in.velocity[i] && in.acceleration[i]);
            QCOMPARE(in.travel[i]->size(), Samples);
            QCOMPARE(*in.travel[i], travel.toVector());
            QCOMPARE(*in.velocity[i], atSensor ? susp->velocity[i] : susp->wheelVelocity[i]);
            QCOMPARE(*in.acceleration[i], atSensor ? susp->acceleration[i] : susp->wheelAcceleration[i]);
        }
    }
};

QTEST_MAIN(TestChannelInputs)
#include "tst_channelinputs.moc"
