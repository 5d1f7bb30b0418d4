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

private:
    RunData *m_runData = nullptr;
};
