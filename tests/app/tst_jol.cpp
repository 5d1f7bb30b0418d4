/*
 * Drives the application's root object through its C++ and QML faces: who owns what, how opening a
 * run replaces the one on screen, and when a comparison run is accepted. The tests share one Jol
 * instance, and QtTest runs them in the order they are declared, so state left by one is seen by
 * the next; the test of the empty name relies on running before a run is opened. Loading is
 * asynchronous: a test makes its spies, starts the load, waits in the event loop for the ending
 * signal and then for isLoading() to drop before it compares.
 */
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
#include "charts/rundatamodel.h"
#include "export/exportreport.h"
#include "export/exportrun.h"
#include "statistics/summary.h"
#include "analysis/comparison.h"
#include "analysis/leverage.h"
#include "analysis/mapcharacteristics.h"
#include "analysis/lapfinder.h"
#include "update/jolupdater.h"
#include "core/userprompts.h"
#include "statistics/summarydatamanager.h"
#include "support/mainrun.h"
#include "jolgen/jolgen.h"

#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Answers every yes/no question the same way and keeps, with each question, what the
// snapshot function gave when it was asked; messages are accepted, anything else refused.
class AnsweringPrompts final : public UserPrompts
{
public:
    // Installing hands back the prompts that were in place, which the destructor needs. Members
    // are initialised in declaration order, so the answer and the snapshot function are set before
    // the object can be asked.
    AnsweringPrompts(bool answer, std::function<QStringList()> snapshot)
        : m_answer(answer), m_snapshot(std::move(snapshot)), m_previous(UserPrompts::install(this))
    {
    }
    // Puts the earlier prompts back, so an instance on the stack answers for its own scope and
    // nested ones must end in reverse order.
    ~AnsweringPrompts() override { UserPrompts::install(m_previous); }
    QString askSavePath(const FileRequest &) override { return QString(); }
    QString askOpenPath(const FileRequest &) override { return QString(); }
    // The snapshot is taken before the answer is returned, so it shows the state while the caller
    // still waits. A second question would overwrite the snapshot but add to the list of
    // questions.
    bool ask(const Message &question) override
    {
        questions << question.text;
        shownWhenAsked = m_snapshot();
        return m_answer;
    }
    void tell(const Message &) override {}

    QStringList questions;
    QStringList shownWhenAsked;

private:
    bool m_answer;
    // Runs inside ask(), so whatever it captures by reference must outlive this object.
    std::function<QStringList()> m_snapshot;
    UserPrompts *m_previous;
};
} // namespace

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

    // The object C++ reaches through instance() and the one QML reaches as Jol must be the same,
    // or the interface would show another run than the one the code loads.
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

        // The component uses the application's own engine, since another engine could resolve the
        // singleton on its own account.
        QQmlComponent component(App::qmlEngine.data());
        component.setData("import QtQml 2.15\nimport JolTypes 1.0\n"
                          "QtObject { property var root: Jol; property var main: Jol.run.mainData;"
                          " property var model: Jol.run.mainData.model }",
                          QUrl());
        // create() returns null when the text does not compile or the import is not registered,
        // and errorString() then says why. The scoped pointer deletes the created object, which
        // C++ owns, ahead of the component.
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
        // The casts give the braced list a single element type, without which the loop cannot
        // deduce it.
        for (QObject *tool : {static_cast<QObject *>(run->exportReport()), static_cast<QObject *>(run->leverage()),
                              static_cast<QObject *>(run->comparison()), static_cast<QObject *>(run->lapFinder()),
                              static_cast<QObject *>(run->exportRun()), static_cast<QObject *>(run->mapCharacteristics())}) {
            QVERIFY(tool);
            QCOMPARE(tool->parent(), run);
        }
        for (RunData *data : {run->mainData(), run->comparData()}) {
            // Both sides are compared as pointers to the interface: with multiple inheritance the
            // interface part can lie at another address than the whole object, and the cast
            // adjusts for that.
            QCOMPARE(data->leverageCurve(), static_cast<const LeverageCurve *>(run->leverage()));
            QVERIFY(data->model());
            QCOMPARE(data->table(), static_cast<const RunTable *>(data->model()));
            QCOMPARE(data->model()->comparison(), static_cast<const ComparisonSeries *>(run->comparison()));
        }
    }

    // Holds only while no earlier test has opened the main run, as the later ones do through
    // setIsOpen(true).
    void nameIsEmptyBeforeAnyRun()
    {
        QVERIFY(!Jol::instance()->run()->mainData()->isOpen());
        QCOMPARE(Jol::instance()->run()->name(), QString());
    }

    void openWithoutOpenRunDoesNotClose()
    {
        RunData *main = Jol::instance()->run()->mainData();
        // A change of the manual zero is the sign that a run was closed, so a count of zero shows
        // that no closing took place.
        QSignalSpy zeros(main->suspensionData(), &SuspensionData::manualSusp1MinChanged);
        QueuedSpy stopped(main->controller(), &RunController::stoppedLoading);
        // The blank and the # must survive the way to a URL and back. In a URL parsed from text
        // the # would start a fragment and cut the path; fromLocalFile() encodes it.
        const QUrl url = QUrl::fromLocalFile(QStringLiteral("/tmp/a b/#x.jol"));
        Jol::instance()->openRun(url);
        QTRY_COMPARE(stopped.count(), 1);
        QCOMPARE(zeros.count(), 0);
        // No run was on screen: the address of the file that could not be read goes too.
        QCOMPARE(main->runPath(), QUrl());
        QTRY_VERIFY(!main->isLoading());
        main->setRunPath(url);
        QCOMPARE(main->localRunPath(), QStringLiteral("/tmp/a b/#x.jol"));
        // Leaves no address behind for the tests that follow.
        main->setRunPath(QUrl());
    }

    // The run on screen closes (its laps and manual zeros go) once the new file is read
    // whole; a read that shows no file leaves it open as it was, under its own address.
    void openClosesTheRunOnceTheNewFileIsRead_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("closes");
        QTest::newRow("missing file") << "missing.jol" << false;
        QTest::newRow("empty file") << "empty.jol" << false;
        QTest::newRow("random bytes") << "random.jol" << false;
        QTest::newRow("refused suffix") << "other.hvr" << false;
        QTest::newRow("generated run") << "generated.jol" << true;
    }
    void openClosesTheRunOnceTheNewFileIsRead()
    {
        QFETCH(QString, file);
        QFETCH(bool, closes);
        // Static, so the rows share one folder, which is removed when the process ends.
        static QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString path = folder.filePath(file);
        if (file == QLatin1String("generated.jol")) {
            jolgen::RunSpec spec = jolgen::preset(QStringLiteral("v3-mtb"));
            spec.samples = 500;
            // writeFixture() returns the path it wrote, which must be the one built from the row's
            // file name.
            QCOMPARE(jolgen::writeFixture(folder.path(), QStringLiteral("generated"), spec), path);
        } else if (file != QLatin1String("missing.jol")) {
            // The empty file and the one with the refused suffix are created here with no content;
            // leaving this block closes the file before the load starts.
            QFile out(path);
            QVERIFY(out.open(QIODevice::WriteOnly));
            if (file == QLatin1String("random.jol")) {
                QByteArray bytes(4096, '\0');
                // A fixed formula gives the same bytes in each run: 13 first, then (7919 + 13) %
                // 251 = 151.
                for (int i = 0; i < bytes.size(); ++i)
                    bytes[i] = char((i * 7919 + 13) % 251);
                out.write(bytes);
            }
        }
        RunData *main = Jol::instance()->run()->mainData();
        // Marks a run as open without loading one. The address shown.jol is just a value to find
        // again afterwards.
        main->setIsOpen(true);
        const QUrl shown = QUrl::fromLocalFile(QStringLiteral("/tmp/shown.jol"));
        main->setRunPath(shown);
        QSignalSpy zeros1(main->suspensionData(), &SuspensionData::manualSusp1MinChanged);
        QSignalSpy zeros2(main->suspensionData(), &SuspensionData::manualSusp2MinChanged);
        QSignalSpy laps(Jol::instance()->run()->lapFinder(), &LapFinder::lapsChanged);
        QueuedSpy stopped(main->controller(), &RunController::stoppedLoading);
        QueuedSpy finished(main->controller(), &RunController::allCalculationsFinished);
        // ignoreMessage() also fails the test when the message does not come, so this line proves
        // the laps were cleared too.
        if (closes)
            QTest::ignoreMessage(QtDebugMsg, "LAP FINDER >>>>>> Clearing data.");
        Jol::instance()->openRun(QUrl::fromLocalFile(path));
        QVERIFY(main->isLoading());
        // Nothing closes before the file is read.
        QCOMPARE(zeros1.count() + zeros2.count() + laps.count(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(!main->isLoading(), 60000);
        if (closes) {
            // Exactly one end of calculations, so the file was neither loaded twice nor finished
            // early.
            QCOMPARE(finished.count(), 1);
            QVERIFY(zeros1.count() >= 1);
            QVERIFY(zeros2.count() >= 1);
            QCOMPARE(laps.count(), 1);
            QCOMPARE(main->runPath(), QUrl::fromLocalFile(path));
            return;
        }
        // A refused suffix ends the load without stoppedLoading; the other unreadable files give
        // the signal once.
        QCOMPARE(stopped.count(), file.endsWith(QLatin1String(".hvr")) ? 0 : 1);
        QCOMPARE(zeros1.count() + zeros2.count() + laps.count(), 0);
        QCOMPARE(main->runPath(), shown);
    }

    // A comparison run whose track overlaps the main run's by less than 90 %: the question is
    // asked before anything of the file reaches the comparison run, "No" leaves the comparison
    // run as it was (no calculation of the file runs), "Yes" takes it.
    void comparisonOfLittleOverlapWaitsForYes_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::newRow("No") << false;
        QTest::newRow("Yes") << true;
    }
    void comparisonOfLittleOverlapWaitsForYes()
    {
        QFETCH(bool, answer);
        static QTemporaryDir folder;
        QVERIFY(folder.isValid());
        // Two rides with the same track seed follow one track and differ by their run seed.
        // "other" has track seed 3 against 1 for "main", which brings the overlap under the limit.
        const auto ride = [](const QString &name, quint32 trackSeed, quint32 runSeed) {
            jolgen::RunSpec spec = jolgen::bikeRide(20.0 / 60.0, 1000);
            spec.trackLengthM = 1000;
            spec.trackSeed = trackSeed;
            spec.runSeed = runSeed;
            return jolgen::writeFixture(folder.path(), name, spec);
        };
        Run *run = Jol::instance()->run();
        RunData *compar = run->comparData();
        // The pair is written and loaded by whichever row runs first. The "No" row leaves the pair
        // in place, so the "Yes" row can start from it without loading it again.
        if (!QFileInfo::exists(folder.filePath(QStringLiteral("pair.jol")))) {
            const QString main = ride(QStringLiteral("main"), 1, 1);
            const QString pair = ride(QStringLiteral("pair"), 1, 2);
            QVERIFY(!main.isEmpty() && !pair.isEmpty());
            QVERIFY(TestRun::openMain(main));
            QueuedSpy pairDone(compar->controller(), &RunController::allCalculationsFinished);
            run->comparison()->loadComparisonRun(QUrl::fromLocalFile(pair), QStringLiteral("JOL"), QStringLiteral("%1"));
            QVERIFY(QTest::qWaitFor([&] { return pairDone.count() == 1; }, 120000));
            QTRY_VERIFY(!compar->isLoading());
        }
        // Made after the pair has loaded, so its signals are not counted with those of the other
        // file.
        QueuedSpy finished(compar->controller(), &RunController::allCalculationsFinished);
        QueuedSpy stopped(compar->controller(), &RunController::stoppedLoading);
        // The row's name goes into the file name, giving "other No" and "other Yes", so the run
        // name checked at the end belongs to this row's file.
        const QString other = ride(QStringLiteral("other ") + QLatin1String(QTest::currentDataTag()), 3, 2);
        QVERIFY(!other.isEmpty());

        // What the comparison run on screen is: its file, name, samples and track.
        const auto shown = [compar] {
            return QStringList{compar->runPath().toString(), compar->summary()->summaryData()->runName(),
                               QString::number(compar->controller()->channel(RunController::Time).size()),
                               QString::number(compar->model()->gpsLatMin(), 'g', 17),
                               QString::number(compar->model()->gpsLonMax(), 'g', 17)};
        };
        // Seventeen significant digits identify a double exactly, so equal texts mean that the
        // track limits did not move at all.
        const QStringList before = shown();
        QCOMPARE(before.at(1), QStringLiteral("pair"));
        AnsweringPrompts prompts(answer, [&] { return shown(); });
        run->comparison()->loadComparisonRun(QUrl::fromLocalFile(other), QStringLiteral("JOL"),
                                             QStringLiteral("overlap %1"));
        // The two answers end differently: "Yes" runs the calculations to their end, "No" stops
        // the load.
        QVERIFY(QTest::qWaitFor([&] { return answer ? finished.count() == 1 : stopped.count() == 1; }, 120000));
        QTRY_VERIFY(!compar->isLoading());
        QCOMPARE(prompts.questions.size(), 1);
        QVERIFY(prompts.questions.first().startsWith(QStringLiteral("overlap ")));
        // "overlap " is eight characters long, so the rest is the percentage put in for %1:
        // "overlap 12" would give 12.
        QVERIFY(prompts.questions.first().mid(8).toInt() < 90);
        // While the question was open the comparison run was the one before.
        QCOMPARE(prompts.shownWhenAsked, before);
        if (!answer) {
            QCOMPARE(shown(), before);
            QCOMPARE(finished.count(), 0);
            return;
        }
        QCOMPARE(compar->runPath(), QUrl::fromLocalFile(other));
        QCOMPARE(compar->summary()->summaryData()->runName(), QStringLiteral("other Yes"));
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
        // Called directly, as at the end of the calculations, so the name can be checked without
        // reading a file.
        run->mainData()->summary()->onCalculationsFinished();
        // The two rows give different names, so each one is a real change and must be signalled
        // once.
        QCOMPARE(nameChanged.count(), 1);
        QCOMPARE(run->name(), name);
    }
};

QTEST_MAIN(TestJol)
#include "tst_jol.moc"
