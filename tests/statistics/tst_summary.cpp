#include "support/seriestest.h"
#include "channels/accelerometerdata.h"
#include "channels/brakesdata.h"
#include "channels/gpsdata.h"
#include "channels/pressuredata.h"
#include "channels/speeddata.h"
#include "channels/suspensiondata.h"
#include "core/cppuilogic.h"
#include "app/jol.h"
#include "jolgen/jolgen.h"
#include "run/run.h"
#include "runfile/runcontroller.h"
#include "run/rundata.h"
#include "runfile/runheader.h"
#include "statistics/summary.h"
#include "statistics/summarydatamanager.h"
#include "statistics/suspwheelsectiondata_summary.h"
#include "support/appfixture.h"
#include "support/queuedspy.h"

#include <QMetaProperty>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <limits>

// File-local names stay in a namespace of this file: test files are also compiled
// together in one translation unit (support/testbatch.h).
namespace tst_summary {

namespace {
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Every figure of a record as text ("nan" equals "nan"), sections and axes flattened, so two
// records compare in one step and a difference names its member.
QMap<QString, QString> flatten(const QObject *o, const QString &prefix = QString())
{
    QMap<QString, QString> out;
    const QMetaObject *mo = o->metaObject();
    for (int p = mo->propertyOffset(); p < mo->propertyCount(); ++p) {
        const QMetaProperty prop = mo->property(p);
        const QString key = prefix + prop.name();
        const QVariant v = prop.read(o);
        if (auto *axis = v.value<AxisData *>()) {
            out.insert(flatten(axis, key + "."));
        } else if (v.canConvert<QList<QObject *>>() && QByteArray(prop.typeName()) == "QList<QObject*>") {
            const QList<QObject *> list = v.value<QList<QObject *>>();
            for (int i = 0; i < list.size(); ++i)
                out.insert(flatten(list.at(i), key + "[" + QString::number(i) + "]."));
        } else if (prop.type() == QVariant::Double || QByteArray(prop.typeName()) == "float") {
            out.insert(key, QString::number(v.toDouble(), 'g', 17));
        } else {
            out.insert(key, v.toString());
        }
    }
    return out;
}

// The first differing member, for a readable failure.
QString firstDifference(const QMap<QString, QString> &a, const QMap<QString, QString> &b)
{
    for (auto it = a.cbegin(); it != a.cend(); ++it) {
        if (b.value(it.key()) != it.value())
            return it.key() + ": " + it.value() + " vs " + b.value(it.key());
    }
    return a.size() == b.size() ? QString() : QStringLiteral("member count");
}

// What the record must hold over (from, to), from the channel objects' own range operations.
struct Expected
{
    double duration = 0.0;
    int gpsMovingTime = 0;
    int gpsDistance = 0;
    float gpsAvg = 0;
    float gpsMax = 0;
    float sensorAvg = 0;
    float sensorMax = 0;
    int sensorDistance = 0;
    double accMaxTot = 0;
    double accRmsX = 0;
    double forkPercAvg = 0;
    double shockMmMax = 0;
    double forkCompressionMax = 0;
    double forkCompressionMaxWheel = 0;
    double frontBrakeTotal = 0;
    double rearBrakeTotal = 0;
};

Expected expectedOver(RunData *run, double from, double to)
{
    Expected e;
    SuspensionData *s = run->suspensionData();
    const SeriesVector &t = s->suspTime[0];
    const int a = int(t.size() * from), b = int(t.size() * to);
    if (b - a >= 2) {
        const auto [lo, hi] = std::minmax_element(t.cbegin() + a, t.cbegin() + b);
        e.duration = *hi - *lo;
    }
    Functions::runNow(s->prepareVelocityStats(from, to, 1));
    Functions::runNow(s->prepareRangeStatistics(from, to));
    e.forkPercAvg = s->suspPercAvg[0];
    e.shockMmMax = s->suspMmMax[1];
    e.forkCompressionMax = s->compressionMax[0];
    Functions::runNow(s->prepareVelocityStats(from, to, 2));
    e.forkCompressionMaxWheel = s->compressionMax[0];
    // A range in which no compression is counted has no compression figures.
    if (run->header()->suspCount() > 0 && s->suspCompressionStrokeCounter[0] == 0.0) {
        e.forkCompressionMax = qQNaN();
        e.forkCompressionMaxWheel = qQNaN();
    }

    GpsData *gps = run->gpsData();
    Functions::runNow(gps->prepareRangeFigures(from, to));
    e.gpsMovingTime = int(gps->getMovingTime());
    e.gpsDistance = int(gps->getTotalDistance());
    e.gpsAvg = float(gps->getMeanSpeed());
    e.gpsMax = float(gps->getMaxSpeed());

    SpeedData *speed = run->speedData();
    Functions::runNow(speed->prepareRangeFigures(from, to));
    e.sensorAvg = float(speed->getMeanSpeed()[0]);
    e.sensorMax = float(speed->getMaxSpeed()[0]);
    e.sensorDistance = int(speed->getTotalDistance()[0]);

    AccelerometerData *acc = run->accelerometerData();
    Functions::runNow(acc->prepareMinMaxAndRms(from, to));
    e.accMaxTot = acc->imuMax()[0];
    e.accRmsX = acc->imuRms()[1];

    BrakesData *brakes = run->brakesData();
    const int n = brakes->brakeChartTime(0).size();
    Functions::runNow(brakes->prepareUsageInRange(int(n * from), int(n * to)));
    e.frontBrakeTotal = brakes->brakeTotal()[0];
    e.rearBrakeTotal = brakes->brakeTotal()[1];
    return e;
}

void compareRecord(const SummaryDataManager *d, const Expected &e)
{
    QCOMPARE(d->totalRunTime(), e.duration);
    QCOMPARE(d->gpsTotalMovingTime(), e.gpsMovingTime);
    QCOMPARE(d->gpsTotalDistance(), e.gpsDistance);
    QCOMPARE(d->gpsAvgSpeed(), e.gpsAvg);
    QCOMPARE(d->gpsMaxSpeed(), e.gpsMax);
    QCOMPARE(d->sensorAvgSpeed(), e.sensorAvg);
    QCOMPARE(d->sensorMaxSpeed(), e.sensorMax);
    QCOMPARE(d->sensorTotalDistance(), e.sensorDistance);
    QCOMPARE(d->internalAccMaxTot(), e.accMaxTot);
    QCOMPARE(d->internalAccRms()->x(), e.accRmsX);
    QCOMPARE(d->section(0)->suspPercAvg(), e.forkPercAvg);
    QCOMPARE(d->section(1)->suspMmMax(), e.shockMmMax);
    QCOMPARE(d->section(0)->suspCompressionMax(), e.forkCompressionMax);
    QCOMPARE(d->section(0)->suspCompressionMax_Wheel(), e.forkCompressionMaxWheel);
    QCOMPARE(d->section(0)->brakeTotalTime(), e.frontBrakeTotal);
    QCOMPARE(d->section(1)->brakeTotalTime(), e.rearBrakeTotal);
}
} // namespace

// The run summary on small generated runs: how it fills at load, its name, the selection it
// follows, which sensors reach it, and what a new run leaves of the previous one.
class TestSummary : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    static RunData *mainRun() { return Jol::instance()->run()->mainData(); }

    QString write(const QString &kind, const QString &baseName, int samples = 20000)
    {
        bool ok = false;
        jolgen::RunSpec spec = jolgen::preset(kind, &ok);
        if (!ok)
            return QString();
        spec.samples = samples;
        spec.signal = jolgen::Signal::Ride;
        QString error;
        const QString path = jolgen::writeFixture(m_dir.path(), baseName, spec, nullptr, &error);
        if (path.isEmpty())
            qWarning() << error;
        return path;
    }

    // Reads the file into run and returns once all its calculations have ended and every
    // queued channel report has reached the summary.
    static bool load(RunData *run, const QString &path)
    {
        QueuedSpy all(run->controller(), &RunController::allCalculationsFinished);
        run->controller()->invokeRead(QUrl::fromLocalFile(path));
        if (!QTest::qWaitFor([&] { return all.count() == 1; }, 60000))
            return false;
        QCoreApplication::processEvents();
        return true;
    }

    // The recalculation a call started has been computed and taken over (or dropped).
    static void settle(RunData *run)
    {
        QVERIFY(QTest::qWaitFor([&] { return !run->hasRunningTasks(); }, 60000));
        QCoreApplication::processEvents();
    }

    // Generated runs of several kinds and odd lengths, the timing device and a run with
    // pressure and external IMUs among them.
    static void runKinds()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("samples");
        QTest::newRow("bike") << "v3-mtb" << 7001;
        QTest::newRow("motocross, two speed sensors") << "pro8-mx" << 6007;
        QTest::newRow("quad") << "v3-quad" << 5003;
        QTest::newRow("car") << "v3-car" << 5001;
        QTest::newRow("brake pressure") << "v3-haltrive" << 4999;
        QTest::newRow("customer: pressure, external IMUs") << "calderun" << 6001;
        QTest::newRow("timing device") << "chr-v11" << 3001;
    }

    static void select(double from, double to)
    {
        CppUiLogic::instance()->setSelectionFromAxis(from);
        CppUiLogic::instance()->setSelectionToAxis(to);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        TestApp::initApp();
    }
    void cleanupTestCase() { TestApp::releaseApp(); }
    void init()
    {
        select(0.0, 1.0);
        Summary *summary = mainRun()->summary();
        summary->setSyncSelec(false);
    }

    void constructionValues()
    {
        RunData run(nullptr);
        SummaryDataManager *d = run.summary()->summaryData();
        QCOMPARE(d->parent(), run.summary());
        QCOMPARE(d->suspWheelSection().size(), 4);
        const QList<AxisData *> axes = d->findChildren<AxisData *>(QString(), Qt::FindDirectChildrenOnly);
        const QList<AxisData *> order{d->internalAccMin(), d->internalAccMax(), d->internalAccAvg(),
                                      d->internalGyroMin(), d->internalGyroMax(), d->internalGyroAvg(),
                                      d->internalAccRms()};
        QCOMPARE(axes, order);
        for (SuspWheelSectionData_Summary *s : d->suspWheelSection()) {
            QCOMPARE(s->parent(), d);
            QCOMPARE(s->findChildren<AxisData *>().size(), 3);
        }
        const QMap<QString, QString> all = flatten(d);
        QCOMPARE(all.value("runName"), QString());
        for (auto it = all.cbegin(); it != all.cend(); ++it) {
            if (it.key() != "runName")
                QVERIFY2(it.value() == "0", qPrintable(it.key() + " = " + it.value()));
        }
        QVERIFY(!run.summary()->syncSelec());
    }

    // A write through the property system emits only on a change, compared in the member's
    // own type; a NaN is always a change.
    void propertyWrites()
    {
        SummaryDataManager d;
        QSignalSpy speed(&d, &SummaryDataManager::gpsAvgSpeedChanged);
        QVERIFY(d.setProperty("gpsAvgSpeed", 12.5));
        QVERIFY(d.setProperty("gpsAvgSpeed", 12.5));
        QCOMPARE(speed.count(), 1);
        QSignalSpy section(d.section(0), &SuspWheelSectionData_Summary::suspPercAvgChanged);
        d.section(0)->setProperty("suspPercAvg", NaN);
        d.section(0)->setProperty("suspPercAvg", NaN);
        QCOMPARE(section.count(), 2);
        QSignalSpy x(d.internalAccMin(), &AxisData::xChanged);
        d.internalAccMin()->setProperty("x", 1.0);
        d.internalAccMin()->setProperty("x", 1.0);
        QCOMPARE(x.count(), 1);
    }

    void truncatedOrZero_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("stored");
        QTest::newRow("positive") << 125.9 << 125;
        QTest::newRow("negative") << -2.7 << -2;
        QTest::newRow("largest") << 2147483647.5 << 2147483647;
        QTest::newRow("too large") << 2147483648.0 << 0;
        QTest::newRow("too small") << -2147483649.0 << 0;
        QTest::newRow("NaN") << NaN << 0;
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << 0;
    }
    void truncatedOrZero()
    {
        QFETCH(double, value);
        QFETCH(int, stored);
        QCOMPARE(Summary::truncatedOrZero(value), stored);
    }

    // From the moment another file replaces the run, the record is that run's alone: its
    // name beside its header, and only its own figures as they arrive, never a figure or the
    // name of the run before.
    void aNewRunIsNeverShownWithAnother()
    {
        RunData *run = mainRun();
        SummaryDataManager *d = run->summary()->summaryData();
        const auto ride = [this](const QString &kind, const QString &name, quint32 serial, int samples) {
            bool ok = false;
            jolgen::RunSpec spec = jolgen::preset(kind, &ok);
            spec.samples = samples;
            spec.signal = jolgen::Signal::Ride;
            spec.serial = serial;
            return ok ? jolgen::writeFixture(m_dir.path(), name, spec) : QString();
        };
        QVERIFY(load(run, ride("v3-mtb", "alpha", 11111, 8000)));
        QCOMPARE(d->runName(), QString("alpha"));
        const double alphaMovingTime = d->gpsTotalMovingTime();
        QVERIFY(alphaMovingTime > 0);
        const QString golf = ride("pro8", "golf", 88888, 23000);
        QVERIFY(!golf.isEmpty());
        // What the record shows with the header at each step of the read.
        QStringList seen;
        const auto look = [&] {
            seen << QStringLiteral("%1 %2 %3")
                        .arg(d->runName(), run->header()->headerData()->serialNumber())
                        .arg(d->gpsTotalMovingTime() == alphaMovingTime ? "alpha's moving time" : "");
        };
        const QMetaObject::Connection announced =
            connect(run->controller(), &RunController::fileLoaded, this, look, Qt::QueuedConnection);
        const QMetaObject::Connection changed = connect(run->summary(), &Summary::summaryDataChanged, this, look);
        QVERIFY(load(run, golf));
        disconnect(announced);
        disconnect(changed);
        QVERIFY(seen.size() >= 2);
        QStringList golfAlone;
        for (int k = 0; k < seen.size(); ++k)
            golfAlone << QStringLiteral("golf 88888 ");
        QCOMPARE(seen, golfAlone);
    }

    // Each channel that finishes puts its own whole-run figures in, all of them in before the
    // end of the run's calculations; the name comes last, from the file name up to its first
    // dot, and Run::name follows it.
    void fillsChannelByChannel()
    {
        const QString path = write("v3-mtb", "Run.2021");
        QVERIFY(!path.isEmpty());
        RunData *run = mainRun();
        SummaryDataManager *d = run->summary()->summaryData();
        // At the announced end every source's figures are in, the name with them.
        QStringList seen;
        QMetaObject::Connection c5 = connect(run->controller(), &RunController::allCalculationsFinished, this, [&] {
            seen << QString("susp %1").arg(d->totalRunTime() > 0 && d->section(0)->suspPercMax() > 0);
            seen << QString("gps %1").arg(d->gpsTotalDistance() == int(run->gpsData()->getTotalDistance()) &&
                                          d->gpsTotalDistance() > 0);
            seen << QString("speed %1").arg(d->sensorMaxSpeed() == float(run->speedData()->getMaxSpeed()[0]) &&
                                            d->sensorMaxSpeed() > 0);
            seen << QString("acc %1").arg(d->internalAccMaxTot() > 0);
            seen << "name " + d->runName();
        });
        QSignalSpy names(Jol::instance()->run(), &Run::nameChanged);
        QSignalSpy dataChanged(run->summary(), &Summary::summaryDataChanged);
        QSignalSpy sections(d, &SummaryDataManager::suspWheelSectionChanged);
        QVERIFY(load(run, path));
        disconnect(c5);
        seen.sort();
        QCOMPARE(seen, (QStringList{"acc 1", "gps 1", "name Run", "speed 1", "susp 1"}));
        QCOMPARE(d->runName(), QString("Run"));
        QVERIFY(names.count() >= 1);
        QTRY_VERIFY(run->isOpen());
        QCOMPARE(Jol::instance()->run()->name(), QString("Run"));
        // The read itself clears once, speed and accelerometer report once each.
        QVERIFY(dataChanged.count() >= 3);
        // Suspension, GPS and brakes.
        QVERIFY(sections.count() >= 3);

        compareRecord(d, expectedOver(run, 0.0, 1.0));
        QVERIFY(d->suspJumpCounter() >= 0);
    }

    // A figure without a value in the range shown (a sign of velocity the range has no sample
    // of, a percentile of fewer than two) is no value: never the figure of the whole run, of
    // an earlier range or of the run read before, and never a peak of the other sign.
    void aFigureWithoutValueHasNone_data()
    {
        QTest::addColumn<QString>("signal");
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("to");
        QTest::addColumn<bool>("noVelocity");
        QTest::newRow("parked run after a ride, whole run") << "constant" << 0.0 << 1.0 << true;
        QTest::newRow("two samples of a ride") << "ride" << 0.5 << 0.5001 << false;
        QTest::newRow("one sample of a ride") << "ride" << 0.3 << 0.30005 << false;
    }
    void aFigureWithoutValueHasNone()
    {
        QFETCH(QString, signal);
        QFETCH(double, from);
        QFETCH(double, to);
        QFETCH(bool, noVelocity);
        RunData *run = mainRun();
        Summary *summary = run->summary();
        SummaryDataManager *d = summary->summaryData();
        // A ride first: every velocity figure has a value.
        static int written = 0;
        ++written;
        const QString ride = write("v3-mtb", QStringLiteral("Ride for no value %1").arg(written));
        QVERIFY(load(run, ride));
        QVERIFY(d->section(0)->suspCompressionVelocity_95thPercentile() > 0);
        QVERIFY(d->section(0)->suspReboundVelocity_95thPercentile() < 0);
        if (signal == QLatin1String("constant")) {
            bool ok = false;
            jolgen::RunSpec spec = jolgen::preset(QStringLiteral("v3-mtb"), &ok);
            QVERIFY(ok);
            spec.samples = 20000;
            spec.signal = jolgen::Signal::Constant;
            spec.constantValue = 1000;
            QString error;
            const QString parked = jolgen::writeFixture(m_dir.path(), QStringLiteral("Parked %1").arg(written), spec,
                                                         nullptr, &error);
            QVERIFY2(!parked.isEmpty(), qPrintable(error));
            QVERIFY(load(run, parked));
        }
        if (from != 0.0 || to != 1.0) {
            select(from, to);
            summary->toggleSyncSelection();
            settle(run);
        }
        for (int i = 0; i < 2; ++i) {
            const SuspWheelSectionData_Summary *section = d->section(i);
            const QString at = QStringLiteral("section %1: ").arg(i);
            const struct {
                const char *name;
                double avg, peak, p95;
                int sign;
            } figures[] = {
                {"suspension compression", section->suspCompressionAvg(), section->suspCompressionMax(),
                 section->suspCompressionVelocity_95thPercentile(), 1},
                {"suspension rebound", section->suspReboundAvg(), section->suspReboundMax(),
                 section->suspReboundVelocity_95thPercentile(), -1},
                {"wheel compression", section->suspCompressionAvg_Wheel(), section->suspCompressionMax_Wheel(),
                 section->wheelCompressionVelocity_95thPercentile(), 1},
                {"wheel rebound", section->suspReboundAvg_Wheel(), section->suspReboundMax_Wheel(),
                 section->wheelReboundVelocity_95thPercentile(), -1},
            };
            int withoutValue = 0;
            for (const auto &f : figures) {
                const QString what = at + QLatin1String(f.name) + QStringLiteral(": avg %1, peak %2, 95th %3")
                                                                      .arg(f.avg).arg(f.peak).arg(f.p95);
                // Without a sample of the sign there is no average, no peak and no percentile.
                QVERIFY2(std::isnan(f.avg) == std::isnan(f.peak), qPrintable(what));
                if (std::isnan(f.peak)) {
                    QVERIFY2(std::isnan(f.p95), qPrintable(what));
                    ++withoutValue;
                    continue;
                }
                // A peak has its sign, and a percentile lies between the average and the peak.
                QVERIFY2(f.sign * f.peak > 0, qPrintable(what));
                if (!std::isnan(f.p95))
                    QVERIFY2(f.sign * f.p95 <= f.sign * f.peak && f.sign * f.p95 > 0, qPrintable(what));
                else
                    ++withoutValue;
            }
            QVERIFY2(noVelocity ? withoutValue == 4 : withoutValue >= 2, qPrintable(at + QString::number(withoutValue)));
        }
        if (summary->syncSelec()) {
            summary->toggleSyncSelection();
            settle(run);
        }
    }

    void updateCalcsWithoutSyncDoesNothing()
    {
        Summary *summary = mainRun()->summary();
        SummaryDataManager *d = summary->summaryData();
        select(0.25, 0.5);
        const QMap<QString, QString> before = flatten(d);
        QSignalSpy dataChanged(summary, &Summary::summaryDataChanged);
        QSignalSpy sections(d, &SummaryDataManager::suspWheelSectionChanged);
        QSignalSpy duration(d, &SummaryDataManager::totalRunTimeChanged);
        summary->updateCalcs();
        settle(mainRun());
        QCOMPARE(dataChanged.count() + sections.count() + duration.count(), 0);
        QCOMPARE(flatten(d), before);
    }

    // The quarter's figures, GPS and wheel speed included, then the whole run's again.
    void toggleTwiceOverAQuarter()
    {
        RunData *run = mainRun();
        Summary *summary = run->summary();
        SummaryDataManager *d = summary->summaryData();
        const Expected whole = expectedOver(run, 0.0, 1.0);
        const Expected quarter = expectedOver(run, 0.25, 0.5);
        QVERIFY(quarter.duration > 0 && std::fabs(quarter.duration - whole.duration / 4) < 0.01);
        QVERIFY(quarter.gpsDistance != whole.gpsDistance);
        QVERIFY(quarter.sensorDistance != whole.sensorDistance);

        select(0.25, 0.5);
        QSignalSpy sync(summary, &Summary::syncSelecChanged);
        summary->toggleSyncSelection();
        QCOMPARE(sync.count(), 1);
        QVERIFY(summary->syncSelec());
        settle(run);
        compareRecord(d, quarter);

        // Another selection, followed through updateCalcs.
        select(0.5, 0.75);
        summary->updateCalcs();
        settle(run);
        compareRecord(d, expectedOver(run, 0.5, 0.75));

        summary->toggleSyncSelection();
        settle(run);
        QCOMPARE(sync.count(), 2);
        QVERIFY(!summary->syncSelec());
        compareRecord(d, whole);
    }

    void syncOverTheWholeRunEqualsTheWholeRun()
    {
        Summary *summary = mainRun()->summary();
        const QMap<QString, QString> whole = flatten(summary->summaryData());
        summary->toggleSyncSelection();
        settle(mainRun());
        const QMap<QString, QString> synced = flatten(summary->summaryData());
        summary->toggleSyncSelection();
        settle(mainRun());
        QVERIFY2(firstDifference(whole, synced).isEmpty(), qPrintable(firstDifference(whole, synced)));
    }

    // The recalculation as a task gives, bit for bit, the figures of the blocking form and of
    // the channel objects' own range operations, over runs of several kinds and odd lengths
    // and over selections from empty to the whole run; until it is taken over, the figures on
    // show stay as they were.
    // Over ranges of a few samples the velocity figures of a section agree with each other: a
    // 95th percentile never beyond its peak, and a compression (rebound) that the counter does
    // not count has no figures ("-") at all, for the suspension and for the wheel.
    void shortRangesAgree_data()
    {
        QTest::addColumn<double>("samples"); // the width of the ranges, in samples
        QTest::newRow("a sample and a half") << 1.5;
        QTest::newRow("two and a half samples") << 2.5;
        QTest::newRow("ten samples") << 10.0;
    }
    void shortRangesAgree()
    {
        QFETCH(double, samples);
        const QString path = write(QStringLiteral("v3-mtb"), QStringLiteral("short ranges"), 7001);
        QVERIFY(!path.isEmpty());
        RunData *run = Jol::instance()->run()->comparData();
        QVERIFY(load(run, path));
        Summary *summary = run->summary();
        SummaryDataManager *d = summary->summaryData();
        const double n = run->suspensionData()->suspTime[0].size();
        QVERIFY(n > 1000);
        QStringList wrong;
        int uncounted = 0;
        for (int k = 0; k < 60; ++k) {
            const double from = (37.0 + k * 113.7) / n;
            summary->recalculateRange(from, from + samples / n);
            for (int i = 0; i < 2; ++i) {
                const SuspWheelSectionData_Summary *sec = d->section(i);
                const QString where = QStringLiteral("section %1 from sample %2: ").arg(i).arg(from * n, 0, 'f', 1);
                // Compression: suspension and wheel.
                const double pairs[][2] = {{sec->suspCompressionVelocity_95thPercentile(), sec->suspCompressionMax()},
                                           {sec->wheelCompressionVelocity_95thPercentile(), sec->suspCompressionMax_Wheel()}};
                for (const auto &p : pairs) {
                    if (std::isfinite(p[0]) && std::isfinite(p[1]) && p[0] > p[1])
                        wrong.append(where + QStringLiteral("compression 95th %1 above its max %2").arg(p[0]).arg(p[1]));
                }
                const double rebounds[][2] = {{sec->suspReboundVelocity_95thPercentile(), sec->suspReboundMax()},
                                              {sec->wheelReboundVelocity_95thPercentile(), sec->suspReboundMax_Wheel()}};
                for (const auto &p : rebounds) {
                    if (std::isfinite(p[0]) && std::isfinite(p[1]) && p[0] < p[1])
                        wrong.append(where + QStringLiteral("rebound 95th %1 beyond its max %2").arg(p[0]).arg(p[1]));
                }
                if (sec->suspCompressionStrokeCounter() == 0.0) {
                    ++uncounted;
                    for (double v : {sec->suspCompressionAvg(), sec->suspCompressionMax(),
                                     sec->suspCompressionVelocity_95thPercentile(), sec->suspCompressionAvg_Wheel(),
                                     sec->suspCompressionMax_Wheel(), sec->wheelCompressionVelocity_95thPercentile()}) {
                        if (!std::isnan(v))
                            wrong.append(where + QStringLiteral("an uncounted compression reads %1").arg(v));
                    }
                }
                if (sec->suspReboundStrokeCounter() == 0.0) {
                    for (double v : {sec->suspReboundAvg(), sec->suspReboundMax(), sec->suspReboundVelocity_95thPercentile(),
                                     sec->suspReboundAvg_Wheel(), sec->suspReboundMax_Wheel(),
                                     sec->wheelReboundVelocity_95thPercentile()}) {
                        if (!std::isnan(v))
                            wrong.append(where + QStringLiteral("an uncounted rebound reads %1").arg(v));
                    }
                }
            }
        }
        QVERIFY(uncounted > 0);
        QVERIFY2(wrong.isEmpty(), qPrintable(QString::number(wrong.size()) + " contradictions, such as "
                                             + wrong.mid(0, 3).join(QStringLiteral("; "))));
    }

    void taskMatchesTheBlockingForm_data()
    {
        runKinds();
    }
    void taskMatchesTheBlockingForm()
    {
        QFETCH(QString, kind);
        QFETCH(int, samples);
        const QString path = write(kind, "task " + kind, samples);
        QVERIFY(!path.isEmpty());
        RunData *run = Jol::instance()->run()->comparData();
        QVERIFY(load(run, path));
        Summary *summary = run->summary();
        SummaryDataManager *d = summary->summaryData();
        const std::vector<std::pair<double, double>> selections = {
            {0.0, 1.0}, {0.25, 0.5}, {0.1237, 0.8111}, {0.0, 0.0003}, {0.4, 0.4}, {1.0, 1.0}, {0.999, 1.0}};
        for (const auto &[from, to] : selections) {
            const QString where = QStringLiteral("%1..%2: ").arg(from).arg(to);
            // From the same state: a range without velocities of a sign leaves the channel's
            // last percentile of that sign.
            d->clearFigures();
            summary->recalculateRange(0.0, 1.0);
            summary->recalculateRange(from, to);
            const QMap<QString, QString> blocking = flatten(d);

            // Whole-run figures on show while the task runs.
            d->clearFigures();
            summary->recalculateRange(0.0, 1.0);
            const QMap<QString, QString> before = flatten(d);
            summary->startRecalculation(from, to);
            QVERIFY2(firstDifference(before, flatten(d)).isEmpty(), qPrintable(where + "changed before the take-over"));
            settle(run);
            const QMap<QString, QString> task = flatten(d);
            QVERIFY2(firstDifference(blocking, task).isEmpty(), qPrintable(where + firstDifference(blocking, task)));
            compareRecord(d, expectedOver(run, from, to));
        }
    }

    // A channel's finish only prepares its whole-run update: the record is untouched until the
    // task's step is in, and then holds, bit for bit, what the blocking computation gives. The
    // end of the run's calculations waits for these steps.
    void wholeRunUpdateMatchesTheBlockingForm_data()
    {
        runKinds();
    }
    void wholeRunUpdateMatchesTheBlockingForm()
    {
        QFETCH(QString, kind);
        QFETCH(int, samples);
        const QString path = write(kind, "finish " + kind, samples);
        QVERIFY(!path.isEmpty());
        RunData *run = Jol::instance()->run()->comparData();
        QVERIFY(load(run, path));
        Summary *summary = run->summary();
        SummaryDataManager *d = summary->summaryData();
        const QMap<QString, QString> loaded = flatten(d);
        // The name is no figure of a source: it stays.
        const auto clear = [d, name = d->runName()] {
            d->clearFigures();
            d->setRunName(name);
        };

        clear();
        summary->recalculateRange(0.0, 1.0);
        const QMap<QString, QString> blocking = flatten(d);
        QVERIFY2(firstDifference(blocking, loaded).isEmpty(), qPrintable("load: " + firstDifference(blocking, loaded)));

        using Slot = void (Summary::*)();
        const std::vector<std::pair<const char *, Slot>> finishes = {
            {"susp", &Summary::onSuspCalcsFinished},     {"gps", &Summary::onGpsCalcsFinished},
            {"speed", &Summary::onSpeedCalcsFinished},   {"acc", &Summary::onAccCalcsFinished},
            {"brakes", &Summary::onBrakesCalcsFinished}, {"pressure", &Summary::onPressureCalcsFinished}};
        clear();
        const QMap<QString, QString> cleared = flatten(d);
        for (const auto &[name, slot] : finishes) {
            const QMap<QString, QString> before = flatten(d);
            (summary->*slot)();
            QVERIFY2(firstDifference(before, flatten(d)).isEmpty(), qPrintable(QString(name) + " changed at once"));
            settle(run);
            // Each member is either still cleared or already the blocking figure.
            const QMap<QString, QString> now = flatten(d);
            for (auto it = now.cbegin(); it != now.cend(); ++it) {
                QVERIFY2(it.value() == cleared.value(it.key()) || it.value() == blocking.value(it.key()),
                         qPrintable(QString(name) + ": " + it.key() + " = " + it.value()));
            }
        }
        const QMap<QString, QString> task = flatten(d);
        QVERIFY2(firstDifference(blocking, task).isEmpty(), qPrintable(firstDifference(blocking, task)));
        compareRecord(d, expectedOver(run, 0.0, 1.0));
    }

    // Of two requests in a row only the last is taken over, whichever task returns first.
    void newerRequestWins()
    {
        RunData *run = mainRun();
        Summary *summary = run->summary();
        SummaryDataManager *d = summary->summaryData();
        QSignalSpy dataChanged(summary, &Summary::summaryDataChanged);
        summary->startRecalculation(0.25, 0.5);
        summary->startRecalculation(0.5, 0.75);
        settle(run);
        // The speed and accelerometer updates of one take-over.
        QCOMPARE(dataChanged.count(), 2);
        compareRecord(d, expectedOver(run, 0.5, 0.75));
        summary->recalculateRange(0.0, 1.0);
    }

    // A channel that finishes while a recalculation runs puts its whole-run figures in; the
    // recalculation, requested before, does not overwrite them, and the other sources take
    // the selection's.
    void channelFinishedMeanwhileKeepsItsFigures()
    {
        RunData *run = mainRun();
        Summary *summary = run->summary();
        SummaryDataManager *d = summary->summaryData();
        const Expected whole = expectedOver(run, 0.0, 1.0);
        const Expected quarter = expectedOver(run, 0.25, 0.5);
        QVERIFY(quarter.frontBrakeTotal != whole.frontBrakeTotal);
        summary->startRecalculation(0.25, 0.5);
        summary->onBrakesCalcsFinished();
        settle(run);
        QCOMPARE(d->section(0)->brakeTotalTime(), whole.frontBrakeTotal);
        QCOMPARE(d->section(1)->brakeTotalTime(), whole.rearBrakeTotal);
        QCOMPARE(d->totalRunTime(), quarter.duration);
        QCOMPARE(d->gpsTotalDistance(), quarter.gpsDistance);
        summary->recalculateRange(0.0, 1.0);
    }

    // A manual zero of the front brake reports the brakes again: whole-run brake figures
    // until the next updateCalcs brings the selection back.
    void manualBrakeZeroUnderSync()
    {
        RunData *run = mainRun();
        Summary *summary = run->summary();
        SummaryDataManager *d = summary->summaryData();
        select(0.25, 0.5);
        summary->toggleSyncSelection();
        settle(run);
        const double quarterFront = d->section(0)->brakeTotalTime();
        const double quarterDuration = d->totalRunTime();

        {
            // The conversion is a task of the run: its end reports the brakes again.
            QueuedSpy converted(run->brakesData(), &BrakesData::notifyFinishBrakesCalculation);
            run->brakesData()->setFBrakeFromRelativeX(0.5);
            QTRY_COMPARE(converted.count(), 1);
        }
        settle(run);
        const double afterZeroFront = d->section(0)->brakeTotalTime();
        const double afterZeroRear = d->section(1)->brakeTotalTime();
        const Expected whole = expectedOver(run, 0.0, 1.0);
        QCOMPARE(afterZeroFront, whole.frontBrakeTotal);
        QCOMPARE(afterZeroRear, whole.rearBrakeTotal);
        QVERIFY(afterZeroFront != quarterFront);
        // The other figures still describe the selection.
        QCOMPARE(d->totalRunTime(), quarterDuration);

        summary->updateCalcs();
        settle(run);
        const Expected quarter = expectedOver(run, 0.25, 0.5);
        QCOMPARE(d->section(0)->brakeTotalTime(), quarter.frontBrakeTotal);
        QueuedSpy reset(run->brakesData(), &BrakesData::notifyFinishBrakesCalculation);
        run->brakesData()->setFBrakeFromRelativeX(-1.0);
        QTRY_COMPARE(reset.count(), 1);
        summary->toggleSyncSelection();
        settle(run);
    }

    // A brake held from the first sample to the last: its longest interval is the whole
    // braking time, over the run and over a selection that cuts the interval at both ends.
    void brakedThroughout()
    {
        bool ok = false;
        jolgen::RunSpec spec = jolgen::preset("v3-mtb", &ok);
        QVERIFY(ok);
        spec.samples = 6000;
        spec.signal = jolgen::Signal::Constant;
        spec.constantValue = 1000; // every digital brake input low: applied
        QString error;
        const QString path = jolgen::writeFixture(m_dir.path(), "braked", spec, nullptr, &error);
        QVERIFY2(!path.isEmpty(), qPrintable(error));
        RunData *run = Jol::instance()->run()->comparData();
        QVERIFY(load(run, path));
        Summary *summary = run->summary();
        SummaryDataManager *d = summary->summaryData();
        const double total = d->section(0)->brakeTotalTime();
        QVERIFY2(total > 5.0, qPrintable(QString::number(total)));
        QCOMPARE(d->section(0)->brakeLongestTime(), total);
        QCOMPARE(d->section(1)->brakeLongestTime(), d->section(1)->brakeTotalTime());

        select(0.25, 0.5);
        summary->toggleSyncSelection();
        settle(run);
        const double part = d->section(0)->brakeTotalTime();
        QVERIFY(part > 1.0 && part < total);
        QCOMPARE(d->section(0)->brakeLongestTime(), part);
        summary->toggleSyncSelection();
        settle(run);
    }

    // A total stroke of 12 345 mm is held in metres.
    void totalStrokeInMetres()
    {
        RunData run(nullptr);
        mainRun()->header()->setSuspCount(2);
        SuspensionData *s = run.suspensionData();
        const SeriesVector time{0.0, 0.001};
        for (size_t i = 0; i < 2; ++i) {
            s->suspTime[i] = s->velocityTime[i] = time;
            s->travelPercent[i] = {0.0, 50.0};
            s->wheelPercent[i] = s->travelPercent[i];
            s->velocity[i] = s->wheelVelocity[i] = {0.0, 0.0};
        }
        s->travelMm[0] = {0.0, 12345.0};
        s->wheelMm[0] = {0.0, 2469.0};
        s->travelMm[1] = s->wheelMm[1] = {0.0, 1.0};
        QSignalSpy sections(run.summary()->summaryData(), &SummaryDataManager::suspWheelSectionChanged);
        run.summary()->onSuspCalcsFinished();
        QCOMPARE(sections.count(), 0);
        settle(&run);
        QCOMPARE(sections.count(), 1);
        QCOMPARE(run.summary()->summaryData()->section(0)->suspTotalStrokeMm(), 12.345);
        QCOMPARE(run.summary()->summaryData()->section(0)->wheelTotalStrokeMm(), 2.469);
        QCOMPARE(run.summary()->summaryData()->totalRunTime(), 0.001);
    }

    // Only the first wheel-speed sensor reaches the record, even when a second one exists.
    void onlyTheFirstSpeedSensor()
    {
        const QString path = write("pro8-mx", "two speeds");
        QVERIFY(!path.isEmpty());
        RunData *run = Jol::instance()->run()->comparData();
        QVERIFY(load(run, path));
        const SpeedData *speed = run->speedData();
        QVERIFY(speed->getMeanSpeed()[1] > 0);
        QVERIFY(speed->getMeanSpeed()[1] != speed->getMeanSpeed()[0]);
        const SummaryDataManager *d = run->summary()->summaryData();
        QCOMPARE(d->sensorAvgSpeed(), float(speed->getMeanSpeed()[0]));
        QCOMPARE(d->sensorMaxSpeed(), float(speed->getMaxSpeed()[0]));
        QCOMPARE(d->sensorTotalDistance(), int(speed->getTotalDistance()[0]));
    }

    // Pressure and external IMUs of a customer run: the pressure follows the selection, the
    // external IMU figures stay whole-run; an empty range gives NaN, read from no sample; the
    // next run without those sensors shows zeros, not the previous run's figures.
    void pressureAndExternalImus()
    {
        const QString path = write("calderun", "customer");
        QVERIFY(!path.isEmpty());
        RunData *run = Jol::instance()->run()->comparData();
        QVERIFY(load(run, path));
        Summary *summary = run->summary();
        SummaryDataManager *d = summary->summaryData();
        QVERIFY(run->controller()->isPresent(RunController::PresentPressure1));
        QVERIFY(run->controller()->isPresent(RunController::PresentExtImu1));

        const SeriesVector &p1 = run->pressureData()->getPressure(0);
        QVERIFY(!p1.isEmpty());
        double sum = 0.0;
        for (double v : p1)
            sum += v;
        QCOMPARE(d->section(0)->externalPressureAvg(), sum / p1.size());
        QCOMPARE(d->section(0)->externalPressureMax(), *std::max_element(p1.cbegin(), p1.cend()));
        const double extMax = d->section(0)->externalAccMaxTot();
        const double extRmsY = d->section(1)->externalAccRms()->y();
        QVERIFY(extMax > 0);
        QCOMPARE(extMax, run->accelerometerData()->extImuMax()[0][0]);

        select(0.25, 0.5);
        summary->toggleSyncSelection();
        settle(run);
        const int a = int(p1.size() * 0.25), b = int(p1.size() * 0.5);
        QCOMPARE(d->section(0)->externalPressureMax(), *std::max_element(p1.cbegin() + a, p1.cbegin() + b));
        QCOMPARE(d->section(0)->externalAccMaxTot(), extMax);
        QCOMPARE(d->section(1)->externalAccRms()->y(), extRmsY);

        select(1.0, 1.0);
        summary->updateCalcs();
        settle(run);
        QVERIFY(std::isnan(d->section(0)->externalPressureAvg()));
        QVERIFY(std::isnan(d->section(0)->externalPressureMax()));
        QVERIFY(std::isnan(d->section(1)->externalPressureMax()));
        QCOMPARE(d->totalRunTime(), 0.0);
        summary->toggleSyncSelection();
        settle(run);
        select(0.0, 1.0);

        const QString plain = write("v3-mtb", "plain");
        QVERIFY(load(run, plain));
        QVERIFY(!run->controller()->isPresent(RunController::PresentPressure1));
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(d->section(i)->externalPressureAvg(), 0.0);
            QCOMPARE(d->section(i)->externalPressureMax(), 0.0);
            QCOMPARE(d->section(i)->externalAccMaxTot(), 0.0);
            QCOMPARE(d->section(i)->externalAccRms()->y(), 0.0);
        }
        QCOMPARE(d->runName(), QString("plain"));
        QVERIFY(d->totalRunTime() > 0);
    }
};

} // namespace tst_summary
using tst_summary::TestSummary;

QTEST_MAIN(TestSummary)
#include "tst_summary.moc"
