#include "support/seriestest.h"
#include "channels/suspensiondata.h"
#include "core/cppuilogic.h"
#include "core/globalconstants.h"
#include "app/jol.h"
#include "jolgen/jolgen.h"
#include "run/run.h"
#include "runfile/runcontroller.h"
#include "run/rundata.h"
#include "runfile/runheader.h"
#include "statistics/autotuning.h"
#include "support/appfixture.h"
#include "support/queuedspy.h"
#include "support/readends.h"
#include "support/scriptedprompts.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <array>
#include <cmath>
#include <cstring>
#include <limits>

// File-local names stay in a namespace of this file: test files are also compiled
// together in one translation unit (support/testbatch.h).
namespace tst_autotuning {

using namespace AutoTuning_NS;
using Vec = SeriesVector;
using Grades = QVector<int>;

namespace {

// Thresholds t0..t3 per rider level and metric, as the advice is documented to users.
using Table = std::array<std::array<double, 4>, 6>;
const std::array<Table, 3> GoldenThresholds{{
    {{{28, 30, 35, 37}, {85, 88, 92, 95}, {2000, 3000, 4000, 5000}, {200, 300, 400, 500},
      {1500, 1800, 2100, 2400}, {200, 300, 400, 500}}},
    {{{24, 27, 32, 35}, {88, 90, 94, 97}, {2500, 3000, 5000, 6000}, {300, 400, 500, 600},
      {1700, 2100, 2400, 2700}, {300, 350, 450, 500}}},
    {{{19, 22, 28, 33}, {90, 92, 95, 98}, {3000, 4000, 6000, 7000}, {400, 550, 700, 800},
      {2100, 2500, 2900, 3200}, {400, 450, 550, 600}}},
}};

Grades grades(const AutoTuning &tuner)
{
    Grades g;
    for (const QVariant &v : tuner.valuesList())
        g.append(v.toInt());
    return g;
}

// A tune is a task of the run: the time its end is waited for at most.
constexpr int WaitMs = 300000;

// Makes a call that starts a tune (tune, toggleSyncSelection, updateCalcs) and waits for its
// figures to be graded.
template <typename Call>
bool callAndWait(AutoTuning &tuner, Call call)
{
    QSignalSpy finished(&tuner, &AutoTuning::tuneFinished);
    call();
    return QTest::qWaitFor([&] { return finished.count() > 0; }, WaitMs) && finished.count() == 1 &&
           finished.at(0).at(0).toBool();
}

bool tuneAndWait(AutoTuning &tuner)
{
    return callAndWait(tuner, [&] { tuner.tune(); });
}

double below(double x) { return std::nextafter(x, -std::numeric_limits<double>::infinity()); }
double above(double x) { return std::nextafter(x, std::numeric_limits<double>::infinity()); }

// The five bands, for the figures of a generated run.
int band(double x, const std::array<double, 4> &t)
{
    if (x < t[0])
        return -2;
    if (x < t[1])
        return -1;
    if (x <= t[2])
        return 0;
    if (x <= t[3])
        return 1;
    return 2;
}

// Grades of Beginner, Gravity, Rough from the figures SuspensionData holds now.
Grades referenceGrades(const SuspensionData *s)
{
    const Table &t = GoldenThresholds[0];
    Grades g;
    const double sag[2] = {s->suspPercAvg[0], s->wheelPercAvg[1]};
    const double bottom[2] = {s->suspPercMax[0], s->wheelPercMax[1]};
    for (int m = 0; m < 6; ++m) {
        for (int e = 0; e < 2; ++e) {
            const double x = m == 0 ? sag[e]
                           : m == 1 ? bottom[e]
                           : m == 2 ? s->compressionMax[e]
                           : m == 3 ? s->compressionAvg[e]
                           : m == 4 ? s->reboundMax[e]
                                    : s->reboundAvg[e];
            g.append(band(m < 2 ? x : std::fabs(x), t[size_t(m)]));
        }
    }
    return g;
}

// The figures the advisor grades, the straightforward way: the range statistics computed into
// SuspensionData's members on this thread, read as they were graded before the advice became
// a task. Element 0 the fork, 1 the shock.
AutoTuning::Metrics synchronousMetrics(SuspensionData *s, double from, double to)
{
    Functions::runNow(s->prepareVelocityStats(from, to, 0));
    Functions::runNow(s->prepareRangeStatistics(from, to));
    AutoTuning::Metrics m{};
    const double sag[2] = {s->suspPercAvg[0], s->wheelPercAvg[1]};
    const double bottom[2] = {s->suspPercMax[0], s->wheelPercMax[1]};
    for (size_t e = 0; e < 2; ++e) {
        m[AutoTuning::DynamicSag][e] = sag[e];
        m[AutoTuning::BottomOut][e] = bottom[e];
        m[AutoTuning::CompressionHighSpeed][e] = s->compressionMax[int(e)];
        m[AutoTuning::CompressionLowSpeed][e] = s->compressionAvg[int(e)];
        m[AutoTuning::ReboundHighSpeed][e] = s->reboundMax[int(e)];
        m[AutoTuning::ReboundLowSpeed][e] = s->reboundAvg[int(e)];
    }
    return m;
}

// Bit for bit, NaN included.
bool sameBits(const AutoTuning::Metrics &a, const AutoTuning::Metrics &b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

QString describe(const AutoTuning::Metrics &m)
{
    QStringList out;
    for (const auto &metric : m)
        out.append(QStringLiteral("%1/%2").arg(metric[0], 0, 'g', 17).arg(metric[1], 0, 'g', 17));
    return out.join(' ');
}

// The grades of a fresh advisor (Beginner, Gravity, Rough) for these figures: a figure that is
// not a number has no grade (-3).
Grades freshGrades(const AutoTuning::Metrics &m)
{
    const Table &t = GoldenThresholds[0];
    Grades g;
    for (size_t k = 0; k < 6; ++k) {
        for (size_t e = 0; e < 2; ++e) {
            const double x = k < 2 ? m[k][e] : std::fabs(m[k][e]);
            g.append(std::isnan(x) ? -3 : band(x, t[k]));
        }
    }
    return g;
}

} // namespace

// The tuning advice: its start state, the threshold, discipline and terrain tables, the five
// bands, the emit rule, the synchronisation with the shared selection, and the range it grades
// on a generated run.
class TestAutoTuning : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    RunData *data() const { return Jol::instance()->run()->mainData(); }
    RunData *compared() const { return Jol::instance()->run()->comparData(); }
    QString m_loaded; // the preset the compared run holds

    // A generated ride of an odd number of samples, read by the real reader and pipeline into
    // the compared run (once per preset).
    bool loadRide(const QString &preset)
    {
        if (m_loaded == preset)
            return true;
        bool ok = false;
        jolgen::RunSpec spec = jolgen::preset(preset, &ok);
        if (!ok)
            return false;
        spec.samples = 20001;
        spec.signal = jolgen::Signal::Ride;
        QString error;
        const QString path = jolgen::writeFixture(m_dir.path(), preset, spec, nullptr, &error);
        if (path.isEmpty())
            return false;
        QueuedSpy all(compared()->controller(), &RunController::allCalculationsFinished);
        compared()->controller()->invokeRead(QUrl::fromLocalFile(path));
        if (!QTest::qWaitFor([&] { return all.count() > 0; }, WaitMs))
            return false;
        m_loaded = preset;
        return compared()->suspensionData()->suspTime[0].size() > 0;
    }
    SuspensionData *susp() const { return data()->suspensionData(); }

    // Two samples per suspension: travel a (fork, in % of its travel) and b (shock, in % of
    // the rear wheel's travel) at both, so averages and maxima are exact; velocities one
    // compression sample and one rebound sample, the same at the sensor and at the wheel.
    void setFigures(double forkTravel, double shockTravel, const Vec &forkVelocity = {1000, -1000},
                    const Vec &shockVelocity = {1000, -1000})
    {
        SuspensionData *s = susp();
        const Vec time{0.0, 0.001};
        for (size_t i = 0; i < 4; ++i) {
            const double travel = i == 0 ? forkTravel : shockTravel;
            const Vec velocity = i == 0 ? forkVelocity : shockVelocity;
            s->suspTime[i] = i < 2 ? time : Vec();
            s->velocityTime[i] = s->suspTime[i];
            s->travelPercent[i] = i < 2 ? Vec(2, travel) : Vec();
            s->travelMm[i] = s->wheelPercent[i] = s->wheelMm[i] = s->travelPercent[i];
            s->velocity[i] = s->wheelVelocity[i] = i < 2 ? velocity : Vec();
        }
    }

    // Fork and shock alike give value to one metric (and to its pair from the same series:
    // sag and bottom-out, or the peak and average of one velocity sign).
    void setMetric(int metric, double value)
    {
        if (metric <= AutoTuning::BottomOut)
            setFigures(value, value);
        else if (metric <= AutoTuning::CompressionLowSpeed)
            setFigures(32, 32, {value, -1000}, {value, -1000});
        else
            setFigures(32, 32, {1000, value}, {1000, value});
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        TestApp::initApp();
        // The tests put series in place and call the range operations directly, outside any
        // pipeline: reports from outside a load count nothing down, so no pass starts behind
        // the tests' backs.
    }
    void cleanupTestCase() { TestApp::releaseApp(); }
    void init()
    {
        CppUiLogic *ui = CppUiLogic::instance();
        data()->header()->setSuspCount(2);
        ui->setSuspTravelType(1);
        ui->setSelectionFromAxis(0.0);
        ui->setSelectionToAxis(1.0);
        setFigures(32, 32);
    }

    void newObject()
    {
        AutoTuning tuner(data(), nullptr);
        QCOMPARE(grades(tuner), Grades(12, -3));
        QVERIFY(!tuner.syncSelec());
        QCOMPARE(tuner.riderLevel(), 0);
        QCOMPARE(tuner.discipline(), 0);
        QCOMPARE(tuner.terrain(), 0);
        QCOMPARE(Jol::instance()->run()->autoTune()->parent(), Jol::instance()->run());
    }

    void propertiesEmitOnChangeOnly()
    {
        AutoTuning tuner(data(), nullptr);
        QSignalSpy level(&tuner, &AutoTuning::riderLevelChanged);
        QSignalSpy discipline(&tuner, &AutoTuning::disciplineChanged);
        QSignalSpy terrain(&tuner, &AutoTuning::terrainChanged);
        QSignalSpy sync(&tuner, &AutoTuning::syncSelecChanged);
        QSignalSpy values(&tuner, &AutoTuning::valuesListChanged);
        for (int k = 0; k < 2; ++k) {
            tuner.setRiderLevel(Advanced);
            tuner.setDiscipline(Enduro);
            tuner.setTerrain(Smooth);
            tuner.setSyncSelec(true);
            tuner.setValuesList(QVariantList{1, 2});
        }
        QCOMPARE(level.count(), 1);
        QCOMPARE(discipline.count(), 1);
        QCOMPARE(terrain.count(), 1);
        QCOMPARE(sync.count(), 1);
        QCOMPARE(values.count(), 1);
        // Setting the choices grades nothing; a written flag recomputes nothing.
        QCOMPARE(grades(tuner), (Grades{1, 2}));
    }

    // One metric at a time, fork and shock alike; the indices of valuesList are 2m and 2m+1.
    void bands_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("discipline");
        QTest::addColumn<int>("terrain");
        QTest::addColumn<int>("metric");
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("grade");

        const int sag = AutoTuning::DynamicSag;
        QTest::newRow("sag 27.9") << 0 << 0 << 0 << sag << 27.9 << -2;
        QTest::newRow("sag 28") << 0 << 0 << 0 << sag << 28.0 << -1;
        QTest::newRow("sag 30") << 0 << 0 << 0 << sag << 30.0 << 0;
        QTest::newRow("sag 35") << 0 << 0 << 0 << sag << 35.0 << 0;
        QTest::newRow("sag 37") << 0 << 0 << 0 << sag << 37.0 << 1;
        QTest::newRow("sag 37.0001") << 0 << 0 << 0 << sag << 37.0001 << 2;
        QTest::newRow("negative sag, signed") << 0 << 0 << 0 << sag << -40.0 << -2;
        QTest::newRow("bottom-out 96") << 0 << 0 << 0 << int(AutoTuning::BottomOut) << 96.0 << 2;
        // 4000 * 0.9 * 0.85 = 3060 < 3500 <= 5000 * 0.765 = 3825.
        QTest::newRow("Motocross Smooth compression peak 3500")
            << 0 << int(Motocross) << int(Smooth) << int(AutoTuning::CompressionHighSpeed) << 3500.0 << 1;
        QTest::newRow("Gravity Rough compression peak 3500")
            << 0 << 0 << 0 << int(AutoTuning::CompressionHighSpeed) << 3500.0 << 0;
        QTest::newRow("rebound peak -2500, by magnitude")
            << 0 << 0 << 0 << int(AutoTuning::ReboundHighSpeed) << -2500.0 << 2;
        QTest::newRow("rebound average -250") << 0 << 0 << 0 << int(AutoTuning::ReboundLowSpeed) << -250.0 << -1;
        QTest::newRow("compression average 450, Advanced")
            << int(Advanced) << 0 << 0 << int(AutoTuning::CompressionLowSpeed) << 450.0 << -1;
        // Mixed takes the factors of Smooth: 24 * 0.95 = 22.8 <= 23 < 27 * 0.95.
        QTest::newRow("Mixed, Intermediate sag 23") << int(Intermediate) << 0 << int(Mixed) << sag << 23.0 << -1;
        // With the Cross country factor 4000 * 0.9 = 3600 would put 3900 above the band.
        QTest::newRow("unknown discipline uses Gravity")
            << 0 << 9 << 0 << int(AutoTuning::CompressionHighSpeed) << 3900.0 << 0;
    }
    void bands()
    {
        QFETCH(int, level);
        QFETCH(int, discipline);
        QFETCH(int, terrain);
        QFETCH(int, metric);
        QFETCH(double, value);
        QFETCH(int, grade);

        setMetric(metric, value);
        AutoTuning tuner(data(), nullptr);
        tuner.setRiderLevel(level);
        tuner.setDiscipline(discipline);
        tuner.setTerrain(terrain);
        QVERIFY(tuneAndWait(tuner));
        const Grades g = grades(tuner);
        QCOMPARE(g.size(), 12);
        QCOMPARE(g[2 * metric], grade);
        QCOMPARE(g[2 * metric + 1], grade);
    }

    // Every threshold of every level, probed at and beside its band edges (factors 1).
    void thresholdTable_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("metric");
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("grade");
        for (int level = 0; level < 3; ++level) {
            for (int m = 0; m < 6; ++m) {
                const auto &t = GoldenThresholds[size_t(level)][size_t(m)];
                const struct {
                    const char *name;
                    double value;
                    int grade;
                } probes[] = {{"below t0", below(t[0]), -2}, {"t0", t[0], -1}, {"below t1", below(t[1]), -1},
                              {"t1", t[1], 0},   {"t2", t[2], 0},   {"above t2", above(t[2]), 1},
                              {"t3", t[3], 1},   {"above t3", above(t[3]), 2}};
                for (const auto &p : probes)
                    QTest::addRow("level %d metric %d %s", level, m, p.name) << level << m << p.value << p.grade;
            }
        }
    }
    void thresholdTable()
    {
        QFETCH(int, level);
        QFETCH(int, metric);
        QFETCH(double, value);
        QFETCH(int, grade);
        // Rebound figures are negative: their magnitude is graded.
        setMetric(metric, metric >= AutoTuning::ReboundHighSpeed ? -value : value);
        AutoTuning tuner(data(), nullptr);
        tuner.setRiderLevel(level);
        QVERIFY(tuneAndWait(tuner));
        QCOMPARE(grades(tuner)[2 * metric], grade);
        QCOMPARE(grades(tuner)[2 * metric + 1], grade);
    }

    // The factors of every discipline and terrain, as the three factor lines print them.
    void factorTable_data()
    {
        QTest::addColumn<int>("discipline");
        QTest::addColumn<int>("terrain");
        QTest::addColumn<QString>("afterDiscipline");
        QTest::addColumn<QString>("afterTerrain");
        QTest::addColumn<QString>("info");
        const QString ones = "1 1 1 1 1 1";
        const QString nines = "0.9 0.9 0.9 0.9 0.9 0.9";
        QTest::newRow("Gravity Rough") << 0 << 0 << ones << ones << "Beginner Rough Gravity";
        QTest::newRow("Gravity Mixed") << 0 << 1 << ones << "0.95 0.95 0.85 0.95 0.95 0.95" << "Beginner Mixed Gravity";
        QTest::newRow("CrossCountry Smooth")
            << 1 << 2 << nines << "0.855 0.855 0.765 0.855 0.855 0.855" << "Beginner Smooth CrossCountry";
        QTest::newRow("Motocross Rough") << 2 << 0 << nines << nines << "Beginner Rough Motocross";
        QTest::newRow("Motocross Smooth")
            << 2 << 2 << nines << "0.855 0.855 0.765 0.855 0.855 0.855" << "Beginner Smooth Motocross";
        QTest::newRow("Enduro Smooth") << 3 << 2 << ones << "0.95 0.95 0.85 0.95 0.95 0.95" << "Beginner Smooth Enduro";
        QTest::newRow("unknown discipline, unknown terrain")
            << -1 << 7 << ones << "0.95 0.95 0.85 0.95 0.95 0.95" << "Beginner 7 -1";
    }
    void factorTable()
    {
        QFETCH(int, discipline);
        QFETCH(int, terrain);
        QFETCH(QString, afterDiscipline);
        QFETCH(QString, afterTerrain);
        QFETCH(QString, info);
        AutoTuning tuner(data(), nullptr);
        tuner.setDiscipline(discipline);
        tuner.setTerrain(terrain);
        QTest::ignoreMessage(QtInfoMsg, qPrintable("Auto tuning " + info));
        QTest::ignoreMessage(QtDebugMsg, "Auto tuning multiplation factor 1 1 1 1 1 1 1");
        QTest::ignoreMessage(QtDebugMsg, qPrintable("Auto tuning multiplation factor 2 " + afterDiscipline));
        QTest::ignoreMessage(QtDebugMsg, qPrintable("Auto tuning multiplation factor 3 " + afterTerrain));
        QTest::ignoreMessage(QtDebugMsg, "Auto tuning before ");
        QVERIFY(tuneAndWait(tuner));
    }

    void tuneTwiceEmitsOnce()
    {
        setFigures(30, 31, {2500, -900}, {3500, -2000});
        AutoTuning tuner(data(), nullptr);
        QSignalSpy values(&tuner, &AutoTuning::valuesListChanged);
        QVERIFY(tuneAndWait(tuner));
        QVERIFY(tuneAndWait(tuner));
        QCOMPARE(values.count(), 1);
        QCOMPARE(grades(tuner), (Grades{0, 0, -2, -2, -1, 0, 2, 2, -2, 0, 2, 2}));
        // Two requests at once: the first one's figures are dropped, the second's graded.
        QSignalSpy finished(&tuner, &AutoTuning::tuneFinished);
        setFigures(90, 90);
        tuner.tune();
        tuner.tune();
        QVERIFY(QTest::qWaitFor([&] { return finished.count() > 0; }, WaitMs));
        QVERIFY(QTest::qWaitFor([&] { return !data()->hasRunningTasks(); }, WaitMs));
        QCoreApplication::processEvents();
        QCOMPARE(finished.count(), 1);
        QCOMPARE(values.count(), 2);
        QCOMPARE(grades(tuner)[0], 2);
    }

    void unknownLevelGradesNothing()
    {
        setFigures(90, 90);
        AutoTuning tuner(data(), nullptr);
        tuner.setRiderLevel(5);
        QSignalSpy values(&tuner, &AutoTuning::valuesListChanged);
        QTest::ignoreMessage(QtInfoMsg, "Auto tuning 5 Rough Gravity");
        QVERIFY(tuneAndWait(tuner));
        QCOMPARE(grades(tuner), Grades(12, 0));
        QCOMPARE(values.count(), 1);
        // Grades once written stay when the level leaves the table.
        tuner.setRiderLevel(Beginner);
        QVERIFY(tuneAndWait(tuner));
        QCOMPARE(grades(tuner)[0], 2);
        tuner.setRiderLevel(-1);
        setFigures(10, 10);
        QVERIFY(tuneAndWait(tuner));
        QCOMPARE(grades(tuner)[0], 2);
    }

    // A figure without a value keeps the grade the same run had; with none, it has no grade.
    void notANumberKeepsItsGrade()
    {
        // Only rebound samples: the compression average covers no sample, and there is no
        // compression peak.
        setFigures(32, 32, {-300, -300}, {-300, -300});
        AutoTuning fresh(data(), nullptr);
        QVERIFY(tuneAndWait(fresh));
        QVERIFY(std::isnan(fresh.metrics()[AutoTuning::CompressionLowSpeed][0]));
        QVERIFY(std::isnan(fresh.metrics()[AutoTuning::CompressionHighSpeed][0]));
        QCOMPARE(grades(fresh)[2 * AutoTuning::CompressionLowSpeed], -3);
        QCOMPARE(grades(fresh)[2 * AutoTuning::CompressionHighSpeed], -3);

        setFigures(32, 32, {600, -300}, {600, -300});
        AutoTuning tuner(data(), nullptr);
        QVERIFY(tuneAndWait(tuner));
        QCOMPARE(grades(tuner)[2 * AutoTuning::CompressionLowSpeed], 2);
        setFigures(32, 32, {-300, -300}, {-300, -300});
        QVERIFY(tuneAndWait(tuner));
        QCOMPARE(grades(tuner)[2 * AutoTuning::CompressionLowSpeed], 2);
        QCOMPARE(grades(tuner)[2 * AutoTuning::CompressionLowSpeed + 1], 2);
        QCOMPARE(grades(tuner)[2 * AutoTuning::CompressionHighSpeed], -2);
        // The rebound peak's magnitude, 300, is graded as usual.
        QCOMPARE(grades(tuner)[2 * AutoTuning::ReboundHighSpeed], -2);
    }

    // Another run opened since: a figure without a value in it shows no grade, never the one
    // the run shown before had.
    void notANumberTakesNoGradeOfAnotherRun_data()
    {
        QTest::addColumn<double>("first");
        QTest::addColumn<double>("second");
        QTest::addColumn<int>("metric");
        QTest::newRow("no compression sample") << -300.0 << -300.0 << int(AutoTuning::CompressionLowSpeed);
        QTest::newRow("no compression peak") << -300.0 << -300.0 << int(AutoTuning::CompressionHighSpeed);
        QTest::newRow("no rebound sample") << 300.0 << 300.0 << int(AutoTuning::ReboundLowSpeed);
        QTest::newRow("no rebound peak") << 300.0 << 300.0 << int(AutoTuning::ReboundHighSpeed);
        QTest::newRow("parked") << 0.0 << 0.0 << int(AutoTuning::CompressionHighSpeed);
    }
    void notANumberTakesNoGradeOfAnotherRun()
    {
        QFETCH(double, first);
        QFETCH(double, second);
        QFETCH(int, metric);
        const Vec velocity{first, second};
        setFigures(32, 32, {6000, -3000}, {6000, -3000});
        AutoTuning tuner(data(), nullptr);
        QVERIFY(tuneAndWait(tuner));
        QVERIFY(grades(tuner)[2 * metric] >= -2);
        // Another run is read into the main run; its figures have no value for the metric.
        data()->readWhenIdle([] {});
        setFigures(32, 32, velocity, velocity);
        QVERIFY(tuneAndWait(tuner));
        QVERIFY(std::isnan(tuner.metrics()[size_t(metric)][0]));
        QCOMPARE(grades(tuner)[2 * metric], -3);
        QCOMPARE(grades(tuner)[2 * metric + 1], -3);
        // The sag of the new run is graded as usual.
        QCOMPARE(grades(tuner)[0], 0);
    }

    void updateCalcsWithoutSyncChangesNothing()
    {
        AutoTuning tuner(data(), nullptr);
        QSignalSpy values(&tuner, &AutoTuning::valuesListChanged);
        susp()->suspPercAvg[0] = 77.0;
        susp()->compressionMax[1] = -5.0;
        tuner.updateCalcs();
        QCOMPARE(values.count(), 0);
        QCOMPARE(grades(tuner), Grades(12, -3));
        QCOMPARE(susp()->suspPercAvg[0], 77.0);
        QCOMPARE(susp()->compressionMax[1], -5.0);
    }

    void wheelVelocitiesFollowTheTravelType()
    {
        setFigures(32, 32);
        susp()->wheelVelocity[0] = Vec{4500, -1000};
        AutoTuning tuner(data(), nullptr);
        QVERIFY(tuneAndWait(tuner));
        QCOMPARE(grades(tuner)[2 * AutoTuning::CompressionHighSpeed], -2); // 1000 at the sensor
        CppUiLogic::instance()->setSuspTravelType(2);
        QVERIFY(tuneAndWait(tuner));
        QCOMPARE(grades(tuner)[2 * AutoTuning::CompressionHighSpeed], 1); // 4500 at the wheel
    }

    // The figures the advice grades are those of the range statistics computed on this thread,
    // bit for bit, over the ranges of generated runs.
    void matchesTheSynchronousStatistics_data()
    {
        QTest::addColumn<QString>("preset");
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("to");
        QTest::addColumn<int>("travelType");
        const struct {
            const char *name;
            double from, to;
        } ranges[] = {{"whole", 0.0, 1.0},          {"empty", 0.5, 0.5},        {"one sample", 0.5, 0.50004},
                      {"odd", 0.123, 0.789},        {"start", 0.0, 0.0137},     {"end", 0.971, 1.0},
                      {"reversed", 0.7, 0.3}};
        for (const char *preset : {"v3-mtb", "v2-car"}) {
            for (const auto &r : ranges) {
                for (int type : {1, 2})
                    QTest::addRow("%s %s %s", preset, r.name, type == 1 ? "sensor" : "wheel")
                        << QString::fromLatin1(preset) << r.from << r.to << type;
            }
        }
    }
    void matchesTheSynchronousStatistics()
    {
        QFETCH(QString, preset);
        QFETCH(double, from);
        QFETCH(double, to);
        QFETCH(int, travelType);
        QVERIFY(loadRide(preset));
        CppUiLogic *ui = CppUiLogic::instance();
        ui->setSuspTravelType(travelType);
        ui->setSelectionFromAxis(from);
        ui->setSelectionToAxis(to);

        AutoTuning tuner(compared(), nullptr);
        tuner.setSyncSelec(true);
        QVERIFY(tuneAndWait(tuner));
        const AutoTuning::Metrics expected = synchronousMetrics(compared()->suspensionData(), from, to);
        QVERIFY2(sameBits(tuner.metrics(), expected),
                 qPrintable(describe(tuner.metrics()) + " != " + describe(expected)));
        QCOMPARE(grades(tuner), freshGrades(expected));

        // Without the synchronisation, the whole run whatever the selection.
        tuner.setSyncSelec(false);
        QVERIFY(tuneAndWait(tuner));
        QVERIFY(sameBits(tuner.metrics(), synchronousMetrics(compared()->suspensionData(), 0.0, 1.0)));
    }

    // The grades on screen stay until the figures of the new tune arrive.
    void showsTheOldAdviceUntilTheNewArrives()
    {
        setFigures(90, 90);
        AutoTuning tuner(data(), nullptr);
        QVERIFY(tuneAndWait(tuner));
        const Grades before = grades(tuner);
        QCOMPARE(before[0], 2);
        setFigures(10, 10);
        QSignalSpy values(&tuner, &AutoTuning::valuesListChanged);
        QSignalSpy finished(&tuner, &AutoTuning::tuneFinished);
        tuner.tune();
        QCOMPARE(values.count(), 0);
        QCOMPARE(grades(tuner), before);
        QVERIFY(QTest::qWaitFor([&] { return finished.count() > 0; }, WaitMs));
        QCOMPARE(values.count(), 1);
        QCOMPARE(grades(tuner)[0], -2);
    }

    // Inputs that change while the figures are computed make them stale: they are asked again
    // with today's inputs, and only those are graded.
    void staleFiguresAreAskedAgain_data()
    {
        QTest::addColumn<int>("change");
        QTest::newRow("selection moved") << 0;
        QTest::newRow("travel type changed") << 1;
        QTest::newRow("synchronisation switched off") << 2;
        QTest::newRow("synchronisation switched off and on: the same range") << 3;
    }
    void staleFiguresAreAskedAgain()
    {
        QFETCH(int, change);
        QVERIFY(loadRide("v3-mtb"));
        CppUiLogic *ui = CppUiLogic::instance();
        ui->setSuspTravelType(2);
        ui->setSelectionFromAxis(0.05);
        ui->setSelectionToAxis(0.06);
        AutoTuning tuner(compared(), nullptr);
        tuner.setSyncSelec(true);
        QSignalSpy finished(&tuner, &AutoTuning::tuneFinished);
        tuner.tune();
        // Before the task's figures can be taken over: this thread has not returned yet.
        switch (change) {
        case 0:
            ui->setSelectionFromAxis(0.5);
            ui->setSelectionToAxis(0.502);
            break;
        case 1:
            ui->setSuspTravelType(1);
            break;
        case 2:
            tuner.setSyncSelec(false);
            break;
        default:
            tuner.setSyncSelec(false);
            tuner.setSyncSelec(true);
            break;
        }
        const bool sync = tuner.syncSelec();
        QVERIFY(QTest::qWaitFor([&] { return finished.count() > 0; }, WaitMs));
        QVERIFY(QTest::qWaitFor([&] { return !compared()->hasRunningTasks(); }, WaitMs));
        QCoreApplication::processEvents();
        const AutoTuning::Metrics expected =
            synchronousMetrics(compared()->suspensionData(), sync ? ui->selectionFromAxis() : 0.0,
                               sync ? ui->selectionToAxis() : 1.0);
        QVERIFY2(sameBits(tuner.metrics(), expected),
                 qPrintable(describe(tuner.metrics()) + " != " + describe(expected)));
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.at(0).at(0).toBool(), true);
    }

    // A read of another file replaces the run while the figures are computed: they are
    // dropped, and the grades on screen stay.
    void aNewReadDropsTheFigures()
    {
        QVERIFY(loadRide("v3-mtb"));
        AutoTuning tuner(compared(), nullptr);
        QSignalSpy values(&tuner, &AutoTuning::valuesListChanged);
        QSignalSpy finished(&tuner, &AutoTuning::tuneFinished);
        tuner.tune();
        m_loaded.clear();
        QVERIFY(loadRide("v2-car"));
        QVERIFY(QTest::qWaitFor([&] { return finished.count() > 0; }, WaitMs));
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.at(0).at(0).toBool(), false);
        QCOMPARE(values.count(), 0);
        QCOMPARE(grades(tuner), Grades(12, -3));
    }

    // The grades belong to the run they were computed for: another file read into the run
    // shows no grade until it is tuned, and a file the reader refuses leaves the run and its
    // grades as they were.
    void anotherRunShowsNoGradeUntilTuned()
    {
        QVERIFY(loadRide("v3-mtb"));
        AutoTuning tuner(compared(), nullptr);
        QVERIFY(tuneAndWait(tuner));
        QVERIFY(grades(tuner) != Grades(12, -3));
        QVERIFY(loadRide("v2-car"));
        QCOMPARE(grades(tuner), Grades(12, -3));
        QVERIFY(tuneAndWait(tuner));
        const Grades graded = grades(tuner);
        QCOMPARE(graded, freshGrades(tuner.metrics()));
        QVERIFY(graded != Grades(12, -3));

        const QString empty = m_dir.filePath(QStringLiteral("empty.jol"));
        QFile file(empty);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        ScriptedPrompts prompts;
        prompts.expectTell();
        QVERIFY(readComparisonRun(compared()->controller(), empty));
        QVERIFY(QTest::qWaitFor([&] { return !compared()->hasRunningTasks(); }, WaitMs));
        QCoreApplication::processEvents();
        QVERIFY(prompts.allAnswered());
        QCOMPARE(grades(tuner), graded);
    }

    // An advisor destroyed while its figures are computed is not reached by them.
    void aDestroyedAdvisorIsNotReached()
    {
        QVERIFY(loadRide("v3-mtb"));
        auto *tuner = new AutoTuning(compared(), nullptr);
        tuner->tune();
        delete tuner;
        QVERIFY(QTest::qWaitFor([&] { return !compared()->hasRunningTasks(); }, WaitMs));
        QCoreApplication::processEvents();
        QVERIFY(true);
    }

    // A run without a shock grades the shock from no figures, never from those of the run or
    // the range graded before.
    void aMissingShockTakesNoEarlierFigures()
    {
        setFigures(90, 90);
        AutoTuning tuner(data(), nullptr);
        QVERIFY(tuneAndWait(tuner));
        QCOMPARE(grades(tuner)[1], 2);
        data()->header()->setSuspCount(1);
        QVERIFY(tuneAndWait(tuner));
        QCOMPARE(grades(tuner)[0], 2);
        QCOMPARE(tuner.metrics()[AutoTuning::DynamicSag][1], 0.0);
        QCOMPARE(tuner.metrics()[AutoTuning::BottomOut][1], 0.0);
        QCOMPARE(grades(tuner)[1], -2);
    }

    // A generated ride read by the real reader and pipeline.
    void gradesItsOwnRangeOfAGeneratedRun()
    {
        bool ok = false;
        jolgen::RunSpec spec = jolgen::preset("v3-mtb", &ok);
        QVERIFY(ok);
        spec.samples = 20000;
        spec.signal = jolgen::Signal::Ride;
        QString error;
        const QString path = jolgen::writeFixture(m_dir.path(), "ride", spec, nullptr, &error);
        QVERIFY2(!path.isEmpty(), qPrintable(error));

        RunData *run = Jol::instance()->run()->comparData();
        SuspensionData *s = run->suspensionData();
        QueuedSpy all(run->controller(), &RunController::allCalculationsFinished);
        run->controller()->invokeRead(QUrl::fromLocalFile(path));
        QTRY_COMPARE_WITH_TIMEOUT(all.count(), 1, 60000);

        // What the advisor's range gives, and what another range gives.
        CppUiLogic *ui = CppUiLogic::instance();
        Functions::runNow(s->prepareVelocityStats(0.0, 1.0, 0));
        Functions::runNow(s->prepareRangeStatistics(0.0, 1.0));
        const Grades wholeRun = referenceGrades(s);
        Functions::runNow(s->prepareVelocityStats(0.05, 0.06, 0));
        Functions::runNow(s->prepareRangeStatistics(0.05, 0.06));
        const Grades selection = referenceGrades(s);
        Functions::runNow(s->prepareVelocityStats(0.5, 0.502, 0));
        Functions::runNow(s->prepareRangeStatistics(0.5, 0.502));
        const Grades other = referenceGrades(s);
        QVERIFY2(wholeRun != other && selection != other && wholeRun != selection,
                 "the three ranges must grade differently for this test to show anything");

        AutoTuning tuner(run, nullptr);
        // The summary or the selection statistics ran last over another range.
        QVERIFY(tuneAndWait(tuner));
        QCOMPARE(grades(tuner), wholeRun);

        ui->setSelectionFromAxis(0.05);
        ui->setSelectionToAxis(0.06);
        QSignalSpy sync(&tuner, &AutoTuning::syncSelecChanged);
        QVERIFY(callAndWait(tuner, [&] { tuner.toggleSyncSelection(); }));
        QCOMPARE(sync.count(), 1);
        QVERIFY(tuner.syncSelec());
        QCOMPARE(grades(tuner), selection);

        Functions::runNow(s->prepareVelocityStats(0.5, 0.502, 0));
        Functions::runNow(s->prepareRangeStatistics(0.5, 0.502));
        QVERIFY(tuneAndWait(tuner));
        QCOMPARE(grades(tuner), selection);
        Functions::runNow(s->prepareVelocityStats(0.5, 0.502, 0));
        Functions::runNow(s->prepareRangeStatistics(0.5, 0.502));
        QVERIFY(callAndWait(tuner, [&] { tuner.updateCalcs(); }));
        QCOMPARE(grades(tuner), selection);

        QVERIFY(callAndWait(tuner, [&] { tuner.toggleSyncSelection(); }));
        QVERIFY(!tuner.syncSelec());
        QCOMPARE(grades(tuner), wholeRun);

        // Without a selection both ways grade the whole run.
        ui->setSelectionFromAxis(0.0);
        ui->setSelectionToAxis(1.0);
        QVERIFY(callAndWait(tuner, [&] { tuner.toggleSyncSelection(); }));
        QCOMPARE(grades(tuner), wholeRun);
        QVERIFY(callAndWait(tuner, [&] { tuner.toggleSyncSelection(); }));
        QCOMPARE(grades(tuner), wholeRun);
    }
};

} // namespace tst_autotuning
using tst_autotuning::TestAutoTuning;

QTEST_MAIN(TestAutoTuning)
#include "tst_autotuning.moc"
