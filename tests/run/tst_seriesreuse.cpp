// A run that replaces another takes the closed run's large blocks for the series its layers
// compute: memory the process has already faulted in. The new store's channels cannot take
// them, because the run on screen stays whole until the new read is taken over; the layers
// compute after that. What no new series took goes back to the system once the layers end.

#include "app/jol.h"
#include "channels/accelerometerdata.h"
#include "channels/brakesdata.h"
#include "channels/gpsdata.h"
#include "channels/speeddata.h"
#include "channels/suspensiondata.h"
#include "core/seriesallocator.h"
#include "jolgen/jolgen.h"
#include "run/run.h"
#include "run/rundata.h"
#include "runfile/runcontroller.h"
#include "support/appfixture.h"
#include "support/mainrun.h"

#include <QHash>
#include <QSet>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QtTest>

using namespace jolgen;

namespace {

// Large blocks of the open run's computed series of doubles, by block.
using Getter = const SeriesVector &(*)(const RunData &data);
const std::vector<std::pair<const char *, Getter>> &layerSeries()
{
    static const std::vector<std::pair<const char *, Getter>> series{
        {"smoothed travel", [](const RunData &d) -> const SeriesVector & { return d.suspensionData()->smoothedTravel[0]; }},
        {"travel", [](const RunData &d) -> const SeriesVector & { return d.suspensionData()->travelPercent[0]; }},
        {"velocity", [](const RunData &d) -> const SeriesVector & { return d.suspensionData()->velocity[0]; }},
        {"acceleration", [](const RunData &d) -> const SeriesVector & { return d.suspensionData()->acceleration[0]; }},
        {"IMU x", [](const RunData &d) -> const SeriesVector & { return d.accelerometerData()->internalAccX(); }},
    };
    return series;
}
QHash<const void *, QString> layerBlocks()
{
    const RunData &data = *Jol::instance()->run()->mainData();
    QHash<const void *, QString> blocks;
    for (const auto &named : layerSeries()) {
        const SeriesVector &series = named.second(data);
        if (qint64(series.capacity()) * qint64(sizeof(double)) >= qint64(SeriesAllocator::LargeBlock))
            blocks.insert(series.constData(), QLatin1String(named.first));
    }
    return blocks;
}

// The buffers of the open run's store channels and of its suspension and IMU series.
QSet<const void *> runBlocks()
{
    const RunData &data = *Jol::instance()->run()->mainData();
    QSet<const void *> blocks;
    for (int number = 0; number < RunController::ChannelCount; ++number)
        blocks.insert(data.controller()->channel(number).buffer());
    const SuspensionData &s = *data.suspensionData();
    for (const auto *four : {&s.smoothedTravel, &s.suspTime, &s.travelPercent, &s.velocityTime, &s.velocity,
                             &s.wheelVelocity, &s.accelerationTime, &s.acceleration, &s.wheelAcceleration}) {
        for (const SeriesVector &series : *four)
            blocks.insert(series.constData());
    }
    for (const auto *four : {&s.travelMm, &s.wheelPercent, &s.wheelMm}) {
        for (const StoredSeries &series : *four)
            blocks.insert(series.buffer());
    }
    const auto imu = data.accelerometerData()->snapshot();
    for (const SeriesVector &series : imu->m_internal)
        blocks.insert(series.constData());
    blocks.insert(imu->m_internalAccTotal.constData());
    blocks.insert(imu->m_leaningAngle.constData());
    const auto gps = data.gpsData()->snapshot();
    for (const SeriesVector *series : {&gps->fullSpeed, &gps->fullSteepness, &gps->fullDistance, &gps->time,
                                       &gps->latitude, &gps->longitude, &gps->altitude, &gps->speed,
                                       &gps->steepness, &gps->distance})
        blocks.insert(series->constData());
    const auto speed = data.speedData()->snapshot();
    for (const auto *perSlot : {&speed->workTime, &speed->workSpeed, &speed->workDistance, &speed->speedTime,
                              &speed->speed, &speed->distance}) {
        for (const SeriesVector &series : *perSlot)
            blocks.insert(series.constData());
    }
    for (int slot = 0; slot < BrakesData::BrakeSlots; ++slot) {
        for (const StoredSeries *series : {&data.brakesData()->brakeRaw(slot), &data.brakesData()->brakeConv(slot),
                                           &data.brakesData()->brakeChart(slot)})
            blocks.insert(series->buffer());
    }
    blocks.remove(nullptr);
    return blocks;
}

} // namespace

class TestSeriesReuse : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // A ride long enough for a 16-bit series of a megabyte and more.
    QString longRide(const QString &name) const
    {
        RunSpec spec = preset(QStringLiteral("v3-mtb"));
        spec.signal = Signal::Ride;
        spec.samples = 600000;
        return writeFixture(m_dir.path(), name, spec);
    }

    static bool narrowAndLarge(const StoredSeries &series)
    {
        return series.element() != StoredSeries::Element::Double
               && series.bufferBytes() >= qint64(SeriesAllocator::LargeBlock);
    }

    // The store channels held narrow in blocks of their own, by block.
    static QHash<const void *, int> narrowStoreBlocks()
    {
        const RunController *controller = Jol::instance()->run()->mainData()->controller();
        QHash<const void *, int> blocks;
        for (int number = 0; number < RunController::ChannelCount; ++number) {
            const StoredSeries &channel = controller->channel(number);
            if (narrowAndLarge(channel))
                blocks.insert(channel.buffer(), number);
        }
        return blocks;
    }

    // The filtered brake series (computed by the layers, held narrow) in blocks of their own,
    // by block.
    static QHash<const void *, int> narrowBrakeBlocks()
    {
        const BrakesData *brakes = Jol::instance()->run()->mainData()->brakesData();
        QHash<const void *, int> blocks;
        for (int slot = 0; slot < BrakesData::BrakeSlots; ++slot) {
            const StoredSeries &raw = brakes->brakeRaw(slot);
            if (narrowAndLarge(raw))
                blocks.insert(raw.buffer(), slot);
        }
        return blocks;
    }

    // How many blocks of the run on screen the closed run held before.
    static int closedBlocksTaken(const QSet<const void *> &closed)
    {
        int taken = 0;
        for (const void *block : runBlocks())
            taken += closed.contains(block) ? 1 : 0;
        return taken;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        TestApp::initApp();
    }
    void cleanupTestCase() { TestApp::releaseApp(); }
    void cleanup() { QThreadPool::globalInstance()->waitForDone(); }

    void layersSeriesTakeTheClosedRunsBlocks()
    {
        const QString path = longRide(QStringLiteral("long"));
        QVERIFY(!path.isEmpty());

        QVERIFY(TestRun::openMain(path));
        const QHash<const void *, int> closedStore = narrowStoreBlocks();
        QVERIFY2(!closedStore.isEmpty(), "no store channel is held narrow in a large block");
        QVERIFY2(!narrowBrakeBlocks().isEmpty(), "no brake series is held narrow in a large block");
        const QSet<const void *> closed = runBlocks();
        const quint64 reusedBefore = SeriesAllocator::counts().reused;

        QVERIFY(TestRun::openMain(path));
        // Made while the closed run was still on screen: blocks of their own.
        const QHash<const void *, int> store = narrowStoreBlocks();
        QCOMPARE(store.size(), closedStore.size());
        for (auto it = store.cbegin(); it != store.cend(); ++it)
            QVERIFY2(!closedStore.contains(it.key()), qPrintable(QStringLiteral("store channel %1").arg(it.value())));
        // Computed after the take-over, the layers' series take blocks the closed run gave back.
        // Which series gets which block depends on the order in which the layers' tasks ask
        // (a request nothing kept fits sends kept blocks back to the system), so the run's
        // blocks are counted together.
        QVERIFY(!narrowBrakeBlocks().isEmpty());
        QVERIFY2(closedBlocksTaken(closed) > 0, "no series of the new run took a block of the closed run");
        QVERIFY(SeriesAllocator::counts().reused > reusedBefore);

        // The layers have ended: the blocks nothing took are the system's again.
        QThreadPool::globalInstance()->waitForDone();
        QCOMPARE(SeriesAllocator::counts().keptBlocks, 0);
    }

    // The series of doubles the layers compute are the allocator's too: opened again, the run
    // computes them into blocks the closed run's series gave back (not each: a request of a
    // size nothing kept fits sends kept blocks back to the system).
    void layersDoublesTakeTheClosedRunsBlocks()
    {
        const QString path = longRide(QStringLiteral("doubles"));
        QVERIFY(!path.isEmpty());

        QVERIFY(TestRun::openMain(path));
        QCOMPARE(layerBlocks().size(), int(layerSeries().size()));
        const QSet<const void *> closed = runBlocks();
        const quint64 reusedBefore = SeriesAllocator::counts().reused;

        QVERIFY(TestRun::openMain(path));
        const QHash<const void *, QString> layers = layerBlocks();
        QCOMPARE(layers.size(), int(layerSeries().size()));
        // Which of them takes a kept block depends on the order the layers' tasks ask in: the
        // run's blocks are counted together.
        QVERIFY2(closedBlocksTaken(closed) > 0, "no series of the new run took a block of the closed run");
        QVERIFY(SeriesAllocator::counts().reused > reusedBefore);
    }
};

QTEST_MAIN(TestSeriesReuse)
#include "tst_seriesreuse.moc"
