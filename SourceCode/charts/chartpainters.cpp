// The series painters of JolChart: each draws one item into the plot image during the layout
// pass, with the painter's origin at the plot's bottom-left corner (data above the axis
// minimum maps to a negative y).

#include "charts/chartpainters.h"
#include "charts/jolaxis.h"
#include "charts/jolchart.h"
#include "charts/jolchartitem.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QPolygonF>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>
#include <QtDebug>

#include <atomic>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <tuple>

#ifdef Q_OS_LINUX
#include <sched.h>
#endif

// The painters' shared pieces; named, as the line plan of JolChart holds some of them.
namespace chartpaint {

// Pixel x of a data x: (x - x0) * plotWidth / (xMax - xMin). No scale without a finite,
// non-zero x span.
struct XScale
{
    double x0 = 0.0;
    double k = 0.0;
    bool valid = false;
    double operator()(double x) const { return (x - x0) * k; }
};

XScale xScale(const JolChart &chart, double x0)
{
    XScale scale;
    const double span = chart.xMax() - chart.xMin();
    scale.x0 = x0;
    scale.k = chart.plotWidth() / span;
    scale.valid = std::isfinite(span) && span != 0.0 && std::isfinite(scale.k) && std::isfinite(x0);
    return scale;
}

// Pixel y of a data y on the item's axis: -(y - axisMin) * plotHeight / (axisMax - axisMin).
struct YScale
{
    double min = 0.0;
    double k = 0.0;
    bool valid = false;
    double operator()(double y) const { return -(y - min) * k; }
};

YScale yScale(const JolChart &chart, const JolChartItem *item)
{
    YScale scale;
    const JolAxis *axis = item->axis();
    if (!axis)
        return scale;
    // A flat series is drawn on the span its axis shows around it.
    const double span = axis->shownMax() - axis->shownMin();
    scale.min = axis->shownMin();
    scale.k = chart.plotHeight() / span;
    scale.valid = std::isfinite(span) && span != 0.0 && std::isfinite(scale.k) && std::isfinite(scale.min);
    return scale;
}

QColor withAlpha(const QColor &colour, double alpha)
{
    QColor out(colour);
    out.setAlphaF(alpha);
    return out;
}

// Rows a painter visits: [from, to) cut to the series' rows.
QPair<int, int> rowsWithin(qint64 from, qint64 to, int size)
{
    const qint64 lo = qBound<qint64>(0, from, size);
    const qint64 hi = qBound<qint64>(lo, to, size);
    return qMakePair(int(lo), int(hi));
}

} // namespace chartpaint

using namespace chartpaint;

namespace {
// Runs take(false) on the calling thread and take(true) on at most `helpers` pool threads that
// are free at once (never more than the pool's threads less one); returns when all returned.
void runBeside(int helpers, const std::function<void(bool)> &take)
{
    QSemaphore finished;
    int started = 0;
    const int wanted = qMin(helpers, QThreadPool::globalInstance()->maxThreadCount() - 1);
    for (int i = 0; i < wanted; ++i) {
        if (!QThreadPool::globalInstance()->tryStart([&] {
                take(true);
                finished.release();
            }))
            break;
        ++started;
    }
    take(false);
    finished.acquire(started);
}
} // namespace

// Runs work(0) .. work(count - 1) on the calling thread and on pool threads that are free at
// once; chunks are claimed in turn, so a busy pool never makes the caller wait for queued work.
void runChunks(int count, const std::function<void(int)> &work)
{
    std::atomic<int> next{0};
    runBeside(count - 1, [&](bool) {
        for (int chunk = next.fetch_add(1); chunk < count; chunk = next.fetch_add(1))
            work(chunk);
    });
}

void paintInBands(QImage *image, int bands, const std::function<void(QPainter *)> &paint)
{
    const int height = image->height();
    // Bands are rows of pixels: an image with another pixel ratio is painted whole.
    const int count = image->devicePixelRatio() == 1.0 ? qMax(1, qMin(bands, height / MinBandRows)) : 1;
    if (count == 1) {
        QPainter painter(image);
        paint(&painter);
        return;
    }
    // Each band paints through its own image over the same pixels: a device has one painter
    // at a time, and every one of them must see the whole device.
    uchar *const pixels = image->bits();
    const int width = image->width();
    const int bytesPerLine = image->bytesPerLine();
    const QImage::Format format = image->format();
    const auto paintBands = [&](int from, int to) {
        const int top = int(qint64(height) * from / count);
        const int bottom = int(qint64(height) * to / count);
        QImage rows(pixels, width, height, bytesPerLine, format);
        QPainter painter(&rows);
        painter.setClipRect(QRect(0, top, width, bottom - top));
        paint(&painter);
    };
    // Every band walks the whole drawing. A helper paints one band at a time; the calling
    // thread paints one, then every band no helper has taken yet at once: where the helpers
    // start late (a busy machine), it walks the drawing twice rather than once a band.
    std::atomic<int> next{0};
    runBeside(count - 1, [&](bool helper) {
        if (helper) {
            for (int band = next.fetch_add(1); band < count; band = next.fetch_add(1))
                paintBands(band, band + 1);
            return;
        }
        const int band = next.fetch_add(1);
        if (band < count)
            paintBands(band, band + 1);
        const int rest = next.exchange(count);
        if (rest < count)
            paintBands(rest, count);
    });
}

int paintingBands()
{
    // The processors this thread may run on; the count of the machine's (a file read at every
    // call, once per chart painted) only where they cannot be asked.
    int cores = 0;
#ifdef Q_OS_LINUX
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof(allowed), &allowed) == 0)
        cores = CPU_COUNT(&allowed);
    else
#endif
        cores = QThread::idealThreadCount();
    return qMax(1, qMin(cores, QThreadPool::globalInstance()->maxThreadCount()));
}

namespace chartpaint {

// The most points a line's kept geometry holds: per pixel column of the plot, and besides.
// A line decimated per pixel column keeps at most four a column (and a few at its chunks'
// and pieces' ends).
constexpr double KeptPointsPerColumn = 8.0;
constexpr qint64 KeptPointsBeyond = 1024;
// Rows per chunk of a long line; shorter pieces stay on the calling thread.
constexpr int RowsPerChunk = 1 << 18;
// Rows per part of a long area's walk (see AreaPart); shorter areas are walked whole.
constexpr int AreaPartRows = 1 << 16;

struct LinePiece
{
    QPolygonF points;
    bool highlighted = false;
    bool nan = false;
};

// One painter's use of an item's kept geometry: the drawing's numbers, and whether the
// drawing may be kept at all (whole columns in memory, each with its series).
class KeptDrawing
{
public:
    KeptDrawing(const JolChartItem *item, bool whole, const QVector<double> &key)
        : m_kept(item->keptGeometry())
        , m_key(key)
    {
        const ChartColumnSource *source = item->columnSource();
        if (source) {
            m_x = source->columnSeries(item->xColumn());
            m_y = source->columnSeries(item->yColumn());
        }
        m_wanted = whole && !m_x.isNull() && !m_y.isNull();
        m_key << double(item->xColumn()) << double(item->yColumn()) << double(source ? source->rowShift() : 0);
    }
    // The kept geometry of this very drawing, or null.
    const KeptGeometry *found() const { return m_wanted && m_kept.matches(m_x, m_y, m_key) ? &m_kept : nullptr; }
    // The emptied geometry to fill for this drawing, or null when it is not kept.
    KeptGeometry *keep() const
    {
        if (!m_wanted)
            return nullptr;
        m_kept.keep(m_x, m_y, m_key);
        return &m_kept;
    }
    // Keeps nothing of this drawing, and lets go of what an earlier one kept.
    void keepNothing() const { m_kept = KeptGeometry(); }

private:
    KeptGeometry &m_kept;
    QVector<double> m_key;
    SeriesRef m_x;
    SeriesRef m_y;
    bool m_wanted = false;
};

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

// The rows of a painter of one band, widened by what a pen's outline and antialiasing reach
// beyond a segment (half the width, a square cap's half width beyond its end, a bevel or
// round join, a coordinate rounded to the pixel): a segment whose ends are both above `low`
// or both below `high` puts no pixel in the band, stroked or as an edge of a fill. Not
// `valid` where the drawing may not be cut so: no band clip, a transform that does more
// than shift, a pen whose pixels depend on the whole outline (dashes, a long miter), a
// point that is not finite or beyond what the raster engine takes as it is (farther, it
// cuts the whole outline first, and that cut depends on every point).
struct BandRows
{
    bool valid = false;
    double low = 0.0;
    double high = 0.0;
    // How far beyond the band a segment may still put a pixel in it.
    double margin = 0.0;
    // -1 above the rows, 1 below them, 0 near them.
    int side(const QPointF &p) const { return p.y() < low ? -1 : p.y() > high ? 1 : 0; }
};

BandRows bandRows(const QPainter *painter, const QPolygonF &points)
{
    BandRows rows;
    const QPen pen = painter->pen();
    const bool penCuttable = pen.style() == Qt::NoPen
                             || (pen.style() == Qt::SolidLine
                                 && (pen.joinStyle() != Qt::MiterJoin || pen.miterLimit() <= 2.0));
    if (!penCuttable || !painter->hasClipping() || painter->transform().type() > QTransform::TxTranslate)
        return rows;
    constexpr double Limit = 16384.0;
    const double width = pen.style() == Qt::NoPen ? 1.0 : qMax(1.0, pen.widthF());
    for (const QPointF &p : points) {
        if (!(std::abs(p.x()) + width < Limit && std::abs(p.y()) + width < Limit))
            return rows;
    }
    const QRectF clip = painter->clipBoundingRect();
    const double margin = 2.0 * width + 4.0;
    rows.margin = margin;
    rows.low = clip.top() - margin;
    rows.high = clip.bottom() + margin;
    rows.valid = true;
    return rows;
}

// The rows of the image a painter of one band paints, as an image of their own. The engine
// scan-converts a fill over every row of its device and only then cuts the spans to the clip;
// over the band's rows alone it visits no other row. A point handed to it is put where the
// band's painter's engine would put it: mapped by the shift, on the rasteriser's grid of 1/64
// pixel (qRound(64 x)), then moved by the band's first row, so that it falls on the very same
// place of the grid and every row of the band gets the same coverage. Not `valid` where the
// band's painter is not a raster painter over an image of device pixels, clipped to rows of
// its whole width, with a transform that only shifts.
class BandDevice
{
public:
    explicit BandDevice(QPainter *painter)
        : m_band(painter)
    {
        const QPaintEngine *engine = painter->paintEngine();
        QPaintDevice *device = painter->device();
        if (!engine || engine->type() != QPaintEngine::Raster || !device || device->devType() != QInternal::Image
            || !painter->hasClipping() || painter->transform().type() > QTransform::TxTranslate)
            return;
        QImage *image = static_cast<QImage *>(device);
        if (image->devicePixelRatio() != 1.0 || image->isNull())
            return;
        m_dx = painter->transform().dx();
        m_dy = painter->transform().dy();
        const QRectF clip = painter->clipBoundingRect().translated(m_dx, m_dy);
        const int top = qRound(clip.top());
        const int bottom = qRound(clip.bottom());
        const auto whole = [](double at, int pixel) { return std::abs(at - pixel) < 1e-6; };
        if (!whole(clip.top(), top) || !whole(clip.bottom(), bottom) || !whole(clip.left(), 0)
            || !whole(clip.right(), image->width()) || top < 0 || bottom > image->height() || top >= bottom)
            return;
        m_image = image;
        m_top = top;
        m_rows = bottom - top;
        m_right = image->width();
        m_valid = true;
    }
    bool valid() const { return m_valid; }
    int width() const { return m_image ? m_image->width() : 0; }
    double dx() const { return m_dx; }
    // The device's columns [left, right) of the band's rows, from now on (the image of 32-bit
    // pixels only); the painter over other columns is ended.
    bool setColumns(int left, int right)
    {
        if (m_image->depth() != 32 || left < 0 || right > m_image->width() || left >= right)
            return false;
        m_painter.reset();
        m_left = left;
        m_right = right;
        return true;
    }
    // A painter over the band's rows and columns (made at the first call) with the band
    // painter's hints, opacity and composition, no transform, no pen and no brush. Cells left
    // of its columns carry their cover to its first one, so a row's coverage is the whole
    // image's there.
    QPainter *painter()
    {
        if (!m_painter) {
            // The band painter's image is not shared: its bits are its own, taken without a copy.
            uchar *const first = const_cast<uchar *>(m_image->constBits()) + qsizetype(m_top) * m_image->bytesPerLine()
                                 + qsizetype(m_left) * 4;
            m_view = QImage(first, m_right - m_left, m_rows, m_image->bytesPerLine(), m_image->format());
            m_painter = std::make_unique<QPainter>(&m_view);
            m_painter->setRenderHints(m_band->renderHints());
            m_painter->setOpacity(m_band->opacity());
            m_painter->setCompositionMode(m_band->compositionMode());
            m_painter->setPen(Qt::NoPen);
        }
        return m_painter.get();
    }
    // A point of the band's painter where its engine puts it, in the band's rows.
    QPointF onGrid(const QPointF &p) const
    {
        return QPointF(qRound((p.x() + m_dx) * 64) / 64.0 - m_left, qRound((p.y() + m_dy) * 64) / 64.0 - m_top);
    }
    // A point the engine takes as it is (a cosmetic pen's outline), in the band's rows.
    QPointF deviceOnGrid(const QPointF &p) const
    {
        return QPointF(qRound(p.x() * 64) / 64.0 - m_left, qRound(p.y() * 64) / 64.0 - m_top);
    }
    QPointF toDevice(const QPointF &p) const { return QPointF(p.x() + m_dx, p.y() + m_dy); }

private:
    QPainter *m_band;
    QImage *m_image = nullptr;
    QImage m_view;
    std::unique_ptr<QPainter> m_painter;
    double m_dx = 0.0;
    double m_dy = 0.0;
    int m_top = 0;
    int m_rows = 0;
    int m_left = 0;
    int m_right = 0;
    bool m_valid = false;
};

// Strokes `path` (straight segments only) with `pen` (solid, square or flat caps, bevel joins)
// as the band's painter's engine does, into the band's rows: the outline a stroker makes of
// the path (in device pixels for a cosmetic pen, else in the painter's coordinates, mapped
// after), filled. False, nothing drawn, for any other pen.
bool strokableInBand(const BandDevice &band, const QPen &pen)
{
    return band.valid() && pen.style() == Qt::SolidLine && pen.brush().style() == Qt::SolidPattern
           && pen.joinStyle() == Qt::BevelJoin && (pen.capStyle() == Qt::SquareCap || pen.capStyle() == Qt::FlatCap);
}

bool strokeInBand(BandDevice &band, const QPainterPath &path, const QPen &pen)
{
    if (!strokableInBand(band, pen))
        return false;
    const bool cosmetic = pen.isCosmetic() || pen.widthF() == 0.0;
    QPainterPathStroker stroker;
    stroker.setWidth(pen.widthF() == 0.0 ? 1.0 : pen.widthF());
    stroker.setCapStyle(pen.capStyle());
    stroker.setJoinStyle(Qt::BevelJoin);
    QPainterPath stroked;
    if (cosmetic) {
        QPainterPath mapped;
        for (int e = 0; e < path.elementCount(); ++e) {
            const QPainterPath::Element at = path.elementAt(e);
            const QPointF p = band.toDevice(QPointF(at.x, at.y));
            if (at.isMoveTo())
                mapped.moveTo(p);
            else
                mapped.lineTo(p);
        }
        stroked = stroker.createStroke(mapped);
    } else {
        stroked = stroker.createStroke(path);
    }
    // Bevel joins and square or flat caps: straight edges only, so every element is a point.
    for (int e = 0; e < stroked.elementCount(); ++e) {
        const QPainterPath::Element at = stroked.elementAt(e);
        if (at.isCurveTo())
            return false;
    }
    for (int e = 0; e < stroked.elementCount(); ++e) {
        const QPainterPath::Element at = stroked.elementAt(e);
        const QPointF p = cosmetic ? band.deviceOnGrid(QPointF(at.x, at.y)) : band.onGrid(QPointF(at.x, at.y));
        stroked.setElementPositionAt(e, p.x(), p.y());
    }
    band.painter()->fillPath(stroked, pen.brush());
    return true;
}

void drawPolylineNear(QPainter *painter, const QPolygonF &points)
{
    // Below this many points outlining the whole line costs less than finding its stretches.
    constexpr int CulledFrom = 64;
    const QPen pen = painter->pen();
    const int n = points.size();
    const bool wide = pen.style() == Qt::SolidLine && pen.widthF() > 1.0;
    // A line that ends where it starts is closed by the stroker (a join, not two caps).
    if (n < CulledFrom || !wide || points.first() == points.last()) {
        painter->drawPolyline(points);
        return;
    }
    const BandRows rows = bandRows(painter, points);
    if (!rows.valid) {
        painter->drawPolyline(points);
        return;
    }
    const auto near = [&](int k) {
        const double a = points[k].y();
        const double b = points[k + 1].y();
        return std::max(a, b) >= rows.low && std::min(a, b) <= rows.high;
    };
    // The stretches of the segments `take` keeps, as one path.
    const auto stretches = [&](const auto &take) {
        QPainterPath path;
        // Segments [from, to] of the stretch being gathered, -1 when none.
        int from = -1, to = -1;
        const auto flush = [&] {
            if (from < 0)
                return;
            path.moveTo(points[from]);
            for (int i = from + 1; i <= to + 1; ++i)
                path.lineTo(points[i]);
        };
        const int segments = n - 1;
        for (int k = 0; k < segments; ++k) {
            if (!take(k))
                continue;
            // Consecutive kept segments are one stretch: the line joins there. A stretch
            // ends on a point of a segment left out, where its cap puts no pixel near.
            if (from >= 0 && k == to + 1) {
                to = k;
                continue;
            }
            flush();
            from = to = k;
        }
        flush();
        return path;
    };
    BandDevice band(painter);
    if (!strokableInBand(band, pen)) {
        const QPainterPath path = stretches(near);
        if (!path.isEmpty())
            painter->strokePath(path, pen);
        return;
    }
    // Filled over columns of the band at a time: the rasteriser keeps each row's cells in a
    // list it walks for every cell it adds, so a row crossed many times costs the square of
    // its crossings. Each columns' segments are those near them too, as near the rows.
    constexpr int Columns = 128;
    for (int left = 0; left < band.width(); left += Columns) {
        const int right = qMin(band.width(), left + Columns);
        const double low = left - band.dx() - rows.margin;
        const double high = right - band.dx() + rows.margin;
        const QPainterPath path = stretches([&](int k) {
            const double a = points[k].x();
            const double b = points[k + 1].x();
            return near(k) && std::max(a, b) >= low && std::min(a, b) <= high;
        });
        if (path.isEmpty())
            continue;
        if (!band.setColumns(left, right) || !strokeInBand(band, path, pen)) {
            // The band's painter over these columns only.
            painter->save();
            const QRectF clip = painter->clipBoundingRect();
            painter->setClipRect(QRectF(left - band.dx(), clip.top(), right - left, clip.height()), Qt::IntersectClip);
            painter->strokePath(path, pen);
            painter->restore();
        }
    }
}

void drawPolygonNear(QPainter *painter, const QPolygonF &polygon, Qt::FillRule rule)
{
    const int n = polygon.size();
    const BandRows rows = n >= 3 ? bandRows(painter, polygon) : BandRows();
    if (!rows.valid) {
        painter->drawPolygon(polygon, rule);
        return;
    }
    // The edges from point i to the next, the last one closing the outline. An edge with
    // both ends on one side of the rows is away from them; a point between two such edges
    // (both then on its side) is left out, and the kept points around it joined by an edge
    // that stays on that side.
    const auto away = [&](int i, int side) { return side != 0 && rows.side(polygon[(i + 1) % n]) == side; };
    QPolygonF kept;
    bool previousAway = away(n - 1, rows.side(polygon[n - 1]));
    for (int i = 0; i < n; ++i) {
        const int side = rows.side(polygon[i]);
        const bool nextAway = away(i, side);
        if (!(previousAway && nextAway)) {
            if (kept.isEmpty())
                kept.reserve(n);
            kept << polygon[i];
        }
        previousAway = nextAway;
    }
    if (kept.isEmpty())
        return;
    // The engine fills a four-point outline that looks like a rectangle another way: such a
    // cut, and a polygon left whole, are drawn as they are.
    if (kept.size() <= 5 || kept.size() == n) {
        painter->drawPolygon(polygon, rule);
        return;
    }
    painter->drawPolygon(kept, rule);
}

// Pixel columns per piece of a long area's fill, and the vertices from which it is cut.
constexpr int FillPieceColumns = 4;
constexpr int PiecewiseFillFrom = 1024;

void drawAreaPolygon(QPainter *painter, const QPolygonF &polygon, Qt::FillRule rule)
{
    const int n = polygon.size();
    if (n < PiecewiseFillFrom) {
        drawPolygonNear(painter, polygon, rule);
        return;
    }
    const double base = polygon.first().y();
    const QPen pen = painter->pen();
    const QBrush brush = painter->brush();
    painter->setPen(Qt::NoPen);
    // A band's pieces go to its rows alone; a piece of five points or fewer may be taken for a
    // rectangle (filled another way) once on the grid, and stays with the band's painter.
    BandDevice band(painter);
    const BandRows rows = bandRows(painter, polygon);
    const bool inBand = band.valid() && rows.valid && brush.style() == Qt::SolidPattern;
    if (inBand)
        band.painter()->setBrush(brush);
    QPolygonF onGrid;
    const auto fill = [&](const QPolygonF &piece) {
        if (!inBand || piece.size() <= 5) {
            drawPolygonNear(painter, piece, rule);
            return;
        }
        const int side = rows.side(piece.first());
        bool away = side != 0;
        for (int i = 1; i < piece.size() && away; ++i)
            away = rows.side(piece[i]) == side;
        if (away)
            return;
        onGrid.resize(piece.size());
        for (int i = 0; i < piece.size(); ++i)
            onGrid[i] = band.onGrid(piece[i]);
        band.painter()->drawPolygon(onGrid, rule);
    };
    QPolygonF piece;
    piece << polygon.first();
    double cut = std::floor(polygon.first().x()) + FillPieceColumns;
    for (int i = 1; i < n - 1; ++i) {
        const QPointF &p = polygon[i];
        while (p.x() >= cut) {
            // The curve's height at the cut, on the edge that crosses it.
            const QPointF &q = polygon[i - 1];
            const double y = q.x() < cut ? q.y() + (p.y() - q.y()) * (cut - q.x()) / (p.x() - q.x()) : q.y();
            piece << QPointF(cut, y) << QPointF(cut, base);
            fill(piece);
            piece.clear();
            piece << QPointF(cut, base) << QPointF(cut, y);
            cut += FillPieceColumns;
        }
        piece << p;
    }
    piece << polygon.last();
    fill(piece);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    drawPolygonNear(painter, polygon, rule);
    painter->setBrush(brush);
}

} // namespace chartpaint

void PixelColumnDecimator::startColumn(double x, double y)
{
    flush();
    const double start = std::floor(x);
    m_columnStart = start;
    m_columnEnd = start + 1.0;
    m_first = m_last = m_low = m_high = {x, y, m_seq};
    m_open = true;
}

void PixelColumnDecimator::flush()
{
    if (!m_open)
        return;
    const double columnStart = m_columnStart;
    m_open = false;
    m_columnStart = 1.0;
    m_columnEnd = 0.0;
    // A piece with a not-a-number point is not drawn: nothing to keep.
    if (m_nan)
        return;
    // Drawn at the column's centre, the stroke between its extremes covers the column as the
    // many samples it stands for do.
    chartpaint::columnPoints(m_out, columnStart + 0.5, QPointF(m_first.x, m_first.y), m_first.seq, m_low.y, m_low.seq,
                             m_high.y, m_high.seq, QPointF(m_last.x, m_last.y), m_last.seq);
}

PixelHits::PixelHits(const QPainter *painter)
{
    const QPaintEngine *engine = painter->paintEngine();
    const QPaintDevice *device = painter->device();
    // The raster engine paints a point of a pen at most 1 px wide, under a transform that only
    // shifts, as the one pixel its mapped position rounds to, at full coverage: the same
    // blend of the same colour on that pixel each time.
    m_active = engine && engine->type() == QPaintEngine::Raster && device && device->devType() == QInternal::Image
               && static_cast<const QImage *>(device)->format() == QImage::Format_ARGB32_Premultiplied
               && painter->opacity() == 1.0 && painter->compositionMode() == QPainter::CompositionMode_SourceOver
               && !painter->hasClipping() && painter->deviceTransform().type() <= QTransform::TxTranslate;
    if (!m_active)
        return;
    m_hints = painter->renderHints();
    // A shift only: the engine's mapping of a point is these two additions.
    m_grid.dx = painter->deviceTransform().dx();
    m_grid.dy = painter->deviceTransform().dy();
    m_grid.width = device->width();
    m_grid.height = device->height();
}

int PixelHits::settlesAfter(const QPen &pen) const
{
    if (!m_active || pen.style() == Qt::NoPen || !(pen.widthF() <= 1.0) || pen.brush().style() != Qt::SolidPattern)
        return -1;
    // Every value a channel can hold, blended again and again as the pixels of the plot
    // would be, until one more round changes none of them.
    QImage probe(256, 2, QImage::Format_ARGB32_Premultiplied);
    QVector<QPointF> points;
    for (int v = 0; v < 256; ++v) {
        probe.setPixel(v, 0, qRgba(v, v, v, 255));
        probe.setPixel(v, 1, qRgba(0, 0, 0, v));
        points << QPointF(v, 0) << QPointF(v, 1);
    }
    constexpr int MostRounds = 64;
    for (int rounds = 0; rounds <= MostRounds; ++rounds) {
        const QImage before = probe.copy();
        QPainter painter(&probe);
        painter.setRenderHints(m_hints);
        painter.setPen(pen);
        painter.drawPoints(points.constData(), points.size());
        painter.end();
        if (probe == before)
            return rounds;
    }
    return -1;
}

void PixelHits::clear()
{
    // Taken at the first clear: a scatter counted per pixel never takes points one by one.
    m_hits.assign(size_t(pixels()), 0);
}

bool PixelHits::take(const QPointF &point, int limit)
{
    // The very mapping and rounding the engine applies; a point off the device (or not a
    // number) is left to the engine.
    const qint64 pixel = pixelOf(point);
    if (pixel < 0)
        return true;
    quint8 &hits = m_hits[size_t(pixel)];
    if (hits >= limit)
        return false;
    ++hits;
    return true;
}

bool KeptGeometry::matches(const SeriesRef &x, const SeriesRef &y, const QVector<double> &k) const
{
    // Bit for bit, so that a not-a-number scale never matches and -0 differs from +0.
    return valid && !x.isNull() && !y.isNull() && xSeries.isSharedWith(x.shared()) && ySeries.isSharedWith(y.shared())
           && key.size() == k.size() && std::memcmp(key.constData(), k.constData(), size_t(k.size()) * sizeof(double)) == 0;
}

void KeptGeometry::keep(const SeriesRef &x, const SeriesRef &y, const QVector<double> &k)
{
    xSeries = x.shared();
    ySeries = y.shared();
    key = k;
    valid = true;
    polygons.clear();
    tags.clear();
}

void PointBatcher::add(const QPointF &p, const QPen &pen, int penKey)
{
    if (penKey != m_key) {
        flush();
        m_pen = pen;
        m_key = penKey;
    }
    m_points.append(p);
    // Batches small enough to stay in the cache.
    if (m_points.size() >= 4096)
        flush();
}

void PointBatcher::flush()
{
    if (m_points.isEmpty())
        return;
    m_painter->setPen(m_pen);
    m_painter->drawPoints(m_points.constData(), m_points.size());
    m_points.clear();
}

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

    // The points of chunk c: reads nothing but the columns' memory when `inMemory`.
    void decimate(int c)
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
    const XScale &px = plan.px;
    const YScale &py = plan.py;
    const ColumnReader &reader = plan.reader;
    const int xColumn = plan.xColumn;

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
    for (const LinePiece &piece : qAsConst(pieces)) {
        if (!piece.highlighted && piece.nan && size > 5)
            qWarning() << "One of line points coordinates is a nan";
    }

    // The marks over the line, in their order: a horizontal line at a height, or a dot.
    struct Mark
    {
        bool dot;
        int y;
        QRectF box;
    };
    QVector<Mark> marks;
    const auto horizontal = [&](double value) {
        const double y = py(value);
        if (std::isfinite(y))
            marks.append({false, int(y), {}});
    };
    const auto dot = [&](int row, double value) {
        const double X = px(reader.value(row, xColumn));
        const double Y = py(value);
        if (std::isfinite(X) && std::isfinite(Y))
            marks.append({true, 0, QRectF(QPointF(X - 3, Y - 3), QPointF(int(X + 3), int(Y + 3)))});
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

    const QPen pen = item->linePen();
    // Qt makes a dashed pen's pattern on its first use, in the pen's shared data: made here,
    // the bands painting side by side with copies of the pen only read it.
    pen.dashPattern();
    const QColor colour = item->chartColor();
    const int lineEnd = int(m_plotWidth);
    return [pieces, marks, pen, colour, lineEnd](QPainter *painter) {
        painter->save();
        painter->setPen(pen);
        for (const LinePiece &piece : pieces) {
            if (!piece.highlighted && !piece.nan)
                chartpaint::drawPolylineNear(painter, piece.points);
        }
        painter->setPen(QPen(colour, 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        for (const LinePiece &piece : pieces)
            if (piece.highlighted && !piece.nan)
                chartpaint::drawPolylineNear(painter, piece.points);
        for (const Mark &mark : marks) {
            if (mark.dot) {
                painter->setBrush(QBrush(colour, Qt::SolidPattern));
                painter->drawEllipse(mark.box);
            } else {
                painter->drawLine(QPointF(0, mark.y), QPointF(lineEnd, mark.y));
            }
        }
        painter->restore();
    };
}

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

void JolChart::drawScatteredPoints(JolChartItem *item, QPainter *painter) const
{
    const int size = item->dataSize();
    const XScale px = xScale(*this, m_xMin);
    const YScale py = yScale(*this, item);
    if (size <= 0 || !px.valid || !py.valid)
        return;
    const QPair<int, int> range = visibleIndexRange(item);
    const QPair<int, int> rows = rowsWithin(range.first, range.second, size);
    painter->save();
    const QPen seriesPen(QBrush(item->chartColor()), item->penWidth(), item->penStyle());
    const QPen highlightPen(QBrush(QColor(QStringLiteral("yellow"))), 1, Qt::SolidLine);
    const bool canHighlight = m_rangeBehavior == HighlightRange && item->selectedRangeStart() != range.first
                              && item->selectedRangeEnd() != range.second;
    const int S = item->selectedRangeStart();
    const int E = item->selectedRangeEnd();

    const ColumnReader reader = item->reader();
    const ColumnCursor xs(reader, item->xColumn());
    const ColumnCursor ys(reader, item->yColumn());
    const bool masked = item->isMasked();
    const qint64 maskSize = item->maskDataSize();
    const ColumnCursor mask(reader, item->maskYColumn());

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
        const ColumnSpan &xSpan = xs.span();
        const ColumnSpan &ySpan = ys.span();
        const ColumnSpan &maskSpan = mask.span();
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
            paintCounted(hits, before, &batch, seriesPen, 0);
        } else {
            paintCounted(hits, before, &batch, seriesPen, 0);
            paintCounted(hits, yellow, &batch, highlightPen, 1);
            paintCounted(hits, after, &batch, seriesPen, 0);
        }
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
            part.out.reserve(int(qint64(part.end - i) * (cascade ? 2 : 1) + 3));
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
    void joinParts()
    {
        walked = true;
        int total = 3;
        for (const AreaPart &part : parts)
            total += part.out.size();
        current = QPolygonF();
        current.reserve(total);
        AreaWalkState s = parts.front().state;
        current += parts.front().out;
        for (size_t k = 1; k < parts.size(); ++k) {
            const AreaPart &part = parts[k];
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
    const QColor colour = item->chartColor();
    const QColor positive = item->positiveColor();
    const QColor negative = item->negativeColor();
    const bool twoColours = plan.twoColours;
    const QPolygonF current = plan.current;
    const QVector<QPolygonF> positives = plan.positive;
    const QVector<QPolygonF> negatives = plan.negative;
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

namespace {
// Bars and labels: a box per visible row at the row's x, filled with the series colour.
template<typename Draw>
void drawBoxes(const JolChart &chart, const JolChartItem *item, QPainter *painter, Draw draw)
{
    const int size = item->dataSize();
    const XScale px = xScale(chart, chart.xMin());
    if (size <= 0 || !px.valid)
        return;
    const QPair<int, int> range = chart.visibleIndexRange(item);
    const QPair<int, int> rows = rowsWithin(range.first, range.second, size);
    painter->save();
    painter->setPen(QPen(QBrush(item->chartColor()), item->penWidth(), item->penStyle()));
    painter->setBrush(QBrush(item->chartColor(), Qt::SolidPattern));
    const ColumnReader reader = item->reader();
    const ColumnCursor xs(reader, item->xColumn());
    for (int i = rows.first; i < rows.second; ++i)
        draw(i, px(xs(i)), reader);
    painter->restore();
}
} // namespace

void JolChart::drawBarSeries(JolChartItem *item, QPainter *painter) const
{
    drawBoxes(*this, item, painter, [&](int, double x, const ColumnReader &) {
        painter->drawRect(QRectF(x - 2, -m_plotHeight, 4, m_plotHeight));
    });
}

void JolChart::drawLabelsChart(JolChartItem *item, QPainter *painter) const
{
    drawBoxes(*this, item, painter, [&](int row, double x, const ColumnReader &reader) {
        const QRectF box(x - 80, -m_plotHeight, 80, 15);
        painter->drawRect(box);
        // The text pen stays: every later box is outlined in the value colour too.
        painter->setPen(QPen(QBrush(item->valueColor()), 1, Qt::SolidLine));
        painter->drawText(box, Qt::AlignCenter, QVariant(reader.value(row, item->yColumn())).toString());
    });
}
