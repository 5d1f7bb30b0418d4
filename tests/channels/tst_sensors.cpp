/*
 * Checks the calculations made on a run's sensor channels. Some tests pass short literal series to
 * static functions and compare the returned series, often with rows from a matching _data slot,
 * which Qt Test calls first. Others build a local RunData, fill channels, counts and flags in its
 * controller, call a start method and read the results back through getters. The inputs must be in
 * place before the start call. Results and signal counts are read straight after it, so these
 * tests rely on the work being finished when the call returns.
 */
#include "channels/cyclingcadencedata.h"
#include "channels/cyclingpowerdata.h"
#include "channels/externaltrigger.h"
#include "support/seriestest.h"
#include "channels/gpsdata.h"
#include "channels/heartratedata.h"
#include "channels/pressuredata.h"
#include "channels/speeddata.h"
#include "channels/steeringdata.h"
#include "runfile/notes.h"
#include "runfile/notesdatamanager.h"
#include "runfile/runcontroller.h"
#include "runfile/suspwheelsectiondata.h"
#include "run/rundata.h"
#include "runfile/runinformations.h"
#include "channels/seriestestdata.h"
#include "support/appfixture.h"

#include <QSignalSpy>
#include <QtTest>

#include <cmath>

using Series = SeriesVector;
using Figures = QVector<double>; // events, laps and per-slot figures
using C = RunController;

namespace {
// The tolerance is absolute because the expected series hold zeros, where a relative comparison
// such as qFuzzyCompare is of no use. The size check must come first, since the loop indexes b by
// the length of a. Two empty series count as equal, which the "empty" row of pulseScan needs.
bool fuzzyEqual(const Series &a, const Series &b, double tolerance = 1e-9)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i) {
        if (std::fabs(a.at(i) - b.at(i)) > tolerance)
            return false;
    }
    return true;
}

// The trigger getters and setLaps work with QVariantList, so expected values are wrapped double by
// double to be comparable with them.
QVariantList variants(const Series &values)
{
    QVariantList list;
    for (double v : values)
        list.append(v);
    return list;
}
} // namespace

// Trigger events and laps, optional sensors, wheel speed, GPS, steering and pressure.
class TestSensors : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this once before the first test and cleanupTestCase once after the last, so the
    // application set-up is shared. Run state is not: a test that needs a run creates its own
    // RunData.
    void initTestCase() { TestApp::initApp(); }
    void cleanupTestCase() { TestApp::releaseApp(); }

    // --- external trigger ---

    void triggerEvents_data()
    {
        QTest::addColumn<Series>("signal");
        QTest::addColumn<Figures>("events");
        // The 50 at index 1 and the 90 at index 8 are not reported themselves; the events sit at
        // 2, 6 and 9, where each excursion first reaches 100. Times equal indices here because
        // triggerEvents passes a ramp counting 0, 1, 2 and so on.
        QTest::newRow("three excursions") << Series{0, 50, 100, 100, 0, 0, 100, 0, 90, 100, 20, 0}
                                          << Figures{2, 6, 9};
        // The rise at index 4 has not fallen back by the last sample, so it gives no event; the
        // one at index 1 has.
        QTest::newRow("open at the end") << Series{0, 100, 0, 0, 100, 100} << Figures{1};
        // A signal that is already high at sample 0 shows no rise that could be timed.
        QTest::newRow("sample 0 alone") << Series{100, 0, 0, 0} << Figures{};
        QTest::newRow("flat") << Series{30.5, 30.5, 30.5} << Figures{};
        QTest::newRow("empty") << Series{} << Figures{};
        // An event stands out from the signal's own resting level, not from zero: -100 counts
        // against -128 although both are negative.
        QTest::newRow("signed samples") << Series{-128, -128, -100, -128} << Figures{2};
    }
    void triggerEvents()
    {
        QFETCH(Series, signal);
        QFETCH(Figures, events);
        QCOMPARE(ExternalTrigger::findEvents(signal, ramp(signal.size())), events);
    }

    void triggerLaps_data()
    {
        QTest::addColumn<Figures>("events");
        QTest::addColumn<Figures>("laps");
        // The event at 4 comes too soon after 0 and is dropped entirely. The next lap is still
        // measured from 0, which gives 64 and not 60.
        QTest::newRow("short second event") << Figures{0, 4, 64} << Figures{64};
        // The 10 s limit is inclusive: 0 to 10 is a lap, while 15 follows 10 by only 5 s and adds
        // none.
        QTest::newRow("exactly 10 s") << Figures{0, 10, 15} << Figures{10};
        QTest::newRow("single event") << Figures{5} << Figures{};
        QTest::newRow("two laps") << Figures{1, 31, 91} << Figures{30, 60};
    }
    void triggerLaps()
    {
        QFETCH(Figures, events);
        QFETCH(Figures, laps);
        QCOMPARE(ExternalTrigger::lapTimes(events), laps);
    }

    void triggerTask()
    {
        RunData data(nullptr);
        ExternalTrigger *trigger = data.externalTrigger();
        QSignalSpy times(trigger, &ExternalTrigger::triggerTimeChanged);
        QSignalSpy laps(trigger, &ExternalTrigger::lapsChanged);
        trigger->startExternalTriggerCalculations();
        QCOMPARE(times.count(), 1); // emitted even without samples
        QCOMPARE(laps.count(), 1);
        QVERIFY(trigger->getTriggerTime().isEmpty());

        // Peaks at 2, 15 and 28 lie 13 s apart, beyond the 10 s a lap needs. The signal ends with
        // a low sample at 29, so the last peak is complete and counts.
        Series signal(30, 0.0);
        signal[2] = 100;
        signal[15] = 100;
        signal[28] = 100;
        data.controller()->channel(C::ExternalTrigger) = signal;
        data.controller()->channel(C::Time) = ramp(40); // longer than the trigger channel
        trigger->startExternalTriggerCalculations();
        QCOMPARE(trigger->getTriggerTime(), variants({2, 15, 28}));
        QCOMPARE(trigger->getLaps(), variants({13, 13}));
        QCOMPARE(times.count(), 2);

        trigger->setLaps(variants({13, 13})); // unchanged: no signal
        QCOMPARE(laps.count(), 2);
        trigger->setLaps(variants({1}));
        QCOMPARE(laps.count(), 3);
        // Clearing empties the laps without emitting lapsChanged, so the count stays at 3 below.
        trigger->clear();
        QVERIFY(trigger->getLaps().isEmpty());
        QCOMPARE(laps.count(), 3);
    }

    // --- heart rate, power, cadence ---

    void optionalSensors()
    {
        RunData data(nullptr);
        C *controller = data.controller();
        controller->channel(C::Time) = ramp(4);
        // Zeros inside the heart rate and at the end of the power are ordinary samples here: they
        // must come through in place, neither dropped nor filled from their neighbours.
        controller->channel(C::HeartRate) = {120, 0, 121, 122};
        controller->channel(C::CyclingPower) = {250, 260, 0, 0};
        data.heartRateData()->startHeartRateCalculations();
        data.cyclingPowerData()->startCyclingPowerCalculations();
        data.cyclingCadenceData()->startCyclingCadenceCalculations();
        QCOMPARE(data.heartRateData()->series(), Series({120, 0, 121, 122}));
        QCOMPARE(data.cyclingPowerData()->series(), Series({250, 260, 0, 0}));
        QVERIFY(data.cyclingCadenceData()->series().isEmpty()); // flag set, channel empty
        // This compares addresses, not contents: the time vector handed out is the one held by the
        // controller's channel, so it is valid only as long as that channel is.
        QCOMPARE(data.heartRateData()->timeVector(), &controller->channel(C::Time).doublesVector());
        data.clearOptionalSensors();
        QVERIFY(data.heartRateData()->series().isEmpty());
        QVERIFY(data.cyclingPowerData()->series().isEmpty());
    }

    // --- wheel speed ---

    void wheelDiameter_data()
    {
        // Known wheel sizes map to fixed diameters in metres, which are not the plain inch
        // conversion. A size outside that set is divided by 1000 as millimetres, so 700 gives 0.7
        // and 28 gives 0.028. Zero stays zero.
        QTest::addColumn<double>("size");
        QTest::addColumn<double>("diameter");
        QTest::newRow("29") << 29.0 << 0.74;
        QTest::newRow("27.5") << 27.5 << 0.70;
        QTest::newRow("26") << 26.0 << 0.67;
        QTest::newRow("21") << 21.0 << 0.69;
        QTest::newRow("19") << 19.0 << 0.69;
        QTest::newRow("700 mm") << 700.0 << 0.7;
        QTest::newRow("28 taken as mm") << 28.0 << 0.028;
        QTest::newRow("nothing entered") << 0.0 << 0.0;
    }
    void wheelDiameter()
    {
        QFETCH(double, size);
        QFETCH(double, diameter);
        QCOMPARE(SpeedData::diameterOf(size), diameter);
    }

    // Each revolution's speed from the pulse end that closes it; the interval from the start
    // of the run up to its first pulse end is no revolution (a run cut while the wheel turned
    // starts anywhere in one) and reads 0, not counted with the figures when the wheel turned
    // within a revolution's time of the start, as the samples past the last pulse end are.
    void pulseScan_data()
    {
        QTest::addColumn<Series>("pulses");
        QTest::addColumn<Series>("time");
        QTest::addColumn<Series>("speed");
        QTest::addColumn<int>("countedFrom");
        QTest::addColumn<int>("countedTo");
        // Speed in km/h is circumference over revolution time times 3.6. With 3.14 x 0.74 = 2.3236
        // m, 0.5 s gives 16.72992 and 0.2 s gives 41.8248. The factor is 3.14 and not a finer pi;
        // a finer value here would miss the 1e-9 tolerance.
        const double v05 = 3.14 * 0.74 * 3.6 / 0.5;
        const double v02 = 3.14 * 0.74 * 3.6 / 0.2;
        // Pulse ends are the first low samples after a high one: index 1 at 0.5 s and index 4 at
        // 1.0 s. Samples 1 to 3 carry that revolution's speed. The counted range is half open, so
        // 1 and 4 mean samples 1, 2 and 3.
        QTest::newRow("starting inside a pulse: no speed until the second pulse end")
            << Series{1, 0, 1, 1, 0, 0} << Series{0, 0.5, 0.6, 0.8, 1.0, 1.2} << Series{0, v05, v05, v05, 0, 0} << 1
            << 4;
        // The tail is counted here, up to 6, because the run goes on for 1.1 s after the last
        // pulse end at 0.4 s: long enough to take the wheel as standing.
        QTest::newRow("starting between pulses: the first pulse end is 0.2 s in, not a revolution")
            << Series{0, 1, 0, 1, 0, 0} << Series{0, 0.1, 0.2, 0.3, 0.4, 1.5} << Series{0, 0, v02, v02, 0, 0} << 2
            << 6;
        // The pulse ends lie 1.1 s apart, at 1.2 s and 2.3 s, and that interval reads 0 as well:
        // so slow a turn is treated as standing still.
        QTest::newRow("starting at rest: the first pulse end 1.2 s in counts its zeros")
            << Series{0, 1, 0, 1, 0} << Series{0, 0.5, 1.2, 1.4, 2.3} << Series{0, 0, 0, 0, 0} << 0 << 5;
        // The single pulse end comes 1.0 s in, which is late enough for the opening zeros to
        // count, hence from 0. Samples 2 and 3 are left out because only 0.5 s follow it.
        QTest::newRow("ending half a second after the last pulse end: not counted")
            << Series{0, 1, 0, 0} << Series{0, 0.5, 1.0, 1.5} << Series{0, 0, 0, 0} << 0 << 2;
        QTest::newRow("empty") << Series{} << Series{} << Series{} << 0 << 0;
        QTest::newRow("no pulse end") << Series{1, 1, 1} << Series{0, 1, 2} << Series{0, 0, 0} << 0 << 3;
    }
    void pulseScan()
    {
        QFETCH(Series, pulses);
        QFETCH(Series, time);
        QFETCH(Series, speed);
        QFETCH(int, countedFrom);
        QFETCH(int, countedTo);
        SpeedData::Counted counted;
        const Series result = SpeedData::pulseScan(pulses, time, 0.74, &counted);
        // The failure message uses value(1) because it returns 0.0 past the end, where at(1) would
        // assert on the empty row.
        QVERIFY2(fuzzyEqual(result, speed), qPrintable(QString::number(result.value(1), 'g', 17)));
        QCOMPARE(counted.from, countedFrom);
        QCOMPARE(counted.to, countedTo);
        // The counted argument may be left out. The pulse ends at 0.25 s and 0.75 s are 0.5 s
        // apart, which gives the same 16.72992 as above.
        QCOMPARE(SpeedData::pulseScan({1, 0, 1, 0}, {0, 0.25, 0.3, 0.75}, 0.74).at(1), 16.72992);
    }

    void movement_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("movingFrom");
        QTest::addColumn<bool>("available");
        QTest::newRow("empty") << 0 << 0 << false;
        // A short run is checked at each index, so movement in the last sample alone is found.
        // With 250 samples the odd indices are skipped: a change at 249 goes unseen, while one at
        // 248 is caught.
        QTest::newRow("50 samples: every index") << 50 << 49 << true;
        QTest::newRow("250 samples: even indices") << 250 << 249 << false;
        QTest::newRow("250 samples, moved at 248") << 250 << 248 << true;
        QTest::newRow("never moved") << 50 << 50 << false;
    }
    void movement()
    {
        QFETCH(int, n);
        QFETCH(int, movingFrom);
        QFETCH(bool, available);
        Series distance(n, 0.0);
        for (int i = movingFrom; i < n; ++i)
            distance[i] = 1.0;
        QCOMPARE(SpeedData::showsMovement(distance), available);
    }

    void speedRun()
    {
        RunData data(nullptr);
        C *controller = data.controller();
        // 2000 samples of 1 ms; a 10 ms pulse every 0.5 s from 0.1 s on.
        const int n = 2000;
        // Pulses start at indices 100, 600, 1100 and 1600, so four pulse ends bound three
        // revolutions. High and low differ by only 0.1 near 200, so the detection cannot rest on
        // the input being 0 and 1.
        Series raw(n, 0.0);
        for (int i = 0; i < n; ++i)
            raw[i] = (i >= 100 && (i - 100) % 500 < 10) ? 200.0 : 199.9;
        controller->channel(C::Time) = ramp(n, 0.0, 0.001);
        controller->channel(C::Speed1) = raw;
        controller->setCount(C::SpeedCount, 1);
        SpeedData *speed = data.speedData();
        // The wheel size has to be in the notes before the start call, which turns it into the
        // diameter of slot 0. Here 29 becomes 0.74; the other slots show what the notes yield
        // without an entry from this test.
        data.notes()->notesData()->section(0)->setWheelSize(29);
        QSignalSpy finished(speed, &SpeedData::notifyFinishSpeedCalculation);
        speed->startSpeedCalculations();
        QCOMPARE(finished.count(), 1);
        QCOMPARE(speed->getWheelDiameter(), Figures({0.74, 0.70, 0.0, 0.0}));

        const Series &v = speed->getSpeed(0);
        QCOMPARE(v.size(), n);
        // Pulse ends at 0.1 + 0.5k + 0.01 s (the median leads by 2 samples); intervals of
        // 0.5 s read 16.72992 km/h, samples after the last pulse end read 0.
        QVERIFY(qFuzzyCompare(v.at(1000), 16.72992));
        QCOMPARE(v.at(n - 1), 0.0);
        const Series &d = speed->getDistance(0);
        QCOMPARE(d.size(), n);
        QCOMPARE(d.at(0), 0.0);
        QCOMPARE(d.at(n - 1), speed->getTotalDistance().at(0));
        // Three full revolutions of 3.14 x 0.74 m after the first interval.
        QVERIFY(speed->getTotalDistance().at(0) > 3 * 3.14 * 0.74 - 1e-6);
        QVERIFY(speed->getSensorAvailable());
        // The first pulse end, 0.108 s in, closes no revolution the run holds (the run began
        // in one): no speed before it. The wheel turned unmeasured before it and after the last
        // pulse end (the run ends 0.39 s after it): those samples count in no figure, so the
        // highest and the mean speed are the revolutions' own.
        QCOMPARE(v.at(0), 0.0);
        QCOMPARE(v.at(100), 0.0);
        QVERIFY(qAbs(speed->getMaxSpeed().at(0) - 16.72992) < 1e-6);
        QVERIFY2(qAbs(speed->getMeanSpeed().at(0) - 16.72992) < 1e-6, qPrintable(QString::number(speed->getMeanSpeed().at(0))));

        // The total is kept because range figures overwrite the same getters. The range is given
        // as fractions of the run: an empty one must give zeros rather than a division by no
        // samples, and 0 to 1 must bring back the whole-run total.
        const double total = speed->getTotalDistance().at(0);
        Functions::runNow(speed->prepareRangeFigures(0.5, 0.5));
        QCOMPARE(speed->getMeanSpeed().at(0), 0.0);
        QCOMPARE(speed->getMaxSpeed().at(0), 0.0);
        Functions::runNow(speed->prepareRangeFigures(0.0, 1.0));
        QCOMPARE(speed->getTotalDistance().at(0), total);
        Functions::runNow(speed->prepareRangeFigures(0.0, 0.0));
        QCOMPARE(speed->getTotalDistance().at(0), 0.0);

        // A run without speed sensors.
        QSignalSpy availability(speed, &SpeedData::sensorAvailableChanged);
        // The channel still holds its samples; the count alone decides that there is no sensor.
        // The old series must be cleared, availability must change exactly once, and the finish
        // signal must still be emitted for those waiting on it.
        controller->setCount(C::SpeedCount, 0);
        speed->startSpeedCalculations();
        QVERIFY(!speed->getSensorAvailable());
        QCOMPARE(availability.count(), 1);
        QVERIFY(speed->getSpeed(0).isEmpty());
        QCOMPARE(finished.count(), 2);
    }

    void speedSlotsWithoutInput()
    {
        RunData data(nullptr);
        C *controller = data.controller();
        controller->channel(C::Time) = ramp(10);
        controller->channel(C::Speed1) = Series(10, 0.0);
        // The count promises four sensors but only the first channel has samples. The slots
        // without input must stay empty instead of reading missing data.
        controller->setCount(C::SpeedCount, 4);
        data.speedData()->startSpeedCalculations();
        QCOMPARE(data.speedData()->getSpeed(0).size(), 10);
        for (int i = 1; i < 4; ++i)
            QVERIFY(data.speedData()->getSpeed(i).isEmpty());
    }

    // --- GPS ---

    void gpsDecimation_data()
    {
        QTest::addColumn<int>("generation");
        QTest::addColumn<int>("samples");
        QTest::addColumn<int>("points");
        QTest::addColumn<double>("scale");
        // The firmware generation sets how far the track is thinned: 1000 samples leave 20 points
        // on V3_X, one in 50, and 10 on V2_X, one in 100. It also sets the coordinate scale: V2_0
        // holds plain degrees, the others degrees times 1e7.
        QTest::newRow("V3_X") << int(RunInformations_NS::V3_X) << 1000 << 20 << 1e7;
        QTest::newRow("V2_0") << int(RunInformations_NS::V2_0) << 1500 << 2 << 1.0;
        QTest::newRow("V2_X") << int(RunInformations_NS::V2_X) << 1000 << 10 << 1e7;
        QTest::newRow("V3_X_PRO") << int(RunInformations_NS::V3_X_PRO) << 101 << 2 << 1e7;
        QTest::newRow("empty") << int(RunInformations_NS::V3_X) << 0 << 0 << 1e7;
    }
    void gpsDecimation()
    {
        QFETCH(int, generation);
        QFETCH(int, samples);
        QFETCH(int, points);
        QFETCH(double, scale);
        RunData data(nullptr);
        C *controller = data.controller();
        controller->setFwVersion_E(generation);
        controller->channel(C::Time) = ramp(samples, 0.0, 0.001);
        // Raw coordinates are multiplied by the scale so that the getters must divide by it again
        // to return 45.5 and 7.25.
        controller->channel(C::Latitude) = Series(samples, 45.5 * scale);
        controller->channel(C::Longitude) = Series(samples, 7.25 * scale);
        controller->channel(C::Altitude) = Series(samples, 1200.0);
        controller->channel(C::GpsSpeed) = Series(samples, 0.0);
        GpsData *gps = data.gpsData();
        QSignalSpy received(gps, &GpsData::notifyReceivedGpsData);
        QSignalSpy finished(gps, &GpsData::notifyFinishGPSCalculation);
        gps->startGpsCalculations();
        QCOMPARE(received.count(), 1);
        QCOMPARE(finished.count(), 1);
        QCOMPARE(gps->getTime().size(), points);
        QCOMPARE(gps->getLatitude().size(), points);
        QCOMPARE(gps->getCoordinateScale(), scale);
        if (points > 0) {
            QCOMPARE(gps->getLatitude().at(0), 45.5);
            QCOMPARE(gps->getLongitude().last(), 7.25);
        }
        // An empty run still leaves one entry in the thinned steepness and in the full distance,
        // whereas the full steepness has exactly one value per sample and may be empty.
        QCOMPARE(gps->getSteepness().size(), std::max(points, 1));
        QCOMPARE(gps->getFullSteepness().size(), samples);
        QCOMPARE(gps->getFullDistance().size(), std::max(samples, 1));
    }

    void gpsFigures()
    {
        RunData data(nullptr);
        C *controller = data.controller();
        controller->setFwVersion_E(RunInformations_NS::V3_X); // 20 points of 1000 samples
        const int n = 1000;
        Series speed(n, 0.0);
        // Sample 450 is point 9 at one point per 50 samples, so points 9 to 19 move: 11 points,
        // but only 10 steps between them.
        for (int i = 450; i < n; ++i)
            speed[i] = 36.0; // 10 m/s from decimated point 9 on
        controller->channel(C::Time) = ramp(n, 0.0, 0.05);
        controller->channel(C::Latitude) = Series(n, 0.0);
        controller->channel(C::Longitude) = Series(n, 0.0);
        controller->channel(C::Altitude) = ramp(n, 100.0, 0.1);
        controller->channel(C::GpsSpeed) = speed;
        GpsData *gps = data.gpsData();
        gps->startGpsCalculations();

        QCOMPARE(gps->getTime().size(), 20);
        // From point 9: 10 steps of 2.5 s.
        QCOMPARE(gps->getMovingTime(), 10 * 2.5);
        QCOMPARE(gps->getMaxSpeed(), 36.0);
        // The mean is taken over all 20 points, standing ones included: 36 x 11 / 20 = 19.8 km/h,
        // not 36.
        QCOMPARE(gps->getMeanSpeed(), 36.0 * 11 / 20);
        // Whole-run distance: 550 samples at 10 m/s x 0.05 s.
        QVERIFY(qFuzzyCompare(gps->getTotalDistance(), 550 * 0.5));
        Functions::runNow(gps->prepareRangeFigures(0.5, 1.0)); // starts at point 10, first step 9 to 10
        QVERIFY(qFuzzyCompare(gps->getMovingTime(), 10 * 2.5));
        // This range ends before the wheels move at point 9, so no speed from later points may
        // leak in.
        Functions::runNow(gps->prepareRangeFigures(0.0, 0.4));
        QCOMPARE(gps->getMaxSpeed(), 0.0);
        Functions::runNow(gps->prepareRangeFigures(0.5, 0.5));
        QCOMPARE(gps->getMeanSpeed(), 0.0);

        // Steepness: 5 m up over each 25 m step from point 10 on. The points before it share
        // the slope of the first 10 m of track, which ends at point 9: 45 m up over 25 m.
        QVERIFY(qFuzzyCompare(gps->getSteepness().at(10), 20.0));
        QVERIFY(qFuzzyCompare(gps->getSteepness().at(5), 180.0));
        QVERIFY(qFuzzyCompare(gps->getSteepness().at(0), 180.0));
        // Sample 549 is the last one before point 11 at sample 550, so it must still carry the
        // slope of point 10.
        QCOMPARE(gps->getFullSteepness().at(549), gps->getSteepness().at(10));

        // Held by value: with a reference, the last check could compare the series with itself
        // after the range figures have run.
        const Series whole = gps->getFullDistance();
        QCOMPARE(whole.size(), n);
        Functions::runNow(gps->prepareRangeFigures(0.25, 0.5)); // indices 250 to 499
        // The range distance has one entry more than the 250 samples it covers.
        QCOMPARE(gps->getRangeDistance().size(), 251);
        // Only samples 450 to 499 of this range move, 50 of them at 0.5 m each, so 25 m.
        QVERIFY(qFuzzyCompare(gps->getTotalDistance(), 50 * 0.5));
        QCOMPARE(gps->getFullDistance(), whole); // the comparison's series stays whole
    }

    void gpsMovingThreshold()
    {
        RunData data(nullptr);
        C *controller = data.controller();
        controller->setFwVersion_E(RunInformations_NS::V3_X);
        controller->channel(C::Time) = ramp(100, 0.0, 0.02); // points 1 s apart
        controller->channel(C::Latitude) = Series(100, 0.0);
        controller->channel(C::Longitude) = Series(100, 0.0);
        controller->channel(C::Altitude) = {};
        controller->channel(C::GpsSpeed) = Series(100, 1.0);
        data.gpsData()->startGpsCalculations();
        QVERIFY(data.gpsData()->getTime().isEmpty()); // a run without altitude has no track
        controller->channel(C::Altitude) = Series(100, 0.0);
        data.gpsData()->startGpsCalculations();
        QCOMPARE(data.gpsData()->getMovingTime(), 0.0); // exactly 1 km/h is standing
        // 1.8 km/h is 0.5 m/s, so the two points, 1 s apart, lie 0.5 m from each other. With the
        // altitude going from 0 to 1 at sample 50, the second point, that is a slope of 200 %.
        Series speed(100, 1.8);
        controller->channel(C::GpsSpeed) = speed;
        Series altitude(100, 0.0);
        for (int i = 50; i < 100; ++i)
            altitude[i] = 1.0;
        controller->channel(C::Altitude) = altitude;
        data.gpsData()->startGpsCalculations();
        // A track shorter than 10 m: the whole track's slope at every point, 1 m up over 0.5 m.
        QCOMPARE(data.gpsData()->getSteepness(), SeriesVector({200.0, 200.0}));
        QCOMPARE(data.gpsData()->getMovingTime(), 1.0);
    }

    // A flat stretch whose receiver altitude wanders 0.2 m between points 0.5 m apart: a slope
    // taken over each step reads +-40 %; taken over 10 m of track it stays within 2 %.
    void gpsSteepnessOverShortSteps()
    {
        RunData data(nullptr);
        C *controller = data.controller();
        controller->setFwVersion_E(RunInformations_NS::V3_X); // a point every 50 samples
        const int n = 5000;
        Series altitude(n, 0.0);
        // The altitude changes every 50 samples, in step with the thinning, so neighbouring points
        // alternate between 800.0 and 800.2. Over 10 m, 20 steps of 0.5 m, the error is at most
        // 0.2 / 10 = 2 %.
        for (int i = 0; i < n; ++i)
            altitude[i] = 800.0 + ((i / 50) % 2 ? 0.2 : 0.0);
        controller->channel(C::Time) = ramp(n, 0.0, 0.001);
        controller->channel(C::Latitude) = Series(n, 0.0);
        controller->channel(C::Longitude) = Series(n, 0.0);
        controller->channel(C::Altitude) = altitude;
        controller->channel(C::GpsSpeed) = Series(n, 36.0); // 0.5 m per point
        data.gpsData()->startGpsCalculations();
        const Series &steepness = data.gpsData()->getSteepness();
        QCOMPARE(steepness.size(), 100);
        for (double s : steepness)
            QVERIFY2(std::fabs(s) <= 2.0 + 1e-9, qPrintable(QString::number(s)));
    }

    // --- steering ---

    void steeringAngles()
    {
        // 200 samples: 1000 .. 3000 inside the range, beyond it at both ends.
        Series x(200, 2000.0);
        // Samples 60 and 140 set the range: 1000 maps to -90 and 3000 to 90, so 2000 is the
        // centre. Samples 10 and 190 lie too near the ends to widen it, yet are still converted on
        // the same scale: (500 - 2000) / 1000 x 90 = -135.
        x[60] = 1000.0;
        x[140] = 3000.0;
        x[10] = 500.0;
        x[190] = 3500.0;
        const Series a = SteeringData::angles(x);
        QCOMPARE(a.at(60), -90.0);
        QCOMPARE(a.at(100), 0.0);
        QCOMPARE(a.at(140), 90.0);
        QCOMPARE(a.at(10), -135.0);
        QCOMPARE(a.at(190), 135.0);
        QCOMPARE(SteeringData::angles(Series(150, 7.0)), Series(150, 0.0)); // never moved
        QCOMPARE(SteeringData::angles({1.0, 3.0, 2.0}), Series({-90.0, 90.0, 0.0})); // short run: whole range
        QVERIFY(SteeringData::angles({}).isEmpty());
    }

    void steeringVelocity()
    {
        // Each value is the change to the next sample over the time to it: 10 / 0.5 = 20. The
        // second step takes no time and must read 0 instead of dividing by zero. The last sample
        // has no successor and reads 0 too.
        QCOMPARE(SteeringData::velocity({0, 10, 30, 30}, {0, 0.5, 0.5, 1.5}), Series({20, 0, 0, 0}));
        QCOMPARE(SteeringData::velocity({5}, {0}), Series({0}));
        QVERIFY(SteeringData::velocity({}, {}).isEmpty());
    }

    void steeringRun()
    {
        RunData data(nullptr);
        C *controller = data.controller();
        controller->channel(C::Time) = ramp(300, 0.0, 0.001);
        controller->channel(C::Steering1) = ramp(300, 1000.0);
        // The second sensor uses the channel right after Steering1 and falls while the first
        // rises, so mixing up the two slots would break the direction checks below.
        controller->channel(C::Steering1 + 1) = ramp(300, 3000.0, -2.0);
        controller->setCount(C::SteeringCount, 2);
        SteeringData *steering = data.steeringData();
        QSignalSpy finished(steering, &SteeringData::notifyFinishSteeringCalculation);
        steering->startSteeringCalculations();
        QCOMPARE(finished.count(), 1);
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(steering->getSteering(i).size(), 300);
            QCOMPARE(steering->getSteeringVelocity(i).size(), 300);
            QCOMPARE(steering->getSteeringVelocity(i).last(), 0.0);
            QCOMPARE(steering->getSteeringTime(i), controller->channel(C::Time).toVector());
        }
        QVERIFY(steering->getSteering(0).at(150) > steering->getSteering(0).at(100)); // channel 65 rises
        QVERIFY(steering->getSteering(1).at(150) < steering->getSteering(1).at(100)); // channel 66 falls
        QVERIFY(steering->getSteering(2).isEmpty());

        // As with speed, a count of zero must drop the earlier results even though the channels
        // are still filled, and the finish signal comes all the same.
        controller->setCount(C::SteeringCount, 0);
        steering->startSteeringCalculations();
        QVERIFY(steering->getSteering(0).isEmpty());
        QCOMPARE(finished.count(), 2);
    }

    // --- pressure ---

    void pressureGlitches()
    {
        // A reading that is far too high takes the value before it, so 905 becomes 120. The first
        // sample has nothing before it and becomes 0. The series is changed in place.
        Series raw{950, 120, 905, 130};
        PressureData::holdGlitches(raw);
        QCOMPARE(raw, Series({0, 120, 120, 130}));
    }

    void pressureSampleTimes()
    {
        // A packet stands for 121 samples, so two stamps give 242 times. They begin 1 ms after the
        // stamp: the first packet runs from 10.001 to 10.121, which is the second stamp, and the
        // next goes on at 10.122 without overlap. One stamp alone gives no times.
        const Series t = PressureData::sampleTimes({10.000, 10.121});
        QCOMPARE(t.size(), 242);
        QVERIFY(qFuzzyCompare(t.at(0), 10.001));
        QVERIFY(qFuzzyCompare(t.at(120), 10.121));
        QVERIFY(qFuzzyCompare(t.at(121), 10.122));
        QVERIFY(qFuzzyCompare(t.at(241), 10.242));
        QVERIFY(PressureData::sampleTimes({10.0}).isEmpty());
    }

    void pressureAlignment_data()
    {
        QTest::addColumn<int>("difference");
        QTest::addColumn<double>("shift");
        // The shift is the first start time minus the second, in seconds, and is used only from 0
        // to 99. A larger or negative difference is ignored and gives no shift.
        QTest::newRow("0") << 0 << 0.0;
        QTest::newRow("1") << 1 << 1.0;
        QTest::newRow("99") << 99 << 99.0;
        QTest::newRow("100") << 100 << 0.0;
        QTest::newRow("negative") << -5 << 0.0;
    }
    void pressureAlignment()
    {
        QFETCH(int, difference);
        QFETCH(double, shift);
        QCOMPARE(PressureData::alignment(1700000000 + difference, 1700000000), shift);
    }

    void pressureResample()
    {
        // Both vectors are replaced in place by series of the requested length. Positions before
        // the first sample repeat its value, those after the last hold the final one, and the lone
        // 2.0 must appear once, not be skipped for its near neighbour. Empty input stays empty
        // rather than being padded to 100.
        Series time{3.0, 3.0005, 5.0};
        Series values{1.0, 2.0, 3.0};
        PressureData::resample(&time, &values, 10000);
        QCOMPARE(time.size(), 10000);
        QCOMPARE(values.size(), 10000);
        QCOMPARE(values.at(0), 1.0);
        QCOMPARE(values.at(2999), 1.0);
        QCOMPARE(int(std::count(values.constBegin(), values.constEnd(), 2.0)), 1); // one kept sample per grid step
        QCOMPARE(values.at(3500), 3.0);
        QCOMPARE(values.at(9999), 3.0);
        Series none;
        Series noValues;
        PressureData::resample(&none, &noValues, 100);
        QVERIFY(noValues.isEmpty());
    }

    void pressureSpikes()
    {
        Series x(20, 1.0);
        for (int i = 10; i < 20; ++i)
            x[i] = 1.3;
        // In doubles 1.6 - 1.0 comes out slightly above 0.6, so the 1e-12 holds the step just
        // below it. The steady copy steps by only 0.3 and must be left alone.
        x[10] = 1.6 - 1e-12; // a single step of about 0.6 bar, then back within 0.5
        Series steady = x;
        steady[10] = 1.3;
        PressureData::replaceSpikes(steady);
        QCOMPARE(steady.at(9), 1.0); // small steps stay
        PressureData::replaceSpikes(x);
        // The replacement value is the mean of all 20 samples with the spike included, about
        // 1.165. It covers five samples, from the one before the jump to the third after it;
        // samples 8 and 14 keep their values.
        const double mean = (10 * 1.0 + 9 * 1.3 + 1.6 - 1e-12) / 20;
        for (int i = 9; i < 14; ++i)
            QVERIFY(qFuzzyCompare(x.at(i), mean));
        QCOMPARE(x.at(8), 1.0);
        QCOMPARE(x.at(14), 1.3);
    }

    void pressureRun()
    {
        RunData data(nullptr);
        C *controller = data.controller();
        const int n = 3000;
        controller->channel(C::Time) = ramp(n, 0.0, 0.001);
        controller->channel(C::Pressure1Time) = {10.0, 11.0, 12.0};
        // One block of 121 raw values goes with each of the three packet stamps. Raw 150 reads as
        // 1.5 below, so the stored unit is a hundredth of the result's.
        controller->channel(C::Pressure1) = Series(3 * 121, 150.0);
        controller->customStartMillis = 10500; // samples up to 10 s are dropped
        controller->customStartTime = 1000;
        // Equal start times give an alignment shift of 0, so the position of the samples depends
        // on the millisecond start alone.
        controller->runStartTime = 1000;
        PressureData *pressure = data.pressureData();
        QSignalSpy finished(pressure, &PressureData::notifyFinishPressureCalculation);

        pressure->startPressureCalculations(); // no presence flag: nothing
        QCOMPARE(finished.count(), 1);
        QVERIFY(pressure->getPressure(0).isEmpty());

        // The same samples are now used because the presence flag is set. The result is brought to
        // the run's own time base, hence n values for 363 raw ones.
        controller->setPresent(C::PresentPressure1);
        pressure->startPressureCalculations();
        QCOMPARE(finished.count(), 2);
        QCOMPARE(pressure->getPressure(0).size(), n);
        QCOMPARE(pressure->getPressureTime(0).size(), n);
        QVERIFY(qFuzzyCompare(pressure->getPressure(0).at(1500), 1.5));
        QVERIFY(pressure->getPressure(1).isEmpty()); // sensor 2 has no packets
    }
};

// Supplies main, which runs the private slots as tests. The moc file is included below because a
// Q_OBJECT class defined in a .cpp needs its generated code in the same translation unit.
QTEST_MAIN(TestSensors)
#include "tst_sensors.moc"
