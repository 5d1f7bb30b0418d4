#include "charts/jolchartitem.h"

#include "charts/charthost.h"
#include "charts/jolaxis.h"
#include "core/cppuilogic.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QPointer>

#include <cmath>
#include <cstring>
#include <limits>

namespace {
// Exact comparison; for doubles a NaN differs from everything, itself included.
template<typename T>
void storeSeriesValue(JolChartItem *item, T &member, const T &value, void (JolChartItem::*changed)())
{
    if (member == value)
        return;
    member = value;
    Q_EMIT(item->*changed)();
}

int truncated(double value)
{
    // Row products of a count and a ratio in 0..1; saturate rather than overflow elsewhere.
    if (!(value > std::numeric_limits<int>::min()))
        return value != value ? 0 : std::numeric_limits<int>::min();
    if (value >= std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    return int(value);
}

// A model's columns with a constant added to one of them (the x column of an item drawn on
// edges of its own): that column is read cell by cell, never as a span of memory.
class OffsetColumns final : public ChartColumnSource
{
public:
    OffsetColumns(const ChartColumnSource *inner, int column, double offset)
        : m_inner(inner)
        , m_column(column)
        , m_offset(offset)
    {
    }

    int columnLimit(int column) const override { return m_inner->columnLimit(column); }
    double columnValue(int column, int row) const override
    {
        const double v = m_inner->columnValue(column, row);
        return column == m_column ? v + m_offset : v;
    }
    bool columnSpan(int column, ColumnSpan *span) const override
    {
        return column != m_column && m_inner->columnSpan(column, span);
    }
    SeriesRef columnSeries(int column) const override { return m_inner->columnSeries(column); }
    bool columnKey(int column, quint64 *key) const override { return m_inner->columnKey(column, key); }
    int rowShift() const override { return m_inner->rowShift(); }
    int rowLimit() const override { return m_inner->rowLimit(); }
    QPointF nearestPoint(const JolChart *chart, const JolChartItem *item, double x, double y) const override
    {
        // The model looks the point up in its own column.
        return m_inner->nearestPoint(chart, item, x - m_offset, y);
    }

private:
    const ChartColumnSource *m_inner;
    int m_column;
    double m_offset;
};

bool sameBits(const StoredSeries &a, const SeriesRef &b)
{
    return !b.isNull() && StoredSeries::sameBits(a, b.shared());
}

// Rows [lo, hi) read through `value`; `zeroBefore` and `zeroAfter`, when not -1, are the rows
// of a 0 read before and after them. The extremes are the first rows that reach them.
template<typename Read>
JolChartItem::Scan scanRows(Read value, int from, int to, int lo, int hi, int zeroBefore, int zeroAfter)
{
    JolChartItem::Scan scan;
    double max = -std::numeric_limits<double>::infinity();
    double min = std::numeric_limits<double>::infinity();
    double sum = 0.0;
    int maxRow = -1;
    int minRow = -1;
    const auto take = [&](double v, int row) {
        if (v > max) {
            max = v;
            maxRow = row;
        }
        if (v < min) {
            min = v;
            minRow = row;
        }
        sum += v;
    };
    if (zeroBefore >= 0)
        take(0.0, zeroBefore);
    for (int row = lo; row < hi; ++row)
        take(value(row), row);
    if (zeroAfter >= 0)
        take(0.0, zeroAfter);
    scan.any = from < to;
    scan.max = maxRow < 0 ? 0.0 : max;
    scan.min = minRow < 0 ? 0.0 : min;
    scan.sum = sum;
    scan.maxRow = maxRow;
    scan.minRow = minRow;
    return scan;
}
} // namespace

JolChartItem::JolChartItem(QQuickItem *parent)
    : QQuickItem(parent)
{
    connect(this, &QQuickItem::visibleChanged, this, &JolChartItem::onVisibleChanged);
}

JolChartItem::~JolChartItem() = default;

// Showing or hiding a series repaints its chart without recomputing statistics.
void JolChartItem::onVisibleChanged()
{
    if (!isVisible())
        letGoOfGeometry();
    if (auto *chart = dynamic_cast<ChartHost *>(parentItem()))
        chart->seriesShownOrHidden();
}

void JolChartItem::setChartType(int value) { storeSeriesValue(this, m_chartType, value, &JolChartItem::chartTypeChanged); }
void JolChartItem::setDistribution(int value) { storeSeriesValue(this, m_distribution, value, &JolChartItem::distributionChanged); }
void JolChartItem::setXColumn(int value)
{
    if (m_xColumn == value)
        return;
    m_xColumn = value;
    makeOffsetSource();
    Q_EMIT xColumnChanged();
}

void JolChartItem::setXOffset(double value)
{
    if (m_xOffset == value)
        return;
    m_xOffset = value;
    makeOffsetSource();
    // What was drawn or scanned at the old places is no longer where the series lies.
    letGoOfGeometry();
    Q_EMIT xOffsetChanged();
}

void JolChartItem::makeOffsetSource()
{
    m_offsetSource.reset();
    if (m_xOffset == 0.0 || !std::isfinite(m_xOffset) || !m_model)
        return;
    const ChartColumnSource *own = ChartColumnSource::implementedBy(m_model.data());
    const ChartColumnSource *inner = own ? own : m_adapter.get();
    if (inner)
        m_offsetSource = std::make_unique<OffsetColumns>(inner, m_xColumn, m_xOffset);
}
void JolChartItem::setYColumn(int value) { storeSeriesValue(this, m_yColumn, value, &JolChartItem::yColumnChanged); }
void JolChartItem::setMaskXColumn(int value) { storeSeriesValue(this, m_maskXColumn, value, &JolChartItem::maskXColumnChanged); }
void JolChartItem::setMaskYColumn(int value) { storeSeriesValue(this, m_maskYColumn, value, &JolChartItem::maskYColumnChanged); }
void JolChartItem::setMaskDataSize(int value) { storeSeriesValue(this, m_maskDataSize, value, &JolChartItem::maskDataSizeChanged); }
void JolChartItem::setIsMasked(bool value) { storeSeriesValue(this, m_isMasked, value, &JolChartItem::isMaskedChanged); }
void JolChartItem::setChartColor(const QColor &value) { storeSeriesValue(this, m_chartColor, value, &JolChartItem::chartColorChanged); }
void JolChartItem::setValueColor(const QColor &value) { storeSeriesValue(this, m_valueColor, value, &JolChartItem::valueColorChanged); }
void JolChartItem::setPenStyle(Qt::PenStyle value) { storeSeriesValue(this, m_penStyle, value, &JolChartItem::penStyleChanged); }
void JolChartItem::setPenWidth(int value) { storeSeriesValue(this, m_penWidth, value, &JolChartItem::penWidthChanged); }
void JolChartItem::setMaxValue(double value) { storeSeriesValue(this, m_maxValue, value, &JolChartItem::maxValueChanged); }
void JolChartItem::setMinValue(double value) { storeSeriesValue(this, m_minValue, value, &JolChartItem::minValueChanged); }
void JolChartItem::setAvgValue(double value) { storeSeriesValue(this, m_avgValue, value, &JolChartItem::avgValueChanged); }
void JolChartItem::setTotalValue(double value) { storeSeriesValue(this, m_totalValue, value, &JolChartItem::totalValueChanged); }
void JolChartItem::setAvgValueInRange(double value) { storeSeriesValue(this, m_avgValueInRange, value, &JolChartItem::avgValueInRangeChanged); }
void JolChartItem::setMaxValueInRange(double value) { storeSeriesValue(this, m_maxValueInRange, value, &JolChartItem::maxValueInRangeChanged); }
void JolChartItem::setMinValueInRange(double value) { storeSeriesValue(this, m_minValueInRange, value, &JolChartItem::minValueInRangeChanged); }
void JolChartItem::setTotalValueInRange(double value) { storeSeriesValue(this, m_totalValueInRange, value, &JolChartItem::totalValueInRangeChanged); }
void JolChartItem::setDisplayMargin(bool value) { storeSeriesValue(this, m_displayMargin, value, &JolChartItem::displayMarginChanged); }
void JolChartItem::setCascadeEdges(bool value) { storeSeriesValue(this, m_cascadeEdges, value, &JolChartItem::cascadeEdgesChanged); }
void JolChartItem::setPositiveColor(const QColor &value) { storeSeriesValue(this, m_positiveColor, value, &JolChartItem::positiveColorChanged); }
void JolChartItem::setNegativeColor(const QColor &value) { storeSeriesValue(this, m_negativeColor, value, &JolChartItem::negativeColorChanged); }
void JolChartItem::setOriginValue(double value) { storeSeriesValue(this, m_originValue, value, &JolChartItem::originValueChanged); }
void JolChartItem::setHighlightPositivity(bool value) { storeSeriesValue(this, m_highlightPositivity, value, &JolChartItem::highlightPositivityChanged); }
void JolChartItem::setSelectedRangeStart(int value) { storeSeriesValue(this, m_selectedRangeStart, value, &JolChartItem::selectedRangeStartChanged); }
void JolChartItem::setSelectedRangeEnd(int value) { storeSeriesValue(this, m_selectedRangeEnd, value, &JolChartItem::selectedRangeEndChanged); }
void JolChartItem::setDataSize(int value) { storeSeriesValue(this, m_dataSize, value, &JolChartItem::dataSizeChanged); }
void JolChartItem::setShowAvgLineChart(bool value) { storeSeriesValue(this, m_showAvgLineChart, value, &JolChartItem::showAvgLineChartChanged); }
void JolChartItem::setShowMaxPointChart(bool value) { storeSeriesValue(this, m_showMaxPointChart, value, &JolChartItem::showMaxPointChartChanged); }
void JolChartItem::setShowMinPointChart(bool value) { storeSeriesValue(this, m_showMinPointChart, value, &JolChartItem::showMinPointChartChanged); }
void JolChartItem::setShowNegAvgLineChart(bool value) { storeSeriesValue(this, m_showNegAvgLineChart, value, &JolChartItem::showNegAvgLineChartChanged); }
void JolChartItem::setShowPosAvgLineChart(bool value) { storeSeriesValue(this, m_showPosAvgLineChart, value, &JolChartItem::showPosAvgLineChartChanged); }
void JolChartItem::setOverrideNegAvg(double value) { storeSeriesValue(this, m_overrideNegAvg, value, &JolChartItem::overrideNegAvgChanged); }
void JolChartItem::setOverridePosAvg(double value) { storeSeriesValue(this, m_overridePosAvg, value, &JolChartItem::overridePosAvgChanged); }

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
    m_adapter = ChartColumnSource::adapterFor(value);
    makeOffsetSource();
    m_cache = WholeColumnCache();
    m_geometry = KeptGeometry();
    disconnect(m_seriesReplaced);
    disconnect(m_modelReset);
    if (value) {
        m_seriesReplaced = connect(value, &QAbstractItemModel::layoutChanged, this, &JolChartItem::dropReplacedSeries);
        m_modelReset = connect(value, &QAbstractItemModel::modelReset, this, &JolChartItem::dropReplacedSeries);
    }
    Q_EMIT modelChanged();
}

void JolChartItem::dropReplacedSeries() const
{
    // A series the model has replaced (a run read again, a layer computed again) is no longer
    // the column's: what was found on it can never be found again, and would keep it alive
    // beside its successor while the chart is not drawn again (a view not shown).
    // A column whose series is made when read is asked for its key, not made: the whole-column
    // figures hold that key alone; the geometry and the window scan held the series made, which
    // the column may have let go of since, and go with the question.
    const ChartColumnSource *source = columnSource();
    const auto keyed = [source](int column) {
        quint64 key = 0;
        return source && source->columnKey(column, &key);
    };
    const auto replaced = [&](const StoredSeries &held, int column) {
        if (held.isEmpty())
            return false;
        if (keyed(column))
            return true;
        const SeriesRef now = source ? source->columnSeries(column) : SeriesRef();
        return now.isNull() || !held.isSharedWith(now.shared());
    };
    if (m_cache.keyed) {
        quint64 key = 0;
        if (!source || !source->columnKey(m_cache.yColumn, &key) || key != m_cache.key)
            m_cache = WholeColumnCache();
    } else if (replaced(m_cache.series, m_cache.yColumn)) {
        m_cache = WholeColumnCache();
    }
    if (replaced(m_geometry.xSeries, m_xColumn) || replaced(m_geometry.ySeries, m_yColumn))
        m_geometry = KeptGeometry();
    if (replaced(m_windowScan.series, m_windowScan.yColumn))
        m_windowScan = WindowScanCache();
}

const ChartColumnSource *JolChartItem::columnSource() const
{
    if (!m_model)
        return nullptr;
    if (m_offsetSource)
        return m_offsetSource.get();
    if (const ChartColumnSource *own = ChartColumnSource::implementedBy(m_model.data()))
        return own;
    return m_adapter.get();
}

int JolChartItem::modelColumnLimit() const
{
    const ChartColumnSource *source = columnSource();
    return source ? source->columnLimit(m_yColumn) : 0;
}

int JolChartItem::dataSize() const
{
    return m_dataSize != 0 ? m_dataSize : modelColumnLimit();
}

int JolChartItem::maskDataSize() const
{
    if (m_maskDataSize != 0)
        return m_maskDataSize;
    const ChartColumnSource *source = columnSource();
    return source ? source->columnLimit(m_maskYColumn) : 0;
}

int JolChartItem::syncedSelectionStart() const
{
    return truncated(dataSize() * CppUiLogic::instance()->selectionFromAxis());
}

int JolChartItem::syncedSelectionEnd() const
{
    return truncated(dataSize() * CppUiLogic::instance()->selectionToAxis());
}

int JolChartItem::selectedRangeStart() const
{
    if (m_selectedRangeStart != -1)
        return m_selectedRangeStart;
    return m_syncSelection ? syncedSelectionStart() : 0;
}

int JolChartItem::selectedRangeEnd() const
{
    if (m_selectedRangeEnd != -1)
        return m_selectedRangeEnd;
    return m_syncSelection ? syncedSelectionEnd() : dataSize();
}

double JolChartItem::getValueAt(int index) const
{
    if (!m_model)
        return 0.0;
    return reader().value(index, m_yColumn);
}

double JolChartItem::getValueForIndex(double indexRelativePosition) const
{
    if (!m_model)
        return 0.0;
    const int start = selectedRangeStart();
    const int end = selectedRangeEnd();
    int row = truncated(double(end - start) * indexRelativePosition + start);
    // The right edge of the range is its last row, not the row past it.
    if (end > start && row >= end)
        row = end - 1;
    return reader().value(row, m_yColumn);
}

double JolChartItem::valuesStartX() const
{
    const ChartColumnSource *source = columnSource();
    if (!source)
        return qQNaN();
    const ColumnReader columns = reader();
    const int rows = qMin(source->columnLimit(m_yColumn), source->columnLimit(m_xColumn));
    for (int row = 0; row < rows; ++row) {
        const double y = columns.value(row, m_yColumn);
        if (std::isfinite(y) && y != 0.0)
            return columns.value(row, m_xColumn);
    }
    return qQNaN();
}

double JolChartItem::valuesEndX() const
{
    const ChartColumnSource *source = columnSource();
    if (!source)
        return qQNaN();
    const ColumnReader columns = reader();
    const int rows = qMin(source->columnLimit(m_yColumn), source->columnLimit(m_xColumn));
    for (int row = rows - 1; row >= 0; --row) {
        const double y = columns.value(row, m_yColumn);
        if (!std::isfinite(y) || y == 0.0)
            continue;
        if (row + 1 < rows)
            return columns.value(row + 1, m_xColumn);
        // The last row's step is as wide as the one before it.
        const double x = columns.value(row, m_xColumn);
        return row > 0 ? 2 * x - columns.value(row - 1, m_xColumn) : x;
    }
    return qQNaN();
}

JolChartItem::Scan JolChartItem::scanColumn(const ColumnReader &reader, int column, int from, int to)
{
    ColumnSpan span;
    if (from < to && reader.span(column, &span))
        return scanSpan(span, from, to);
    return scanRows([&](int row) { return reader.value(row, column); }, from, to, from, to, -1, -1);
}

JolChartItem::Scan JolChartItem::scanSpan(const ColumnSpan &span, int from, int to)
{
    // Rows outside the span read 0: only the first of a run of zeros can move an extreme,
    // and adding +0 to a sum that starts at +0 never changes it.
    const int lo = qBound(from, span.lo, to);
    const int hi = qBound(lo, span.hi, to);
    return span.read([&](auto r) {
        return scanRows([r](int row) { return r[row]; }, from, to, lo, hi, from < lo ? from : -1, hi < to ? hi : -1);
    });
}

bool JolChartItem::windowScanned(const ColumnSpan &span, int from, int to, Scan *scan) const
{
    const WindowScanCache &c = m_windowScan;
    if (!c.valid || c.model != m_model.data() || c.yColumn != m_yColumn || c.from != from || c.to != to
        || c.lo != span.lo || c.hi != span.hi || c.base != span.base || span.series.isNull()
        || !c.series.isSharedWith(span.series.shared()))
        return false;
    *scan = c.scan;
    return true;
}

void JolChartItem::keepWindowScan(const ColumnSpan &span, int from, int to, const Scan &scan) const
{
    // Kept only until the event loop runs again: the series stays shared meanwhile, so it
    // cannot change under the figures, and a series the run has replaced since is not held on.
    static QVector<QPointer<JolChartItem>> keeping;
    if (!QCoreApplication::instance())
        return;
    if (keeping.isEmpty()) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [] {
                for (const QPointer<JolChartItem> &item : qAsConst(keeping)) {
                    if (item)
                        item->m_windowScan = WindowScanCache();
                }
                keeping.clear();
            },
            Qt::QueuedConnection);
    }
    keeping.append(const_cast<JolChartItem *>(this));
    m_windowScan = {true, m_model.data(), m_yColumn, from, to, span.lo, span.hi, span.base, span.series.shared(), scan};
}

// A scan that finds no extreme leaves the rows of the previous one, as the markers expect.
void JolChartItem::keepRows(const Scan &scan)
{
    if (scan.maxRow >= 0)
        m_maxRow = scan.maxRow;
    if (scan.minRow >= 0)
        m_minRow = scan.minRow;
}

void JolChartItem::updateAgregate(bool fullRange)
{
    if (!fullRange) {
        updateRangeAgregates({this});
        return;
    }
    const ChartColumnSource *source = columnSource();
    if (!source)
        return;
    const int rows = source->columnLimit(m_yColumn);
    const ColumnReader columns = reader();
    const int xRows = source->columnLimit(m_xColumn);
    Scan scan;
    if (wholeColumnCached(source, rows)) {
        scan = m_cache.scan;
    } else {
        scan = scanColumn(columns, m_yColumn, 0, rows);
        keepWholeColumn(source, rows, scan);
    }
    keepRows(scan);
    setMaxValue(scan.max);
    setMinValue(scan.min);
    setAvgValue(xRows != 0 ? scan.sum / xRows : 0.0);
    setTotalValue(scan.sum);
}

void JolChartItem::updateAgregates(const QList<JolChartItem *> &items)
{
    // What each item's column reads, found here; the columns in memory not scanned before are
    // scanned on pool threads (they are not written while this thread waits), and the figures
    // set here, in the items' order, as updateAgregate() sets them.
    struct Whole
    {
        QPointer<JolChartItem> item;
        int rows = 0;
        ColumnSpan span;
        Scan scan;
    };
    // A handler of a figure's change may take a later item away.
    const QVector<QPointer<JolChartItem>> kept(items.begin(), items.end());
    QVector<Whole> wholes;
    for (JolChartItem *item : items) {
        const ChartColumnSource *source = item ? item->columnSource() : nullptr;
        if (!source)
            continue;
        Whole w;
        w.item = item;
        w.rows = source->columnLimit(item->m_yColumn);
        if (w.rows > 0 && !item->wholeColumnCached(source, w.rows) && item->reader().span(item->m_yColumn, &w.span))
            wholes.append(w);
    }
    Whole *const shared = wholes.data();
    runChunks(wholes.size(), [&](int i) { shared[i].scan = scanSpan(shared[i].span, 0, shared[i].rows); });
    for (const Whole &w : qAsConst(wholes)) {
        JolChartItem *item = w.item;
        const ChartColumnSource *source = item ? item->columnSource() : nullptr;
        ColumnSpan now;
        if (!source || source->columnLimit(item->m_yColumn) != w.rows || !item->reader().span(item->m_yColumn, &now)
            || now.lo != w.span.lo || now.hi != w.span.hi || now.base != w.span.base
            || !now.series.isSameSeries(w.span.series) || item->wholeColumnCached(source, w.rows))
            continue;
        item->keepWholeColumn(source, w.rows, w.scan);
    }
    // Each item's figures, now read back from what was just kept (or scanned as before).
    for (const QPointer<JolChartItem> &item : kept) {
        if (item)
            item->updateAgregate(true);
    }
}

void JolChartItem::keepWholeColumn(const ChartColumnSource *source, int rows, const Scan &scan)
{
    // A series made only when read is not held here: its key is.
    m_cache = WholeColumnCache();
    quint64 key = 0;
    if (source->columnKey(m_yColumn, &key)) {
        m_cache.valid = key != 0;
        m_cache.keyed = true;
        m_cache.key = key;
    } else {
        const SeriesRef series = source->columnSeries(m_yColumn);
        m_cache.valid = !series.isNull();
        m_cache.series = series.shared();
    }
    m_cache.model = m_model.data();
    m_cache.yColumn = m_yColumn;
    m_cache.rows = rows;
    m_cache.shift = source->rowShift();
    m_cache.rowLimit = source->rowLimit();
    m_cache.scan = scan;
}

bool JolChartItem::wholeColumnCached(const ChartColumnSource *source, int rows) const
{
    if (!m_cache.valid || m_cache.model != m_model.data() || m_cache.yColumn != m_yColumn || m_cache.rows != rows
        || m_cache.shift != source->rowShift() || m_cache.rowLimit != source->rowLimit())
        return false;
    quint64 key = 0;
    if (source->columnKey(m_yColumn, &key))
        return m_cache.keyed && key != 0 && key == m_cache.key;
    return !m_cache.keyed && sameBits(m_cache.series, source->columnSeries(m_yColumn));
}

void JolChartItem::updateRangeAgregates(const QList<JolChartItem *> &items)
{
    // What each item's window reads, found here; the rows in memory are scanned on pool
    // threads (the columns are not written while this thread waits), one item a task, each in
    // row order as alone, and the figures are set here, in the items' order.
    struct Window
    {
        QPointer<JolChartItem> item;
        int from = 0;
        int to = 0;
        int rows = 0;
        ColumnSpan span;
        Scan scan;
        bool scanned = false;
    };
    const CppUiLogic *logic = CppUiLogic::instance();
    QVector<Window> windows;
    windows.reserve(items.size());
    QVector<int> direct;
    // Windows over the same memory and rows (the IMU charts draw each channel against eight
    // travels) are scanned once: the scan reads nothing else.
    QVector<int> scannedAs;
    const auto sameRows = [](const Window &a, const Window &b) {
        return a.from == b.from && a.to == b.to && a.span.lo == b.span.lo && a.span.hi == b.span.hi
               && a.span.base == b.span.base && a.span.series.isSameSeries(b.span.series);
    };
    for (JolChartItem *item : items) {
        const ChartColumnSource *source = item ? item->columnSource() : nullptr;
        if (!source)
            continue;
        Window w;
        w.item = item;
        const int rows = source->columnLimit(item->m_yColumn);
        w.rows = rows;
        w.from = qBound(0, truncated(rows * logic->selectionFromAxis()), rows);
        w.to = qBound(0, truncated(rows * logic->selectionToAxis()), rows);
        // A window over the whole column scans what the whole-column statistics scanned.
        if (w.from == 0 && w.to == rows && item->wholeColumnCached(source, rows)) {
            w.scan = item->m_cache.scan;
        } else if (w.from < w.to && item->reader().span(item->m_yColumn, &w.span)) {
            // The same window of the same memory as last time is read back, not scanned.
            if (!item->windowScanned(w.span, w.from, w.to, &w.scan)) {
                int first = -1;
                for (int d = 0; d < direct.size() && first < 0; ++d) {
                    if (sameRows(windows.at(direct.at(d)), w))
                        first = direct.at(d);
                }
                if (first < 0)
                    direct.append(windows.size());
                scannedAs.append(first < 0 ? windows.size() : first);
                w.scanned = true;
                windows.append(w);
                continue;
            }
        } else {
            w.scan = scanColumn(item->reader(), item->m_yColumn, w.from, w.to);
        }
        scannedAs.append(windows.size());
        windows.append(w);
    }
    Window *const shared = windows.data();
    runChunks(direct.size(), [&](int i) {
        Window &w = shared[direct.at(i)];
        w.scan = scanSpan(w.span, w.from, w.to);
    });
    for (int i = 0; i < windows.size(); ++i) {
        Window &w = shared[i];
        w.scan = shared[scannedAs.at(i)].scan;
        JolChartItem *item = w.item;
        // A figure set before may have led a binding to destroy a later item.
        if (!item)
            continue;
        if (w.scanned)
            item->keepWindowScan(w.span, w.from, w.to, w.scan);
        // A window over the whole column in memory scanned what the whole-column statistics
        // scan: the next whole window (or whole-column figures) reads it back.
        if (w.from == 0 && w.to == w.rows && !w.span.series.isNull()) {
            if (const ChartColumnSource *source = item->columnSource()) {
                if (source->columnLimit(item->m_yColumn) == w.rows && !item->wholeColumnCached(source, w.rows))
                    item->keepWholeColumn(source, w.rows, w.scan);
            }
        }
        item->keepRows(w.scan);
        item->setMaxValueInRange(w.scan.max);
        item->setMinValueInRange(w.scan.min);
        // The average is over the rows summed, whatever range the item draws.
        item->setAvgValueInRange(w.to > w.from ? w.scan.sum / (w.to - w.from) : 0.0);
        item->setTotalValueInRange(w.scan.sum);
    }
}

QPen JolChartItem::linePen() const
{
    QPen pen(m_chartColor);
    pen.setCosmetic(true);
    pen.setStyle(m_penStyle);
    if (m_penStyle == Qt::CustomDashLine)
        pen.setDashPattern({5, 5, 5, 5});
    pen.setWidth(m_penWidth);
    return pen;
}
