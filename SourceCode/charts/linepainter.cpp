// The line painter of JolChart: a line's plan (scales, pieces of rows, chunks decimated side
// by side into a few points per pixel column), the preparation of every line and area of a
// layout pass on the pool, and the drawing.

#include "charts/chartpainters.h"
#include "charts/jolaxis.h"
#include "charts/jolchart.h"
#include "charts/jolchartitem.h"
#include "charts/painterpieces.h"

#include <QPainter>
#include <QPolygonF>

#include <atomic>
#include <cstring>
#include <map>
#include <memory>
#include <tuple>

using namespace chartpaint;

namespace chartpaint {

// The most points a line's kept geometry holds: per pixel column of the plot, and besides.
// A line decimated per pixel column keeps at most four a column (and a few at its chunks'
// and pieces' ends).
constexpr double KeptPointsPerColumn = 8.0;
constexpr qint64 KeptPointsBeyond = 1024;
// Rows per chunk of a long line; shorter pieces stay on the calling thread.
constexpr int RowsPerChunk = 1 << 18;

struct LinePiece
{
    QPolygonF points;
    bool highlighted = false;
    bool nan = false;
};

void warnNaN(const QVector<LinePiece> &pieces, int size)
{
    for (const LinePiece &piece : pieces) {
        if (!piece.highlighted && piece.nan && size > 5)
            qWarning() << "One of line points coordinates is a nan";
    }
}

} // namespace chartpaint

// What painting one line takes, found on the painting thread: its scales, its pieces of rows
// and their points. The points of chunks over columns in memory may be found on other threads
// (decimateLine) before the line is painted.
struct JolChart::LinePlan
{
    // Pieces of rows, inclusive: the rows S < i < E are highlighted; neighbouring pieces
    // share their joining row, so the curve stays continuous.
    struct Rows
    {
        int first;
        int last;
        bool highlighted;
    };
    // Long pieces are cut into chunks decimated side by side; their points join in row order.
    struct Chunk
    {
        int piece;
        int first;
        int last;
        QPolygonF points;
        bool nan = false;
        // The pixel columns of the chunk's rows, shared with other lines over the same x.
        const PixelColumns *columns = nullptr;
    };

    bool drawn = false;
    int size = 0;
    XScale px;
    YScale py;
    ColumnReader reader{nullptr, nullptr};
    int xColumn = 0;
    // Made on the painting thread: in memory, they read their spans only.
    std::unique_ptr<ColumnCursor> xs;
    std::unique_ptr<ColumnCursor> ys;
    ColumnSpan xSpan;
    ColumnSpan ySpan;
    bool inMemory = false;
    QVector<Rows> pieceRows;
    QVector<Chunk> chunks;
    // The pieces' points, when kept from an earlier drawing.
    QVector<LinePiece> keptPieces;
    bool fromKept = false;
    std::unique_ptr<KeptDrawing> keptDrawing;

    // Whether chunk c reads both columns straight from memory over all of its rows.
    bool readsMemory(int c) const
    {
        const Chunk &chunk = chunks[c];
        return inMemory && chunk.first >= qMax(xSpan.lo, ySpan.lo) && chunk.last < qMin(xSpan.hi, ySpan.hi);
    }
    // Cuts the rows of chunk c into pixel columns (memory only: see readsMemory).
    void cutColumns(int c, PixelColumns *columns) const
    {
        const Chunk &chunk = chunks[c];
        // Fewer than four rows a column on average: a line's own pass is as quick.
        const int mostColumns = (chunk.last - chunk.first + 1) / 4;
        xSpan.read([&](auto x) { columns->cut(x, px, chunk.first, chunk.last, mostColumns); });
    }

    // The points of chunk c: reads nothing but the columns' memory when `inMemory`. Held at
    // their own size until the line is joined: a line whose x goes back and forth keeps nearly
    // a point per row, and the room a growing block leaves over, in every chunk of every line
    // of a chart, would come to as much again.
    void decimate(int c)
    {
        Chunk &chunk = chunks[c];
        decimatePoints(c);
        if (chunk.points.capacity() - chunk.points.size() > 1024)
            chunk.points.squeeze();
    }
    void decimatePoints(int c)
    {
        const ColumnCursor &xs = *this->xs;
        const ColumnCursor &ys = *this->ys;
        Chunk &chunk = chunks[c];
        if (chunk.columns && chunk.columns->usable()) {
            bool done = false;
            ySpan.read([&](auto y) { done = chunk.columns->decimate(y, py, &chunk.points); });
            // A not-a-number y: the decimator's own pass marks the piece.
            if (done)
                return;
        }
        // A decimated chunk holds at most a point per row (a row per pixel column, where x goes
        // back and forth): room for that at once spares growing the block point by point,
        // copying it again at every step (a squeeze gives back what a line over time leaves).
        chunk.points.reserve(chunk.last - chunk.first + 1);
        PixelColumnDecimator decimator(&chunk.points);
        if (readsMemory(c)) {
            // Both columns in memory over the whole chunk: the loop of a whole-run line, for
            // the forms the columns are held in.
            xSpan.read([&](auto x) {
                ySpan.read([&](auto y) {
                    for (int i = chunk.first; i <= chunk.last; ++i)
                        decimator.add(px(x[i]), py(y[i]));
                });
            });
        } else {
            for (int i = chunk.first; i <= chunk.last; ++i)
                decimator.add(px(xs(i)), py(ys(i)));
        }
        decimator.flush();
        chunk.nan = decimator.sawNaN();
    }
    // The chunks still to decimate on other threads (columns in memory only).
    int pendingChunks() const { return drawn && !fromKept && inMemory ? chunks.size() : 0; }

    // The pieces' points: their chunks' points in row order, taken from the chunks (see
    // chartpaint::joinChunks).
    QVector<LinePiece> joinedPieces()
    {
        QVector<bool> nan;
        const QVector<QPolygonF> points = chartpaint::joinChunks(pieceRows.size(), chunks, &nan);
        QVector<LinePiece> pieces(pieceRows.size());
        for (int k = 0; k < pieces.size(); ++k)
            pieces[k] = {points[k], pieceRows[k].highlighted, nan[k]};
        return pieces;
    }
};

JolChart::LinePlanPtr JolChart::planLine(JolChartItem *item) const
{
    LinePlanPtr plan(new LinePlan, [](LinePlan *p) { delete p; });
    const int size = item->dataSize();
    if (size <= 0)
        return plan;
    const QPair<int, int> range = visibleIndexRange(item);
    const int first = range.first;
    const int end = range.second;
    plan->reader = item->reader();
    const ColumnReader &reader = plan->reader;
    const int xColumn = item->xColumn();
    const XScale px = xScale(*this, m_xMin <= 0 ? m_xMin : reader.value(first, xColumn));
    const YScale py = yScale(*this, item);
    // A range without a finite size would only give not-a-number geometry.
    if (!px.valid || !py.valid)
        return plan;
    plan->drawn = true;
    plan->size = size;
    plan->px = px;
    plan->py = py;
    plan->xColumn = xColumn;

    const int margin = item->displayMargin() ? 3 : 0;
    const QPair<int, int> rows = rowsWithin(qint64(first) - margin, qint64(end) + margin, size);
    const bool highlight = m_rangeBehavior == HighlightRange;
    const int S = item->selectedRangeStart();
    const int E = item->selectedRangeEnd();
    const bool canHighlight = highlight && S != first && E != end;

    QVector<LinePlan::Rows> &pieceRows = plan->pieceRows;
    if (rows.first < rows.second) {
        const int insideFrom = canHighlight ? int(qMax<qint64>(rows.first, qint64(S) + 1)) : rows.second;
        const int insideTo = canHighlight ? qMin(rows.second, E) : rows.second;
        if (insideFrom < insideTo) {
            pieceRows.append({rows.first, insideFrom, false});
            pieceRows.append({insideFrom, qMin(insideTo, rows.second - 1), true});
            if (insideTo < rows.second)
                pieceRows.append({insideTo, rows.second - 1, false});
        } else {
            pieceRows.append({rows.first, rows.second - 1, false});
        }
    }

    plan->xs = std::make_unique<ColumnCursor>(reader, xColumn);
    plan->ys = std::make_unique<ColumnCursor>(reader, item->yColumn());
    const ColumnCursor &xs = *plan->xs;
    const ColumnCursor &ys = *plan->ys;
    plan->xSpan = xs.span();
    plan->ySpan = ys.span();
    plan->inMemory = xs.direct() && ys.direct();
    // A drawing over the whole of columns in memory is kept (see KeptGeometry).
    plan->keptDrawing = std::make_unique<KeptDrawing>(
        item, plan->inMemory && first == 0 && end >= size,
        QVector<double>{double(first), double(end), double(size), double(margin), px.x0, px.k, py.min, py.k,
                        double(canHighlight), double(S), double(E), double(xs.span().lo), double(xs.span().hi),
                        double(ys.span().lo), double(ys.span().hi)});
    if (const KeptGeometry *kept = plan->keptDrawing->found()) {
        plan->fromKept = true;
        for (int k = 0; k < kept->polygons.size(); ++k)
            plan->keptPieces.append({kept->polygons[k], bool(kept->tags[k] & 1), bool(kept->tags[k] & 2)});
        return plan;
    }
    for (int k = 0; k < pieceRows.size(); ++k) {
        for (qint64 a = pieceRows[k].first; a <= pieceRows[k].last; a += RowsPerChunk)
            plan->chunks.append({k, int(a), int(qMin<qint64>(pieceRows[k].last, a + RowsPerChunk - 1)), {}, false});
    }
    // Only reads of series in memory go to other threads; a model's data() stays here.
    if (!plan->inMemory) {
        for (int c = 0; c < plan->chunks.size(); ++c)
            plan->decimate(c);
    }
    return plan;
}

void JolChart::decimateLine(LinePlan &plan, int chunk)
{
    plan.decimate(chunk);
}

bool JolChart::paintsPassInBackground(const Pass &pass) const
{
    if (!m_paintsInBackground)
        return false;
    qint64 rows = 0;
    for (int i = 0; i < pass.items.size(); ++i) {
        JolChartItem *item = pass.items.at(i);
        if (!item || !item->isVisible())
            continue;
        // Lines, areas and scatters alone: a line or an area over columns in memory finds its
        // points there, any other has found them when it was planned (or is walked here before
        // the pool takes over); a scatter paints from columns in memory only. Nothing of the
        // painting reads an item or a model.
        if (const LinePlan *plan = pass.plans[size_t(i)].get()) {
            if (!plan->drawn || !plan->inMemory)
                continue;
            for (const LinePlan::Rows &piece : plan->pieceRows)
                rows += piece.last - piece.first + 1;
        } else if (const AreaPlan *plan = pass.areaPlans[size_t(i)].get()) {
            rows += areaRows(*plan);
        } else if (item->chartType() == JolChartItem::ScatteredPoints) {
            const std::shared_ptr<ScatterJob> job = scatterJob(item);
            if (!job)
                continue;
            if (!scatterInMemory(*job))
                return false;
            rows += scatterRows(*job);
        } else {
            return false;
        }
    }
    return rows >= m_backgroundRows;
}

qint64 JolChart::plannedPoints(const LinePlan &plan)
{
    qint64 points = 0;
    for (const LinePlan::Chunk &chunk : plan.chunks)
        points += chunk.points.size();
    for (const LinePiece &piece : plan.keptPieces)
        points += piece.points.size();
    return points;
}

void JolChart::prepareDrawings(const std::vector<LinePlan *> &lines, const std::vector<AreaPlan *> &areas)
{
    // A chunk of a line.
    struct Work
    {
        LinePlan *line;
        int chunk;
    };
    // The chunks over one x column of one model, with the same rows and pixel scale, fall into
    // the same pixel columns: such chunks are grouped, and a group of more than one line gets
    // its cut found once.
    using Key = std::tuple<const void *, int, quint64, quint64, int, int>;
    std::map<Key, std::vector<Work>> groups;
    std::vector<Work> chunks;
    for (LinePlan *plan : lines) {
        if (!plan)
            continue;
        for (int c = 0; c < plan->pendingChunks(); ++c) {
            chunks.push_back({plan, c});
            if (!plan->readsMemory(c))
                continue;
            const LinePlan::Chunk &chunk = plan->chunks[c];
            quint64 x0 = 0;
            quint64 k = 0;
            std::memcpy(&x0, &plan->px.x0, sizeof x0);
            std::memcpy(&k, &plan->px.k, sizeof k);
            groups[Key(plan->reader.model(), plan->xColumn, x0, k, chunk.first, chunk.last)].push_back({plan, c});
        }
    }
    std::vector<std::unique_ptr<PixelColumns>> cuts;
    std::vector<Work> cutFrom;
    for (const auto &group : groups) {
        if (group.second.size() < 2)
            continue;
        cuts.push_back(std::make_unique<PixelColumns>());
        cutFrom.push_back(group.second.front());
        for (const Work &w : group.second)
            w.line->chunks[w.chunk].columns = cuts.back().get();
    }
    // The cuts first, then the areas (each one piece of work, longer than a line's chunk) and
    // the lines' chunks, which read the cuts.
    runChunks(int(cuts.size()), [&](int i) { cutFrom[size_t(i)].line->cutColumns(cutFrom[size_t(i)].chunk, cuts[size_t(i)].get()); });
    // A long area's walk goes in parts, joined by the thread that walks its last part, while
    // the others go on with the lines.
    struct AreaWalk
    {
        AreaPlan *plan;
        int part;
        int join;
    };
    std::vector<AreaWalk> walks;
    std::vector<AreaPlan *> joins;
    std::vector<int> partCounts;
    for (AreaPlan *plan : areas) {
        if (!plan || !walkPending(*plan))
            continue;
        const int parts = planAreaParts(*plan, AreaPartRows);
        for (int k = 0; k < qMax(parts, 1); ++k)
            walks.push_back({plan, parts > 0 ? k : -1, parts > 0 ? int(joins.size()) : -1});
        if (parts > 0) {
            joins.push_back(plan);
            partCounts.push_back(parts);
        }
    }
    const std::unique_ptr<std::atomic<int>[]> partsLeft(new std::atomic<int>[joins.size()]);
    for (size_t j = 0; j < joins.size(); ++j)
        partsLeft[j].store(partCounts[j], std::memory_order_relaxed);
    const int areaCount = int(walks.size());
    runChunks(areaCount + int(chunks.size()), [&](int i) {
        if (i >= areaCount) {
            decimateLine(*chunks[size_t(i - areaCount)].line, chunks[size_t(i - areaCount)].chunk);
            return;
        }
        const AreaWalk &w = walks[size_t(i)];
        walkArea(*w.plan, w.part);
        // The last part walked sees every other part's outline.
        if (w.join >= 0 && partsLeft[size_t(w.join)].fetch_sub(1, std::memory_order_acq_rel) == 1)
            joinAreaParts(*w.plan);
    });
}

void JolChart::drawLineSeries(JolChartItem *item, QPainter *painter) const
{
    const LinePlanPtr plan = planLine(item);
    if (plan->pendingChunks() > 0)
        runChunks(plan->pendingChunks(), [&](int c) { decimateLine(*plan, c); });
    lineDrawing(item, *plan)(painter);
}

JolChart::Drawing JolChart::lineDrawing(JolChartItem *item, LinePlan &plan) const
{
    if (!plan.drawn)
        return [](QPainter *) {};
    const int size = plan.size;

    QVector<LinePiece> pieces;
    if (plan.fromKept) {
        pieces = plan.keptPieces;
    } else {
        pieces = plan.joinedPieces();
        // Kept where it is a few points per pixel column (a line against time). A line whose x
        // goes back and forth (position against velocity) keeps nearly a point per row: its
        // points go once painted, and a drawing of it plans them again.
        qint64 points = 0;
        for (const LinePiece &piece : qAsConst(pieces))
            points += piece.points.size();
        if (points > qint64(KeptPointsPerColumn * m_plotWidth) + KeptPointsBeyond) {
            plan.keptDrawing->keepNothing();
        } else if (KeptGeometry *kept = plan.keptDrawing->keep()) {
            for (const LinePiece &piece : qAsConst(pieces)) {
                kept->polygons.append(piece.points);
                kept->tags.append(int(piece.highlighted) | int(piece.nan) << 1);
            }
        }
    }
    warnNaN(pieces, size);

    const LineLook look = lineLook(item, plan);
    return [pieces, look](QPainter *painter) { drawLine(painter, pieces, look); };
}

JolChart::LineLook JolChart::lineLook(JolChartItem *item, const LinePlan &plan) const
{
    const XScale &px = plan.px;
    const YScale &py = plan.py;
    const ColumnReader &reader = plan.reader;
    const int xColumn = plan.xColumn;
    LineLook look;
    // The marks over the line, in their order: a horizontal line at a height, or a dot.
    const auto horizontal = [&](double value) {
        const double y = py(value);
        if (std::isfinite(y))
            look.marks.append({false, int(y), {}});
    };
    const auto dot = [&](int row, double value) {
        const double X = px(reader.value(row, xColumn));
        const double Y = py(value);
        if (std::isfinite(X) && std::isfinite(Y))
            look.marks.append({true, 0, QRectF(QPointF(X - 3, Y - 3), QPointF(int(X + 3), int(Y + 3)))});
    };
    if (item->showAvgLineChart())
        horizontal(item->avgValueInRange());
    if (item->showMaxPointChart())
        dot(item->maxRow(), item->maxValueInRange());
    if (item->showMinPointChart())
        dot(item->minRow(), item->minValueInRange());
    if (item->showPosAvgLineChart())
        horizontal(item->overridePosAvg());
    if (item->showNegAvgLineChart())
        horizontal(item->overrideNegAvg());

    look.pen = item->linePen();
    // Qt makes a dashed pen's pattern on its first use, in the pen's shared data: made here,
    // the bands painting side by side with copies of the pen only read it.
    look.pen.dashPattern();
    look.colour = item->chartColor();
    look.lineEnd = int(m_plotWidth);
    return look;
}

void JolChart::drawLine(QPainter *painter, const QVector<LinePiece> &pieces, const LineLook &look)
{
    painter->save();
    painter->setPen(look.pen);
    for (const LinePiece &piece : pieces) {
        if (!piece.highlighted && !piece.nan)
            chartpaint::drawPolylineNear(painter, piece.points);
    }
    painter->setPen(QPen(look.colour, 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    for (const LinePiece &piece : pieces)
        if (piece.highlighted && !piece.nan)
            chartpaint::drawPolylineNear(painter, piece.points);
    for (const LineLook::Mark &mark : look.marks) {
        if (mark.dot) {
            painter->setBrush(QBrush(look.colour, Qt::SolidPattern));
            painter->drawEllipse(mark.box);
        } else {
            painter->drawLine(QPointF(0, mark.y), QPointF(look.lineEnd, mark.y));
        }
    }
    painter->restore();
}

JolChart::Drawing JolChart::lineDrawingLater(JolChartItem *item, LinePlanPtr plan, std::function<void()> *prepare) const
{
    *prepare = {};
    if (!plan || !plan->drawn)
        return [](QPainter *) {};
    // What the drawing reads of the item and of its model is taken here; the rows' points are
    // found and joined by `prepare`, on any thread, from the columns' memory, which the copies
    // of their series keep while it runs (a newer open may replace the series meanwhile).
    struct Later
    {
        LinePlanPtr plan{nullptr, nullptr};
        StoredSeries x;
        StoredSeries y;
        QVector<LinePiece> pieces;
    };
    auto later = std::make_shared<Later>();
    if (const ChartColumnSource *source = item->columnSource()) {
        later->x = source->columnSeries(item->xColumn()).shared();
        later->y = source->columnSeries(item->yColumn()).shared();
    }
    // Its points are nearly a point per row: not kept (see lineDrawing).
    if (!plan->fromKept)
        plan->keptDrawing->keepNothing();
    const LineLook look = lineLook(item, *plan);
    const int size = plan->size;
    later->plan = std::move(plan);
    *prepare = [later, size] {
        LinePlan &p = *later->plan;
        if (p.fromKept) {
            later->pieces = p.keptPieces;
        } else {
            if (p.pendingChunks() > 0)
                runChunks(p.pendingChunks(), [&p](int c) { p.decimate(c); });
            later->pieces = p.joinedPieces();
        }
        warnNaN(later->pieces, size);
        later->plan.reset();
    };
    return [later, look](QPainter *painter) { drawLine(painter, later->pieces, look); };
}
