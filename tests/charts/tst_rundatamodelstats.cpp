#include "support/seriestest.h"
#include "channels/accelerometerdata.h"
#include "channels/brakesdata.h"
#include "channels/gpsdata.h"
#include "channels/pressuredata.h"
#include "channels/speeddata.h"
#include "channels/steeringdata.h"
#include "channels/suspensiondata.h"
#include "core/chartsvisibmgr.h"
#include "core/datafields.h"
#include "charts/rundatamodel.h"
#include "core/cppuilogic.h"
#include "core/globalconstants.h"
#include "app/jol.h"
#include "jolgen/jolgen.h"
#include "runfile/headerdatamanager.h"
#include "run/run.h"
#include "runfile/runcontroller.h"
#include "run/rundata.h"
#include "runfile/runheader.h"
#include "statistics/accelerationdistribution.h"
#include "statistics/brakesdistribution.h"
#include "statistics/gyrodistribution.h"
#include "statistics/incrementalcharts.h"
#include "statistics/positiondistribution.h"
#include "statistics/pressuredistribution.h"
#include "statistics/speeddistribution.h"
#include "statistics/strokelength.h"
#include "statistics/velocitydistribution.h"
#include "analysis/leverage.h"
#include "analysis/leveragedatamodel.h"
#include "support/appfixture.h"
#include "support/busypool.h"
#include "support/mainrun.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtConcurrent>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <numeric>
#include <vector>

using Vec = QVector<double>;
using F = DataFields;

namespace {
const double NaN = std::numeric_limits<double>::quiet_NaN();

// The series of a column, for a test to rewrite: the owners hand them out read-only.
Vec &writable(RunDataModel *model, int column)
{
    return const_cast<Vec &>(*model->columnSeries(column).vector());
}
SeriesVector &writableSeries(RunDataModel *model, int column)
{
    return const_cast<SeriesVector &>(*model->columnSeries(column).series());
}

// A column's samples, whatever form holds them.
Vec columnValues(const RunDataModel *model, int column)
{
    return model->columnSeries(column).toVector();
}

// Counts the change signals of the 126 statistics, by property name.
class StatisticSignals
{
public:
    explicit StatisticSignals(RunDataModel *model)
    {
        const QMetaObject &meta = RunModelStatistics::staticMetaObject;
        for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i) {
            const QMetaProperty p = meta.property(i);
            const QByteArray signal = QByteArray("2") + p.notifySignal().methodSignature();
            m_spies.emplace_back(p.name(), std::make_unique<QSignalSpy>(model, signal.constData()));
        }
    }
    QStringList changed() const
    {
        QStringList names;
        for (const auto &spy : m_spies) {
            if (spy.second->count() > 0)
                names << QString::fromLatin1(spy.first);
        }
        return names;
    }
    QStringList names() const
    {
        QStringList all;
        for (const auto &spy : m_spies)
            all << QString::fromLatin1(spy.first);
        return all;
    }
    void clear()
    {
        for (auto &spy : m_spies)
            spy.second->clear();
    }

private:
    std::vector<std::pair<const char *, std::unique_ptr<QSignalSpy>>> m_spies;
};

template <class Series>
double minOf(const Series &v, int first = 0)
{
    return *std::min_element(v.begin() + first, v.end());
}
template <class Series>
double maxOf(const Series &v, int first = 0)
{
    return *std::max_element(v.begin() + first, v.end());
}
bool isNaN(const QVariant &v)
{
    return std::isnan(v.toDouble());
}

// Every statistic and every column of a model, to compare bit for bit.
struct Figures
{
    QVariantList properties;
    QVector<Vec> columns;
};

Figures figuresOf(const RunDataModel *model)
{
    Figures f;
    const QMetaObject &meta = RunModelStatistics::staticMetaObject;
    for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i)
        f.properties << meta.property(i).read(model);
    // Every column whatever form holds it (brakes and travel in mm are not plain doubles).
    for (int c = 0; c < model->columnCount(); ++c)
        f.columns << model->columnSeries(c).toVector();
    return f;
}

bool sameBits(const Vec &a, const Vec &b)
{
    return a.size() == b.size() && std::memcmp(a.constData(), b.constData(), size_t(a.size()) * sizeof(double)) == 0;
}

// The first difference of two sets of figures, empty when they agree bit for bit.
QString differenceOf(const Figures &a, const Figures &b)
{
    const QMetaObject &meta = RunModelStatistics::staticMetaObject;
    for (int i = 0; i < a.properties.size(); ++i) {
        const QVariant &x = a.properties[i];
        const QVariant &y = b.properties[i];
        const bool same = x.userType() == QMetaType::Double ? sameBits({x.toDouble()}, {y.toDouble()}) : x == y;
        if (!same)
            return QString::fromLatin1(meta.property(meta.propertyOffset() + i).name());
    }
    for (int c = 0; c < a.columns.size(); ++c) {
        if (!sameBits(a.columns[c], b.columns[c]))
            return QStringLiteral("column %1").arg(c);
    }
    return QString();
}

// Every column of a model, bit for bit comparable.
QVector<Vec> columnsOf(const RunDataModel *model)
{
    return figuresOf(model).columns;
}

// The first column where two sets differ, or -1.
int differingColumn(const QVector<Vec> &a, const QVector<Vec> &b)
{
    for (int c = 0; c < a.size(); ++c) {
        if (!sameBits(a[c], b[c]))
            return c;
    }
    return -1;
}

// A sensor object's end as the run model receives it, and the whole-run distributions its
// handler brings, computed the blocking way.
struct WholeRunCase
{
    const char *name;
    const char *run;
    void (*announce)(RunData *d);
    void (*blocking)(RunData *d);
};

const std::vector<WholeRunCase> &wholeRunCases()
{
    static const std::vector<WholeRunCase> cases = {
        {"suspension", "mtb", [](RunData *d) { d->model()->onSuspensionDataCalculationFinished(); },
         [](RunData *d) {
             Functions::runNow(d->positionDistribution()->prepareRun(d->choices()));
             Functions::runNow(d->velocityDistribution()->prepareRun(d->choices()));
             Functions::runNow(d->strokeLength()->prepareRun(d->choices()));
         }},
        {"brakes", "mtb", [](RunData *d) { Q_EMIT d->brakesData()->notifyFinishBrakesCalculation(); },
         [](RunData *d) { Functions::runNow(d->brakesDistribution()->prepareRun()); }},
        {"accelerometer", "mtb", [](RunData *d) { Q_EMIT d->accelerometerData()->notifyFinishAccCalculation(); },
         [](RunData *d) {
             Functions::runNow(d->accelerationDistribution()->prepareImu(d->choices()));
             Functions::runNow(d->gyroDistribution()->prepareRun(d->choices()));
             Functions::runNow(d->accelerationDistribution()->prepareExt100g(d->choices()));
             Functions::runNow(d->accelerationDistribution()->prepareExt200g(d->choices()));
         }},
        {"wheel speed", "mtb", [](RunData *d) { Q_EMIT d->speedData()->notifyFinishSpeedCalculation(); },
         [](RunData *d) { Functions::runNow(d->speedDistribution()->prepareSensorSpeedDistribution()); }},
        {"GPS speed", "mtb", [](RunData *d) { Q_EMIT d->gpsData()->notifyFinishGPSCalculation(); },
         [](RunData *d) { Functions::runNow(d->speedDistribution()->prepareGpsSpeedDistribution()); }},
        {"pressure", "calderun", [](RunData *d) { Q_EMIT d->pressureData()->notifyFinishPressureCalculation(); },
         [](RunData *d) { Functions::runNow(d->pressureDistribution()->prepareRun()); }},
    };
    return cases;
}

// Which model each statistics change signal came from, in order (1 main, 2 comparison).
class ChangeOrder : public QObject
{
    Q_OBJECT
public:
    QVector<int> order;
    void watch(RunDataModel *model, int run)
    {
        m_runs.insert(model, run);
        const QMetaObject &meta = RunModelStatistics::staticMetaObject;
        const QMetaMethod slot = metaObject()->method(metaObject()->indexOfSlot("changed()"));
        for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i)
            connect(model, meta.property(i).notifySignal(), this, slot);
    }
public Q_SLOTS:
    void changed() { order.append(m_runs.value(sender())); }

private:
    QHash<QObject *, int> m_runs;
};

// How often each statistics change signal of a model came, by signal index.
class ChangeCounts : public QObject
{
    Q_OBJECT
public:
    QHash<int, int> counts;
    void watch(RunDataModel *model)
    {
        const QMetaObject &meta = RunModelStatistics::staticMetaObject;
        const QMetaMethod slot = metaObject()->method(metaObject()->indexOfSlot("changed()"));
        for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i)
            connect(model, meta.property(i).notifySignal(), this, slot);
    }
public Q_SLOTS:
    void changed() { ++counts[senderSignalIndex()]; }
};
} // namespace

// The run model's statistics: the property table with its change rule, the handlers of the
// sensor objects and the selection operations.
class TestRunDataModelStats : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QMap<QString, QString> m_files;

    RunData *main() const { return Jol::instance()->run()->mainData(); }
    RunDataModel *model() const { return main()->model(); }
    CppUiLogic *ui() const { return CppUiLogic::instance(); }

    QString write(const QString &name, const QString &kind, const QString &samplingMode = QString())
    {
        jolgen::RunSpec spec = jolgen::preset(kind);
        spec.samples = 6000;
        spec.signal = jolgen::Signal::Ride;
        if (!samplingMode.isEmpty())
            spec.samplingMode = samplingMode;
        return jolgen::writeFixture(m_dir.path(), name, spec);
    }
    bool open(const QString &name) { return TestRun::openMain(m_files.value(name)); }
    RunDataModel *comparisonModel() const { return Jol::instance()->run()->comparData()->model(); }
    RunDataModel *second() const { return comparisonModel(); }
    // Reads a run as the comparison run, as the comparison view's load button does.
    bool openComparison(const QString &name)
    {
        RunController *controller = Jol::instance()->run()->comparData()->controller();
        QueuedSpy done(controller, &RunController::allCalculationsFinished);
        QueuedSpy stopped(controller, &RunController::stoppedLoading);
        controller->invokeRead(QUrl::fromLocalFile(m_files.value(name)));
        return QTest::qWaitFor([&] { return done.count() + stopped.count() > 0; }, 60000) && done.count() > 0;
    }
    static void refreshEach(RunDataModel *m)
    {
        m->updateSuspensionsInfo();
        m->updateBrakesUsage();
        m->updateIMUAverages();
        m->updatePositionDistributionRangeNow();
    }

    static void setExternalFlags(bool on)
    {
        ChartsVisibMgr *charts = ChartsVisibMgr::instance();
        for (int i = 0; i < 8; ++i) {
            charts->setFlag(ChartsVisibMgr::Flag(ChartsVisibMgr::ExtAcc100g1 + i), on);
            charts->setFlag(ChartsVisibMgr::Flag(ChartsVisibMgr::ExtAcc200g1 + i), on);
        }
    }

    // The four operations of a selection change, as the selection manager calls them.
    void selectionRefresh()
    {
        model()->updateSuspensionsInfo();
        model()->updateBrakesUsage();
        model()->updateIMUAverages();
        model()->updatePositionDistributionRangeNow();
    }

    // The seven hide-zero flags, in the order of updatePositionDistribution's arguments.
    QVector<bool> hideZeroFlags() const
    {
        return {main()->positionDistribution()->hideZero(),     main()->velocityDistribution()->hideZero(),
                main()->brakesDistribution()->hideZero(),       main()->accelerationDistribution()->hideZero(),
                main()->gyroDistribution()->hideZero(),         main()->strokeLength()->hideZero(),
                main()->accelerationDistribution()->hideZeroExt()};
    }

    // Every distribution empty; the incremental sums as the handlers leave them (they are made
    // when read).
    void clearDistributions()
    {
        main()->clearDistributions();
        main()->incrementalCharts()->computeSuspensionIncrements(main()->choices());
        main()->incrementalCharts()->computeImuIncrements();
    }

    // Lets the held pool go; true when the last request, and it alone, was announced and its
    // figures taken over, with nothing of the run's tasks still to come.
    bool lastRequestTakenOver(BusyPool &busy, const QSignalSpy &finished)
    {
        busy.release();
        if (!QTest::qWaitFor([&] { return finished.count() > 0; }))
            return false;
        if (!QTest::qWaitFor([this] { return !main()->hasRunningTasks(); }))
            return false;
        QCoreApplication::processEvents();
        return finished.count() == 1 && finished.at(0).at(0).toBool();
    }

    // Waits until every calculation of the run, and those their take-overs start, is taken over.
    bool settle()
    {
        bool done = false;
        main()->afterCalculations([&done] { done = true; });
        const bool settled = QTest::qWaitFor([&] { return done; }, 60000);
        const bool idle = QTest::qWaitFor([this] { return !main()->hasRunningTasks(); }, 60000);
        QCoreApplication::processEvents();
        return settled && idle;
    }

    // A zero set (true) or removed (false) by `zero`, and the window's statistics over 0.1..0.6
    // asked for right after it while the pool is held: they are the figures of the series after
    // the zero, as the blocking operations give them once it is in. seriesKept, when given,
    // tells while the pool is held that the zero has not rewritten the series yet.
    void zeroThenRangeFigures(const std::function<void(bool)> &zero, const std::function<bool()> &seriesKept = {})
    {
        TestRun::select(0.1, 0.6);
        refreshEach(model());
        const Figures before = figuresOf(model());
        zero(true);
        QVERIFY(settle());
        refreshEach(model());
        const Figures expected = figuresOf(model());
        QVERIFY(!differenceOf(before, expected).isEmpty());
        zero(false);
        QVERIFY(settle());
        refreshEach(model());
        QCOMPARE(differenceOf(before, figuresOf(model())), QString());

        QSignalSpy finished(model(), &RunDataModel::rangeStatisticsFinished);
        {
            BusyPool busy;
            zero(true);
            if (seriesKept)
                QVERIFY(seriesKept());
            model()->startRangeStatistics();
            QVERIFY(lastRequestTakenOver(busy, finished));
        }
        QVERIFY(settle());
        QCOMPARE(differenceOf(expected, figuresOf(model())), QString());
        zero(false);
        QVERIFY(settle());
    }

private Q_SLOTS:
    void initTestCase()
    {
        TestApp::initApp();
        QVERIFY(m_dir.isValid());
        m_files.insert("mtb", write("mtb", "v3-mtb"));
        m_files.insert("car", write("car", "v3-car"));
        m_files.insert("calderun", write("calderun", "calderun"));
        // A unit without header calibrations: the brake zero set by hand is the one used.
        jolgen::RunSpec analog = jolgen::preset("v2-mtb");
        analog.samples = 30000; // long enough for the brakes to be pulled
        analog.signal = jolgen::Signal::Ride;
        analog.samplingMode = QStringLiteral("ANALOG");
        m_files.insert("mtb-analog", jolgen::writeFixture(m_dir.path(), "mtb-analog", analog));
        jolgen::RunSpec other = jolgen::preset("v3-mtb");
        other.samples = 6000;
        other.signal = jolgen::Signal::Ride;
        other.runSeed = 7;
        m_files.insert("mtb-other", jolgen::writeFixture(m_dir.path(), "mtb-other", other));
        for (const QString &path : m_files)
            QVERIFY(!path.isEmpty());
    }
    void cleanupTestCase() { TestApp::releaseApp(); }
    void init()
    {
        TestRun::select(0.0, 1.0);
        ui()->setSuspTravelType(SuspensionTravel_NS::Suspension);
        setExternalFlags(false);
    }

    // ---------------------------------------------------------------------------------
    // Property table

    void declarationOrderAndDefaults()
    {
        RunDataModel fresh(nullptr);
        const QMetaObject *meta = fresh.metaObject();
        const int first = RunModelStatistics::staticMetaObject.propertyOffset();
        QCOMPARE(RunModelStatistics::staticMetaObject.propertyCount() - first, 126);
        QCOMPARE(meta->property(first).name(), "timeFrom");
        QCOMPARE(meta->property(first + 125).name(), "gyroDistMinMax");
        QCOMPARE(meta->property(first + 126).name(), "shiftValue");

        // Every property at construction: these, and 0 for the other doubles.
        const QHash<QString, QVariant> special = {
            {"timeTo", 40.0},          {"imuMax", 2.0},
            {"gpsLatMin", -90.0},      {"gpsLatMax", 90.0},
            {"gpsLonMin", -90.0},      {"gpsLonMax", 90.0},
            {"gpsAltMax", 200.0},      {"steepnessMax", 200.0},
            {"brakesDistMinMax", QPointF(0, 0)},
            {"positionDistMinMax", QPointF(0, 20)},
            {"velocityDistMinMax", QPointF(0, 20)},
            {"speedDistMinMax", QPointF(0, 20)},
            {"accDistMinMax", QPointF(0, 0)},
            {"gyroDistMinMax", QPointF(0, 0)},
        };
        int points = 0;
        for (int i = first; i < first + 126; ++i) {
            const QMetaProperty p = meta->property(i);
            QVERIFY(p.isReadable() && p.isWritable() && p.hasNotifySignal());
            QCOMPARE(p.notifySignal().name(), QByteArray(p.name()) + "Changed");
            const QVariant expected = special.value(QString::fromLatin1(p.name()), 0.0);
            if (p.userType() == QMetaType::QPointF) {
                ++points;
                QCOMPARE(p.read(&fresh).toPointF(), expected.toPointF());
            } else {
                QCOMPARE(p.userType(), int(QMetaType::Double));
                QCOMPARE(p.read(&fresh).toDouble(), expected.toDouble());
            }
        }
        QCOMPARE(points, 6);
    }

    void changeRule_data()
    {
        QTest::addColumn<double>("before");
        QTest::addColumn<double>("after");
        QTest::addColumn<bool>("emits");
        QTest::newRow("0 and 0") << 0.0 << 0.0 << false;
        QTest::newRow("0 and -0") << 0.0 << -0.0 << false;
        QTest::newRow("0 and 1e-300") << 0.0 << 1e-300 << true;
        QTest::newRow("1 and 1 + 1e-13") << 1.0 << 1.0 + 1e-13 << false;
        QTest::newRow("1 and 1 + 1e-11") << 1.0 << 1.0 + 1e-11 << true;
        QTest::newRow("-3e8 and -3e8(1 + 1e-13)") << -3e8 << -3e8 * (1.0 + 1e-13) << false;
        QTest::newRow("NaN and NaN") << NaN << NaN << true;
        QTest::newRow("1 and NaN") << 1.0 << NaN << true;
        QTest::newRow("NaN and 1") << NaN << 1.0 << true;
    }
    void changeRule()
    {
        QFETCH(double, before);
        QFETCH(double, after);
        QFETCH(bool, emits);
        RunDataModel fresh(nullptr);
        QSignalSpy spy(&fresh, &RunDataModel::imuMaxChanged);
        fresh.setImuMax(before);
        spy.clear();
        // Through the property system, as QML writes.
        QVERIFY(fresh.setProperty("imuMax", after));
        QCOMPARE(spy.count(), emits ? 1 : 0);
        if (emits)
            QCOMPARE(std::isnan(fresh.imuMax()), std::isnan(after));
        else
            QCOMPARE(fresh.imuMax(), before); // an equal value is not stored
    }

    void pointChangeRule_data()
    {
        QTest::addColumn<QPointF>("before");
        QTest::addColumn<QPointF>("after");
        QTest::addColumn<bool>("emits");
        QTest::newRow("same") << QPointF(0, 20) << QPointF(0, 20) << false;
        QTest::newRow("x 0 and 1e-13") << QPointF(0, 20) << QPointF(1e-13, 20) << false;
        QTest::newRow("x 0 and 1e-11") << QPointF(0, 20) << QPointF(1e-11, 20) << true;
        QTest::newRow("y relative 1e-13") << QPointF(1, 20) << QPointF(1, 20 * (1 + 1e-13)) << false;
        QTest::newRow("y relative 1e-10") << QPointF(1, 20) << QPointF(1, 20 * (1 + 1e-10)) << true;
        QTest::newRow("x moves") << QPointF(1, 20) << QPointF(2, 20) << true;
        QTest::newRow("NaN") << QPointF(NaN, 20) << QPointF(NaN, 20) << true;
    }
    void pointChangeRule()
    {
        QFETCH(QPointF, before);
        QFETCH(QPointF, after);
        QFETCH(bool, emits);
        RunDataModel fresh(nullptr);
        QSignalSpy spy(&fresh, &RunDataModel::speedDistMinMaxChanged);
        fresh.setSpeedDistMinMax(before);
        spy.clear();
        QVERIFY(fresh.setProperty("speedDistMinMax", after));
        QCOMPARE(spy.count(), emits ? 1 : 0);
    }

    // ---------------------------------------------------------------------------------
    // Handlers

    void repeatedRefreshSignalsOnlyTheLayout()
    {
        QVERIFY(open("mtb"));
        StatisticSignals stats(model());
        QSignalSpy layout(model(), &QAbstractItemModel::layoutChanged);
        QSignalSpy loaded(model(), &RunDataModel::newFileLoadFinished);
        model()->onSuspensionDataCalculationFinished();
        Q_EMIT main()->gpsData()->notifyFinishGPSCalculation();
        Q_EMIT main()->accelerometerData()->notifyFinishAccCalculation();
        model()->updateSusp2VelocityMax();
        // Each announced once its whole-run distributions are taken over.
        QVERIFY(QTest::qWaitFor([&] { return layout.count() >= 3; }, 60000));
        QCoreApplication::processEvents();
        QCOMPARE(stats.changed(), QStringList());
        QCOMPARE(layout.count(), 3);
        QCOMPARE(loaded.count(), 1);
    }

    void suspensionExtremesFromTheWheelSeries_data()
    {
        QTest::addColumn<int>("travelType");
        QTest::newRow("suspension") << int(SuspensionTravel_NS::Suspension);
        QTest::newRow("wheel") << int(SuspensionTravel_NS::Wheel);
    }
    void suspensionExtremesFromTheWheelSeries()
    {
        QFETCH(int, travelType);
        QVERIFY(open("mtb"));
        ui()->setSuspTravelType(travelType);
        model()->setSusp2VelocityMax(12345.0);
        model()->onSuspensionDataCalculationFinished();
        const SuspensionData *s = main()->suspensionData();
        QCOMPARE(model()->timeFrom(), s->suspTime[0].first());
        QCOMPARE(model()->timeTo(), s->suspTime[0].last());
        QCOMPARE(model()->susp1VelocityMin(), minOf(s->wheelVelocity[0]));
        QCOMPARE(model()->susp1VelocityMax(), maxOf(s->wheelVelocity[0]));
        QCOMPARE(model()->susp2VelocityMin(), minOf(s->wheelVelocity[1]));
        QCOMPARE(model()->susp2VelocityMax(), maxOf(s->wheelVelocity[1]));
        QCOMPARE(model()->susp2AccelerationMin(), minOf(s->wheelAcceleration[1]));
        QCOMPARE(model()->susp2AccelerationMax(), maxOf(s->wheelAcceleration[1]));
        // The shock's wheel series differ from its sensor series.
        QVERIFY(maxOf(s->wheelVelocity[1]) != maxOf(s->velocity[1]));

        model()->setSusp2VelocityMax(12345.0);
        model()->setSusp1VelocityMax(12345.0);
        model()->updateSusp2VelocityMax();
        QCOMPARE(model()->susp2VelocityMax(), maxOf(s->wheelVelocity[1]));
        QCOMPARE(model()->susp1VelocityMax(), 12345.0);
    }

    void gpsBoundsSkipTheFirstFix()
    {
        QVERIFY(open("mtb"));
        SeriesVector &lat = writableSeries(model(), F::Latitude);
        SeriesVector &lon = writableSeries(model(), F::Longitude);
        QVERIFY(lat.size() > 2);
        lat[0] = 0.0;
        lon[0] = 0.0;
        Q_EMIT main()->gpsData()->notifyFinishGPSCalculation();
        QCOMPARE(model()->gpsLatMin(), minOf(lat, 1));
        QCOMPARE(model()->gpsLatMax(), maxOf(lat, 1));
        QCOMPARE(model()->gpsLonMin(), minOf(lon, 1));
        QCOMPARE(model()->gpsLonMax(), maxOf(lon, 1));
        QVERIFY(model()->gpsLatMin() > 1.0);
        QCOMPARE(model()->steepnessMax(), maxOf(columnValues(model(), F::Steepness), 1));
    }

    // A series too short for a bound: the values at construction, not the last run's.
    void gpsWithoutTwoFixesShowsTheDefaults()
    {
        QVERIFY(open("mtb"));
        QVERIFY(model()->gpsLatMin() != -90.0);
        for (int column : {F::Latitude, F::Longitude, F::Altitude, F::Steepness})
            writableSeries(model(), column).resize(1);
        Q_EMIT main()->gpsData()->notifyFinishGPSCalculation();
        QCOMPARE(QVector<double>({model()->gpsLatMin(), model()->gpsLatMax(), model()->gpsLonMin(),
                                  model()->gpsLonMax(), model()->gpsAltMin(), model()->gpsAltMax(),
                                  model()->steepnessMin(), model()->steepnessMax()}),
                 QVector<double>({-90, 90, -90, 90, 0, 200, 0, 200}));
    }

    void brakesSignalComputesOnceAndLaysOutTwice()
    {
        QVERIFY(open("mtb"));
        writable(model(), F::BrakesDistribution1).clear();
        StatisticSignals stats(model());
        QSignalSpy layout(model(), &QAbstractItemModel::layoutChanged);
        Q_EMIT main()->brakesData()->notifyFinishBrakesCalculation();
        // Once at once, once when the distributions are taken over.
        QVERIFY(QTest::qWaitFor([&] { return layout.count() >= 2; }, 60000));
        QCoreApplication::processEvents();
        QCOMPARE(layout.count(), 2);
        QVERIFY(model()->getColumnLimit(F::BrakesDistribution1) > 0);
        QCOMPARE(stats.changed(), QStringList());
    }

    void steeringChangesNoProperty()
    {
        QVERIFY(open("mtb"));
        StatisticSignals stats(model());
        QSignalSpy layout(model(), &QAbstractItemModel::layoutChanged);
        Q_EMIT main()->steeringData()->notifyFinishSteeringCalculation();
        QCOMPARE(layout.count(), 1);
        QCOMPARE(stats.changed(), QStringList());
    }

    void accelerometerSlotKeepsTheImuExtremes()
    {
        QVERIFY(open("mtb"));
        model()->setImuMin(-5.0);
        model()->setImuMax(50.0);
        writable(model(), F::AccDistributionX).clear();
        writable(model(), F::GyroDistributionX).clear();
        QSignalSpy layout(model(), &QAbstractItemModel::layoutChanged);
        QVERIFY(QMetaObject::invokeMethod(model(), "onAccelerometerDataCalculationFinished"));
        QVERIFY(QTest::qWaitFor([&] { return layout.count() > 0; }, 60000));
        QCOMPARE(model()->imuMin(), -5.0);
        QCOMPARE(model()->imuMax(), 50.0);
        QVERIFY(model()->getColumnLimit(F::AccDistributionX) > 0);
        QVERIFY(model()->getColumnLimit(F::GyroDistributionX) > 0);

        Q_EMIT main()->accelerometerData()->notifyFinishAccCalculation();
        const Vec &total = columnValues(model(), F::InternalAccTotal);
        QCOMPARE(model()->imuMin(), minOf(total));
        QCOMPARE(model()->imuMax(), maxOf(total));
    }

    // No external accelerometer chart shown: no external distribution and no external
    // averages are computed; their figures keep their values.
    void noExternalFlagNoExternalWork()
    {
        QVERIFY(open("mtb"));
        Vec &marker = writable(model(), F::ExternalAcc100gDistribution1);
        marker = Vec{42.0};
        Vec &selectionMarker = writable(model(), F::SelectionExternalAcc200gDistribution1);
        selectionMarker = Vec{43.0};
        model()->setExternalAcc100gPositiveAvg1(7.0);
        model()->setExternalAcc200gNegativeAvg8(7.0);
        Q_EMIT main()->accelerometerData()->notifyFinishAccCalculation();
        model()->updatePositionDistributionNow();
        model()->updatePositionDistributionRangeNow();
        model()->updateIMUAverages();
        QCOMPARE(columnValues(model(), F::ExternalAcc100gDistribution1), Vec{42.0});
        QCOMPARE(columnValues(model(), F::SelectionExternalAcc200gDistribution1), Vec{43.0});
        QCOMPARE(model()->externalAcc100gPositiveAvg1(), 7.0);
        QCOMPARE(model()->externalAcc200gNegativeAvg8(), 7.0);

        // Shown, on a run without external accelerometers: their values at construction.
        setExternalFlags(true);
        model()->updateIMUAverages();
        QCOMPARE(model()->externalAcc100gPositiveAvg1(), 0.0);
        QCOMPARE(model()->externalAcc200gNegativeAvg8(), 0.0);
    }

    // Suspensions 3 and 4 of a car run are not shown for the bike run read after it.
    void carThenBikeLeavesSuspensionsThreeAndFourAtDefaults()
    {
        QVERIFY(open("car"));
        selectionRefresh();
        QVERIFY(model()->susp3VelocityMax() != 0.0);
        QVERIFY(model()->susp4VelocityMax() != 0.0);
        QVERIFY(model()->susp4CompressionAvg() != 0.0);
        QVERIFY(open("mtb"));
        selectionRefresh();
        for (const char *name : {"susp3VelocityMin", "susp3VelocityMax", "susp4VelocityMin", "susp4VelocityMax",
                                 "susp3AccelerationMin", "susp3AccelerationMax", "susp4AccelerationMin",
                                 "susp4AccelerationMax", "susp3CompressionAvg", "susp3ReboundMax",
                                 "susp4CompressionAvg", "susp4CompressionMax", "susp4ReboundAccAvg"})
            QVERIFY2(model()->property(name).toDouble() == 0.0, name);
        QVERIFY(model()->susp2VelocityMax() != 0.0);
    }

    // ---------------------------------------------------------------------------------
    // Selection

    // Brake usage over a series of 1000 samples: every pair (i, i + 1) of the range brakes for
    // a second, and the average of the values i is the middle of the range.
    void selectionIndexRangeTruncates_data()
    {
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("to");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::newRow("whole run") << 0.0 << 1.0 << 0 << 1000;
        QTest::newRow("0.2509 .. 0.9999") << 0.2509 << 0.9999 << 250 << 999;
        QTest::newRow("0.1 .. 0.5") << 0.1 << 0.5 << 100 << 500;
    }
    void selectionIndexRangeTruncates()
    {
        QFETCH(double, from);
        QFETCH(double, to);
        QFETCH(int, start);
        QFETCH(int, end);
        QVERIFY(open("mtb"));
        main()->header()->headerData()->setSamplingMode(QStringLiteral("PRESSURE"));
        SeriesVector time(1000);
        SeriesVector values(1000);
        for (int i = 0; i < 1000; ++i) {
            time[i] = i;
            values[i] = 1000.0 + i;
        }
        const_cast<SeriesVector &>(main()->brakesData()->brakeChartTime(0)) = time;
        const_cast<SeriesVector &>(main()->brakesData()->brakeChartTime(1)) = time;
        const_cast<StoredSeries &>(main()->brakesData()->brakeChart(0)) = values;
        const_cast<StoredSeries &>(main()->brakesData()->brakeChart(1)) = values;
        TestRun::select(from, to);
        model()->updateBrakesUsage();
        QCOMPARE(model()->frontBrakeTotalTime(), double(end - start - 1));
        QCOMPARE(model()->frontBrakeAvg(), 1000.0 + (start + end - 1) / 2.0);
        QCOMPARE(model()->rearBrakeAvg(), model()->frontBrakeAvg());
    }

    void emptySelectionGivesNaNAveragesEveryTime()
    {
        QVERIFY(open("mtb"));
        main()->header()->headerData()->setSamplingMode(QStringLiteral("PRESSURE"));
        TestRun::select(0.5, 0.5);
        QSignalSpy averages(model(), &RunDataModel::internalAccPositiveAvgXChanged);
        QSignalSpy brakes(model(), &RunDataModel::frontBrakeAvgChanged);
        model()->updateIMUAverages();
        model()->updateBrakesUsage();
        QVERIFY(isNaN(model()->property("internalAccPositiveAvgX")));
        QVERIFY(isNaN(model()->property("internalGyroNegativeAvgZ")));
        QVERIFY(isNaN(model()->property("frontBrakeAvg")));
        QCOMPARE(model()->frontBrakeTotalTime(), 0.0);
        model()->updateIMUAverages();
        model()->updateBrakesUsage();
        QCOMPARE(averages.count(), 2);
        QCOMPARE(brakes.count(), 2);
    }

    void brakeAveragesOnlyForPressureAndTorque_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("averages");
        QTest::newRow("DIGITAL") << "DIGITAL" << false;
        QTest::newRow("ANALOG") << "ANALOG" << false;
        QTest::newRow("PRESSURE") << "PRESSURE" << true;
        QTest::newRow("HALTRIVE") << "HALTRIVE" << true;
        QTest::newRow("lower-case pressure") << "pressure" << false;
    }
    void brakeAveragesOnlyForPressureAndTorque()
    {
        QFETCH(QString, mode);
        QFETCH(bool, averages);
        QVERIFY(open("mtb"));
        main()->header()->headerData()->setSamplingMode(mode);
        TestRun::select(0.1, 0.9);
        for (const char *name : {"frontBrakeTotalTime", "rearBrakeTotalTime", "frontBrakeAvg", "rearBrakeAvg",
                                 "frontBrakeMax", "rearBrakeMax"})
            model()->setProperty(name, -7.0);
        StatisticSignals stats(model());
        model()->updateBrakesUsage();
        QStringList expected = {"frontBrakeTotalTime", "rearBrakeTotalTime"};
        if (averages)
            expected << "frontBrakeAvg"
                     << "rearBrakeAvg";
        QCOMPARE(stats.changed(), expected);
        QCOMPARE(model()->frontBrakeMax(), -7.0);
    }

    // The flags are set when the request is made, in the task form too.
    void hideZeroArgumentsAreTriState_data()
    {
        QTest::addColumn<bool>("task");
        QTest::newRow("blocking") << false;
        QTest::newRow("task") << true;
    }
    void hideZeroArgumentsAreTriState()
    {
        QFETCH(bool, task);
        QVERIFY(open("mtb"));
        RunDataModel *m = model();
        const auto whole = [m, task](int a, int b = 2, int c = 2, int d = 2, int e = 2, int f = 2, int g = 2) {
            if (task)
                m->updatePositionDistribution(a, b, c, d, e, f, g);
            else
                m->updatePositionDistributionNow(a, b, c, d, e, f, g);
        };
        const auto range = [m, task](int a = 2, int b = 2, int c = 2, int d = 2, int e = 2, int f = 2) {
            if (task)
                m->updatePositionDistributionRange(a, b, c, d, e, f);
            else
                m->updatePositionDistributionRangeNow(a, b, c, d, e, f);
        };
        whole(1, 1, 1, 1, 1, 1, 1);
        QCOMPARE(hideZeroFlags(), QVector<bool>(7, true));
        QCOMPARE(m->distributionsPending(), task);
        range();
        QCOMPARE(hideZeroFlags(), QVector<bool>(7, true));
        whole(2);
        QCOMPARE(hideZeroFlags(), QVector<bool>(7, true));
        whole(0, 0, 0, 0, 0, 0, 0);
        QCOMPARE(hideZeroFlags(), QVector<bool>(7, false));
        whole(1);
        QCOMPARE(hideZeroFlags(), QVector<bool>({true, false, false, false, false, false, false}));
        // The range operation has no argument for the external flag.
        range(2, 1, 2, 2, 1, 3);
        QCOMPARE(hideZeroFlags(), QVector<bool>({true, true, false, false, true, false, false}));
        range(0, 0, 0, 0, 0, 0);
        QCOMPARE(hideZeroFlags(), QVector<bool>(7, false));
        // From QML, with fewer arguments and booleans in their place.
        QVERIFY(QMetaObject::invokeMethod(m, "updatePositionDistribution", Q_ARG(int, 2), Q_ARG(int, 1)));
        QCOMPARE(hideZeroFlags(), QVector<bool>({false, true, false, false, false, false, false}));
        whole(0, 0);
        QTRY_VERIFY(!m->distributionsPending());
        QVERIFY(settle());
    }

    void sameSelectionTwiceSignalsNothing()
    {
        QVERIFY(open("mtb"));
        TestRun::select(0.2, 0.4);
        selectionRefresh();
        StatisticSignals stats(model());
        selectionRefresh();
        // Only a NaN (an axis without a sample of that sign, such as Z below 0) signals again.
        QStringList nan;
        for (const QString &name : stats.names()) {
            if (isNaN(model()->property(qPrintable(name))))
                nan << name;
        }
        QCOMPARE(stats.changed(), nan);
    }

    void selectionLeavesTheExtentsAndTheSpeedExtent()
    {
        QVERIFY(open("mtb"));
        model()->updatePositionDistributionNow();
        const QPointF position = model()->positionDistMinMax();
        QVERIFY(position != RunModelStatistics::Defaults::positionDistMinMax);
        model()->setSpeedDistMinMax(QPointF(-3, -3));
        TestRun::select(0.3, 0.35);
        model()->updatePositionDistributionRangeNow();
        QCOMPARE(model()->speedDistMinMax(), QPointF(-3, -3));
        QCOMPARE(model()->positionDistMinMax(), position);
        // The whole-run refresh covers both speed distributions again.
        model()->updatePositionDistributionNow();
        const Vec &gps = columnValues(model(), F::SpeedDistribution_Gps);
        const Vec &sensor = columnValues(model(), F::SpeedDistribution1_Sensor);
        QVERIFY(!gps.isEmpty() || !sensor.isEmpty());
        Vec both = gps + sensor;
        both.erase(std::remove_if(both.begin(), both.end(), [](double v) { return std::isnan(v); }), both.end());
        QCOMPARE(model()->speedDistMinMax(), QPointF(minOf(both), maxOf(both)));
        // Position: both suspensions; acceleration: X and Y only.
        const Vec p = columnValues(model(), F::PositionDistribution1) + columnValues(model(), F::PositionDistribution2);
        QCOMPARE(model()->positionDistMinMax(), QPointF(minOf(p), maxOf(p)));
        const Vec a = columnValues(model(), F::AccDistributionX) + columnValues(model(), F::AccDistributionY);
        QCOMPARE(model()->accDistMinMax(), QPointF(minOf(a), maxOf(a)));
    }

    void pressureSelectionHistogramIsFilled()
    {
        QVERIFY(open("calderun"));
        for (int column : {F::PressureDistribution1_Selection, F::PressureDistribution2_Selection})
            writable(model(), column).clear();
        TestRun::select(0.2, 0.8);
        model()->updatePositionDistributionRangeNow();
        for (int column : {F::PressureDistribution1_Selection, F::PressureDistribution2_Selection}) {
            const Vec &selection = columnValues(model(), column);
            QCOMPARE(selection.size(), 100);
            QVERIFY(std::abs(std::accumulate(selection.begin(), selection.end(), 0.0) - 100.0) < 1e-9);
        }
    }

    // The leverage fit refreshes the model on its worker while the GUI thread waits: the same
    // figures as on the GUI thread, the change signals from the worker.
    void refreshOnAWaitingWorker()
    {
        QVERIFY(open("mtb"));
        TestRun::select(0.1, 0.6);
        selectionRefresh();
        model()->updatePositionDistributionNow();
        const QVariantList expected = {model()->susp2VelocityMax(), model()->susp1CompressionAvg(),
                                       model()->positionDistMinMax()};
        model()->setSusp2VelocityMax(-1.0);
        model()->setSusp1CompressionAvg(-1.0);
        model()->setPositionDistMinMax(QPointF(-1, -1));
        QThread *emitter = nullptr;
        connect(model(), &RunDataModel::susp2VelocityMaxChanged, this,
                [&emitter] { emitter = QThread::currentThread(); }, Qt::DirectConnection);
        QtConcurrent::run([this] {
            model()->updateSusp2VelocityMax();
            model()->updateSuspensionsInfo();
            model()->updatePositionDistributionNow(2, 2, 2, 2, 2, 2, 2);
            model()->updatePositionDistributionRangeNow(2, 2, 2, 2, 2, 2);
        }).waitForFinished();
        disconnect(model(), &RunDataModel::susp2VelocityMaxChanged, this, nullptr);
        QVERIFY(emitter); // the pool's thread, or this one when the wait ran the task itself
        QCOMPARE(QVariantList({model()->susp2VelocityMax(), model()->susp1CompressionAvg(),
                               model()->positionDistMinMax()}),
                 expected);
    }

    // A leverage fit that reaches the open run asks for the run's figures as tasks of the run:
    // when it has asked, none of the selection's figures was computed on this thread; they
    // arrive, announced once, as the blocking operations give them over the new wheel series.
    void leverageFitFiguresAreTasks()
    {
        QVERIFY(open("mtb"));
        ui()->setSuspTravelType(SuspensionTravel_NS::Wheel);
        TestRun::select(0.1, 0.6);
        refreshEach(model());
        model()->updatePositionDistributionNow();
        // The shock's selection figures, which follow its wheel series.
        const auto selectionFigures = [this] {
            const RunDataModel *m = model();
            return QVector<double>{m->susp2CompressionAvg(), m->susp2CompressionMax(), m->susp2ReboundAvg(),
                                   m->susp2ReboundMax(), m->susp2CompressionAccAvg(), m->susp2ReboundAccMax()};
        };
        const QVector<double> before = selectionFigures();
        LeverageDataModel *t = Jol::instance()->run()->leverage()->currentModel();
        t->assignToRun(0);
        t->assignToSusp(1);
        t->clearTable();
        t->setData(t->index(1), 1000.0, 0);
        t->setData(t->index(1), 3000.0, 1);
        t->setIsSet(true);
        t->setInterpolated(true);
        QSignalSpy finished(model(), &RunDataModel::rangeStatisticsFinished);
        QObject *askedFor = nullptr;
        QVector<double> whenAsked;
        const QMetaObject::Connection c =
            connect(t, &LeverageDataModel::figuresAskedFor, this, [&](QObject *m) {
                askedFor = m;
                whenAsked = selectionFigures();
            });
        QVERIFY(t->invokeUpdateInterpolation());
        QTRY_COMPARE(finished.count(), 1);
        disconnect(c);
        QCOMPARE(askedFor, static_cast<QObject *>(model()));
        QCOMPARE(whenAsked, before);
        QVERIFY(settle());
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.at(0).at(0).toBool(), true);
        QVERIFY(selectionFigures() != before);
        const Figures taken = figuresOf(model());
        refreshEach(model());
        model()->updatePositionDistributionNow();
        QCOMPARE(differenceOf(taken, figuresOf(model())), QString());
        t->setIsSet(false);
        t->setInterpolated(false);
        t->clearTable();
    }

private:
    // Both runs' figures over 0.2..0.7 by the blocking calls, then each run's figures moved to
    // 0.5..0.9, so that every figure has to be made again; the comparison run's of 0.5..0.9.
    struct BothRunsFigures
    {
        Figures main, second, secondElsewhere;
    };
    BothRunsFigures figuresOverTwoSelections(RunDataModel *second)
    {
        BothRunsFigures f;
        TestRun::select(0.2, 0.7);
        refreshEach(model());
        refreshEach(second);
        f.main = figuresOf(model());
        f.second = figuresOf(second);
        TestRun::select(0.5, 0.9);
        refreshEach(model());
        refreshEach(second);
        f.secondElsewhere = figuresOf(second);
        return f;
    }

private slots:
    // Both runs' selection statistics at once: the figures of the four single calls on each
    // model, bit for bit, and every figure of the main run signalled before the comparison
    // run's, as when the selection manager called them one model after the other.
    void bothRunsAtOnceGiveTheSingleCallsFigures_data()
    {
        QTest::addColumn<bool>("wheel");
        QTest::addColumn<bool>("external");
        QTest::addColumn<bool>("withSecond");
        QTest::addColumn<bool>("task");
        QTest::newRow("sensor travel") << false << false << true << false;
        QTest::newRow("wheel travel, external accelerometers") << true << true << true << false;
        QTest::newRow("main run alone") << false << true << false << false;
        QTest::newRow("task, sensor travel") << false << false << true << true;
        QTest::newRow("task, wheel travel, external accelerometers") << true << true << true << true;
        QTest::newRow("task, main run alone") << false << true << false << true;
    }
    void bothRunsAtOnceGiveTheSingleCallsFigures()
    {
        QFETCH(bool, wheel);
        QFETCH(bool, external);
        QFETCH(bool, withSecond);
        QFETCH(bool, task);
        QVERIFY(open("mtb"));
        QVERIFY(openComparison("mtb-other"));
        RunDataModel *second = comparisonModel();
        ui()->setSuspTravelType(wheel ? SuspensionTravel_NS::Wheel : SuspensionTravel_NS::Suspension);
        setExternalFlags(external);

        const BothRunsFigures f = figuresOverTwoSelections(second);
        const Figures &mainExpected = f.main;
        const Figures &secondExpected = f.second;
        const Figures &secondElsewhere = f.secondElsewhere;
        QVERIFY(!differenceOf(mainExpected, figuresOf(model())).isEmpty());

        TestRun::select(0.2, 0.7);
        ChangeOrder changes;
        changes.watch(model(), 1);
        changes.watch(second, 2);
        if (task) {
            QSignalSpy finished(model(), &RunDataModel::rangeStatisticsFinished);
            model()->startRangeStatistics(withSecond ? second : nullptr);
            QTRY_COMPARE(finished.count(), 1);
            QCOMPARE(finished.at(0).at(0).toBool(), true);
        } else {
            model()->updateRangeStatistics(withSecond ? second : nullptr);
        }

        QCOMPARE(differenceOf(mainExpected, figuresOf(model())), QString());
        QCOMPARE(differenceOf(withSecond ? secondExpected : secondElsewhere, figuresOf(second)), QString());
        QVERIFY(changes.order.contains(1));
        QCOMPARE(changes.order.contains(2), withSecond);
        QVERIFY(std::is_sorted(changes.order.begin(), changes.order.end()));
    }

    // A request for the main run alone (a leverage fit) made while a request for both runs is
    // under way: the comparison run's figures of the selection still arrive.
    void mainRunAloneAfterBothRunsKeepsTheComparisonFigures()
    {
        QVERIFY(open("mtb"));
        QVERIFY(openComparison("mtb-other"));
        RunDataModel *second = comparisonModel();
        const BothRunsFigures f = figuresOverTwoSelections(second);
        const Figures &mainExpected = f.main;
        const Figures &secondExpected = f.second;
        QVERIFY(!differenceOf(secondExpected, f.secondElsewhere).isEmpty());

        TestRun::select(0.2, 0.7);
        QSignalSpy finished(model(), &RunDataModel::rangeStatisticsFinished);
        QSignalSpy secondFinished(second, &RunDataModel::rangeStatisticsFinished);
        {
            BusyPool busy;
            model()->startRangeStatistics(second);
            model()->startRangeStatistics();
            QVERIFY(lastRequestTakenOver(busy, finished));
        }
        QTRY_VERIFY(secondFinished.count() > 0);
        QCOMPARE(differenceOf(mainExpected, figuresOf(model())), QString());
        QCOMPARE(differenceOf(secondExpected, figuresOf(second)), QString());
    }

    // The task form returns at once while every pool thread is held; of two requests made
    // meanwhile only the second's figures are taken over, each figure changing once.
    void rangeTaskWithABusyPoolTakesTheLastSelection()
    {
        QVERIFY(open("mtb"));
        TestRun::select(0.5, 0.9);
        refreshEach(model());
        const Figures expected = figuresOf(model());
        const Vec expectedHistogram = main()->positionDistribution()->selectionValues(0);
        TestRun::select(0.0, 1.0);
        refreshEach(model());
        const Figures before = figuresOf(model());
        const Vec histogramBefore = main()->positionDistribution()->selectionValues(0);
        QVERIFY(!differenceOf(expected, before).isEmpty());
        QVERIFY(expectedHistogram != histogramBefore);

        QSignalSpy finished(model(), &RunDataModel::rangeStatisticsFinished);
        ChangeCounts changes;
        changes.watch(model());
        {
            BusyPool busy;
            TestRun::select(0.2, 0.7);
            model()->startRangeStatistics();
            TestRun::select(0.5, 0.9);
            model()->startRangeStatistics();
            QCoreApplication::processEvents();
            QCOMPARE(finished.count(), 0);
            QCOMPARE(differenceOf(before, figuresOf(model())), QString());
            QCOMPARE(main()->positionDistribution()->selectionValues(0), histogramBefore);
            QVERIFY(lastRequestTakenOver(busy, finished));
        }
        QCOMPARE(differenceOf(expected, figuresOf(model())), QString());
        QCOMPARE(main()->positionDistribution()->selectionValues(0), expectedHistogram);
        QVERIFY(!changes.counts.isEmpty());
        for (auto it = changes.counts.cbegin(); it != changes.counts.cend(); ++it)
            QVERIFY2(it.value() == 1, model()->metaObject()->method(it.key()).methodSignature().constData());
    }

    // What changes the figures' inputs while a task waits: its figures would be stale, so the
    // request is made again, and the one signal brings the figures of the inputs of that moment.
    void staleRangeTaskIsAskedAgain_data()
    {
        QTest::addColumn<int>("change");
        QTest::newRow("travel type, then the suspension figures") << 0;
        QTest::newRow("hide-zero flag through the range distributions") << 1;
        QTest::newRow("window moved without a request") << 2;
    }
    void staleRangeTaskIsAskedAgain()
    {
        QFETCH(int, change);
        QVERIFY(open("mtb"));
        // Brakes at rest give many zero samples, so the hide-zero flags show in their histograms.
        const auto histograms = [this] {
            return QVector<Vec>{main()->positionDistribution()->selectionValues(0),
                                main()->brakesDistribution()->selectionValues(0),
                                main()->brakesDistribution()->selectionValues(1)};
        };
        const int hide = change == 1 ? 1 : 0;
        const auto enter = [&](bool changed) {
            TestRun::select(0.2, changed && change == 2 ? 0.5 : 0.7);
            ui()->setSuspTravelType(changed && change == 0 ? SuspensionTravel_NS::Wheel
                                                           : SuspensionTravel_NS::Suspension);
            refreshEach(model());
            const int flag = changed ? hide : 0;
            model()->updatePositionDistributionRangeNow(flag, flag, flag, flag, flag, flag);
        };
        enter(true);
        const Figures expected = figuresOf(model());
        const QVector<Vec> expectedHistograms = histograms();
        enter(false);
        QVERIFY(!differenceOf(expected, figuresOf(model())).isEmpty() ||
                expectedHistograms != histograms());

        QSignalSpy finished(model(), &RunDataModel::rangeStatisticsFinished);
        {
            BusyPool busy;
            model()->startRangeStatistics();
            if (change == 0) {
                ui()->setSuspTravelType(SuspensionTravel_NS::Wheel);
                model()->updateSuspensionsInfo();
            } else if (change == 1) {
                model()->updatePositionDistributionRangeNow(1, 1, 1, 1, 1, 1);
            } else {
                TestRun::select(0.2, 0.5);
            }
            QVERIFY(lastRequestTakenOver(busy, finished));
        }
        QCOMPARE(differenceOf(expected, figuresOf(model())), QString());
        QCOMPARE(histograms(), expectedHistograms);
        model()->updatePositionDistributionRangeNow(0, 0, 0, 0, 0, 0);
    }

    // A sensor object's end returns on the GUI thread at once, whatever holds the pool: the
    // whole-run distributions are counted by a task, and arrive as the blocking count gives
    // them once the pool is free.
    void wholeRunDistributionsArriveWithoutHoldingTheHandler_data()
    {
        QTest::addColumn<int>("index");
        for (size_t k = 0; k < wholeRunCases().size(); ++k)
            QTest::newRow(wholeRunCases()[k].name) << int(k);
    }
    void wholeRunDistributionsArriveWithoutHoldingTheHandler()
    {
        QFETCH(int, index);
        const WholeRunCase &c = wholeRunCases()[size_t(index)];
        QVERIFY(open(c.run));
        // Both external families are counted when their charts are shown.
        setExternalFlags(true);
        clearDistributions();
        const QVector<Vec> cleared = columnsOf(model());
        c.blocking(main());
        const QVector<Vec> expected = columnsOf(model());
        QVERIFY(differingColumn(cleared, expected) >= 0);
        clearDistributions();

        QSignalSpy layout(model(), &QAbstractItemModel::layoutChanged);
        {
            BusyPool busy;
            c.announce(main());
            QCoreApplication::processEvents();
            QCOMPARE(differingColumn(cleared, columnsOf(model())), -1);
            busy.release();
            QVERIFY(QTest::qWaitFor([&] { return differingColumn(cleared, columnsOf(model())) >= 0; }, 60000));
        }
        setExternalFlags(false);
        QCOMPARE(differingColumn(expected, columnsOf(model())), -1);
        QVERIFY(layout.count() > 0);
    }

    // A newer load of the run while a handler's distributions wait for the pool: they are
    // never taken over; the new run's arrive with the end of its load, as the blocking count
    // gives them.
    void newerLoadDropsPendingWholeRunDistributions()
    {
        QVERIFY(open("mtb"));
        clearDistributions();
        RunController *controller = main()->controller();
        QueuedSpy done(controller, &RunController::allCalculationsFinished);
        QStringList events;
        QObject context;
        {
            BusyPool busy;
            model()->onSuspensionDataCalculationFinished();
            Jol::instance()->openRun(QUrl::fromLocalFile(m_files.value("mtb-other")));
            connect(model(), &QAbstractItemModel::layoutChanged, &context, [&] { events << QStringLiteral("layout"); });
            connect(controller, &RunController::startLoadingFile, &context,
                    [&] { events << QStringLiteral("read"); }, Qt::QueuedConnection);
            busy.release();
            QVERIFY(QTest::qWaitFor([&] { return done.count() > 0; }, 60000));
        }
        QVERIFY(!events.isEmpty());
        QCOMPARE(events.first(), QStringLiteral("read"));
        // Every distribution of the new run is in place when its load ends.
        const QVector<Vec> loaded = columnsOf(model());
        model()->updatePositionDistributionNow();
        Functions::runNow(main()->pressureDistribution()->prepareRun());
        QCOMPARE(differingColumn(loaded, columnsOf(model())), -1);
    }

    // Two requests of the same figures while the pool is held: only the newer one's are taken
    // over, even when the older task returns first.
    void newerRequestDropsTheOlderWholeRunDistributions()
    {
        QVERIFY(open("mtb"));
        // The older request counts with the other bin layout.
        const bool fine = ui()->pDistMoreAccuracy();
        clearDistributions();
        QSignalSpy layout(model(), &QAbstractItemModel::layoutChanged);
        model()->onSuspensionDataCalculationFinished();
        QVERIFY(QTest::qWaitFor([&] { return layout.count() > 0; }, 60000));
        const QVector<Vec> expected = columnsOf(model());
        layout.clear();
        clearDistributions();
        // One pool thread runs the tasks in the order they were started; the marker's step
        // comes after both requests' steps.
        QThreadPool *pool = QThreadPool::globalInstance();
        const int threads = pool->maxThreadCount();
        pool->setMaxThreadCount(1);
        bool markerTakenOver = false;
        {
            BusyPool busy;
            ui()->setPDistMoreAccuracy(!fine);
            model()->onSuspensionDataCalculationFinished();
            ui()->setPDistMoreAccuracy(fine);
            model()->onSuspensionDataCalculationFinished();
            main()->runCalculation([&markerTakenOver] { return [&markerTakenOver] { markerTakenOver = true; }; });
            busy.release();
            QVERIFY(QTest::qWaitFor([&] { return markerTakenOver; }, 60000));
        }
        pool->setMaxThreadCount(threads);
        QCOMPARE(layout.count(), 1);
        QCOMPARE(differingColumn(expected, columnsOf(model())), -1);
    }

    // A new read of the run while its statistics task waits: the task's figures are dropped,
    // and the request still ends, with takenOver false, before the read changes the run.
    void loadDropsAPendingRangeTask()
    {
        QVERIFY(open("mtb"));
        TestRun::select(0.0, 1.0);
        refreshEach(model());
        const Figures before = figuresOf(model());
        Figures atFinish;
        QVector<bool> finished;
        const QMetaObject::Connection c =
            connect(model(), &RunDataModel::rangeStatisticsFinished, this, [&](bool takenOver) {
                finished << takenOver;
                atFinish = figuresOf(model());
            });
        RunController *controller = main()->controller();
        QueuedSpy done(controller, &RunController::allCalculationsFinished);
        {
            BusyPool busy;
            TestRun::select(0.3, 0.6);
            model()->startRangeStatistics();
            Jol::instance()->openRun(QUrl::fromLocalFile(m_files.value("mtb-other")));
            busy.release();
            QTRY_COMPARE(finished.size(), 1);
        }
        disconnect(c);
        QCOMPARE(finished, QVector<bool>{false});
        QCOMPARE(differenceOf(before, atFinish), QString());
        QVERIFY(QTest::qWaitFor([&] { return done.count() > 0; }, 60000));
    }
    // A zero set from a chart, then the window's statistics asked for at once (the zero menu
    // does both): the figures are those of the travel after the zero, not the one before.
    void suspensionZeroTheRangeFiguresFollow()
    {
        QVERIFY(open("mtb"));
        SuspensionData *suspension = main()->suspensionData();
        zeroThenRangeFigures([suspension](bool set) { suspension->setSuspFromRelativeX(0, set ? 0.3 : -1.0); });
    }

    // Distribution requests made while the pool is held, each with other flags: whichever
    // order their tasks return in, the figures are the last request's, and the requests are
    // pending until then.
    void distributionRequestsEndWithTheLastOnesFigures_data()
    {
        QTest::addColumn<int>("threads");
        QTest::addColumn<QVector<int>>("flags");
        // One pool thread runs the tasks in the order they were asked for; the whole pool runs
        // them side by side, so either may return first.
        QTest::newRow("one thread, older returns first") << 1 << QVector<int>{1, 0};
        QTest::newRow("side by side") << 0 << QVector<int>{1, 0};
        QTest::newRow("three, the first's flags again last") << 0 << QVector<int>{0, 1, 0};
    }
    void distributionRequestsEndWithTheLastOnesFigures()
    {
        QFETCH(int, threads);
        QFETCH(QVector<int>, flags);
        QVERIFY(open("mtb"));
        TestRun::select(0.2, 0.7);
        const auto blocking = [this](int f) {
            model()->updatePositionDistributionNow(f, f, f, f, f, f, f);
            model()->updatePositionDistributionRangeNow();
        };
        blocking(flags.last());
        const Figures expected = figuresOf(model());
        blocking(1 - flags.last());
        QVERIFY(!differenceOf(expected, figuresOf(model())).isEmpty());
        const Figures before = figuresOf(model());

        QSignalSpy pending(model(), &RunDataModel::distributionsPendingChanged);
        QThreadPool *pool = QThreadPool::globalInstance();
        const int kept = pool->maxThreadCount();
        if (threads > 0)
            pool->setMaxThreadCount(threads);
        {
            BusyPool busy;
            for (int f : flags) {
                model()->updatePositionDistribution(f, f, f, f, f, f, f);
                model()->updatePositionDistributionRange();
            }
            QVERIFY(model()->distributionsPending());
            QCoreApplication::processEvents();
            QCOMPARE(differenceOf(before, figuresOf(model())), QString());
            busy.release();
            QTRY_VERIFY_WITH_TIMEOUT(!model()->distributionsPending(), 60000);
        }
        pool->setMaxThreadCount(kept);
        QVERIFY(settle());
        QCOMPARE(pending.count(), 2);
        QCOMPARE(differenceOf(expected, figuresOf(model())), QString());
        model()->updatePositionDistributionNow(0, 0, 0, 0, 0, 0, 0);
    }

    // A newer load of the run while requested distributions wait for the pool: they are never
    // taken over, the request ends, and the new run's figures are its own.
    void newerLoadDropsPendingDistributions()
    {
        QVERIFY(open("mtb"));
        RunController *controller = main()->controller();
        QueuedSpy done(controller, &RunController::allCalculationsFinished);
        {
            BusyPool busy;
            model()->updatePositionDistribution(1, 1, 1, 1, 1, 1, 1);
            model()->updatePositionDistributionRange();
            QVERIFY(model()->distributionsPending());
            Jol::instance()->openRun(QUrl::fromLocalFile(m_files.value("mtb-other")));
            busy.release();
            QVERIFY(QTest::qWaitFor([&] { return done.count() > 0; }, 60000));
        }
        QTRY_VERIFY(!model()->distributionsPending());
        QVERIFY(settle());
        // Every distribution is the new run's, with the flags the request set.
        const QVector<Vec> loaded = columnsOf(model());
        model()->updatePositionDistributionNow();
        Functions::runNow(main()->pressureDistribution()->prepareRun());
        QCOMPARE(differingColumn(loaded, columnsOf(model())), -1);
        model()->updatePositionDistributionNow(0, 0, 0, 0, 0, 0, 0);
    }

    // A whole-run distribution request does not compute the pressure distribution: a pressure
    // result still under way when it is asked for is taken over all the same.
    void wholeRunRequestKeepsAPendingPressureResult()
    {
        QVERIFY(open("calderun"));
        QVERIFY(settle());
        PressureDistribution *pressure = main()->pressureDistribution();
        const Vec loaded = pressure->runValues(0);
        QVERIFY(!loaded.isEmpty());
        pressure->clearResults();
        {
            BusyPool busy;
            Q_EMIT main()->pressureData()->notifyFinishPressureCalculation();
            model()->updatePositionDistribution();
            busy.release();
            QTRY_VERIFY_WITH_TIMEOUT(!model()->distributionsPending(), 60000);
            QVERIFY(settle());
        }
        QCOMPARE(pressure->runValues(0), loaded);
    }

    // The brake zero is a task of the run, as the suspension zero: set while the pool is held,
    // the series are still the old ones; the window's statistics asked for at once are those
    // of the series after the zero.
    void brakeZeroIsATaskTheRangeFiguresFollow()
    {
        QVERIFY(open("mtb-analog"));
        BrakesData *brakes = main()->brakesData();
        // The zero where the front brake is pulled hardest, away from its rest, set on the
        // whole run.
        const Vec raw = brakes->brakeRaw(0).toVector();
        const int pulled = int(std::max_element(raw.begin(), raw.end()) - raw.begin());
        QVERIFY(raw[pulled] != *std::min_element(raw.begin(), raw.end()));
        const double x = (pulled + 0.5) / raw.size();
        const Vec front = brakes->brakeChart(0).toVector();
        zeroThenRangeFigures(
            [brakes, x](bool set) {
                TestRun::select(0.0, 1.0);
                brakes->setFBrakeFromRelativeX(set ? x : -1.0);
                TestRun::select(0.1, 0.6);
            },
            [brakes, front] { return brakes->brakeChart(0).toVector() == front; });
        QCOMPARE(brakes->manualFrontIndex(), -1);
    }

    // The comparison run dragged along the main run: the window shows other samples of it, and
    // its selection's figures, its selection's distributions and the choices its summary is
    // computed with are those of the samples it shows (the unshifted run over the window
    // moved by the shift), a window moved off the run holding none.
    void shiftedComparisonRunFiguresAreThoseOfTheSamplesShown_data()
    {
        QTest::addColumn<int>("shift");
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("to");
        QTest::newRow("later by 1000 samples") << 1000 << 0.25 << 0.6;
        QTest::newRow("earlier by 1500 samples") << -1500 << 0.25 << 0.6;
        QTest::newRow("past its start") << 2400 << 0.1 << 0.7;
        QTest::newRow("the whole window off the run") << 6000 << 0.25 << 0.6;
    }
    void shiftedComparisonRunFiguresAreThoseOfTheSamplesShown()
    {
        QFETCH(int, shift);
        QFETCH(double, from);
        QFETCH(double, to);
        QVERIFY(open("mtb"));
        QVERIFY(openComparison("mtb-other"));
        RunData *comparison = Jol::instance()->run()->comparData();
        RunDataModel *second = comparisonModel();
        const double moved = double(shift) / second->getColumnLimit(F::SuspensionTime);
        const auto cut = [](double v) { return std::clamp(v, 0.0, 1.0); };
        TestRun::select(cut(from - moved), cut(to - moved));
        refreshEach(second);
        const Figures expected = figuresOf(second);
        const RunChoices expectedChoices = comparison->choices();

        TestRun::select(from, to);
        refreshEach(second);
        QVERIFY(!differenceOf(expected, figuresOf(second)).isEmpty());
        second->setShiftValue(shift);
        QSignalSpy finished(model(), &RunDataModel::rangeStatisticsFinished);
        model()->startRangeStatistics(second);
        QTRY_COMPARE(finished.count(), 1);
        QCOMPARE(differenceOf(expected, figuresOf(second)), QString());
        QCOMPARE(comparison->choices().selectionFrom, expectedChoices.selectionFrom);
        QCOMPARE(comparison->choices().selectionTo, expectedChoices.selectionTo);
        // The main run's window is its own.
        QCOMPARE(main()->choices().selectionFrom, from);
        second->resetShiftValue();
    }

    // A new leverage fit reaches both runs: each run's wheel series and figures are those a
    // fresh read of its file gives through the table in force, whichever run the table is
    // assigned to, a table taken out of use included.
    void leverageFitReachesBothRuns_data()
    {
        QTest::addColumn<int>("assigned");
        QTest::addColumn<bool>("unset");
        QTest::newRow("assigned to the main run") << 0 << false;
        QTest::newRow("assigned to the comparison run") << 1 << false;
        QTest::newRow("taken out of use") << 0 << true;
    }
    void leverageFitReachesBothRuns()
    {
        QFETCH(int, assigned);
        QFETCH(bool, unset);
        QVERIFY(open("mtb"));
        QVERIFY(openComparison("mtb-other"));
        RunData *comparison = Jol::instance()->run()->comparData();
        ui()->setSuspTravelType(SuspensionTravel_NS::Wheel);
        TestRun::select(0.1, 0.6);
        LeverageDataModel *t = Jol::instance()->run()->leverage()->currentModel();
        const auto table = [t](const QVector<QPair<double, double>> &rows) {
            t->clearTable();
            for (int r = 0; r < rows.size(); ++r) {
                t->setData(t->index(r + 1), rows[r].first, 0);
                t->setData(t->index(r + 1), rows[r].second, 1);
            }
        };
        const auto settleBoth = [this, comparison] {
            bool done = false;
            comparison->afterCalculations([&done] { done = true; });
            return settle() && QTest::qWaitFor([&] { return done && !comparison->hasRunningTasks(); }, 60000);
        };
        const auto wheel = [](RunData *d) { return columnValues(d->model(), F::Suspension2_Wheel_mm); };
        t->assignToRun(assigned);
        t->assignToSusp(1);
        t->setIsSet(true);
        t->setInterpolated(true);
        table({{500, 1400}, {1000, 3000}});
        QVERIFY(t->invokeUpdateInterpolation());
        QVERIFY(settleBoth());
        const Vec mainBefore = wheel(main());
        const Vec comparisonBefore = wheel(comparison);

        table({{400, 900}, {800, 2100}, {1000, 2900}});
        if (unset) {
            t->setPlotted(false);
            t->setInterpolated(false);
            t->setIsSet(false);
        }
        QVERIFY(t->invokeUpdateInterpolation());
        QVERIFY(settleBoth());
        refreshEach(model());
        refreshEach(second());
        const Figures mainAfter = figuresOf(model());
        const Figures comparisonAfter = figuresOf(second());
        QVERIFY(!sameBits(wheel(main()), mainBefore));
        QVERIFY(!sameBits(wheel(comparison), comparisonBefore));

        // Each run read again through the table in force gives the same.
        QVERIFY(open("mtb"));
        QVERIFY(openComparison("mtb-other"));
        refreshEach(model());
        refreshEach(second());
        QCOMPARE(differenceOf(mainAfter, figuresOf(model())), QString());
        QCOMPARE(differenceOf(comparisonAfter, figuresOf(second())), QString());
        t->setIsSet(false);
        t->setInterpolated(false);
        t->clearTable();
        t->assignToRun(-1);
    }
};

QTEST_MAIN(TestRunDataModelStats)
#include "tst_rundatamodelstats.moc"
