#include "channels/brakesdata.h"
#include "support/seriestest.h"
#include "core/cppuilogic.h"
#include "runfile/headerdatamanager.h"
#include "runfile/runcontroller.h"
#include "run/rundata.h"
#include "runfile/runheader.h"
#include "runfile/runinformations.h"
#include "channels/seriestestdata.h"
#include "channels/rangeoracles.h"
#include "support/appfixture.h"
#include "support/readends.h"
#include "jolgen/jolgen.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QtTest>

#include <cmath>
#include <cstring>
#include <QRandomGenerator>

using Series = SeriesVector;
using Figures = QVector<double>;
using C = RunController;

namespace {
// A zero's conversion is a task of the run: the time its end is waited for at most.
constexpr int WaitMs = 300000;

// A run of one or two brakes in a RunData of its own, filled through the first layer.
void loadBrakes(RunData &data, const Series &time, const QVector<Series> &brakes, const QString &mode)
{
    C *controller = data.controller();
    controller->channel(C::Time) = time;
    for (int i = 0; i < brakes.size(); ++i)
        controller->channel(C::Brake1 + i) = brakes.at(i);
    controller->setCount(C::BrakeCount, brakes.size());
    data.header()->headerData()->setSamplingMode(mode);
    data.brakesData()->startBrakesCalculations();
    data.brakesData()->onStartBrakesCalculations();
}
} // namespace

// Brake conversions per sensor kind, manual zeros and range statistics.
class TestBrakes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { TestApp::initApp(); }
    void cleanupTestCase() { TestApp::releaseApp(); }

    void digital_data()
    {
        QTest::addColumn<double>("raw");
        QTest::addColumn<double>("value");
        QTest::newRow("at the switch level") << 1250.0 << 1.0;
        QTest::newRow("just above") << 1250.5 << 0.0;
        QTest::newRow("low") << 0.0 << 1.0;
        QTest::newRow("not a number") << qQNaN() << 0.0;
    }
    void digital()
    {
        QFETCH(double, raw);
        QFETCH(double, value);
        QCOMPARE(BrakesData::convertDigital({raw}).at(0), value);
    }

    void pressure()
    {
        const Series bar = BrakesData::convertPressure({3775.0, 0.0, 1887.5});
        QCOMPARE(bar, Series({150.0, 0.0, 75.0}));
    }

    void analogValues()
    {
        // Zero level 1000, rest level 3000.
        const Series v = BrakesData::convertAnalog({1000.05, 3000.0, 3500.0, 2000.0, 900.0}, 3000.0, 1000.0);
        QCOMPARE(v.at(0), 1.0); // within 0.1 of the zero level: fully applied
        QCOMPARE(v.at(1), 0.0);
        QVERIFY(v.at(2) < 0.0);
        QCOMPARE(v.at(3), 0.5);
        QCOMPARE(v.at(4), 1.0);
        // A rest level equal to the zero level does not divide by 0.
        QCOMPARE(BrakesData::convertAnalog({1001.0}, 1000.0, 1000.0).at(0), 0.0);
    }

    void analogRestWindow_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<double>("rest");
        // The samples are their own indices, so the window's mean shows where it lies.
        QTest::newRow("300 samples: window of 100") << 300 << 49.5;
        QTest::newRow("5000 samples: window of 100") << 5000 << 4749.5;
        QTest::newRow("5100 samples: window of 4900") << 5100 << 2449.5;
        QTest::newRow("50001 samples: window of 20000") << 50001 << 39800.5;
        QTest::newRow("250 samples: window clamped") << 250 << 24.5;
        QTest::newRow("100 samples: one value, clamped") << 100 << 0.0;
        QTest::newRow("one sample") << 1 << 0.0;
    }
    void analogRestWindow()
    {
        QFETCH(int, n);
        QFETCH(double, rest);
        Series x = ramp(n);
        std::reverse(x.begin(), x.end()); // sorting is part of the rule
        double r = -1.0;
        double z = -1.0;
        BrakesData::analogLevels(x, -1, false, 0.0, &r, &z);
        QCOMPARE(r, rest);
        // Automatic zero: the minimum over 50 .. n - 51, or the sample at 50 (clamped).
        if (n > 100)
            QCOMPARE(z, double(50));
        else
            QCOMPARE(z, x.at(std::min(50, n - 1)));
    }

    // The rest level found by a selection and a sort of the top only is the whole sort's,
    // to the bit, on series with and without ties, across every window size.
    void analogRestMatchesTheWholeSort_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<bool>("quantised");
        for (int n : {1, 60, 150, 3000, 40000, 60000}) {
            QTest::newRow(qPrintable(QStringLiteral("%1 samples").arg(n))) << n << false;
            QTest::newRow(qPrintable(QStringLiteral("%1 samples, steps").arg(n))) << n << true;
        }
    }
    void analogRestMatchesTheWholeSort()
    {
        QFETCH(int, n);
        QFETCH(bool, quantised);
        QRandomGenerator random(17);
        Series x(n);
        for (double &v : x)
            v = quantised ? double(random.bounded(40)) + 1000.0 : 4095.0 * random.generateDouble();
        const double expected = RangeOracles::analogRest(x);
        const double actual = BrakesData::analogRestLevel(x);
        QCOMPARE(std::memcmp(&actual, &expected, sizeof(double)), 0);
    }

    void analogZeroSources()
    {
        Series x = ramp(400, 1000.0);
        double r = 0.0;
        double z = 0.0;
        BrakesData::analogLevels(x, 10, false, 0.0, &r, &z);
        QCOMPARE(z, 1010.0); // the manual zero
        BrakesData::analogLevels(x, 10, true, 3000.0, &r, &z);
        QCOMPARE(r, 3000.0); // hardware rest level
        QCOMPARE(z, 1050.0); // and the automatic zero: the manual one is not used
        BrakesData::analogLevels(x, 5000, false, 0.0, &r, &z);
        QCOMPARE(z, 1399.0); // an index past the end reads the last sample
        BrakesData::analogLevels({}, -1, false, 0.0, &r, &z);
        QCOMPARE(r, 0.0);
    }

    void haltrive()
    {
        const Series constant = BrakesData::convertHaltrive(Series(50, 800.0));
        QCOMPARE(constant, Series(50, 0.0));
        Series step(60, 0.0);
        for (int i = 20; i < 60; ++i)
            step[i] = 1000.0;
        const Series torque = BrakesData::convertHaltrive(step);
        QCOMPARE(torque.size(), 60);
        QVERIFY(torque.at(30) > 100.0);
        for (double v : torque)
            QVERIFY(v == 0.0 || v >= 1.0 / 5.0);
        QCOMPARE(BrakesData::convertHaltrive({}).size(), 0);
        QCOMPARE(BrakesData::convertHaltrive({5.0, 6.0}).size(), 2); // too short for the filters
    }

    void usage_data()
    {
        QTest::addColumn<Series>("values");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<double>("total");
        QTest::addColumn<double>("longest");
        QTest::newRow("one interval") << Series{0.0, 0.5, 0.5, 0.0} << 0 << 4 << 1.0 << 1.0;
        QTest::newRow("0.1 before a braked sample adds nothing") << Series{0.1, 0.5, 0.5, 0.0} << 0 << 4 << 1.0 << 1.0;
        QTest::newRow("0.1 before a released sample closes") << Series{0.5, 0.5, 0.1, 0.0} << 0 << 4 << 2.0 << 2.0;
        QTest::newRow("applied throughout") << Series{0.5, 0.5, 0.5, 0.5} << 0 << 4 << 3.0 << 3.0;
        QTest::newRow("open at the start of the range")
            << Series{0.5, 0.5, 0.5, 0.5, 0.0, 0.5, 0.5, 0.0} << 1 << 8 << 3.0 << 2.0;
        QTest::newRow("open at the end of the range, longer than a closed one")
            << Series{0.5, 0.5, 0.0, 0.5, 0.5, 0.5, 0.5} << 0 << 7 << 4.0 << 3.0;
        QTest::newRow("open at the end, cut by the range")
            << Series{0.0, 0.5, 0.5, 0.5, 0.5, 0.5, 0.0} << 0 << 4 << 2.0 << 2.0;
        QTest::newRow("empty range") << Series{0.5, 0.5, 0.5, 0.5} << 3 << 2 << 0.0 << 0.0;
        QTest::newRow("range past the end") << Series{0.0, 0.5, 0.5, 0.0} << 0 << 400 << 1.0 << 1.0;
        QTest::newRow("two intervals") << Series{0.5, 0.5, 0.5, 0.0, 0.5, 0.5, 0.0} << 0 << 7 << 3.0 << 2.0;
    }
    void usage()
    {
        QFETCH(Series, values);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(double, total);
        QFETCH(double, longest);
        double t = -1.0;
        double l = -1.0;
        BrakesData::usage(values, ramp(values.size()), from, to, &t, &l);
        QCOMPARE(t, total);
        QCOMPARE(l, longest);
    }

    void digitalRunAndStatistics()
    {
        RunData data(nullptr);
        BrakesData *brakes = data.brakesData();
        QSignalSpy finished(brakes, &BrakesData::notifyFinishBrakesCalculation);
        // Fewer samples than the median window: the inputs pass the filter unchanged.
        loadBrakes(data, ramp(4), {{2000.0, 1000.0, 1000.0, 2000.0}}, QStringLiteral("DIGITAL"));
        QCOMPARE(finished.count(), 1);
        QCOMPARE(brakes->brakeChart(0).toSeries(), Series({0.0, 1.0, 1.0, 0.0}));
        QCOMPARE(brakes->brakeConv(0), brakes->brakeChart(0));
        QCOMPARE(brakes->brakeChartTime(0), ramp(4));
        QVERIFY(brakes->brakeChart(1).isEmpty()); // beyond the brake count

        Functions::runNow(brakes->prepareUsageInRange(0, 4));
        QCOMPARE(brakes->brakeTotal(), Figures({1.0, 0.0, 0.0, 0.0}));
        QCOMPARE(brakes->brakeLongest(), Figures({1.0, 0.0, 0.0, 0.0}));
        Functions::runNow(brakes->prepareStatsInRange(0, 4));
        QCOMPARE(brakes->brakeAverage().at(0), 0.5);
        QCOMPARE(brakes->brakeAverage().at(1), 0.0);
        QCOMPARE(brakes->brakeMaximum().at(0), 1.0);
        Functions::runNow(brakes->prepareStatsInRange(2, 2));
        QVERIFY(std::isnan(brakes->brakeAverage().at(0)));
        QCOMPARE(brakes->brakeAverage().at(1), 0.0);

        // A switch does not depend on the zero: a zero change keeps the converted series.
        const StoredSeries before = brakes->brakeChart(0);
        CppUiLogic::instance()->setSelectionFromAxis(0.0);
        CppUiLogic::instance()->setSelectionToAxis(1.0);
        brakes->setFBrakeFromRelativeX(0.5);
        // The zero's conversion is a task of the run: its end is waited for.
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 2, WaitMs);
        QVERIFY(brakes->brakeChart(0).isSharedWith(before));
        QVERIFY(brakes->brakeConv(0).isSharedWith(before));
    }

    void countedBrakeWithoutInputIsSkipped()
    {
        RunData data(nullptr);
        loadBrakes(data, ramp(4), {{2000.0, 1000.0, 1000.0, 2000.0}}, QStringLiteral("DIGITAL"));
        data.controller()->setCount(C::BrakeCount, 4);
        data.brakesData()->onStartBrakesCalculations();
        for (int i = 1; i < 4; ++i)
            QVERIFY(data.brakesData()->brakeChart(i).isEmpty());
        Functions::runNow(data.brakesData()->prepareUsageInRange(0, 4));
        QCOMPARE(data.brakesData()->brakeTotal(), Figures({1.0, 0.0, 0.0, 0.0}));
    }

    void unknownModeGivesNoResult()
    {
        RunData data(nullptr);
        loadBrakes(data, ramp(4), {Series(4, 0.0), Series(4, 0.0)}, QStringLiteral("digital"));
        QVERIFY(data.brakesData()->brakeChart(0).isEmpty());
        QVERIFY(data.brakesData()->brakeConv(1).isEmpty());
    }

    void proRunTakesTheConfiguredKinds()
    {
        RunData data(nullptr);
        C *controller = data.controller();
        controller->setFwVersion_E(RunInformations_NS::V3_X_PRO);
        BrakesData *brakes = data.brakesData();
        brakes->setSensorKind(1, QStringLiteral("PRESSURE"));
        brakes->setSensorKind(2, QStringLiteral("DIGITAL"));
        loadBrakes(data, ramp(3), {{3775.0, 3775.0, 3775.0}, {0.0, 0.0, 5000.0}}, QStringLiteral("HALTRIVE"));
        QCOMPARE(brakes->brakeChart(0).toSeries(), Series(3, 150.0));
        QCOMPARE(brakes->brakeChart(1).toSeries(), Series({1.0, 1.0, 0.0}));
        QCOMPARE(CppUiLogic::instance()->brakesType(), QStringLiteral("PRESSURE"));

        // A second pressure run changes nothing and emits nothing.
        QSignalSpy typeChanged(CppUiLogic::instance(), &CppUiLogic::brakesTypeChanged);
        brakes->onStartBrakesCalculations();
        QCOMPARE(typeChanged.count(), 0);

        // A new read forgets the kinds of the previous one: a run that configures no brake
        // sensor leaves every kind empty once it is taken over.
        QTemporaryDir dir;
        jolgen::RunSpec spec = jolgen::preset(QStringLiteral("v3-mtb"));
        spec.samples = 50;
        const QString path = jolgen::writeFixture(dir.path(), QStringLiteral("nokinds"), spec);
        QVERIFY(!path.isEmpty());
        bool decoded = false;
        QVERIFY(readWhenIdle(&data, [&] { decoded = controller->readRunFile(QUrl::fromLocalFile(path)); }));
        QVERIFY(decoded);
        QThreadPool::globalInstance()->waitForDone();
        QCOMPARE(brakes->sensorKind(1), QString());
        QCOMPARE(brakes->sensorKind(2), QString());
    }

    void haltriveRunLeavesTheConversionPairEmpty()
    {
        RunData data(nullptr);
        Series raw(40, 100.0);
        for (int i = 20; i < 40; ++i)
            raw[i] = 2000.0;
        loadBrakes(data, ramp(40), {raw}, QStringLiteral("HALTRIVE"));
        QCOMPARE(data.brakesData()->brakeChart(0).size(), 40);
        QVERIFY(data.brakesData()->brakeConv(0).isEmpty());
        QCOMPARE(CppUiLogic::instance()->brakesType(), QStringLiteral("HALTRIVE"));
    }

    void manualZeros()
    {
        RunData data(nullptr);
        BrakesData *brakes = data.brakesData();
        // Two analog brakes of 400 samples: levels fall from 3000 to 1000 and rise again.
        Series front(400);
        Series rear(400);
        for (int i = 0; i < 400; ++i) {
            front[i] = 1000.0 + std::abs(200 - i) * 10.0;
            rear[i] = 1500.0 + std::abs(200 - i) * 5.0;
        }
        loadBrakes(data, ramp(400, 0.0, 0.001), {front, rear}, QStringLiteral("ANALOG"));
        const StoredSeries firstFront = brakes->brakeChart(0);
        const StoredSeries firstRear = brakes->brakeChart(1);
        QCOMPARE(brakes->manualFBrakeMin(), 0.0);

        QSignalSpy finished(brakes, &BrakesData::notifyFinishBrakesCalculation);
        QSignalSpy frontChanged(brakes, &BrakesData::manualFBrakeMinChanged);
        QSignalSpy rearChanged(brakes, &BrakesData::manualRBrakeMinChanged);

        brakes->setFBrakeFromRelativeX(-1.0); // nothing to clear
        QCOMPARE(finished.count(), 0);
        QCOMPARE(frontChanged.count(), 0);

        CppUiLogic::instance()->setSelectionFromAxis(0.0);
        CppUiLogic::instance()->setSelectionToAxis(1.0);
        brakes->setFBrakeFromRelativeX(0.25); // row 100
        brakes->setFBrakeFromRelativeX(0.25); // the same row again: nothing to do
        // The zero's conversion is a task of the run: its end is waited for.
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, WaitMs);
        QCOMPARE(frontChanged.count(), 1);
        QCOMPARE(brakes->manualFrontIndex(), 100);
        QCOMPARE(brakes->manualFBrakeMin(), brakes->brakeRaw(0).at(100));
        QVERIFY(brakes->brakeChart(0) != firstFront);
        QCOMPARE(brakes->brakeChart(1), firstRear); // the front zero leaves the rear alone
        QVERIFY(brakes->brakeChart(1).isSharedWith(firstRear)); // kept, not converted again
        QCOMPARE(rearChanged.count(), 0);

        // Clearing reruns from the unfiltered input: the first result comes back exactly.
        // The two passes run side by side; the one that ends second may be overtaken by the
        // other's result and never shown, so the last pass is waited for, not a count.
        brakes->setFBrakeFromRelativeX(0.5);
        brakes->setFBrakeFromRelativeX(-1.0);
        bool settled = false;
        data.afterCalculations([&settled] { settled = true; });
        QTRY_VERIFY_WITH_TIMEOUT(settled, WaitMs);
        QVERIFY(finished.count() == 2 || finished.count() == 3);
        QCOMPARE(brakes->brakeChart(0), firstFront);
        QCOMPARE(brakes->manualFBrakeMin(), 0.0);

        const int shown = finished.count();
        brakes->setRBrakeFromRelativeX(1.0); // the end of the window: the last row
        QCOMPARE(rearChanged.count(), 1);
        QCOMPARE(brakes->manualRearIndex(), 399);
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), shown + 1, WaitMs);
        QCOMPARE(brakes->brakeChart(0), firstFront);

        // Opening another run forgets both zeros.
        brakes->startBrakesCalculations();
        QCOMPARE(brakes->manualFBrakeMin(), 0.0);
        QCOMPARE(brakes->manualRBrakeMin(), 0.0);
        QCOMPARE(brakes->manualRearIndex(), -1);
    }

    void hardwareCalibrationIgnoresTheManualZero()
    {
        RunData data(nullptr);
        C *controller = data.controller();
        controller->setCalibrated();
        controller->brakeCalibration()[0] = 4000.0;
        Series front = ramp(400, 1000.0, 5.0);
        loadBrakes(data, ramp(400, 0.0, 0.001), {front}, QStringLiteral("ANALOG"));
        QVERIFY(data.brakesData()->hardwareRestAvailable());
        const StoredSeries before = data.brakesData()->brakeChart(0);
        QSignalSpy finished(data.brakesData(), &BrakesData::notifyFinishBrakesCalculation);
        data.brakesData()->setFBrakeFromRelativeX(0.9);
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, WaitMs);
        QCOMPARE(data.brakesData()->brakeChart(0), before);
    }

    void noBrakes()
    {
        RunData data(nullptr);
        QSignalSpy finished(data.brakesData(), &BrakesData::notifyFinishBrakesCalculation);
        loadBrakes(data, {}, {}, QStringLiteral("DIGITAL"));
        QCOMPARE(finished.count(), 1);
        Functions::runNow(data.brakesData()->prepareUsageInRange(0, 10));
        Functions::runNow(data.brakesData()->prepareStatsInRange(0, 10));
        QCOMPARE(data.brakesData()->brakeTotal(), Figures(4, 0.0));
        QCOMPARE(data.brakesData()->brakeAverage(), Figures(4, 0.0));
        data.brakesData()->setFBrakeFromRelativeX(0.5); // no samples: nothing to zero
        QCOMPARE(data.brakesData()->manualFrontIndex(), -1);
    }
};

QTEST_MAIN(TestBrakes)
#include "tst_brakes.moc"
