#pragma once

#include <QAbstractTableModel>
#include <QVector>

class RunData;

// Table model of one run, one column per DataFields key. Stand-in until the chart data are
// built: every column is empty.
class RunDataModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit RunDataModel(RunData *parent);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    const QVector<double> *columnVector(int column) const;
    Q_INVOKABLE int getColumnLimit(int column) const;

    // Range statistics and distributions over the selection. Stand-ins until the statistics
    // are built: they compute nothing and only announce the call (rangeOperationCalled), so
    // the order in which the interface drives them can be checked.
    Q_INVOKABLE void updateSuspensionsInfo();
    Q_INVOKABLE void updateBrakesUsage();
    Q_INVOKABLE void updateIMUAverages();
    Q_INVOKABLE void updatePositionDistribution(int hideZero = 2, int hideZeroV = 2, int hideZeroBrakes = 2,
                                                int hideZeroAccDist = 2, int hideZeroGyroDist = 2,
                                                int hideZeroStrokeLengthDist = 2, int hideZeroExtAccDist = 2);
    Q_INVOKABLE void updatePositionDistributionRange(int hideZero = 2, int hideZeroV = 2, int hideZeroBrakes = 2,
                                                     int hideZeroAccDist = 2, int hideZeroGyroDist = 2,
                                                     int hideZeroStrokeLengthDist = 2);

Q_SIGNALS:
    void rangeOperationCalled(const QString &operation);

private:
    RunData *m_runData = nullptr;
};
