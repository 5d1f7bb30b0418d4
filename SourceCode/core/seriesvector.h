#pragma once

#include "core/seriesbuffer.h"

#include <QVector>
#include <QtGlobal>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <new>

// A growing vector of doubles in the series allocator's memory: a whole run's series (a
// decoded channel, a series a layer computes), where a QVector would take them from the C
// allocator and give them back to it. Copies share the buffer until one of them is written,
// as QVector's do; what QVector would abort on (memory that cannot be had) throws
// std::bad_alloc.
class SeriesVector
{
public:
    SeriesVector() = default;
    SeriesVector(std::initializer_list<double> values)
    {
        append(values.begin(), int(values.size()));
    }
    explicit SeriesVector(const QVector<double> &values) { append(values.constData(), values.size()); }
    // n samples, each `value`.
    explicit SeriesVector(int n, double value = 0.0) { fill(value, n); }

    // n samples whose values the caller writes next (not zeroed); empty when the memory cannot
    // be had (or n is not positive).
    static SeriesVector toWrite(qint64 n)
    {
        SeriesVector v;
        v.m_buffer = SeriesBuffer<double>::uninitialized(n);
        v.m_size = v.m_buffer.size();
        return v;
    }

    int size() const { return m_size; }
    int count() const { return m_size; }
    bool isEmpty() const { return m_size == 0; }
    int capacity() const { return m_buffer.size(); }

    const double *constData() const { return m_size > 0 ? m_buffer.constData() : nullptr; }
    const double *data() const { return constData(); }
    // The samples to write: this copy's own (a shared buffer is copied first).
    double *data()
    {
        if (m_size == 0)
            return nullptr;
        double *own = m_buffer.data();
        if (!own)
            throw std::bad_alloc();
        return own;
    }

    double at(int i) const
    {
        Q_ASSERT(i >= 0 && i < m_size);
        return m_buffer.constData()[i];
    }
    double operator[](int i) const { return at(i); }
    double &operator[](int i)
    {
        Q_ASSERT(i >= 0 && i < m_size);
        return data()[i];
    }
    double first() const { return at(0); }
    double last() const { return at(m_size - 1); }
    double value(int i, double defaultValue = 0.0) const { return i >= 0 && i < m_size ? at(i) : defaultValue; }

    const double *begin() const { return constData(); }
    const double *end() const { return constData() + m_size; }
    const double *cbegin() const { return begin(); }
    const double *cend() const { return end(); }
    const double *constBegin() const { return begin(); }
    const double *constEnd() const { return end(); }
    double *begin() { return data(); }
    double *end() { return data() + m_size; }

    void reserve(int n)
    {
        if (n > capacity())
            regrow(n);
    }
    // New samples are zero, as QVector's.
    void resize(int n)
    {
        n = std::max(n, 0);
        if (n > m_size) {
            makeRoom(n);
            std::fill(m_buffer.data() + m_size, m_buffer.data() + n, 0.0);
        }
        m_size = n;
    }
    void append(double value)
    {
        makeRoom(qint64(m_size) + 1);
        m_buffer.data()[m_size++] = value;
    }
    void append(const double *values, int n)
    {
        if (n <= 0)
            return;
        // Values of this vector's own buffer: it lives until they are copied.
        const bool own = m_size > 0 && values >= constData() && values < constData() + capacity();
        const SeriesBuffer<double> source = own ? m_buffer : SeriesBuffer<double>();
        makeRoom(qint64(m_size) + n);
        std::memcpy(m_buffer.data() + m_size, values, size_t(n) * sizeof(double));
        m_size += n;
    }
    // n samples (the present count when n is negative), each `value`.
    void fill(double value, int n = -1)
    {
        resize(n < 0 ? m_size : n);
        std::fill(begin(), end(), value);
    }
    // Empty, and the buffer given back.
    void clear() { *this = SeriesVector(); }

    // Samples [from, from + n) (to the end when n is negative), clipped to the vector as
    // QVector::mid clips. The whole vector is a copy sharing its buffer.
    SeriesVector mid(int from, int n = -1) const
    {
        qint64 begin = from;
        qint64 end = n < 0 ? qint64(m_size) : begin + n;
        begin = std::clamp<qint64>(begin, 0, m_size);
        end = std::clamp<qint64>(end, begin, m_size);
        if (begin == 0 && end == m_size)
            return *this;
        SeriesVector out;
        out.append(constData() + begin, int(end - begin));
        return out;
    }

    bool isSharedWith(const SeriesVector &other) const
    {
        return m_size > 0 && m_buffer.constData() == other.m_buffer.constData();
    }
    bool isDetached() const { return m_buffer.isDetached(); }

    // The samples as a new QVector (not zeroed first: they are copied over at once).
    QVector<double> toVector() const
    {
        if (m_size == 0)
            return QVector<double>();
        QTypedArrayData<double> *d = QTypedArrayData<double>::allocate(size_t(m_size));
        if (!d)
            throw std::bad_alloc();
        d->size = m_size;
        std::memcpy(d->data(), constData(), size_t(m_size) * sizeof(double));
        return QVector<double>(QArrayDataPointerRef<double>{d});
    }

    // Equal samples, as doubles compare (so a NaN differs from itself, as in QVector); copies
    // sharing their samples are equal at once, as QVector's are.
    friend bool operator==(const SeriesVector &a, const SeriesVector &b)
    {
        if (a.size() != b.size())
            return false;
        return a.constData() == b.constData() || std::equal(a.begin(), a.end(), b.begin());
    }
    friend bool operator!=(const SeriesVector &a, const SeriesVector &b) { return !(a == b); }

private:
    static constexpr qint64 MostSamples = std::numeric_limits<int>::max() / qint64(sizeof(double)) - 16;

    qint64 grownCapacity(qint64 wanted) const
    {
        if (wanted > MostSamples)
            throw std::bad_alloc();
        // Doubling keeps appending one sample at a time linear; small vectors start at a page.
        return std::min(MostSamples, std::max({wanted, qint64(capacity()) * 2, qint64(512)}));
    }

    // Room for `wanted` samples in a buffer of this copy's own.
    void makeRoom(qint64 wanted)
    {
        if (wanted > capacity())
            regrow(grownCapacity(wanted));
        else if (!m_buffer.isDetached())
            regrow(capacity());
    }

    // A buffer of `n` samples (at least this copy's) holding this copy's samples.
    void regrow(qint64 n)
    {
        SeriesBuffer<double> grown = SeriesBuffer<double>::uninitialized(std::max<qint64>(n, m_size));
        double *out = grown.data();
        if (!out)
            throw std::bad_alloc();
        if (m_size > 0)
            std::memcpy(out, m_buffer.constData(), size_t(m_size) * sizeof(double));
        m_buffer = std::move(grown);
    }

    SeriesBuffer<double> m_buffer;
    int m_size = 0;
};
