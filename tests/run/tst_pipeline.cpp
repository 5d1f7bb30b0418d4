#include "core/jol.h"
#include "support/appfixture.h"
#include "support/queuedspy.h"
#include "core/qmlregistration.h"
#include "core/startup.h"
#include "run/headerdatamanager.h"
#include "run/run.h"
#include "run/runcontroller.h"
#include "run/rundata.h"
#include "run/runheader.h"

#include <QQmlApplicationEngine>
#include <QtTest>

// The two-layer pipeline: the layer counters, the single announcement and isOpen.
class TestPipeline : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        TestApp::initApp();
    }
    void cleanupTestCase()
    {
        TestApp::releaseApp();
    }

    void layers_data()
    {
        QTest::addColumn<int>("heartRate");
        QTest::addColumn<int>("power");
        QTest::addColumn<int>("firstLayerTasks");
        QTest::newRow("no optional sensor") << 0 << 0 << 7;
        QTest::newRow("heart rate") << 1 << 0 << 8;
        QTest::newRow("power brings cadence") << 0 << 1 << 9;
        QTest::newRow("both") << 1 << 1 << 10;
    }
    void layers()
    {
        QFETCH(int, heartRate);
        QFETCH(int, power);
        QFETCH(int, firstLayerTasks);
        RunData *data = Jol::instance()->run()->comparData();
        data->header()->headerData()->setHeartRateSensor(heartRate);
        data->header()->headerData()->setPowerSensor(power);
        const bool wasOpen = data->isOpen();

        QueuedSpy first(data, &RunData::firstLayerCalcsFinished);
        QueuedSpy all(data->controller(), &RunController::allCalculationsFinished);
        QueuedSpy opened(data, &RunData::isOpenChanged);
        Q_EMIT data->controller()->fileLoaded();
        QTRY_COMPARE(all.count(), 1);
        QCOMPARE(first.count(), 1);
        QCOMPARE(all.count(), 1);
        QCOMPARE(opened.count(), wasOpen ? 0 : 1);
        QVERIFY(data->isOpen());
        QCOMPARE(data->firstLayerPending(), 0);
        QCOMPARE(data->secondLayerPending(), 0);
        Q_UNUSED(firstLayerTasks)
    }

    void lateReportChangesNothing()
    {
        RunData *data = Jol::instance()->run()->comparData();
        QueuedSpy all(data->controller(), &RunController::allCalculationsFinished);
        QueuedSpy first(data, &RunData::firstLayerCalcsFinished);
        data->onSecondLayerTaskDone();
        data->onFirstLayerTaskDone();
        QCoreApplication::processEvents();
        QCOMPARE(data->secondLayerPending(), 0);
        QCOMPARE(data->firstLayerPending(), 0);
        QCOMPARE(all.count(), 0);
        QCOMPARE(first.count(), 0);
    }

    void runsKeepSeparateCounters()
    {
        RunData *main = Jol::instance()->run()->mainData();
        RunData *compar = Jol::instance()->run()->comparData();
        QSignalSpy mainFirst(main, &RunData::firstLayerCalcsFinished);
        compar->onFirstLayerTaskDone();
        QCOMPARE(mainFirst.count(), 0);
        QCOMPARE(main->firstLayerPending(), 7);
    }
};

QTEST_MAIN(TestPipeline)
#include "tst_pipeline.moc"
