// The scatter painter of JolChart: points counted per pixel and pen on the pool beside the
// painting thread, then handed to the painter per pixel.

#include "charts/chartpainters.h"
#include "charts/jolaxis.h"
#include "charts/jolchart.h"
#include "charts/jolchartitem.h"
#include "charts/painterpieces.h"

#include <QPainter>
#include <QThreadPool>

#include <cstring>
#include <vector>

using namespace chartpaint;

namespace chartpaint {

// Rows per slice of a scatter counted side by side, at least: a slice also clears and merges
// a count per pixel, so it takes at least as many rows as the plot has pixels.
constexpr qint64 RowsPerCountSlice = 1 << 18;

// The points of one pen over a run of rows, as the pixels they fall on: per pixel, how many
// (up to the count after which another changes nothing), and the points no pixel tells
// (off the plot, not a number), in row order. Points of one pen on one pixel are the same
// blend each time, so only their number, not their order, makes the picture.
struct CountedPen
{
    std::vector<quint8> counts;
    QVector<QPointF> loose;
    bool any = false;
};

// Adds `add` to `to`, n counts each at most `limit` (at most 64: their sum fits a byte).
void addCounts(quint8 *to, const quint8 *add, size_t n, int limit)
{
    const quint8 cap = quint8(limit);
    for (size_t i = 0; i < n; ++i) {
        const quint8 sum = quint8(to[i] + add[i]);
        to[i] = sum < cap ? sum : cap;
    }
}

// Adds the points of `more`, met after those of `pen`, to `pen`.
void mergeCounts(CountedPen *pen, const CountedPen &more, int limit)
{
    if (!more.any)
        return;
    pen->any = true;
    pen->loose += more.loose;
    if (pen->counts.empty()) {
        pen->counts = more.counts;
        return;
    }
    addCounts(pen->counts.data(), more.counts.data(), pen->counts.size(), limit);
}

// The counts of the slices after the first, kept for all the runs of one scatter: memory the
// calling thread takes once, cleared by each slice where it counts.
struct CountScratch
{
    std::unique_ptr<quint8[]> bytes;
    size_t size = 0;
    quint8 *reserve(size_t n)
    {
        if (n > size) {
            bytes.reset(new quint8[n]);
            size = n;
        }
        return bytes.get();
    }
};

// The points of up to PointsPerBlock consecutive rows, in device units, and which of them a
// mask keeps.
constexpr int PointsPerBlock = 512;
struct PointBlock
{
    double x[PointsPerBlock];
    double y[PointsPerBlock];
    bool keep[PointsPerBlock];
    qint64 pixel[PointsPerBlock]; // PixelHits::pixelOf of each
};

// blockOf(first, n, &block) writes the points of rows [first, first + n) (n at most
// PointsPerBlock) and returns whether block.keep tells which rows are left out (false: none
// is); it must be safe on any thread. The rows are counted in slices on the pool beside the
// calling thread, a block at a time.
template<typename BlockOf>
CountedPen countPen(const PixelHits &hits, int from, int to, int limit, const BlockOf &blockOf,
                    CountScratch *scratch)
{
    CountedPen pen;
    const int rows = to - from;
    if (rows <= 0)
        return pen;
    const size_t pixels = size_t(hits.pixels());
    const qint64 perSlice = qMax(RowsPerCountSlice, hits.pixels());
    const int slices = int(qBound<qint64>(1, rows / perSlice, QThreadPool::globalInstance()->maxThreadCount()));
    pen.counts.assign(pixels, 0);
    quint8 *const more = scratch->reserve(pixels * size_t(slices - 1));
    std::vector<QVector<QPointF>> loose(static_cast<size_t>(slices));
    std::vector<char> any(static_cast<size_t>(slices), 0);
    runChunks(slices, [&](int s) {
        quint8 *const counts = s == 0 ? pen.counts.data() : more + pixels * size_t(s - 1);
        if (s > 0)
            std::memset(counts, 0, pixels);
        const int a = from + int(qint64(rows) * s / slices);
        const int b = from + int(qint64(rows) * (s + 1) / slices);
        PointBlock block;
        bool anyHere = false;
        for (int first = a; first < b; first += PointsPerBlock) {
            const int n = qMin(PointsPerBlock, b - first);
            const bool masked = blockOf(first, n, &block);
            // Fresh each block: the counts written below cannot be taken to change it.
            const PixelHits::Grid grid = hits.grid();
            grid.pixelsOf(block.x, block.y, n, block.pixel);
            for (int k = 0; k < n; ++k) {
                if (masked && !block.keep[k])
                    continue;
                anyHere = true;
                const qint64 pixel = block.pixel[k];
                if (pixel < 0) {
                    loose[size_t(s)].append(QPointF(block.x[k], block.y[k]));
                    continue;
                }
                quint8 &count = counts[size_t(pixel)];
                if (count < limit)
                    ++count;
            }
        }
        any[size_t(s)] = anyHere;
    });
    for (int s = 0; s < slices; ++s) {
        pen.any = pen.any || any[size_t(s)];
        pen.loose += loose[size_t(s)];
    }
    if (slices > 1) {
        // The slices' counts added up side by side, a band of pixels each.
        const int bands = slices;
        runChunks(bands, [&](int band) {
            const size_t lo = pixels * size_t(band) / size_t(bands);
            const size_t hi = pixels * size_t(band + 1) / size_t(bands);
            for (int s = 1; s < slices; ++s)
                addCounts(pen.counts.data() + lo, more + pixels * size_t(s - 1) + lo, hi - lo, limit);
        });
    }
    return pen;
}

// Hands the counted points of one pen to the painter: each pixel's count of points on it,
// then the loose ones.
void paintCounted(const PixelHits &hits, const CountedPen &pen, PointBatcher *batch, const QPen &qpen, int key)
{
    for (size_t pixel = 0; pixel < pen.counts.size(); ++pixel) {
        const int count = pen.counts[pixel];
        if (count == 0)
            continue;
        const QPointF point = hits.pointOn(qint64(pixel));
        for (int k = 0; k < count; ++k)
            batch->add(point, qpen, key);
    }
    for (const QPointF &point : pen.loose)
        batch->add(point, qpen, key);
}

} // namespace chartpaint

namespace chartpaint {

// What a scatter's points are read from: its scales, rows and columns in memory.
struct ScatterSource
{
    XScale px;
    YScale py;
    QPair<int, int> rows;
    int size;
    const ColumnCursor &xs;
    const ColumnCursor &ys;
    bool masked;
    qint64 maskSize;
    const ColumnCursor &mask;
};

// Paints a scatter over columns in memory whose pens settle: the rows are counted per pixel
// on the pool, pen run by pen run (the rows before the highlighted ones, those, the rows
// after), and each pixel painted as often as its points would paint it.
void paintScatterCounted(const ScatterSource &from, const PixelHits &hits, PointBatcher *batch, bool canHighlight, int S,
                         int E, const QPen &seriesPen, int seriesLimit, const QPen &highlightPen, int yellowLimit)
{
    const ColumnSpan &xSpan = from.xs.span();
    const ColumnSpan &ySpan = from.ys.span();
    const ColumnSpan &maskSpan = from.mask.span();
    const XScale &px = from.px;
    const YScale &py = from.py;
    const bool masked = from.masked;
    const qint64 maskSize = from.maskSize;
    const int size = from.size;
    const QPair<int, int> &rows = from.rows;
    const auto blockOf = [&](int first, int n, PointBlock *block) {
        xSpan.copyTo(first, n, block->x);
        ySpan.copyTo(first, n, block->y);
        for (int k = 0; k < n; ++k) {
            block->x[k] = px(block->x[k]);
            block->y[k] = py(block->y[k]);
        }
        if (!masked)
            return false;
        // A mask cell that is not a number keeps its rows, as a test of <= 0 does.
        for (int k = 0; k < n; ++k)
            block->keep[k] = !(maskSpan.at(int(qint64(first + k) * maskSize / size)) <= 0.0);
        return true;
    };
    const int b = canHighlight ? int(qBound<qint64>(rows.first, qint64(S) + 1, rows.second)) : rows.second;
    const int c = canHighlight ? int(qBound<qint64>(b, E, rows.second)) : rows.second;
    // Kept from one picture to the next: fresh memory for every picture would cost more
    // than the counting it spreads.
    thread_local CountScratch scratch;
    CountedPen before = countPen(hits, rows.first, b, seriesLimit, blockOf, &scratch);
    const CountedPen yellow = countPen(hits, b, c, yellowLimit, blockOf, &scratch);
    const CountedPen after = countPen(hits, c, rows.second, seriesLimit, blockOf, &scratch);
    // Without a highlighted point between them, the rows before and after are one run of
    // the series' pen.
    if (!yellow.any) {
        mergeCounts(&before, after, seriesLimit);
        paintCounted(hits, before, batch, seriesPen, 0);
    } else {
        paintCounted(hits, before, batch, seriesPen, 0);
        paintCounted(hits, yellow, batch, highlightPen, 1);
        paintCounted(hits, after, batch, seriesPen, 0);
    }
}

} // namespace chartpaint

// What painting a scatter reads of its item, taken on the item's thread.
struct JolChart::ScatterJob
{
    XScale px;
    YScale py;
    QPair<int, int> rows;
    int size = 0;
    QPen seriesPen;
    QPen highlightPen;
    bool canHighlight = false;
    int S = 0;
    int E = 0;
    // The cursors read through the reader; in memory they read their spans only.
    ColumnReader reader{nullptr, nullptr};
    std::unique_ptr<ColumnCursor> xs;
    std::unique_ptr<ColumnCursor> ys;
    std::unique_ptr<ColumnCursor> mask;
    bool masked = false;
    qint64 maskSize = 0;
    // The columns' series, kept while the points are read elsewhere (a newer open may replace
    // them meanwhile).
    StoredSeries x;
    StoredSeries y;
    StoredSeries m;
    bool kept = false;
};

std::shared_ptr<JolChart::ScatterJob> JolChart::scatterJob(JolChartItem *item) const
{
    const int size = item->dataSize();
    const XScale px = xScale(*this, m_xMin);
    const YScale py = yScale(*this, item);
    if (size <= 0 || !px.valid || !py.valid)
        return nullptr;
    auto job = std::make_shared<ScatterJob>();
    job->px = px;
    job->py = py;
    job->size = size;
    const QPair<int, int> range = visibleIndexRange(item);
    job->rows = rowsWithin(range.first, range.second, size);
    job->seriesPen = QPen(QBrush(item->chartColor()), item->penWidth(), item->penStyle());
    job->highlightPen = QPen(QBrush(QColor(QStringLiteral("yellow"))), 1, Qt::SolidLine);
    job->canHighlight = m_rangeBehavior == HighlightRange && item->selectedRangeStart() != range.first
                        && item->selectedRangeEnd() != range.second;
    job->S = item->selectedRangeStart();
    job->E = item->selectedRangeEnd();
    job->reader = item->reader();
    job->xs = std::make_unique<ColumnCursor>(job->reader, item->xColumn());
    job->ys = std::make_unique<ColumnCursor>(job->reader, item->yColumn());
    job->masked = item->isMasked();
    job->maskSize = item->maskDataSize();
    job->mask = std::make_unique<ColumnCursor>(job->reader, item->maskYColumn());
    if (const ChartColumnSource *source = item->columnSource()) {
        const SeriesRef x = source->columnSeries(item->xColumn());
        const SeriesRef y = source->columnSeries(item->yColumn());
        const SeriesRef m = job->masked ? source->columnSeries(item->maskYColumn()) : SeriesRef();
        job->kept = !x.isNull() && !y.isNull() && (!job->masked || !m.isNull());
        job->x = x.shared();
        job->y = y.shared();
        job->m = m.shared();
    }
    return job;
}

bool JolChart::scatterInMemory(const ScatterJob &job)
{
    return job.kept && job.xs->direct() && job.ys->direct() && (!job.masked || job.mask->direct());
}

qint64 JolChart::scatterRows(const ScatterJob &job)
{
    return qMax(0, job.rows.second - job.rows.first);
}

void JolChart::drawScatteredPoints(JolChartItem *item, QPainter *painter) const
{
    if (const std::shared_ptr<ScatterJob> job = scatterJob(item))
        paintScatter(*job, painter);
}

void JolChart::paintScatter(const ScatterJob &job, QPainter *painter)
{
    const XScale &px = job.px;
    const YScale &py = job.py;
    const int size = job.size;
    const QPair<int, int> &rows = job.rows;
    painter->save();
    const QPen &seriesPen = job.seriesPen;
    const QPen &highlightPen = job.highlightPen;
    const bool canHighlight = job.canHighlight;
    const int S = job.S;
    const int E = job.E;

    const ColumnCursor &xs = *job.xs;
    const ColumnCursor &ys = *job.ys;
    const bool masked = job.masked;
    const qint64 maskSize = job.maskSize;
    const ColumnCursor &mask = *job.mask;

    // Points of one pen go to the painter together, every one of them: translucent dots
    // that overlap must still add up. Points of a pen on one pixel past the count after which
    // another one changes nothing (one for an opaque colour) are left out: a whole run falls
    // on far fewer pixels than it has rows.
    PointBatcher batch(painter);
    PixelHits hits(painter);
    const int seriesLimit = hits.settlesAfter(seriesPen);
    const int yellowLimit = canHighlight ? hits.settlesAfter(highlightPen) : -1;
    // Columns in memory and pens whose points settle: the rows are counted per pixel on the
    // pool, pen run by pen run (the rows before the highlighted ones, those, the rows after),
    // and each pixel painted as often as its points would paint it.
    if (seriesLimit >= 0 && (!canHighlight || yellowLimit >= 0) && xs.direct() && ys.direct()
        && (!masked || mask.direct())) {
        paintScatterCounted({px, py, rows, size, xs, ys, masked, maskSize, mask}, hits, &batch, canHighlight, S, E,
                            seriesPen, seriesLimit, highlightPen, yellowLimit);
        batch.flush();
        painter->restore();
        return;
    }
    int lastKey = -1;
    const auto add = [&](int i) {
        const bool yellow = canHighlight && S < i && i < E;
        const int key = yellow ? 1 : 0;
        const int limit = yellow ? yellowLimit : seriesLimit;
        const QPointF point(px(xs(i)), py(ys(i)));
        if (limit >= 0) {
            // Another pen in between may have painted over the pixels of this one.
            if (key != lastKey)
                hits.clear();
            lastKey = key;
            if (!hits.take(point, limit))
                return;
        } else {
            lastKey = -1;
        }
        batch.add(point, yellow ? highlightPen : seriesPen, key);
    };
    for (int i = rows.first; i < rows.second; ++i) {
        if (masked) {
            // 64 bits: a whole-run row times a long mask column overflows an int.
            const qint64 maskRow = qint64(i) * maskSize / size;
            if (mask(int(maskRow)) <= 0.0)
                continue;
        }
        add(i);
    }
    batch.flush();
    painter->restore();
}
