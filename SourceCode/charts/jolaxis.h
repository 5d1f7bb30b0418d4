#pragma once

#include <QQuickItem>

// Y axis of a chart: the value range that scales the series attached to it.
// Stand-in until the chart painting is built: it only carries its range.
class JolAxis : public QQuickItem
{
    Q_OBJECT
    Q_PROPERTY(double axisMin READ axisMin WRITE setAxisMin NOTIFY axisMinChanged)
    Q_PROPERTY(double axisMax READ axisMax WRITE setAxisMax NOTIFY axisMaxChanged)

public:
    explicit JolAxis(QQuickItem *parent = nullptr);

    double axisMin() const { return m_axisMin; }
    double axisMax() const { return m_axisMax; }
    void setAxisMin(double value);
    void setAxisMax(double value);

Q_SIGNALS:
    void axisMinChanged();
    void axisMaxChanged();

private:
    double m_axisMin = 0.0;
    double m_axisMax = 100.0;
};
