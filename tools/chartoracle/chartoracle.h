/*
 * Gives chart tests a table model and a slow, plain reference for what the chart draws.
 * VectorColumnsModel answers in two ways, cell by cell through data() and by whole columns through
 * the ChartColumnSource calls; both must agree on limits and row shift, or a comparison would
 * measure the model and not the chart. The literal scan and painters read values through cell()
 * alone and take range, scale and pens from the chart and item. paintSeries() sets up the image
 * and origin the painters rely on, and onePainter() runs the chart's own painters inside it.
 */
#pragma once

// Test and benchmark support for the chart element: a run-like table model over plain
// vectors, and the literal painters and scan that the chart's fast paths are checked against.
// Header only; nothing here is product code.

#include "charts/chartcolumnsource.h"
#include "charts/jolaxis.h"
#include "charts/jolchart.h"
#include "charts/jolchartitem.h"
#include "core/cppuilogic.h"

#include <QAbstractTableModel>
#include <QImage>
#include <QPainter>
#include <QPolygonF>
#include <QSet>

#include <cmath>
#include <functional>
#include <limits>

namespace ChartOracle {

// A table of series read in place, answering cells as the run table model does: role 0 only,
// at most max(15, rows of column 0) rows, and a row shift that displaces the listed columns
// (with a shift set, a row whose shifted row lies outside the column reads the integer 0).
class VectorColumnsModel : public QAbstractTableModel, public ChartColumnSource
{
public:
    explicit VectorColumnsModel(int columnCount = 8)
        : m_columns(columnCount)
    {
    }

    void setColumn(int column, const QVector<double> &series)
    {
        beginResetModel();
        m_columns[column] = series;
        endResetModel();
    }
    // Hands out the stored vector itself for editing in place; unlike setColumn(), this sends no
    // model signal.
    QVector<double> &column(int column) { return m_columns[column]; }
    void setShift(int shift, const QSet<int> &shifted)
    {
        m_shift = shift;
        m_shifted = shifted;
    }
    int shift() const { return m_shift; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        // Column 0 alone decides, with a floor of 15: 4 values there give 15 rows, 40 give 40. A
        // longer column elsewhere is cut for table readers.
        return parent.isValid() ? 0 : qMax(15, columnLimit(0));
    }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : m_columns.size();
    }
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override
    {
        if (!index.isValid() || role != Qt::DisplayRole)
            return {};
        const int row = index.row();
        const int n = columnLimit(index.column());
        const int shifted = row - m_shift;
        // With a shift set, this applies to unlisted columns too. For 10 values and a shift of 2,
        // rows 0 and 1 give -2 and -1 and read 0; row 5 shows a listed column's value from row 3;
        // row 11 gives 9, passes here, and is caught by the next test, which returns an empty
        // variant.
        if (m_shift != 0 && (shifted < 0 || shifted >= n))
            return QVariant(0);
        if (row >= n)
            return {};
        return m_columns[index.column()].at(m_shifted.contains(index.column()) ? shifted : row);
    }

    int columnLimit(int column) const override
    {
        return column >= 0 && column < m_columns.size() ? m_columns[column].size() : 0;
    }
    double columnValue(int column, int row) const override
    {
        if (row < 0 || row >= rowCount() || column < 0 || column >= m_columns.size())
            return 0.0;
        const int n = columnLimit(column);
        const int shifted = row - m_shift;
        if (m_shift != 0 && (shifted < 0 || shifted >= n))
            return 0.0;
        if (row >= n)
            return 0.0;
        return m_columns[column].at(m_shifted.contains(column) ? shifted : row);
    }
    bool columnSpan(int column, ColumnSpan *span) const override
    {
        // A span describes rows as they are stored and cannot express displaced ones, so with a
        // shift the caller has to read another way.
        if (m_shift != 0)
            return false;
        *span = ColumnSpan();
        if (column >= 0 && column < m_columns.size()) {
            span->base = m_columns[column].constData();
            span->series = m_columns[column];
            // Cut to the table's rows: with 10 values in column 0 and 40 in this one, rowCount()
            // is 15 and the span ends at 15. An unknown column skips this block and still
            // succeeds, with a default span.
            span->hi = qMin(m_columns[column].size(), rowCount());
        }
        return true;
    }
    SeriesRef columnSeries(int column) const override
    {
        // The stored series, without the shift applied, unlike columnValue(); rowShift() reports
        // the displacement separately.
        return column >= 0 && column < m_columns.size() ? SeriesRef(m_columns[column]) : SeriesRef();
    }
    int rowShift() const override { return m_shift; }
    int rowLimit() const override { return rowCount(); }

    // The first row within two pixels of (x, y), as the run model's nearest-point query
    // finds it; its time is column 0.
    QPointF nearestPoint(const JolChart *chart, const JolChartItem *item, double x, double y) const override
    {
        const QVector<double> *xs = columnSeries(item->xColumn()).vector();
        const QVector<double> *ys = columnSeries(item->yColumn()).vector();
        if (!xs || !ys || !item->axis())
            return QPointF(-1, 0);
        const int n = xs->size();
        const double from = CppUiLogic::instance()->selectionFromAxis();
        const double to = CppUiLogic::instance()->selectionToAxis();
        // With a synchronised selection just the selected fraction is searched: 0.25 to 0.75 of
        // 200 rows means rows 50 to 149.
        const int start = chart->syncSelection() ? int(n * from) : 0;
        const int end = chart->syncSelection() ? int(n * to) : n;
        // Two pixels in axis units: an x range of 100 over 400 pixels gives 0.5.
        const double tx = 2 * (chart->xMax() - chart->xMin()) / chart->plotArea().width();
        const double ty = 2 * (item->axis()->axisMax() - item->axis()->axisMin()) / chart->plotArea().height();
        double best = std::numeric_limits<double>::infinity();
        for (int i = start; i < end; ++i) {
            const double dx = std::fabs(xs->at(i) - x);
            // Skips rows no nearer in x than the best so far, and NaN distances, for which the
            // comparison is false.
            if (!(dx < best))
                continue;
            if (dx > tx) {
                best = dx;
                continue;
            }
            if (std::fabs(ys->value(i) - y) > ty) {
                // Near enough in x but not in y: forgetting the best distance lets the next row be
                // judged even if it lies farther away in x.
                best = std::numeric_limits<double>::infinity();
                continue;
            }
            // Position within the searched rows: row 75 of 50 to 150 gives 0.25. Without
            // synchronised selection it is given just when the whole axis is selected, and is -1
            // otherwise.
            const double r = (chart->syncSelection() || (from == 0 && to == 1)) ? double(i - start) / (end - start)
                                                                                : -1.0;
            return QPointF(m_columns[0].value(i), r);
        }
        return QPointF(-1, 0);
    }

private:
    QVector<QVector<double>> m_columns;
    QSet<int> m_shifted;
    int m_shift = 0;
};

// A cell read the literal way: through index, data and a variant.
inline double cell(const QAbstractItemModel *model, int row, int column)
{
    return model->data(model->index(row, column)).toDouble();
}

// The whole-column or window statistics the literal way, for comparing with the item's.
struct LiteralScan
{
    double max = 0, min = 0, sum = 0;
    int maxRow = -1, minRow = -1;
};
inline LiteralScan literalScan(const QAbstractItemModel *model, int column, int from, int to)
{
    double max = -std::numeric_limits<double>::infinity();
    double min = std::numeric_limits<double>::infinity();
    LiteralScan s;
    for (int row = from; row < to; ++row) {
        const double v = cell(model, row, column);
        // Strict comparisons keep the first of equal values: 3, 7, 7, 2 from row 0 give max 7 at
        // row 1, min 2 at row 3 and sum 19. A NaN changes neither extreme but does turn the sum
        // into NaN.
        if (v > max) {
            max = v;
            s.maxRow = row;
        }
        if (v < min) {
            min = v;
            s.minRow = row;
        }
        s.sum += v;
    }
    // A starting infinity still in place means no value was taken; the extreme is then 0 and its
    // row stays -1.
    s.max = std::isinf(max) && max < 0 ? 0.0 : max;
    s.min = std::isinf(min) && min > 0 ? 0.0 : min;
    return s;
}

// The line painter drawn literally: every visible row, one polyline per piece.
inline void literalLineSeries(const JolChart &chart, const JolChartItem *item, QPainter *painter)
{
    const QAbstractItemModel *model = item->model();
    const int size = item->dataSize();
    if (size <= 0 || !model || !item->axis())
        return;
    const QPair<int, int> range = chart.visibleIndexRange(item);
    const int first = range.first, end = range.second;
    // With a positive xMin the first visible row's own x becomes the origin, which puts that row
    // exactly at the left edge.
    const double x0 = chart.xMin() <= 0 ? chart.xMin() : cell(model, first, item->xColumn());
    const double kx = chart.plotWidth() / (chart.xMax() - chart.xMin());
    const double amin = item->axis()->axisMin();
    const double ky = chart.plotHeight() / (item->axis()->axisMax() - amin);
    painter->save();
    painter->setPen(item->linePen());
    // Appending a piece may move the vector's elements, so current is set again after each such
    // append.
    QVector<QPolygonF> normal(1), highlighted;
    QPolygonF *current = &normal.last();
    bool inHighlight = false;
    const int margin = item->displayMargin() ? 3 : 0;
    const int S = item->selectedRangeStart(), E = item->selectedRangeEnd();
    for (int i = first - margin; i < end + margin; ++i) {
        if (i < 0 || i >= size)
            continue;
        const QPointF p((cell(model, i, item->xColumn()) - x0) * kx, -(cell(model, i, item->yColumn()) - amin) * ky);
        current->append(p);
        if (chart.rangeBehavior() != JolChart::HighlightRange)
            continue;
        // Both ends are exclusive, and a selection that starts at the first visible row or ends at
        // the range's end is not highlighted at all.
        const bool inside = S < i && i < E && S != first && E != end;
        // The point where the state changes goes into both pieces, so no gap opens between them.
        // With S 3 and E 7 inside a wider range, the normal piece ends at row 4, the highlighted
        // one runs from 4 to 7, and the next normal one starts at 7.
        if (inside && !inHighlight) {
            highlighted.append(QPolygonF() << p);
            current = &highlighted.last();
            inHighlight = true;
        } else if (!inside && inHighlight) {
            normal.append(QPolygonF() << p);
            current = &normal.last();
            inHighlight = false;
        }
    }
    for (const QPolygonF &line : qAsConst(normal)) {
        bool nan = false;
        for (const QPointF &p : line)
            nan = nan || std::isnan(p.x()) || std::isnan(p.y());
        // One NaN coordinate drops the whole normal piece, not just its point.
        if (!nan)
            painter->drawPolyline(line);
    }
    painter->setPen(QPen(item->chartColor(), 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    for (const QPolygonF &line : qAsConst(highlighted))
        painter->drawPolyline(line);
    painter->restore();
}

// The point painter drawn literally: one drawPoint call per sample.
inline void literalScatteredPoints(const JolChart &chart, const JolChartItem *item, QPainter *painter)
{
    const QAbstractItemModel *model = item->model();
    if (!model || !item->axis())
        return;
    const QPair<int, int> range = chart.visibleIndexRange(item);
    const double kx = chart.plotWidth() / (chart.xMax() - chart.xMin());
    const double amin = item->axis()->axisMin();
    const double ky = chart.plotHeight() / (item->axis()->axisMax() - amin);
    const QPen seriesPen(QBrush(item->chartColor()), item->penWidth(), item->penStyle());
    painter->save();
    for (int i = qMax(0, range.first); i < qMin(range.second, item->dataSize()); ++i) {
        // The same selection rule as in literalLineSeries(), tested for each point.
        const bool yellow = chart.rangeBehavior() == JolChart::HighlightRange && item->selectedRangeStart() < i
                            && i < item->selectedRangeEnd() && item->selectedRangeStart() != range.first
                            && item->selectedRangeEnd() != range.second;
        painter->setPen(yellow ? QPen(QBrush(QColor("yellow")), 1, Qt::SolidLine) : seriesPen);
        painter->drawPoint(QPointF((cell(model, i, item->xColumn()) - chart.xMin()) * kx,
                                   -(cell(model, i, item->yColumn()) - amin) * ky));
    }
    painter->restore();
}

// An image of the chart's plot size, painted as the layout pass paints a series.
inline QImage paintSeries(const JolChart &chart, const std::function<void(QPainter *)> &draw)
{
    QImage image(int(chart.plotWidth()), int(chart.plotHeight()), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    // Moves the origin to the bottom left, which is why the literal painters negate y.
    painter.translate(0.0, chart.plotHeight());
    draw(&painter);
    painter.end();
    return image;
}

// The plot painted by one painter: each shown series in the chart's order by its own
// painter, on the figures and axes as they stand. What every pass of the chart must show.
inline QImage onePainter(JolChart &chart)
{
    const QList<JolChartItem *> items = chart.findChildren<JolChartItem *>();
    return paintSeries(chart, [&](QPainter *painter) {
        for (JolChartItem *item : items) {
            if (!item->isVisible())
                continue;
            // This changes the item, and the setting stays after the image is done.
            item->setSyncSelection(chart.syncSelection());
            switch (item->chartType()) {
            case JolChartItem::LineSeries:
                chart.drawLineSeries(item, painter);
                break;
            case JolChartItem::AreaSeries:
                chart.drawAreaSeries(item, painter);
                break;
            case JolChartItem::ScatteredPoints:
                chart.drawScatteredPoints(item, painter);
                break;
            default:
                // qFatal ends the process, so a type without a painter cannot pass as an empty
                // picture.
                qFatal("ChartOracle::onePainter: no painter for chart type %d", item->chartType());
            }
        }
    });
}

} // namespace ChartOracle
