#include "charts/jolchartitem.h"

#include "charts/jolaxis.h"

#include <QAbstractItemModel>

JolChartItem::JolChartItem(QQuickItem *parent)
    : QQuickItem(parent)
{
}

namespace {
template<typename T, typename Signal>
void store(JolChartItem *item, T &member, const T &value, Signal signal)
{
    if (member == value)
        return;
    member = value;
    Q_EMIT(item->*signal)();
}
} // namespace

void JolChartItem::setChartType(int value) { store(this, m_chartType, value, &JolChartItem::chartTypeChanged); }
void JolChartItem::setXColumn(int value) { store(this, m_xColumn, value, &JolChartItem::xColumnChanged); }
void JolChartItem::setYColumn(int value) { store(this, m_yColumn, value, &JolChartItem::yColumnChanged); }
void JolChartItem::setChartColor(const QColor &value) { store(this, m_chartColor, value, &JolChartItem::chartColorChanged); }
void JolChartItem::setPenWidth(int value) { store(this, m_penWidth, value, &JolChartItem::penWidthChanged); }
void JolChartItem::setDataSize(int value) { store(this, m_dataSize, value, &JolChartItem::dataSizeChanged); }
void JolChartItem::setSelectedRangeStart(int value) { store(this, m_selectedRangeStart, value, &JolChartItem::selectedRangeStartChanged); }
void JolChartItem::setSelectedRangeEnd(int value) { store(this, m_selectedRangeEnd, value, &JolChartItem::selectedRangeEndChanged); }
void JolChartItem::setDisplayMargin(bool value) { store(this, m_displayMargin, value, &JolChartItem::displayMarginChanged); }

void JolChartItem::setAxis(JolAxis *value)
{
    if (m_axis == value)
        return;
    m_axis = value;
    Q_EMIT axisChanged();
}

void JolChartItem::setModel(QAbstractItemModel *value)
{
    if (m_model == value)
        return;
    m_model = value;
    Q_EMIT modelChanged();
}
