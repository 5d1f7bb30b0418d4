#include "charts/jolchart.h"

#include "charts/chartvalues.h"
#include "charts/jolaxis.h"
#include "charts/jolchartitem.h"

#include <QAbstractItemModel>
#include <QPainter>
#include <QPolygonF>

JolChart::JolChart(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

JolChart::~JolChart()
{
    // Children announce their visibility while the base class takes them down.
    m_watching = false;
}

void JolChart::setXMin(double value)
{
    if (ChartValues::sameValue(m_xMin, value))
        return;
    m_xMin = value;
    Q_EMIT xMinChanged();
    update();
}

void JolChart::setXMax(double value)
{
    if (ChartValues::sameValue(m_xMax, value))
        return;
    m_xMax = value;
    Q_EMIT xMaxChanged();
    update();
}

void JolChart::setSyncSelection(bool value)
{
    if (m_syncSelection == value)
        return;
    m_syncSelection = value;
    Q_EMIT syncSelectionChanged();
}

void JolChart::geometryChanged(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickPaintedItem::geometryChanged(newGeometry, oldGeometry);
    updatePlotArea();
}

void JolChart::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickPaintedItem::itemChange(change, value);
    if (change == ItemChildAddedChange) {
        if (auto *item = qobject_cast<JolChartItem *>(value.item))
            watchItem(item);
        update();
    }
}

void JolChart::watchItem(JolChartItem *item)
{
    void (QQuickItem::*repaint)() = &QQuickItem::update;
    for (auto signal : {&JolChartItem::chartTypeChanged, &JolChartItem::axisChanged, &JolChartItem::xColumnChanged,
                        &JolChartItem::yColumnChanged, &JolChartItem::chartColorChanged,
                        &JolChartItem::penWidthChanged, &JolChartItem::dataSizeChanged,
                        &JolChartItem::selectedRangeStartChanged, &JolChartItem::selectedRangeEndChanged})
        connect(item, signal, this, repaint);
    connect(item, &QQuickItem::visibleChanged, this, repaint);
    // The model's rows are drawn too: follow the model the item holds now and any later one.
    const auto followModel = [this, item, repaint] {
        if (!m_watching)
            return;
        if (QAbstractItemModel *model = item->model()) {
            connect(model, &QAbstractItemModel::modelReset, this, repaint, Qt::UniqueConnection);
            connect(model, &QAbstractItemModel::dataChanged, this, repaint, Qt::UniqueConnection);
            connect(model, &QAbstractItemModel::layoutChanged, this, repaint, Qt::UniqueConnection);
        }
        update();
    };
    connect(item, &JolChartItem::modelChanged, this, followModel);
    followModel();
}

void JolChart::updatePlotArea()
{
    const QRectF area(0.0, 0.0, width(), height());
    if (area == m_plotArea)
        return;
    m_plotArea = area;
    Q_EMIT plotAreaChanged();
    update();
}

void JolChart::collectItems(QQuickItem *from, QList<JolChartItem *> &items) const
{
    const QList<QQuickItem *> children = from->childItems();
    for (QQuickItem *child : children) {
        if (auto *item = qobject_cast<JolChartItem *>(child))
            items.append(item);
        collectItems(child, items);
    }
}

void JolChart::paint(QPainter *painter)
{
    QList<JolChartItem *> items;
    collectItems(this, items);
    for (const JolChartItem *item : qAsConst(items)) {
        if (item->isVisible() && item->chartType() == JolChartItem::LineSeries)
            drawLineSeries(painter, item);
    }
}

void JolChart::drawLineSeries(QPainter *painter, const JolChartItem *item) const
{
    const QAbstractItemModel *model = item->model();
    if (!model || m_plotArea.isEmpty() || m_xMax == m_xMin)
        return;
    const double yMin = item->axis() ? item->axis()->axisMin() : 0.0;
    const double yMax = item->axis() ? item->axis()->axisMax() : 1.0;
    if (yMax == yMin)
        return;
    // Rows are bounded by what the model really holds, whatever the item asks for.
    const int first = qMax(0, item->selectedRangeStart());
    const int last = qMin(qMin(item->selectedRangeEnd(), item->dataSize()), model->rowCount());
    QPolygonF line;
    for (int row = first; row < last; ++row) {
        const double x = model->data(model->index(row, item->xColumn())).toDouble();
        const double y = model->data(model->index(row, item->yColumn())).toDouble();
        line.append(QPointF(m_plotArea.left() + (x - m_xMin) * m_plotArea.width() / (m_xMax - m_xMin),
                            m_plotArea.bottom() - (y - yMin) * m_plotArea.height() / (yMax - yMin)));
    }
    if (line.size() < 2)
        return;
    painter->save();
    painter->setClipRect(m_plotArea);
    painter->setPen(QPen(item->chartColor(), item->penWidth()));
    painter->drawPolyline(line);
    painter->restore();
}
