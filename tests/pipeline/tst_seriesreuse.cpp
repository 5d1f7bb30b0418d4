// A run that replaces another takes the closed run's large blocks for the series its layers
// compute: memory the process has already faulted in. The new store's channels cannot take
// them, because the run on screen stays whole until the new read is taken over; the layers
// compute after that. What no new series took goes back to the system once the layers end.

#include "app/jol.h"
#include "channels/brakesdata.h"
#include "core/seriesallocator.h"
#include "jolgen/jolgen.h"
#include "pipeline/run.h"
#include "pipeline/rundata.h"
#include "run/runcontroller.h"
#include "support/appfixture.h"
#include "support/mainrun.h"

#include <QHash>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QtTest>

using namespace jolgen;

class TestSeriesReuse : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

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
        // Long enough for a 16-bit series of a megabyte and more.
        RunSpec spec = preset(QStringLiteral("v3-mtb"));
        spec.signal = Signal::Ride;
        spec.samples = 600000;
        const QString path = writeFixture(m_dir.path(), QStringLiteral("long"), spec);
        QVERIFY(!path.isEmpty());

        QVERIFY(TestRun::openMain(path));
        const QHash<const void *, int> closedStore = narrowStoreBlocks();
        QVERIFY2(!closedStore.isEmpty(), "no store channel is held narrow in a large block");
        QVERIFY2(!narrowBrakeBlocks().isEmpty(), "no brake series is held narrow in a large block");
        const quint64 reusedBefore = SeriesAllocator::counts().reused;

        QVERIFY(TestRun::openMain(path));
        // Made while the closed run was still on screen: blocks of their own.
        const QHash<const void *, int> store = narrowStoreBlocks();
        QCOMPARE(store.size(), closedStore.size());
        for (auto it = store.cbegin(); it != store.cend(); ++it)
            QVERIFY2(!closedStore.contains(it.key()), qPrintable(QStringLiteral("store channel %1").arg(it.value())));
        // Computed after the take-over: the closed store's blocks.
        const QHash<const void *, int> brakes = narrowBrakeBlocks();
        QVERIFY(!brakes.isEmpty());
        for (auto it = brakes.cbegin(); it != brakes.cend(); ++it)
            QVERIFY2(closedStore.contains(it.key()), qPrintable(QStringLiteral("brake slot %1").arg(it.value())));
        QVERIFY(SeriesAllocator::counts().reused - reusedBefore >= quint64(brakes.size()));

        // The layers have ended: the blocks nothing took are the system's again.
        QThreadPool::globalInstance()->waitForDone();
        QCOMPARE(SeriesAllocator::counts().keptBlocks, 0);
    }
};

QTEST_MAIN(TestSeriesReuse)
#include "tst_seriesreuse.moc"
