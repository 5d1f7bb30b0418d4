#pragma once

#include <cstddef>
#include <cstdint>

#include <sys/mman.h>

// Asks the kernel to back the whole 2 MiB pages inside [block, block + bytes) with large
// pages: an hour-long run's series fault in far faster. Nothing happens where the system
// cannot do it or the block holds no whole large page.
inline void adviseLargePages(const void *block, size_t bytes)
{
#ifdef MADV_HUGEPAGE
    constexpr uintptr_t Large = uintptr_t(2) << 20;
    const uintptr_t begin = (uintptr_t(block) + Large - 1) & ~(Large - 1);
    const uintptr_t end = (uintptr_t(block) + bytes) & ~(Large - 1);
    if (block && end > begin)
        madvise(reinterpret_cast<void *>(begin), end - begin, MADV_HUGEPAGE);
#else
    (void)block;
    (void)bytes;
#endif
}
