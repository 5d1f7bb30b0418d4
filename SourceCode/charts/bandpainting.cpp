// Drawing a line or a polygon for a painter of one band of the plot (see paintInBands): only
// what can put a pixel in the band's rows is outlined and filled, so the bands side by side
// give exactly the pixels of one painter over the whole plot.

#include "charts/chartpainters.h"
#include "charts/jolaxis.h"
#include "charts/jolchart.h"
#include "charts/jolchartitem.h"
#include "charts/painterpieces.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QPolygonF>

#include <cmath>

namespace chartpaint {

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
