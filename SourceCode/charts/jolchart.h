#pragma once

#include "charts/charthost.h"
#include "core/storedseries.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QPen>
#include <QPointer>
#include <QPolygonF>
#include <QQuickPaintedItem>
#include <QtQml/qqml.h>
#include <QRectF>
#include <QString>
#include <QVariant>
#include <QVector>

#include <atomic>
#include <functional>
#include <limits>
#include <memory>

class JolAxis;
class JolChartItem;
class QPainter;
namespace chartpaint {
struct LinePiece;
}

// Set on an item (in QML, `JolChart.heldBack: true`), it holds back every chart below it, from
// the moment each chart is made, whether by the item's own document, a Loader or a Repeater:
// for pages kept beneath the window and pictured only on demand.
class JolChartHolding : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool heldBack READ heldBack WRITE setHeldBack NOTIFY heldBackChanged)

public:
    // The holding set on an item (it is the item's child), made when asked to.
    static JolChartHolding *of(QObject *item, bool make);
    // Whether the nearest holding on the item or above it holds back.
    static bool heldAbove(const QQuickItem *item);

    bool heldBack() const { return m_heldBack; }
    // Every chart below the item follows at once.
    void setHeldBack(bool held);

Q_SIGNALS:
    void heldBackChanged();

private:
    explicit JolChartHolding(QObject *item);
    bool m_heldBack = false;
};

// The chart element behind every chart: lays out a plot rectangle between its y axes
// (JolAxis children), renders its visible series (JolChartItem children) once per layout pass
// into an image of exactly that rectangle, and on every repaint draws the axes, ticks, labels
// and grid and copies the image. The ranges are set from QML; the chart never derives them.
class JolChart : public QQuickPaintedItem, public ChartHost
{
    Q_OBJECT
    // Shown itself, its window shown and not minimised, and not held back, as last followed.
    Q_PROPERTY(bool onScreen READ followedOnScreen NOTIFY onScreenChanged)
    Q_PROPERTY(double xMin READ xMin WRITE setXMin NOTIFY xMinChanged)
    Q_PROPERTY(double xMax READ xMax WRITE setXMax NOTIFY xMaxChanged)
    Q_PROPERTY(double xEdgeLeft READ xEdgeLeft WRITE setXEdgeLeft NOTIFY xEdgeLeftChanged)
    Q_PROPERTY(double xEdgeRight READ xEdgeRight WRITE setXEdgeRight NOTIFY xEdgeRightChanged)
    Q_PROPERTY(QString xLabel READ xLabel WRITE setXLabel NOTIFY xLabelChanged)
    Q_PROPERTY(bool showXLabel READ showXLabel WRITE setShowXLabel NOTIFY showXLabelChanged)
    Q_PROPERTY(int labelShift READ labelShift WRITE setLabelShift NOTIFY labelShiftChanged)
    Q_PROPERTY(QRectF plotArea READ plotArea WRITE setPlotArea NOTIFY plotAreaChanged)
    Q_PROPERTY(QColor axisColor READ axisColor WRITE setAxisColor NOTIFY axisColorChanged)
    Q_PROPERTY(int rangeBehavior READ rangeBehavior WRITE setRangeBehavior NOTIFY rangeBehaviorChanged)
    Q_PROPERTY(int decimalNumbers READ decimalNumbers WRITE setDecimalNumbers NOTIFY decimalNumbersChanged)
    Q_PROPERTY(double zoomLevel READ zoomLevel WRITE setZoomLevel NOTIFY zoomLevelChanged)
    Q_PROPERTY(int ticksCount READ ticksCount WRITE setTicksCount NOTIFY ticksCountChanged)
    Q_PROPERTY(int tickMultipleOf READ tickMultipleOf WRITE setTickMultipleOf NOTIFY tickMultipleOfChanged)
    // The left edge of an open last bin (it holds everything from there up), NaN for none: the
    // x tick there reads "≥" and its value, and the ticks beyond it, over the bin's bar, no value.
    Q_PROPERTY(double xOpenFrom READ xOpenFrom WRITE setXOpenFrom NOTIFY xOpenFromChanged)
    Q_PROPERTY(bool dirty READ dirty WRITE setDirty NOTIFY dirtyChanged)
    Q_PROPERTY(bool syncSelection READ syncSelection WRITE setSyncSelection NOTIFY syncSelectionChanged)
    // What the axes show, for checks from QML: the label pixel size and the drawn tick labels.
    Q_PROPERTY(double labelPixelSize READ labelPixelSize CONSTANT)
    // A chart whose long series (millions of points: position against velocity, the whole of
    // a long run) are found and painted on the pool while the window goes on: the plot shows
    // nothing of an older picture meanwhile and `painting` is set until the new one is in.
    Q_PROPERTY(bool paintsInBackground READ paintsInBackground WRITE setPaintsInBackground NOTIFY
                   paintsInBackgroundChanged)
    Q_PROPERTY(bool painting READ painting NOTIFY paintingChanged)
    // The rows of a pass from which such a chart paints in the background: fewer for series
    // whose every row is drawn (one point a stroke, joined across the plot) than for lines
    // over time, which come down to a few points a pixel column.
    Q_PROPERTY(int backgroundRows READ backgroundRows WRITE setBackgroundRows NOTIFY backgroundRowsChanged)

public:
    enum RangeBehaviour { FullRange = 0, ZoomToRange = 1, HighlightRange = 2 };
    Q_ENUM(RangeBehaviour)

    explicit JolChart(QQuickItem *parent = nullptr);
    ~JolChart() override;

    static JolChartHolding *qmlAttachedProperties(QObject *object) { return JolChartHolding::of(object, true); }

    double xMin() const { return m_xMin; }
    double xMax() const { return m_xMax; }
    double xEdgeLeft() const { return m_xEdgeLeft; }
    double xEdgeRight() const { return m_xEdgeRight; }
    QString xLabel() const { return m_xLabel; }
    bool showXLabel() const { return m_showXLabel; }
    int labelShift() const { return m_labelShift; }
    QRectF plotArea() const { return m_plotArea; }
    QColor axisColor() const { return m_axisColor; }
    int rangeBehavior() const { return m_rangeBehavior; }
    int decimalNumbers() const { return m_decimalNumbers; }
    double zoomLevel() const { return m_zoomLevel; }
    int ticksCount() const { return m_ticksCount; }
    int tickMultipleOf() const { return m_tickMultipleOf; }
    double xOpenFrom() const { return m_xOpenFrom; }
    bool dirty() const { return m_dirty; }
    bool syncSelection() const { return m_syncSelection; }
    bool paintsInBackground() const { return m_paintsInBackground; }
    void setPaintsInBackground(bool value);
    bool painting() const { return m_painting; }
    int backgroundRows() const { return m_backgroundRows; }
    void setBackgroundRows(int value);
    // The points of a layout pass's lines from which a chart that paints in the background
    // paints there.
    static constexpr qint64 BackgroundPaintPoints = 500000;
    // Whether the last layout pass drew the series as they stand now: the chart is not dirty
    // and no series was shown, hidden, given another model or resized since, nor a range of
    // the chart or of its axes changed.
    Q_INVOKABLE bool drawnCurrent() const;

    void setXMin(double value);
    void setXMax(double value);
    void setXEdgeLeft(double value);
    void setXEdgeRight(double value);
    void setXLabel(const QString &value);
    void setShowXLabel(bool value);
    void setLabelShift(int value);
    void setPlotArea(const QRectF &value);
    void setAxisColor(const QColor &value);
    void setRangeBehavior(int value);
    void setDecimalNumbers(int value);
    void setZoomLevel(double value);
    void setTicksCount(int value);
    void setTickMultipleOf(int value);
    void setXOpenFrom(double value);
    void setDirty(bool value);
    void setSyncSelection(bool value);

    // The layout pass: margins from the visible axes, the plot rectangle, then every visible
    // series rendered into the plot image. Does nothing unless the chart is dirty and visible.
    Q_INVOKABLE void updateChart(bool updateRangeAgregate, bool updateAgregate);
    Q_INVOKABLE void updateChart(bool updateRangeAgregate) { updateChart(updateRangeAgregate, false); }
    Q_INVOKABLE void updateChart() { updateChart(false, false); }
    void axisShownOrHidden() override { updateChart(); }
    void seriesShownOrHidden() override
    {
        setDirty(true);
        updateChart(false, false);
    }
    // The layout passes of several charts (the stacked view's), each as its updateChart(...)
    // would make it: the figures of every chart first, then each chart laid out and its lines
    // and areas planned, the lines' chunks and the areas' outlines of all charts decimated side
    // by side on the pool, and each chart painted in its turn (bands side by side).
    static void updateCharts(const QList<JolChart *> &charts, bool updateRangeAgregate, bool updateAgregate);
    // The same for QML, over a list of charts (other entries are skipped); callable on any chart.
    Q_INVOKABLE static void updateCharts(const QVariantList &charts, bool updateRangeAgregate, bool updateAgregate);
    // The window figures of every series of the chart (updateRangeAgregate()), scanned side by side.
    Q_INVOKABLE void updateRangeAgregates();
    // The window figures of the given series, in their order, scanned side by side.
    Q_INVOKABLE void updateRangeAgregates(const QVariantList &items);
    // The whole-column figures of the given series (updateAgregate()), in their order, their
    // columns scanned side by side.
    Q_INVOKABLE void updateAgregates(const QVariantList &items);

    // Steps zoomLevel by a wheel turn and lays the chart out again.
    Q_INVOKABLE void zoom(double angleDelta);
    // The row of a series at a fraction of the x span between xEdgeLeft and xEdgeRight.
    Q_INVOKABLE int getIndexForXRatio(double ratio, JolChartItem *item) const;
    // The first listed visible series with a sample under the mouse (fractions of the plot).
    Q_INVOKABLE QVariant timeFromChart(const QVariantList &items, double relativeX, double relativeY) const;

    void paint(QPainter *painter) override;

    // Width of the tick labels of an axis, measured with the application's default font.
    static int axisLabelWidth(const JolAxis *axis);
    // The room an axis' labels take: the width above, or the width of the labels it draws
    // at the current plot height when they are wider.
    int drawnLabelWidth(const JolAxis *axis) const;
    // The width given to an axis' tick labels: the fixed shift, or more when a label needs it.
    double labelRoom(const JolAxis *axis) const;
    // The pixel size of the axis texts for a UI scale: the start-up scale may shrink the
    // interface, but chart labels are never below 9 logical px.
    static double labelPixelSizeFor(double uiScale);
    // The vertical room one y tick label needs.
    double labelLineHeight() const;
    // Rows (first, end) of a series that the painters draw, end exclusive.
    QPair<int, int> visibleIndexRange(const JolChartItem *item) const;

    // Layout results, for the painters and the tests.
    double leftMargin() const { return m_leftMargin; }
    double rightMargin() const { return m_rightMargin; }
    double topMargin() const { return m_topMargin; }
    double bottomMargin() const { return m_bottomMargin; }
    double plotWidth() const { return m_plotWidth; }
    double plotHeight() const { return m_plotHeight; }
    const QImage &plotImage() const { return m_plotImage; }
    // Drops what the plot image was painted from: the next layout pass paints every series.
    void forgetPicture() { m_paintedFrom = PaintedFrom(); }
    // Keeps the pixels and lets go of everything that holds the series they were drawn from
    // (each series' kept geometry and scans): for series made for the drawing alone, which
    // their owner can then let go (the incremental sums). What the picture and the figures were
    // made from is kept as those series' keys (ChartColumnSource::columnKey), so a layout pass over the same columns keeps the picture and makes nothing; one that
    // draws anew reads and draws them again.
    Q_INVOKABLE void letGoOfSeries();
    // Held back, the chart counts as off screen though it is shown: it holds no pixels and
    // lays out without them; let go, it draws them again. For pages pictured only on demand
    // (the report's), kept beneath the window between pictures.
    void setHeldBack(bool held);
    bool heldBack() const { return m_heldBack || m_heldByHolding; }
    // Takes over whether a holding above the chart holds it back.
    void followHolding();
    bool followedOnScreen() const { return m_wasOnScreen; }
    QList<JolAxis *> leftAxes() const;
    QList<JolAxis *> rightAxes() const;
    double labelPixelSize() const { return m_labelPixelSize; }
    const QFont &labelFont() const { return m_labelFont; }

    // The five series painters, drawing one item with the painter of the layout pass (origin
    // at the plot's bottom-left corner).
    void drawLineSeries(JolChartItem *item, QPainter *painter) const;
    void drawScatteredPoints(JolChartItem *item, QPainter *painter) const;
    void drawAreaSeries(JolChartItem *item, QPainter *painter) const;
    // The same with a long area walked in parts of partRows rows side by side; partRows 0 walks
    // every row one by one through the plain step, the outline the faster walks must match.
    void drawAreaSeriesInParts(JolChartItem *item, QPainter *painter, int partRows) const;
    void drawBarSeries(JolChartItem *item, QPainter *painter) const;
    void drawLabelsChart(JolChartItem *item, QPainter *painter) const;

    // Tick positions (from the left end of the axis) and values of the x axis for a width
    // of the first screen; empty when the formulas give no finite, countable ticks.
    struct XTick
    {
        double x;
        double value;
        QString text;
        bool alignRight = false; // a label at the right end of the axis ends there
    };
    QVector<XTick> xTicks(double screenWidth, double *labelWidth) const;
    // Whether an x label of this width is drawn from the item's left edge rather than centred.
    bool startsAtLeftEdge(const XTick &tick, double width) const;
    // The labels the last paint would draw: "x" the x tick labels, "y" a list of lists, one
    // per visible y axis (left ones first), "boxes" where each label's letters lie in the
    // item ({text, x, y, width, height}), so that what lies over the chart can keep clear.
    Q_INVOKABLE QVariantMap tickLabels() const;
    // The least label shift that holds every tick label of the laid-out axes whole (0 without
    // labels): charts that share one shift to line up take the largest of theirs.
    Q_INVOKABLE int tickLabelRoom() const;
    // The tick labels the paint would cut: wider than their room or past the chart's edges.
    QStringList cutTickLabels() const;
    // A tick label where the paint puts it: its letters' box in the item and the width its
    // axis gives it.
    struct LabelBox
    {
        QString text;
        QRectF box;
        double room;
    };
    QVector<LabelBox> labelBoxes() const;

Q_SIGNALS:
    void onScreenChanged();
    void xMinChanged();
    void xMaxChanged();
    void xEdgeLeftChanged();
    void xEdgeRightChanged();
    void xLabelChanged();
    void xOpenFromChanged();
    void showXLabelChanged();
    void labelShiftChanged();
    void plotAreaChanged();
    void axisColorChanged();
    void rangeBehaviorChanged();
    void decimalNumbersChanged();
    void zoomLevelChanged();
    void ticksCountChanged();
    void tickMultipleOfChanged();
    void dirtyChanged();
    void syncSelectionChanged();
    // The plot was painted again from its series: what reads their values reads them anew.
    void plotPainted();
    void paintsInBackgroundChanged();
    void paintingChanged();
    void backgroundRowsChanged();

protected:
    void componentComplete() override;
    // The chart's pixels live only while it is on screen: hidden, in a hidden or minimised
    // window, it lets its plot image and its scene-graph picture go and draws again when shown.
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    QSGNode *updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *data) override;
    void updatePolish() override;

private:
    // A line drawing in three steps: planned on this thread, its chunks over columns in
    // memory decimated on any thread, made a drawing here and painted (see updateChart).
    struct LinePlan;
    using LinePlanPtr = std::unique_ptr<LinePlan, void (*)(LinePlan *)>;
    LinePlanPtr planLine(JolChartItem *item) const;
    static void decimateLine(LinePlan &plan, int chunk);
    // The points a decimated line plan draws.
    static qint64 plannedPoints(const LinePlan &plan);
    // What a line puts over its points and how: marks (average lines, extreme dots), pens.
    struct LineLook
    {
        struct Mark
        {
            bool dot;
            int y;
            QRectF box;
        };
        QVector<Mark> marks;
        QPen pen;
        QColor colour;
        int lineEnd = 0;
    };
    LineLook lineLook(JolChartItem *item, const LinePlan &plan) const;
    static void drawLine(QPainter *painter, const QVector<chartpaint::LinePiece> &pieces, const LineLook &look);
    // What a series puts on the plot, ready to paint on any thread and as often as asked
    // (once per band of the plot); made on this thread, which it may only read from.
    using Drawing = std::function<void(QPainter *)>;
    Drawing lineDrawing(JolChartItem *item, LinePlan &plan) const;
    // A line drawn in the background: what it reads of the item is taken here, and its plan
    // with copies of its columns' series handed to `prepare`, which finds and joins its points
    // on any thread before the drawing paints them.
    Drawing lineDrawingLater(JolChartItem *item, LinePlanPtr plan, std::function<void()> *prepare) const;
    // An area drawing the same way: planned here, its outline walked over columns in memory
    // on any thread, made a drawing here and painted.
    struct AreaPlan;
    using AreaPlanPtr = std::unique_ptr<AreaPlan, void (*)(AreaPlan *)>;
    AreaPlanPtr planArea(JolChartItem *item) const;
    static bool walkPending(const AreaPlan &plan);
    // The rows an area's walk reads over columns in memory (0 when it reads none).
    static qint64 areaRows(const AreaPlan &plan);
    // A long area's walk in parts of partRows rows; the number of parts, 0 when it is walked
    // whole. Part -1 is the whole walk; the parts' walks are joined once all are done.
    static int planAreaParts(AreaPlan &plan, int partRows);
    static void walkArea(AreaPlan &plan, int part);
    static void joinAreaParts(AreaPlan &plan);
    Drawing areaDrawing(JolChartItem *item, AreaPlan &plan) const;
    // The painting of an area's walked outline in its colours.
    static Drawing areaPainting(const QColor &colour, const QColor &positive, const QColor &negative, bool twoColours,
                                const QPolygonF &current, const QVector<QPolygonF> &positives,
                                const QVector<QPolygonF> &negatives);
    // An area drawn in the background, as a line is (lineDrawingLater): its outline is walked
    // by `prepare` over the columns' memory, kept by copies of their series meanwhile.
    Drawing areaDrawingLater(JolChartItem *item, AreaPlanPtr plan, std::function<void()> *prepare) const;
    // What a scatter paints, read of its item here and painted on any thread where its columns
    // are in memory (inMemory()); the copies of their series keep that memory meanwhile.
    struct ScatterJob;
    std::shared_ptr<ScatterJob> scatterJob(JolChartItem *item) const;
    static void paintScatter(const ScatterJob &job, QPainter *painter);
    static bool scatterInMemory(const ScatterJob &job);
    static qint64 scatterRows(const ScatterJob &job);
    // Walks the planned areas over columns in memory and decimates the planned lines' chunks
    // there, all side by side; the chunks of lines over one x share the cut of their rows into
    // pixel columns, found once. Null plans are passed over.
    static void prepareDrawings(const std::vector<LinePlan *> &lines, const std::vector<AreaPlan *> &areas);
    // A layout pass in its steps (see updateCharts): laid out and planned, then painted. No
    // pass is left when the chart has nothing to paint now.
    struct Pass;
    std::unique_ptr<Pass> layOutAndPlan(bool figuresTaken);
    void paintPass(Pass &pass);
    // Whether a pass is lines, areas and scatters over columns in memory, long enough to be
    // found and painted in the background (paintsInBackground).
    bool paintsPassInBackground(const Pass &pass) const;
    // Finds a pass's points and paints them on the pool; the picture is taken over here unless
    // a later pass or the chart's leaving the screen came first.
    void paintInBackground(Pass &pass);
    void setPainting(bool value);

    // What a plot image was painted from: the numbers of the drawing, compared bit for bit,
    // and the series read, kept shared (a rewritten series never looks unchanged).
    struct PaintedFrom
    {
        bool valid = false;
        QVector<double> numbers;
        QVector<StoredSeries> series;
        bool operator==(const PaintedFrom &other) const;
    };
    // The drawing of the visible series when every one of them is a scatter or a plain line
    // whose inputs are all known here; not valid otherwise. Lines count too: a line whose x
    // is no time (position against velocity) keeps nearly every row in its geometry.
    PaintedFrom paintedFrom(const QList<JolChartItem *> &items, const QSize &imageSize) const;

    void relayout();
    // Whether the chart can be seen: shown itself, and its window (if any) shown and not minimised.
    bool onScreen() const;
    // Lets the pixels go when the chart leaves the screen, draws them again when it comes back.
    void followScreen();
    void letGoOffScreen();
    // The shown series with what they draw, as a layout pass sees them.
    struct DrawnSeries
    {
        const void *item;
        const void *model;
        int dataSize;
        bool operator==(const DrawnSeries &other) const
        {
            return item == other.item && model == other.model && dataSize == other.dataSize;
        }
    };
    QVector<DrawnSeries> shownSeries() const;
    QVector<double> ranges() const;
    void markDrawn();
    void drawXAxis(QPainter *painter) const;
    void drawYAxes(QPainter *painter) const;
    void drawSeries(JolChartItem *item, QPainter *painter) const;

    double m_xMin = 0.0;
    double m_xMax = 100.0;
    double m_xEdgeLeft = 0.0;
    double m_xEdgeRight = 0.0;
    QString m_xLabel;
    double m_xOpenFrom = std::numeric_limits<double>::quiet_NaN();
    bool m_showXLabel = true;
    int m_labelShift = -1;
    QRectF m_plotArea = QRectF(0.0, 0.0, 200.0, 50.0);
    QColor m_axisColor = QColor(Qt::white);
    int m_rangeBehavior = ZoomToRange;
    int m_decimalNumbers = 1;
    double m_zoomLevel = 1.0;
    int m_ticksCount = 5;
    int m_tickMultipleOf = 0;
    bool m_dirty = true;
    bool m_syncSelection = true;

    double m_labelPixelSize = 11.0;
    QFont m_labelFont;
    QList<QPointer<JolAxis>> m_leftAxes;
    QList<QPointer<JolAxis>> m_rightAxes;
    double m_leftMargin = 10.0;
    double m_topMargin = 10.0;
    double m_rightMargin = 10.0;
    double m_bottomMargin = 10.0;
    double m_plotWidth = 100.0;
    double m_plotHeight = 50.0;
    QImage m_plotImage;
    PaintedFrom m_paintedFrom;
    // The last pass laid the chart out without its pixels (it was off screen), or they were
    // let go since: the next time it is on screen it draws them.
    bool m_drawPending = false;
    bool m_takingFigures = false; // a pass is taking its series' figures
    bool m_heldBack = false;
    bool m_heldByHolding = false; // by a JolChartHolding above the chart
    bool m_wasOnScreen = false; // onScreen() as last announced
    QMetaObject::Connection m_windowShown;
    QVector<DrawnSeries> m_drawn;
    QVector<double> m_drawnRanges;
    // Layout passes begun: a pass painted after others began paints nothing.
    quint64 m_passes = 0;
    // m_passes, for the pool: a background pass that is no longer the last stops its work.
    std::shared_ptr<std::atomic<quint64>> m_passClock = std::make_shared<std::atomic<quint64>>(0);
    bool m_paintsInBackground = false;
    bool m_painting = false;
    int m_backgroundRows = int(BackgroundPaintPoints);
};

QML_DECLARE_TYPEINFO(JolChart, QML_HAS_ATTACHED_PROPERTIES)
