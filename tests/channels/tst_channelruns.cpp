#include "channels/brakesdata.h"
#include "channels/externaltrigger.h"
#include "channels/gpsdata.h"
#include "channels/heartratedata.h"
#include "channels/pressuredata.h"
#include "channels/speeddata.h"
#include "channels/steeringdata.h"
#include "core/jol.h"
#include "jolgen/jolgen.h"
#include "run/run.h"
#include "run/runcontroller.h"
#include "run/rundata.h"
#include "support/appfixture.h"
#include "support/queuedspy.h"

#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

using namespace jolgen;
using C = RunController;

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
        spec.samples = 6000;
        spec.signal = Signal::Ride;
        spec.samplingMode = samplingMode;
        RunData *data = openGenerated(spec);
        QVERIFY(data);
        const C *controller = data->controller();
        const QVector<double> &time = controller->channel(C::Time);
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

        // Wheel speed: one value per sample, distance never decreasing.
        const SpeedData *speed = data->speedData();
        QCOMPARE(speed->getSpeed(0).size(), n);
        const QVector<double> &distance = speed->getDistance(0);
        QCOMPARE(distance.size(), n);
        for (int i = 1; i < n; ++i)
            QVERIFY(distance.at(i) >= distance.at(i - 1));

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
};

QTEST_MAIN(TestChannelRuns)
#include "tst_channelruns.moc"
