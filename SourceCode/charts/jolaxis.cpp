#include "charts/jolaxis.h"

#include "charts/chartvalues.h"
#include "charts/jolchart.h"

#include <cmath>

namespace {
template<typename T>
void storeExact(JolAxis *axis, T &member, const T &value, void (JolAxis::*changed)())
{
    if (member == value)
        return;
    member = value;
    Q_EMIT(axis->*changed)();
}

void storeRelative(JolAxis *axis, double &member, double value, void (JolAxis::*changed)())
{
    if (ChartValues::sameValue(member, value))
        return;
    member = value;
    Q_EMIT(axis->*changed)();
}
} // namespace

JolAxis::JolAxis(QQuickItem *parent)
    : QQuickItem(parent)
{
    connect(this, &QQuickItem::visibleChanged, this, &JolAxis::relayoutChart);
}

// Showing or hiding an axis only lays the chart out again when it is dirty already.
void JolAxis::relayoutChart()
{
    if (auto *chart = qobject_cast<JolChart *>(parentItem()))
        chart->updateChart();
}

void JolAxis::setLabel(const QString &value) { storeExact(this, m_label, value, &JolAxis::labelChanged); }
void JolAxis::setAxisPosition(YAxisPosition value) { storeExact(this, m_axisPosition, value, &JolAxis::axisPositionChanged); }
void JolAxis::setTickStyle(TickStyle value) { storeExact(this, m_tickStyle, value, &JolAxis::tickStyleChanged); }
void JolAxis::setTickCount(double value)
{
    // Exact comparison, but a NaN is a change every time.
    if (m_tickCount == value)
        return;
    m_tickCount = value;
    Q_EMIT tickCountChanged();
}
void JolAxis::setShowLabel(bool value) { storeExact(this, m_showLabel, value, &JolAxis::showLabelChanged); }
void JolAxis::setAxisMin(double value) { storeRelative(this, m_axisMin, value, &JolAxis::axisMinChanged); }
void JolAxis::setAxisMax(double value) { storeRelative(this, m_axisMax, value, &JolAxis::axisMaxChanged); }
void JolAxis::setAxisUnit(const QString &value) { storeExact(this, m_axisUnit, value, &JolAxis::axisUnitChanged); }
void JolAxis::setDecimalNumbers(int value) { storeExact(this, m_decimalNumbers, value, &JolAxis::decimalNumbersChanged); }
void JolAxis::setBottomStartForTicks(double value)
{
    storeRelative(this, m_bottomStartForTicks, value, &JolAxis::bottomStartForTicksChanged);
}

QString JolAxis::tickText(double value) const
{
    return QString::number(value, 'f', qMax(0, m_decimalNumbers));
}

QVector<JolAxis::Tick> JolAxis::ticks(double plotHeight) const
{
    QVector<Tick> out;
    const double span = m_axisMax - m_axisMin;
    if (!std::isfinite(span) || span == 0.0 || !std::isfinite(m_tickCount) || !std::isfinite(plotHeight))
        return out;
    const double pixels = std::floor(qMax(0.0, plotHeight));
    if (m_tickStyle == TickCountStyle) {
        // One tick has no spacing; more ticks than pixels cannot be told apart.
        if (m_tickCount <= 1.0 || std::ceil(m_tickCount) > pixels)
            return out;
        for (int i = 0; i < m_tickCount; ++i)
            out.append({m_axisMin + i * span / (m_tickCount - 1), i * plotHeight / (m_tickCount - 1)});
        return out;
    }
    const double step = m_tickCount;
    if (step <= 0.0 || !std::isfinite(m_bottomStartForTicks) || m_bottomStartForTicks >= m_axisMax)
        return out;
    if ((m_axisMax - m_bottomStartForTicks) / step > pixels)
        return out;
    // Ticks from a multiple of the step count up in whole steps so that no sum drifts.
    for (int k = 0;; ++k) {
        const double v = m_bottomStartForTicks + k * step;
        if (!(v < m_axisMax))
            break;
        out.append({v, (v - m_axisMin) * plotHeight / span});
    }
    return out;
}
