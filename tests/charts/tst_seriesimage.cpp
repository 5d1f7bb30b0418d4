/*
 * Compares images made by seriesImage() with plain QImages of the same size and format, and
 * follows their blocks through the allocator's counters. Each data row takes the counters first,
 * then creates, paints, copies and drops one image, so the counter checks are relative to that
 * first reading. The order matters: the copy has to be written before the image is dropped, or it
 * would still hold the block.
 */
#include "charts/seriesimage.h"
#include "support/keptblocks.h"

#include <QPainter>
#include <QtTest>

// A plot image in the series allocator's memory: laid out as QImage lays out its own, painted
// alike, and given back to the allocator with its last copy.
class TestSeriesImage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QtTest calls this after each test function and each data row, so a block kept by one row is
    // released before the next row reads its counters.
    void cleanup() { SeriesAllocator::releaseKept(); }

    void sameLayoutAndPixelsAsQImagesOwn_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("formatNumber");
        QTest::addColumn<bool>("large");
        QTest::newRow("small plot") << QSize(300, 120) << int(QImage::Format_ARGB32_Premultiplied) << false;
        // 333 pixels of 3 bytes make 999 bytes; QImage aligns lines to 4 bytes, so a line takes
        // 1000.
        QTest::newRow("odd width, 24-bit lines padded") << QSize(333, 77) << int(QImage::Format_RGB888) << false;
        // 1601 pixels of 4 bytes make lines of 6404 bytes, times 901 lines about 5.8 MB. This is
        // the row that expects its block to be kept.
        QTest::newRow("whole window plot: a large block") << QSize(1601, 901)
                                                           << int(QImage::Format_ARGB32_Premultiplied) << true;
    }
    void sameLayoutAndPixelsAsQImagesOwn()
    {
        QFETCH(QSize, size);
        QFETCH(int, formatNumber);
        const auto format = QImage::Format(formatNumber);
        QFETCH(bool, large);
        KeptBlocks keep;
        const SeriesAllocator::Counts before = SeriesAllocator::counts();
        QImage image = seriesImage(size, format);
        QVERIFY(!image.isNull());
        QCOMPARE(SeriesAllocator::counts().handedOut, before.handedOut + 1);
        QImage own(size, format);
        QCOMPARE(image.size(), own.size());
        QCOMPARE(image.format(), own.format());
        QCOMPARE(image.bytesPerLine(), own.bytesPerLine());
        QCOMPARE(quintptr(image.constBits()) % SeriesAllocator::BlockAlignment, quintptr(0));
        // Painted the same, pixel for pixel.
        for (QImage *target : {&image, &own}) {
            // A new QImage has uninitialised pixels, so without the fill the comparison below
            // would read arbitrary memory.
            target->fill(Qt::transparent);
            QPainter painter(target);
            painter.setRenderHint(QPainter::Antialiasing, true);
            painter.setPen(QPen(Qt::red, 1.5));
            painter.drawLine(QPointF(0.5, 3.25), QPointF(size.width() - 1.5, size.height() - 2.0));
        }
        QCOMPARE(image, own);
        // constBits() does not detach, so reading the address leaves the sharing as it is.
        const uchar *pixels = image.constBits();
        // A copy shares the pixels; written, it gets its own and the block stays the image's.
        QImage copy = image;
        copy.setPixel(0, 0, 0xff00ff00);
        QCOMPARE(image.constBits(), pixels);
        QVERIFY(copy.constBits() != pixels);
        // The copy has detached by now, so this drops the last reference to the block. The large
        // row then counts one more kept block, the small rows none.
        image = QImage();
        QCOMPARE(SeriesAllocator::counts().keptBlocks, before.keptBlocks + (large ? 1 : 0));
    }

    void emptySizeIsNull()
    {
        // One zero side is enough for a null image, whichever side it is; an invalid format gives
        // one for a proper size too.
        QVERIFY(seriesImage(QSize(0, 10), QImage::Format_ARGB32_Premultiplied).isNull());
        QVERIFY(seriesImage(QSize(10, 0), QImage::Format_ARGB32_Premultiplied).isNull());
        QVERIFY(seriesImage(QSize(10, 10), QImage::Format_Invalid).isNull());
    }
};

QTEST_MAIN(TestSeriesImage)
#include "tst_seriesimage.moc"
