#include "charts/jolchart.h"

#include "charts/axisticks.h"
#include "charts/chartpainters.h"
#include "charts/chartvalues.h"
#include "charts/jolaxis.h"
#include "charts/jolchartitem.h"
#include "charts/labelwidths.h"
#include "charts/seriesimage.h"
#include "core/cppuilogic.h"
#include "core/functions.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QQuickWindow>
#include <QScreen>

#include <cstring>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {
template<typename T>
void storeExact(JolChart *chart, T &member, const T &value, void (JolChart::*changed)())
{
    if (member == value)
        return;
    member = value;
    Q_EMIT(chart->*changed)();
}

void storeRelative(JolChart *chart, double &member, double value, void (JolChart::*changed)())
{
    if (ChartValues::sameValue(member, value))
        return;
    member = value;
    Q_EMIT(chart->*changed)();
}

double firstScreenWidth()
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    return screens.isEmpty() ? 0.0 : screens.first()->geometry().width();
}

// Guards a tick count that the formulas would otherwise turn into a hang or unreadable ink.
constexpr int MaxMeasuredTicks = 100000;
// Space between a left label and its tick line, and the least a right label keeps from the edge.
constexpr int LabelGap = 5;
} // namespace

JolChart::JolChart(QQuickItem *parent)
    : QQuickPaintedItem(parent)
    , m_labelPixelSize(labelPixelSizeFor(CppUiLogic::instance()->uiScale))
{
    // No plot image until a layout pass draws one of the plot's size: a chart nobody shows
    // holds no pixels.
    m_labelFont.setFamily(QStringLiteral("jost"));
    m_labelFont.setPixelSize(qMax(1, int(m_labelPixelSize)));
    connect(this, &QQuickItem::widthChanged, this, &JolChart::relayout, Qt::DirectConnection);
    connect(this, &QQuickItem::heightChanged, this, &JolChart::relayout, Qt::DirectConnection);
    // A hidden chart keeps no series alive for its picture (another run may replace them).
    connect(this, &QQuickItem::visibleChanged, this, [this] {
        if (!isVisible())
            forgetPicture();
    });
    // Given a parent at construction, the chart entered its window before its own itemChange
    // could hear it.
    if (QQuickWindow *shownIn = window())
        m_windowShown = connect(shownIn, &QWindow::visibilityChanged, this, &JolChart::followScreen);
}

// The item base class takes the children down after this part of the chart is gone, and a
// child losing its parent reports a visibility change. A chart declared as the root of a QML
// document still answers to its own type then, so the children's handlers would reach a half
// destroyed chart: they are cut off here.
JolChart::~JolChart()
{
    const QList<QQuickItem *> children = childItems();
    for (QQuickItem *child : children) {
        if (qobject_cast<JolChartItem *>(child) || qobject_cast<JolAxis *>(child))
            disconnect(child, &QQuickItem::visibleChanged, child, nullptr);
    }
}

void JolChart::relayout()
{
    m_dirty = true;
    updateChart();
}

JolChartHolding::JolChartHolding(QObject *item)
    : QObject(item)
{
}

JolChartHolding *JolChartHolding::of(QObject *item, bool make)
{
    if (!item)
        return nullptr;
    auto *holding = item->findChild<JolChartHolding *>(QString(), Qt::FindDirectChildrenOnly);
    if (!holding && make)
        holding = new JolChartHolding(item);
    return holding;
}

bool JolChartHolding::heldAbove(const QQuickItem *item)
{
    for (const QQuickItem *at = item; at; at = at->parentItem()) {
        if (const auto *holding = at->findChild<JolChartHolding *>(QString(), Qt::FindDirectChildrenOnly))
            return holding->heldBack();
    }
    return false;
}

void JolChartHolding::setHeldBack(bool held)
{
    if (m_heldBack == held)
        return;
    m_heldBack = held;
    // Charts made later read the holding themselves as they are completed or placed.
    if (auto *item = qobject_cast<QQuickItem *>(parent())) {
        QList<QQuickItem *> pending{item};
        while (!pending.isEmpty()) {
            QQuickItem *below = pending.takeLast();
            if (auto *chart = qobject_cast<JolChart *>(below))
                chart->followHolding();
            pending.append(below->childItems());
        }
    }
    Q_EMIT heldBackChanged();
}

bool JolChart::onScreen() const
{
    // Not yet complete, a chart does not know yet whether a holding above it holds it back.
    const QQuickWindow *shownIn = window();
    return isComponentComplete() && !heldBack() && isVisible()
           && (!shownIn || (shownIn->isVisible() && shownIn->visibility() != QWindow::Minimized));
}

void JolChart::setHeldBack(bool held)
{
    if (m_heldBack == held)
        return;
    m_heldBack = held;
    followScreen();
}

void JolChart::followHolding()
{
    const bool held = JolChartHolding::heldAbove(this);
    if (m_heldByHolding == held)
        return;
    m_heldByHolding = held;
    followScreen();
}

void JolChart::followScreen()
{
    const bool shown = onScreen();
    if (shown) {
        // Drawn before the next frame, unless the view's own update draws it first.
        if (m_drawPending) {
            if (window())
                polish();
            else
                updatePolish();
        }
    } else {
        letGoOffScreen();
    }
    // Told after the pixels and series went: what was made for the chart alone can go too.
    if (shown != m_wasOnScreen) {
        m_wasOnScreen = shown;
        Q_EMIT onScreenChanged();
    }
}

void JolChart::letGoOffScreen()
{
    if (!m_plotImage.isNull()) {
        m_plotImage = QImage();
        m_drawPending = true;
    }
    // A picture still painted in the background is not taken: drawn again when shown.
    if (m_painting) {
        m_passClock->store(++m_passes, std::memory_order_relaxed);
        setPainting(false);
    }
    forgetPicture();
    // The series' kept geometry goes with the pixels: drawn again when the chart comes back.
    for (const JolChartItem *item : findChildren<JolChartItem *>())
        item->letGoOfGeometry();
    // The scene graph's picture of a hidden or held-back chart goes with the next frame.
    if (!isVisible() || heldBack())
        update();
}

void JolChart::letGoOfSeries()
{
    // The picture's record and the series' whole-column figures stay: they know a series made
    // only when read by its key, without holding it, so a drawing from the same columns keeps
    // the picture without making the series again.
    for (const JolChartItem *item : findChildren<JolChartItem *>())
        item->letGoOfDrawnSeries();
}

void JolChart::updatePolish()
{
    if (!m_drawPending || !onScreen())
        return;
    // A chart marked dirty while off screen still waits for the pass its view asks for.
    const bool wasDirty = m_dirty;
    m_dirty = true;
    updateChart();
    m_dirty = m_dirty || wasDirty;
}

void JolChart::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickPaintedItem::itemChange(change, value);
    if (change == ItemSceneChange) {
        disconnect(m_windowShown);
        if (value.window)
            m_windowShown = connect(value.window, &QWindow::visibilityChanged, this, &JolChart::followScreen);
        // Placed below other items (a Loader's, a Repeater's), the chart may now be below a holding.
        if (isComponentComplete())
            m_heldByHolding = JolChartHolding::heldAbove(this);
        followScreen();
    } else if (change == ItemParentHasChanged) {
        if (isComponentComplete())
            followHolding();
    } else if (change == ItemVisibleHasChanged) {
        followScreen();
    }
}

QSGNode *JolChart::updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *data)
{
    // A hidden or held-back chart keeps no picture in the scene graph (it would be painted
    // for nothing).
    if (!isVisible() || heldBack()) {
        delete oldNode;
        return nullptr;
    }
    return QQuickPaintedItem::updatePaintNode(oldNode, data);
}

void JolChart::componentComplete()
{
    QQuickPaintedItem::componentComplete();
    // Made below a holding, the chart is held back before its first pass draws anything.
    m_heldByHolding = JolChartHolding::heldAbove(this);
    m_dirty = true;
    updateChart();
    followScreen();
}

void JolChart::setXMin(double value) { storeRelative(this, m_xMin, value, &JolChart::xMinChanged); }
void JolChart::setXMax(double value) { storeRelative(this, m_xMax, value, &JolChart::xMaxChanged); }
void JolChart::setXEdgeLeft(double value) { storeRelative(this, m_xEdgeLeft, value, &JolChart::xEdgeLeftChanged); }
void JolChart::setXEdgeRight(double value) { storeRelative(this, m_xEdgeRight, value, &JolChart::xEdgeRightChanged); }
void JolChart::setXLabel(const QString &value) { storeExact(this, m_xLabel, value, &JolChart::xLabelChanged); }
void JolChart::setShowXLabel(bool value) { storeExact(this, m_showXLabel, value, &JolChart::showXLabelChanged); }
void JolChart::setLabelShift(int value) { storeExact(this, m_labelShift, value, &JolChart::labelShiftChanged); }
void JolChart::setAxisColor(const QColor &value) { storeExact(this, m_axisColor, value, &JolChart::axisColorChanged); }
void JolChart::setRangeBehavior(int value) { storeExact(this, m_rangeBehavior, value, &JolChart::rangeBehaviorChanged); }
void JolChart::setDecimalNumbers(int value) { storeExact(this, m_decimalNumbers, value, &JolChart::decimalNumbersChanged); }
void JolChart::setZoomLevel(double value) { storeExact(this, m_zoomLevel, value, &JolChart::zoomLevelChanged); }
void JolChart::setTickMultipleOf(int value) { storeExact(this, m_tickMultipleOf, value, &JolChart::tickMultipleOfChanged); }
void JolChart::setDirty(bool value) { storeExact(this, m_dirty, value, &JolChart::dirtyChanged); }
void JolChart::setSyncSelection(bool value) { storeExact(this, m_syncSelection, value, &JolChart::syncSelectionChanged); }

void JolChart::setXOpenFrom(double value)
{
    if (m_xOpenFrom == value || (std::isnan(m_xOpenFrom) && std::isnan(value)))
        return;
    m_xOpenFrom = value;
    Q_EMIT xOpenFromChanged();
    update();
}

void JolChart::setTicksCount(int value)
{
    if (m_ticksCount == value)
        return;
    m_ticksCount = value;
    Q_EMIT ticksCountChanged();
    if (value != 0)
        update();
}

void JolChart::setPlotArea(const QRectF &value)
{
    if (ChartValues::sameValue(m_plotArea.x(), value.x()) && ChartValues::sameValue(m_plotArea.y(), value.y())
        && ChartValues::sameValue(m_plotArea.width(), value.width())
        && ChartValues::sameValue(m_plotArea.height(), value.height()))
        return;
    m_plotArea = value;
    Q_EMIT plotAreaChanged();
}

QList<JolAxis *> JolChart::leftAxes() const
{
    QList<JolAxis *> out;
    for (const QPointer<JolAxis> &axis : m_leftAxes)
        if (axis)
            out.append(axis);
    return out;
}

QList<JolAxis *> JolChart::rightAxes() const
{
    QList<JolAxis *> out;
    for (const QPointer<JolAxis> &axis : m_rightAxes)
        if (axis)
            out.append(axis);
    return out;
}

int JolChart::axisLabelWidth(const JolAxis *axis)
{
    const double count = axis->tickCount();
    if (!(count > 0.0))
        return 0;
    const QFont font = QGuiApplication::font();
    const double span = axis->axisMax() - axis->axisMin();
    int widest = 0;
    for (int i = 0; i < count && i < MaxMeasuredTicks; ++i) {
        // A single tick is the axis minimum (the formula would divide by zero).
        const double value = count == 1.0 ? axis->axisMin() : axis->axisMin() + i * span / (count - 1);
        widest = qMax(widest, LabelWidths::wholeAdvance(font, axis->tickText(value)));
    }
    return widest;
}

int JolChart::drawnLabelWidth(const JolAxis *axis) const
{
    const QFont font = QGuiApplication::font();
    // The labels are drawn in their own font: the room is the wider of the two measures.
    int widest = axisLabelWidth(axis);
    for (const JolAxis::Tick &tick : axis->ticks(m_plotHeight, labelLineHeight()))
        widest = qMax(widest, qMax(LabelWidths::wholeAdvance(font, tick.text),
                                   int(std::ceil(LabelWidths::advance(m_labelFont, tick.text)))));
    return widest;
}

double JolChart::labelRoom(const JolAxis *axis) const
{
    // A fixed shift aligns charts; a label wider than it widens its own chart's margin
    // rather than lose its first digits.
    if (m_labelShift == -1)
        return drawnLabelWidth(axis);
    double ink = 0.0;
    for (const JolAxis::Tick &tick : axis->ticks(m_plotHeight, labelLineHeight()))
        ink = qMax(ink, std::ceil(LabelWidths::advance(m_labelFont, tick.text)));
    return qMax(double(m_labelShift), ink + LabelGap);
}

double JolChart::labelPixelSizeFor(double uiScale)
{
    return qMax(9.0, 11.0 * uiScale);
}

double JolChart::labelLineHeight() const
{
    return QFontMetricsF(m_labelFont).height();
}

QVariantMap JolChart::tickLabels() const
{
    double s = 0.0;
    QStringList x;
    for (const XTick &tick : xTicks(firstScreenWidth(), &s))
        x << tick.text;
    QVariantList y;
    const auto addAxis = [&](const JolAxis *axis) {
        QStringList texts;
        for (const JolAxis::Tick &tick : axis->ticks(m_plotHeight, labelLineHeight()))
            texts << tick.text;
        y << texts;
    };
    for (const QPointer<JolAxis> &axis : m_leftAxes)
        if (axis && axis->isVisible())
            addAxis(axis);
    for (const QPointer<JolAxis> &axis : m_rightAxes)
        if (axis)
            addAxis(axis);
    QVariantList boxes;
    for (const LabelBox &label : labelBoxes())
        boxes << QVariantMap{{QStringLiteral("text"), label.text}, {QStringLiteral("x"), label.box.x()},
                             {QStringLiteral("y"), label.box.y()}, {QStringLiteral("width"), label.box.width()},
                             {QStringLiteral("height"), label.box.height()}};
    return QVariantMap{{QStringLiteral("x"), x}, {QStringLiteral("y"), y}, {QStringLiteral("cut"), cutTickLabels()},
                       {QStringLiteral("boxes"), boxes}};
}

int JolChart::tickLabelRoom() const
{
    double ink = 0.0;
    const auto measure = [&](const QList<QPointer<JolAxis>> &axes) {
        for (const QPointer<JolAxis> &axis : axes)
            if (axis && axis->isVisible())
                for (const JolAxis::Tick &tick : axis->ticks(m_plotHeight, labelLineHeight()))
                    ink = qMax(ink, std::ceil(LabelWidths::advance(m_labelFont, tick.text)));
    };
    measure(m_leftAxes);
    measure(m_rightAxes);
    return ink > 0.0 ? int(ink) + LabelGap : 0;
}

QVector<JolChart::LabelBox> JolChart::labelBoxes() const
{
    // Where the paint puts each label (drawYAxes, drawXAxis): y labels centred on their tick,
    // x labels on their row below the plot.
    QVector<LabelBox> boxes;
    const double line = labelLineHeight();
    const double bottom = m_topMargin + m_plotHeight;
    double offset = 0.0;
    const JolAxis *previous = nullptr;
    for (const QPointer<JolAxis> &axis : m_leftAxes) {
        if (!axis || !axis->isVisible())
            continue;
        if (previous)
            offset += drawnLabelWidth(previous) + (axis->showLabel() ? 20 : 0);
        const double room = labelRoom(axis);
        for (const JolAxis::Tick &tick : axis->ticks(m_plotHeight, labelLineHeight())) {
            const double w = LabelWidths::advance(m_labelFont, tick.text);
            const double right = m_leftMargin - offset - LabelGap;
            const double centre = bottom + int(-tick.height);
            boxes.append({tick.text, QRectF(right - qMin(room, w), centre - line / 2, qMin(room, w), line), room});
        }
        previous = axis;
    }
    offset = 0.0;
    previous = nullptr;
    for (const QPointer<JolAxis> &axis : m_rightAxes) {
        if (!axis)
            continue;
        if (previous)
            offset += drawnLabelWidth(previous) + (axis->showLabel() ? 20 : 0);
        const double room = labelRoom(axis);
        for (const JolAxis::Tick &tick : axis->ticks(m_plotHeight, labelLineHeight())) {
            const double w = LabelWidths::advance(m_labelFont, tick.text);
            const double centre = bottom + int(-tick.height);
            boxes.append({tick.text, QRectF(m_leftMargin + m_plotWidth + offset + LabelGap, centre - line / 2,
                                            qMin(room, w), line), room});
        }
        previous = axis;
    }
    double s = 0.0;
    for (const XTick &tick : xTicks(firstScreenWidth(), &s)) {
        const double w = LabelWidths::advance(m_labelFont, tick.text);
        const double left = startsAtLeftEdge(tick, w) ? 0.0 : m_leftMargin + (tick.alignRight ? tick.x - w : tick.x - w / 2);
        // x labels are never cut to their row: only the item's edges cut them.
        boxes.append({tick.text, QRectF(left, bottom + 11 - line / 2, w, line), w});
    }
    return boxes;
}

bool JolChart::startsAtLeftEdge(const XTick &tick, double width) const
{
    // Without a left axis the plot starts at the item's edge: a label centred on a tick there
    // would lose its first half, so it starts at the edge instead.
    return !tick.alignRight && m_leftMargin + tick.x - width / 2 < 0.0;
}

QStringList JolChart::cutTickLabels() const
{
    // A label wider than its room, or reaching past the item's edge, loses letters.
    QStringList cut;
    const double width = boundingRect().width();
    for (const LabelBox &label : labelBoxes()) {
        const double w = LabelWidths::advance(m_labelFont, label.text);
        const double left = label.box.left();
        if (w > label.room + 0.5 || left < -0.5 || left + w > width + 0.5)
            cut << label.text;
    }
    return cut;
}

QPair<int, int> JolChart::visibleIndexRange(const JolChartItem *item) const
{
    if (m_rangeBehavior == ZoomToRange)
        return qMakePair(item->selectedRangeStart(), item->selectedRangeEnd());
    return qMakePair(0, item->dataSize());
}

// One chart's share of a layout pass between its layout and its paint: what it paints from,
// its lines' and areas' plans, and their work over columns in memory, which may run on any
// thread beside the work of other charts' passes.
struct JolChart::Pass
{
    // A handler of an earlier chart's paint may take this chart away before it paints.
    QPointer<JolChart> chart;
    quint64 number = 0;
    QVector<QPointer<JolChartItem>> items;
    QRectF bounds;
    QSize imageSize;
    PaintedFrom drawing;
    std::vector<LinePlanPtr> plans;
    std::vector<AreaPlanPtr> areaPlans;
    // Its points found and painted on the pool (paintsInBackground).
    bool background = false;
};

void JolChart::updateChart(bool updateRangeAgregate, bool updateAgregate)
{
    updateCharts(QList<JolChart *>{this}, updateRangeAgregate, updateAgregate);
}

void JolChart::updateCharts(const QVariantList &charts, bool updateRangeAgregate, bool updateAgregate)
{
    QList<JolChart *> list;
    list.reserve(charts.size());
    for (const QVariant &entry : charts) {
        if (auto *chart = qobject_cast<JolChart *>(entry.value<QObject *>()))
            list.append(chart);
    }
    updateCharts(list, updateRangeAgregate, updateAgregate);
}

void JolChart::updateCharts(const QList<JolChart *> &charts, bool updateRangeAgregate, bool updateAgregate)
{
    // A pass asked for while a chart's figures are taken (a handler of a figure's change) is
    // the pass that takes them: it draws once they are all in.
    const auto waiting = [](const JolChart *chart) {
        return chart && chart->m_dirty && chart->isVisible() && !chart->m_takingFigures;
    };
    QVector<QPointer<JolChart>> pending;
    for (JolChart *chart : charts) {
        if (waiting(chart) && !pending.contains(chart))
            pending.append(chart);
    }
    const bool figures = updateAgregate || updateRangeAgregate;
    // Every series' figures, of every chart, before anything is measured or drawn: an axis
    // bound to several series' figures (the maximum of two windows) is then final for the
    // labels' room and for every series. The windows of all charts are scanned side by side.
    if (figures) {
        QList<JolChartItem *> items;
        for (const QPointer<JolChart> &chart : qAsConst(pending)) {
            chart->m_takingFigures = true;
            items += chart->findChildren<JolChartItem *>();
        }
        if (updateAgregate) {
            // A handler of a figure's change may take a series away.
            QVector<QPointer<JolChartItem>> kept(items.begin(), items.end());
            JolChartItem::updateAgregates(items);
            items.clear();
            for (const QPointer<JolChartItem> &item : qAsConst(kept)) {
                if (item)
                    items.append(item);
            }
        }
        if (updateRangeAgregate)
            JolChartItem::updateRangeAgregates(items);
        for (const QPointer<JolChart> &chart : qAsConst(pending)) {
            if (chart)
                chart->m_takingFigures = false;
        }
    }
    // Each chart laid out and its lines and areas planned, the work of all of them done side
    // by side (lines over one x, of any chart, sharing their cut into pixel columns), then
    // each chart painted as alone.
    std::vector<std::unique_ptr<Pass>> passes;
    std::vector<LinePlan *> lines;
    std::vector<AreaPlan *> areas;
    for (const QPointer<JolChart> &chart : qAsConst(pending)) {
        // A handler may have hidden the chart or taken its pass already.
        if (!waiting(chart))
            continue;
        std::unique_ptr<Pass> pass = chart->layOutAndPlan(figures);
        if (!pass)
            continue;
        // A chart of long lines finds their points in the background, with its painting.
        pass->background = chart->paintsPassInBackground(*pass);
        if (!pass->background) {
            for (const LinePlanPtr &plan : pass->plans)
                lines.push_back(plan.get());
            for (const AreaPlanPtr &plan : pass->areaPlans)
                areas.push_back(plan.get());
        }
        passes.push_back(std::move(pass));
    }
    prepareDrawings(lines, areas);
    for (const std::unique_ptr<Pass> &pass : passes) {
        // A chart laid out again since (by a handler of an earlier chart's paint) painted then.
        if (pass->chart && pass->chart->m_passes == pass->number)
            pass->chart->paintPass(*pass);
    }
}

std::unique_ptr<JolChart::Pass> JolChart::layOutAndPlan(bool figuresTaken)
{
    m_passClock->store(++m_passes, std::memory_order_relaxed);
    m_leftAxes.clear();
    m_rightAxes.clear();
    m_leftMargin = 0.0;
    m_rightMargin = 10.0;
    // The plot height does not depend on the axes; their labels depend on it.
    m_bottomMargin = m_showXLabel ? 30.0 : 20.0;
    m_plotHeight = height() - (m_bottomMargin + m_topMargin);
    const QList<JolAxis *> axes = findChildren<JolAxis *>();
    for (JolAxis *axis : axes) {
        if (!axis->isVisible())
            continue;
        const bool left = axis->axisPosition() == JolAxis::AxisLeft;
        double share = m_labelShift != -1 ? labelRoom(axis) : drawnLabelWidth(axis) + (left ? 10 : 0);
        if (axis->showLabel())
            share += 20;
        if (left) {
            m_leftAxes.append(axis);
            m_leftMargin += share;
        } else {
            m_rightAxes.append(axis);
            m_rightMargin += share;
        }
    }
    const QRectF bounds = boundingRect();
    m_plotWidth = bounds.width() - (m_leftMargin + m_rightMargin);
    setPlotArea(QRectF(m_leftMargin, m_topMargin, m_plotWidth, m_plotHeight));
    // Without a size the chart waits, dirty, for the next trigger.
    if (bounds.width() == 0.0 || bounds.height() == 0.0)
        return nullptr;
    if (!(m_plotWidth > 0.0) || !(m_plotHeight > 0.0)) {
        m_plotImage = QImage();
        m_drawPending = false;
        markDrawn();
        return nullptr;
    }
    const QList<JolChartItem *> items = findChildren<JolChartItem *>();
    // Off screen (a window not shown or minimised) the series' figures follow now and the
    // pixels wait until the chart is shown.
    if (!onScreen()) {
        for (JolChartItem *item : items) {
            if (item->isVisible())
                item->setSyncSelection(m_syncSelection);
        }
        m_plotImage = QImage();
        m_drawPending = true;
        m_dirty = false;
        return nullptr;
    }
    const QSize imageSize{int(m_plotWidth), int(m_plotHeight)};
    // A picture painted from the very same drawing is the one a new pass would paint: the
    // scatters' millions of points are not painted again (a selection that moves nothing).
    PaintedFrom drawing;
    if (!figuresTaken)
        drawing = paintedFrom(items, imageSize);
    if (drawing.valid && drawing == m_paintedFrom && m_plotImage.size() == imageSize
        && m_plotImage.format() == QImage::Format_ARGB32_Premultiplied) {
        update(bounds.toAlignedRect());
        markDrawn();
        return nullptr;
    }
    m_paintedFrom = PaintedFrom();
    // The plot image is made (or the last one cleared) where the pass paints: a pass painted
    // in the background paints into an image of its own, made there.
    // The lines and areas are planned before any painting, and the chunks of lines and the
    // outlines of areas over columns in memory made side by side (see updateCharts); each is
    // then painted in its turn as alone.
    auto pass = std::make_unique<Pass>();
    pass->chart = this;
    pass->number = m_passes;
    pass->items = QVector<QPointer<JolChartItem>>(items.begin(), items.end());
    pass->bounds = bounds;
    pass->imageSize = imageSize;
    pass->drawing = drawing;
    pass->plans.reserve(size_t(items.size()));
    pass->areaPlans.reserve(size_t(items.size()));
    for (JolChartItem *item : items) {
        pass->plans.emplace_back(nullptr, nullptr);
        pass->areaPlans.emplace_back(nullptr, nullptr);
        const int type = item->chartType();
        if (!item->isVisible() || (type != JolChartItem::LineSeries && type != JolChartItem::AreaSeries))
            continue;
        item->setSyncSelection(m_syncSelection);
        if (type == JolChartItem::AreaSeries)
            pass->areaPlans.back() = planArea(item);
        else
            pass->plans.back() = planLine(item);
    }
    return pass;
}

void JolChart::paintPass(Pass &pass)
{
    // A series taken away since the plan (by a handler of an earlier chart's paint): the
    // chart is laid out and painted anew.
    if (pass.items.contains(nullptr)) {
        m_dirty = true;
        updateChart();
        return;
    }
    // The painter of a layout pass: origin at the plot's bottom-left corner.
    const auto startPainting = [this](QPainter *painter) {
        painter->setRenderHint(QPainter::Antialiasing, true);
        painter->translate(0.0, m_plotHeight);
    };
    if (pass.background) {
        paintInBackground(pass);
        return;
    }
    // A new image of the plot size; the buffer of the last pass serves again when it fits.
    if (m_plotImage.size() != pass.imageSize || m_plotImage.format() != QImage::Format_ARGB32_Premultiplied)
        m_plotImage = seriesImage(pass.imageSize, QImage::Format_ARGB32_Premultiplied);
    m_plotImage.fill(Qt::transparent);
    if (m_plotImage.isNull()) {
        setPainting(false);
        m_drawPending = false;
        markDrawn();
        return;
    }
    // The planned series are painted in bands of the plot side by side, each band with every
    // series in order; any other series keeps the plot to one painter here.
    std::vector<Drawing> drawings;
    bool banded = true;
    for (int i = 0; i < pass.items.size(); ++i) {
        JolChartItem *item = pass.items.at(i);
        if (!item->isVisible())
            continue;
        item->setSyncSelection(m_syncSelection);
        if (pass.plans[size_t(i)]) {
            drawings.push_back(lineDrawing(item, *pass.plans[size_t(i)]));
        } else if (pass.areaPlans[size_t(i)]) {
            drawings.push_back(areaDrawing(item, *pass.areaPlans[size_t(i)]));
        } else {
            drawings.push_back([this, item](QPainter *painter) { drawSeries(item, painter); });
            banded = false;
        }
    }
    // Painted here: a picture still painted in the background for an earlier pass is not taken.
    setPainting(false);
    // Nothing to draw leaves the plot image as it is: no painter, no helper woken.
    if (!drawings.empty()) {
        paintInBands(&m_plotImage, banded ? paintingBands() : 1, [&](QPainter *painter) {
            startPainting(painter);
            for (const Drawing &draw : drawings)
                draw(painter);
        });
    }
    update(pass.bounds.toAlignedRect());
    m_paintedFrom = pass.drawing;
    m_drawPending = false;
    markDrawn();
}

void JolChart::paintInBackground(Pass &pass)
{
    std::vector<Drawing> drawings;
    std::vector<std::function<void()>> prepares;
    // Lines and areas paint in bands side by side, as here; a scatter keeps the plot to one
    // painter (see paintPass).
    bool banded = true;
    for (int i = 0; i < pass.items.size(); ++i) {
        JolChartItem *item = pass.items.at(i);
        if (!item->isVisible())
            continue;
        item->setSyncSelection(m_syncSelection);
        std::function<void()> prepare;
        if (pass.plans[size_t(i)]) {
            drawings.push_back(lineDrawingLater(item, std::move(pass.plans[size_t(i)]), &prepare));
        } else if (pass.areaPlans[size_t(i)]) {
            drawings.push_back(areaDrawingLater(item, std::move(pass.areaPlans[size_t(i)]), &prepare));
        } else if (item->chartType() == JolChartItem::ScatteredPoints) {
            banded = false;
            if (std::shared_ptr<ScatterJob> job = scatterJob(item))
                drawings.push_back([job](QPainter *painter) { paintScatter(*job, painter); });
        }
        if (prepare)
            prepares.push_back(std::move(prepare));
    }
    const QSize size = pass.imageSize;
    const double plotHeight = m_plotHeight;
    const quint64 number = pass.number;
    const QRectF bounds = pass.bounds;
    const PaintedFrom drawing = pass.drawing;
    // A core is left to the window: the picture comes a little later, the window goes on.
    const int bands = banded ? qMax(1, paintingBands() - 1) : 1;
    // Nothing of an older picture (another run's, another scale) shows while this one is made.
    m_plotImage = QImage();
    m_paintedFrom = PaintedFrom();
    m_drawPending = true;
    update(bounds.toAlignedRect());
    setPainting(true);
    // A pass begun since, or the chart's leaving the screen, leaves this one's picture untaken:
    // what is left of its work is not done.
    const std::shared_ptr<const std::atomic<quint64>> clock = m_passClock;
    Functions::runInBackground(
        this, [this, size, plotHeight, number, bounds, drawing, bands, clock, drawings = std::move(drawings),
               prepares = std::move(prepares)]() {
            const auto passed = [&] { return clock->load(std::memory_order_relaxed) != number; };
            for (const std::function<void()> &prepare : prepares) {
                if (passed())
                    return Functions::TakeOver([] {});
                prepare();
            }
            if (passed())
                return Functions::TakeOver([] {});
            QImage image(size, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            if (!image.isNull()) {
                paintInBands(&image, bands, [&](QPainter *painter) {
                    painter->setRenderHint(QPainter::Antialiasing, true);
                    painter->translate(0.0, plotHeight);
                    for (const Drawing &draw : drawings)
                        draw(painter);
                });
            }
            return Functions::TakeOver([this, number, bounds, drawing, image]() mutable {
                // A later pass, or the chart's leaving the screen, replaced this picture.
                if (m_passes != number)
                    return;
                m_plotImage = std::move(image);
                m_paintedFrom = drawing;
                m_drawPending = false;
                setPainting(false);
                update(bounds.toAlignedRect());
                markDrawn();
            });
        });
}

void JolChart::setPainting(bool value)
{
    storeExact(this, m_painting, value, &JolChart::paintingChanged);
}

void JolChart::setBackgroundRows(int value)
{
    storeExact(this, m_backgroundRows, value, &JolChart::backgroundRowsChanged);
}

void JolChart::setPaintsInBackground(bool value)
{
    storeExact(this, m_paintsInBackground, value, &JolChart::paintsInBackgroundChanged);
}

bool JolChart::PaintedFrom::operator==(const PaintedFrom &other) const
{
    if (!valid || !other.valid || numbers.size() != other.numbers.size() || series.size() != other.series.size())
        return false;
    // Bit for bit: a not-a-number never matches by accident of ==, -0 differs from +0.
    if (std::memcmp(numbers.constData(), other.numbers.constData(), sizeof(double) * size_t(numbers.size())) != 0)
        return false;
    for (int i = 0; i < series.size(); ++i) {
        if (!series.at(i).isSharedWith(other.series.at(i)))
            return false;
    }
    return true;
}

JolChart::PaintedFrom JolChart::paintedFrom(const QList<JolChartItem *> &items, const QSize &imageSize) const
{
    PaintedFrom out;
    QVector<double> &n = out.numbers;
    n << imageSize.width() << imageSize.height() << m_plotWidth << m_plotHeight << m_xMin << m_xMax
      << m_rangeBehavior << m_syncSelection << items.size();
    const auto colour = [&](const QColor &c) {
        const QRgba64 rgba = c.rgba64();
        n << c.spec() << rgba.red() << rgba.green() << rgba.blue() << rgba.alpha();
    };
    // Rows [from, to) of a column: its series and the rows held in memory when it reads from
    // memory, else the few values themselves; false when neither tells what is drawn.
    const auto rows = [&](const JolChartItem *item, int column, int from, int to) {
        n << column << from << to;
        if (from >= to)
            return true;
        const ColumnReader reader = item->reader();
        ColumnSpan span;
        const ChartColumnSource *source = reader.source();
        // A series made only when read (the incremental sums) is known by its key and its rows,
        // as a span over it would be: neither made again to be recognised nor held.
        quint64 key = 0;
        if (source && source->rowShift() == 0 && source->columnKey(column, &key)) {
            if (key == 0)
                return false;
            n << double(key) << 0 << qMin(source->columnLimit(column), source->rowLimit()) << 0;
            return true;
        }
        if (source && reader.span(column, &span)) {
            const SeriesRef series = source->columnSeries(column);
            if (series.isNull())
                return false;
            out.series << series.shared();
            n << span.lo << span.hi << source->rowShift();
            return true;
        }
        constexpr int FewRows = 64;
        if (to - from > FewRows)
            return false;
        for (int row = from; row < to; ++row)
            n << reader.value(row, column);
        return true;
    };
    for (JolChartItem *item : items) {
        if (!item->isVisible())
            continue;
        // What the painting loop hands the item before it draws.
        item->setSyncSelection(m_syncSelection);
        const int type = item->chartType();
        const JolAxis *axis = item->axis();
        const int size = item->dataSize();
        const QPair<int, int> range = visibleIndexRange(item);
        n << type << size << range.first << range.second << item->selectedRangeStart() << item->selectedRangeEnd()
          << bool(axis) << (axis ? axis->shownMin() : 0.0) << (axis ? axis->shownMax() : 0.0) << item->penWidth()
          << item->penStyle();
        colour(item->chartColor());
        if (type == JolChartItem::ScatteredPoints) {
            if (size <= 0)
                continue;
            const QPair<int, int> drawn = chartpaint::rowsWithin(range.first, range.second, size);
            if (!rows(item, item->xColumn(), drawn.first, drawn.second)
                || !rows(item, item->yColumn(), drawn.first, drawn.second))
                return PaintedFrom();
            n << item->isMasked();
            if (item->isMasked()) {
                const int maskSize = item->maskDataSize();
                if (!rows(item, item->maskYColumn(), 0, maskSize))
                    return PaintedFrom();
            }
        } else if (type == JolChartItem::LineSeries) {
            if (item->showAvgLineChart() || item->showMaxPointChart() || item->showMinPointChart()
                || item->showPosAvgLineChart() || item->showNegAvgLineChart())
                return PaintedFrom();
            if (size <= 0)
                continue;
            const int margin = item->displayMargin() ? 3 : 0;
            const QPair<int, int> drawn =
                chartpaint::rowsWithin(qint64(range.first) - margin, qint64(range.second) + margin, size);
            n << margin;
            if (!rows(item, item->xColumn(), drawn.first, drawn.second)
                || !rows(item, item->yColumn(), drawn.first, drawn.second))
                return PaintedFrom();
            // The x origin of a line may be its first row's x, which may lie outside its rows.
            if (!(m_xMin <= 0))
                n << item->reader().value(range.first, item->xColumn());
        } else {
            return PaintedFrom();
        }
    }
    out.valid = true;
    return out;
}

QVector<JolChart::DrawnSeries> JolChart::shownSeries() const
{
    QVector<DrawnSeries> shown;
    const QList<JolChartItem *> items = findChildren<JolChartItem *>();
    for (const JolChartItem *item : items) {
        if (item->isVisible())
            shown.append({item, item->model(), item->dataSize()});
    }
    return shown;
}

QVector<double> JolChart::ranges() const
{
    QVector<double> values{m_xMin, m_xMax};
    const QList<JolAxis *> axes = findChildren<JolAxis *>();
    for (const JolAxis *axis : axes)
        values << axis->axisMin() << axis->axisMax();
    return values;
}

void JolChart::markDrawn()
{
    m_drawn = shownSeries();
    m_drawnRanges = ranges();
    m_dirty = false;
    Q_EMIT plotPainted();
}

bool JolChart::drawnCurrent() const
{
    // NaN ranges compare unequal to themselves: compared bit for bit.
    const QVector<double> now = ranges();
    return !m_dirty && !m_drawPending && m_drawn == shownSeries() && now.size() == m_drawnRanges.size()
           && std::memcmp(now.constData(), m_drawnRanges.constData(), sizeof(double) * size_t(now.size())) == 0;
}

void JolChart::updateRangeAgregates()
{
    JolChartItem::updateRangeAgregates(findChildren<JolChartItem *>());
}

namespace {
// The chart items of a list handed over from QML; entries of another type are left out.
QList<JolChartItem *> chartItemsOf(const QVariantList &items)
{
    QList<JolChartItem *> list;
    list.reserve(items.size());
    for (const QVariant &entry : items) {
        if (auto *item = qobject_cast<JolChartItem *>(entry.value<QObject *>()))
            list.append(item);
    }
    return list;
}
} // namespace

void JolChart::updateRangeAgregates(const QVariantList &items)
{
    JolChartItem::updateRangeAgregates(chartItemsOf(items));
}

void JolChart::updateAgregates(const QVariantList &items)
{
    JolChartItem::updateAgregates(chartItemsOf(items));
}

void JolChart::drawSeries(JolChartItem *item, QPainter *painter) const
{
    switch (item->chartType()) {
    case JolChartItem::LineSeries:
        drawLineSeries(item, painter);
        break;
    case JolChartItem::ScatteredPoints:
        drawScatteredPoints(item, painter);
        break;
    case JolChartItem::AreaSeries:
        drawAreaSeries(item, painter);
        break;
    case JolChartItem::BarSeries:
        drawBarSeries(item, painter);
        break;
    case JolChartItem::LabelsChart:
        drawLabelsChart(item, painter);
        break;
    default:
        break;
    }
}

QVector<JolChart::XTick> JolChart::xTicks(double screenWidth, double *labelWidth) const
{
    QVector<XTick> out;
    const double span = m_xMax - m_xMin;
    const double pixels = std::floor(m_plotWidth);
    // No finite scale, or an axis without width: no tick.
    if (!std::isfinite(span) || span == 0.0 || !(pixels > 0.0))
        return out;
    QVector<double> values;
    int target = 0;
    bool even = false;
    if (m_tickMultipleOf != 0) {
        const double step = m_plotWidth < screenWidth / 2.0 ? 2.0 * m_tickMultipleOf : double(m_tickMultipleOf);
        const double ratio = span / step;
        if (!(ratio > 0.0) || ratio > pixels)
            return out;
        // As many multiples as whole steps fit in the span, from the first one in range; the
        // right end too when it is a multiple.
        const double first = std::ceil(m_xMin / step) * step;
        const int count = int(ratio);
        for (int k = 0; k < count; ++k)
            values.append(first + k * step);
        const double endSteps = m_xMax / step;
        if (std::fabs(endSteps - std::round(endSteps)) <= 1e-9 * qMax(1.0, std::fabs(endSteps))
            && (values.isEmpty() || values.last() < m_xMax - 1e-9 * std::fabs(span)))
            values.append(std::round(endSteps) * step);
        target = qMax(3, values.size());
    } else {
        const int n = m_ticksCount;
        if (n <= 1 || n > pixels)
            return out;
        for (int i = 0; i < n; ++i)
            values.append(m_xMin + i * span / (n - 1));
        target = n;
        even = true;
    }
    const double perValue = m_plotWidth / span;
    // Neighbouring labels, each centred on its tick, leave a gap between them.
    const auto roomy = [&](const QVector<double> &vs, int decimals) {
        return AxisTicks::roomBetween(vs, decimals, perValue,
                                      [&](const QString &text) { return LabelWidths::advance(m_labelFont, text); });
    };
    // The chart's own ticks stay when they read true, number three or more and, evenly
    // spaced, fall on round steps (multiples make room by doubling their step); ticks of a free
    // step are chosen with room for their labels. A chart of bins whose last one is open
    // upwards keeps its ticks on the bin edges, round or not: they say where a bin begins.
    int decimals = m_decimalNumbers;
    const bool onBinEdges = std::isfinite(m_xOpenFrom);
    if (values.size() < 3 || (even && !onBinEdges && !AxisTicks::roundSteps(values))
        || !AxisTicks::readable(values, decimals)) {
        const AxisTicks::Plan plan = AxisTicks::nice(m_xMin, m_xMax, target, [&](const AxisTicks::Plan &p) {
            return roomy(p.values, p.decimals);
        });
        values = plan.values;
        decimals = plan.decimals;
        even = false;
    }
    const double s = values.size() >= 2 ? std::fabs(values[1] - values[0]) * perValue : m_plotWidth;
    *labelWidth = s;
    const int n = values.size();
    for (int i = 0; i < n; ++i) {
        const double x = even ? i * s : (values[i] - m_xMin) * perValue;
        const bool right = even ? i == n - 1 : std::fabs(x - m_plotWidth) < 0.5;
        out.append({x, values[i], AxisTicks::text(values[i], decimals), right});
    }
    if (std::isfinite(m_xOpenFrom)) {
        const double near = 1e-9 * qMax(1.0, std::fabs(span));
        for (XTick &tick : out) {
            if (std::fabs(tick.value - m_xOpenFrom) <= near)
                tick.text.prepend(QChar(0x2265)); // ≥
            else if (tick.value > m_xOpenFrom)
                tick.text.clear();
        }
    }
    return out;
}

void JolChart::paint(QPainter *painter)
{
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->save();
    painter->setPen(QPen(m_axisColor, 1, Qt::SolidLine));
    painter->setFont(m_labelFont);
    painter->translate(m_leftMargin, m_plotHeight + m_topMargin);
    painter->drawLine(QPointF(0, 0), QPointF(int(m_plotWidth), 0));
    drawXAxis(painter);
    // Centred on its 10-pixel row but not cut to it: the letters are taller than the row.
    if (m_showXLabel)
        painter->drawText(QRectF(0, 16, int(m_plotWidth), 10), Qt::AlignCenter | Qt::TextDontClip, m_xLabel);
    drawYAxes(painter);
    painter->restore();
    if (!m_plotImage.isNull())
        painter->drawImage(QRect(int(m_leftMargin), int(m_topMargin), int(m_plotWidth), int(m_plotHeight)),
                           m_plotImage);
}

void JolChart::drawXAxis(QPainter *painter) const
{
    double s = 0.0;
    const QVector<XTick> ticks = xTicks(firstScreenWidth(), &s);
    // Labels are centred on their 10-pixel row but not cut to it: the letters are taller.
    for (int i = 0; i < ticks.size(); ++i) {
        const double x = ticks[i].x;
        painter->drawLine(QPointF(x, 0), QPointF(x, 4));
        const QString &text = ticks[i].text;
        const double w = LabelWidths::advance(m_labelFont, text);
        if (startsAtLeftEdge(ticks[i], w))
            painter->drawText(QRectF(-m_leftMargin, 6, w, 10), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip,
                              text);
        else if (ticks[i].alignRight)
            painter->drawText(QRectF(int(x - s), 6, int(s), 10), Qt::AlignRight | Qt::AlignVCenter | Qt::TextDontClip,
                              text);
        else
            painter->drawText(QRectF(int(x - s), 6, int(2 * s), 10), Qt::AlignCenter | Qt::TextDontClip, text);
        painter->setOpacity(0.2);
        painter->drawLine(QPointF(x, 0), QPointF(x, -m_plotHeight));
        painter->setOpacity(1.0);
    }
}

void JolChart::drawYAxes(QPainter *painter) const
{
    painter->save();
    painter->setFont(m_labelFont);
    const auto drawTicks = [&](const JolAxis *axis, double W, double D, bool left) {
        const QVector<JolAxis::Tick> ticks = axis->ticks(m_plotHeight, labelLineHeight());
        for (const JolAxis::Tick &tick : ticks) {
            const double y = -tick.height;
            const QString &text = tick.text;
            if (left) {
                painter->drawLine(QPointF(0, y), QPointF(-4, y));
                painter->drawText(QRectF(-5 - W, int(y) - 10, W, 20), Qt::AlignRight | Qt::AlignVCenter, text);
                painter->setOpacity(0.2);
                painter->drawLine(QPointF(D, y), QPointF(D + m_plotWidth, y));
            } else {
                painter->drawLine(QPointF(0, y), QPointF(4, y));
                painter->drawText(QRectF(5, int(y) - 10, W, 20), Qt::AlignLeft | Qt::AlignVCenter, text);
                painter->setOpacity(0.2);
                painter->drawLine(QPointF(-D, y), QPointF(-D - m_plotWidth, y));
            }
            painter->setOpacity(1.0);
        }
    };

    double D = 0.0;
    const JolAxis *previous = nullptr;
    for (const QPointer<JolAxis> &axis : m_leftAxes) {
        if (!axis || !axis->isVisible())
            continue;
        const double W = labelRoom(axis);
        if (previous) {
            const double d = drawnLabelWidth(previous) + (axis->showLabel() ? 20 : 0);
            painter->translate(-d, 0);
            D += d;
        }
        painter->drawLine(QPointF(0, 0), QPointF(0, -int(m_plotHeight)));
        drawTicks(axis, W, D, true);
        painter->rotate(-90);
        painter->drawText(QRectF(0, -20 - W, int(m_plotHeight), 20), Qt::AlignTop | Qt::AlignHCenter, axis->label());
        painter->rotate(90);
        previous = axis;
    }
    painter->restore();

    painter->save();
    painter->translate(m_plotWidth, 0);
    D = 0.0;
    previous = nullptr;
    for (const QPointer<JolAxis> &axis : m_rightAxes) {
        if (!axis)
            continue;
        const double W = labelRoom(axis);
        if (previous) {
            const double d = drawnLabelWidth(previous) + (axis->showLabel() ? 20 : 0);
            painter->translate(d, 0);
            D += d;
        }
        painter->drawLine(QPointF(0, 0), QPointF(0, -int(m_plotHeight)));
        drawTicks(axis, W, D, false);
        painter->save();
        painter->translate(0, -m_plotHeight);
        painter->rotate(90);
        painter->drawText(QRectF(0, -20 - W, int(m_plotHeight), 20), Qt::AlignTop | Qt::AlignHCenter, axis->label());
        painter->restore();
        previous = axis;
    }
    painter->restore();
}

void JolChart::zoom(double angleDelta)
{
    const double level = m_zoomLevel + (angleDelta < 0 ? 0.05 : -0.05);
    if (level > 0.02 && level < 10.0 && level != m_zoomLevel) {
        m_zoomLevel = level;
        Q_EMIT zoomLevelChanged();
    }
    m_dirty = true;
    updateChart();
}

int JolChart::getIndexForXRatio(double ratio, JolChartItem *item) const
{
    if (!item)
        return 0;
    const double target = m_xEdgeLeft + ratio * (m_xEdgeRight - m_xEdgeLeft);
    if (target <= m_xEdgeLeft)
        return 0;
    if (target >= m_xEdgeRight)
        return item->dataSize();
    const int n = item->dataSize();
    if (n <= 0)
        return 0;
    const ColumnReader reader = item->reader();
    const int column = item->xColumn();
    int lo = 0;
    int hi = n;
    int mid = 0;
    while (lo < hi) {
        mid = lo + (hi - lo) / 2;
        const double v = reader.value(mid, column);
        if (v == target)
            return mid;
        if (v > target) {
            if (mid > 0) {
                const double before = reader.value(mid - 1, column);
                if (target > before)
                    return (v - target) < (target - before) ? mid : mid - 1;
            }
            hi = mid;
        } else {
            const double after = reader.value(mid + 1, column);
            if (after > target)
                return (after - target) < (target - v) ? mid + 1 : mid;
            lo = mid + 1;
        }
    }
    return mid;
}

QVariant JolChart::timeFromChart(const QVariantList &items, double relativeX, double relativeY) const
{
    for (const QVariant &entry : items) {
        auto *item = qobject_cast<JolChartItem *>(entry.value<QObject *>());
        if (!item || !item->isVisible())
            continue;
        const ChartColumnSource *source = item->columnSource();
        const JolAxis *axis = item->axis();
        if (!source || !axis)
            continue;
        const double x = m_xMin + relativeX * (m_xMax - m_xMin);
        const double y = axis->shownMin() + (1.0 - relativeY) * (axis->shownMax() - axis->shownMin());
        const QPointF found = source->nearestPoint(this, item, x, y);
        if (found.x() >= 0.0) {
            return QVariantMap{{QStringLiteral("time"), found.x()},
                               {QStringLiteral("timeIdx"), found.y()},
                               {QStringLiteral("chartItem"), QVariant::fromValue<QObject *>(item)}};
        }
    }
    return QVariantMap{{QStringLiteral("time"), -1},
                       {QStringLiteral("timeIdx"), 0},
                       {QStringLiteral("chartItem"), QVariant::fromValue<QObject *>(nullptr)}};
}
