#pragma once

#include "charts/chartcolumnsource.h"
#include "charts/chartpainters.h"

#include <QAbstractItemModel>
#include <QColor>
#include <QPen>
#include <QPointer>
#include <QQuickItem>
#include <QVector>

#include <memory>

class JolAxis;
class QAbstractItemModel;

// One data series of a JolChart: the x and y columns of a table model, the display settings
// the chart's painters read, the series' statistics over the whole column and over the
// selection window, and value look-ups for the interactor. It paints nothing itself.
//
// Setters store and signal only on a change, compared exactly; a NaN is a change every time.
class JolChartItem : public QQuickItem
{
    Q_OBJECT
    Q_PROPERTY(int chartType READ chartType WRITE setChartType NOTIFY chartTypeChanged)
    Q_PROPERTY(int distribution READ distribution WRITE setDistribution NOTIFY distributionChanged)
    Q_PROPERTY(JolAxis *axis READ axis WRITE setAxis NOTIFY axisChanged)
    Q_PROPERTY(QAbstractItemModel *model READ model WRITE setModel NOTIFY modelChanged)
    Q_PROPERTY(int xColumn READ xColumn WRITE setXColumn NOTIFY xColumnChanged)
    Q_PROPERTY(int yColumn READ yColumn WRITE setYColumn NOTIFY yColumnChanged)
    // Added to every x the series reads: a histogram drawn on edges of its own that its x
    // column (another series' edges) holds moved by this much. 0: the column as it is.
    Q_PROPERTY(double xOffset READ xOffset WRITE setXOffset NOTIFY xOffsetChanged)
    Q_PROPERTY(int maskXColumn READ maskXColumn WRITE setMaskXColumn NOTIFY maskXColumnChanged)
    Q_PROPERTY(int maskYColumn READ maskYColumn WRITE setMaskYColumn NOTIFY maskYColumnChanged)
    Q_PROPERTY(int maskDataSize READ maskDataSize WRITE setMaskDataSize NOTIFY maskDataSizeChanged)
    Q_PROPERTY(bool isMasked READ isMasked WRITE setIsMasked NOTIFY isMaskedChanged)
    Q_PROPERTY(QColor chartColor READ chartColor WRITE setChartColor NOTIFY chartColorChanged)
    Q_PROPERTY(QColor valueColor READ valueColor WRITE setValueColor NOTIFY valueColorChanged)
    Q_PROPERTY(Qt::PenStyle penStyle READ penStyle WRITE setPenStyle NOTIFY penStyleChanged)
    Q_PROPERTY(int penWidth READ penWidth WRITE setPenWidth NOTIFY penWidthChanged)
    Q_PROPERTY(double maxValue READ maxValue WRITE setMaxValue NOTIFY maxValueChanged)
    Q_PROPERTY(double minValue READ minValue WRITE setMinValue NOTIFY minValueChanged)
    Q_PROPERTY(double avgValue READ avgValue WRITE setAvgValue NOTIFY avgValueChanged)
    Q_PROPERTY(double totalValue READ totalValue WRITE setTotalValue NOTIFY totalValueChanged)
    Q_PROPERTY(double avgValueInRange READ avgValueInRange WRITE setAvgValueInRange NOTIFY avgValueInRangeChanged)
    Q_PROPERTY(double maxValueInRange READ maxValueInRange WRITE setMaxValueInRange NOTIFY maxValueInRangeChanged)
    Q_PROPERTY(double minValueInRange READ minValueInRange WRITE setMinValueInRange NOTIFY minValueInRangeChanged)
    Q_PROPERTY(double totalValueInRange READ totalValueInRange WRITE setTotalValueInRange
                   NOTIFY totalValueInRangeChanged)
    Q_PROPERTY(bool displayMargin READ displayMargin WRITE setDisplayMargin NOTIFY displayMarginChanged)
    Q_PROPERTY(bool cascadeEdges READ cascadeEdges WRITE setCascadeEdges NOTIFY cascadeEdgesChanged)
    Q_PROPERTY(QColor positiveColor READ positiveColor WRITE setPositiveColor NOTIFY positiveColorChanged)
    Q_PROPERTY(QColor negativeColor READ negativeColor WRITE setNegativeColor NOTIFY negativeColorChanged)
    Q_PROPERTY(double originValue READ originValue WRITE setOriginValue NOTIFY originValueChanged)
    Q_PROPERTY(bool highlightPositivity READ highlightPositivity WRITE setHighlightPositivity
                   NOTIFY highlightPositivityChanged)
    Q_PROPERTY(int selectedRangeStart READ selectedRangeStart WRITE setSelectedRangeStart
                   NOTIFY selectedRangeStartChanged)
    Q_PROPERTY(int selectedRangeEnd READ selectedRangeEnd WRITE setSelectedRangeEnd NOTIFY selectedRangeEndChanged)
    Q_PROPERTY(int dataSize READ dataSize WRITE setDataSize NOTIFY dataSizeChanged)
    Q_PROPERTY(bool showAvgLineChart READ showAvgLineChart WRITE setShowAvgLineChart NOTIFY showAvgLineChartChanged)
    Q_PROPERTY(bool showMaxPointChart READ showMaxPointChart WRITE setShowMaxPointChart
                   NOTIFY showMaxPointChartChanged)
    Q_PROPERTY(bool showMinPointChart READ showMinPointChart WRITE setShowMinPointChart
                   NOTIFY showMinPointChartChanged)
    Q_PROPERTY(bool showNegAvgLineChart READ showNegAvgLineChart WRITE setShowNegAvgLineChart
                   NOTIFY showNegAvgLineChartChanged)
    Q_PROPERTY(bool showPosAvgLineChart READ showPosAvgLineChart WRITE setShowPosAvgLineChart
                   NOTIFY showPosAvgLineChartChanged)
    Q_PROPERTY(double overrideNegAvg READ overrideNegAvg WRITE setOverrideNegAvg NOTIFY overrideNegAvgChanged)
    Q_PROPERTY(double overridePosAvg READ overridePosAvg WRITE setOverridePosAvg NOTIFY overridePosAvgChanged)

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
    enum DistributionType { Uniform = 0, Scattered = 1 };
    Q_ENUM(DistributionType)

    explicit JolChartItem(QQuickItem *parent = nullptr);
    ~JolChartItem() override;

    int chartType() const { return m_chartType; }
    int distribution() const { return m_distribution; }
    JolAxis *axis() const { return m_axis; }
    QAbstractItemModel *model() const { return m_model; }
    int xColumn() const { return m_xColumn; }
    int yColumn() const { return m_yColumn; }
    double xOffset() const { return m_xOffset; }
    int maskXColumn() const { return m_maskXColumn; }
    int maskYColumn() const { return m_maskYColumn; }
    int maskDataSize() const;
    bool isMasked() const { return m_isMasked; }
    QColor chartColor() const { return m_chartColor; }
    QColor valueColor() const { return m_valueColor; }
    Qt::PenStyle penStyle() const { return m_penStyle; }
    int penWidth() const { return m_penWidth; }
    // The pen its line is drawn with: colour, style and width, cosmetic.
    QPen linePen() const;
    double maxValue() const { return m_maxValue; }
    double minValue() const { return m_minValue; }
    double avgValue() const { return m_avgValue; }
    double totalValue() const { return m_totalValue; }
    double avgValueInRange() const { return m_avgValueInRange; }
    double maxValueInRange() const { return m_maxValueInRange; }
    double minValueInRange() const { return m_minValueInRange; }
    double totalValueInRange() const { return m_totalValueInRange; }
    bool displayMargin() const { return m_displayMargin; }
    bool cascadeEdges() const { return m_cascadeEdges; }
    QColor positiveColor() const { return m_positiveColor; }
    QColor negativeColor() const { return m_negativeColor; }
    double originValue() const { return m_originValue; }
    bool highlightPositivity() const { return m_highlightPositivity; }
    int selectedRangeStart() const;
    int selectedRangeEnd() const;
    int dataSize() const;
    bool showAvgLineChart() const { return m_showAvgLineChart; }
    bool showMaxPointChart() const { return m_showMaxPointChart; }
    bool showMinPointChart() const { return m_showMinPointChart; }
    bool showNegAvgLineChart() const { return m_showNegAvgLineChart; }
    bool showPosAvgLineChart() const { return m_showPosAvgLineChart; }
    double overrideNegAvg() const { return m_overrideNegAvg; }
    double overridePosAvg() const { return m_overridePosAvg; }

    void setChartType(int value);
    void setXOffset(double value);
    void setDistribution(int value);
    void setAxis(JolAxis *value);
    void setModel(QAbstractItemModel *value);
    void setXColumn(int value);
    void setYColumn(int value);
    void setMaskXColumn(int value);
    void setMaskYColumn(int value);
    void setMaskDataSize(int value);
    void setIsMasked(bool value);
    void setChartColor(const QColor &value);
    void setValueColor(const QColor &value);
    void setPenStyle(Qt::PenStyle value);
    void setPenWidth(int value);
    void setMaxValue(double value);
    void setMinValue(double value);
    void setAvgValue(double value);
    void setTotalValue(double value);
    void setAvgValueInRange(double value);
    void setMaxValueInRange(double value);
    void setMinValueInRange(double value);
    void setTotalValueInRange(double value);
    void setDisplayMargin(bool value);
    void setCascadeEdges(bool value);
    void setPositiveColor(const QColor &value);
    void setNegativeColor(const QColor &value);
    void setOriginValue(double value);
    void setHighlightPositivity(bool value);
    void setSelectedRangeStart(int value);
    void setSelectedRangeEnd(int value);
    void setDataSize(int value);
    void setShowAvgLineChart(bool value);
    void setShowMaxPointChart(bool value);
    void setShowMinPointChart(bool value);
    void setShowNegAvgLineChart(bool value);
    void setShowPosAvgLineChart(bool value);
    void setOverrideNegAvg(double value);
    void setOverridePosAvg(double value);

    // Value of row `index` of the y column; 0 without a model.
    Q_INVOKABLE double getValueAt(int index) const;
    // Value at a position 0..1 inside the selected range; 1 reads the range's last row.
    Q_INVOKABLE double getValueForIndex(double indexRelativePosition) const;
    // Where the rows whose y is a number other than 0 begin and end along x, as a staircase
    // draws them (a histogram's bars with data): the x of the first such row, and the x of the
    // row after the last one (one step past the last row of the column). NaN when no row has
    // one.
    Q_INVOKABLE double valuesStartX() const;
    Q_INVOKABLE double valuesEndX() const;
    // Statistics of the y column: over the whole column (true) or the selection window.
    Q_INVOKABLE void updateAgregate(bool fullRange);
    Q_INVOKABLE void updateAgregate() { updateAgregate(true); }
    Q_INVOKABLE void updateRangeAgregate() { updateAgregate(false); }

    // Column limit of the y column for a run model, else 0.
    int modelColumnLimit() const;
    int syncedSelectionStart() const;
    int syncedSelectionEnd() const;
    // Copy of the owning chart's syncSelection, written before each paint of the item.
    bool syncSelection() const { return m_syncSelection; }
    void setSyncSelection(bool value) { m_syncSelection = value; }
    int maxRow() const { return m_maxRow; }
    // The painters' geometry of the item over its whole columns (they are const: a cache).
    KeptGeometry &keptGeometry() const { return m_geometry; }
    // Lets go of that geometry, of the whole-column scan and of the series they hold: a series
    // nobody sees costs no points (a whole-run scatter-like line keeps a point per sample), and
    // a series made only for the view (the incremental sums) can go with it.
    void letGoOfGeometry() const
    {
        m_geometry = KeptGeometry();
        m_cache = WholeColumnCache();
        m_windowScan = WindowScanCache();
    }
    // Lets go of what holds the series it drew (the geometry and the window scan), keeping the
    // whole-column figures, which hold no series made only when read (they know it by its
    // key, ChartColumnSource::columnKey): a chart drawn again from the same columns finds its
    // figures without making those series again.
    void letGoOfDrawnSeries() const
    {
        m_geometry = KeptGeometry();
        m_windowScan = WindowScanCache();
    }
    // Lets go of what holds a series its model no longer holds (the model's layoutChanged or
    // reset).
    void dropReplacedSeries() const;
    int minRow() const { return m_minRow; }

    // The run model's columns, or null when the model is no run model (or there is none).
    const ChartColumnSource *columnSource() const;
    ColumnReader reader() const { return ColumnReader(m_model.data(), columnSource()); }

    // Extremes, their rows and the sum of one column over rows [from, to), in row order.
    struct Scan
    {
        double max = 0.0;
        double min = 0.0;
        double sum = 0.0;
        int maxRow = -1;
        int minRow = -1;
        bool any = false;
    };
    static Scan scanColumn(const ColumnReader &reader, int column, int from, int to);
    // The same over a column read straight from memory; touches nothing but the span's rows.
    static Scan scanSpan(const ColumnSpan &span, int from, int to);
    // updateRangeAgregate() of every item, the rows of the items scanned side by side.
    static void updateRangeAgregates(const QList<JolChartItem *> &items);
    // updateAgregate() (the whole column's figures) of every item, in their order, the columns
    // in memory scanned side by side.
    static void updateAgregates(const QList<JolChartItem *> &items);

Q_SIGNALS:
    void chartTypeChanged();
    void distributionChanged();
    void axisChanged();
    void modelChanged();
    void xColumnChanged();
    void yColumnChanged();
    void xOffsetChanged();
    void maskXColumnChanged();
    void maskYColumnChanged();
    void maskDataSizeChanged();
    void isMaskedChanged();
    void chartColorChanged();
    void valueColorChanged();
    void penStyleChanged();
    void penWidthChanged();
    void maxValueChanged();
    void minValueChanged();
    void avgValueChanged();
    void totalValueChanged();
    void avgValueInRangeChanged();
    void maxValueInRangeChanged();
    void minValueInRangeChanged();
    void totalValueInRangeChanged();
    void displayMarginChanged();
    void cascadeEdgesChanged();
    void positiveColorChanged();
    void negativeColorChanged();
    void originValueChanged();
    void highlightPositivityChanged();
    void selectedRangeStartChanged();
    void selectedRangeEndChanged();
    void dataSizeChanged();
    void showAvgLineChartChanged();
    void showMaxPointChartChanged();
    void showMinPointChartChanged();
    void showNegAvgLineChartChanged();
    void showPosAvgLineChartChanged();
    void overrideNegAvgChanged();
    void overridePosAvgChanged();

private:
    void onVisibleChanged();
    void keepRows(const Scan &scan);
    // Whether the whole-column statistics were computed from the column as it is now.
    bool wholeColumnCached(const ChartColumnSource *source, int rows) const;
    // Keeps scan as the whole-column statistics of the column as it is now.
    void keepWholeColumn(const ChartColumnSource *source, int rows, const Scan &scan);

    // What the whole-column statistics were computed from: the y series is kept shared, so
    // an unchanged series is recognised at once and a rewritten one never looks unchanged.
    struct WholeColumnCache
    {
        bool valid = false;
        const QAbstractItemModel *model = nullptr;
        int yColumn = 0;
        int rows = 0;
        int xRows = 0;
        int shift = 0;
        int rowLimit = 0;
        StoredSeries series;
        // A series made only when read is known by its key instead (ChartColumnSource::columnKey).
        bool keyed = false;
        quint64 key = 0;
        Scan scan;
    };

    // The last window scanned in the column's memory and where it was read (the series kept
    // shared, as the whole-column scan's): one change of the window asks some views for the
    // same window's figures twice (once for the selection, once for the configuration), and
    // the second time is read back instead of scanned again.
    struct WindowScanCache
    {
        bool valid = false;
        const QAbstractItemModel *model = nullptr;
        int yColumn = 0;
        int from = 0;
        int to = 0;
        int lo = 0;
        int hi = 0;
        const double *base = nullptr;
        StoredSeries series;
        Scan scan;
    };
    bool windowScanned(const ColumnSpan &span, int from, int to, Scan *scan) const;
    void keepWindowScan(const ColumnSpan &span, int from, int to, const Scan &scan) const;

    int m_chartType = LineSeries;
    int m_distribution = Uniform;
    QPointer<JolAxis> m_axis;
    QPointer<QAbstractItemModel> m_model;
    std::unique_ptr<ChartColumnSource> m_adapter;
    // The model's source with the x offset applied, while there is one (GUI thread: made
    // again when the model, the x column or the offset change).
    std::unique_ptr<ChartColumnSource> m_offsetSource;
    void makeOffsetSource();
    QMetaObject::Connection m_seriesReplaced;
    QMetaObject::Connection m_modelReset;
    int m_xColumn = 0;
    int m_yColumn = 0;
    double m_xOffset = 0.0;
    int m_maskXColumn = 0;
    int m_maskYColumn = 0;
    int m_maskDataSize = 0;
    bool m_isMasked = false;
    QColor m_chartColor = QColor(Qt::white);
    QColor m_valueColor = QColor(Qt::black);
    Qt::PenStyle m_penStyle = Qt::SolidLine;
    int m_penWidth = 1;
    double m_maxValue = 0.0;
    double m_minValue = 0.0;
    double m_avgValue = 0.0;
    double m_totalValue = 0.0;
    double m_avgValueInRange = 0.0;
    double m_maxValueInRange = 0.0;
    double m_minValueInRange = 0.0;
    double m_totalValueInRange = 0.0;
    bool m_displayMargin = true;
    bool m_cascadeEdges = true;
    QColor m_positiveColor = QColor(QStringLiteral("green"));
    QColor m_negativeColor = QColor(QStringLiteral("red"));
    double m_originValue = 0.0;
    bool m_highlightPositivity = false;
    int m_selectedRangeStart = -1;
    int m_selectedRangeEnd = -1;
    int m_dataSize = 0;
    bool m_showAvgLineChart = false;
    bool m_showMaxPointChart = false;
    bool m_showMinPointChart = false;
    bool m_showNegAvgLineChart = false;
    bool m_showPosAvgLineChart = false;
    double m_overrideNegAvg = 0.0;
    double m_overridePosAvg = 0.0;

    bool m_syncSelection = false;
    int m_maxRow = -1;
    int m_minRow = -1;
    mutable WholeColumnCache m_cache;
    mutable WindowScanCache m_windowScan;
    mutable KeptGeometry m_geometry;
};
