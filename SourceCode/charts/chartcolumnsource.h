#pragma once

#include "core/storedseries.h"

#include <QPointF>
#include <QVector>

#include <algorithm>
#include <cstring>
#include <memory>

class JolChart;
class JolChartItem;
class QAbstractItemModel;

// Rows of a column that read straight from memory: row r in [lo, hi) reads sample r of the
// series, every other row reads 0 (the cell the table model answers with an invalid variant or
// a zero). A series of plain doubles is read at base; any other form through its reader.
struct ColumnSpan
{
    const double *base = nullptr;
    SeriesRef series;
    int lo = 0;
    int hi = 0;
    double at(int row) const { return row >= lo && row < hi ? (base ? base[row] : series.at(row)) : 0.0; }
    // Rows [from, from + n) written to out as at() reads them: a block read with one look at
    // the form, for loops that would otherwise pay at()'s tests on every row.
    void copyTo(int from, int n, double *out) const
    {
        const qint64 end = qint64(from) + qMax(n, 0);
        const qint64 inFrom = qBound<qint64>(from, lo, end);
        const qint64 inTo = qBound<qint64>(inFrom, hi, end);
        std::fill(out, out + (inFrom - from), 0.0);
        std::fill(out + (inTo - from), out + (end - from), 0.0);
        if (inFrom == inTo)
            return;
        double *const into = out + (inFrom - from);
        const int first = int(inFrom);
        const int count = int(inTo - inFrom);
        if (base) {
            std::memcpy(into, base + first, size_t(count) * sizeof(double));
            return;
        }
        series.read([&](auto r) {
            for (int i = 0; i < count; ++i)
                into[i] = r[first + i];
        });
    }
    // Calls f(reader) once with a reader of the series' form (r[row] is row `row` inside
    // [lo, hi)): loops over many rows look at the form once.
    template <class F>
    decltype(auto) read(F &&f) const
    {
        if (base)
            return f(StoredSeries::Plain<double>{base});
        return series.read(f);
    }
};

// How the chart items read the columns of a run model without a QVariant per cell. A value is
// always equal to model.data(model.index(row, column)).toDouble(); a model that offers this
// interface is a run model (aggregates, default data sizes, nearest-point look-up), any other
// model is read through data().
class ChartColumnSource
{
public:
    virtual ~ChartColumnSource() = default;
    // Rows of the column (getColumnLimit); 0 outside the column keys.
    virtual int columnLimit(int column) const = 0;
    // The cell (row, column) as a double, 0 where the model answers no number.
    virtual double columnValue(int column, int row) const = 0;
    // The whole column as a span when its cells read straight from memory.
    virtual bool columnSpan(int column, ColumnSpan *span) const = 0;
    // The series behind the column, for recognising unchanged data (SeriesRef::shared()); null
    // when there is none.
    virtual SeriesRef columnSeries(int column) const = 0;
    // For a column whose series is made only when it is read (the incremental sums): true, with
    // a key of that series in *key (equal keys, equal values; 0 when there is none), so that an
    // unchanged column is recognised without making its series again and without holding it.
    // False for the others, which columnSeries identifies.
    virtual bool columnKey(int column, quint64 *key) const
    {
        Q_UNUSED(column)
        Q_UNUSED(key)
        return false;
    }
    // Rows by which reads of shifted columns are displaced (the comparison drag).
    virtual int rowShift() const = 0;
    // Rows the model answers at all (its rowCount).
    virtual int rowLimit() const = 0;
    // Run time and relative position of the item's sample within 2 px of (x, y) in data
    // units; (-1, 0) when there is none.
    virtual QPointF nearestPoint(const JolChart *chart, const JolChartItem *item, double x, double y) const = 0;

    // The source of a model: the model itself when it implements this interface, an adapter
    // for RunDataModel, else null (the model is read through data()).
    static std::unique_ptr<ChartColumnSource> adapterFor(const QAbstractItemModel *model);
    static const ChartColumnSource *implementedBy(const QAbstractItemModel *model);
};

// Reads cells of one model: through its column source when it has one, else through data().
class ColumnReader
{
public:
    ColumnReader(const QAbstractItemModel *model, const ChartColumnSource *source)
        : m_model(model)
        , m_source(source)
    {
    }

    double value(int row, int column) const;
    // A span over the column when it reads from memory; false otherwise (read value()).
    bool span(int column, ColumnSpan *out) const { return m_source && m_source->columnSpan(column, out); }
    const QAbstractItemModel *model() const { return m_model; }
    const ChartColumnSource *source() const { return m_source; }

private:
    const QAbstractItemModel *m_model;
    const ChartColumnSource *m_source;
};

// Values of one column over consecutive rows, read through a span when there is one.
class ColumnCursor
{
public:
    ColumnCursor(const ColumnReader &reader, int column)
        : m_reader(reader)
        , m_column(column)
        , m_direct(reader.span(column, &m_span))
    {
    }
    double operator()(int row) const { return m_direct ? m_span.at(row) : m_reader.value(row, m_column); }
    bool direct() const { return m_direct; }
    const ColumnSpan &span() const { return m_span; }

private:
    const ColumnReader &m_reader;
    int m_column;
    ColumnSpan m_span;
    bool m_direct;
};
