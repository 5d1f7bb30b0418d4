#pragma once

#include "core/seriesallocator.h"

#include <QImage>

#include <limits>

// An image whose pixels are a block of the series allocator. A chart's plot image is megabytes
// and is made again whenever the chart changes size; from the C allocator, each one given back
// would stay in its heap (and draw its threshold for separate mappings up after it), so a
// window's memory grows with every resize. A null image when the memory cannot be had.
inline QImage seriesImage(const QSize &size, QImage::Format format)
{
    if (size.isEmpty() || format == QImage::Format_Invalid)
        return QImage();
    const int depth = QImage::toPixelFormat(format).bitsPerPixel();
    // QImage's own line length: whole 32-bit words.
    const qint64 bytesPerLine = ((qint64(size.width()) * depth + 31) >> 5) << 2;
    if (bytesPerLine > std::numeric_limits<int>::max())
        return QImage();
    auto *block = new SeriesAllocator::Block(SeriesAllocator::allocate(size_t(bytesPerLine) * size_t(size.height())));
    const auto giveBack = [](void *held) {
        auto *owned = static_cast<SeriesAllocator::Block *>(held);
        SeriesAllocator::release(*owned);
        delete owned;
    };
    if (!block->data) {
        delete block;
        return QImage();
    }
    return QImage(static_cast<uchar *>(block->data), size.width(), size.height(), int(bytesPerLine), format, giveBack,
                  block);
}
