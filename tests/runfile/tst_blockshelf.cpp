/*
 * Fills a shelf with addresses of made-up sizes, then checks what a request takes, what it evicts
 * and how many bytes stay behind. The take test runs from a table that gives sizes in MiB and
 * names blocks by the order they were put in. Each test builds its own shelf; the char array
 * behind the addresses is shared, but only for its addresses.
 */
#include "core/blockshelf.h"

#include <QtTest>

#include <vector>

// The shelf of freed large blocks: a request takes the smallest block that holds it and is not
// much larger; a request nothing fits evicts at least its size, so the shelf never holds
// memory beside a run that needs other sizes; a full shelf refuses.
class TestBlockShelf : public QObject
{
    Q_OBJECT

    static constexpr size_t MiB = size_t(1) << 20;
    // Stand-ins for blocks: the shelf only keeps and hands back addresses.
    char m_blocks[BlockShelf::Capacity + 1];

    // The address doubles as the block's identity: subtracting the array start gives the index
    // back. Valid for 0 to Capacity, the last being the spare block offered to a full shelf.
    void *block(int i) { return &m_blocks[i]; }

private Q_SLOTS:
    void take_data()
    {
        QTest::addColumn<QVector<int>>("keptMiB");
        QTest::addColumn<int>("wantedMiB");
        QTest::addColumn<int>("takenIndex"); // -1: nothing fits
        QTest::addColumn<QVector<int>>("evictedMiB");
        QTest::newRow("same size") << QVector<int>{28, 28} << 28 << 0 << QVector<int>{};
        QTest::newRow("smallest that holds it") << QVector<int>{40, 30, 29} << 28 << 2 << QVector<int>{};
        // For 28 MiB the limit in the row's name is 28 + 7 + 2 = 37, so 36 is taken here and 40 is
        // refused in the next row.
        QTest::newRow("a quarter and 2 MiB more at most") << QVector<int>{36} << 28 << 0 << QVector<int>{};
        QTest::newRow("too large: evicted") << QVector<int>{40} << 28 << -1 << QVector<int>{40};
        // 20 alone is short of 28 and 20 + 10 = 30 covers it, so eviction stops there and both 5
        // MiB blocks stay.
        QTest::newRow("too small: evicted, largest first")
            << QVector<int>{5, 20, 5, 10} << 28 << -1 << QVector<int>{20, 10};
        QTest::newRow("small request, large blocks") << QVector<int>{28, 28, 28} << 5 << -1 << QVector<int>{28};
        QTest::newRow("empty shelf") << QVector<int>{} << 28 << -1 << QVector<int>{};
    }
    void take()
    {
        QFETCH(QVector<int>, keptMiB);
        QFETCH(int, wantedMiB);
        QFETCH(int, takenIndex);
        QFETCH(QVector<int>, evictedMiB);
        BlockShelf shelf;
        size_t kept = 0;
        for (int i = 0; i < keptMiB.size(); ++i) {
            QVERIFY(shelf.put(block(i), size_t(keptMiB[i]) * MiB));
            kept += size_t(keptMiB[i]) * MiB;
        }
        BlockShelf::Block evicted[16];
        // Starts at an impossible value, so a count left unset fails even where no eviction is
        // expected.
        int count = -1;
        const BlockShelf::Block taken = shelf.take(size_t(wantedMiB) * MiB, evicted, 16, &count);
        QCOMPARE(taken.data, takenIndex < 0 ? nullptr : block(takenIndex));
        QCOMPARE(taken.bytes, takenIndex < 0 ? size_t(0) : size_t(keptMiB[takenIndex]) * MiB);
        QCOMPARE(count, evictedMiB.size());
        size_t left = kept - (takenIndex < 0 ? 0 : size_t(keptMiB[takenIndex]) * MiB);
        for (int i = 0; i < count; ++i) {
            QCOMPARE(evicted[i].bytes, size_t(evictedMiB[i]) * MiB);
            left -= evicted[i].bytes;
        }
        QCOMPARE(shelf.keptBytes(), left);
    }

    void fullShelfRefuses()
    {
        BlockShelf shelf;
        for (int i = 0; i < BlockShelf::Capacity; ++i)
            QVERIFY(shelf.put(block(i), 2 * MiB));
        QVERIFY(!shelf.put(block(BlockShelf::Capacity), 2 * MiB));
        QCOMPARE(shelf.count(), BlockShelf::Capacity);
    }

    void drainHandsBackEveryBlock()
    {
        BlockShelf shelf;
        for (int i = 0; i < 100; ++i)
            QVERIFY(shelf.put(block(i), size_t(i + 1) * MiB));
        std::vector<bool> seen(100, false);
        BlockShelf::Block out[64];
        int total = 0;
        // 100 blocks with room for 64 take at least two calls; the call that returns 0 ends the
        // loop.
        while (const int n = shelf.drain(out, 64)) {
            QVERIFY(n <= 64);
            for (int k = 0; k < n; ++k) {
                const int i = int(static_cast<char *>(out[k].data) - m_blocks);
                QVERIFY(i >= 0 && i < 100 && !seen[size_t(i)]);
                // Every block has its own size, so a size handed back with the wrong address shows
                // here.
                QCOMPARE(out[k].bytes, size_t(i + 1) * MiB);
                seen[size_t(i)] = true;
            }
            total += n;
        }
        QCOMPARE(total, 100);
        QCOMPARE(shelf.count(), 0);
        QCOMPARE(shelf.keptBytes(), size_t(0));
    }
};

QTEST_APPLESS_MAIN(TestBlockShelf)
#include "tst_blockshelf.moc"
