#pragma once

#include "core/seriesbuffer.h"
#include "core/seriesvector.h"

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
//    very double a divided copy would hold, and the series costs no memory of its own;
//  - a scaled copy source[i] * factor / divisor of another series (travel in mm from travel in
//    percent, say), evaluated on reading in that order: the very double a computed copy holds.
// Copies share the buffer (implicit sharing), as QVector does. The store's channels and the
// narrow forms are held in the series allocator's memory (SeriesVector, SeriesBuffer); a
// layer's series computed as a QVector is held as that vector.
//
// Loops over many samples read through read(), which looks at the form once per call and
// hands the loop a reader of the held elements; at() looks at it per sample.
class StoredSeries
{
public:
    enum class Form { Doubles, Quotient, Scaled, Int16, Int32, Float };
    enum class Element : quint8 { Double, Int16, Int32, Float };

    StoredSeries() = default;
    // Held as given, sharing the vector's buffer. Implicit, so that a computed series can be
    // assigned to the series.
    StoredSeries(SeriesVector values) // NOLINT(google-explicit-constructor)
        : m_doubles(std::move(values))
        , m_size(m_doubles.size())
    {
    }
    // Held as given, sharing the QVector's buffer: a series a view holds as one, read in place.
    // A store channel is never held so (its readers take it as a SeriesVector).
    explicit StoredSeries(QVector<double> values)
        : m_computed(std::move(values))
        , m_size(m_computed.size())
    {
    }

    StoredSeries(std::initializer_list<double> values)
        : StoredSeries(SeriesVector(values))
    {
    }

    // The first `length` samples of source[i] / divisor (all of them when length < 0 or past
    // the source), reading the source's buffer in place.
    static StoredSeries quotient(const StoredSeries &source, double divisor, int length = -1)
    {
        StoredSeries s = source.isDerived() ? StoredSeries(source.toSeries()) : source;
        s.m_derivation = Derivation::Quotient;
        s.m_divisor = divisor;
        s.m_size = length < 0 ? source.size() : std::min(length, source.size());
        return s;
    }
    // source[i] * factor / divisor, evaluated in that order on reading (so -0.0, NaN and
    // rounding are those of a copy computed the same way), reading the source's buffer.
    static StoredSeries scaled(const StoredSeries &source, double factor, double divisor)
    {
        StoredSeries s = source.isDerived() ? StoredSeries(source.toSeries()) : source;
        s.m_derivation = Derivation::Scaled;
        s.m_factor = factor;
        s.m_divisor = divisor;
        return s;
    }

    // The values held in the narrowest element type that gives every one of them back as the
    // same double (bit for bit); as the given doubles when none does.
    static StoredSeries narrowed(const QVector<double> &values)
    {
        return narrowed(values.constData(), values.size(), [&values] { return StoredSeries(values); });
    }
    // The same, of samples a read decoded (as doubles, sharing their buffer, when no narrow
    // form holds them).
    static StoredSeries narrowed(const SeriesVector &values)
    {
        return narrowed(values.constData(), values.size(), [&values] { return StoredSeries(values); });
    }
    // This series held as narrow as its samples allow (a quotient stays what it is).
    StoredSeries narrowed() const
    {
        if (isDerived() || m_element != Element::Double)
            return *this;
        return m_computed.isEmpty() ? narrowed(m_doubles) : narrowed(m_computed);
    }

private:
    // The n samples at v narrowed; asDoubles() gives them as doubles where no narrow form can.
    template <class AsDoubles>
    static StoredSeries narrowed(const double *v, int n, AsDoubles asDoubles)
    {
        StoredSeries s;
        s.m_size = n;
        // Most channels are 16-bit counts: converted in the pass that checks them, when a few
        // spread samples do not already rule it out.
        int checked = 0;
        if (n > 0 && probablyInt16(v, n)) {
            SeriesBuffer<qint16> narrow = SeriesBuffer<qint16>::uninitialized(n);
            qint16 *o = narrow.data();
            if (!o)
                return asDoubles();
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
        // Where the narrow copy cannot be had, the doubles stay.
        switch (narrowestElement(checked > 0 ? v + checked : v, n - checked, n == 0)) {
        case Element::Int16:
            s.m_element = Element::Int16;
            if (!convert(v, n, s.m_int16))
                break;
            return s;
        case Element::Int32:
            s.m_element = Element::Int32;
            if (!convert(v, n, s.m_int32))
                break;
            return s;
        case Element::Float:
            s.m_element = Element::Float;
            if (!convert(v, n, s.m_float))
                break;
            return s;
        case Element::Double:
            break;
        }
        return asDoubles();
    }

public:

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
        if (m_derivation == Derivation::Quotient)
            return Form::Quotient;
        if (m_derivation == Derivation::Scaled)
            return Form::Scaled;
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
    // The type of the held elements (a quotient's or scaled copy's: its source's).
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
            raw = plain()[i];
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
        switch (m_derivation) {
        case Derivation::Quotient:
            return raw / m_divisor;
        case Derivation::Scaled:
            return raw * m_factor / m_divisor;
        case Derivation::None:
            break;
        }
        return raw;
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
    template <class T>
    struct Scaled
    {
        const T *p;
        double factor;
        double divisor;
        double operator[](qsizetype i) const { return double(p[i]) * factor / divisor; }
    };
    // f(reader of the elements at p, read the way this series is derived).
    template <class T, class F>
    decltype(auto) readAs(const T *p, F &f) const
    {
        switch (m_derivation) {
        case Derivation::Quotient:
            return f(Divided<T>{p, m_divisor});
        case Derivation::Scaled:
            return f(Scaled<T>{p, m_factor, m_divisor});
        case Derivation::None:
            break;
        }
        return f(Plain<T>{p});
    }
    // Calls f(reader) once with a reader of the held form (Plain<T>, Divided<T> or Scaled<T>)
    // and returns what f returns: f is written once, as a template, and compiled for every form.
    template <class F>
    decltype(auto) read(F &&f) const
    {
        switch (m_element) {
        case Element::Int16:
            return readAs(m_int16.constData(), f);
        case Element::Int32:
            return readAs(m_int32.constData(), f);
        case Element::Float:
            return readAs(m_float.constData(), f);
        case Element::Double:
            break;
        }
        return readAs(plain(), f);
    }

    // Samples [from, from + n) written to out as doubles.
    void copyTo(int from, int n, double *out) const
    {
        Q_ASSERT(from >= 0 && n >= 0 && from + n <= size());
        if (isPlainDoubles()) {
            if (n > 0)
                std::memcpy(out, plain() + from, size_t(n) * sizeof(double));
            return;
        }
        read([&](auto r) {
            for (int i = 0; i < n; ++i)
                out[i] = r[from + i];
        });
    }

    // The samples held as plain doubles: their memory, else null (read at() or read()).
    const double *doubles() const { return isPlainDoubles() ? plain() : nullptr; }
    // The vector of plain doubles a store channel holds (empty when it holds another form).
    const SeriesVector &doublesVector() const
    {
        static const SeriesVector none;
        Q_ASSERT((isWholeVector() && m_computed.isEmpty()) || isEmpty());
        return isWholeVector() && m_computed.isEmpty() ? m_doubles : none;
    }
    // The samples as a vector of doubles: the held one itself when they are held as doubles, a
    // new one otherwise (for layers that compute from the samples; readers use at()).
    SeriesVector toSeries() const
    {
        if (isWholeVector() && m_computed.isEmpty())
            return m_doubles;
        SeriesVector out = SeriesVector::toWrite(size());
        if (!isEmpty() && out.isEmpty())
            throw std::bad_alloc();
        copyTo(0, size(), out.data());
        return out;
    }
    // The samples as a new QVector (for exports and tools that want one).
    QVector<double> toVector() const
    {
        if (isWholeVector())
            return m_computed.isEmpty() ? m_doubles.toVector() : m_computed;
        if (isEmpty())
            return QVector<double>();
        QVector<double> out(size());
        copyTo(0, size(), out.data());
        return out;
    }
    // Samples [from, from + n) as a new vector (clipped to the series).
    SeriesVector mid(int from, int n = -1) const
    {
        from = std::clamp(from, 0, size());
        n = n < 0 ? size() - from : std::min(n, size() - from);
        SeriesVector out = SeriesVector::toWrite(n);
        if (n > 0 && out.isEmpty())
            throw std::bad_alloc();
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
        return m_computed.isEmpty() ? f(m_doubles) : f(m_computed);
    }

public:
    // The buffer the samples are read from (a derived series' is its source's), for recognising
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
    // Whether this copy alone holds its buffer (a derived series: its source).
    bool isDetached() const
    {
        return withHeld([](const auto &v) { return v.isDetached(); });
    }
    // The same buffer read the same way: the same samples without comparing them.
    bool isSharedWith(const StoredSeries &other) const
    {
        // A NaN scale never matches; -0.0 and +0.0 give different samples.
        const auto same = [](double a, double b) { return a == b && std::signbit(a) == std::signbit(b); };
        return m_derivation == other.m_derivation && m_element == other.m_element && buffer() == other.buffer()
               && size() == other.size()
               && (m_derivation == Derivation::None || (same(m_divisor, other.m_divisor) && same(m_factor, other.m_factor)));
    }

    // The same samples bit for bit (NaN payloads and the sign of zero included), whatever the
    // forms: at once when both read one buffer the same way.
    static bool sameBits(const StoredSeries &a, const StoredSeries &b)
    {
        if (a.size() != b.size())
            return false;
        if (a.isEmpty() || a.isSharedWith(b))
            return true;
        if (a.isPlainDoubles() && b.isPlainDoubles())
            return std::memcmp(a.doubles(), b.doubles(), size_t(a.size()) * sizeof(double)) == 0;
        return a.read([&](auto x) {
            return b.read([&](auto y) {
                for (int i = 0; i < a.size(); ++i) {
                    const double u = x[i];
                    const double v = y[i];
                    if (std::memcmp(&u, &v, sizeof(double)) != 0)
                        return false;
                }
                return true;
            });
        });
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

    bool isDerived() const { return m_derivation != Derivation::None; }
    bool isPlainDoubles() const { return !isDerived() && m_element == Element::Double; }

    // Held as doubles, every held one a sample: the held vector is the series.
    bool isWholeVector() const
    {
        return isPlainDoubles() && m_size == (m_computed.isEmpty() ? m_doubles.size() : m_computed.size());
    }
    // The held doubles, wherever they are held.
    const double *plain() const { return m_computed.isEmpty() ? m_doubles.constData() : m_computed.constData(); }

    // The values converted into out; false when the memory for them cannot be had.
    template <class T>
    static bool convert(const double *v, int n, SeriesBuffer<T> &out)
    {
        if (n == 0)
            return true;
        out = SeriesBuffer<T>::uninitialized(n);
        T *o = out.data();
        if (!o)
            return false;
        for (int i = 0; i < n; ++i)
            o[i] = T(v[i]);
        return true;
    }

    SeriesVector m_doubles; // the doubles, or a quotient's source
    QVector<double> m_computed; // the same, as a layer computed them
    SeriesBuffer<qint16> m_int16;
    SeriesBuffer<qint32> m_int32;
    SeriesBuffer<float> m_float;
    enum class Derivation : quint8 { None, Quotient, Scaled };

    double m_factor = 1.0;
    double m_divisor = 1.0;
    int m_size = 0;
    Element m_element = Element::Double;
    Derivation m_derivation = Derivation::None;
};

// A series as its owner holds it, a vector of doubles (QVector or SeriesVector) or a
// StoredSeries, read in place and never copied: what a table column hands its readers. Null
// when there is no series at all.
class SeriesRef
{
public:
    SeriesRef() = default;
    SeriesRef(const QVector<double> &values) // NOLINT(google-explicit-constructor)
        : m_vector(&values)
    {
    }
    SeriesRef(const SeriesVector &values) // NOLINT(google-explicit-constructor)
        : m_series(&values)
    {
    }
    SeriesRef(const StoredSeries &series) // NOLINT(google-explicit-constructor)
        : m_stored(&series)
    {
    }

    bool isNull() const { return !m_vector && !m_series && !m_stored; }
    int size() const
    {
        return m_vector ? m_vector->size() : m_series ? m_series->size() : m_stored ? m_stored->size() : 0;
    }
    bool isEmpty() const { return size() == 0; }
    double at(int i) const { return m_vector ? m_vector->at(i) : m_series ? m_series->at(i) : m_stored->at(i); }
    double operator[](int i) const { return at(i); }
    double first() const { return at(0); }
    double last() const { return at(size() - 1); }

    // The samples' memory when they are held as plain doubles, else null (read read()).
    const double *doubles() const
    {
        return m_vector ? m_vector->constData() : m_series ? m_series->constData() : m_stored ? m_stored->doubles() : nullptr;
    }
    // The vector of doubles the owner holds, when it holds one of that type; null otherwise.
    const QVector<double> *vector() const { return m_vector; }
    const SeriesVector *series() const { return m_series; }
    const StoredSeries *stored() const { return m_stored; }
    // The very series an owner holds, whichever its form (null without one): a key for it.
    const void *owner() const
    {
        return m_vector ? static_cast<const void *>(m_vector)
                        : m_series ? static_cast<const void *>(m_series) : static_cast<const void *>(m_stored);
    }
    // Whether both read the very series an owner holds (or both are null).
    bool isSameSeries(const SeriesRef &other) const { return owner() == other.owner(); }

    // Calls f(reader) once with a reader of the held form (see StoredSeries::read); a vector of
    // doubles reads as StoredSeries::Plain<double>, the very loop of a plain double series.
    template <class F>
    decltype(auto) read(F &&f) const
    {
        if (m_stored)
            return m_stored->read(f);
        return f(StoredSeries::Plain<double>{doubles()});
    }

    // A series sharing the held buffer, read the same way: kept beside figures computed from
    // this one, it recognises unchanged data (StoredSeries::isSharedWith) and keeps the buffer
    // from being reused meanwhile.
    StoredSeries shared() const
    {
        if (m_stored)
            return *m_stored;
        if (m_series)
            return StoredSeries(*m_series);
        return m_vector ? StoredSeries(*m_vector) : StoredSeries();
    }
    // The samples as a vector of doubles: the held one when it is a QVector, else a new one.
    QVector<double> toVector() const
    {
        return m_vector ? *m_vector : m_series ? m_series->toVector() : m_stored ? m_stored->toVector() : QVector<double>();
    }

private:
    const QVector<double> *m_vector = nullptr;
    const SeriesVector *m_series = nullptr;
    const StoredSeries *m_stored = nullptr;
};
