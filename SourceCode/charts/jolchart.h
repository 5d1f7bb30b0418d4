#pragma once

#include <QQuickPaintedItem>
#include <QRectF>

class JolChartItem;

// A chart: paints the series declared inside it. Stand-in until the chart painting is built:
// it draws the line series of its items over the x range and the y range of each item's axis.
class JolChart : public QQuickPaintedItem
{
    Q_OBJECT
    Q_PROPERTY(double xMin READ xMin WRITE setXMin NOTIFY xMinChanged)
    Q_PROPERTY(double xMax READ xMax WRITE setXMax NOTIFY xMaxChanged)
    Q_PROPERTY(QRectF plotArea READ plotArea NOTIFY plotAreaChanged)
    // The pointer search covers only the selection window (true) or the whole run.
    Q_PROPERTY(bool syncSelection READ syncSelection WRITE setSyncSelection NOTIFY syncSelectionChanged)

public:
    explicit JolChart(QQuickItem *parent = nullptr);
    ~JolChart() override;

    double xMin() const { return m_xMin; }
    double xMax() const { return m_xMax; }
    QRectF plotArea() const { return m_plotArea; }
    bool syncSelection() const { return m_syncSelection; }
    void setSyncSelection(bool value);
    void setXMin(double value);
    void setXMax(double value);

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void xMinChanged();
    void xMaxChanged();
    void plotAreaChanged();
    void syncSelectionChanged();

protected:
    void geometryChanged(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    void updatePlotArea();
    void watchItem(JolChartItem *item);
    void drawLineSeries(QPainter *painter, const JolChartItem *item) const;
    void collectItems(QQuickItem *from, QList<JolChartItem *> &items) const;

    double m_xMin = 0.0;
    double m_xMax = 1.0;
    QRectF m_plotArea;
    bool m_watching = true;
    bool m_syncSelection = true;
};
