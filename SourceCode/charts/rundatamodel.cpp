#include "charts/rundatamodel.h"

#include "charts/datafields.h"
#include "run/rundata.h"

RunDataModel::RunDataModel(RunData *parent)
    : QAbstractTableModel(parent)
    , m_runData(parent)
{
}

int RunDataModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : getColumnLimit(DataFields::SuspensionTime);
}

int RunDataModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(DataFields::LastField);
}

QVariant RunDataModel::data(const QModelIndex &index, int role) const
{
    Q_UNUSED(role)
    const QVector<double> *series = columnVector(index.column());
    if (!series || index.row() < 0 || index.row() >= series->size())
        return {};
    return series->at(index.row());
}

const QVector<double> *RunDataModel::columnVector(int column) const
{
    Q_UNUSED(column)
    return nullptr;
}

int RunDataModel::getColumnLimit(int column) const
{
    const QVector<double> *series = columnVector(column);
    return series ? series->size() : 0;
}
