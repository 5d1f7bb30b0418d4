#pragma once

#include <cstddef>
#include <mutex>

// Large blocks that a closed run's series gave back, kept for the series of the run read
// next: a block taken from here is memory the process already has, where a fresh one would be
// zeroed by the kernel page by page (on a virtual machine the dearest part of an open).
// It holds addresses only and never allocates; every call is thread-safe.
class BlockShelf
{
public:
    struct Block
    {
        void *data = nullptr;
        size_t bytes = 0;
    };
    static constexpr int Capacity = 512;

    // Keeps a block of `bytes` usable bytes; false when the shelf is full (the caller frees it).
    bool put(void *data, size_t bytes)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_count == Capacity)
            return false;
        m_blocks[m_count++] = {data, bytes};
        m_keptBytes += bytes;
        return true;
    }

    // The smallest kept block of at least `bytes` and not much more (a quarter and 2 MiB), or
    // a null block. A request nothing fits is new memory: blocks of at least as many bytes, largest
    // first, are handed to `evicted` (at most `room` of them) for the caller to free, so that
    // the shelf never holds memory beside a run that needs other sizes.
    Block take(size_t bytes, Block *evicted, int room, int *evictedCount)
    {
        *evictedCount = 0;
        std::lock_guard<std::mutex> lock(m_mutex);
        const size_t most = bytes + bytes / 4 + (size_t(2) << 20);
        int best = -1;
        for (int i = 0; i < m_count; ++i) {
            const size_t size = m_blocks[i].bytes;
            if (size >= bytes && size <= most && (best < 0 || size < m_blocks[best].bytes))
                best = i;
        }
        if (best >= 0) {
            const Block taken = m_blocks[best];
            m_keptBytes -= taken.bytes;
            m_blocks[best] = m_blocks[--m_count];
            return taken;
        }
        *evictedCount = evictLocked(bytes, evicted, room);
        return Block();
    }

    // Empties the shelf into `out` (at most `room` blocks); the number handed out.
    int drain(Block *out, int room)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        int n = 0;
        while (m_count > 0 && n < room) {
            out[n++] = m_blocks[--m_count];
            m_keptBytes -= out[n - 1].bytes;
        }
        return n;
    }

    size_t keptBytes() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_keptBytes;
    }
    int count() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_count;
    }

private:
    int evictLocked(size_t bytes, Block *evicted, int room)
    {
        size_t freed = 0;
        int count = 0;
        while (freed < bytes && m_count > 0 && count < room) {
            int largest = 0;
            for (int i = 1; i < m_count; ++i) {
                if (m_blocks[i].bytes > m_blocks[largest].bytes)
                    largest = i;
            }
            freed += m_blocks[largest].bytes;
            m_keptBytes -= m_blocks[largest].bytes;
            evicted[count++] = m_blocks[largest];
            m_blocks[largest] = m_blocks[--m_count];
        }
        return count;
    }

    mutable std::mutex m_mutex;
    Block m_blocks[Capacity];
    int m_count = 0;
    size_t m_keptBytes = 0;
};
