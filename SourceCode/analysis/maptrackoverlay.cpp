#include "analysis/maptrackoverlay.h"

#include "analysis/mapcharacteristics.h"
#include "charts/chartpainters.h"

#include <QGeoCoordinate>
#include <QGeoPath>
#include <QMetaMethod>
#include <QPaintEngine>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace {
constexpr double kTrackPi = 3.14159265358979323846;

QGeoCoordinate fromMercator(const QPointF &p)
{
    const double longitude = (p.x() - 0.5) * 360.0;
    const double latitude = std::atan(std::sinh(kTrackPi * (1.0 - 2.0 * p.y()))) * 180.0 / kTrackPi;
    return QGeoCoordinate(latitude, longitude);
}

// Liang-Barsky: the part [t0, t1] of a -> b inside `area`; false when none is.
bool clipToArea(const QPointF &a, const QPointF &b, const QRectF &area, double *t0, double *t1)
{
    const double dx = b.x() - a.x();
    const double dy = b.y() - a.y();
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x() - area.left(), area.right() - a.x(), a.y() - area.top(), area.bottom() - a.y()};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0) {
            if (q[i] < 0.0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0.0)
            *t0 = std::max(*t0, t);
        else
            *t1 = std::min(*t1, t);
    }
    return *t0 <= *t1;
}
} // namespace

MapTrackOverlay::MapTrackOverlay(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void MapTrackOverlay::setMapItem(QQuickItem *map)
{
    if (m_map == map)
        return;
    if (m_map)
        disconnect(m_map, nullptr, this, nullptr);
    m_map = map;
    if (m_map) {
        // Every change of the map's view moves the track on screen.
        static const char *const viewSignals[] = {"centerChanged(QGeoCoordinate)", "zoomLevelChanged(qreal)",
                                                  "bearingChanged(qreal)",        "tiltChanged(qreal)",
                                                  "fieldOfViewChanged(qreal)",    "mapReadyChanged(bool)",
                                                  "visibleAreaChanged()",         "widthChanged()",
                                                  "heightChanged()"};
        const QMetaObject *meta = m_map->metaObject();
        const QMetaMethod repaint = metaObject()->method(metaObject()->indexOfSlot("update()"));
        for (const char *signature : viewSignals) {
            const int index = meta->indexOfSignal(QMetaObject::normalizedSignature(signature).constData());
            if (index >= 0)
                connect(m_map, meta->method(index), this, repaint);
        }
    }
    emit mapItemChanged();
    update();
}

void MapTrackOverlay::setSegments(const QVariantList &segments)
{
    m_segments = segments;
    m_lines.clear();
    m_lines.reserve(segments.size());
    double minX = qInf(), minY = qInf(), maxX = -qInf(), maxY = -qInf();
    for (const QVariant &segment : segments) {
        const QVariantMap fields = segment.toMap();
        const QVariant colour = fields.value(QStringLiteral("color"));
        Line line;
        line.color = colour.value<QColor>();
        if (!line.color.isValid())
            line.color = QColor(colour.toString());
        const QGeoPath path = fields.value(QStringLiteral("path")).value<QGeoPath>();
        const QList<QGeoCoordinate> coordinates = path.path();
        line.mercator.reserve(coordinates.size());
        for (const QGeoCoordinate &c : coordinates) {
            // A position without a fix is left out, as the map's polylines leave it out.
            if (!c.isValid())
                continue;
            const QPointF p = mercator(c.latitude(), c.longitude());
            line.mercator.append(p);
            minX = std::min(minX, p.x());
            minY = std::min(minY, p.y());
            maxX = std::max(maxX, p.x());
            maxY = std::max(maxY, p.y());
        }
        if (line.mercator.size() >= 2 && line.color.isValid())
            m_lines.append(line);
    }
    if (!m_lines.isEmpty()) {
        m_origin = QPointF(minX, minY);
        // The references lie a track's extent apart (a single spot: a fixed small step), far
        // enough for the map's positions of them to carry every decimal the track needs.
        m_span = std::max(maxX - minX, maxY - minY);
        if (!(m_span > 1e-9))
            m_span = 1e-9;
    }
    emit segmentsChanged();
    update();
}

void MapTrackOverlay::setTrack(const QVariant &track)
{
    m_track = track;
    const MapCharacteristics::Track given = track.value<MapCharacteristics::Track>();
    const int n = std::min(given.latitude.size(), given.longitude.size());
    // Positions are converted again only for another run's series.
    if (given.latitude != m_latitude || given.longitude != m_longitude) {
        m_latitude = given.latitude;
        m_longitude = given.longitude;
        m_mercator.fill(QPointF(qQNaN(), qQNaN()), n);
        double minX = qInf(), minY = qInf(), maxX = -qInf(), maxY = -qInf();
        for (int k = 0; k < n; ++k) {
            const double latitude = m_latitude[k];
            const double longitude = m_longitude[k];
            // A position without a fix is left out, as the map's polylines leave it out.
            if (!(latitude >= -90.0 && latitude <= 90.0 && longitude >= -180.0 && longitude <= 180.0))
                continue;
            const QPointF p = mercator(latitude, longitude);
            m_mercator[k] = p;
            minX = std::min(minX, p.x());
            minY = std::min(minY, p.y());
            maxX = std::max(maxX, p.x());
            maxY = std::max(maxY, p.y());
        }
        m_trackOrigin = minX <= maxX ? QPointF(minX, minY) : QPointF();
        // As for the segments' lines: the references a track's extent apart.
        m_trackSpan = minX <= maxX ? std::max({maxX - minX, maxY - minY, 1e-9}) : 1e-9;
        m_placed = false;
    }
    m_pieces.clear();
    m_pieces.reserve(given.pieces.size());
    for (const MapCharacteristics::Piece &piece : given.pieces) {
        // Pieces beyond the positions (a shorter series) are cut to them.
        const int last = std::min(piece.last, n - 1);
        if (piece.first >= 0 && piece.first < last && piece.color.isValid())
            m_pieces.append({piece.first, last, piece.color});
    }
    emit trackChanged();
    update();
}

void MapTrackOverlay::placePositions(const QPointF &origin, const QPointF &perX, const QPointF &perY)
{
    if (m_placed && origin == m_placedOrigin && perX == m_placedX && perY == m_placedY)
        return;
    m_placedOrigin = origin;
    m_placedX = perX;
    m_placedY = perY;
    m_placed = true;
    const int n = m_mercator.size();
    m_screen.resize(n);
    m_kept.clear();
    QPointF last;
    for (int k = 0; k < n; ++k) {
        const QPointF d = m_mercator[k] - m_trackOrigin;
        const QPointF at = origin + perX * d.x() + perY * d.y();
        m_screen[k] = at;
        // A position within half a pixel of the last one kept adds nothing the line shows, and
        // an hour's track is tens of thousands of them on a map some hundred pixels wide.
        if (!std::isfinite(at.x()) || !std::isfinite(at.y()))
            continue;
        if (m_kept.isEmpty() || qAbs(at.x() - last.x()) >= 0.5 || qAbs(at.y() - last.y()) >= 0.5) {
            m_kept.append(k);
            last = at;
        }
    }
}

void MapTrackOverlay::addTrackStrokes(const QRectF &area)
{
    if (m_pieces.isEmpty())
        return;
    QPointF origin, alongX, alongY;
    if (!projectReferences(m_trackOrigin, m_trackSpan, &origin, &alongX, &alongY))
        return;
    placePositions(origin, (alongX - origin) / m_trackSpan, (alongY - origin) / m_trackSpan);
    const auto placed = [this](int k) { return std::isfinite(m_screen[k].x()) && std::isfinite(m_screen[k].y()); };
    QPolygonF &screen = m_line;
    for (const Piece &piece : qAsConst(m_pieces)) {
        // A piece keeps its own ends, and the positions kept for the whole track between them.
        screen.resize(0);
        if (placed(piece.first))
            screen.append(m_screen[piece.first]);
        const auto from = std::upper_bound(m_kept.cbegin(), m_kept.cend(), piece.first);
        const auto to = std::lower_bound(from, m_kept.cend(), piece.last);
        for (auto it = from; it != to; ++it)
            screen.append(m_screen[*it]);
        if (placed(piece.last))
            screen.append(m_screen[piece.last]);
        if (screen.size() < 2)
            continue;
        addStrokes(screen, area, piece.color);
    }
}

void MapTrackOverlay::addStrokes(const QPolygonF &line, const QRectF &area, const QColor &color)
{
    forEachPart(line, area, &m_part, [&](const QPointF *points, int count) {
        const int first = m_strokePoints.size();
        m_strokes.append({color, first, count});
        m_strokePoints.resize(first + count);
        std::copy(points, points + count, m_strokePoints.begin() + first);
    });
}

void MapTrackOverlay::setLineWidth(qreal width)
{
    if (qFuzzyCompare(m_lineWidth, width))
        return;
    m_lineWidth = width;
    emit lineWidthChanged();
    update();
}

void MapTrackOverlay::geometryChanged(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickPaintedItem::geometryChanged(newGeometry, oldGeometry);
    update();
}

QPointF MapTrackOverlay::mercator(double latitude, double longitude)
{
    // The map's own limit of latitudes.
    const double clamped = std::clamp(latitude, -85.05112878, 85.05112878);
    const double s = std::sin(clamped * kTrackPi / 180.0);
    return QPointF(longitude / 360.0 + 0.5, 0.5 - std::log((1.0 + s) / (1.0 - s)) / (4.0 * kTrackPi));
}

// Calls draw(points, count) for each part of the polyline inside `area`, in order; `part` holds
// the part being cut (kept by the caller, so that a paint allocates nothing new).
template<typename Draw>
void MapTrackOverlay::forEachPart(const QPolygonF &line, const QRectF &area, QPolygonF *part, Draw draw)
{
    // A line wholly inside is its own one part: cutting it would give the same points.
    const bool inside = std::all_of(line.cbegin(), line.cend(), [&](const QPointF &p) {
        return p.x() >= area.left() && p.x() <= area.right() && p.y() >= area.top() && p.y() <= area.bottom();
    });
    if (inside) {
        if (line.size() >= 2)
            draw(line.constData(), int(line.size()));
        return;
    }
    QPolygonF &current = *part;
    current.resize(0);
    const auto close = [&] {
        if (current.size() >= 2)
            draw(current.constData(), int(current.size()));
        current.resize(0);
    };
    for (int i = 1; i < line.size(); ++i) {
        const QPointF a = line[i - 1];
        const QPointF b = line[i];
        double t0 = 0.0, t1 = 1.0;
        if (!clipToArea(a, b, area, &t0, &t1)) {
            close();
            continue;
        }
        // A piece that starts inside continues the one before.
        if (current.isEmpty() || t0 > 0.0) {
            close();
            current.append(a + (b - a) * t0);
        }
        current.append(t1 < 1.0 ? a + (b - a) * t1 : b);
        if (t1 < 1.0)
            close();
    }
    close();
}

QVector<QPolygonF> MapTrackOverlay::clipped(const QPolygonF &line, const QRectF &area)
{
    QVector<QPolygonF> parts;
    QPolygonF part;
    forEachPart(line, area, &part,
                [&](const QPointF *points, int count) { parts.append(QPolygonF(QVector<QPointF>(points, points + count))); });
    return parts;
}

bool MapTrackOverlay::projectReferences(const QPointF &corner, double span, QPointF *atOrigin, QPointF *alongX,
                                        QPointF *alongY) const
{
    if (!m_map)
        return false;
    const QPointF references[3] = {corner, corner + QPointF(span, 0.0), corner + QPointF(0.0, span)};
    QPointF *out[3] = {atOrigin, alongX, alongY};
    for (int i = 0; i < 3; ++i) {
        QPointF onMap;
        // Off-screen references too: the track may reach beyond the view.
        if (!QMetaObject::invokeMethod(m_map, "fromCoordinate", Qt::DirectConnection, Q_RETURN_ARG(QPointF, onMap),
                                       Q_ARG(QGeoCoordinate, fromMercator(references[i])), Q_ARG(bool, false)))
            return false;
        if (!(std::isfinite(onMap.x()) && std::isfinite(onMap.y())))
            return false;
        *out[i] = mapFromItem(m_map, onMap);
    }
    return true;
}

void MapTrackOverlay::paint(QPainter *painter)
{
    if ((m_lines.isEmpty() && m_pieces.isEmpty()) || width() <= 0 || height() <= 0)
        return;
    // Lines are cut at the view (a margin of a line width hides the cuts): a map zoomed far
    // into the track would otherwise hand the painter positions far outside it.
    const QRectF area = boundingRect().adjusted(-m_lineWidth, -m_lineWidth, m_lineWidth, m_lineWidth);
    m_strokes.resize(0);
    m_strokePoints.resize(0);
    addTrackStrokes(area);
    addLineStrokes(area);
    painter->setRenderHint(QPainter::Antialiasing, antialiasing());
    if (!paintsThroughPicture(painter)) {
        TiledPolylinePicture::paintDirect(painter, m_strokePoints, m_strokes, m_lineWidth);
        return;
    }
    const QPaintDevice *device = painter->device();
    const QImage &picture = m_picture.paint(QSize(device->width(), device->height()), m_strokePoints, m_strokes,
                                            m_lineWidth, paintingBands() >= 3);
    painter->drawImage(QPointF(0, 0), picture);
}

bool MapTrackOverlay::paintsThroughPicture(const QPainter *painter) const
{
    // The kept picture lies over the painter's pixels as they are: its drawing must be the
    // one the painter would make on a transparent device of the same size, pixel for pixel.
    const QPaintDevice *device = painter->device();
    return antialiasing() && m_lineWidth > 1.0 && device && painter->paintEngine()
        && painter->paintEngine()->type() == QPaintEngine::Raster && device->devicePixelRatioF() == 1.0
        && painter->transform().isIdentity() && painter->opacity() == 1.0
        && painter->compositionMode() == QPainter::CompositionMode_SourceOver && fillColor().alpha() == 0;
}

void MapTrackOverlay::addLineStrokes(const QRectF &area)
{
    if (m_lines.isEmpty())
        return;
    QPointF origin, alongX, alongY;
    if (!projectReferences(m_origin, m_span, &origin, &alongX, &alongY))
        return;
    // Without tilt the map's view of Mercator positions is a scale, a rotation and a shift.
    const QPointF perX = (alongX - origin) / m_span;
    const QPointF perY = (alongY - origin) / m_span;
    QPolygonF &screen = m_line;
    for (const Line &line : qAsConst(m_lines)) {
        // A position within half a pixel of the last one kept adds nothing the line shows, and
        // an hour's track is tens of thousands of them on a map some hundred pixels wide.
        screen.resize(0);
        screen.reserve(line.mercator.size());
        const int last = line.mercator.size() - 1;
        for (int i = 0; i <= last; ++i) {
            const QPointF d = line.mercator[i] - m_origin;
            const QPointF at = origin + perX * d.x() + perY * d.y();
            if (i == 0 || i == last || qAbs(at.x() - screen.last().x()) >= 0.5 || qAbs(at.y() - screen.last().y()) >= 0.5)
                screen.append(at);
        }
        addStrokes(screen, area, line.color);
    }
}
