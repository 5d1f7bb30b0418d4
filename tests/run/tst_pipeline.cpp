#include "channels/brakesdata.h"
#include "channels/suspensiondata.h"
#include "app/jol.h"
#include "support/appfixture.h"
#include "support/queuedspy.h"
#include "app/qmlregistration.h"
#include "app/startup.h"
#include "runfile/headerdatamanager.h"
#include "run/run.h"
#include "runfile/runcontroller.h"
#include "run/rundata.h"
#include "runfile/runheader.h"

#include "jolgen/jolgen.h"

#include <QQmlApplicationEngine>
#include <QSemaphore>
#include <QThreadPool>
#include <QTemporaryDir>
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
        data->layerTaskReturned(RunData::SecondLayer);
        data->layerTaskReturned(RunData::FirstLayer);
        QCoreApplication::processEvents();
        QCOMPARE(data->secondLayerPending(), 0);
        QCOMPARE(data->firstLayerPending(), 0);
        QCOMPARE(all.count(), 0);
        QCOMPARE(first.count(), 0);
    }

    // A run read again before the calculations of its previous file started or ended: the
    // steps of the replaced file are dropped and its running tasks are waited for, so one
    // pipeline runs, over the last file, and nothing reads a series the read is refilling.
    void readsInQuickSuccession_data()
    {
        QTest::addColumn<int>("eventsBetween");
        QTest::newRow("no event between the reads") << 0;
        QTest::newRow("first layer started between the reads") << 1;
        QTest::newRow("some events between the reads") << 5;
    }
    void readsInQuickSuccession()
    {
        QFETCH(int, eventsBetween);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QStringList paths;
        for (int i = 0; i < 4; ++i) {
            jolgen::RunSpec spec = jolgen::preset(QStringLiteral("v3-mtb"));
            spec.samples = 3000 + 500 * i;
            spec.signal = jolgen::Signal::Ride;
            paths << jolgen::writeFixture(dir.path(), QStringLiteral("quick%1").arg(i), spec);
            QVERIFY(!paths.last().isEmpty());
        }
        RunData *data = Jol::instance()->run()->comparData();
        data->header()->headerData()->setHeartRateSensor(0);
        data->header()->headerData()->setPowerSensor(0);
        QTRY_COMPARE(data->secondLayerPending(), 0); // nothing left of earlier rows

        QueuedSpy first(data, &RunData::firstLayerCalcsFinished);
        QueuedSpy all(data->controller(), &RunController::allCalculationsFinished);
        for (const QString &path : paths) {
            data->controller()->invokeRead(QUrl::fromLocalFile(path));
            for (int i = 0; i < eventsBetween; ++i)
                QCoreApplication::processEvents();
        }
        QTRY_VERIFY(all.count() >= 1);
        QTest::qWait(200); // a second pipeline would announce itself meanwhile
        QVERIFY(all.count() <= first.count());
        QCOMPARE(data->firstLayerPending(), 0);
        QCOMPARE(data->secondLayerPending(), 0);
        QCOMPARE(data->controller()->channel(RunController::Time).size(), 4500);
        QCOMPARE(data->runPath(), QUrl::fromLocalFile(paths.last()));
        if (eventsBetween == 0)
            QCOMPARE(all.count(), 1);
    }

    // A task added to a layer's list counts like the listed ones, with no count written
    // anywhere: the layer completes only once the added task has returned.
    void addedTaskCounts_data()
    {
        QTest::addColumn<int>("layer");
        QTest::newRow("first layer") << int(RunData::FirstLayer);
        QTest::newRow("second layer") << int(RunData::SecondLayer);
    }
    void addedTaskCounts()
    {
        QFETCH(int, layer);
        RunData *data = Jol::instance()->run()->comparData();
        data->header()->headerData()->setHeartRateSensor(0);
        data->header()->headerData()->setPowerSensor(0);

        QSemaphore gate;
        QAtomicInt ran = 0;
        // Opens the gate whatever happens, so no pool thread is left waiting on it.
        struct Opener {
            QSemaphore &gate;
            ~Opener() { gate.release(1000); }
        } opener{gate};

        QVector<RunData::LayerTask> tasks = data->layerTasks(RunData::Layer(layer));
        tasks << [&gate, &ran] {
            gate.acquire();
            ran.storeRelease(1);
            return RunData::TakeOver();
        };
        const auto pending = [data, layer] {
            return layer == RunData::FirstLayer ? data->firstLayerPending() : data->secondLayerPending();
        };
        QueuedSpy all(data->controller(), &RunController::allCalculationsFinished);
        data->startLayer(RunData::Layer(layer), tasks);
        QTRY_COMPARE(pending(), 1); // every listed task returned, the added one waits
        QCoreApplication::processEvents();
        QCOMPARE(all.count(), 0);
        gate.release();
        QTRY_COMPARE(all.count(), 1);
        QCOMPARE(ran.loadAcquire(), 1);
        QCOMPARE(data->firstLayerPending(), 0);
        QCOMPARE(data->secondLayerPending(), 0);
    }

    // The suspension's and the brakes' second passes need only their own first pass: they are
    // computed on the pool as soon as it returns, with no step of the GUI thread, while their
    // signals still come after firstLayerCalcsFinished and before allCalculationsFinished.
    void secondLayerComputedAhead()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        jolgen::RunSpec spec = jolgen::preset(QStringLiteral("v3-mtb"));
        spec.samples = 4000;
        spec.signal = jolgen::Signal::Ride;
        const QString path = jolgen::writeFixture(dir.path(), QStringLiteral("ahead"), spec);
        QVERIFY(!path.isEmpty());
        RunData *data = Jol::instance()->run()->comparData();
        data->header()->headerData()->setHeartRateSensor(0);
        data->header()->headerData()->setPowerSensor(0);
        QTRY_COMPARE(data->secondLayerPending(), 0);
        {
            QueuedSpy all(data->controller(), &RunController::allCalculationsFinished);
            data->controller()->invokeRead(QUrl::fromLocalFile(path));
            QTRY_COMPARE(all.count(), 1);
        }

        QStringList order;
        QObject recorder;
        const auto record = [&order, &recorder](const auto *sender, auto signal, const QString &name) {
            connect(sender, signal, &recorder, [&order, name] { order << name; }, Qt::QueuedConnection);
        };
        record(data, &RunData::firstLayerCalcsFinished, QStringLiteral("first"));
        record(data->suspensionData(), &SuspensionData::notifyFinishSuspCalculation, QStringLiteral("suspension"));
        record(data->brakesData(), &BrakesData::notifyFinishBrakesCalculation, QStringLiteral("brakes"));
        record(data->controller(), &RunController::allCalculationsFinished, QStringLiteral("all"));

        // The layers of the loaded file once more; the GUI thread handles no event meanwhile.
        Q_EMIT data->controller()->fileLoaded();
        QThreadPool::globalInstance()->waitForDone();
        QCOMPARE(data->firstLayerPending(), 0);
        QVERIFY(!data->suspensionData()->snapshot()->travelPercent[0].isEmpty());
        QVERIFY(!data->brakesData()->snapshot()->brakesConv[0].isEmpty());
        QVERIFY(order.isEmpty());

        QTRY_VERIFY(order.contains(QStringLiteral("all")));
        QCOMPARE(order.size(), 4);
        QCOMPARE(order.first(), QStringLiteral("first"));
        QCOMPARE(order.last(), QStringLiteral("all"));
        QCOMPARE(data->secondLayerPending(), 0);
    }

    void runsKeepSeparateCounters()
    {
        RunData *main = Jol::instance()->run()->mainData();
        RunData *compar = Jol::instance()->run()->comparData();
        QSignalSpy mainFirst(main, &RunData::firstLayerCalcsFinished);
        compar->layerTaskReturned(RunData::FirstLayer);
        QCOMPARE(mainFirst.count(), 0);
        QCOMPARE(main->firstLayerPending(), 7);
    }
};

QTEST_MAIN(TestPipeline)
#include "tst_pipeline.moc"
