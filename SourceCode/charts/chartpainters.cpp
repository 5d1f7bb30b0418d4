// The series painters of JolChart: each draws one item into the plot image during the layout
// pass, with the painter's origin at the plot's bottom-left corner (data above the axis
// minimum maps to a negative y). This file holds what they share: the rows a painter visits,
// the painting of a plot in bands side by side, the column decimator, the pixel hit counts, the
// kept geometry and the point batcher. The painters of each kind of series are in
// linepainter.cpp (lines), areapainter.cpp (areas and staircases), scatterpainter.cpp
// (scattered points), barpainter.cpp (bars and labels); bandpainting.cpp draws a line or a
// polygon over one band's rows; painterpieces.cpp gives the pixel scales of a chart.

#include "charts/chartpainters.h"
#include "core/functions.h"

#include <QPaintEngine>
#include <QPainter>
#include <QThread>
#include <QThreadPool>

#include <atomic>
#include <cmath>
#include <functional>

#ifdef Q_OS_LINUX
#include <sched.h>
#endif

namespace chartpaint {

// Rows a painter visits: [from, to) cut to the series' rows.
QPair<int, int> rowsWithin(qint64 from, qint64 to, int size)
{
    const qint64 lo = qBound<qint64>(0, from, size);
    const qint64 hi = qBound<qint64>(lo, to, size);
    return qMakePair(int(lo), int(hi));
}

} // namespace chartpaint

using namespace chartpaint;

// Runs work(0) .. work(count - 1) on the calling thread and on pool threads as they free up;
// chunks are claimed in turn, so a busy pool never makes the caller wait for queued work.
void runChunks(int count, const std::function<void(int)> &work)
{
    Functions::Jobs jobs;
    for (int chunk = 0; chunk < count; ++chunk)
        jobs.emplace_back([&work, chunk] { work(chunk); });
    Functions::runJobs(jobs);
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
    const auto paintNext = [&] {
        const int band = next.fetch_add(1);
        if (band < count)
            paintBands(band, band + 1);
    };
    const Functions::Jobs helpers(size_t(count - 1), paintNext);
    Functions::runJobs(helpers, true, count, [&] {
        paintNext();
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
