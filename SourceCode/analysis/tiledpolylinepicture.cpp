#include "analysis/tiledpolylinepicture.h"

#include "charts/chartpainters.h"

#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {
QPen strokePen(const QColor &color, qreal width)
{
    return QPen(QBrush(color), width, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
}

// Positions the stroker may take for one (it leaves out a position next to an equal one): a
// stretch starts and ends beyond such runs, so it meets them as the whole line does.
bool near(const QPointF &a, const QPointF &b)
{
    return std::abs(a.x() - b.x()) <= 1e-6 * (1.0 + std::abs(a.x()))
        && std::abs(a.y() - b.y()) <= 1e-6 * (1.0 + std::abs(a.y()));
}

// Within the coordinates the raster engine takes as they are: it cuts an outline reaching
// beyond its limit (32767) before rasterising it, and that cut depends on the whole outline.
bool withinLimit(const QPointF &p, qreal width)
{
    constexpr double limit = 16384.0;
    return std::abs(p.x()) + width < limit && std::abs(p.y()) + width < limit;
}

quint64 bitsOf(double value)
{
    quint64 bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// What tells a stretch's points apart in a tile's kept outlines (equal keys are compared whole).
quint64 keyOf(const QPointF *points, int count)
{
    quint64 key = 0xcbf29ce484222325ULL ^ quint64(count);
    for (int i = 0; i < count; ++i) {
        for (const double v : {points[i].x(), points[i].y()}) {
            key ^= bitsOf(v);
            key *= 0x100000001b3ULL;
            key ^= key >> 29;
        }
    }
    return key;
}

// Whether the outline of a stretch made on its own, filled, gives the pixels the painter's own
// stroke of it gives. The outline is made from a painter path, which leaves out a point equal
// to the one before it; a stretch whose ends meet may be closed one way and not the other; and
// beyond the raster engine's limit the cut it makes depends on where the outline lies.
bool outlineKeepable(const QPointF *points, int count, qreal width)
{
    if (count < 2 || near(points[0], points[count - 1]))
        return false;
    for (int i = 0; i < count; ++i) {
        if (!withinLimit(points[i], width) || (i > 0 && points[i] == points[i - 1]))
            return false;
    }
    return true;
}

// A coordinate as the rasteriser takes it, on its grid of 1/64 pixel.
double onGrid(double at)
{
    return qRound(at * 64) / 64.0;
}
} // namespace

void TiledPolylinePicture::paintDirect(QPainter *painter, const QVector<QPointF> &points,
                                       const QVector<Stroke> &strokes, qreal width)
{
    for (const Stroke &stroke : strokes) {
        painter->setPen(strokePen(stroke.color, width));
        painter->drawPolyline(points.constData() + stroke.first, stroke.count);
    }
}

const QImage &TiledPolylinePicture::paint(const QSize &size, const QVector<QPointF> &points,
                                          const QVector<Stroke> &strokes, qreal width, bool parallel)
{
    const int columns = (size.width() + TileSize - 1) / TileSize;
    const int rows = (size.height() + TileSize - 1) / TileSize;
    const int tiles = std::max(0, columns * rows);
    if (m_picture.size() != size || bitsOf(width) != bitsOf(m_width)) {
        m_picture = QImage(size, QImage::Format_ARGB32_Premultiplied);
        m_picture.fill(Qt::transparent);
        m_content = QVector<QVector<quint64>>(tiles);
        m_outlines = QVector<QVector<Outline>>(tiles);
        m_width = width;
        m_columns = columns;
    }
    m_entries.resize(tiles);
    for (QVector<Entry> &entries : m_entries)
        entries.resize(0);
    m_changed.fill(false, tiles);
    m_repainted = 0;
    if (tiles == 0)
        return m_picture;

    // Each segment goes to the tiles its stroke may touch: half a width around it (a square
    // cap's corner reaches that times the root of two), a pixel of antialiasing and rounding.
    const double margin = width + 3.0;
    const auto tileIndex = [](double at, int count) {
        return int(std::clamp(std::floor(at / TileSize), -1.0, double(count)));
    };
    const auto bin = [&](int stroke, int segment, double minX, double minY, double maxX, double maxY) {
        const int c0 = std::max(0, tileIndex(minX - margin, columns));
        const int c1 = std::min(columns - 1, tileIndex(maxX + margin, columns));
        const int r0 = std::max(0, tileIndex(minY - margin, rows));
        const int r1 = std::min(rows - 1, tileIndex(maxY + margin, rows));
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c)
                m_entries[r * columns + c].append({stroke, segment});
    };
    for (int s = 0; s < strokes.size(); ++s) {
        const Stroke &stroke = strokes[s];
        if (stroke.count <= 0)
            continue;
        const QPointF *p = points.constData() + stroke.first;
        const int last = stroke.count - 1;
        bool withinLimits = true;
        for (int i = 0; i <= last; ++i)
            withinLimits = withinLimits && withinLimit(p[i], width);
        // A line with a position off the plane or beyond the limit has no safe cut: each tile
        // draws it whole.
        if (!withinLimits) {
            for (QVector<Entry> &entries : m_entries)
                entries.append({s, -1});
            continue;
        }
        // A line the stroker may close (its ends meet) joins there instead of capping: the
        // tiles near its ends draw it whole.
        const bool closes = last >= 2 && near(p[0], p[last]);
        for (int i = 0; i < std::max(1, last); ++i) {
            const QPointF &a = p[i];
            const QPointF &b = p[std::min(i + 1, last)];
            const bool atEnd = closes && (i == 0 || i == last - 1);
            bin(s, atEnd ? -1 : i, std::min(a.x(), b.x()), std::min(a.y(), b.y()), std::max(a.x(), b.x()),
                std::max(a.y(), b.y()));
        }
    }

    // Taken once here: bits() copies a shared picture, which no tile's thread may do.
    uchar *const pixels = m_picture.bits();
    const auto work = [&](int tile) { paintTile(tile, pixels, points, strokes, width); };
    if (parallel) {
        runChunks(tiles, work);
    } else {
        for (int tile = 0; tile < tiles; ++tile)
            work(tile);
    }
    m_repainted = int(std::count(m_changed.cbegin(), m_changed.cend(), true));
    return m_picture;
}

// The stretches of each stroke near the tile: the runs of its segments here, widened over
// positions next to equal ones and by a segment, joined where they meet.
QVector<TiledPolylinePicture::Stretch> TiledPolylinePicture::stretchesOf(const QVector<Entry> &entries,
                                                                     const QVector<QPointF> &points,
                                                                     const QVector<Stroke> &strokes)
{
    QVector<Stretch> stretches;
    for (const Entry &entry : entries) {
        const Stroke &stroke = strokes[entry.stroke];
        const QPointF *p = points.constData() + stroke.first;
        const int last = stroke.count - 1;
        const bool wholeAlready = !stretches.isEmpty() && stretches.last().stroke == entry.stroke
            && stretches.last().first == 0 && stretches.last().last == last;
        if (wholeAlready)
            continue;
        if (entry.segment < 0) {
            while (!stretches.isEmpty() && stretches.last().stroke == entry.stroke)
                stretches.removeLast();
            stretches.append({entry.stroke, 0, last});
            continue;
        }
        // One segment more on each side: the stroker joins a segment to the one before it
        // from what it drew of that one, so the segments here are joined as in the whole line.
        int first = entry.segment;
        int end = std::min(entry.segment + 1, last);
        const auto widen = [&] {
            while (first > 0 && near(p[first - 1], p[first]))
                --first;
            while (end < last && near(p[end + 1], p[end]))
                ++end;
        };
        widen();
        first = std::max(0, first - 1);
        end = std::min(last, end + 1);
        widen();
        if (!stretches.isEmpty() && stretches.last().stroke == entry.stroke && first <= stretches.last().last) {
            stretches.last().last = std::max(stretches.last().last, end);
            continue;
        }
        stretches.append({entry.stroke, first, end});
    }
    return stretches;
}

// What the tile's pixels are drawn from: per stroke its colour, its number of stretches,
// and each stretch's number of points and their coordinates.
QVector<quint64> TiledPolylinePicture::contentOf(const QVector<Stretch> &stretches, const QVector<QPointF> &points,
                                                 const QVector<Stroke> &strokes)
{
    QVector<quint64> content;
    for (int i = 0; i < stretches.size();) {
        const int stroke = stretches[i].stroke;
        int j = i + 1;
        while (j < stretches.size() && stretches[j].stroke == stroke)
            ++j;
        content.append(quint64(strokes[stroke].color.rgba64()));
        content.append(quint64(j - i));
        const QPointF *p = points.constData() + strokes[stroke].first;
        for (; i < j; ++i) {
            content.append(quint64(stretches[i].last - stretches[i].first + 1));
            for (int k = stretches[i].first; k <= stretches[i].last; ++k) {
                content.append(bitsOf(p[k].x()));
                content.append(bitsOf(p[k].y()));
            }
        }
    }
    return content;
}

void TiledPolylinePicture::paintTile(int tile, uchar *pixels, const QVector<QPointF> &points,
                                     const QVector<Stroke> &strokes, qreal width)
{
    const QVector<Stretch> stretches = stretchesOf(m_entries[tile], points, strokes);
    QVector<quint64> content = contentOf(stretches, points, strokes);
    if (content == m_content[tile])
        return;
    m_content[tile] = std::move(content);
    m_changed[tile] = true;

    const QRect rect = QRect((tile % m_columns) * TileSize, (tile / m_columns) * TileSize, TileSize, TileSize)
                           .intersected(m_picture.rect());
    const int bytesPerLine = m_picture.bytesPerLine();
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        std::memset(pixels + qsizetype(y) * bytesPerLine + rect.left() * 4, 0, size_t(rect.width()) * 4);
    QVector<Outline> &kept = m_outlines[tile];
    if (stretches.isEmpty()) {
        kept.clear();
        return;
    }
    bool keepable = true;
    for (int i = 0; i < stretches.size() && keepable; ++i) {
        const QPointF *p = points.constData() + strokes[stretches[i].stroke].first;
        keepable = outlineKeepable(p + stretches[i].first, stretches[i].last - stretches[i].first + 1, width);
    }
    if (!keepable) {
        kept.clear();
        drawStretches(rect, pixels, stretches, points, strokes, width);
        return;
    }
    fillOutlines(rect, pixels, stretches, points, strokes, width, kept);
}

void TiledPolylinePicture::fillOutlines(const QRect &rect, uchar *pixels, const QVector<Stretch> &stretches,
                                        const QVector<QPointF> &points, const QVector<Stroke> &strokes, qreal width,
                                        QVector<Outline> &kept)
{
    const int bytesPerLine = m_picture.bytesPerLine();
    // The tile's pixels as a device of their own: the rasteriser works within the tile only.
    // The outlines are moved to it by whole pixels after their positions were put on the
    // rasteriser's grid of 1/64 pixel (where it would put them itself), so that it finds
    // them at the very same places of the grid.
    QImage view(pixels + qsizetype(rect.top()) * bytesPerLine + rect.left() * 4, rect.width(), rect.height(),
                bytesPerLine, m_picture.format());
    QPainter painter(&view);
    painter.setRenderHint(QPainter::Antialiasing, true);
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(Qt::SquareCap);
    stroker.setJoinStyle(Qt::BevelJoin);
    QVector<Outline> outlines;
    // The outline of a stretch on the tile: the one kept from the tile's last drawing, or a new one.
    const auto outlineOf = [&](const QPointF *p, int count) -> const QPainterPath & {
        const quint64 key = keyOf(p, count);
        const auto byKey = [](const Outline &o, quint64 k) { return o.key < k; };
        for (auto it = std::lower_bound(kept.cbegin(), kept.cend(), key, byKey); it != kept.cend() && it->key == key;
             ++it) {
            if (it->points.size() == count && std::memcmp(it->points.constData(), p, sizeof(QPointF) * size_t(count)) == 0) {
                outlines.append(*it);
                return outlines.last().path;
            }
        }
        QPainterPath line;
        line.moveTo(p[0]);
        for (int m = 1; m < count; ++m)
            line.lineTo(p[m]);
        QPainterPath outline = stroker.createStroke(line);
        // Bevel joins and square caps: straight edges only, so every element is a position.
        for (int e = 0; e < outline.elementCount(); ++e) {
            const QPainterPath::Element at = outline.elementAt(e);
            outline.setElementPositionAt(e, onGrid(at.x) - rect.left(), onGrid(at.y) - rect.top());
        }
        outlines.append({key, QVector<QPointF>(p, p + count), outline});
        return outlines.last().path;
    };
    for (int i = 0; i < stretches.size();) {
        const int stroke = stretches[i].stroke;
        int j = i + 1;
        while (j < stretches.size() && stretches[j].stroke == stroke)
            ++j;
        const QPointF *p = points.constData() + strokes[stroke].first;
        // The painter strokes each stretch of a drawing on its own and fills their outlines
        // together: the same fill of the same outlines (a fill reads no pen).
        QPainterPath outline;
        outline.setFillRule(Qt::WindingFill);
        for (int k = i; k < j; ++k)
            outline.addPath(outlineOf(p + stretches[k].first, stretches[k].last - stretches[k].first + 1));
        painter.fillPath(outline, strokes[stroke].color);
        i = j;
    }
    std::sort(outlines.begin(), outlines.end(), [](const Outline &a, const Outline &b) { return a.key < b.key; });
    kept = std::move(outlines);
}

void TiledPolylinePicture::drawStretches(const QRect &rect, uchar *pixels, const QVector<Stretch> &stretches,
                                         const QVector<QPointF> &points, const QVector<Stroke> &strokes, qreal width)
{
    // Drawn through its own image over the picture's pixels: every tile's painter sees the
    // whole picture (the rasteriser cuts to it), clipped to the tile's pixels.
    QImage view(pixels, m_picture.width(), m_picture.height(), m_picture.bytesPerLine(), m_picture.format());
    QPainter painter(&view);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setClipRect(rect);
    for (int i = 0; i < stretches.size();) {
        const int stroke = stretches[i].stroke;
        int j = i + 1;
        while (j < stretches.size() && stretches[j].stroke == stroke)
            ++j;
        painter.setPen(strokePen(strokes[stroke].color, width));
        const QPointF *p = points.constData() + strokes[stroke].first;
        if (j == i + 1) {
            painter.drawPolyline(p + stretches[i].first, stretches[i].last - stretches[i].first + 1);
        } else {
            // The stretches of one stroke are one drawing: where they overlap, it is covered once.
            QPainterPath path;
            for (int k = i; k < j; ++k) {
                path.moveTo(p[stretches[k].first]);
                for (int m = stretches[k].first + 1; m <= stretches[k].last; ++m)
                    path.lineTo(p[m]);
            }
            painter.drawPath(path);
        }
        i = j;
    }
}
