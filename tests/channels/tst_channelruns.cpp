#include "support/seriestest.h"
#include "channels/brakesdata.h"
#include "channels/externaltrigger.h"
#include "channels/gpsdata.h"
#include "channels/heartratedata.h"
#include "channels/pressuredata.h"
#include "channels/speeddata.h"
#include "channels/steeringdata.h"
#include "charts/rundatamodel.h"
#include "core/chartsvisibmgr.h"
#include "app/jol.h"
#include "jolgen/jolgen.h"
#include "run/run.h"
#include "runfile/runcontroller.h"
#include "run/rundata.h"
#include "runfile/runinformations.h"
#include "statistics/summary.h"
#include "statistics/summarydatamanager.h"
#include "statistics/suspwheelsectiondata_summary.h"
#include "support/appfixture.h"
#include "support/queuedspy.h"
#include "referencefilters.h"

#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cmath>

using namespace jolgen;
using C = RunController;

// The brake conversions as plainly written as the rules state them, from the file's raw brake
// samples: the oracle of every generated kind's brakes.
namespace PlainBrakes {

QVector<double> convert(const QVector<double> &raw, const QString &mode)
{
    const QVector<double> x = ReferenceFilters::movingMedian(raw, 100);
    const int n = x.size();
    QVector<double> out;
    if (mode == QLatin1String("DIGITAL")) {
        for (double v : x)
            out.append(v <= 1250.0 ? 1.0 : 0.0);
    } else if (mode == QLatin1String("PRESSURE")) {
        for (double v : x)
            out.append(v * 150.0 / 3775.0);
    } else if (mode == QLatin1String("ANALOG")) {
        QVector<double> sorted = x;
        std::sort(sorted.begin(), sorted.end());
        const int d = n <= 100 ? 1 : n <= 5000 ? 100 : n <= 50000 ? 4900 : 20000;
        double sum = 0.0;
        for (int k = n - d - 200; k <= n - 201; ++k)
            sum += sorted.at(k);
        const double rest = sum / d;
        double zero = x.at(50);
        for (int k = 50; k <= n - 51; ++k)
            zero = std::min(zero, x.at(k));
        const double span = rest - zero == 0.0 ? 1.0 : rest - zero;
        for (double v : x) {
            const double y = v - zero < 0.1 ? 0.0 : v - zero;
            out.append(1.0 - y / span);
        }
    } else if (mode == QLatin1String("HALTRIVE")) {
        const QVector<double> a = ReferenceFilters::movingMedian(x, 2);
        QVector<double> c;
        double b = a.value(0);
        for (double v : a) {
            b = 0.991 * b + 0.009 * v;
            const double torque = (v - b) * 0.317844;
            c.append(torque < 1.0 ? 0.0 : torque);
        }
        out = ReferenceFilters::movingAverage(c, 5);
    }
    return out;
}

// Braking time over the whole series: the total and the longest interval, one still open at
// the end counted up to the end.
void usage(const QVector<double> &values, const QVector<double> &time, double *total, double *longest)
{
    double current = 0.0;
    *total = 0.0;
    *longest = 0.0;
    for (int k = 1; k < values.size(); ++k) {
        const double p = values.at(k - 1), c = values.at(k);
        if (c >= 0.1 && p > 0.1) {
            current += time.at(k) - time.at(k - 1);
            *total += time.at(k) - time.at(k - 1);
        } else if (c < 0.1 && p >= 0.1) {
            *longest = std::max(*longest, current);
            current = 0.0;
        }
    }
    *longest = std::max(*longest, current);
}

} // namespace PlainBrakes


// Generated bike runs through the real reader and both calculation layers.
class TestChannelRuns : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    int m_index = 0;

    RunData *openGenerated(const RunSpec &spec)
    {
        QString error;
        const QString path = writeFixture(m_dir.path(), QStringLiteral("ride%1").arg(++m_index), spec, nullptr, &error);
        if (path.isEmpty())
            qWarning() << "fixture not written:" << error;
        RunData *main = Jol::instance()->run()->mainData();
        QueuedSpy all(main->controller(), &RunController::allCalculationsFinished);
        Jol::instance()->openRun(QUrl::fromLocalFile(path));
        if (!QTest::qWaitFor([&] { return all.count() == 1; }, 20000))
            return nullptr;
        return main;
    }

private Q_SLOTS:
    void initTestCase()
    {
        TestApp::initApp();
        QVERIFY(m_dir.isValid());
    }
    void cleanupTestCase() { TestApp::releaseApp(); }

    void bikeRuns_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("samplingMode");
        QTest::addColumn<int>("gpsStep");
        QTest::newRow("V2 firmware 2.0") << "v2-mtb-fw20" << "DIGITAL" << 1000;
        QTest::newRow("V2 firmware 2.1, analog brakes") << "v2-mtb" << "ANALOG" << 100;
        QTest::newRow("V3, pressure brakes") << "v3-mtb" << "PRESSURE" << 50;
    }
    void bikeRuns()
    {
        QFETCH(QString, kind);
        QFETCH(QString, samplingMode);
        QFETCH(int, gpsStep);
        bool ok = false;
        RunSpec spec = preset(kind, &ok);
        QVERIFY(ok);
        spec.samples = 20000; // long enough for the ride to get going
        spec.signal = Signal::Ride;
        spec.samplingMode = samplingMode;
        RunData *data = openGenerated(spec);
        QVERIFY(data);
        const C *controller = data->controller();
        const SeriesVector time = controller->channel(C::Time).toSeries();
        const int n = time.size();
        QVERIFY(n > 5000);

        // Brakes: one converted value per sample for each counted brake.
        const BrakesData *brakes = data->brakesData();
        QVERIFY(controller->count(C::BrakeCount) >= 1);
        for (int i = 0; i < std::min(controller->count(C::BrakeCount), 2); ++i) {
            QCOMPARE(brakes->brakeChart(i).size(), n);
            QCOMPARE(brakes->brakeChartTime(i), time);
            QCOMPARE(brakes->brakeConv(i), brakes->brakeChart(i));
            for (double v : brakes->brakeChart(i))
                QVERIFY(std::isfinite(v));
        }
        // A rider brakes now and then: the front brake rests (0, under 1 bar) most of the
        // time and is clearly applied (over half its travel, over 10 bar) for a while.
        const StoredSeries &front = brakes->brakeChart(0);
        const double applied = samplingMode == QLatin1String("PRESSURE") ? 10.0 : 0.5;
        const double resting = samplingMode == QLatin1String("PRESSURE") ? 1.0 : 0.05;
        const auto share = [&front](auto test) {
            return double(std::count_if(front.cbegin(), front.cend(), test)) / front.size();
        };
        const double rest = share([resting](double v) { return v < resting; });
        const double pulled = share([applied](double v) { return v > applied; });
        QVERIFY2(rest > 0.6, qPrintable(QString::number(rest)));
        QVERIFY2(pulled > 0.01, qPrintable(QString::number(pulled)));

        // Wheel speed: one value per sample, distance never decreasing.
        const SpeedData *speed = data->speedData();
        QCOMPARE(speed->getSpeed(0).size(), n);
        const SeriesVector &distance = speed->getDistance(0);
        QCOMPARE(distance.size(), n);
        for (int i = 1; i < n; ++i)
            QVERIFY(distance.at(i) >= distance.at(i - 1));
        // The notes give a 29-inch front wheel and the ride moves.
        QCOMPARE(speed->getWheelDiameter().at(0), 0.74);
        QVERIFY(speed->getSensorAvailable());
        QVERIFY(speed->getTotalDistance().at(0) > 0.0);

        // GPS: decimated at the receiver's rate, coordinates in degrees.
        const GpsData *gps = data->gpsData();
        QCOMPARE(gps->getSampleStep(), gpsStep);
        QCOMPARE(gps->getTime().size(), (n + gpsStep - 1) / gpsStep);
        QCOMPARE(gps->getSteepness().size(), gps->getTime().size());
        QCOMPARE(gps->getFullSteepness().size(), n);
        QCOMPARE(gps->getFullDistance().size(), n);
        for (double latitude : gps->getLatitude())
            QVERIFY(std::fabs(latitude) <= 90.0);
        QVERIFY(gps->getTotalDistance() >= 0.0);

        // Sensors a bike run does not carry stay empty.
        QVERIFY(data->steeringData()->getSteering(0).isEmpty());
        QVERIFY(data->pressureData()->getPressure(0).isEmpty());
        QVERIFY(data->externalTrigger()->getTriggerTime().isEmpty());
        QVERIFY(data->heartRateData()->series().isEmpty());
    }

    // A straight track climbing at a constant 10 % (or flat), reported exactly by the receiver,
    // at 1, 10 and 100 GPS points a second and 0.3, 0.5 and 5 m of track between points: every
    // point of the steepness reads the grade, within what the altitude's float32 steps allow
    // over the 10 m of track it is measured across, and the series keeps one value per point.
    void climbSteepness_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("gpsStep");
        QTest::addColumn<double>("seconds");
        QTest::addColumn<double>("metresPerPoint");
        QTest::addColumn<double>("grade");
        struct Receiver { const char *name; const char *kind; int rate; int step; double seconds; };
        const Receiver receivers[] = {{"1 Hz", "v2-mtb-fw20", 1000, 1000, 45},
                                      {"10 Hz", "v2-mtb", 1000, 100, 10},
                                      {"100 Hz", "chr-v11", 100, 1, 10}};
        for (const Receiver &r : receivers) {
            for (double metres : {0.3, 0.5, 5.0})
                QTest::newRow(qPrintable(QStringLiteral("%1, %2 m, 10 %").arg(r.name).arg(metres)))
                    << r.kind << r.rate << r.step << r.seconds << metres << 10.0;
            QTest::newRow(qPrintable(QStringLiteral("%1, 0.5 m, flat").arg(r.name)))
                << r.kind << r.rate << r.step << r.seconds << 0.5 << 0.0;
        }
    }
    void climbSteepness()
    {
        QFETCH(QString, kind);
        QFETCH(int, rate);
        QFETCH(int, gpsStep);
        QFETCH(double, seconds);
        QFETCH(double, metresPerPoint);
        QFETCH(double, grade);
        bool ok = false;
        RunSpec spec = preset(kind, &ok);
        QVERIFY(ok);
        spec.rateHz = rate;
        spec.samples = std::llround(seconds * rate);
        spec.signal = Signal::Ride;
        spec.climbPercent = grade;
        spec.climbKmh = metresPerPoint * rate / gpsStep * 3.6;
        RunData *data = openGenerated(spec);
        QVERIFY(data);
        const GpsData *gps = data->gpsData();
        QCOMPARE(gps->getSampleStep(), gpsStep);
        const SeriesVector &steepness = gps->getSteepness();
        QCOMPARE(steepness.size(), gps->getTime().size());
        QVERIFY(steepness.size() > 20);
        // The receiver's altitude is a float32: its step where the climb ends, over 10 m.
        const float top = float(gps->getAltitude().last());
        const double quantum = double(std::nextafter(top, 1e9f) - top);
        const double tolerance = 100.0 * quantum / 10.0;
        for (int k = 0; k < steepness.size(); ++k) {
            if (grade == 0.0)
                QCOMPARE(steepness.at(k), 0.0);
            else
                QVERIFY2(std::fabs(steepness.at(k) - grade) <= tolerance,
                         qPrintable(QStringLiteral("point %1: %2 %").arg(k).arg(steepness.at(k), 0, 'g', 12)));
        }
        QCOMPARE(gps->getFullSteepness().size(), int(spec.samples));
    }

    // Every generated kind through the real reader, both layers and the summary: each brake the
    // file carries is converted in the kind its unit records, from its record field, as the
    // plain rules convert the file's samples; the summary's braking times are those of that
    // series; a kind without a brake raises no brake chart; no brake figure is NaN.
    void everyKindBrakes_data()
    {
        QTest::addColumn<QString>("kind");
        // Per brake: the record field it is read from and the kind it is converted in.
        QTest::addColumn<QStringList>("brakes");
        const QStringList bikeV2{"brake1:DIGITAL", "brake2:DIGITAL"};
        const QStringList v3Brakes{"CH4:DIGITAL", "CH5:DIGITAL"};
        const QStringList wired{"CH3:DIGITAL", "CH4:DIGITAL"};
        const QStringList none;
        const QList<QPair<const char *, QStringList>> rows{
            {"v2-mtb-fw20", bikeV2}, {"v2-mtb", bikeV2}, {"v2-mx", bikeV2}, {"v2-car", none},
            {"v2-quad", bikeV2}, {"v3-mtb", v3Brakes}, {"v3-mx", v3Brakes}, {"v3-lite", none}, {"v3-2conn", none},
            {"v3-haltrive", {"CH1:HALTRIVE", "CH2:HALTRIVE"}}, {"v3-torvanesk", wired}, {"v3-quilmaret", none},
            {"v3-fenna", {"CH6:DIGITAL", "CH5:DIGITAL"}}, {"v3-orlu", none}, {"v3-dravo", wired}, {"v3-vune", none},
            {"v3-melstar", none}, {"v3-holvirent", wired}, {"v3-prante", none}, {"v3-qav", none}, {"v3-glov", none},
            {"v3-zindercap", none}, {"v3-nolte", none}, {"v3-wexor", none}, {"v3-tarnovik", wired},
            {"v3-car", none}, {"v3-quad", v3Brakes}, {"pro3", none},
            {"pro3-no-suspension", {"CH1:DIGITAL", "CH2:PRESSURE"}}, {"pro5", {"CH3:DIGITAL"}},
            {"pro8", {"CH3:DIGITAL", "CH4:ANALOG"}}, {"pro8-mx", {"CH3:ANALOG"}}, {"pro5-torvanesk", {"CH3:PRESSURE"}},
            {"pro-car", none}, {"pro-quad", {"CH4:DIGITAL", "CH5:DIGITAL"}}, {"chr-v10", none}, {"chr-v11", none},
            {"calderun", bikeV2}};
        QStringList listed;
        for (const auto &row : rows) {
            QTest::newRow(row.first) << QString::fromLatin1(row.first) << row.second;
            listed << QString::fromLatin1(row.first);
        }
        // The table holds every kind the generator makes that the window opens.
        for (const KindInfo &info : kinds()) {
            if (!info.hostile && preset(info.name).container != Container::Open && !listed.contains(info.name))
                qWarning() << "kind without a row:" << info.name;
        }
    }
    void everyKindBrakes()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, brakes);
        RunSpec spec = preset(kind);
        spec.samples = 6000;
        spec.signal = Signal::Ride;
        RunData *data = openGenerated(spec);
        QVERIFY(data);
        const BrakesData *converted = data->brakesData();
        const QStringList modes = converted->brakeModes();
        QCOMPARE(data->controller()->count(C::BrakeCount), brakes.size());
        QCOMPARE(ChartsVisibMgr::instance()->brake1(), brakes.size() >= 1);
        QCOMPARE(ChartsVisibMgr::instance()->brake2(), brakes.size() >= 2);

        // The file's own samples of each record field.
        QHash<QString, QVector<double>> fields;
        QVector<double> time;
        SampleSource source(spec);
        while (source.next()) {
            for (int k = 0; k < source.fields().size(); ++k)
                fields[source.fields().at(k).name].append(source.value(k));
            time.append(source.value(0) / 1000.0);
        }
        const SummaryDataManager *summary = data->summary()->summaryData();
        for (int i = 0; i < brakes.size(); ++i) {
            const QString field = brakes.at(i).section(QLatin1Char(':'), 0, 0);
            const QString mode = brakes.at(i).section(QLatin1Char(':'), 1);
            QVERIFY2(fields.contains(field), qPrintable(field));
            QCOMPARE(modes.at(i), mode);
            const QVector<double> expected = PlainBrakes::convert(fields.value(field), mode);
            const SeriesVector actual = converted->brakeChart(i).toSeries();
            QCOMPARE(actual.size(), expected.size());
            for (int k = 0; k < expected.size(); ++k) {
                if (std::fabs(actual.at(k) - expected.at(k)) > 1e-9 * std::max(1.0, std::fabs(expected.at(k))))
                    QFAIL(qPrintable(QStringLiteral("brake %1 sample %2: %3, not %4").arg(i + 1).arg(k)
                                         .arg(actual.at(k)).arg(expected.at(k))));
            }
            // The summary line of this brake: its braking time over the whole run.
            double total = 0.0, longest = 0.0;
            PlainBrakes::usage(expected, time, &total, &longest);
            QCOMPARE(summary->section(i)->brakeTotalTime(), total);
            QCOMPARE(summary->section(i)->brakeLongestTime(), longest);
        }
        for (int i = brakes.size(); i < 4; ++i)
            QCOMPARE(modes.at(i), QString());
        for (int i = 0; i < 2; ++i) {
            QVERIFY(std::isfinite(summary->section(i)->brakeTotalTime()));
            QVERIFY(std::isfinite(summary->section(i)->brakeLongestTime()));
        }
        const RunDataModel *model = data->model();
        for (const char *figure : {"frontBrakeAvg", "rearBrakeAvg", "frontBrakeTotalTime", "rearBrakeTotalTime"})
            QVERIFY2(std::isfinite(model->property(figure).toDouble()), figure);
    }

    // The timing device records the speed itself and decimates nothing; its run is known by
    // its header, so the tasks are driven here on a store filled by hand. Its distance is what
    // that speed covers, over the whole run and over a range, as a wheel sensor's is.
    void timingDeviceRun_data()
    {
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("to");
        QTest::newRow("whole run") << 0.0 << 1.0;
        QTest::newRow("second half") << 0.5 << 1.0;
        QTest::newRow("a tenth") << 0.2 << 0.3;
    }
    void timingDeviceRun()
    {
        QFETCH(double, from);
        QFETCH(double, to);
        bool ok = false;
        RunSpec spec = preset(QStringLiteral("chr-v11"), &ok);
        QVERIFY(ok);
        spec.samples = 300;
        RunData *data = openGenerated(spec);
        QVERIFY(data);
        C *controller = data->controller();
        QCOMPARE(controller->deviceType(), int(RunInformations_NS::Zuroza));

        const int n = 300;
        SeriesVector time(n);
        SeriesVector recorded(n);
        SeriesVector trigger(n, -128.0);
        for (int i = 0; i < n; ++i) {
            time[i] = i * 0.1;
            recorded[i] = 20.0 + (i % 7);
        }
        trigger[10] = 0.0;  // 1 s
        trigger[150] = 0.0; // 15 s
        controller->channel(C::Time) = time;
        controller->channel(C::Speed1) = recorded;
        controller->channel(C::ExternalTrigger) = trigger;
        for (int c = C::Latitude; c <= C::GpsSpeed; ++c)
            controller->channel(c) = SeriesVector(n, 450000000.0);
        controller->setCount(C::SpeedCount, 1);

        SpeedData *speed = data->speedData();
        speed->startSpeedCalculations();
        QCOMPARE(speed->getSpeed(0), recorded);
        QCOMPARE(speed->getSpeedTime(0), time);
        QVERIFY(speed->getDistance(0).isEmpty());
        QVERIFY(!speed->getSensorAvailable());
        QCOMPARE(speed->getMaxSpeed().at(0), 26.0);
        // m = s x km/h / 3.6, each step at the speed of its end.
        const auto covered = [&](double a, double b) {
            double metres = 0.0;
            for (int k = std::max(1, int(n * a)); k < int(n * b); ++k)
                metres += (time[k] - time[k - 1]) * recorded[k] / 3.6;
            return metres;
        };
        QVERIFY(std::fabs(speed->getTotalDistance().at(0) - covered(0.0, 1.0)) < 1e-9);
        Functions::runNow(speed->prepareRangeFigures(from, to));
        const double expected = covered(from, to);
        QVERIFY(expected > 10.0);
        QVERIFY2(std::fabs(speed->getTotalDistance().at(0) - expected) < 1e-9,
                 qPrintable(QStringLiteral("%1 m, not %2 m").arg(speed->getTotalDistance().at(0)).arg(expected)));

        GpsData *gps = data->gpsData();
        gps->startGpsCalculations();
        QCOMPARE(gps->getSampleStep(), 1);
        QCOMPARE(gps->getTime().size(), n);
        QCOMPARE(gps->getLatitude().at(0), 45.0);

        ExternalTrigger *events = data->externalTrigger();
        events->startExternalTriggerCalculations();
        QCOMPARE(events->getTriggerTime(), QVariantList({1.0, 15.0}));
        QCOMPARE(events->getLaps(), QVariantList({14.0}));
    }
};

QTEST_MAIN(TestChannelRuns)
#include "tst_channelruns.moc"
