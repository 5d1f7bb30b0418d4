// Opening a run lets go of the run read before: once the new file is in the store, and before
// the layers compute its series, nothing of the application still holds the closed run's
// store channels or computed series, so the two runs are never held at once.

#include "channels/accelerometerdata.h"
#include "channels/brakesdata.h"
#include "channels/fastfouriertransform.h"
#include "channels/gpsdata.h"
#include "channels/speeddata.h"
#include "channels/steeringdata.h"
#include "channels/suspensiondata.h"
#include "core/jol.h"
#include "jolgen/jolgen.h"
#include "run/run.h"
#include "run/runcontroller.h"
#include "run/rundata.h"
#include "seriesaccount/seriesaccount.h"
#include "statistics/incrementalcharts.h"
#include "support/appfixture.h"
#include "support/mainrun.h"

#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <cstring>

using namespace jolgen;
using C = RunController;

class TestReleasedSeries : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    static RunData *mainData() { return Jol::instance()->run()->mainData(); }

    QString write(const QString &name, int seed)
    {
        RunSpec spec = preset(QStringLiteral("v3-mtb"));
        spec.signal = Signal::Ride;
        spec.samples = 20000;
        spec.runSeed = seed;
        return writeFixture(m_dir.path(), name, spec);
    }

    // Copies of the open run's series by name, one per buffer (the time base is shared by
    // every family, so it is listed once): a copy shares the run's data, so it is detached
    // exactly when the application no longer holds that data.
    static QList<QPair<QString, StoredSeries>> heldSeries()
    {
        const RunData *d = mainData();
        const SuspensionData *s = d->suspensionData();
        return {
            {"store time", d->controller()->channel(C::Time)},
            {"store fork", d->controller()->channel(C::Suspension1)},
            {"store brake", d->controller()->channel(C::Brake1)},
            {"store latitude", d->controller()->channel(C::Latitude)},
            {"travel", s->travelPercent[0]},
            {"travel mm", s->travelMm[1]},
            {"wheel mm", s->wheelMm[1]},
            {"velocity", s->velocity[0]},
            {"acceleration", s->acceleration[1]},
            {"brake chart", d->brakesData()->brakeChart(0)},
            {"brake raw", d->brakesData()->brakeRaw(1)},
            {"speed", d->speedData()->getSpeed(0)},
            {"distance", d->speedData()->getDistance(0)},
            {"inertial", d->accelerometerData()->scaledAccX()},
            {"gps distance", d->gpsData()->getFullDistance()},
            // The GPS track's degrees are the store's latitude read divided: that buffer is
            // listed above ("inertial" likewise reads the store's AccX).
            {"spectrum", d->fastFourierTransform()->travelSpectrum()[0]},
            {"spectrum axis", d->fastFourierTransform()->travelAxis()[0]},
        };
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        TestApp::initApp();
    }
    void cleanupTestCase() { TestApp::releaseApp(); }

    void closedRunIsReleasedBeforeTheLayers()
    {
        QVERIFY(TestRun::openMain(write(QStringLiteral("first"), 1)));
        // The spectra arrive from the pool after the calculations.
        QTRY_VERIFY_WITH_TIMEOUT(!mainData()->fastFourierTransform()->computing(), 120000);
        const QList<QPair<QString, StoredSeries>> held = heldSeries();
        const std::weak_ptr<const SuspensionSeries> suspensionValue = mainData()->suspensionData()->snapshot();
        const std::weak_ptr<const BrakesValues> brakesValue = mainData()->brakesData()->snapshot();
        for (const auto &series : held) {
            QVERIFY2(!series.second.isEmpty(), qPrintable(series.first));
            QVERIFY2(!series.second.isDetached(), qPrintable(series.first)); // the run holds it
        }

        // Queued after the pipeline's own handler of the same signal, so it sees the state in
        // which the first layer starts.
        QStringList stillHeld;
        bool valuesReleased = false;
        bool checked = false;
        const QMetaObject::Connection probe = connect(
            mainData()->controller(), &RunController::fileLoaded, this,
            [&] {
                for (const auto &series : held) {
                    if (!series.second.isDetached())
                        stillHeld << series.first;
                }
                valuesReleased = suspensionValue.expired() && brakesValue.expired();
                checked = true;
            },
            Qt::QueuedConnection);
        QVERIFY(TestRun::openMain(write(QStringLiteral("second"), 2)));
        disconnect(probe);
        QVERIFY(checked);
        QVERIFY2(stillHeld.isEmpty(), qPrintable(stillHeld.join(QStringLiteral(", "))));
        QVERIFY(valuesReleased);

        // The second run is whole: its own series, not the first run's.
        QTRY_VERIFY_WITH_TIMEOUT(!mainData()->fastFourierTransform()->computing(), 120000);
        const QList<QPair<QString, StoredSeries>> now = heldSeries();
        for (int k = 0; k < now.size(); ++k) {
            QVERIFY2(!now.at(k).second.isEmpty(), qPrintable(now.at(k).first));
            QVERIFY2(now.at(k).second.buffer() != held.at(k).second.buffer(), qPrintable(now.at(k).first));
        }
    }

    // The store channels the unit's inputs are wired to, read from the record once.
    void wiredInputsAreHeldOnce_data();
    void wiredInputsAreHeldOnce();

    // Every series on the run's own time base holds the store's time channel, also after the
    // passes a user starts later (a manual zero, a brake zero), which write series in place.
    void timeBasesShareTheStoreTime_data();
    void timeBasesShareTheStoreTime();

    // Store channels with the same samples (unwired inputs recording one constant, say) hold
    // one buffer.
    void equalStoreChannelsAreHeldOnce_data() { timeBasesShareTheStoreTime_data(); }
    void equalStoreChannelsAreHeldOnce();

    // No two of the run's series hold the same varying samples in separate buffers.
    void equalSeriesAreHeldOnce_data() { timeBasesShareTheStoreTime_data(); }
    void equalSeriesAreHeldOnce();

    // The incremental view's running sums are made when it first reads them, from the series
    // of the moment the run asked for them, and are the literal sums.
    void incrementsAreMadeWhenRead();

private:
    // The run's series on the sampling rate's time base, by name.
    static QList<QPair<QString, QVector<double>>> timeBases();
    QString writeKind(const QString &kind);
};

QString TestReleasedSeries::writeKind(const QString &kind)
{
    RunSpec spec = preset(kind);
    spec.signal = Signal::Ride;
    spec.samples = 5000;
    return writeFixture(m_dir.path(), kind, spec);
}

QList<QPair<QString, QVector<double>>> TestReleasedSeries::timeBases()
{
    const RunData *d = mainData();
    QList<QPair<QString, QVector<double>>> bases;
    const auto four = [&bases](const char *name, const auto &series) {
        for (size_t i = 0; i < series.size(); ++i)
            bases.append({QStringLiteral("%1[%2]").arg(QLatin1String(name)).arg(i), series[i]});
    };
    const auto s = d->suspensionData()->snapshot();
    four("layerOneTime", s->layerOneTime);
    four("suspTime", s->suspTime);
    four("velocityTime", s->velocityTime);
    four("accelerationTime", s->accelerationTime);
    const auto b = d->brakesData()->snapshot();
    four("brakesTime", b->brakesTime);
    four("brakesConvTime", b->brakesConvTime);
    four("brakesChartTime", b->brakesChartTime);
    const auto a = d->accelerometerData()->snapshot();
    bases.append({QStringLiteral("scaledTime"), a->m_scaledTime});
    bases.append({QStringLiteral("internalAccTime"), a->m_internalAccTime});
    bases.append({QStringLiteral("leaningAngleTime"), a->m_leaningAngleTime});
    bases.append({QStringLiteral("gps fullTime"), d->gpsData()->snapshot()->fullTime});
    const auto sp = d->speedData()->snapshot();
    four("speed inputTime", sp->inputTime);
    four("speed workTime", sp->workTime);
    four("speedTime", sp->speedTime);
    const auto st = d->steeringData()->snapshot();
    four("steering inputTime", st->inputTime);
    four("steeringTime", st->steeringTime);
    return bases;
}

void TestReleasedSeries::timeBasesShareTheStoreTime_data()
{
    QTest::addColumn<QString>("kind");
    for (const char *kind : {"v3-mtb", "v3-quad", "v3-car", "pro3", "pro8", "v2-mtb", "chr-v11"})
        QTest::newRow(kind) << QString::fromLatin1(kind);
}

void TestReleasedSeries::timeBasesShareTheStoreTime()
{
    QFETCH(QString, kind);
    QVERIFY(TestRun::openMain(writeKind(kind)));
    const QVector<double> time = mainData()->controller()->channel(C::Time).toVector();
    QVERIFY(!time.isEmpty());
    const auto check = [&time](const char *after) {
        int full = 0;
        for (const auto &base : timeBases()) {
            // A series cut to a shorter sensor channel has its own length, and an absent
            // sensor none: only the ones of the run's full length must share.
            if (base.second.size() != time.size())
                continue;
            ++full;
            if (!base.second.isSharedWith(time))
                return QStringLiteral("%1 is a copy %2").arg(base.first, QLatin1String(after));
        }
        return full > 0 ? QString() : QStringLiteral("no time base %1").arg(QLatin1String(after));
    };
    QString failure = check("after the open");
    QVERIFY2(failure.isEmpty(), qPrintable(failure));

    SuspensionData *suspension = mainData()->suspensionData();
    if (!suspension->snapshot()->travelPercent[0].isEmpty()) {
        suspension->setManualZero(0, time.size() / 3);
        failure = check("after a manual zero");
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }
    BrakesData *brakes = mainData()->brakesData();
    brakes->setFBrakeFromRelativeX(0.4);
    failure = check("after a brake zero");
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

void TestReleasedSeries::equalSeriesAreHeldOnce()
{
    QFETCH(QString, kind);
    QVERIFY(TestRun::openMain(writeKind(kind)));
    const SeriesAccount::Account account = SeriesAccount::collect(mainData());
    QStringList copies;
    for (const SeriesAccount::Row &row : account.rows) {
        // A short generated ride leaves some series flat (no GPS movement, a brake never
        // pulled): those are equal by chance, not copies.
        if (!row.equalTo.isEmpty() && !row.constant)
            copies << QStringLiteral("%1 = %2").arg(row.name, row.equalTo);
    }
    QVERIFY2(copies.isEmpty(), qPrintable(copies.join(QStringLiteral(", "))));
}

void TestReleasedSeries::wiredInputsAreHeldOnce_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("wired");
    QTest::newRow("v3-mtb: two suspensions, speed, two brakes") << QStringLiteral("v3-mtb") << 5;
    QTest::newRow("v3-2conn: CH7 and CH8") << QStringLiteral("v3-2conn") << 2;
    QTest::newRow("pro3: sensor types 1 2 21") << QStringLiteral("pro3") << 3;
}

void TestReleasedSeries::wiredInputsAreHeldOnce()
{
    QFETCH(QString, kind);
    QFETCH(int, wired);
    RunSpec spec = preset(kind);
    spec.signal = Signal::Ride;
    spec.samples = 5000;
    QVERIFY(TestRun::openMain(writeFixture(m_dir.path(), kind, spec)));
    const RunController *c = mainData()->controller();
    // A store channel with the samples of an input's raw channel holds that channel's data,
    // not a second copy of it.
    QVector<int> wirable;
    for (int i = 0; i < 4; ++i)
        wirable << C::Suspension1 + i << C::Brake1 + i << C::Speed1 + i << C::Steering1 + i;
    for (int i = 0; i < 8; ++i)
        wirable << C::ExtAcc100g1 + i << C::ExtAcc200g1 + i;
    int shared = 0;
    for (int number : qAsConst(wirable)) {
        const StoredSeries &channel = c->channel(number);
        bool equal = false;
        bool sharing = false;
        for (int ch = 0; ch < 8 && !channel.isEmpty(); ++ch) {
            const StoredSeries &raw = c->channel(C::RawCh1 + ch);
            equal = equal || channel == raw;
            sharing = sharing || channel.isSharedWith(raw);
        }
        QVERIFY2(sharing == equal, qPrintable(QStringLiteral("channel %1").arg(number)));
        shared += sharing ? 1 : 0;
    }
    QCOMPARE(shared, wired);
}


void TestReleasedSeries::equalStoreChannelsAreHeldOnce()
{
    QFETCH(QString, kind);
    QVERIFY(TestRun::openMain(writeKind(kind)));
    const RunController *c = mainData()->controller();
    int equalPairs = 0;
    for (int later = 1; later < C::ChannelCount; ++later) {
        const StoredSeries &b = c->channel(later);
        const QVector<double> bValues = b.toVector();
        for (int earlier = 0; earlier < later && !b.isEmpty(); ++earlier) {
            const StoredSeries &a = c->channel(earlier);
            const QVector<double> aValues = a.toVector();
            if (aValues.size() != bValues.size()
                || std::memcmp(aValues.constData(), bValues.constData(), size_t(aValues.size()) * sizeof(double)) != 0)
                continue;
            ++equalPairs;
            QVERIFY2(a.isSharedWith(b), qPrintable(QStringLiteral("channels %1 and %2").arg(earlier).arg(later)));
        }
    }
    qDebug() << "equal store channel pairs" << equalPairs;
}

void TestReleasedSeries::incrementsAreMadeWhenRead()
{
    QVERIFY(TestRun::openMain(write(QStringLiteral("increments"), 3)));
    const IncrementalCharts *increments = mainData()->incrementalCharts();
    const SuspensionData *suspension = mainData()->suspensionData();
    const AccelerometerData *imu = mainData()->accelerometerData();
    QVERIFY(suspension->travelPercent[0].size() > 2);
    for (int c = 0; c < IncrementalCharts::Channels; ++c)
        QVERIFY(increments->heldSuspensionIncrements(c).isEmpty());
    for (int axis = 0; axis < 6; ++axis)
        QVERIFY(increments->heldImuIncrements(axis).isEmpty());

    // The literal sum, in order.
    const auto literal = [](const QVector<double> &s) {
        QVector<double> r;
        double sum = 0.0;
        for (int k = 0; k + 1 < s.size(); ++k) {
            sum += std::fabs(s[k + 1] - s[k]);
            r.append(sum);
        }
        return r;
    };
    const auto sameBits = [](const QVector<double> &a, const QVector<double> &b) {
        return a.size() == b.size() && std::memcmp(a.constData(), b.constData(), size_t(a.size()) * sizeof(double)) == 0;
    };
    const QVector<double> fork = increments->suspensionIncrements(0);
    QVERIFY(sameBits(fork, literal(suspension->travelPercent[0])));
    QVERIFY(sameBits(increments->heldSuspensionIncrements(0), fork));
    QVERIFY(increments->heldSuspensionIncrements(1).isEmpty()); // not read yet
    QVERIFY(sameBits(increments->gyroZIncrements(), literal(imu->internalGyroZ())));
    QVERIFY(increments->heldImuIncrements(0).isEmpty());
    QVERIFY(sameBits(increments->accXIncrements(), literal(imu->internalAccX())));
}

QTEST_MAIN(TestReleasedSeries)
#include "tst_releasedseries.moc"
