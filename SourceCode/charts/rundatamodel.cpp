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

void RunDataModel::updateSuspensionsInfo()
{
    Q_EMIT rangeOperationCalled(QStringLiteral("updateSuspensionsInfo"));
}

void RunDataModel::updateBrakesUsage()
{
    Q_EMIT rangeOperationCalled(QStringLiteral("updateBrakesUsage"));
}

void RunDataModel::updateIMUAverages()
{
    Q_EMIT rangeOperationCalled(QStringLiteral("updateIMUAverages"));
}

void RunDataModel::updatePositionDistribution(int hideZero, int hideZeroV, int hideZeroBrakes, int hideZeroAccDist,
                                              int hideZeroGyroDist, int hideZeroStrokeLengthDist,
                                              int hideZeroExtAccDist)
{
    Q_UNUSED(hideZero) Q_UNUSED(hideZeroV) Q_UNUSED(hideZeroBrakes) Q_UNUSED(hideZeroAccDist)
    Q_UNUSED(hideZeroGyroDist) Q_UNUSED(hideZeroStrokeLengthDist) Q_UNUSED(hideZeroExtAccDist)
    Q_EMIT rangeOperationCalled(QStringLiteral("updatePositionDistribution"));
}

void RunDataModel::updatePositionDistributionRange(int hideZero, int hideZeroV, int hideZeroBrakes,
                                                   int hideZeroAccDist, int hideZeroGyroDist,
                                                   int hideZeroStrokeLengthDist)
{
    Q_UNUSED(hideZero) Q_UNUSED(hideZeroV) Q_UNUSED(hideZeroBrakes) Q_UNUSED(hideZeroAccDist)
    Q_UNUSED(hideZeroGyroDist) Q_UNUSED(hideZeroStrokeLengthDist)
    Q_EMIT rangeOperationCalled(QStringLiteral("updatePositionDistributionRange"));
}
