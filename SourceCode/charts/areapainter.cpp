// The area painter of JolChart: an area's or a staircase's outline walked from the rows (a long
// one in parts side by side), filled in one or two colours from its origin line.

#include "charts/chartpainters.h"
#include "charts/jolaxis.h"
#include "charts/jolchart.h"
#include "charts/jolchartitem.h"
#include "charts/painterpieces.h"

#include <QPainter>
#include <QPolygonF>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

using namespace chartpaint;

namespace chartpaint {

// An area's outline over many vertices per pixel column, thinned as a line is (first, lowest,
// highest and last vertex of each column). The 1 px outline covers a column from its lowest to
// its highest vertex either way and the fill below it is whole, so the picture stays the same;
// the rasteriser no longer walks thousands of edges per column. An outline with a
// not-a-number vertex stays as it is.
void thinDenseOutline(QPolygonF &polygon, double plotWidth)
{
    if (!(polygon.size() > 8 * plotWidth))
        return;
    QPolygonF thinned;
    thinned.reserve(int(qMin<double>(polygon.size(), 4 * plotWidth + 16)));
    PixelColumnDecimator decimator(&thinned);
    for (const QPointF &p : qAsConst(polygon))
        decimator.add(p);
    decimator.flush();
    if (!decimator.sawNaN())
        polygon.swap(thinned);
}

} // namespace chartpaint

// Where a walk over an area's rows stands after a row: all that the vertices of the next rows
// depend on. After a row whose point was appended it depends on that row alone.
struct AreaWalkState
{
    double lastX = -std::numeric_limits<double>::infinity();
    QPointF prevP{-1, -1};
    double prevY = 0.0;
    QPointF P{-1, -1};
    qint64 skipped = 0;
    bool started = false;
    // The outline's last vertex.
    QPointF last;
};

// A part of a long one-colour walk, walked beside the others from a row at or before its first
// one (see seedRow) as if that row's point had just been appended. Once the walk from the rows
// before appends the point of a row this part appended too, both walks stand alike and the
// part's vertices from there on are the walk's own.
struct AreaPart
{
    int first = 0;
    int end = 0;
    // Part 0 starts the area as one walk over every row does.
    bool seeded = false;
    QPolygonF out;
    // The rows whose point was appended, ascending, with the count of `out` after it.
    std::vector<std::pair<int, int>> appended;
    AreaWalkState state;
};

// Row i of a column's memory, read in place. One type per form of the column's values, so that
// every walk over them is compiled once per pair of forms, whichever walk calls it.
template <typename Read>
struct InPlace
{
    Read read;
    double operator()(int i) const { return read[i]; }
};

// What a walk calls after each row whose point was appended; true stops the walk after that
// row. Refers to the caller's callable, which outlives the walk: the walk is compiled once,
// not once per caller.
class RowHook
{
public:
    template <typename F>
    RowHook(const F &f) // NOLINT(google-explicit-constructor): passed as a callable
        : m_object(&f), m_call([](const void *object, int row) { return (*static_cast<const F *>(object))(row); })
    {
    }
    bool operator()(int row) const { return m_call(m_object, row); }

private:
    const void *m_object;
    bool (*m_call)(const void *, int);
};

// What drawing one area takes: its scales and figures, read on the painting thread, and its
// outline, walked from the rows on any thread when both columns are in memory.
struct JolChart::AreaPlan
{
    bool drawn = false;
    bool fromKept = false;
    bool walked = false;
    int first = 0;
    int end = 0;
    int size = 0;
    XScale px;
    YScale py;
    double yTol = 0.0;
    qint64 n = 0;
    qint64 limit = 0;
    double origin = 0.0;
    double originPy = 0.0;
    bool twoColours = false;
    bool cascade = false;
    // A staircase's last step: the pixel width of the step before the last row (a histogram's
    // bin width), so the last bin is drawn as wide as the others; 0 when there is none.
    double lastStepPx = 0.0;
    double plotWidth = 0.0;
    ColumnReader reader{nullptr, nullptr};
    std::unique_ptr<ColumnCursor> xs;
    std::unique_ptr<ColumnCursor> ys;
    bool inMemory = false;
    std::unique_ptr<KeptDrawing> keptDrawing;
    QVector<QPolygonF> positive;
    QVector<QPolygonF> negative;
    QPolygonF current;
    std::vector<AreaPart> parts;
    // Every row through step() alone, as the walk was first written: the outline the faster
    // walks are held to.
    bool rowByRow = false;

    QPair<int, int> walkedRows() const { return rowsWithin(qint64(first) - 3, qint64(end) + 3, size); }
    // Whether every row walked lies in both columns' memory, to be read there in place.
    bool readsInPlace(const QPair<int, int> &rows) const
    {
        const ColumnSpan &xSpan = xs->span();
        const ColumnSpan &ySpan = ys->span();
        return inMemory && rows.first >= qMax(xSpan.lo, ySpan.lo) && rows.second <= qMin(xSpan.hi, ySpan.hi);
    }
    // Calls read(x, y) with x(i) and y(i) reading row i of each column in place. The readers
    // are held by value: a walk keeps them in registers while it appends vertices.
    template <typename Read>
    void readInPlace(const Read &read) const
    {
        xs->span().read([&](auto x) {
            ys->span().read([&](auto y) { read(InPlace<decltype(x)>{x}, InPlace<decltype(y)>{y}); });
        });
    }

    // The outline from the rows in one walk: reads nothing but the columns' memory when
    // `inMemory`, and where every row walked lies in both columns' memory, reads it in place.
    void walk()
    {
        walked = true;
        const QPair<int, int> rows = walkedRows();
        if (readsInPlace(rows)) {
            readInPlace([&](const auto &x, const auto &y) { walkRows(rows, x, y); });
        } else {
            walkRows(rows, *xs, *ys);
        }
    }

    // Row i of the walk at x, y: its vertices appended to `out` (two colours: a polygon ended at
    // a crossing of the origin goes to `positive` or `negative`). True when the row's own point
    // was appended.
    bool step(AreaWalkState &s, int i, double x, double y, QPolygonF &out)
    {
        // The x values of an area must not decrease.
        if (x < s.lastX)
            return false;
        s.P = QPointF(px(x), py(y));
        s.lastX = x;
        if (!s.started) {
            s.started = true;
            out << QPointF(s.P.x(), originPy) << s.P;
            s.last = s.prevP = s.P;
            s.prevY = y;
            return true;
        }
        if (twoColours && ((s.prevY >= origin && y < origin) || (s.prevY <= origin && y > origin))) {
            const QPointF crossing((s.P.x() + s.prevP.x()) / 2, originPy);
            out << crossing;
            (y > s.prevY ? negative : positive).append(out);
            out = QPolygonF();
            out << crossing;
            s.last = crossing;
        }
        if (cascade) {
            // In a long run the corners of thinned rows repeat the last vertex (same pixel
            // column, same level): left out, they change nothing of the shape, and the polygon
            // stays small enough to be filled at all.
            const QPointF corner(int(s.P.x()), int(s.prevP.y()));
            if (n < 10000 || s.last.x() != corner.x() || s.last.y() != corner.y()) {
                out << corner;
                s.last = corner;
            }
        }
        // Long runs: leave out up to `limit` rows in a row that stay near the last drawn one.
        if (n >= 10000 && i != qint64(end) + 2) {
            if (s.skipped < limit && std::fabs(y - s.prevY) <= yTol) {
                ++s.skipped;
                return false;
            }
            s.skipped = 0;
        }
        out << s.P;
        s.last = s.prevP = s.P;
        s.prevY = y;
        return true;
    }

    // xs(i) and ys(i) read row i of each column.
    template <typename X, typename Y>
    void walkRows(const QPair<int, int> &rows, const X &xs, const Y &ys)
    {
        AreaWalkState s;
        // One colour: the outline's room at once (the origin's two ends, and per row its point
        // and a corner), as growing it row by row copies it again and again. Only the pages
        // written are ever touched.
        const bool reserved = !twoColours && rows.second > rows.first;
        if (reserved)
            current.reserve(int(qMin<qint64>(std::numeric_limits<int>::max() / 2,
                                              qint64(rows.second - rows.first) * (cascade ? 2 : 1) + 3)));
        const auto never = [](int) { return false; };
        walkSpan(s, rows.first, rows.second, xs, ys, current, never);
        finish(s, reserved);
    }

    // Rows [from, to) of the walk from state s, their vertices appended to `out` as step()
    // appends them; appended(i) is called after each row whose point was appended, and true
    // stops the walk after that row. The row after the last one walked.
    template <typename X, typename Y>
    int walkSpan(AreaWalkState &s, int from, int to, const X &x, const Y &y, QPolygonF &out, RowHook appended)
    {
        int i = from;
        if (rowByRow || twoColours || n < 10000) {
            for (; i < to; ++i) {
                if (step(s, i, x(i), y(i), out) && appended(i))
                    return i + 1;
            }
            return to;
        }
        // The row that is never left out goes through step(), as does the first row drawn.
        const qint64 kept = qint64(end) + 2;
        while (i < to) {
            if (!s.started || i == kept) {
                const bool stop = step(s, i, x(i), y(i), out) && appended(i);
                ++i;
                if (stop)
                    return i;
                continue;
            }
            const int until = kept > i && kept < to ? int(kept) : to;
            bool stopped = false;
            i = cascade ? walkLong<true>(s, i, until, x, y, out, appended, &stopped)
                        : walkLong<false>(s, i, until, x, y, out, appended, &stopped);
            if (stopped)
                return i;
        }
        return to;
    }

    // Rows [i, to) of a started one-colour walk over a long run, none of them the row that is
    // never left out: step() row by row, with the state held in locals and no point built for
    // a row that is left out (most rows of a long run: only its corner is looked at).
    template <bool Cascade, typename X, typename Y>
    int walkLong(AreaWalkState &s, int i, int to, const X &x, const Y &y, QPolygonF &out, RowHook appended,
                 bool *stopped)
    {
        const XScale sx = px;
        const YScale sy = py;
        const double tolerance = yTol;
        const qint64 most = limit;
        double lastX = s.lastX;
        double prevPx = s.prevP.x();
        double prevPy = s.prevP.y();
        double prevY = s.prevY;
        double lastVx = s.last.x();
        double lastVy = s.last.y();
        qint64 skipped = s.skipped;
        // The point of the last row walked: its y only when it was left out (-1: appended).
        double Px = s.P.x();
        double Py = s.P.y();
        int leftOut = -1;
        double cornerY = int(prevPy);
        for (; i < to; ++i) {
            const double xv = x(i);
            if (xv < lastX)
                continue;
            Px = sx(xv);
            lastX = xv;
            if (Cascade) {
                const double cornerX = int(Px);
                if (lastVx != cornerX || lastVy != cornerY) {
                    out << QPointF(cornerX, cornerY);
                    lastVx = cornerX;
                    lastVy = cornerY;
                }
            }
            const double yv = y(i);
            if (skipped < most && std::fabs(yv - prevY) <= tolerance) {
                ++skipped;
                leftOut = i;
                continue;
            }
            skipped = 0;
            leftOut = -1;
            Py = sy(yv);
            out << QPointF(Px, Py);
            lastVx = prevPx = Px;
            lastVy = prevPy = Py;
            prevY = yv;
            cornerY = int(Py);
            if (appended(i)) {
                *stopped = true;
                ++i;
                break;
            }
        }
        s.lastX = lastX;
        s.prevP = QPointF(prevPx, prevPy);
        s.prevY = prevY;
        s.last = QPointF(lastVx, lastVy);
        s.skipped = skipped;
        s.P = QPointF(Px, leftOut >= 0 ? sy(y(leftOut)) : Py);
        return i;
    }

    // The outline closed at the origin after the last row, and thinned.
    void finish(const AreaWalkState &s, bool reserved)
    {
        if (lastStepPx > 0.0)
            current << QPointF(s.P.x() + lastStepPx, s.P.y()) << QPointF(s.P.x() + lastStepPx, originPy);
        else
            current << QPointF(s.P.x() + 10, originPy);
        if (twoColours) {
            (s.prevY > origin ? positive : negative).append(current);
            current = QPolygonF();
        } else {
            thinDenseOutline(current, plotWidth);
            // An outline left as it was gives back the room it did not use.
            if (reserved && current.capacity() > 2 * current.size() + 64)
                current.squeeze();
        }
        for (QPolygonF &polygon : positive)
            thinDenseOutline(polygon, plotWidth);
        for (QPolygonF &polygon : negative)
            thinDenseOutline(polygon, plotWidth);
    }

    // Cuts a one-colour walk of more than two parts of `partRows` rows, read in place, into
    // parts (walkPart, side by side, then joinParts); the number of parts, 0 when the area is
    // walked whole.
    int planParts(int partRows)
    {
        parts.clear();
        const QPair<int, int> rows = walkedRows();
        if (twoColours || partRows <= 0 || qint64(rows.second) - rows.first < 2 * qint64(partRows) ||
            !readsInPlace(rows))
            return 0;
        for (qint64 a = rows.first; a < rows.second; a += partRows) {
            AreaPart part;
            part.first = int(a);
            part.end = int(qMin<qint64>(rows.second, a + partRows));
            part.seeded = !parts.empty();
            parts.push_back(std::move(part));
        }
        return int(parts.size());
    }

    // Where a part's own walk starts, at or before its first row: most likely a row that the walk
    // from the rows before appends too, so that the join meets the part's walk at once (else the
    // join walks on into the part until both walks draw one row). Searched down to `lowest`.
    //
    // Within rows of one value whose x does not turn back, a walk that drew the first of them
    // draws every `limit` + 1-th after it: the rows are left out until the limit. Where the run
    // that reaches the part's first row starts afresh (the walk's first row, the row never left
    // out, or a row beyond the tolerance from every row of the limit before it), the part starts
    // at the last row of that beat; a run longer than the search, at the beat from the walk's
    // first row (right for an area of one value throughout).
    //
    // Otherwise at the first row beyond the tolerance from a value held for more rows than a
    // walk leaves out in a row, and reached within as many rows: whichever of those rows the
    // walk drew last, it drew that value. No further back than `nearest`, as the part walks the
    // rows from there too.
    template <typename X, typename Y>
    int seedRow(int lowest, int nearest, int first, const X &x, const Y &y) const
    {
        const qint64 held = limit + 1;
        const int start = walkedRows().first;
        const qint64 kept = qint64(end) + 2;
        int b = first;
        const double atFirst = y(first);
        while (b > lowest && y(b - 1) == atFirst && !(x(b) < x(b - 1)))
            --b;
        const auto afresh = [&](int r) {
            if (r == start || r == kept)
                return true;
            if (x(r) < x(r - 1))
                return false;
            for (qint64 j = qMax<qint64>(start, r - held); j < r; ++j) {
                if (!(std::fabs(y(r) - y(int(j))) > yTol))
                    return false;
            }
            return true;
        };
        if (std::isfinite(atFirst)) {
            int from = -1;
            if (b < kept && kept <= first)
                from = int(kept);
            else if (afresh(b))
                from = b;
            else if (b == lowest)
                from = start;
            if (from >= 0)
                return int(from + (first - from) / held * held);
        }
        for (int e = b - 1; e - held + 1 >= nearest; e = b - 1) {
            const double c = y(e);
            b = e;
            while (b > nearest && e - b + 1 < held && y(b - 1) == c)
                --b;
            if (e - b + 1 < held || !std::isfinite(c))
                continue;
            for (int j = e + 1; j <= first && j - e <= held; ++j) {
                const double d = std::fabs(y(j) - c);
                if (d > yTol)
                    return j;
                if (!(d <= yTol))
                    break;
            }
            while (b > nearest && y(b - 1) == c)
                --b;
        }
        return first;
    }

    void walkPart(int k)
    {
        AreaPart &part = parts[size_t(k)];
        AreaWalkState &s = part.state;
        // Searched no further back than the part before; walked from no further back than
        // a few of the longest runs of rows a walk leaves out.
        const int lowest = part.seeded ? parts[size_t(k) - 1].first : part.first;
        const int nearest = int(qMax<qint64>(lowest, part.first - 64 * (limit + 1)));
        const auto note = [&part](int row) {
            if (part.seeded)
                part.appended.emplace_back(row, part.out.size());
            return false;
        };
        readInPlace([&](const auto &x, const auto &y) {
            int i = part.seeded ? seedRow(lowest, nearest, part.first, x, y) : part.first;
            // Grown as it fills: the parts of every area of a pass are walked at once, and room
            // for a vertex per row and corner would hold many times what a thinned part keeps.
            if (part.seeded) {
                s.started = true;
                s.lastX = x(i);
                s.prevY = y(i);
                s.P = s.last = s.prevP = QPointF(px(s.lastX), py(s.prevY));
                part.appended.emplace_back(i, 0);
                ++i;
            }
            walkSpan(s, i, part.end, x, y, part.out, note);
        });
    }

    // The outline of the walked parts: the walk from the rows before each part goes on into it
    // until it appends the point of a row the part appended too, and takes the part's rest.
    // Each part's vertices are let go as soon as they are taken: the outline is held once, not
    // once in parts and again joined.
    void joinParts()
    {
        walked = true;
        int total = 3;
        for (const AreaPart &part : parts)
            total += part.out.size();
        AreaWalkState s = parts.front().state;
        // The first part's block grown once to the whole (a large block grows in place).
        current = std::move(parts.front().out);
        parts.front().out = QPolygonF();
        current.reserve(total);
        for (size_t k = 1; k < parts.size(); ++k) {
            AreaPart &part = parts[k];
            size_t next = 0;
            bool met = false;
            const auto meets = [&](int i) {
                while (next < part.appended.size() && part.appended[next].first < i)
                    ++next;
                met = next < part.appended.size() && part.appended[next].first == i;
                return met;
            };
            readInPlace([&](const auto &x, const auto &y) { walkSpan(s, part.first, part.end, x, y, current, meets); });
            if (met) {
                const QPointF *from = part.out.constData() + part.appended[next].second;
                const QPointF *to = part.out.constData() + part.out.size();
                for (; from != to; ++from)
                    current.append(*from);
                s = part.state;
            }
            part.out = QPolygonF();
            part.appended = std::vector<std::pair<int, int>>();
        }
        parts.clear();
        finish(s, true);
    }
};

JolChart::AreaPlanPtr JolChart::planArea(JolChartItem *item) const
{
    AreaPlanPtr plan(new AreaPlan, [](AreaPlan *p) { delete p; });
    AreaPlan &a = *plan;
    a.size = item->dataSize();
    const QPair<int, int> range = visibleIndexRange(item);
    a.first = range.first;
    a.end = range.second;
    a.reader = item->reader();
    const int xColumn = item->xColumn();
    a.px = xScale(*this, m_xMin <= 0 ? m_xMin : a.reader.value(a.first, xColumn));
    a.py = yScale(*this, item);
    if (a.size <= 0 || !a.px.valid || !a.py.valid)
        return plan;
    a.drawn = true;
    const JolAxis *axis = item->axis();
    a.yTol = std::fabs(axis->shownMax() - axis->shownMin()) / 20.0;
    a.n = qint64(a.end) - a.first + 6;
    a.limit = a.n / 10000;
    a.origin = item->originValue();
    a.originPy = a.py(a.origin);
    a.twoColours = item->highlightPositivity();
    a.cascade = item->cascadeEdges();
    a.plotWidth = m_plotWidth;
    a.xs = std::make_unique<ColumnCursor>(a.reader, xColumn);
    a.ys = std::make_unique<ColumnCursor>(a.reader, item->yColumn());
    const ColumnCursor &xs = *a.xs;
    const ColumnCursor &ys = *a.ys;
    a.inMemory = xs.direct() && ys.direct();
    if (a.cascade) {
        const QPair<int, int> rows = a.walkedRows();
        if (rows.second - rows.first >= 2) {
            const double step = a.px(xs(rows.second - 1)) - a.px(xs(rows.second - 2));
            if (std::isfinite(step) && step > 0.0)
                a.lastStepPx = step;
        }
    }
    // A drawing over the whole of columns in memory is kept (see KeptGeometry); its polygons
    // are tagged 0 (one colour), 1 (positive) or 2 (negative).
    a.keptDrawing = std::make_unique<KeptDrawing>(
        item, a.inMemory && a.first == 0 && a.end >= a.size,
        QVector<double>{double(a.first), double(a.end), double(a.size), a.px.x0, a.px.k, a.py.min, a.py.k, a.yTol,
                        a.origin, double(a.twoColours), double(a.cascade), double(xs.span().lo),
                        double(xs.span().hi), double(ys.span().lo), double(ys.span().hi)});
    if (const KeptGeometry *kept = a.keptDrawing->found()) {
        a.fromKept = true;
        for (int k = 0; k < kept->polygons.size(); ++k) {
            if (kept->tags[k] == 0)
                a.current = kept->polygons[k];
            else
                (kept->tags[k] == 1 ? a.positive : a.negative).append(kept->polygons[k]);
        }
    }
    return plan;
}

bool JolChart::walkPending(const AreaPlan &plan)
{
    return plan.drawn && !plan.fromKept && !plan.walked && plan.inMemory;
}

int JolChart::planAreaParts(AreaPlan &plan, int partRows)
{
    return plan.planParts(partRows);
}

void JolChart::walkArea(AreaPlan &plan, int part)
{
    if (part < 0)
        plan.walk();
    else
        plan.walkPart(part);
}

void JolChart::joinAreaParts(AreaPlan &plan)
{
    plan.joinParts();
}

qint64 JolChart::areaRows(const AreaPlan &plan)
{
    return walkPending(plan) ? qMax(0, plan.end - plan.first) : 0;
}

void JolChart::drawAreaSeries(JolChartItem *item, QPainter *painter) const
{
    drawAreaSeriesInParts(item, painter, AreaPartRows);
}

void JolChart::drawAreaSeriesInParts(JolChartItem *item, QPainter *painter, int partRows) const
{
    const AreaPlanPtr plan = planArea(item);
    plan->rowByRow = partRows == 0;
    if (walkPending(*plan)) {
        const int parts = planAreaParts(*plan, partRows);
        if (parts > 0) {
            runChunks(parts, [&](int k) { walkArea(*plan, k); });
            joinAreaParts(*plan);
        }
    }
    areaDrawing(item, *plan)(painter);
}

JolChart::Drawing JolChart::areaDrawing(JolChartItem *item, AreaPlan &plan) const
{
    if (!plan.drawn)
        return [](QPainter *) {};
    if (!plan.fromKept) {
        if (!plan.walked)
            plan.walk();
        if (KeptGeometry *kept = plan.keptDrawing->keep()) {
            if (!plan.twoColours) {
                kept->polygons.append(plan.current);
                kept->tags.append(0);
            }
            for (const QPolygonF &polygon : qAsConst(plan.positive)) {
                kept->polygons.append(polygon);
                kept->tags.append(1);
            }
            for (const QPolygonF &polygon : qAsConst(plan.negative)) {
                kept->polygons.append(polygon);
                kept->tags.append(2);
            }
        }
    }
    return areaPainting(item->chartColor(), item->positiveColor(), item->negativeColor(), plan.twoColours,
                        plan.current, plan.positive, plan.negative);
}

JolChart::Drawing JolChart::areaPainting(const QColor &colour, const QColor &positive, const QColor &negative,
                                         bool twoColours, const QPolygonF &current, const QVector<QPolygonF> &positives,
                                         const QVector<QPolygonF> &negatives)
{
    return [=](QPainter *painter) {
        painter->save();
        painter->setPen(QPen(QBrush(colour), 1, Qt::SolidLine));
        if (!twoColours) {
            painter->setBrush(withAlpha(colour, 0.4));
            drawAreaPolygon(painter, current, Qt::OddEvenFill);
        } else {
            painter->setBrush(withAlpha(positive, 0.4));
            for (const QPolygonF &polygon : positives)
                drawAreaPolygon(painter, polygon, Qt::OddEvenFill);
            painter->setBrush(withAlpha(negative, 0.4));
            for (const QPolygonF &polygon : negatives)
                drawAreaPolygon(painter, polygon, Qt::OddEvenFill);
        }
        painter->restore();
    };
}

JolChart::Drawing JolChart::areaDrawingLater(JolChartItem *item, AreaPlanPtr plan, std::function<void()> *prepare) const
{
    *prepare = {};
    if (!plan || !plan->drawn)
        return [](QPainter *) {};
    // An outline read from a model (not in memory) is walked here; one over columns in memory
    // by `prepare`, on any thread, the copies of the columns' series keeping their memory.
    if (!plan->fromKept && !plan->walked && !walkPending(*plan))
        plan->walk();
    // Long: not kept (see lineDrawing).
    if (!plan->fromKept)
        plan->keptDrawing->keepNothing();
    struct Later
    {
        AreaPlanPtr plan{nullptr, nullptr};
        StoredSeries x;
        StoredSeries y;
        Drawing drawing;
    };
    auto later = std::make_shared<Later>();
    if (const ChartColumnSource *source = item->columnSource()) {
        later->x = source->columnSeries(item->xColumn()).shared();
        later->y = source->columnSeries(item->yColumn()).shared();
    }
    // The colours are read here; the outline once walked.
    const QColor colour = item->chartColor();
    const QColor positive = item->positiveColor();
    const QColor negative = item->negativeColor();
    later->plan = std::move(plan);
    *prepare = [later, colour, positive, negative] {
        AreaPlan &p = *later->plan;
        if (walkPending(p)) {
            const int parts = planAreaParts(p, AreaPartRows);
            if (parts > 0) {
                runChunks(parts, [&p](int k) { walkArea(p, k); });
                joinAreaParts(p);
            } else {
                walkArea(p, -1);
            }
        }
        later->drawing = areaPainting(colour, positive, negative, p.twoColours, p.current, p.positive, p.negative);
        later->plan.reset();
    };
    return [later](QPainter *painter) { later->drawing(painter); };
}
