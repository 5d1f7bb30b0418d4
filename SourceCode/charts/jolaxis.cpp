#include "charts/jolaxis.h"

#include "charts/chartvalues.h"

JolAxis::JolAxis(QQuickItem *parent)
    : QQuickItem(parent)
{
}

void JolAxis::setAxisMin(double value)
{
    if (ChartValues::sameValue(m_axisMin, value))
        return;
    m_axisMin = value;
    Q_EMIT axisMinChanged();
}

void JolAxis::setAxisMax(double value)
{
    if (ChartValues::sameValue(m_axisMax, value))
        return;
    m_axisMax = value;
    Q_EMIT axisMaxChanged();
}
