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
};

QTEST_MAIN(TestReleasedSeries)
#include "tst_releasedseries.moc"
