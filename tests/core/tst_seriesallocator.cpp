#include "core/seriesallocator.h"
#include "core/seriesbuffer.h"
#include "core/storedseries.h"
#include "support/keptblocks.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <algorithm>
#include <cstring>
#include <memory>

#include <sys/mman.h>
#include <unistd.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define JOL_TEST_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define JOL_TEST_ASAN 1
#endif
#ifdef JOL_TEST_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace SeriesAllocatorTest {

constexpr qint64 MiB = qint64(1) << 20;

// The flags the kernel shows for the mapping that holds address ("hg": large pages asked
// for), empty when no mapping holds it.
QByteArray mappingFlags(const void *address)
{
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    if (!smaps.open(QIODevice::ReadOnly))
        return QByteArray();
    const quintptr at = quintptr(address);
    bool inside = false;
    for (const QByteArray &line : smaps.readAll().split('\n')) {
        // A mapping's first line starts with its range ("from-to"), its fields with a name.
        const QByteArray first = line.left(line.indexOf(' '));
        const int dash = first.indexOf('-');
        if (dash > 0 && !first.endsWith(':')) {
            bool okFrom = false, okTo = false;
            const quintptr from = first.left(dash).toULongLong(&okFrom, 16);
            const quintptr to = first.mid(dash + 1).toULongLong(&okTo, 16);
            inside = okFrom && okTo && at >= from && at < to;
        } else if (inside && first == "VmFlags:") {
            return ' ' + line.mid(8).trimmed() + ' ';
        }
    }
    return QByteArray();
}

// Whether the page holding address is mapped at all.
bool mapped(const void *address)
{
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    unsigned char resident = 0;
    void *start = reinterpret_cast<void *>(quintptr(address) & ~quintptr(page - 1));
    return mincore(start, page, &resident) == 0;
}

using Keeping = KeptBlocks;

} // namespace SeriesAllocatorTest

using namespace SeriesAllocatorTest;

// Memory of whole-run series: large blocks are mappings of their own, asked to be backed with
// large pages, kept while a run is replaced and handed to the new series of their size,
// poisoned while kept (under AddressSanitizer) and returned to the system afterwards.
class TestSeriesAllocator : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup()
    {
        // A failed check may leave blocks kept: the next function starts without them.
        SeriesAllocator::releaseKept();
    }

    void reuse_data()
    {
        QTest::addColumn<bool>("keeping");
        QTest::addColumn<qint64>("givenBytes");
        QTest::addColumn<qint64>("askedBytes");
        QTest::addColumn<bool>("reused");
        QTest::newRow("same size, kept") << true << 8 * MiB << 8 * MiB << true;
        QTest::newRow("a little smaller, kept") << true << 8 * MiB << 7 * MiB << true;
        QTest::newRow("far smaller: a new block") << true << 40 * MiB << 8 * MiB << false;
        QTest::newRow("larger: a new block") << true << 8 * MiB << 9 * MiB << false;
        QTest::newRow("nobody keeping") << false << 8 * MiB << 8 * MiB << false;
        QTest::newRow("small blocks are not kept") << true << MiB / 4 << MiB / 4 << false;
    }
    void reuse()
    {
        QFETCH(bool, keeping);
        QFETCH(qint64, givenBytes);
        QFETCH(qint64, askedBytes);
        QFETCH(bool, reused);
        std::unique_ptr<Keeping> keep(keeping ? new Keeping : nullptr);
        const quint64 reusedBefore = SeriesAllocator::counts().reused;

        SeriesBuffer<qint16> closed = SeriesBuffer<qint16>::uninitialized(givenBytes / 2);
        QVERIFY(!closed.isEmpty());
        const qint16 *closedData = closed.constData();
        closed = SeriesBuffer<qint16>();
        const bool large = givenBytes >= qint64(SeriesAllocator::LargeBlock);
        QCOMPARE(SeriesAllocator::counts().keptBlocks, keeping && large ? 1 : 0);

        SeriesBuffer<qint16> next = SeriesBuffer<qint16>::uninitialized(askedBytes / 2);
        QVERIFY(!next.isEmpty());
        QCOMPARE(next.size(), int(askedBytes / 2));
        if (reused)
            QCOMPARE(next.constData(), closedData);
        QCOMPARE(SeriesAllocator::counts().reused - reusedBefore, quint64(reused ? 1 : 0));
        // Every element of the block is ours to write.
        qint16 *out = next.data();
        std::memset(out, 0x5a, size_t(next.size()) * sizeof(qint16));
        QCOMPARE(out[next.size() - 1], qint16(0x5a5a));
        // A block that fits no request goes back to the system at once.
        QCOMPARE(SeriesAllocator::counts().keptBlocks, 0);
    }

    // Every block starts on a cache line, whatever its size, fresh or handed out again.
    void blocksAreAligned_data()
    {
        QTest::addColumn<qint64>("bytes");
        for (const qint64 bytes : {qint64(1), qint64(7), qint64(63), qint64(64), qint64(1000), 8 * MiB / 8 - 1,
                                   8 * MiB / 8, 3 * MiB + 5})
            QTest::newRow(qPrintable(QString::number(bytes))) << bytes;
    }
    void blocksAreAligned()
    {
        QFETCH(qint64, bytes);
        Keeping keep;
        for (int round = 0; round < 2; ++round) {
            const SeriesAllocator::Block block = SeriesAllocator::allocate(size_t(bytes));
            QVERIFY(block.data);
            QCOMPARE(quintptr(block.data) % SeriesAllocator::BlockAlignment, quintptr(0));
            QVERIFY(block.bytes >= size_t(bytes));
            std::memset(block.data, 0x3c, block.bytes);
            SeriesAllocator::release(block);
        }
        // The owning form gives the same blocks back when it goes.
        SeriesAllocator::OwnBlock owned{size_t(bytes)};
        QVERIFY(!owned.isNull());
        QCOMPARE(quintptr(owned.as<char>()) % SeriesAllocator::BlockAlignment, quintptr(0));
        SeriesAllocator::OwnBlock moved = std::move(owned);
        QVERIFY(owned.isNull());
        QVERIFY(!moved.isNull());
    }

    void keptBlocksGoBackAfterTheRead()
    {
        const qint16 *kept = nullptr;
        {
            Keeping keep;
            SeriesBuffer<qint16> closed = SeriesBuffer<qint16>::uninitialized(4 * MiB);
            kept = closed.constData();
            QVERIFY(mapped(kept));
            closed = SeriesBuffer<qint16>();
            QCOMPARE(SeriesAllocator::counts().keptBlocks, 1);
            QVERIFY(SeriesAllocator::counts().keptBytes >= size_t(8 * MiB));
            // Another keeper still holds: the block stays.
            SeriesAllocator::keep(true);
            SeriesAllocator::keep(false);
            SeriesAllocator::releaseKept();
            QCOMPARE(SeriesAllocator::counts().keptBlocks, 1);
        }
        QCOMPARE(SeriesAllocator::counts().keptBlocks, 0);
        QCOMPARE(SeriesAllocator::counts().keptBytes, size_t(0));
        QVERIFY(!mapped(kept));
    }

    void largePagesAsked()
    {
        if (!QDir(QStringLiteral("/sys/kernel/mm/transparent_hugepage")).exists())
            QSKIP("the system has no large pages to ask for");
        const quint64 advisedBefore = SeriesAllocator::counts().advised;
        SeriesBuffer<double> series = SeriesBuffer<double>::uninitialized(2 * MiB);
        QVERIFY(!series.isEmpty());
        QCOMPARE(SeriesAllocator::counts().advised, advisedBefore + 1);
        // The whole 2 MiB pages inside the block are asked for as such.
        const quintptr Large = quintptr(2) << 20;
        const quintptr inner = (quintptr(series.constData()) + Large - 1) & ~(Large - 1);
        QVERIFY2(mappingFlags(reinterpret_cast<const void *>(inner)).contains(" hg "),
                 mappingFlags(reinterpret_cast<const void *>(inner)).constData());
        // A small series is the C allocator's, and asks nothing.
        SeriesBuffer<double> small = SeriesBuffer<double>::uninitialized(1000);
        QVERIFY(!small.isEmpty());
        QCOMPARE(SeriesAllocator::counts().advised, advisedBefore + 1);
    }

    void keptBlocksArePoisoned()
    {
#ifndef JOL_TEST_ASAN
        QSKIP("poisoning needs AddressSanitizer");
#else
        Keeping keep;
        SeriesBuffer<float> closed = SeriesBuffer<float>::uninitialized(MiB);
        float *data = closed.data();
        data[0] = 1.0f;
        data[MiB - 1] = 2.0f;
        closed = SeriesBuffer<float>();
        QCOMPARE(SeriesAllocator::counts().keptBlocks, 1);
        QVERIFY(__asan_address_is_poisoned(data));
        QVERIFY(__asan_address_is_poisoned(data + MiB / 2));
        QVERIFY(__asan_address_is_poisoned(data + MiB - 1));
        // Handed out again, it is the new series' to write.
        SeriesBuffer<float> next = SeriesBuffer<float>::uninitialized(MiB);
        QCOMPARE(next.constData(), data);
        QCOMPARE(__asan_region_is_poisoned(next.data(), size_t(MiB) * sizeof(float)), nullptr);
#endif
    }

    void copiesShareUntilWritten()
    {
        Keeping keep;
        SeriesBuffer<qint32> a = SeriesBuffer<qint32>::uninitialized(MiB);
        std::fill(a.data(), a.data() + a.size(), 7);
        SeriesBuffer<qint32> b = a;
        QCOMPARE(b.constData(), a.constData());
        QVERIFY(!a.isDetached() && !b.isDetached());
        b.data()[0] = 8;
        QVERIFY(b.constData() != a.constData());
        QVERIFY(a.isDetached() && b.isDetached());
        QCOMPARE(a.constData()[0], 7);
        QCOMPARE(b.constData()[0], 8);
        QCOMPARE(b.constData()[b.size() - 1], 7);
        // The block goes back when its last copy goes, not before.
        SeriesBuffer<qint32> c = a;
        a = SeriesBuffer<qint32>();
        QCOMPARE(SeriesAllocator::counts().keptBlocks, 0);
        c = SeriesBuffer<qint32>();
        QCOMPARE(SeriesAllocator::counts().keptBlocks, 1);
        QVERIFY(!a.isDetached());
        QVERIFY(a.isEmpty());
    }

    void narrowSeriesAreTheAllocatorsBlocks()
    {
        // A store channel of 16-bit counts, held narrow: its block is kept while a run is
        // replaced and taken by the next channel of its size.
        QVector<double> counts(int(2 * MiB));
        for (int i = 0; i < counts.size(); ++i)
            counts[i] = double(i % 4000 - 2000);
        Keeping keep;
        StoredSeries closed = StoredSeries::narrowed(counts);
        QCOMPARE(closed.form(), StoredSeries::Form::Int16);
        const void *buffer = closed.buffer();
        closed.clear();
        QCOMPARE(SeriesAllocator::counts().keptBlocks, 1);
        const StoredSeries next = StoredSeries::narrowed(counts);
        QCOMPARE(next.buffer(), buffer);
        QVERIFY(StoredSeries::sameBits(next, StoredSeries(counts)));
    }
};

QTEST_APPLESS_MAIN(TestSeriesAllocator)
#include "tst_seriesallocator.moc"
