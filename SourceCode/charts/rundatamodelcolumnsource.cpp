// The column source of the run model, defined beside the model it adapts rather than beside the
// interface, so that the interface the chart items read through does not depend on the model.
#include "charts/chartcolumnsource.h"
#include "charts/rundatamodel.h"

#include <QAbstractItemModel>

namespace {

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
    double columnValue(int column, int row) const override { return m_model->reader(column)(row); }
    bool columnSpan(int column, ColumnSpan *span) const override
    {
        if (m_model->shiftValue() != 0)
            return false;
        *span = ColumnSpan();
        // Unshifted, a cell is the series' value below both the series' length and the
        // model's row count, and no number elsewhere.
        const SeriesRef series = m_model->columnSeries(column);
        if (!series.isNull()) {
            span->base = series.doubles();
            span->series = series;
            span->hi = qMin(series.size(), m_model->rowCount());
        }
        return true;
    }
    SeriesRef columnSeries(int column) const override { return m_model->columnSeries(column); }
    bool columnKey(int column, quint64 *key) const override { return m_model->columnKey(column, key); }
    int rowShift() const override { return m_model->shiftValue(); }
    int rowLimit() const override { return m_model->rowCount(); }
    QPointF nearestPoint(const JolChart *chart, const JolChartItem *item, double x, double y) const override
    {
        return m_model->nearestPoint(chart, item, x, y);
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

