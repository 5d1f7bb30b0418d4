// The bar and label painters of JolChart: a box per visible row at the row's x.

#include "charts/chartpainters.h"
#include "charts/jolaxis.h"
#include "charts/jolchart.h"
#include "charts/jolchartitem.h"
#include "charts/painterpieces.h"

#include <QPainter>
#include <QVariant>

using namespace chartpaint;

namespace {
// Bars and labels: a box per visible row at the row's x, filled with the series colour.
template<typename Draw>
void drawBoxes(const JolChart &chart, const JolChartItem *item, QPainter *painter, Draw draw)
{
    const int size = item->dataSize();
    const XScale px = xScale(chart, chart.xMin());
    if (size <= 0 || !px.valid)
        return;
    const QPair<int, int> range = chart.visibleIndexRange(item);
    const QPair<int, int> rows = rowsWithin(range.first, range.second, size);
    painter->save();
    painter->setPen(QPen(QBrush(item->chartColor()), item->penWidth(), item->penStyle()));
    painter->setBrush(QBrush(item->chartColor(), Qt::SolidPattern));
    const ColumnReader reader = item->reader();
    const ColumnCursor xs(reader, item->xColumn());
    for (int i = rows.first; i < rows.second; ++i)
        draw(i, px(xs(i)), reader);
    painter->restore();
}
} // namespace

void JolChart::drawBarSeries(JolChartItem *item, QPainter *painter) const
{
    drawBoxes(*this, item, painter, [&](int, double x, const ColumnReader &) {
        painter->drawRect(QRectF(x - 2, -m_plotHeight, 4, m_plotHeight));
    });
}

void JolChart::drawLabelsChart(JolChartItem *item, QPainter *painter) const
{
    drawBoxes(*this, item, painter, [&](int row, double x, const ColumnReader &reader) {
        const QRectF box(x - 80, -m_plotHeight, 80, 15);
        painter->drawRect(box);
        // The text pen stays: every later box is outlined in the value colour too.
        painter->setPen(QPen(QBrush(item->valueColor()), 1, Qt::SolidLine));
        painter->drawText(box, Qt::AlignCenter, QVariant(reader.value(row, item->yColumn())).toString());
    });
}
