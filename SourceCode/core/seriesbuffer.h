#pragma once

#include "core/seriesallocator.h"

#include <QtGlobal>

#include <atomic>
#include <cstring>
#include <limits>
#include <new>
#include <type_traits>
#include <utility>

// The samples of a whole-run series in memory of the series allocator: a fixed number of
// trivially copyable elements, shared by its copies (as QVector shares its buffer) and given
// back to the allocator when the last copy goes. Written through data(), which copies a buffer
// that another copy still reads first.
template <class T>
class SeriesBuffer
{
    static_assert(std::is_trivially_copyable<T>::value, "series elements are copied as bytes");

public:
    SeriesBuffer() = default;
    SeriesBuffer(const SeriesBuffer &other)
        : m_d(other.m_d)
    {
        if (m_d)
            m_d->ref.fetch_add(1, std::memory_order_relaxed);
    }
    SeriesBuffer(SeriesBuffer &&other) noexcept
        : m_d(std::exchange(other.m_d, nullptr))
    {
    }
    SeriesBuffer &operator=(SeriesBuffer other) noexcept
    {
        std::swap(m_d, other.m_d);
        return *this;
    }
    ~SeriesBuffer() { drop(); }

    // n elements whose values the caller writes next; empty when n is not positive or the
    // memory cannot be had.
    static SeriesBuffer uninitialized(qint64 n)
    {
        SeriesBuffer b;
        constexpr qint64 Most = std::numeric_limits<int>::max();
        if (n <= 0 || n > Most)
            return b;
        const SeriesAllocator::Block block = SeriesAllocator::allocate(DataOffset + size_t(n) * sizeof(T));
        if (!block.data)
            return b;
        b.m_d = new (block.data) Header{{1}, int(n), block.bytes};
        return b;
    }

    int size() const { return m_d ? m_d->size : 0; }
    bool isEmpty() const { return size() == 0; }
    const T *constData() const { return m_d ? elements(m_d) : nullptr; }
    // The elements to write: this copy's own (a shared buffer is copied first). Null when
    // empty, or when the copy cannot be had (the buffer is then empty).
    T *data()
    {
        if (m_d && m_d->ref.load(std::memory_order_acquire) != 1) {
            SeriesBuffer own = uninitialized(size());
            if (!own.isEmpty())
                std::memcpy(elements(own.m_d), constData(), size_t(size()) * sizeof(T));
            *this = std::move(own);
        }
        return m_d ? elements(m_d) : nullptr;
    }
    // Whether this copy alone holds the buffer (an empty one is nobody's, as QVector has it).
    bool isDetached() const { return m_d && m_d->ref.load(std::memory_order_acquire) == 1; }

private:
    struct Header
    {
        std::atomic<int> ref;
        int size;
        size_t blockBytes;
    };
    // The elements start a cache line into the block.
    static constexpr size_t DataOffset = 64;
    static_assert(sizeof(Header) <= DataOffset && alignof(T) <= 16, "the elements follow the header");

    static T *elements(Header *d) { return reinterpret_cast<T *>(reinterpret_cast<char *>(d) + DataOffset); }

    void drop()
    {
        if (m_d && m_d->ref.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            const SeriesAllocator::Block block{m_d, m_d->blockBytes};
            m_d->~Header();
            SeriesAllocator::release(block);
        }
        m_d = nullptr;
    }

    Header *m_d = nullptr;
};
