/*
 * Holds the settings of an axis and works out its tick values, heights and labels. The setters
 * store and signal a value only when it counts as changed. ticks() takes the shown range, tries
 * the ticks the style asks for and turns to AxisTicks::nice when they would read badly. No tick is
 * kept between calls, so a caller gets ticks for the settings of that moment.
 */
#include "charts/jolaxis.h"

#include "charts/axisticks.h"
#include "charts/charthost.h"
#include "charts/chartvalues.h"

#include <cmath>

namespace {
template<typename T>
void storeExact(JolAxis *axis, T &member, const T &value, void (JolAxis::*changed)())
{
    if (member == value)
        return;
    // Stored before the signal goes out, so that a handler reading the getter sees the new value.
    member = value;
    Q_EMIT(axis->*changed)();
}

void storeRelative(JolAxis *axis, double &member, double value, void (JolAxis::*changed)())
{
    // A change too small for sameValue is dropped: the member keeps its old value and no binding
    // runs.
    if (ChartValues::sameValue(member, value))
        return;
    member = value;
    Q_EMIT(axis->*changed)();
}
} // namespace

JolAxis::JolAxis(QQuickItem *parent)
    : QQuickItem(parent)
{
    // An ancestor shown or hidden changes the effective visibility too, and so also gets here.
    connect(this, &QQuickItem::visibleChanged, this, &JolAxis::relayoutChart);
}

// Showing or hiding an axis only lays the chart out again when it is dirty already.
void JolAxis::relayoutChart()
{
    // Only the direct parent is asked; without one, or with one that is no ChartHost, nothing
    // happens.
    if (auto *chart = dynamic_cast<ChartHost *>(parentItem()))
        chart->axisShownOrHidden();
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

// Uses the axis' own decimals, while ticks() may label with those of a plan.
QString JolAxis::tickText(double value) const
{
    return AxisTicks::text(value, m_decimalNumbers);
}

double JolAxis::shownMin() const
{
    // Widened as copies: axisMin and axisMax keep the values they were given.
    double min = m_axisMin;
    double max = m_axisMax;
    AxisTicks::aroundFlat(&min, &max, m_decimalNumbers);
    return min;
}

double JolAxis::shownMax() const
{
    double min = m_axisMin;
    double max = m_axisMax;
    AxisTicks::aroundFlat(&min, &max, m_decimalNumbers);
    return max;
}

QVector<JolAxis::Tick> JolAxis::ticks(double plotHeight, double minSpacing) const
{
    QVector<Tick> out;
    const double axisMin = shownMin();
    const double axisMax = shownMax();
    const double span = axisMax - axisMin;
    if (!std::isfinite(span) || span == 0.0 || !std::isfinite(m_tickCount) || !std::isfinite(plotHeight))
        return out;
    // A negative height counts as no pixels, which leaves both styles without ticks.
    const double pixels = std::floor(qMax(0.0, plotHeight));
    QVector<double> values;
    int target = 0;
    if (m_tickStyle == TickCountStyle) {
        // One tick has no spacing; more ticks than pixels cannot be told apart.
        if (m_tickCount <= 1.0 || std::ceil(m_tickCount) > pixels)
            return out;
        // A range of 0 to 100 with a count of 5 gives 0, 25, 50, 75 and 100.
        for (int i = 0; i < m_tickCount; ++i)
            values.append(axisMin + i * span / (m_tickCount - 1));
        target = int(std::ceil(m_tickCount));
    } else {
        const double step = m_tickCount;
        if (step <= 0.0 || !std::isfinite(m_bottomStartForTicks) || m_bottomStartForTicks >= axisMax)
            return out;
        // Bounds the loop below before it starts: 0 to 100 by 0.1 is 1000 steps, too many for 400
        // pixels.
        if ((axisMax - m_bottomStartForTicks) / step > pixels)
            return out;
        // Ticks count up in whole steps so that no sum drifts; the maximum is a tick when it
        // falls on a step.
        const double end = axisMax + 1e-9 * std::fabs(span);
        for (int k = 0;; ++k) {
            const double v = m_bottomStartForTicks + k * step;
            if (!(v <= end))
                break;
            values.append(v);
        }
        target = qMax(3, values.size());
    }
    // Pixels per unit, negative when the maximum lies below the minimum; hence the absolute values
    // in roomy.
    const double perValue = plotHeight / span;
    const auto roomy = [&](const QVector<double> &vs) {
        for (int i = 1; i < vs.size(); ++i)
            if (std::fabs(vs[i] - vs[i - 1]) * std::fabs(perValue) < minSpacing)
                return false;
        return true;
    };
    // At least three labels; evenly spaced ticks must fall on round steps, while ticks by
    // step are the document's choice.
    const bool enough = values.size() >= 3 && (m_tickStyle == TickStepStyle || AxisTicks::roundSteps(values));
    int decimals = m_decimalNumbers;
    // Five ticks over 0 to 100 on 40 pixels stand 10 apart, so a spacing of 14 brings in the plan.
    if (!enough || !roomy(values) || !AxisTicks::readable(values, decimals)) {
        const AxisTicks::Plan plan = AxisTicks::nice(axisMin, axisMax, target,
                                                     [&](const AxisTicks::Plan &p) { return roomy(p.values); });
        values = plan.values;
        decimals = plan.decimals;
    }
    out.reserve(values.size());
    // Heights count up from the axis bottom: 25 on 0 to 100 over 200 pixels is at 50.
    for (double v : values)
        out.append({v, (v - axisMin) * perValue, AxisTicks::text(v, decimals)});
    return out;
}
