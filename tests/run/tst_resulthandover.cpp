/*
 * Stress test of one run object shared by two threads. The main thread writes a generated run to a
 * temporary folder, reads it in once, then starts a reader thread and goes through three rounds of
 * reading the file again, setting a manual zero and replacing it. The reader loops over snapshots
 * of the channel objects, sums their samples and counts suspension snapshots whose lengths
 * disagree. The threads share only the run's data and a few atomics, and the verdict on that count
 * waits until the reader has been joined.
 */
#include "channels/accelerometerdata.h"
#include "channels/brakesdata.h"
#include "channels/cyclingcadencedata.h"
#include "channels/cyclingpowerdata.h"
#include "channels/externaltrigger.h"
#include "channels/gpsdata.h"
#include "channels/heartratedata.h"
#include "channels/pressuredata.h"
#include "channels/speeddata.h"
#include "channels/steeringdata.h"
#include "channels/suspensiondata.h"
#include "app/jol.h"
#include "jolgen/jolgen.h"
#include "run/run.h"
#include "runfile/runcontroller.h"
#include "run/rundata.h"
#include "support/appfixture.h"
#include "support/queuedspy.h"

#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <thread>

using namespace jolgen;

namespace {
// Sum of every sample, so that the reader really touches each one.
// (QVector<double> or StoredSeries)
template<typename Series>
double touch(const Series &series)
{
    double sum = 0.0;
    for (double v : series)
        sum += v;
    return sum;
}

// Overload for one series per slot. It is the more specialised template, so an array lands here
// and each element goes on to the overload above.
template<typename Series, size_t N>
double touch(const std::array<Series, N> &group)
{
    double sum = 0.0;
    for (const Series &series : group)
        sum += touch(series);
    return sum;
}

// One pass's suspension series belong together: every derived series of a suspension has the
// length of its time axis, or is empty.
bool consistent(const SuspensionSeries &s)
{
    for (size_t i = 0; i < 4; ++i) {
        const int n = s.suspTime[i].size();
        // Empty passes, as does an exact match: with 6000 times, a velocity of 0 or 6000 values is
        // accepted and one of 5999 is not. With an empty time axis, any filled series fails.
        for (const int m : {s.travelPercent[i].size(), s.travelMm[i].size(), s.velocity[i].size(), s.acceleration[i].size()}) {
            if (m != 0 && m != n)
                return false;
        }
    }
    return true;
}
} // namespace

// Calculation results reach the objects the charts read as values taken over on the GUI thread:
// a reader on another thread takes immutable snapshots of every series while the run is read
// again and manual zeros are applied, and never meets a series being rewritten.
class TestResultHandOver : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        TestApp::initApp();
    }
    void cleanupTestCase() { TestApp::releaseApp(); }

    void reloadAndZeroWhileAnotherThreadReads()
    {
        RunSpec spec = preset(QStringLiteral("v3-mtb"));
        spec.samples = 6000;
        spec.samplingMode = QStringLiteral("ANALOG");
        spec.signal = Signal::Ride;
        QString error;
        const QString path = writeFixture(m_dir.path(), QStringLiteral("handover"), spec, nullptr, &error);
        QVERIFY2(!path.isEmpty(), qPrintable(error));

        RunData *data = Jol::instance()->run()->comparData();
        SuspensionData *susp = data->suspensionData();
        const auto read = [&] {
            // The spy must exist before the read is started, or the finish signal could be missed.
            // Each call makes a new one, so the expected count is 1 every time.
            QueuedSpy all(data->controller(), &RunController::allCalculationsFinished);
            data->controller()->invokeRead(QUrl::fromLocalFile(path));
            // The wait keeps the event loop running, which queued signals to this thread need in
            // order to arrive.
            QTRY_COMPARE_WITH_TIMEOUT(all.count(), 1, 60000);
        };
        read();
        // Empty series count as consistent, so this makes sure there is real data before the
        // reader starts.
        QVERIFY(!susp->travelPercent[0].isEmpty());

        std::atomic<bool> stop{false};
        [[maybe_unused]] static volatile double volatileSink = 0.0; // keeps the sums
        std::atomic<int> rounds{0};
        std::atomic<int> inconsistent{0};
        std::thread reader([&] {
            double sink = 0.0;
            while (!stop.load()) {
                // Held for the whole pass, so the length check and the sums below look at the same
                // state even if a new one is published meanwhile.
                const auto s = susp->snapshot();
                if (!consistent(*s))
                    ++inconsistent;
                sink += touch(s->normalizedTravel);
                for (const auto *group : {&s->layerOneTime, &s->suspTime, &s->travelPercent, &s->velocityTime,
                                          &s->velocity, &s->wheelVelocity, &s->accelerationTime, &s->acceleration,
                                          &s->wheelAcceleration})
                    sink += touch(*group);
                // These groups hold another series type than those in the list above, whose
                // pointers must all have one type.
                sink += touch(s->travelMm) + touch(s->wheelPercent) + touch(s->wheelMm);
                const auto a = data->accelerometerData()->snapshot();
                sink += touch(a->m_scaledTime) + touch(a->m_internal) + touch(a->m_internalAccTotal)
                        + touch(a->m_leaningAngle) + touch(a->m_externalAcc[0]) + touch(a->m_externalAcc[1])
                        + touch(a->m_externalAccTotal);
                const auto b = data->brakesData()->snapshot();
                sink += touch(b->brakesRaw) + touch(b->brakesChartTime) + touch(b->brakesChart);
                const auto v = data->speedData()->snapshot();
                sink += touch(v->speedTime) + touch(v->speed) + touch(v->distance);
                const auto g = data->gpsData()->snapshot();
                sink += touch(g->fullTime) + touch(g->fullSpeed) + touch(g->fullDistance) + touch(g->altitude);
                const auto p = data->pressureData()->snapshot();
                sink += touch(p->pressureTime) + touch(p->pressure);
                const auto st = data->steeringData()->snapshot();
                sink += touch(st->steeringTime) + touch(st->steering) + touch(st->steeringVelocity);
                // The temporary snapshots live until the end of the full statement, so they
                // outlast the sums.
                sink += touch(data->heartRateData()->snapshot()) + touch(data->cyclingPowerData()->snapshot())
                        + touch(data->cyclingCadenceData()->snapshot())
                        + touch(data->externalTrigger()->signalSnapshot());
                ++rounds;
            }
            volatileSink = sink;
        });

        for (int round = 0; round < 3; ++round) {
            read();
            QVERIFY(consistent(*susp));
            const int n = susp->suspTime[0].size();
            QVERIFY(n > 0);
            // One spy covers both zeroing steps of a round and is not reset, hence a count of 1
            // and then 2.
            QueuedSpy zeroed(susp, &SuspensionData::notifyFinishSuspCalculation);
            susp->setManualZero(0, n / 2);
            QTRY_COMPARE(zeroed.count(), 1);
            QVERIFY(consistent(*susp));
            // The sample chosen as zero must itself read 0: with n = 6000 that is index 3000.
            QCOMPARE(susp->travelPercent[0][n / 2], 0.0);
            data->brakesData()->setFBrakeFromRelativeX(0.5);
            susp->setManualZero(0, -1);
            QTRY_COMPARE(zeroed.count(), 2);
            QVERIFY(consistent(*susp));
        }
        // The reader saw several states, each whole.
        const int seen = rounds.load();
        // Waits for one more completed pass, which shows that the reader is still running after
        // the last change.
        QTRY_VERIFY(rounds.load() > seen);
        stop.store(true);
        reader.join();
        // Checked after the join, when the count can no longer change.
        QCOMPARE(inconsistent.load(), 0);

        // What the GUI thread reads is what the last pass published.
        const auto last = susp->snapshot();
        for (size_t i = 0; i < 4; ++i) {
            QCOMPARE(susp->travelPercent[i], last->travelPercent[i]);
            QCOMPARE(susp->wheelVelocity[i], last->wheelVelocity[i]);
        }
    }
};

QTEST_MAIN(TestResultHandOver)
#include "tst_resulthandover.moc"
