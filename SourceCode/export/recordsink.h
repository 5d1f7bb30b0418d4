#pragma once

#include "core/seriesvector.h"

#include <QByteArray>
#include <QSaveFile>
#include <QString>
#include <QVector>
#include <QtEndian>

#include <cmath>
#include <cstring>
#include <limits>

// Binary output of one export: records are built in a large buffer and handed to a QSaveFile
// in blocks, so the file appears whole or not at all.
class RecordSink
{
public:
    explicit RecordSink(const QString &path);

    // False with the reason in error when the file cannot be created.
    bool open(QString *error);
    // Zeroed space for one record at the end of the output.
    uchar *append(int bytes);
    void append(const QByteArray &bytes);
    // Writes what remains and commits the file; false with the reason in error.
    bool commit(QString *error);

private:
    bool flush();

    QSaveFile m_file;
    QByteArray m_buffer;
    bool m_failed = false;
    QString m_error; // the system's reason for the first write that failed
};

// Fields of the run-file and linkage records, little-endian at their offsets.
namespace ExportFields {

// A sample of a series, 0 where the series has none.
inline double sampleAt(const SeriesVector &series, int index)
{
    return index >= 0 && index < series.size() ? series.at(index) : 0.0;
}

// The value truncated toward zero into an integer field; 0 for a value that is not finite or
// does not fit the field (a conversion the language leaves undefined).
template<typename T>
inline void putInteger(uchar *record, int offset, double value)
{
    T out = 0;
    if (std::isfinite(value)) {
        const double whole = std::trunc(value);
        if (whole >= double(std::numeric_limits<T>::min()) && whole <= double(std::numeric_limits<T>::max()))
            out = T(whole);
    }
    qToLittleEndian<T>(out, record + offset);
}

// Single precision; a finite value beyond its range becomes the infinity of its sign.
inline void putFloat32(uchar *record, int offset, double value)
{
    float out;
    if (std::isfinite(value) && std::abs(value) > double(std::numeric_limits<float>::max()))
        out = value > 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
    else
        out = float(value);
    quint32 bits;
    std::memcpy(&bits, &out, sizeof bits);
    qToLittleEndian<quint32>(bits, record + offset);
}

inline void putFloat64(uchar *record, int offset, double value)
{
    quint64 bits;
    std::memcpy(&bits, &value, sizeof bits);
    qToLittleEndian<quint64>(bits, record + offset);
}

// Whole milliseconds of a time in seconds, truncated toward zero. The store's times are
// differences of millisecond stamps divided by 1000 and carry their rounding: 12.001 - 12.0 lies
// a hair below 0.001 s. A product within a nanosecond of a whole millisecond is that millisecond.
inline double millisecondsOf(double seconds)
{
    const double ms = seconds * 1000.0;
    const double nearest = std::round(ms);
    return std::abs(ms - nearest) < 1e-6 ? nearest : std::trunc(ms);
}

} // namespace ExportFields
