#pragma once

#include "core/storedseries.h"

#include <QImage>
#include <QPair>
#include <QPainter>
#include <QPen>
#include <QPointF>
#include <QPolygonF>
#include <QTransform>
#include <QVector>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>


namespace chartpaint {
// Rows a painter visits: [from, to) cut to the series' rows.
QPair<int, int> rowsWithin(qint64 from, qint64 to, int size);

// The points of `pieces` lines from their decimated chunks (each with `piece`, `points` and
// `nan`): a piece's chunks in order, up to the first one that saw a not-a-number, which marks
// the piece in `nan`. A piece takes over its first chunk's points, grown once to the piece's
// final size (a large block grows in place), and the later chunks' points are copied in. Each
// chunk's points are let go as soon as they are taken: a whole-run line is held once, not once
// in chunks and again joined.
template<typename Chunks>
QVector<QPolygonF> joinChunks(int pieces, Chunks &chunks, QVector<bool> *nan)
{
    QVector<QPolygonF> points(pieces);
    QVector<int> sizes(pieces, 0);
    nan->fill(false, pieces);
    for (const auto &chunk : chunks) {
        bool &stopped = (*nan)[chunk.piece];
        stopped = stopped || chunk.nan;
        if (!stopped)
            sizes[chunk.piece] += chunk.points.size();
    }
    QVector<bool> stopped(pieces, false);
    for (auto &chunk : chunks) {
        const int k = chunk.piece;
        stopped[k] = stopped[k] || chunk.nan;
        if (!stopped[k] && !chunk.points.isEmpty()) {
            if (points[k].isEmpty()) {
                points[k] = std::move(chunk.points);
                if (points[k].size() < sizes[k])
                    points[k].reserve(sizes[k]);
            } else {
                points[k] += chunk.points;
            }
        }
        chunk.points = QPolygonF();
    }
    return points;
}
} // namespace chartpaint

// Runs work(0) .. work(count - 1) on the calling thread and on pool threads as they free up
// (Functions::runJobs); chunks are claimed in turn, so a busy pool never makes the caller wait
// for queued work.
void runChunks(int count, const std::function<void(int)> &work);

// Paints an image in horizontal bands side by side (see runChunks): `paint` runs once per
// band, each time with a painter on the whole image clipped to the band's rows. The raster
// engine cuts polylines, polygons and paths to its device and only then to the clip, so each
// band receives exactly the pixels one painter over the whole image would put there; a slanted
// QPainter::drawLine with a pen wider than 1 px and text are left out (their rasteriser
// cuts to the clip first; text shares its glyph caches). `paint` reads only what no thread
// writes meanwhile. At most `bands` bands, each at least MinBandRows high.
void paintInBands(QImage *image, int bands, const std::function<void(QPainter *)> &paint);
constexpr int MinBandRows = 16;
// The bands to paint a plot in: one for each thread of the global pool that can run at the
// same time as the others, so no more than the cores the process may run on (every band walks
// the whole drawing; more bands than cores only walk it more often).
int paintingBands();

namespace chartpaint {
// QPainter::drawPolyline(points) with the painter's pen, for a painter of one band: a solid
// pen wider than 1 px is outlined whole before the engine cuts to the clip, so every band
// would outline the whole line. Only the stretches of segments near the clip's rows are
// outlined here, as one path (their overlaps blend once, as the line's do), and with square
// or flat caps and bevel joins filled over the band's rows alone, a few columns at a time
// from the stretches near them: the clip's pixels are the same.
// Any other pen, transform or line is drawn whole.
void drawPolylineNear(QPainter *painter, const QPolygonF &points);
// QPainter::drawPolygon(polygon, rule) with the painter's pen and brush, for a painter of one
// band: the engine outlines and scan-converts every edge before it cuts to the clip. Edges
// far from the clip's rows are left out, each run of them replaced by one edge on the same
// side of the rows: a pixel row's coverage comes from the edges that cross it alone, and the
// pen's pixels of an edge from that edge and its neighbours, so the clip's pixels are the
// same. A polygon with no edge near the rows draws nothing; any other pen (dashes, a long
// miter) or transform draws it whole.
void drawPolygonNear(QPainter *painter, const QPolygonF &polygon, Qt::FillRule rule);
// Draws an area polygon (from the origin line along the curve back to the origin line, its
// pixel columns in order) as drawPolygon does. A long one is filled in pieces cut at whole
// pixel columns: the rasteriser's cost grows far faster than the outline, and a cut at a pixel
// edge leaves every pixel's coverage to one piece, so the pieces add up to the same fill; a
// band's pieces are filled over its rows alone. The outline is then stroked whole.
void drawAreaPolygon(QPainter *painter, const QPolygonF &polygon, Qt::FillRule rule);
} // namespace chartpaint

namespace chartpaint {
// The points a line keeps of one pixel column: its first point, its lowest and highest at the
// column's centre in the order the curve met them, its last point, none repeated; `seq`s give
// the order the curve meets the points in.
inline void columnPoints(QPolygonF *out, double centre, const QPointF &first, qint64 firstSeq, double low,
                         qint64 lowSeq, double high, qint64 highSeq, const QPointF &last, qint64 lastSeq)
{
    out->append(first);
    if (highSeq < lowSeq) {
        std::swap(low, high);
        std::swap(lowSeq, highSeq);
    }
    if (lowSeq != firstSeq && lowSeq != lastSeq)
        out->append(QPointF(centre, low));
    if (highSeq != lowSeq && highSeq != firstSeq && highSeq != lastSeq)
        out->append(QPointF(centre, high));
    if (lastSeq != firstSeq)
        out->append(last);
}
} // namespace chartpaint

// Reduces a polyline to at most four points per pixel column (first, lowest, highest and
// last, in the order the curve meets them), which draws the same as every sample. A piece
// that holds a not-a-number point is marked and its points are dropped.
class PixelColumnDecimator
{
public:
    explicit PixelColumnDecimator(QPolygonF *out)
        : m_out(out)
    {
    }
    void add(const QPointF &p) { add(p.x(), p.y()); }
    void add(double x, double y)
    {
        m_nan |= (x != x) | (y != y);
        ++m_seq;
        if (!(x >= m_columnStart && x < m_columnEnd)) {
            startColumn(x, y);
            return;
        }
        m_last = {x, y, m_seq};
        if (y < m_low.y)
            m_low = {x, y, m_seq};
        if (y > m_high.y)
            m_high = {x, y, m_seq};
    }
    void flush();
    bool sawNaN() const { return m_nan; }

private:
    struct Mark
    {
        double x = 0.0;
        double y = 0.0;
        qint64 seq = 0;
    };
    void startColumn(double x, double y);

    QPolygonF *m_out;
    double m_columnStart = 1.0; // empty column: nothing lies in [1, 0)
    double m_columnEnd = 0.0;
    qint64 m_seq = 0;
    bool m_open = false;
    bool m_nan = false;
    Mark m_first, m_last, m_low, m_high;
};

// The pixel columns of consecutive rows over one x, cut as PixelColumnDecimator cuts them, and
// the points the decimator gives for a y over those rows. Many series of a run share their x
// (distance, time): the cut is found once per layout pass and every line over that x then only
// looks at its own y values, giving the decimator's very points.
class PixelColumns
{
public:
    // Cuts rows first..last (inclusive), x[i] the data x of row i, px(x) its pixel x. Left
    // unusable when an x is not a number (the decimator drops such a piece) or when the rows
    // fall into more than `mostColumns` columns (too few rows per column for sharing to pay).
    template <typename XRead, typename Px>
    void cut(const XRead &x, const Px &px, int first, int last, int mostColumns)
    {
        m_usable = false;
        m_starts.clear();
        m_firstX.clear();
        m_lastX.clear();
        double start = 1.0; // empty column: nothing lies in [1, 0)
        double end = 0.0;
        double previous = 0.0;
        for (int i = first; i <= last; ++i) {
            const double X = px(x[i]);
            if (X != X)
                return;
            if (!(X >= start && X < end)) {
                if (m_starts.size() == mostColumns)
                    return;
                if (!m_starts.isEmpty())
                    m_lastX.append(previous);
                m_starts.append(i);
                m_firstX.append(X);
                start = std::floor(X);
                end = start + 1.0;
            }
            previous = X;
        }
        if (!m_starts.isEmpty())
            m_lastX.append(previous);
        m_starts.append(last + 1);
        m_usable = true;
    }
    bool usable() const { return m_usable; }

    // Appends to `out` what a PixelColumnDecimator fed with (px(x[i]), py(y[i])) over the cut
    // rows appends, and returns true; returns false, `out` left as it was, when a y is not a
    // number (the decimator then marks the piece and drops its points).
    template <typename YRead, typename Py>
    bool decimate(const YRead &y, const Py &py, QPolygonF *out) const
    {
        const int kept = out->size();
        bool nan = false;
        const int columns = m_starts.size() - 1;
        for (int c = 0; c < columns; ++c) {
            const int a = m_starts[c];
            const int b = m_starts[c + 1];
            const double first = py(y[a]);
            double low = first;
            double high = first;
            int lowRow = a;
            int highRow = a;
            double last = first;
            nan |= first != first;
            for (int i = a + 1; i < b; ++i) {
                const double Y = py(y[i]);
                nan |= Y != Y;
                if (Y < low) {
                    low = Y;
                    lowRow = i;
                }
                if (Y > high) {
                    high = Y;
                    highRow = i;
                }
                last = Y;
            }
            chartpaint::columnPoints(out, std::floor(m_firstX[c]) + 0.5, QPointF(m_firstX[c], first), a, low, lowRow,
                                     high, highRow, QPointF(m_lastX[c], last), b - 1);
        }
        if (nan)
            out->resize(kept);
        return !nan;
    }

private:
    bool m_usable = false;
    QVector<int> m_starts; // each column's first row, then the row after the last
    QVector<double> m_firstX; // pixel x of each column's first and last row
    QVector<double> m_lastX;
};

// The geometry a painter found for one item over the whole of its columns, kept with what it
// was found from: the x and y series, kept shared (a rewritten series never looks unchanged),
// and the numbers of the drawing (rows, scales, flags), compared bit for bit. A whole-run
// window drawn again (another window and back, a repaint of the same one) then costs the
// drawing of a few points per pixel column instead of a pass over millions of rows.
struct KeptGeometry
{
    StoredSeries xSeries;
    StoredSeries ySeries;
    QVector<double> key;
    bool valid = false;
    QVector<QPolygonF> polygons;
    QVector<int> tags; // one per polygon: what the painter marks it with

    bool matches(const SeriesRef &x, const SeriesRef &y, const QVector<double> &k) const;
    void keep(const SeriesRef &x, const SeriesRef &y, const QVector<double> &k);
};

// The points a painter's pen put on each pixel, where past some count another point of the
// pen changes nothing: on the raster engine, into an image, with a transform that only shifts.
class PixelHits
{
public:
    explicit PixelHits(const QPainter *painter);
    // The count of points of a pen on one pixel after which another one leaves it as it is,
    // whatever it held (found by painting them); -1 when unknown.
    int settlesAfter(const QPen &pen) const;
    // Whether the point must be painted: fewer than `limit` points fell on its pixel since the
    // last clear() (one comes before the first point). Counts it.
    bool take(const QPointF &point, int limit);
    void clear();
    // Where the engine puts a point: the device's size and the shift of the transform. Loops
    // over many points take a copy of their own, so that what they write cannot be taken to
    // change it and it stays in registers.
    struct Grid
    {
        double dx = 0.0;
        double dy = 0.0;
        int width = 0;
        int height = 0;
        // The pixel (y * width + x) the engine paints the point on, -1 when the point is off
        // the device or not a number (left to the engine).
        qint64 pixelOf(const QPointF &point) const
        {
            const double x = point.x() + dx;
            const double y = point.y() + dy;
            if (!(x > -0.5 && x < width - 0.5 && y > -0.5 && y < height - 0.5))
                return -1;
            return qint64(qRound(y)) * width + qRound(x);
        }
        // pixelOf of n points (x[k], y[k]) at once, in a loop without branches: on the device
        // a coordinate is above -0.5, where qRound(v) is int(v + 0.5).
        void pixelsOf(const double *xs, const double *ys, int n, qint64 *out) const
        {
            const double right = width - 0.5;
            const double bottom = height - 0.5;
            for (int k = 0; k < n; ++k) {
                const double x = xs[k] + dx;
                const double y = ys[k] + dy;
                const bool on = (x > -0.5) & (x < right) & (y > -0.5) & (y < bottom);
                // Off the device the coordinates are not converted (they may be out of int's range).
                const double column = on ? x + 0.5 : 0.0;
                const double row = on ? y + 0.5 : 0.0;
                out[k] = on ? qint64(int(row)) * width + int(column) : -1;
            }
        }
    };
    const Grid &grid() const { return m_grid; }
    qint64 pixelOf(const QPointF &point) const { return m_grid.pixelOf(point); }
    // A point the engine paints on pixel `pixel` (one pixelOf gave).
    QPointF pointOn(qint64 pixel) const
    {
        return QPointF(double(pixel % m_grid.width) - m_grid.dx, double(pixel / m_grid.width) - m_grid.dy);
    }
    qint64 pixels() const { return qint64(m_grid.width) * m_grid.height; }

private:
    bool m_active = false;
    QPainter::RenderHints m_hints;
    Grid m_grid;
    std::vector<quint8> m_hits;
};

// Hands runs of points drawn with the same pen to the painter in one call.
class PointBatcher
{
public:
    explicit PointBatcher(QPainter *painter)
        : m_painter(painter)
    {
    }
    void add(const QPointF &p, const QPen &pen, int penKey);
    void flush();

private:
    QPainter *m_painter;
    QVector<QPointF> m_points;
    QPen m_pen;
    int m_key = -1;
};
