#include "charts/chartcolumnsource.h"

#include "charts/jolchart.h"
#include "charts/jolchartitem.h"
#include "charts/rundatamodel.h"

#include <QAbstractItemModel>

namespace {

// Overload ranks: the first viable form of a member the run model offers wins.
struct Fallback {};
struct Preferred : Fallback {};

// The model's own reader of a cell without QVariant, when it has one.
template<typename M>
auto cellOf(const M *m, int column, int row, Preferred) -> decltype(double(m->columnValue(column, row)))
{
    return m->columnValue(column, row);
}
template<typename M>
double cellOf(const M *m, int column, int row, Fallback)
{
    return m->data(m->index(row, column)).toDouble();
}

template<typename M>
auto shiftOf(const M *m, Preferred) -> decltype(int(m->shiftValue()))
{
    return m->shiftValue();
}
template<typename M>
int shiftOf(const M *m, Fallback)
{
    return m->property("shiftValue").toInt();
}

struct PointForm : Fallback {};
struct CoordinateForm : PointForm {};

template<typename M>
auto nearestOf(const M *m, const JolChart *chart, const JolChartItem *item, double x, double y, CoordinateForm)
    -> decltype(QPointF(const_cast<M *>(m)->nearestPoint(const_cast<JolChart *>(chart),
                                                          const_cast<JolChartItem *>(item), x, y)))
{
    return const_cast<M *>(m)->nearestPoint(const_cast<JolChart *>(chart), const_cast<JolChartItem *>(item), x, y);
}
template<typename M>
auto nearestOf(const M *m, const JolChart *chart, const JolChartItem *item, double x, double y, PointForm)
    -> decltype(QPointF(const_cast<M *>(m)->nearestPoint(const_cast<JolChart *>(chart),
                                                          const_cast<JolChartItem *>(item), QPointF(x, y))))
{
    return const_cast<M *>(m)->nearestPoint(const_cast<JolChart *>(chart), const_cast<JolChartItem *>(item),
                                            QPointF(x, y));
}
template<typename M>
QPointF nearestOf(const M *, const JolChart *, const JolChartItem *, double, double, Fallback)
{
    return QPointF(-1.0, 0.0);
}

// The run model's columns: its series are read in place; with a row shift set the cells
// follow the model's own reader.
class RunModelColumns final : public ChartColumnSource
{
public:
    explicit RunModelColumns(const RunDataModel *model)
        : m_model(model)
    {
    }

    int columnLimit(int column) const override { return m_model->getColumnLimit(column); }
    double columnValue(int column, int row) const override
    {
        if (shiftOf(m_model, Preferred{}) == 0) {
            ColumnSpan span;
            columnSpan(column, &span);
            return span.at(row);
        }
        return cellOf(m_model, column, row, Preferred{});
    }
    bool columnSpan(int column, ColumnSpan *span) const override
    {
        if (shiftOf(m_model, Preferred{}) != 0)
            return false;
        *span = ColumnSpan();
        // Unshifted, a cell is the series' value below both the series' length and the
        // model's row count, and no number elsewhere.
        if (const QVector<double> *series = m_model->columnVector(column)) {
            span->base = series->constData();
            span->hi = qMin(series->size(), m_model->rowCount());
        }
        return true;
    }
    const QVector<double> *columnSeries(int column) const override { return m_model->columnVector(column); }
    int rowShift() const override { return shiftOf(m_model, Preferred{}); }
    int rowLimit() const override { return m_model->rowCount(); }
    QPointF nearestPoint(const JolChart *chart, const JolChartItem *item, double x, double y) const override
    {
        return nearestOf(m_model, chart, item, x, y, CoordinateForm{});
    }

private:
    const RunDataModel *m_model;
};

} // namespace

std::unique_ptr<ChartColumnSource> ChartColumnSource::adapterFor(const QAbstractItemModel *model)
{
    if (implementedBy(model))
        return nullptr;
    if (const auto *runModel = qobject_cast<const RunDataModel *>(model))
        return std::make_unique<RunModelColumns>(runModel);
    return nullptr;
}

const ChartColumnSource *ChartColumnSource::implementedBy(const QAbstractItemModel *model)
{
    return dynamic_cast<const ChartColumnSource *>(model);
}

double ColumnReader::value(int row, int column) const
{
    if (m_source)
        return m_source->columnValue(column, row);
    if (!m_model)
        return 0.0;
    return m_model->data(m_model->index(row, column)).toDouble();
}
