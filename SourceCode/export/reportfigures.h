#pragma once

#include "charts/chartcolumnsource.h"
#include "core/runchoices.h"

#include <QAbstractTableModel>
#include <QPointer>
#include <QVariantList>

class IncrementalCharts;
class PositionDistribution;
class RunData;
class RunDataModel;
class StrokeLength;
class VelocityDistribution;

// The main run's table as the report pages read it. The columns that follow a travel type and
// unit (the position, velocity and stroke distributions and the suspensions' incremental sums)
// are computed here under the report's own choices; every other column is the run model's.
// The window's views read the run's model, computed under the window's choices, so neither
// owner's choice reaches the other's charts, and an export changes nothing of the window.
//
// The figures are computed on request (an export starting), as a task of the run, and taken
// over on the GUI thread; `pending` until then. QML reaches it as Jol.run.exportReport.figures.
class ReportFigures : public QAbstractTableModel, public ChartColumnSource
{
    Q_OBJECT
    Q_PROPERTY(bool pending READ pending NOTIFY pendingChanged)
    // The travel type and unit the figures were last computed for.
    Q_PROPERTY(int suspTravelType READ suspTravelType NOTIFY figuresChanged)
    Q_PROPERTY(int suspTravelUnit READ suspTravelUnit NOTIFY figuresChanged)
    // The fork's and the shock's highest velocity over the selection, of the suspension's or
    // the wheel's series by the report's travel type.
    Q_PROPERTY(double susp1CompressionMax READ susp1CompressionMax NOTIFY figuresChanged)
    Q_PROPERTY(double susp2CompressionMax READ susp2CompressionMax NOTIFY figuresChanged)
    // The run's time extent, as the run model gives it.
    Q_PROPERTY(double timeFrom READ timeFrom NOTIFY figuresChanged)
    Q_PROPERTY(double timeTo READ timeTo NOTIFY figuresChanged)

public:
    ReportFigures(RunData *run, QObject *parent);
    ~ReportFigures() override;

    // Computes the figures under these choices; the hide-zero flags are those of the run's own
    // distributions. A newer request, or a newer load of the run, drops an older one's result.
    void request(const RunChoices &choices);
    bool pending() const { return m_pending; }
    int suspTravelType() const { return m_choices.travelType; }
    int suspTravelUnit() const { return m_choices.travelUnit; }
    double susp1CompressionMax() const { return m_compressionMax[0]; }
    double susp2CompressionMax() const { return m_compressionMax[1]; }
    double timeFrom() const;
    double timeTo() const;

    // The run model's calls that the report pages' charts make.
    Q_INVOKABLE int getColumnLimit(int column) const;
    Q_INVOKABLE QVariantList getBestFitsPerQuarter(int xColumn, int yColumn, int startPosition, int endPosition) const;
    Q_INVOKABLE QPointF getBestFitForColumns(int xColumn, int yColumn, int startPosition, int endPosition) const;
    Q_INVOKABLE void showIncrements(QObject *viewer, bool shown);
    Q_INVOKABLE void letGoOfIncrements();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    // ChartColumnSource
    int columnLimit(int column) const override { return getColumnLimit(column); }
    double columnValue(int column, int row) const override;
    bool columnSpan(int column, ColumnSpan *span) const override;
    SeriesRef columnSeries(int column) const override;
    bool columnKey(int column, quint64 *key) const override;
    int rowShift() const override { return 0; }
    int rowLimit() const override { return rowCount(); }
    QPointF nearestPoint(const JolChart *chart, const JolChartItem *item, double x, double y) const override;

Q_SIGNALS:
    void pendingChanged();
    void figuresChanged();

private:
    RunDataModel *runModel() const;
    // Whether a column is one of those computed here.
    bool isOwn(int column) const;
    void setPending(bool pending);
    // Lets go of the figures of a run whose series were let go.
    void clearFigures();

    RunData *m_run = nullptr;
    PositionDistribution *m_position = nullptr;
    VelocityDistribution *m_velocity = nullptr;
    StrokeLength *m_strokes = nullptr;
    IncrementalCharts *m_increments = nullptr;
    RunChoices m_choices;
    double m_compressionMax[2] = {0.0, 0.0};
    bool m_pending = false;
    // GUI thread: the number of the last request, so that an older one's result is dropped.
    quint64 m_serial = 0;
};
