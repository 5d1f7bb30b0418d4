#pragma once

#include <QColor>
#include <QPointer>
#include <QQuickItem>

class JolAxis;
class QAbstractItemModel;

// One data series of a chart: two columns of a table model and how to draw them.
// Stand-in until the chart painting is built: it carries the display settings that the
// overlays of the control library set; the enclosing JolChart reads them.
class JolChartItem : public QQuickItem
{
    Q_OBJECT
    Q_PROPERTY(int chartType READ chartType WRITE setChartType NOTIFY chartTypeChanged)
    Q_PROPERTY(JolAxis *axis READ axis WRITE setAxis NOTIFY axisChanged)
    Q_PROPERTY(QAbstractItemModel *model READ model WRITE setModel NOTIFY modelChanged)
    Q_PROPERTY(int xColumn READ xColumn WRITE setXColumn NOTIFY xColumnChanged)
    Q_PROPERTY(int yColumn READ yColumn WRITE setYColumn NOTIFY yColumnChanged)
    Q_PROPERTY(QColor chartColor READ chartColor WRITE setChartColor NOTIFY chartColorChanged)
    Q_PROPERTY(int penWidth READ penWidth WRITE setPenWidth NOTIFY penWidthChanged)
    Q_PROPERTY(int dataSize READ dataSize WRITE setDataSize NOTIFY dataSizeChanged)
    Q_PROPERTY(int selectedRangeStart READ selectedRangeStart WRITE setSelectedRangeStart NOTIFY selectedRangeStartChanged)
    Q_PROPERTY(int selectedRangeEnd READ selectedRangeEnd WRITE setSelectedRangeEnd NOTIFY selectedRangeEndChanged)
    Q_PROPERTY(bool displayMargin READ displayMargin WRITE setDisplayMargin NOTIFY displayMarginChanged)

public:
    enum ChartType {
        LineSeries = 0,
        BrakeChart = 1,
        ScatteredPoints = 2,
        AreaSeries = 3,
        CurvedSeries = 4,
        BarSeries = 5,
        LabelsChart = 6
    };
    Q_ENUM(ChartType)

    explicit JolChartItem(QQuickItem *parent = nullptr);

    int chartType() const { return m_chartType; }
    JolAxis *axis() const { return m_axis; }
    QAbstractItemModel *model() const { return m_model; }
    int xColumn() const { return m_xColumn; }
    int yColumn() const { return m_yColumn; }
    QColor chartColor() const { return m_chartColor; }
    int penWidth() const { return m_penWidth; }
    int dataSize() const { return m_dataSize; }
    int selectedRangeStart() const { return m_selectedRangeStart; }
    int selectedRangeEnd() const { return m_selectedRangeEnd; }
    bool displayMargin() const { return m_displayMargin; }

    void setChartType(int value);
    void setAxis(JolAxis *value);
    void setModel(QAbstractItemModel *value);
    void setXColumn(int value);
    void setYColumn(int value);
    void setChartColor(const QColor &value);
    void setPenWidth(int value);
    void setDataSize(int value);
    void setSelectedRangeStart(int value);
    void setSelectedRangeEnd(int value);
    void setDisplayMargin(bool value);

Q_SIGNALS:
    void chartTypeChanged();
    void axisChanged();
    void modelChanged();
    void xColumnChanged();
    void yColumnChanged();
    void chartColorChanged();
    void penWidthChanged();
    void dataSizeChanged();
    void selectedRangeStartChanged();
    void selectedRangeEndChanged();
    void displayMarginChanged();

private:
    int m_chartType = LineSeries;
    QPointer<JolAxis> m_axis;
    QPointer<QAbstractItemModel> m_model;
    int m_xColumn = 0;
    int m_yColumn = 0;
    QColor m_chartColor = Qt::white;
    int m_penWidth = 1;
    int m_dataSize = 0;
    int m_selectedRangeStart = 0;
    int m_selectedRangeEnd = 0;
    bool m_displayMargin = true;
};
