#include "channels/suspensiondata.h"
#include "app/jol.h"
#include "support/appfixture.h"
#include "support/queuedspy.h"
#include "app/qmlregistration.h"
#include "app/startup.h"
#include "run/headerdatamanager.h"
#include "pipeline/run.h"
#include "run/runcontroller.h"
#include "pipeline/rundata.h"
#include "run/runheader.h"
#include "charts/rundatamodel.h"
#include "export/exportreport.h"
#include "export/exportrun.h"
#include "statistics/summary.h"
#include "tools/comparison.h"
#include "tools/leverage.h"
#include "tools/mapcharacteristics.h"
#include "tools/lapfinder.h"
#include "update/jolupdater.h"

#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QtTest>

class TestJol : public QObject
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

    void instanceIsTheRegisteredObject()
    {
        Jol *jol = Jol::instance();
        QVERIFY(jol);
        QCOMPARE(Jol::instance(nullptr), jol);
        QCOMPARE(jol->parent(), nullptr);
        QCOMPARE(jol->run()->parent(), jol);
        QCOMPARE(jol->updater()->parent(), nullptr);
        // Tests run with an empty feed address: the start-up check stays off the network.
        QVERIFY(jol->updater()->feedUrl().isEmpty());

        QQmlComponent component(App::qmlEngine.data());
        component.setData("import QtQml 2.15\nimport JolTypes 1.0\n"
                          "QtObject { property var root: Jol; property var main: Jol.run.mainData;"
                          " property var model: Jol.run.mainData.model }",
                          QUrl());
        QScopedPointer<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        QCOMPARE(object->property("root").value<QObject *>(), jol);
        QCOMPARE(object->property("main").value<QObject *>(), jol->run()->mainData());
        QVERIFY(object->property("model").value<QObject *>());
    }

    // The tools the root builds above the run container reach both runs: the comparison run's
    // wheel values follow the same leverage table, and both table models read the comparison.
    void runToolsReachBothRuns()
    {
        Run *run = Jol::instance()->run();
        for (QObject *tool : {static_cast<QObject *>(run->exportReport()), static_cast<QObject *>(run->leverage()),
                              static_cast<QObject *>(run->comparison()), static_cast<QObject *>(run->lapFinder()),
                              static_cast<QObject *>(run->exportRun()), static_cast<QObject *>(run->mapCharacteristics())}) {
            QVERIFY(tool);
            QCOMPARE(tool->parent(), run);
        }
        for (RunData *data : {run->mainData(), run->comparData()}) {
            QCOMPARE(data->leverageCurve(), static_cast<const LeverageCurve *>(run->leverage()));
            QVERIFY(data->model());
            QCOMPARE(data->table(), static_cast<const RunTable *>(data->model()));
            QCOMPARE(data->model()->comparison(), static_cast<const ComparisonSeries *>(run->comparison()));
        }
    }

    void nameIsEmptyBeforeAnyRun()
    {
        QVERIFY(!Jol::instance()->run()->mainData()->isOpen());
        QCOMPARE(Jol::instance()->run()->name(), QString());
    }

    void openWithoutOpenRunDoesNotClose()
    {
        RunData *main = Jol::instance()->run()->mainData();
        QSignalSpy zeros(main->suspensionData(), &SuspensionData::manualSusp1MinChanged);
        QueuedSpy stopped(main->controller(), &RunController::stoppedLoading);
        const QUrl url = QUrl::fromLocalFile(QStringLiteral("/tmp/a b/#x.jol"));
        Jol::instance()->openRun(url);
        QTRY_COMPARE(stopped.count(), 1);
        QCOMPARE(zeros.count(), 0);
        QCOMPARE(main->runPath(), url);
        QCOMPARE(main->localRunPath(), QStringLiteral("/tmp/a b/#x.jol"));
    }

    void openWhileOpenClosesFirst()
    {
        RunData *main = Jol::instance()->run()->mainData();
        main->setIsOpen(true);
        QSignalSpy zeros1(main->suspensionData(), &SuspensionData::manualSusp1MinChanged);
        QSignalSpy zeros2(main->suspensionData(), &SuspensionData::manualSusp2MinChanged);
        QueuedSpy started(main->controller(), &RunController::startLoadingFile);
        QueuedSpy stopped(main->controller(), &RunController::stoppedLoading);
        QTest::ignoreMessage(QtDebugMsg, "LAP FINDER >>>>>> Clearing data.");
        Jol::instance()->openRun(QUrl::fromLocalFile(QStringLiteral("/tmp/second.jol")));
        // The close happens synchronously, before the read task can start.
        QCOMPARE(zeros1.count(), 1);
        QCOMPARE(zeros2.count(), 1);
        QCOMPARE(main->suspensionData()->manualZeroIndex(0), -1);
        QTRY_COMPARE(stopped.count(), 1);
        QCOMPARE(started.count(), 1);
    }

    void runNameStopsAtFirstDot_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("name");
        QTest::newRow("blank") << "/runs/Enduro 3.jol" << "Enduro 3";
        QTest::newRow("dots") << "/runs/run.2024.jol" << "run";
    }
    void runNameStopsAtFirstDot()
    {
        QFETCH(QString, file);
        QFETCH(QString, name);
        Run *run = Jol::instance()->run();
        run->mainData()->setRunPath(QUrl::fromLocalFile(file));
        run->mainData()->setIsOpen(true);
        QSignalSpy nameChanged(run, &Run::nameChanged);
        run->mainData()->summary()->onCalculationsFinished();
        QCOMPARE(nameChanged.count(), 1);
        QCOMPARE(run->name(), name);
    }
};

QTEST_MAIN(TestJol)
#include "tst_jol.moc"
