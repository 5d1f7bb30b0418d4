/*
 * Finds a model's column source by run-time type and reads single cells as doubles.
 */
#include "charts/chartcolumnsource.h"

#include <QAbstractItemModel>

const ChartColumnSource *ChartColumnSource::implementedBy(const QAbstractItemModel *model)
{
    return dynamic_cast<const ChartColumnSource *>(model);
}

double ColumnReader::value(int row, int column) const
{
    // The source takes the column first, the model's index() the row.
    if (m_source)
        return m_source->columnValue(column, row);
    if (!m_model)
        return 0.0;
    return m_model->data(m_model->index(row, column)).toDouble();
}
