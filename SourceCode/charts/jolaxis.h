#pragma once

#include <QQuickItem>
#include <QString>

// A y axis of a JolChart: the value range that scales the series attached to it, where its
// ticks go and how they are labelled. It draws nothing itself; the chart draws it.
class JolAxis : public QQuickItem
{
    Q_OBJECT
    Q_PROPERTY(QString label READ label WRITE setLabel NOTIFY labelChanged)
    Q_PROPERTY(YAxisPosition axisPosition READ axisPosition WRITE setAxisPosition NOTIFY axisPositionChanged)
    Q_PROPERTY(TickStyle tickStyle READ tickStyle WRITE setTickStyle NOTIFY tickStyleChanged)
    Q_PROPERTY(double tickCount READ tickCount WRITE setTickCount NOTIFY tickCountChanged)
    Q_PROPERTY(bool showLabel READ showLabel WRITE setShowLabel NOTIFY showLabelChanged)
    Q_PROPERTY(double axisMin READ axisMin WRITE setAxisMin NOTIFY axisMinChanged)
    Q_PROPERTY(double axisMax READ axisMax WRITE setAxisMax NOTIFY axisMaxChanged)
    Q_PROPERTY(QString axisUnit READ axisUnit WRITE setAxisUnit NOTIFY axisUnitChanged)
    Q_PROPERTY(int decimalNumbers READ decimalNumbers WRITE setDecimalNumbers NOTIFY decimalNumbersChanged)
    Q_PROPERTY(double bottomStartForTicks READ bottomStartForTicks WRITE setBottomStartForTicks
                   NOTIFY bottomStartForTicksChanged)

public:
    enum YAxisPosition { AxisLeft = 0, AxisRight = 1 };
    Q_ENUM(YAxisPosition)
    enum TickStyle { TickCountStyle = 0, TickStepStyle = 1 };
    Q_ENUM(TickStyle)

    explicit JolAxis(QQuickItem *parent = nullptr);

    QString label() const { return m_label; }
    YAxisPosition axisPosition() const { return m_axisPosition; }
    TickStyle tickStyle() const { return m_tickStyle; }
    double tickCount() const { return m_tickCount; }
    bool showLabel() const { return m_showLabel; }
    double axisMin() const { return m_axisMin; }
    double axisMax() const { return m_axisMax; }
    QString axisUnit() const { return m_axisUnit; }
    int decimalNumbers() const { return m_decimalNumbers; }
    double bottomStartForTicks() const { return m_bottomStartForTicks; }

    void setLabel(const QString &value);
    void setAxisPosition(YAxisPosition value);
    void setTickStyle(TickStyle value);
    void setTickCount(double value);
    void setShowLabel(bool value);
    void setAxisMin(double value);
    void setAxisMax(double value);
    void setAxisUnit(const QString &value);
    void setDecimalNumbers(int value);
    void setBottomStartForTicks(double value);

    // The range the axis shows and its series are drawn on: axisMin .. axisMax, or, when the
    // two are equal (a flat series), a span around that value (AxisTicks::aroundFlat).
    double shownMin() const;
    double shownMax() const;

    // Tick values, their heights above the axis bottom (0 .. plotHeight) and labels, by tick
    // style, over the shown range. Empty whenever the style's formula would divide by zero, not end, or place more
    // ticks than the axis has pixels. Where the style's ticks would read false or alike, come
    // closer than `minSpacing` pixels, (by count) fall off round steps, or number fewer than
    // three, the ticks are the multiples of a 1-2-5 step instead (AxisTicks::nice).
    struct Tick
    {
        double value;
        double height;
        QString text;
    };
    QVector<Tick> ticks(double plotHeight, double minSpacing = 0.0) const;
    // The tick text of a value: fixed notation with the axis' decimals.
    QString tickText(double value) const;

Q_SIGNALS:
    void labelChanged();
    void axisPositionChanged();
    void tickStyleChanged();
    void tickCountChanged();
    void showLabelChanged();
    void axisMinChanged();
    void axisMaxChanged();
    void axisUnitChanged();
    void decimalNumbersChanged();
    void bottomStartForTicksChanged();

private:
    void relayoutChart();

    QString m_label;
    YAxisPosition m_axisPosition = AxisLeft;
    TickStyle m_tickStyle = TickCountStyle;
    double m_tickCount = 5.0;
    bool m_showLabel = true;
    double m_axisMin = 0.0;
    double m_axisMax = 100.0;
    QString m_axisUnit;
    int m_decimalNumbers = 0;
    double m_bottomStartForTicks = 0.0;
};
