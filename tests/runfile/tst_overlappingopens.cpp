#include "core/filenames.h"
#include "channels/accelerometerdata.h"
#include "channels/brakesdata.h"
#include "channels/pressuredata.h"
#include "core/chartsvisibmgr.h"
#include "core/cppuilogic.h"
#include "charts/rundatamodel.h"
#include "core/datafields.h"
#include "core/featuresmanager.h"
#include "app/jol.h"
#include "jolgen/jolgen.h"
#include "runfile/fileheaders.h"
#include "runfile/headerdatamanager.h"
#include "runfile/notes.h"
#include "runfile/notesdatamanager.h"
#include "run/run.h"
#include "runfile/runcontroller.h"
#include "run/rundata.h"
#include "runfile/runheader.h"
#include "runfile/runinformations.h"
#include "runfile/runmode_open.h"
#include "runfile/runmodebase.h"
#include "runfile/suspwheelsectiondata.h"
#include "support/appfixture.h"
#include "support/mainrun.h"
#include "support/queuedspy.h"
#include "support/readends.h"
#include "support/refusedwrites.h"
#include "support/scriptedprompts.h"
#include "support/waituntil.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QMutex>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QtConcurrent>
#include <QtTest>

#include <atomic>
#include <memory>

using namespace jolgen;
using C = RunController;

namespace {
// What the interface shows of the run on screen: header, flags and notes.
struct ShownRun
{
    int fwVersion = 0;
    QString jolMode, samplingMode, product, customer;
    QUrl runPath;
    int samples = 0;
    int brakeCount = 0;
    bool suspensionPresent = false;
    QString riderName;
    double fork = 0;
    QList<bool> charts;
    int suspCount = 0;
    QString productName, customRunType;
    int deviceType = 0;
    QJsonObject views;

    static ShownRun of(RunData *data)
    {
        ShownRun s;
        const RunController *c = data->controller();
        const HeaderDataManager *h = data->header()->headerData();
        s.fwVersion = c->fwVersion_E();
        s.jolMode = h->jolMode();
        s.samplingMode = h->samplingMode();
        s.product = h->primaryProductName();
        s.customer = h->secondaryProductName();
        s.runPath = data->runPath();
        s.samples = c->channel(C::Time).size();
        s.brakeCount = c->count(C::BrakeCount);
        s.suspensionPresent = c->isPresent(C::PresentSusp1);
        s.riderName = data->notes()->notesData()->riderName();
        s.fork = data->notes()->notesData()->section(0)->suspTravel();
        for (int f = 0; f < ChartsVisibMgr::FlagCount; ++f)
            s.charts << ChartsVisibMgr::instance()->flag(ChartsVisibMgr::Flag(f));
        const CppUiLogic *ui = CppUiLogic::instance();
        s.suspCount = ui->suspCount();
        s.productName = ui->productName();
        s.customRunType = ui->customRunType();
        s.deviceType = ui->deviceType();
        s.views = FeaturesManager::instance()->views();
        return s;
    }
};

// Names the CSV file of an open-mode run and, just before the answer, opens another run, as a
// user may do while the conversion runs; other prompts are declined and messages counted.
class OpenWhileConverting final : public UserPrompts
{
public:
    OpenWhileConverting(QString csv, QUrl next) : m_csv(std::move(csv)), m_next(std::move(next)), m_previous(install(this)) {}
    ~OpenWhileConverting() override { install(m_previous); }

    QString askSavePath(const FileRequest &) override
    {
        QMetaObject::invokeMethod(
            Jol::instance(), [this] { Jol::instance()->openRun(m_next); }, Qt::BlockingQueuedConnection);
        return m_csv;
    }
    QString askOpenPath(const FileRequest &) override { return QString(); }
    bool ask(const Message &) override { return false; }
    void tell(const Message &message) override
    {
        QMutexLocker lock(&m_mutex);
        m_texts << message.text;
        ++told;
    }
    QStringList texts() const
    {
        QMutexLocker lock(&m_mutex);
        return m_texts;
    }

    std::atomic<int> told{0};

private:
    QString m_csv;
    QUrl m_next;
    UserPrompts *m_previous;
    mutable QMutex m_mutex;
    QStringList m_texts;
};

// Counts every change signal of the objects it watches, by name, on the GUI thread.
class ChangeCounter : public QObject
{
    Q_OBJECT
public:
    void watch(QObject *object)
    {
        const QMetaObject *meta = object->metaObject();
        const QMetaMethod hit = staticMetaObject.method(staticMetaObject.indexOfSlot("hit()"));
        for (int i = QObject::staticMetaObject.methodCount(); i < meta->methodCount(); ++i) {
            const QMetaMethod method = meta->method(i);
            if (method.methodType() == QMetaMethod::Signal)
                connect(object, method, this, hit, Qt::QueuedConnection);
        }
    }
    QStringList changes;

public Q_SLOTS:
    void hit()
    {
        changes << QString::fromLatin1(sender()->metaObject()->className()) + QLatin1String("::")
                       + QString::fromLatin1(sender()->metaObject()->method(senderSignalIndex()).name());
    }
};
} // namespace

// Opens that overlap a running read, completions of replaced loads, reads that fail while a
// run is on screen, and what a read keeps of the run's own time base.
class TestOverlappingOpens : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QList<QVariantMap> m_questions; // missing-notes questions of the main run, in order
    int m_inputs = 0; // failing inputs written, so that each has a file of its own

    RunData *mainData() const { return Jol::instance()->run()->mainData(); }
    RunData *comparData() const { return Jol::instance()->run()->comparData(); }

    QString fixture(const QString &name, RunSpec spec)
    {
        const QString path = writeFixture(m_dir.path(), name, spec);
        return path;
    }

    // The file of a failing read of the row's shape: random bytes, a missing file, an unknown
    // unit model, a suffix not accepted, or a car run whose notes question gets asked (and
    // cancelled where the row says so). The car differs from the run on screen in run mode,
    // suspension count, product, chart flags and rider, so that anything it wrote would show.
    QString failingInput(const QString &shape)
    {
        if (shape == QLatin1String("random")) {
            const QString path = m_dir.filePath(QStringLiteral("random-%1.jol").arg(++m_inputs));
            return TestRun::writeRandomBytes(path) ? path : QString();
        }
        if (shape == QLatin1String("missing"))
            return m_dir.filePath(QStringLiteral("absent.jol"));
        if (shape == QLatin1String("empty")) {
            const QString path = m_dir.filePath(QStringLiteral("empty-%1.jol").arg(++m_inputs));
            QFile file(path);
            return file.open(QIODevice::WriteOnly) ? path : QString();
        }
        if (shape == QLatin1String("folder")) {
            const QString path = m_dir.filePath(QStringLiteral("folder-%1.jol").arg(++m_inputs));
            return QDir().mkpath(path) ? path : QString();
        }
        if (shape == QLatin1String("cut-header") || shape == QLatin1String("hvr")
            || shape == QLatin1String("no-permission")) {
            RunSpec whole = preset(QStringLiteral("v3-mtb"));
            whole.samples = 500;
            const QString source = fixture(QStringLiteral("whole-") + shape + QString::number(++m_inputs), whole);
            QFile in(source);
            if (!in.open(QIODevice::ReadOnly))
                return QString();
            const QByteArray bytes = shape == QLatin1String("cut-header") ? in.read(100) : in.readAll();
            const QString path = m_dir.filePath(
                QStringLiteral("%1-%2.%3").arg(shape).arg(m_inputs).arg(shape == QLatin1String("hvr") ? "hvr" : "jol"));
            QFile out(path);
            if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
                return QString();
            out.close();
            if (shape == QLatin1String("no-permission"))
                out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            return path;
        }
        RunSpec spec = preset(QStringLiteral("v2-car"));
        spec.samples = 500;
        spec.notes.riderName = QStringLiteral("Other Rider");
        if (shape == QLatin1String("unknown-model")) {
            spec = preset(QStringLiteral("v3-mtb"));
            spec.samples = 500;
            spec.damage = Damage::UnknownModel;
        } else if (shape == QLatin1String("suffix")) {
            spec.damage = Damage::SuffixUnknown;
        } else {
            spec.damage = Damage::ZeroTravels;
        }
        return fixture(QStringLiteral("failing-") + shape + QString::number(++m_inputs), spec);
    }

    static void answer(Notes *notes, const QVariantMap &question, double value)
    {
        QVariantMap filled = question;
        for (auto it = filled.begin(); it != filled.end(); ++it)
            it.value() = value;
        Q_EMIT notes->missingNotesFilled(filled);
    }

    // Nothing of any load runs or waits to be delivered any more.
    static bool settle()
    {
        if (!waitUntil([] { return QThreadPool::globalInstance()->activeThreadCount() == 0; }, 120000))
            return false;
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        return QThreadPool::globalInstance()->activeThreadCount() == 0;
    }

    // Opens a run as the main run and waits until its pipeline has announced it.
    void openMain(const QString &path)
    {
        QueuedSpy finished(mainData()->controller(), &RunController::allCalculationsFinished);
        Jol::instance()->openRun(QUrl::fromLocalFile(path));
        QVERIFY(waitUntil([&] { return finished.count() == 1; }, 120000));
        QVERIFY(settle());
    }

    // Every chart column of the run, as the table gives it.
    static QVector<QVector<double>> columnsOf(RunData *data)
    {
        QVector<QVector<double>> columns;
        for (int col = 0; col < DataFields::LastField; ++col)
            columns << data->model()->columnSeries(col).toVector();
        return columns;
    }

    // What a failed read must leave of the run on screen: everything it shows, its address
    // aside (a read that got past the suffix check names its file until the page clears it).
    static void compareKept(const ShownRun &after, const ShownRun &before)
    {
        QCOMPARE(after.fwVersion, before.fwVersion);
        QCOMPARE(after.jolMode, before.jolMode);
        QCOMPARE(after.samplingMode, before.samplingMode);
        QCOMPARE(after.product, before.product);
        QCOMPARE(after.customer, before.customer);
        QCOMPARE(after.samples, before.samples);
        QCOMPARE(after.brakeCount, before.brakeCount);
        QCOMPARE(after.suspensionPresent, before.suspensionPresent);
        QCOMPARE(after.riderName, before.riderName);
        QCOMPARE(after.fork, before.fork);
        compareMirrored(after, before);
    }

    // What the shared singletons say of the run on screen.
    static void compareMirrored(const ShownRun &after, const ShownRun &before)
    {
        QCOMPARE(after.charts, before.charts);
        QCOMPARE(after.suspCount, before.suspCount);
        QCOMPARE(after.productName, before.productName);
        QCOMPARE(after.customRunType, before.customRunType);
        QCOMPARE(after.deviceType, before.deviceType);
        QVERIFY(after.views == before.views);
    }

    // Reads a run as the comparison run and waits for it and its pipeline.
    void readComparison(const QString &path)
    {
        QueuedSpy finished(comparData()->controller(), &RunController::allCalculationsFinished);
        comparData()->controller()->invokeRead(QUrl::fromLocalFile(path));
        QVERIFY(waitUntil([&] { return finished.count() == 1; }, 120000));
        QVERIFY(settle());
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        TestApp::initApp();
        connect(mainData()->notes(), &Notes::triggerMissingNotes, this,
                [this](const QVariantMap &missing) { m_questions << missing; });
    }
    void cleanupTestCase() { TestApp::releaseApp(); }

    // A second open while the first is read, waits for its notes answer or calculates: one
    // load ends announced, over the second file only, whatever the first was doing.
    void secondOpen_data()
    {
        QTest::addColumn<QString>("firstWhile");   // when the second open comes
        QTest::addColumn<bool>("secondAsks");      // the second file lacks its notes too
        QTest::addColumn<bool>("firstStops");      // the first read ends with stoppedLoading
        QTest::newRow("during the read") << "reading" << false << true;
        QTest::newRow("behind the notes question") << "asking" << false << true;
        QTest::newRow("both behind the notes question") << "asking" << true << true;
        QTest::newRow("during the calculations") << "calculating" << false << false;
    }
    void secondOpen()
    {
        QFETCH(QString, firstWhile);
        QFETCH(bool, secondAsks);
        QFETCH(bool, firstStops);
        const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-'));

        RunSpec big = preset(QStringLiteral("v3-mtb"));
        big.samples = firstWhile == QLatin1String("reading") ? 400000 : 20000;
        big.signal = Signal::Ride;
        if (firstWhile == QLatin1String("asking"))
            big.damage = Damage::ZeroTravels;
        RunSpec small = preset(QStringLiteral("v2-mtb"));
        small.samples = 1234;
        small.signal = Signal::Ride;
        small.runSeed = 3;
        if (secondAsks)
            small.damage = Damage::ZeroTravels;
        const QString first = fixture(QStringLiteral("first-") + tag, big);
        const QString second = fixture(QStringLiteral("second-") + tag, small);
        QVERIFY(!first.isEmpty() && !second.isEmpty());

        RunController *controller = mainData()->controller();
        QueuedSpy started(controller, &RunController::startLoadingFile);
        QueuedSpy loaded(controller, &RunController::fileLoaded);
        QueuedSpy stopped(controller, &RunController::stoppedLoading);
        QueuedSpy finished(controller, &RunController::allCalculationsFinished);
        QueuedSpy firstLayer(mainData(), &RunData::firstLayerCalcsFinished);
        m_questions.clear();

        // The first read is held in its data section until the second open is made: a read
        // that ended first would make this row another row's.
        const bool reading = firstWhile == QLatin1String("reading");
        QSemaphore reached;
        QSemaphore resume;
        std::atomic<int> sized{0};
        if (reading) {
            RunModeBase::setDataSectionSized([&] {
                if (sized++ == 0) {
                    reached.release();
                    resume.acquire();
                }
            });
        }
        Jol::instance()->openRun(QUrl::fromLocalFile(first));
        if (reading)
            QVERIFY(reached.tryAcquire(1, 60000) && waitUntil([&] { return started.count() == 1; }, 60000));
        else if (firstWhile == QLatin1String("asking"))
            QVERIFY(waitUntil([&] { return m_questions.size() == 1; }, 60000));
        else
            QVERIFY(waitUntil([&] { return loaded.count() == 1; }, 60000));

        Jol::instance()->openRun(QUrl::fromLocalFile(second));
        resume.release();
        if (firstWhile == QLatin1String("asking")) {
            // The pop-up still shows the first question: its answer reaches no read.
            answer(mainData()->notes(), m_questions.first(), 111.0);
        }
        if (secondAsks) {
            QVERIFY(waitUntil([&] { return m_questions.size() == 2; }, 60000));
            answer(mainData()->notes(), m_questions.last(), 150.0);
        }
        QVERIFY(waitUntil([&] { return finished.count() >= 1; }, 120000));
        RunModeBase::setDataSectionSized(nullptr);
        QVERIFY(settle());

        QCOMPARE(finished.count(), 1);
        QCOMPARE(stopped.count(), firstStops ? 1 : 0);
        QCOMPARE(m_questions.size(), (firstWhile == QLatin1String("asking") ? 1 : 0) + (secondAsks ? 1 : 0));
        QCOMPARE(mainData()->runPath(), QUrl::fromLocalFile(second));
        QCOMPARE(mainData()->firstLayerPending(), 0);
        QCOMPARE(mainData()->secondLayerPending(), 0);
        // Every channel the second file fills holds exactly its records.
        for (int ch = 0; ch < C::ChannelCount; ++ch) {
            const int n = controller->channel(ch).size();
            QVERIFY2(n == 0 || n == 1234, qPrintable(QStringLiteral("channel %1: %2 values").arg(ch).arg(n)));
        }
        QCOMPARE(controller->channel(C::Time).size(), 1234);
        QCOMPARE(controller->fwVersion_E(), int(RunInformations_NS::V2_X));
        QVERIFY(firstLayer.count() >= 1);
        if (secondAsks) {
            // The answer to the second question, not the withdrawn first one.
            QCOMPARE(mainData()->notes()->notesData()->section(0)->suspTravel(), 150.0);
        }
    }

    // An open-mode file opened while a read that replaces the run waits for its notes answer:
    // the conversion ends the second load, and the run on screen, whose series the first read
    // let go, is computed again and announced once, over the run's own store and notes.
    void openModeAfterReplacedRead()
    {
        RunSpec shownSpec = preset(QStringLiteral("v3-mtb"));
        shownSpec.samples = 1500;
        shownSpec.signal = Signal::Ride;
        openMain(fixture(QStringLiteral("shown-before-conversion"), shownSpec));
        const ShownRun before = ShownRun::of(mainData());
        const QVector<QVector<double>> columnsBefore = columnsOf(mainData());

        RunSpec asking = preset(QStringLiteral("v3-car"));
        asking.samples = 3000;
        asking.signal = Signal::Ride;
        asking.damage = Damage::ZeroTravels;
        asking.notes.riderName = QStringLiteral("Other Rider");
        RunSpec open = preset(QStringLiteral("open-v3"));
        open.samples = 200;
        const QString first = fixture(QStringLiteral("replacing-asking"), asking);
        const QString second = fixture(QStringLiteral("converted-meanwhile"), open);
        QVERIFY(!first.isEmpty() && second.endsWith(QLatin1String(".jolOpen")));

        ScriptedPrompts prompts;
        prompts.answerEverySavePath(m_dir.filePath(QStringLiteral("converted-meanwhile.csv")));
        prompts.acceptEveryTell();
        prompts.showEveryForm();
        RunController *controller = mainData()->controller();
        QueuedSpy started(controller, &RunController::startLoadingFile);
        QueuedSpy stopped(controller, &RunController::stoppedLoading);
        QueuedSpy finished(controller, &RunController::allCalculationsFinished);
        m_questions.clear();

        Jol::instance()->openRun(QUrl::fromLocalFile(first));
        QVERIFY(waitUntil([&] { return m_questions.size() == 1; }, 60000));
        Jol::instance()->openRun(QUrl::fromLocalFile(second));
        // The pop-up still shows the first question: its answer reaches no read.
        answer(mainData()->notes(), m_questions.first(), 111.0);
        QVERIFY(waitUntil([&] { return finished.count() >= 1 && !mainData()->isLoading(); }, 120000));
        QVERIFY(settle());

        // The first read stops, the conversion ends its load, the run before is announced once.
        QCOMPARE(started.count(), 2);
        QCOMPARE(stopped.count(), 2);
        QCOMPARE(finished.count(), 1);
        QCOMPARE(m_questions.size(), 1);
        QCOMPARE(mainData()->firstLayerPending(), 0);
        QCOMPARE(mainData()->secondLayerPending(), 0);
        QVERIFY(QFileInfo::exists(m_dir.filePath(QStringLiteral("converted-meanwhile.csv"))));
        // The run stays whole: its own data, and what the shared singletons say of it.
        const ShownRun after = ShownRun::of(mainData());
        QCOMPARE(after.runPath, before.runPath);
        QCOMPARE(after.fwVersion, before.fwVersion);
        QCOMPARE(after.jolMode, before.jolMode);
        QCOMPARE(after.samples, before.samples);
        QCOMPARE(after.riderName, before.riderName);
        QCOMPARE(after.fork, before.fork);
        // Its series, let go by the replaced read, are computed again whole: the converted
        // file's suspension count does not reach them.
        const QVector<QVector<double>> columnsAfter = columnsOf(mainData());
        QCOMPARE(columnsAfter.size(), columnsBefore.size());
        for (int k = 0; k < columnsBefore.size(); ++k)
            QVERIFY2(columnsAfter.at(k) == columnsBefore.at(k), qPrintable(QStringLiteral("column %1").arg(k)));
    }

    // A file cut short opens with the records it holds and says that it is incomplete, with
    // where it ends; its notes are cut, not missing values of a whole block, so nothing is
    // asked (a whole block without values still is: the "notes question cancelled" row below).
    void cutFileOpensAndSaysSo_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("where"); // "data": inside the data section, "notes": inside the notes block
        for (const QString &kind : {QStringLiteral("v3-mtb"), QStringLiteral("v2-mtb"), QStringLiteral("pro8"),
                                    QStringLiteral("v2-car"), QStringLiteral("calderun")}) {
            QTest::newRow(qPrintable(kind + QStringLiteral(" cut in its data"))) << kind << "data";
            QTest::newRow(qPrintable(kind + QStringLiteral(" cut in its notes"))) << kind << "notes";
        }
    }
    void cutFileOpensAndSaysSo()
    {
        QFETCH(QString, kind);
        QFETCH(QString, where);
        RunSpec spec = preset(kind);
        spec.samples = 3000;
        spec.signal = Signal::Ride;
        WriteResult written;
        const QString whole = writeFixture(m_dir.path(), QStringLiteral("whole-cut-") + kind + where, spec, &written);
        QVERIFY(!whole.isEmpty());
        QVERIFY(written.notesOffset > written.dataStart);
        const qint64 cut = where == QLatin1String("data") ? (written.dataStart + written.notesOffset) / 2
                                                           : written.notesOffset + 40;
        QFile in(whole);
        QVERIFY(in.open(QIODevice::ReadOnly));
        const QString path = m_dir.filePath(QStringLiteral("cut-%1-%2.%3").arg(kind, where, QFileInfo(whole).suffix()));
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        QCOMPARE(out.write(in.read(cut)), cut);
        out.close();

        ScriptedPrompts prompts;
        prompts.expectTell();
        QueuedSpy finished(mainData()->controller(), &RunController::allCalculationsFinished);
        Jol::instance()->openRun(QUrl::fromLocalFile(path));
        QVERIFY(waitUntil([&] { return finished.count() == 1; }, 60000));
        QVERIFY(settle());
        QVERIFY(prompts.allAnswered());
        const ScriptedPrompts::Asked told = prompts.asked().last();
        QCOMPARE(told.icon, UserPrompts::Icon::Warning);
        const QString expected =
            where == QLatin1String("data")
                ? QStringLiteral("The run file %1 is incomplete: it ends at byte %2, before its notes. Its records are "
                                 "shown as far as they go; its notes (rider, travels, sensor lengths, wheel sizes) are "
                                 "missing.")
                      .arg(QDir::toNativeSeparators(path))
                      .arg(cut)
                : QStringLiteral("The run file %1 is incomplete: it ends at byte %2, 40 bytes into its notes block of "
                                 "%3 bytes. Its records are shown whole; its notes are cut.")
                      .arg(QDir::toNativeSeparators(path))
                      .arg(cut)
                      .arg(kind.startsWith(QLatin1String("v2")) || kind == QLatin1String("calderun") ? NotesSizeV2
                                                                                                     : NotesSizeV3);
        QCOMPARE(told.text, expected);
        QVERIFY(mainData()->isOpen());
        QCOMPARE(mainData()->runPath(), QUrl::fromLocalFile(path));
        // The records up to the cut are there.
        QVERIFY(mainData()->controller()->channel(C::Time).size() > 0);
        // Notes that were not read whole are never written back.
        QVERIFY(!mainData()->controller()->notesBlockComplete());
    }

    // A read that is refused, cannot be read or is cancelled leaves the run on screen as it
    // was: header, flags, notes and what the shared singletons say of it.
    void failedReadKeepsRun_data()
    {
        QTest::addColumn<QString>("shape");
        QTest::addColumn<QString>("error"); // the message's code, empty: none
        QTest::addColumn<QString>("cause"); // what the message says of the file after its name
        const QString noRunFile = QStringLiteral("it is not a run file of any generation: its header names no unit "
                                                 "model and no run mode this program reads.");
        QTest::newRow("random bytes") << "random" << "ERR_001" << noRunFile;
        // An unknown model is no V3 header: it is read as the first generation, whose run mode
        // is then garbage.
        QTest::newRow("unknown unit model") << "unknown-model" << "ERR_001" << noRunFile;
        QTest::newRow("empty") << "empty" << "ERR_001" << "the file is empty.";
        QTest::newRow("cut in its header") << "cut-header" << "ERR_001"
                                           << "the file is cut at byte 100 of %1: it ends inside its header.";
        QTest::newRow("suffix not accepted") << "suffix" << "ERR_003" << "\"%1\" is a suffix this program does not "
                                                                         "open (it opens .jol, .jolOpen, .jolV, .chr).";
        QTest::newRow(".hvr") << "hvr" << "ERR_003"
                              << "\".hvr\" is a suffix this program does not open (it opens .jol, .jolOpen, .jolV, .chr).";
        QTest::newRow("a folder") << "folder" << "ERR_001" << "it cannot be read: %1.";
        QTest::newRow("file missing") << "missing" << "ERR_001" << "it cannot be read: %1.";
        QTest::newRow("no permission") << "no-permission" << "ERR_001" << "it cannot be read: %1.";
        QTest::newRow("notes question cancelled") << "cancel" << "" << "";
        // An open-mode file converted before: the run on screen stays whole through both.
        QTest::newRow("random bytes after a conversion") << "converted random" << "ERR_001" << noRunFile;
        QTest::newRow("empty after a conversion") << "converted empty" << "ERR_001" << "the file is empty.";
    }
    void failedReadKeepsRun()
    {
        QFETCH(QString, shape);
        QFETCH(QString, error);
        QFETCH(QString, cause);
        const bool converted = shape.startsWith(QLatin1String("converted "));
        if (converted)
            shape = shape.mid(10);

        RunSpec shownSpec = preset(QStringLiteral("v3-torvanesk"));
        shownSpec.samples = 3000;
        shownSpec.signal = Signal::Ride;
        shownSpec.notes.riderName = QStringLiteral("Shown Rider");
        openMain(fixture(QStringLiteral("shown-") + shape, shownSpec));
        const ShownRun before = ShownRun::of(mainData());
        QCOMPARE(before.fwVersion, int(RunInformations_NS::V3_X));
        QCOMPARE(before.customRunType, QStringLiteral("TORVANESK-0"));
        const QVector<QVector<double>> columnsBefore = columnsOf(mainData());
        if (converted) {
            RunSpec open = preset(QStringLiteral("open-v2"));
            open.samples = 200;
            const QString csv = m_dir.filePath(QStringLiteral("converted-before-%1.csv").arg(shape));
            ScriptedPrompts conversion;
            conversion.expectSavePath(csv);
            conversion.expectTell(); // the CSV written
            QueuedSpy stopped(mainData()->controller(), &RunController::stoppedLoading);
            Jol::instance()->openRun(QUrl::fromLocalFile(fixture(QStringLiteral("converted-before-") + shape, open)));
            QVERIFY(waitUntil([&] { return stopped.count() == 1 && !mainData()->isLoading(); }, 60000));
            QVERIFY(settle());
            QVERIFY(conversion.allAnswered());
            QVERIFY(QFileInfo::exists(csv));
            compareKept(ShownRun::of(mainData()), before);
        }

        const QString path = failingInput(shape);
        QVERIFY(!path.isEmpty());

        ScriptedPrompts prompts;
        prompts.acceptEveryTell();
        if (shape == QLatin1String("cancel"))
            prompts.expectFormCanceled();
        QueuedSpy stopped(mainData()->controller(), &RunController::stoppedLoading);
        QueuedSpy finished(mainData()->controller(), &RunController::allCalculationsFinished);
        const bool refusedAtSuffix = shape == QLatin1String("suffix") || shape == QLatin1String("hvr");
        {
            // Root reads any file: the read is made as a user the file's permissions stop.
            std::unique_ptr<RefusedWrites::Unprivileged> unprivileged;
            if (shape == QLatin1String("no-permission"))
                unprivileged = std::make_unique<RefusedWrites::Unprivileged>();
            Jol::instance()->openRun(QUrl::fromLocalFile(path));
            if (refusedAtSuffix)
                QVERIFY(waitUntil([&] { return !prompts.told().isEmpty(); }, 60000));
            else
                QVERIFY(waitUntil([&] { return stopped.count() == 1; }, 60000));
        }
        // A read that could show its file lets the run's series go first; ended without one,
        // it has them computed again, and that load ends as any does. A refused suffix never
        // gets that far.
        const int recomputed = refusedAtSuffix ? 0 : 1;
        QVERIFY(waitUntil([&] { return finished.count() == recomputed; }, 60000));
        QVERIFY(settle());
        QVERIFY(prompts.allAnswered());
        const QStringList messages = prompts.told();

        QCOMPARE(finished.count(), recomputed);
        if (error.isEmpty()) {
            QVERIFY2(messages.filter(QStringLiteral("ERR_")).isEmpty(), qPrintable(messages.join(QLatin1Char('|'))));
        } else {
            QCOMPARE(messages.size(), 1);
            // The code, then the file and what is wrong with it.
            QString expected = cause;
            if (shape == QLatin1String("cut-header"))
                expected = cause.arg(sizeof(FileHeader_v3));
            else if (shape == QLatin1String("suffix"))
                expected = cause.arg(RunController::fileSuffix(QUrl::fromLocalFile(path)));
            else if (shape == QLatin1String("folder"))
                expected = cause.arg(FileNames::notRegularFileReason());
            else if (shape == QLatin1String("missing")
                     || shape == QLatin1String("no-permission")) {
                QFile probe(path);
                std::unique_ptr<RefusedWrites::Unprivileged> unprivileged;
                if (shape == QLatin1String("no-permission"))
                    unprivileged = std::make_unique<RefusedWrites::Unprivileged>();
                QVERIFY(!probe.open(QIODevice::ReadOnly));
                expected = cause.arg(probe.errorString());
            }
            QCOMPARE(messages.first(), QStringLiteral("Error while reading the run, please contact your administrator "
                                                      "for further informations.\nError code : %1\n%2: %3")
                                           .arg(error, QDir::toNativeSeparators(path), expected));
        }
        const ShownRun after = ShownRun::of(mainData());
        if (refusedAtSuffix)
            QCOMPARE(after.runPath, before.runPath);
        compareKept(after, before);
        // Its series, let go by the read, are computed again whole.
        const QVector<QVector<double>> columnsAfter = columnsOf(mainData());
        QCOMPARE(columnsAfter.size(), columnsBefore.size());
        for (int k = 0; k < columnsBefore.size(); ++k)
            QVERIFY2(columnsAfter.at(k) == columnsBefore.at(k), qPrintable(QStringLiteral("column %1").arg(k)));
    }

    // A read asked for while a task of the run is under way (an export, range statistics, a
    // calculation) waits for it without the request waiting: the request returns at once and
    // the task, held until then, still sees the run on screen whole. The read then starts;
    // the figures are those of the new file alone, and a read that fails leaves the run as
    // it was. The held task's own take-over belongs to the replaced load and never runs.
    void readWaitsForTasksOfRun_data()
    {
        QTest::addColumn<QString>("task");  // export, range statistics or calculation
        QTest::addColumn<QString>("next");  // valid, or the shape of a failing input
        QTest::addColumn<bool>("direct");   // a direct read of a valid file instead of an open
        QTest::newRow("export, open") << "export" << "valid" << false;
        QTest::newRow("range statistics, open") << "range" << "valid" << false;
        QTest::newRow("calculation, open") << "calculation" << "valid" << false;
        QTest::newRow("export, direct read") << "export" << "valid" << true;
        QTest::newRow("calculation, direct read") << "calculation" << "valid" << true;
        QTest::newRow("calculation, random bytes") << "calculation" << "random" << false;
        QTest::newRow("export, file missing") << "export" << "missing" << false;
        QTest::newRow("range statistics, notes question cancelled") << "range" << "cancel" << false;
    }
    void readWaitsForTasksOfRun()
    {
        QFETCH(QString, task);
        QFETCH(QString, next);
        QFETCH(bool, direct);
        const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(QRegularExpression(QStringLiteral("[ ,]+")), QStringLiteral("-"));
        RunController *c = mainData()->controller();
        const bool valid = next == QLatin1String("valid");

        RunSpec nextSpec = preset(QStringLiteral("v3-mtb"));
        nextSpec.samples = 1700;
        nextSpec.signal = Signal::Ride;
        nextSpec.runSeed = 7;
        nextSpec.notes.riderName = QStringLiteral("Next Rider");
        const QString path = valid ? fixture(QStringLiteral("after-task-") + tag, nextSpec) : failingInput(next);
        QVERIFY(!path.isEmpty());
        // The new file's figures, read with nothing under way.
        QVector<QVector<double>> expected;
        if (valid) {
            openMain(path);
            expected = columnsOf(mainData());
        }

        RunSpec shownSpec = preset(QStringLiteral("v3-torvanesk"));
        shownSpec.samples = 3000;
        shownSpec.signal = Signal::Ride;
        shownSpec.notes.riderName = QStringLiteral("Shown Rider");
        openMain(fixture(QStringLiteral("before-task-") + tag, shownSpec));
        const ShownRun before = ShownRun::of(mainData());
        const QVector<QVector<double>> columnsBefore = columnsOf(mainData());

        // The task holds until the test lets it go, or gives up after a minute: a request that
        // waited for it would return only then, and the task would tell.
        QSemaphore entered;
        QSemaphore gate;
        std::atomic<bool> letGo{false};
        std::atomic<int> samplesSeen{-1};
        std::atomic<bool> tookOver{false};
        const auto held = [&entered, &gate, &letGo, &samplesSeen, c] {
            entered.release();
            letGo = gate.tryAcquire(1, 60000);
            samplesSeen = c->channel(C::Time).size();
        };
        if (task == QLatin1String("export")) {
            mainData()->runReadingTask(held);
        } else if (task == QLatin1String("range")) {
            mainData()->runCopyReadingTask(held);
        } else {
            mainData()->runCalculation([held, &tookOver] {
                held();
                return RunData::TakeOverStep([&tookOver] { tookOver = true; });
            });
        }
        QVERIFY(entered.tryAcquire(1, 60000));

        ScriptedPrompts prompts;
        prompts.acceptEveryTell();
        if (next == QLatin1String("cancel"))
            prompts.expectFormCanceled();
        QueuedSpy started(c, &RunController::startLoadingFile);
        QueuedSpy stopped(c, &RunController::stoppedLoading);
        QueuedSpy finished(c, &RunController::allCalculationsFinished);
        bool directRan = false;
        const QUrl url = QUrl::fromLocalFile(path);
        if (direct) {
            mainData()->readWhenIdle([&directRan, c, url] {
                c->readRunFile(url);
                directRan = true;
            });
        } else {
            Jol::instance()->openRun(url);
        }
        // The request has returned; nothing of the read has happened yet.
        QCoreApplication::processEvents();
        QVERIFY(!directRan);
        QCOMPARE(started.count(), 0);
        QCOMPARE(mainData()->runPath(), before.runPath);
        gate.release();

        // A failed open has the series it let go computed again, which ends as any load does.
        QVERIFY(waitUntil([&] { return finished.count() == 1 && stopped.count() == (valid ? 0 : 1); }, 120000));
        QVERIFY(settle());
        QVERIFY(prompts.allAnswered());
        QVERIFY(letGo.load());
        QCOMPARE(samplesSeen.load(), before.samples);
        QVERIFY(!tookOver.load());
        QCOMPARE(started.count(), 1);
        QCOMPARE(finished.count(), 1);
        if (direct)
            QVERIFY(directRan);

        const ShownRun after = ShownRun::of(mainData());
        const QVector<QVector<double>> columns = columnsOf(mainData());
        if (!valid) {
            compareKept(after, before);
            if (QTest::currentTestFailed())
                return;
            for (int col = 0; col < DataFields::LastField; ++col)
                QVERIFY2(columns.at(col) == columnsBefore.at(col), qPrintable(QStringLiteral("column %1").arg(col)));
            return;
        }
        QCOMPARE(after.runPath, url);
        QCOMPARE(after.samples, nextSpec.samples);
        QCOMPARE(after.riderName, nextSpec.notes.riderName);
        for (int col = 0; col < DataFields::LastField; ++col)
            QVERIFY2(columns.at(col) == expected.at(col), qPrintable(QStringLiteral("column %1").arg(col)));
    }

    // A read that fails never writes the shared singletons in the first place: not one of
    // their change signals fires while it reads, fails and the run on screen comes back.
    void failedReadChangesNoSingleton_data()
    {
        QTest::addColumn<QString>("shape");
        QTest::newRow("random bytes") << "random";
        QTest::newRow("file missing") << "missing";
        QTest::newRow("notes question cancelled") << "cancel";
        QTest::newRow("unknown unit model") << "unknown-model";
    }
    void failedReadChangesNoSingleton()
    {
        QFETCH(QString, shape);
        RunHeader *header = mainData()->header();
        Notes *notes = mainData()->notes();

        RunSpec shownSpec = preset(QStringLiteral("v3-torvanesk"));
        shownSpec.samples = 2000;
        shownSpec.signal = Signal::Ride;
        openMain(fixture(QStringLiteral("kept-") + shape, shownSpec));
        const ShownRun before = ShownRun::of(mainData());
        const RunFacts factsBefore = mainData()->header()->facts();

        const QString path = failingInput(shape);
        QVERIFY(!path.isEmpty());

        ChangeCounter counter;
        counter.watch(CppUiLogic::instance());
        counter.watch(ChartsVisibMgr::instance());
        counter.watch(FeaturesManager::instance());
        // Nor the run's own objects: its header, notes and firmware generation stay untouched.
        ChangeCounter runCounter;
        runCounter.watch(header);
        runCounter.watch(header->headerData());
        // (The notes' question and its answer are signals of the read, not changes.)
        for (auto signal : {&Notes::notesDataChanged, &Notes::isMissingNotesChanged})
            connect(notes, signal, &runCounter, &ChangeCounter::hit, Qt::QueuedConnection);
        runCounter.watch(notes->notesData());
        for (QObject *section : notes->notesData()->suspWheelSectionObjects())
            runCounter.watch(section);
        connect(mainData()->controller(), &RunController::fwVersion_EChanged, &runCounter, &ChangeCounter::hit,
                Qt::QueuedConnection);
        ScriptedPrompts prompts;
        prompts.acceptEveryTell();
        if (shape == QLatin1String("cancel"))
            prompts.expectFormCanceled();
        QueuedSpy stopped(mainData()->controller(), &RunController::stoppedLoading);
        QueuedSpy finished(mainData()->controller(), &RunController::allCalculationsFinished);
        Jol::instance()->openRun(QUrl::fromLocalFile(path));
        QVERIFY(waitUntil([&] { return stopped.count() == 1 && finished.count() == 1; }, 60000));
        QVERIFY(settle());
        QVERIFY(prompts.allAnswered());

        QCOMPARE(counter.changes, QStringList());
        QCOMPARE(runCounter.changes, QStringList());
        compareMirrored(ShownRun::of(mainData()), before);
        if (QTest::currentTestFailed())
            return;
        const RunFacts factsAfter = mainData()->header()->facts();
        QCOMPARE(int(factsAfter.mode), int(factsBefore.mode));
        QCOMPARE(factsAfter.suspCount, factsBefore.suspCount);
        QCOMPARE(factsAfter.brakesType, factsBefore.brakesType);
        QCOMPARE(factsAfter.samplingRate, factsBefore.samplingRate);
    }

    // A read fills a value of its own. Held before it decodes its data section, the GUI
    // thread reads every store channel and every chart column and finds the run on screen
    // unchanged (a computed column may have been let go before the read); once the read is
    // taken over, the store is the new run's.
    void seriesStayWholeDuringARead()
    {
        RunSpec shownSpec = preset(QStringLiteral("v3-torvanesk"));
        shownSpec.samples = 3000;
        shownSpec.signal = Signal::Ride;
        openMain(fixture(QStringLiteral("whole-shown"), shownSpec));
        RunController *c = mainData()->controller();
        const auto storeNow = [c] {
            QVector<QVector<double>> store;
            for (int ch = 0; ch < C::ChannelCount; ++ch)
                store << c->channel(ch).toVector();
            return store;
        };
        const auto columnsNow = [this] { return columnsOf(mainData()); };
        const QVector<QVector<double>> storeBefore = storeNow();
        const QVector<QVector<double>> columnsBefore = columnsNow();
        QCOMPARE(storeBefore.at(C::Time).size(), 3000);

        RunSpec nextSpec = preset(QStringLiteral("v3-mtb"));
        nextSpec.samples = 1000;
        nextSpec.signal = Signal::Ride;
        const QString next = fixture(QStringLiteral("whole-next"), nextSpec);

        QSemaphore reached;
        QSemaphore resume;
        RunModeBase::setDataSectionSized([&] {
            reached.release();
            resume.acquire();
        });
        QueuedSpy finished(c, &RunController::allCalculationsFinished);
        Jol::instance()->openRun(QUrl::fromLocalFile(next));
        const bool held = reached.tryAcquire(1, 60000);
        QVector<QVector<double>> storeDuring;
        QVector<QVector<double>> columnsDuring;
        if (held) {
            storeDuring = storeNow();
            columnsDuring = columnsNow();
        }
        resume.release();
        QVERIFY(waitUntil([&] { return finished.count() == 1; }, 120000));
        RunModeBase::setDataSectionSized(nullptr);
        QVERIFY(settle());
        QVERIFY(held);

        for (int ch = 0; ch < C::ChannelCount; ++ch)
            QVERIFY2(storeDuring.at(ch) == storeBefore.at(ch), qPrintable(QStringLiteral("store channel %1").arg(ch)));
        for (int col = 0; col < DataFields::LastField; ++col) {
            const QVector<double> &during = columnsDuring.at(col);
            QVERIFY2(during.isEmpty() || during == columnsBefore.at(col),
                     qPrintable(QStringLiteral("column %1: %2 values, %3 before")
                                    .arg(col).arg(during.size()).arg(columnsBefore.at(col).size())));
        }
        QCOMPARE(c->channel(C::Time).size(), 1000);
    }

    // A valid header and a few records followed by 2 GiB of zeros (a sparse file): the store
    // holds the records and room in proportion to them, not to the size of the file.
    void sparseFile()
    {
        RunSpec spec = preset(QStringLiteral("v3-mtb"));
        spec.samples = 100;
        spec.damage = Damage::MissingEndMarker;
        const QString path = fixture(QStringLiteral("sparse"), spec);
        QVERIFY(!path.isEmpty());
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.resize(qint64(2) << 30)); // a hole: no data written
        }
        readComparison(path);
        const RunController *controller = comparData()->controller();
        QCOMPARE(controller->channel(C::Time).size(), 100);
        qint64 room = 0;
        for (int ch = 0; ch < C::ChannelCount; ++ch)
            room += controller->channel(ch).bufferBytes();
        // A few channels with room for the first reservation each, far from 2 GiB / 52 bytes.
        QVERIFY2(room < (qint64(64) << 20), qPrintable(QString::number(room)));
        QFile::remove(path);
    }

    // A 500 Hz customer run: pressure and external IMU cover the run's whole time, not the
    // first half of it on a 1 ms grid.
    void customerRunAt500Hz()
    {
        RunSpec spec = preset(QStringLiteral("calderun"));
        spec.rateHz = 500;
        spec.samples = 500 * 12;
        spec.signal = Signal::Ride;
        readComparison(fixture(QStringLiteral("calderun500"), spec));
        const RunController *controller = comparData()->controller();
        const QVector<double> time = controller->channel(C::Time).toVector();
        QCOMPARE(time.size(), 6000);
        QVERIFY(qAbs(time.last() - 11.998) < 1e-6);
        const double end = time.last();
        const PressureData *pressure = comparData()->pressureData();
        const AccelerometerData *imu = comparData()->accelerometerData();
        QVERIFY(controller->isPresent(C::PresentPressure1));
        QVERIFY(controller->isPresent(C::PresentExtImu1));
        QCOMPARE(pressure->getPressureTime(0).size(), time.size());
        QCOMPARE(imu->externalAccTime()[0].size(), time.size());
        QVERIFY2(qAbs(pressure->getPressureTime(0).last() - end) < 1e-6,
                 qPrintable(QString::number(pressure->getPressureTime(0).last())));
        QVERIFY2(qAbs(imu->externalAccTime()[0].last() - end) < 1e-6,
                 qPrintable(QString::number(imu->externalAccTime()[0].last())));
    }

    // brakesType belongs to the run: a digital run after a pressure run shows no bar.
    void brakesTypePerRun()
    {
        RunSpec pressure = preset(QStringLiteral("v3-mtb"));
        pressure.samples = 2000;
        pressure.samplingMode = QStringLiteral("PRESSURE");
        readComparison(fixture(QStringLiteral("brakes-pressure"), pressure));
        QCOMPARE(comparData()->header()->facts().brakesType, QStringLiteral("PRESSURE"));
        RunSpec digital = pressure;
        digital.samplingMode = QStringLiteral("DIGITAL");
        readComparison(fixture(QStringLiteral("brakes-digital"), digital));
        QCOMPARE(comparData()->header()->facts().brakesType, QStringLiteral("DIGITAL"));
    }

    // A brake zero set while a new file's second layer waits for the pool: its rerun is no
    // task of that layer and counts nothing down.
    void brakeZeroDuringSecondLayer()
    {
        RunSpec spec = preset(QStringLiteral("v3-mtb"));
        spec.samples = 3000;
        spec.samplingMode = QStringLiteral("ANALOG");
        spec.signal = Signal::Ride;
        const QString path = fixture(QStringLiteral("brake-zero"), spec);
        readComparison(path);

        RunData *data = comparData();
        QThreadPool *pool = QThreadPool::globalInstance();
        QSemaphore release;
        QSemaphore holding;
        // When the first layer is over, every pool thread is held before the second layer is
        // submitted, so its tasks wait in the queue.
        const QMetaObject::Connection hold = connect(data, &RunData::firstLayerCalcsFinished, this, [&] {
            for (int i = 0; i < pool->maxThreadCount(); ++i)
                pool->start([&] {
                    holding.release();
                    release.acquire();
                });
        }, Qt::QueuedConnection);
        QueuedSpy finished(data->controller(), &RunController::allCalculationsFinished);
        bool decoded = false;
        QVERIFY(readWhenIdle(data, [data, path, &decoded] {
            decoded = QtConcurrent::run([data, path] { return data->controller()->readRunFile(QUrl::fromLocalFile(path)); })
                          .result();
        }));
        QVERIFY(decoded);
        QVERIFY(waitUntil([&] { return holding.available() == pool->maxThreadCount(); }, 60000));
        QVERIFY(waitUntil([&] { return data->secondLayerPending() == 2; }, 60000));
        disconnect(hold);

        data->brakesData()->setFBrakeFromRelativeX(0.5);
        QCOMPARE(data->secondLayerPending(), 2);
        release.release(pool->maxThreadCount());
        QVERIFY(waitUntil([&] { return finished.count() == 1; }, 60000));
        QVERIFY(settle());
        QCOMPARE(finished.count(), 1);
        QCOMPARE(data->secondLayerPending(), 0);
    }

    // A run opened while an open-mode file is converted waits for the conversion: the CSV file
    // the user named is written whole, the same as without the newer open, and the newer run
    // then loads.
    void openModeConversionOutlivesANewerOpen_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("samples");
        QTest::addColumn<bool>("parallel");
        QTest::newRow("V3, mapped") << "open-v3" << 9001 << true;
        QTest::newRow("Z3 ADO, mapped, three batches") << "open-pro" << 2 * 16 * 8192 + 7 << true;
        QTest::newRow("V2, walked") << "open-v2" << 3 * 4096 + 11 << false;
        QTest::newRow("V3, two records, walked") << "open-v3" << 2 << false;
    }
    void openModeConversionOutlivesANewerOpen()
    {
        QFETCH(QString, kind);
        QFETCH(int, samples);
        QFETCH(bool, parallel);
        RunSpec spec = preset(kind);
        spec.samples = samples;
        const QString path = fixture(QStringLiteral("converted-") + QTest::currentDataTag(), spec);
        RunSpec nextSpec = preset(QStringLiteral("v3-mtb"));
        nextSpec.samples = 500;
        const QString next = fixture(QStringLiteral("next-") + QTest::currentDataTag(), nextSpec);
        const QString alone = m_dir.filePath(QStringLiteral("alone-%1.csv").arg(QTest::currentDataTag()));
        const QString overlapped = m_dir.filePath(QStringLiteral("overlapped-%1.csv").arg(QTest::currentDataTag()));
        RunModeBase::setParallelDecoding(parallel);
        const auto restore = qScopeGuard([] { RunModeBase::setParallelDecoding(true); });
        {
            ScriptedPrompts prompts;
            prompts.expectSavePath(alone);
            prompts.expectTell(); // the file written
            QueuedSpy stopped(mainData()->controller(), &RunController::stoppedLoading);
            Jol::instance()->openRun(QUrl::fromLocalFile(path));
            QVERIFY(waitUntil([&] { return stopped.count() == 1 && prompts.allAnswered(); }, 60000));
            QVERIFY(settle());
        }
        {
            OpenWhileConverting prompts(overlapped, QUrl::fromLocalFile(next));
            QueuedSpy finished(mainData()->controller(), &RunController::allCalculationsFinished);
            Jol::instance()->openRun(QUrl::fromLocalFile(path));
            QVERIFY(waitUntil([&] { return finished.count() == 1; }, 120000));
            QVERIFY(settle());
            // The conversion ends naming its file, and nothing else is told.
            QCOMPARE(prompts.texts(),
                     QStringList{QStringLiteral("The CSV file was written to %1.").arg(QDir::toNativeSeparators(overlapped))});
        }
        const QByteArray expected = TestRun::readAll(alone);
        const QByteArray written = TestRun::readAll(overlapped);
        QCOMPARE(expected.count('\n'), qMax(0, samples - 2) + 1);
        QCOMPARE(written.count('\n'), expected.count('\n'));
        QVERIFY(written == expected);
        QCOMPARE(mainData()->runPath(), QUrl::fromLocalFile(next));
        QCOMPARE(mainData()->controller()->channel(C::Time).size(), 500);
    }

    // The open mode offers the run's own name even when the load's end has already cleared
    // runPath (the main page does so on stoppedLoading).
    void openModeOffersRunName()
    {
        ScriptedPrompts prompts;
        prompts.expectSavePath(QString());
        RunSpec spec = preset(QStringLiteral("open-v3"));
        spec.samples = 50;
        const QString path = fixture(QStringLiteral("ride.session"), spec);
        QVERIFY(path.endsWith(QLatin1String("ride.session.jolOpen")));
        const QMetaObject::Connection clear = connect(
            mainData()->controller(), &RunController::stoppedLoading, this, [this] { mainData()->setRunPath(QUrl()); },
            Qt::DirectConnection);
        QueuedSpy stopped(mainData()->controller(), &RunController::stoppedLoading);
        Jol::instance()->openRun(QUrl::fromLocalFile(path));
        QVERIFY(waitUntil([&] { return stopped.count() == 1; }, 60000));
        QVERIFY(settle());
        disconnect(clear);
        QCOMPARE(prompts.asked().size(), 1);
        QCOMPARE(prompts.asked().first().file.proposedPath, QStringLiteral("ride.session"));
    }
};

QTEST_MAIN(TestOverlappingOpens)
#include "tst_overlappingopens.moc"
