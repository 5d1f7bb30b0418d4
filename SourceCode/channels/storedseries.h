#pragma once

#include <QVector>
#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <limits>

// A whole-run series as its readers see it: one double per sample, read in place, however
// the samples are held. Held as
//  - doubles, as computed;
//  - the narrowest element type that holds every sample exactly (16- or 32-bit integers,
//    floats): sensor counts, GPS positions in units of 1e-7 degree, values the unit recorded
//    as floats. Each sample reads back as the very same double, -0.0 and NaN included;
//  - a quotient source[i] / divisor of another series (a store channel, which the store holds
//    anyway), whatever its element type: the division is done on reading, so the value is the
//    very double a divided copy would hold, and the series costs no memory of its own.
// Copies share the buffer (implicit sharing), as QVector does.
//
// Loops over many samples read through read(), which looks at the form once per call and
// hands the loop a reader of the held elements; at() looks at it per sample.
class StoredSeries
{
public:
    enum class Form { Doubles, Quotient, Int16, Int32, Float };
    enum class Element : quint8 { Double, Int16, Int32, Float };

    StoredSeries() = default;
    // Held as given. Implicit, so that a computed vector can be assigned to the series.
    StoredSeries(QVector<double> values) // NOLINT(google-explicit-constructor)
        : m_doubles(std::move(values))
        , m_size(m_doubles.size())
    {
    }

    StoredSeries(std::initializer_list<double> values)
        : StoredSeries(QVector<double>(values))
    {
    }

    // The first `length` samples of source[i] / divisor (all of them when length < 0 or past
    // the source), reading the source's buffer in place.
    static StoredSeries quotient(const StoredSeries &source, double divisor, int length = -1)
    {
        StoredSeries s = source.m_quotient ? StoredSeries(source.toVector()) : source;
        s.m_quotient = true;
        s.m_divisor = divisor;
        s.m_size = length < 0 ? source.size() : std::min(length, source.size());
        return s;
    }

    // The values held in the narrowest element type that gives every one of them back as the
    // same double (bit for bit); as the given doubles when none does.
    static StoredSeries narrowed(QVector<double> values)
    {
        StoredSeries s;
        s.m_size = values.size();
        const double *v = values.constData();
        const int n = values.size();
        // Most channels are 16-bit counts: converted in the pass that checks them, when a few
        // spread samples do not already rule it out.
        int checked = 0;
        if (n > 0 && probablyInt16(v, n)) {
            QVector<qint16> narrow(n);
            qint16 *o = narrow.data();
            for (; checked < n; ++checked) {
                const double x = v[checked];
                if (!isInt16(x))
                    break;
                o[checked] = qint16(x);
            }
            if (checked == n) {
                s.m_element = Element::Int16;
                s.m_int16 = std::move(narrow);
                return s;
            }
        }
        // The samples before `checked` are 16-bit integers: exact in every narrower form.
        switch (narrowestElement(v + checked, n - checked, n == 0)) {
        case Element::Int16:
            s.m_element = Element::Int16;
            s.m_int16 = convert<qint16>(values);
            return s;
        case Element::Int32:
            s.m_element = Element::Int32;
            s.m_int32 = convert<qint32>(values);
            return s;
        case Element::Float:
            s.m_element = Element::Float;
            s.m_float = convert<float>(values);
            return s;
        case Element::Double:
            break;
        }
        return StoredSeries(std::move(values));
    }
    // This series held as narrow as its samples allow (a quotient stays what it is).
    StoredSeries narrowed() const
    {
        if (m_quotient || m_element != Element::Double)
            return *this;
        return narrowed(m_doubles);
    }

    // The first n samples (all of them when n is negative or past the end), read in place.
    StoredSeries head(int n) const
    {
        StoredSeries s = *this;
        s.m_size = n < 0 ? size() : std::min(n, size());
        return s;
    }

    // The narrowest element type that holds each of the n values exactly.
    static Element narrowestElement(const double *v, qsizetype n, bool int16Possible = true)
    {
        bool i16 = int16Possible, i32 = true, f32 = true;
        for (qsizetype i = 0; i < n && (i16 || i32 || f32); ++i) {
            const double x = v[i];
            // Comparisons with NaN are false: it fails the range tests. -0.0 has no integer form.
            const bool integral = x >= -2147483648.0 && x <= 2147483647.0 && double(qint32(x)) == x
                                  && !(x == 0.0 && std::signbit(x));
            i32 = i32 && integral;
            i16 = i16 && integral && x >= -32768.0 && x <= 32767.0;
            if (f32) {
                // Bit for bit, so that a NaN's payload and the sign of zero survive. A finite
                // value past the float range has no float (converting it is undefined).
                const double back = std::fabs(x) <= double(std::numeric_limits<float>::max()) || !std::isfinite(x)
                                        ? double(float(x))
                                        : 0.0;
                f32 = std::memcmp(&back, &x, sizeof(double)) == 0;
            }
        }
        if (i16)
            return Element::Int16;
        if (i32)
            return Element::Int32;
        return f32 ? Element::Float : Element::Double;
    }

    Form form() const
    {
        if (m_quotient)
            return Form::Quotient;
        switch (m_element) {
        case Element::Double:
            return Form::Doubles;
        case Element::Int16:
            return Form::Int16;
        case Element::Int32:
            return Form::Int32;
        case Element::Float:
            return Form::Float;
        }
        return Form::Doubles;
    }
    // The type of the held elements (a quotient's: its source's).
    Element element() const { return m_element; }
    int size() const { return m_size; }
    int count() const { return size(); }
    bool isEmpty() const { return size() == 0; }

    double at(int i) const
    {
        Q_ASSERT(i >= 0 && i < size());
        double raw = 0.0;
        switch (m_element) {
        case Element::Double:
            raw = m_doubles.constData()[i];
            break;
        case Element::Int16:
            raw = double(m_int16.constData()[i]);
            break;
        case Element::Int32:
            raw = double(m_int32.constData()[i]);
            break;
        case Element::Float:
            raw = double(m_float.constData()[i]);
            break;
        }
        return m_quotient ? raw / m_divisor : raw;
    }
    double operator[](int i) const { return at(i); }
    double value(int i, double defaultValue = 0.0) const { return i >= 0 && i < size() ? at(i) : defaultValue; }
    double first() const { return at(0); }
    double last() const { return at(size() - 1); }

    // Readers handed to read(): r[i] is sample i as a double.
    template <class T>
    struct Plain
    {
        const T *p;
        double operator[](qsizetype i) const { return double(p[i]); }
    };
    template <class T>
    struct Divided
    {
        const T *p;
        double divisor;
        double operator[](qsizetype i) const { return double(p[i]) / divisor; }
    };
    // Calls f(reader) once with a reader of the held form (Plain<T> or Divided<T>) and returns
    // what f returns: f is written once, as a template, and compiled for every form.
    template <class F>
    decltype(auto) read(F &&f) const
    {
        switch (m_element) {
        case Element::Int16:
            return m_quotient ? f(Divided<qint16>{m_int16.constData(), m_divisor}) : f(Plain<qint16>{m_int16.constData()});
        case Element::Int32:
            return m_quotient ? f(Divided<qint32>{m_int32.constData(), m_divisor}) : f(Plain<qint32>{m_int32.constData()});
        case Element::Float:
            return m_quotient ? f(Divided<float>{m_float.constData(), m_divisor}) : f(Plain<float>{m_float.constData()});
        case Element::Double:
            break;
        }
        return m_quotient ? f(Divided<double>{m_doubles.constData(), m_divisor}) : f(Plain<double>{m_doubles.constData()});
    }

    // Samples [from, from + n) written to out as doubles.
    void copyTo(int from, int n, double *out) const
    {
        Q_ASSERT(from >= 0 && n >= 0 && from + n <= size());
        if (!m_quotient && m_element == Element::Double) {
            if (n > 0)
                std::memcpy(out, m_doubles.constData() + from, size_t(n) * sizeof(double));
            return;
        }
        read([&](auto r) {
            for (int i = 0; i < n; ++i)
                out[i] = r[from + i];
        });
    }

    // The samples held as plain doubles: their memory, else null (read at() or read()).
    const double *doubles() const { return isPlainDoubles() ? m_doubles.constData() : nullptr; }
    // The vector of plain doubles this series holds (empty when it holds another form).
    const QVector<double> &doublesVector() const
    {
        static const QVector<double> none;
        Q_ASSERT(isWholeVector() || isEmpty());
        return isWholeVector() ? m_doubles : none;
    }
    // The samples as a vector of doubles: the held one itself when they are held as doubles, a
    // new one otherwise (for exports and tools that want a vector; readers use at()).
    QVector<double> toVector() const
    {
        if (isWholeVector())
            return m_doubles;
        if (isEmpty())
            return QVector<double>();
        QVector<double> out(size());
        copyTo(0, size(), out.data());
        return out;
    }
    // Samples [from, from + n) as a new vector (clipped to the series).
    QVector<double> mid(int from, int n = -1) const
    {
        from = std::clamp(from, 0, size());
        n = n < 0 ? size() - from : std::min(n, size() - from);
        if (n == 0)
            return QVector<double>();
        QVector<double> out(n);
        copyTo(from, n, out.data());
        return out;
    }

private:
    // Calls f with the vector that holds the samples, whatever its element type.
    template <class F>
    decltype(auto) withHeld(F &&f) const
    {
        switch (m_element) {
        case Element::Int16:
            return f(m_int16);
        case Element::Int32:
            return f(m_int32);
        case Element::Float:
            return f(m_float);
        case Element::Double:
            break;
        }
        return f(m_doubles);
    }

public:
    // The buffer the samples are read from (a quotient's is its source's), for recognising
    // shared and unchanged series.
    const void *buffer() const
    {
        return withHeld([](const auto &v) -> const void * { return v.constData(); });
    }
    // Bytes of that buffer.
    qint64 bufferBytes() const
    {
        return withHeld([](const auto &v) { return qint64(v.size()) * qint64(sizeof(*v.constData())); });
    }
    // Whether this copy alone holds its buffer (a quotient: its source).
    bool isDetached() const
    {
        return withHeld([](const auto &v) { return v.isDetached(); });
    }
    // The same buffer read the same way: the same samples without comparing them.
    bool isSharedWith(const StoredSeries &other) const
    {
        return m_quotient == other.m_quotient && m_element == other.m_element && buffer() == other.buffer()
               && size() == other.size() && (!m_quotient || m_divisor == other.m_divisor);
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
        return a.read([&](auto x) {
            return b.read([&](auto y) {
                for (int i = 0; i < a.size(); ++i) {
                    if (!(x[i] == y[i]))
                        return false;
                }
                return true;
            });
        });
    }
    friend bool operator!=(const StoredSeries &a, const StoredSeries &b) { return !(a == b); }

private:
    static bool isInt16(double x)
    {
        // NaN fails the range test; -0.0 has no integer form.
        return x >= -32768.0 && x <= 32767.0 && double(qint16(x)) == x && !(x == 0.0 && std::signbit(x));
    }
    static bool probablyInt16(const double *v, int n)
    {
        constexpr int Probes = 64;
        for (int k = 0; k < Probes; ++k) {
            if (!isInt16(v[qint64(n) * k / Probes]))
                return false;
        }
        return isInt16(v[n - 1]);
    }

    bool isPlainDoubles() const { return !m_quotient && m_element == Element::Double; }
    // Held as doubles, every held one a sample: the held vector is the series.
    bool isWholeVector() const { return isPlainDoubles() && m_size == m_doubles.size(); }

    template <class T>
    static QVector<T> convert(const QVector<double> &values)
    {
        // data() of an empty vector would make it unsharable: copies of it would not share.
        if (values.isEmpty())
            return QVector<T>();
        QVector<T> out(values.size());
        const double *v = values.constData();
        T *o = out.data();
        for (int i = 0; i < values.size(); ++i)
            o[i] = T(v[i]);
        return out;
    }

    QVector<double> m_doubles; // the doubles, or a quotient's source
    QVector<qint16> m_int16;
    QVector<qint32> m_int32;
    QVector<float> m_float;
    double m_divisor = 1.0;
    int m_size = 0;
    Element m_element = Element::Double;
    bool m_quotient = false;
};
