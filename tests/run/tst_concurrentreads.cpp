/*
 * Writes generated run files, loads one as the main run and another as the comparison run, and
 * checks that neither load changes the other's data. The main run goes through Jol::openRun, the
 * comparison run is read through its own controller. Samples are checked by generating them again
 * from the same RunSpec and comparing them with the controller's channels. One test lets the two
 * reads overlap, with the main read held at its missing-notes question where the row asks for it.
 * The other loads them one after the other and checks mode, suspension count and what the UI logic
 * reports.
 */
#include "app/jol.h"
#include "jolgen/jolgen.h"
#include "runfile/notes.h"
#include "run/run.h"
#include "runfile/runcontroller.h"
#include "core/cppuilogic.h"
#include "run/rundata.h"
#include "runfile/runheader.h"
#include "runfile/runinformations.h"
#include "channels/suspensiondata.h"
#include "support/appfixture.h"
#include "support/readends.h"
#include "support/queuedspy.h"

#include <QTemporaryDir>
#include <QThreadPool>
#include <QtTest>

using namespace jolgen;
using C = RunController;

namespace {
// Store channel of a generated record field, for the fields every kind stores unchanged.
int storeChannel(const QString &field)
{
    static const QHash<QString, int> map{
        {"time", C::Time},           {"accX", C::AccX},           {"accY", C::AccY},
        {"accZ", C::AccZ},           {"gyroX", C::GyroX},         {"gyroY", C::GyroY},
        {"gyroZ", C::GyroZ},         {"latitude", C::Latitude},   {"longitude", C::Longitude},
        {"altitude", C::Altitude},   {"gpsSpeed", C::GpsSpeed},   {"wheelSpeed", C::Speed1},
        {"trigger", C::ExternalTrigger}, {"heartRate", C::HeartRate}, {"power", C::CyclingPower},
        {"cadence", C::Cadence}};
    // CH1 maps to RawCh1 itself and CH3 to RawCh1 + 2, so the raw channels have to be numbered
    // without gaps.
    if (field.startsWith(QLatin1String("CH")))
        return C::RawCh1 + field.midRef(2).toInt() - 1;
    // -1 marks a field without a directly comparable channel; compareWithGenerator skips it.
    return map.value(field, -1);
}
} // namespace

// The main run loading on the pool while the comparison run is read on the GUI thread
// (invokeRead): both end with their own data, neither waits for the other.
class TestConcurrentReads : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QVariantMap m_question; // the main run's last missing-notes question

    // Looked up on each call, so no pointer is held before initApp() or after releaseApp().
    RunData *mainData() const { return Jol::instance()->run()->mainData(); }
    RunData *comparData() const { return Jol::instance()->run()->comparData(); }

    // Every stored field of the generated run against what the controller holds.
    void compareWithGenerator(const RunController *controller, const RunSpec &spec, const char *run)
    {
        // Generates the samples again, so the spec must be the one the file was written from, seed
        // and sample count included.
        SampleSource source(spec);
        const int fields = source.fields().size();
        QVector<QVector<double>> expected(fields);
        while (source.next()) {
            for (int k = 0; k < fields; ++k)
                expected[k].append(source.value(k));
        }
        for (int k = 0; k < fields; ++k) {
            const QString name = source.fields().at(k).name;
            const int channel = storeChannel(name);
            if (channel < 0)
                continue;
            QVector<double> want = expected.at(k);
            // The generator counts in milliseconds, the controller holds seconds from the first
            // sample: 5000 and 5010 become 0 and 0.01.
            if (channel == C::Time) {
                const double t0 = want.value(0) / 1000.0;
                for (double &t : want)
                    t = t / 1000.0 - t0;
            }
            const QVector<double> got = controller->channel(channel).toVector();
            // The sizes must match before the loop below, which reads both vectors with the same
            // index. A failure here leaves only this helper; the calling test goes on but is
            // recorded as failed.
            QVERIFY2(got.size() == want.size(), qPrintable(QStringLiteral("%1 run, %2: %3 values, expected %4")
                                                                .arg(run, name).arg(got.size()).arg(want.size())));
            for (int i = 0; i < want.size(); ++i) {
                // qFuzzyCompare is of no use when one side is 0, so both values are shifted by 1.
                if (!qFuzzyCompare(got.at(i) + 1.0, want.at(i) + 1.0))
                    QFAIL(qPrintable(QStringLiteral("%1 run, %2, sample %3: %4, expected %5")
                                         .arg(run, name).arg(i).arg(got.at(i)).arg(want.at(i))));
            }
        }
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        TestApp::initApp();
        // Listens to the main run's notes only. The slot belongs to this object, so a question
        // raised on a pool thread arrives on the GUI thread when its events are processed.
        connect(mainData()->notes(), &Notes::triggerMissingNotes, this,
                [this](const QVariantMap &missing) { m_question = missing; });
    }
    void cleanupTestCase() { TestApp::releaseApp(); }

    void mainAndComparison_data()
    {
        QTest::addColumn<QString>("mainKind");
        QTest::addColumn<int>("mainDamage");
        QTest::addColumn<QString>("comparKind");
        QTest::addColumn<int>("comparDamage");
        QTest::addColumn<bool>("mainAsks"); // the main read waits for the missing-notes answer
        // The damage values travel as int because the columns are declared as int; the test casts
        // them back. A row has mainAsks set exactly where the main run is written with
        // ZeroTravels.
        const int none = int(Damage::None);
        const int zero = int(Damage::ZeroTravels);
        // The main read holds its pool thread until the question that needs the GUI thread is
        // answered; the comparison read runs meanwhile and asks nothing.
        QTest::newRow("main waits for its notes question") << "v3-mtb" << zero << "pro8" << none << true;
        QTest::newRow("both read at once") << "pro8" << none << "chr-v11" << none << false;
        // The comparison run lacks notes too: nobody can answer it, it loads as it is.
        QTest::newRow("comparison with missing notes") << "chr-v11" << none << "v3-mtb" << zero << false;
        QTest::newRow("both ask for notes") << "v2-mtb" << zero << "v3-fenna" << zero << true;
    }
    void mainAndComparison()
    {
        QFETCH(QString, mainKind);
        QFETCH(int, mainDamage);
        QFETCH(QString, comparKind);
        QFETCH(int, comparDamage);
        QFETCH(bool, mainAsks);

        RunSpec mainSpec = preset(mainKind);
        // Length and seed differ between the two runs, so samples that ended up in the wrong
        // controller cannot pass the comparison.
        mainSpec.samples = 6000;
        mainSpec.signal = Signal::Ride;
        mainSpec.damage = Damage(mainDamage);
        RunSpec comparSpec = preset(comparKind);
        comparSpec.samples = 3000;
        comparSpec.signal = Signal::Ride;
        comparSpec.runSeed = 2;
        comparSpec.damage = Damage(comparDamage);
        // The row name becomes part of the file names, which keeps the rows apart in the shared
        // directory.
        const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-'));
        const QString mainPath = writeFixture(m_dir.path(), QStringLiteral("main-") + tag, mainSpec);
        const QString comparPath = writeFixture(m_dir.path(), QStringLiteral("compar-") + tag, comparSpec);
        QVERIFY(!mainPath.isEmpty() && !comparPath.isEmpty());

        RunController *mainController = mainData()->controller();
        RunController *comparController = comparData()->controller();
        // The spies have to exist before either read starts, or an early signal would be missed.
        QueuedSpy mainFinished(mainController, &RunController::allCalculationsFinished);
        QueuedSpy mainStopped(mainController, &RunController::stoppedLoading);
        QueuedSpy comparFinished(comparController, &RunController::allCalculationsFinished);
        QueuedSpy comparStopped(comparController, &RunController::stoppedLoading);
        // A question left from the previous row would end the wait below at once, before the main
        // read has asked.
        m_question.clear();
        // The message is announced before the read that logs it, and the test fails if it does not
        // come.
        if (comparDamage == int(Damage::ZeroTravels))
            QTest::ignoreMessage(QtInfoMsg, "Missing notes cannot be asked for during this read");

        Jol::instance()->openRun(QUrl::fromLocalFile(mainPath));
        // Waits with a running event loop, which the question needs to be delivered. From here on
        // the main read is held at a known point.
        if (mainAsks)
            QTRY_VERIFY_WITH_TIMEOUT(!m_question.isEmpty(), 60000);
        // The comparison read ends while the main read may still wait for its answer.
        QVERIFY(readComparisonRun(comparController, comparPath));
        if (mainAsks) {
            // The main read is still waiting for its answer.
            QCoreApplication::processEvents();
            QCOMPARE(mainFinished.count(), 0);
            // The answer keeps the keys of the question and gives each the value 150.0, so no
            // requested note is left open.
            QVariantMap answer = m_question;
            for (auto it = answer.begin(); it != answer.end(); ++it)
                it.value() = 150.0;
            Q_EMIT mainData()->notes()->missingNotesFilled(answer);
        }
        QTRY_COMPARE_WITH_TIMEOUT(mainFinished.count(), 1, 120000);
        QTRY_COMPARE_WITH_TIMEOUT(comparFinished.count(), 1, 120000);
        // The finished signal may arrive while a pool thread is still winding down. The data is
        // compared once the pool is idle.
        QTRY_COMPARE_WITH_TIMEOUT(QThreadPool::globalInstance()->activeThreadCount(), 0, 60000);
        // Both reads have to end by finishing; a stopped load would leave the checks below with
        // partial data.
        QCOMPARE(mainStopped.count(), 0);
        QCOMPARE(comparStopped.count(), 0);
        QVERIFY(mainData()->isOpen());
        QVERIFY(comparData()->isOpen());

        compareWithGenerator(mainController, mainSpec, "main");
        compareWithGenerator(comparController, comparSpec, "comparison");
        // Each run keeps its own device type, and so its own second layer.
        const auto deviceType = [](const RunSpec &spec) {
            // The expected type follows from the generation in the spec alone: Timing gives
            // Zuroza, the others Telemetry.
            return spec.generation == Generation::Timing ? int(RunInformations_NS::Zuroza)
                                                         : int(RunInformations_NS::Telemetry);
        };
        QCOMPARE(mainController->deviceType(), deviceType(mainSpec));
        QCOMPARE(comparController->deviceType(), deviceType(comparSpec));
        QCOMPARE(mainData()->runPath(), QUrl::fromLocalFile(mainPath));
        QCOMPARE(comparData()->runPath(), QUrl::fromLocalFile(comparPath));
        if (mainAsks) {
            // The answer reached the main run's notes, not the comparison run's.
            QCOMPARE(mainController->notesBlockComplete(), true);
            // The flag stays set after the answer: it says that notes were missing from the file,
            // while notesBlockComplete reports that they are now filled in.
            QVERIFY(mainData()->notes()->isMissingNotes());
        }
    }

    // Each run keeps its mode and suspension count; the UI logic shows the main run's, so a
    // car run compared with a bike run leaves the bike's two suspensions on screen, and the
    // car's calculations still run over its four.
    void perRunFacts_data()
    {
        QTest::addColumn<QString>("mainKind");
        QTest::addColumn<QString>("comparKind");
        QTest::addColumn<int>("mainMode");
        QTest::addColumn<int>("comparMode");
        QTest::addColumn<int>("mainCount");
        QTest::addColumn<int>("comparCount");
        QTest::addColumn<QString>("mainType");
        QTest::newRow("bike, car compared") << "v3-mtb" << "v3-car" << int(RunMode::Mtb) << int(RunMode::Car) << 2 << 4
                                            << "MTB";
        QTest::newRow("car, bike compared") << "v3-car" << "v3-mtb" << int(RunMode::Car) << int(RunMode::Mtb) << 4 << 2
                                            << "CAR";
    }
    void perRunFacts()
    {
        QFETCH(QString, mainKind);
        QFETCH(QString, comparKind);
        QFETCH(int, mainMode);
        QFETCH(int, comparMode);
        QFETCH(int, mainCount);
        QFETCH(int, comparCount);
        QFETCH(QString, mainType);

        RunSpec mainSpec = preset(mainKind);
        mainSpec.samples = 3000;
        mainSpec.signal = Signal::Ride;
        RunSpec comparSpec = preset(comparKind);
        comparSpec.samples = 3000;
        comparSpec.signal = Signal::Ride;
        comparSpec.runSeed = 3;
        const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-'));
        const QString mainPath = writeFixture(m_dir.path(), QStringLiteral("facts-main-") + tag, mainSpec);
        const QString comparPath = writeFixture(m_dir.path(), QStringLiteral("facts-compar-") + tag, comparSpec);
        QVERIFY(!mainPath.isEmpty() && !comparPath.isEmpty());

        RunController *mainController = mainData()->controller();
        RunController *comparController = comparData()->controller();
        QueuedSpy mainFinished(mainController, &RunController::allCalculationsFinished);
        QueuedSpy comparFinished(comparController, &RunController::allCalculationsFinished);
        Jol::instance()->openRun(QUrl::fromLocalFile(mainPath));
        // Unlike in the test above, the main run loads completely first. What the UI logic shows
        // afterwards is the reference for the checks after the second read.
        QTRY_COMPARE_WITH_TIMEOUT(mainFinished.count(), 1, 120000);
        QTRY_COMPARE_WITH_TIMEOUT(QThreadPool::globalInstance()->activeThreadCount(), 0, 60000);
        const CppUiLogic *ui = CppUiLogic::instance();
        QCOMPARE(ui->suspCount(), mainCount);
        const QString brakesBefore = ui->brakesType();

        // Created after the main load, whose own change of the count must not be recorded; a
        // signal from here on could only come with the comparison read.
        QSignalSpy countSignals(ui, &CppUiLogic::suspCountChanged);
        comparController->invokeRead(QUrl::fromLocalFile(comparPath));
        QTRY_COMPARE_WITH_TIMEOUT(comparFinished.count(), 1, 120000);
        QTRY_COMPARE_WITH_TIMEOUT(QThreadPool::globalInstance()->activeThreadCount(), 0, 60000);

        QCOMPARE(int(mainData()->header()->runMode()), mainMode);
        QCOMPARE(int(comparData()->header()->runMode()), comparMode);
        QCOMPARE(mainData()->header()->suspCount(), mainCount);
        QCOMPARE(comparData()->header()->suspCount(), comparCount);
        // What QML reads stays the main run's.
        QCOMPARE(ui->suspCount(), mainCount);
        QCOMPARE(countSignals.count(), 0);
        QCOMPARE(ui->runType(), mainType);
        QCOMPARE(ui->brakesType(), brakesBefore);
        QCOMPARE(mainData()->header()->facts().brakesType, brakesBefore);
        // The comparison run's calculations ran over its own suspensions.
        const auto &compared = comparData()->suspensionData()->travelPercent;
        // The index counts from 0, so with two suspensions entry 1 must hold data and entry 2 must
        // be empty. With four, entry 3 is the last and there is no further entry to look at, hence
        // the condition.
        QVERIFY(!compared[size_t(comparCount - 1)].isEmpty());
        if (comparCount < 4)
            QVERIFY(compared[size_t(comparCount)].isEmpty());
    }
};

QTEST_MAIN(TestConcurrentReads)
#include "tst_concurrentreads.moc"
