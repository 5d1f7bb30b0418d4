#pragma once

#include "core/seriesallocator.h"

// Keeps the series allocator's blocks given back while it lives, as a read replacing a run
// does; what no series took goes back to the system at its end.
struct KeptBlocks
{
    KeptBlocks() { SeriesAllocator::keep(true); }
    ~KeptBlocks()
    {
        SeriesAllocator::keep(false);
        SeriesAllocator::releaseKept();
    }
    KeptBlocks(const KeptBlocks &) = delete;
    KeptBlocks &operator=(const KeptBlocks &) = delete;
};
