/*
 * Serves requests below LargeBlock from the C allocator and larger ones from the shelf of kept
 * blocks, or from a fresh anonymous mapping when the shelf has no fit. A released large block goes
 * the other way: onto the shelf while a keeper is counted, otherwise back to the system. The shelf
 * and the counters are shared by the whole process, and the counters are atomics because threads
 * allocate and release concurrently.
 */
#include "core/seriesallocator.h"

#include "core/blockshelf.h"

#include <atomic>
#include <cstdlib>

#include <sys/mman.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <unistd.h>

// GCC says so through __SANITIZE_ADDRESS__, clang only through __has_feature.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define JOL_POISONS_KEPT_BLOCKS 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define JOL_POISONS_KEPT_BLOCKS 1
#endif
#ifdef JOL_POISONS_KEPT_BLOCKS
#include <sanitizer/asan_interface.h>
#endif

namespace {

BlockShelf &shelf()
{
    static BlockShelf kept;
    return kept;
}
std::atomic<int> g_keepers{0};
std::atomic<uint64_t> g_reused{0};
std::atomic<uint64_t> g_advised{0};
std::atomic<uint64_t> g_handedOut{0};

void poison(const BlockShelf::Block &block)
{
#ifdef JOL_POISONS_KEPT_BLOCKS
    ASAN_POISON_MEMORY_REGION(block.data, block.bytes);
#else
    (void)block;
#endif
}

void unpoison(const BlockShelf::Block &block)
{
#ifdef JOL_POISONS_KEPT_BLOCKS
    ASAN_UNPOISON_MEMORY_REGION(block.data, block.bytes);
#else
    (void)block;
#endif
}

void unmap(const BlockShelf::Block &block)
{
    // The unmapped addresses may come back in a later mapping, which must not start out poisoned
    // under AddressSanitizer.
    unpoison(block);
    munmap(block.data, block.bytes);
}

// A kept block of about `bytes`; blocks that fit no request of this size go back to the system,
// as many bytes as the new block takes.
BlockShelf::Block fromShelf(size_t bytes)
{
    if (shelf().count() > 0) {
        BlockShelf::Block evicted[16];
        int count = 0;
        const BlockShelf::Block kept = shelf().take(bytes, evicted, 16, &count);
        if (kept.data) {
            unpoison(kept);
            g_reused.fetch_add(1, std::memory_order_relaxed);
            return kept;
        }
        for (int i = 0; i < count; ++i)
            unmap(evicted[i]);
    }
    return {};
}

} // namespace

namespace SeriesAllocator {

namespace {
Block large(size_t bytes)
{
    const BlockShelf::Block kept = fromShelf(bytes);
    if (kept.data)
        return {kept.data, kept.bytes};
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    // Rounded up to whole pages: with 4096-byte pages, 1048577 bytes become 257 pages, 1052672
    // bytes. The rounded size goes out with the block, since munmap needs it later.
    const size_t mapped = (bytes + page - 1) / page * page;
    void *data = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (data == MAP_FAILED)
        return {};
    adviseLargePages(data, mapped);
    return {data, mapped};
}
} // namespace

Block allocate(size_t bytes)
{
    if (bytes == 0)
        return {};
    Block block;
    if (bytes < LargeBlock) {
        // Mappings start on a page; a small block is asked for on a cache line.
        void *data = nullptr;
        if (posix_memalign(&data, BlockAlignment, bytes) == 0)
            block = {data, bytes};
    } else {
        block = large(bytes);
    }
    if (block.data)
        g_handedOut.fetch_add(1, std::memory_order_relaxed);
    return block;
}

void release(Block block)
{
    if (!block.data)
        return;
    // The size alone tells the block's origin: mappings are never smaller than LargeBlock, so the
    // caller must hand back the bytes value it was given.
    if (block.bytes < LargeBlock) {
        std::free(block.data);
        return;
    }
    const BlockShelf::Block given{block.data, block.bytes};
    if (g_keepers.load(std::memory_order_relaxed) > 0) {
        // Poisoned before it is on the shelf, where another thread may take it at once.
        poison(given);
        if (shelf().put(given.data, given.bytes))
            return;
    }
    // Reached with no keeper, or when the shelf refused the block, which is then poisoned already;
    // unmap lifts that.
    unmap(given);
}

void keep(bool on)
{
    if (on)
        g_keepers.fetch_add(1);
    else
        g_keepers.fetch_sub(1);
}

void releaseKept()
{
    BlockShelf::Block kept[64];
    // Drained in batches of up to 64, with the keepers checked before each: one that starts
    // meanwhile keeps what is left on the shelf.
    while (g_keepers.load() == 0) {
        const int count = shelf().drain(kept, 64);
        for (int i = 0; i < count; ++i)
            unmap(kept[i]);
        if (count == 0)
            break;
    }
}

void trimFreed()
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

void adviseLargePages(const void *block, size_t bytes)
{
#ifdef MADV_HUGEPAGE
    constexpr uintptr_t Large = uintptr_t(2) << 20;
    // The start is rounded up and the end down to 2 MiB: 6 MiB at address 3 MiB gives 4 to 8 MiB,
    // while 2 MiB at address 1 MiB gives an empty range and no advice.
    const uintptr_t begin = (uintptr_t(block) + Large - 1) & ~(Large - 1);
    const uintptr_t end = (uintptr_t(block) + bytes) & ~(Large - 1);
    if (block && end > begin && madvise(reinterpret_cast<void *>(begin), end - begin, MADV_HUGEPAGE) == 0)
        g_advised.fetch_add(1, std::memory_order_relaxed);
#else
    (void)block;
    (void)bytes;
#endif
}

Counts counts()
{
    Counts c;
    c.keptBytes = shelf().keptBytes();
    c.keptBlocks = shelf().count();
    c.reused = g_reused.load();
    c.advised = g_advised.load();
    c.handedOut = g_handedOut.load();
    return c;
}

} // namespace SeriesAllocator
