// Opening a run lets go of the run read before: once the new file is in the store, and before
// the layers compute its series, nothing of the application still holds the closed run's
// store channels or computed series, so the two runs are never held at once.

#include "channels/accelerometerdata.h"
#include "channels/brakesdata.h"
#include "channels/gpsdata.h"
#include "channels/speeddata.h"
#include "channels/suspensiondata.h"
#include "core/jol.h"
#include "jolgen/jolgen.h"
#include "run/run.h"
#include "run/runcontroller.h"
#include "run/rundata.h"
#include "support/appfixture.h"
#include "support/mainrun.h"

#include <QTemporaryDir>
#include <QtTest>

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
    static QList<QPair<QString, QVector<double>>> heldSeries()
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
            {"gps latitude", d->gpsData()->getFullLatitude()},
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
        const QList<QPair<QString, QVector<double>>> held = heldSeries();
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
        const QList<QPair<QString, QVector<double>>> now = heldSeries();
        for (int k = 0; k < now.size(); ++k) {
            QVERIFY2(!now.at(k).second.isEmpty(), qPrintable(now.at(k).first));
            QVERIFY2(now.at(k).second.constData() != held.at(k).second.constData(), qPrintable(now.at(k).first));
        }
    }

    // The store channels the unit's inputs are wired to, read from the record once.
    void wiredInputsAreHeldOnce_data();
    void wiredInputsAreHeldOnce();
};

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
        const QVector<double> &channel = c->channel(number);
        bool equal = false;
        bool sharing = false;
        for (int ch = 0; ch < 8 && !channel.isEmpty(); ++ch) {
            const QVector<double> &raw = c->channel(C::RawCh1 + ch);
            equal = equal || channel == raw;
            sharing = sharing || channel.isSharedWith(raw);
        }
        QVERIFY2(sharing == equal, qPrintable(QStringLiteral("channel %1").arg(number)));
        shared += sharing ? 1 : 0;
    }
    QCOMPARE(shared, wired);
}

QTEST_MAIN(TestReleasedSeries)
#include "tst_releasedseries.moc"
