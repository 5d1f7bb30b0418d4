#pragma once

#include <QVector>
#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <limits>

// A whole-run series as its readers see it: one double per sample, read in place, however
// the samples are held. Held as
//  - doubles, as computed;
//  - a quotient source[i] / divisor of another series (a store channel, which the store holds
//    anyway): the division is done on reading, so the value is the very double a divided copy
//    would hold, and the series costs no memory of its own;
//  - 16-bit integers, where every sample is exactly one (sensor counts, medians of them): read
//    back as the same doubles, at a quarter of the memory.
// Copies share the buffer (implicit sharing), as QVector does.
class StoredSeries
{
public:
    enum class Form { Doubles, Quotient, Int16 };

    StoredSeries() = default;
    // Held as given. Implicit, so that a computed vector can be assigned to the series.
    StoredSeries(QVector<double> values) // NOLINT(google-explicit-constructor)
        : m_doubles(std::move(values))
    {
    }

    // The first `length` samples of source[i] / divisor (all of them when length < 0 or past
    // the source), reading the source in place.
    static StoredSeries quotient(QVector<double> source, double divisor, int length = -1)
    {
        StoredSeries s;
        s.m_form = Form::Quotient;
        s.m_size = length < 0 ? source.size() : std::min(length, source.size());
        s.m_doubles = std::move(source);
        s.m_divisor = divisor;
        return s;
    }

    // The values as 16-bit integers when every one is exactly one (not -0.0, not NaN); held as
    // the given doubles otherwise. Either way each sample reads back as the same double.
    static StoredSeries narrowed(const QVector<double> &values)
    {
        QVector<qint16> narrow;
        if (!fitInt16(values, &narrow))
            return StoredSeries(values);
        StoredSeries s;
        s.m_form = Form::Int16;
        s.m_int16 = std::move(narrow);
        s.m_doubles = QVector<double>();
        return s;
    }

    Form form() const { return m_form; }
    int size() const
    {
        switch (m_form) {
        case Form::Doubles:
            return m_doubles.size();
        case Form::Quotient:
            return m_size;
        case Form::Int16:
            return m_int16.size();
        }
        return 0;
    }
    int count() const { return size(); }
    bool isEmpty() const { return size() == 0; }

    double at(int i) const
    {
        Q_ASSERT(i >= 0 && i < size());
        switch (m_form) {
        case Form::Doubles:
            return m_doubles.at(i);
        case Form::Quotient:
            return m_doubles.at(i) / m_divisor;
        case Form::Int16:
            return double(m_int16.at(i));
        }
        return 0.0;
    }
    double operator[](int i) const { return at(i); }
    double value(int i, double defaultValue = 0.0) const { return i >= 0 && i < size() ? at(i) : defaultValue; }
    double first() const { return at(0); }
    double last() const { return at(size() - 1); }

    // The samples held as plain doubles: their memory, else null (read at()).
    const double *doubles() const { return m_form == Form::Doubles ? m_doubles.constData() : nullptr; }
    // The samples as a vector of doubles: the held one itself when they are held as doubles, a
    // new one otherwise (for exports and tools that want a vector; readers use at()).
    QVector<double> toVector() const
    {
        if (m_form == Form::Doubles)
            return m_doubles;
        QVector<double> out(size());
        double *o = out.data();
        for (int i = 0; i < out.size(); ++i)
            o[i] = at(i);
        return out;
    }

    // The buffer the samples are read from (a quotient's is its source's), for recognising
    // shared and unchanged series.
    const void *buffer() const
    {
        return m_form == Form::Int16 ? static_cast<const void *>(m_int16.constData())
                                     : static_cast<const void *>(m_doubles.constData());
    }
    // Bytes of that buffer.
    qint64 bufferBytes() const
    {
        return m_form == Form::Int16 ? qint64(m_int16.size()) * qint64(sizeof(qint16))
                                     : qint64(m_doubles.size()) * qint64(sizeof(double));
    }
    // Whether this copy alone holds its buffer (a quotient: its source).
    bool isDetached() const { return m_form == Form::Int16 ? m_int16.isDetached() : m_doubles.isDetached(); }
    // The same buffer read the same way: the same samples without comparing them.
    bool isSharedWith(const StoredSeries &other) const
    {
        return m_form == other.m_form && buffer() == other.buffer() && size() == other.size()
               && (m_form != Form::Quotient || m_divisor == other.m_divisor);
    }

    void clear() { *this = StoredSeries(); }

    class const_iterator
    {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = double;
        using difference_type = std::ptrdiff_t;
        using pointer = const double *;
        using reference = double;

        const_iterator() = default;
        const_iterator(const StoredSeries *s, int i)
            : m_s(s)
            , m_i(i)
        {
        }
        double operator*() const { return m_s->at(m_i); }
        double operator[](difference_type k) const { return m_s->at(int(m_i + k)); }
        const_iterator &operator++() { ++m_i; return *this; }
        const_iterator operator++(int) { const_iterator t = *this; ++m_i; return t; }
        const_iterator &operator--() { --m_i; return *this; }
        const_iterator operator--(int) { const_iterator t = *this; --m_i; return t; }
        const_iterator &operator+=(difference_type k) { m_i = int(m_i + k); return *this; }
        const_iterator &operator-=(difference_type k) { m_i = int(m_i - k); return *this; }
        const_iterator operator+(difference_type k) const { return const_iterator(m_s, int(m_i + k)); }
        const_iterator operator-(difference_type k) const { return const_iterator(m_s, int(m_i - k)); }
        difference_type operator-(const const_iterator &o) const { return m_i - o.m_i; }
        bool operator==(const const_iterator &o) const { return m_i == o.m_i; }
        bool operator!=(const const_iterator &o) const { return m_i != o.m_i; }
        bool operator<(const const_iterator &o) const { return m_i < o.m_i; }
        bool operator>(const const_iterator &o) const { return m_i > o.m_i; }
        bool operator<=(const const_iterator &o) const { return m_i <= o.m_i; }
        bool operator>=(const const_iterator &o) const { return m_i >= o.m_i; }

    private:
        const StoredSeries *m_s = nullptr;
        int m_i = 0;
    };
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, size()); }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }

    // Equal samples (as doubles compare), whatever the form.
    friend bool operator==(const StoredSeries &a, const StoredSeries &b)
    {
        if (a.size() != b.size())
            return false;
        for (int i = 0; i < a.size(); ++i) {
            if (!(a.at(i) == b.at(i)))
                return false;
        }
        return true;
    }
    friend bool operator!=(const StoredSeries &a, const StoredSeries &b) { return !(a == b); }

private:
    static bool fitInt16(const QVector<double> &values, QVector<qint16> *out)
    {
        const int n = values.size();
        const double *v = values.constData();
        for (int i = 0; i < n; ++i) {
            const double x = v[i];
            // Comparisons with NaN are false: it fails the range test.
            if (!(x >= double(std::numeric_limits<qint16>::min()) && x <= double(std::numeric_limits<qint16>::max())))
                return false;
            if (double(qint16(x)) != x || (x == 0.0 && std::signbit(x)))
                return false;
        }
        out->resize(n);
        qint16 *o = out->data();
        for (int i = 0; i < n; ++i)
            o[i] = qint16(v[i]);
        return true;
    }

    Form m_form = Form::Doubles;
    QVector<double> m_doubles; // the doubles, or a quotient's source
    QVector<qint16> m_int16;
    double m_divisor = 1.0;
    int m_size = 0; // a quotient's length
};
