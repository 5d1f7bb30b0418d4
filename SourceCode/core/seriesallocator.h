#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

// Memory of whole-run series, for the types that hold them (SeriesBuffer). An hour-long run's
// series are tens of megabytes each, and on a virtual machine every 4 KiB page faulted in
// costs more than the arithmetic that fills it. So a large block is
//  - a mapping of its own: given back, it returns to the system whole, however the C
//    allocator has tuned itself meanwhile;
//  - asked to be backed with 2 MiB pages, which cuts those faults about five-hundredfold;
//  - while a read replaces a run (keep(true) until its layers end), a block the closed run
//    gave back, handed to a new series of its size: memory the process has already faulted
//    in, where a fresh mapping is zeroed by the kernel page by page.
// Under AddressSanitizer a kept block is poisoned until it is handed out again, so a reader
// of a released series is caught. Small blocks come from the C allocator. Thread-safe.
namespace SeriesAllocator {

// Blocks of at least this many bytes are mappings of their own.
constexpr size_t LargeBlock = size_t(1) << 20;
// Every block starts on a cache line, small ones too: vectorised code (FFTW's plans among it)
// reads such blocks alike whatever their size.
constexpr size_t BlockAlignment = 64;

struct Block
{
    void *data = nullptr;
    size_t bytes = 0; // usable bytes, at least the asked ones; give them back with the block
};

// At least `bytes` bytes (not zeroed); a null block when the memory cannot be had.
Block allocate(size_t bytes);
// Gives a block of allocate() back: kept while a keeper holds, else returned at once.
void release(Block block);

// Counted: from keep(true) until the matching keep(false), large blocks given back are kept
// for new series. After the last keeper's end, releaseKept() returns what no series took.
void keep(bool on);
// Returns every kept block to the system, unless a keeper holds meanwhile.
void releaseKept();

// Returns to the system the memory the C allocator still keeps of what was freed (its free
// pages in every arena), after a large passing use such as a report export: otherwise the
// process stays as large as at that use's peak.
void trimFreed();

// Asks the kernel to back the whole 2 MiB pages inside [block, block + bytes) with large
// pages. Nothing happens where the system cannot do it or the block holds no whole large page.
void adviseLargePages(const void *block, size_t bytes);

struct Counts
{
    size_t keptBytes = 0;
    int keptBlocks = 0;
    uint64_t reused = 0; // large blocks handed out again from the kept ones
    uint64_t advised = 0; // large-page advice the kernel accepted
    uint64_t handedOut = 0; // blocks allocate() gave, of every size
};
Counts counts();

// A block one holder owns alone (a computation's scratch), given back when it goes.
class OwnBlock
{
public:
    OwnBlock() = default;
    // Null data when the memory cannot be had.
    explicit OwnBlock(size_t bytes)
        : m_block(allocate(bytes))
    {
    }
    OwnBlock(OwnBlock &&other) noexcept
        : m_block(std::exchange(other.m_block, Block{}))
    {
    }
    OwnBlock &operator=(OwnBlock other) noexcept
    {
        std::swap(m_block, other.m_block);
        return *this;
    }
    ~OwnBlock() { release(m_block); }

    template <class T>
    T *as() const
    {
        return static_cast<T *>(m_block.data);
    }
    bool isNull() const { return m_block.data == nullptr; }

private:
    Block m_block;
};

} // namespace SeriesAllocator
