#include "support/seriestest.h"
#include "channels/gpsdata.h"
#include "channels/suspensiondata.h"
#include "charts/colorpalette.h"
#include "core/cppuilogic.h"
#include "core/globalconstants.h"
#include "app/jol.h"
#include "jolgen/jolgen.h"
#include "run/run.h"
#include "runfile/runcontroller.h"
#include "run/rundata.h"
#include "support/appfixture.h"
#include "support/queuedspy.h"
#include "analysis/comparison.h"
#include "analysis/leverage.h"
#include "analysis/leveragedatamodel.h"
#include "analysis/mapcharacteristics.h"
#include "analysis/maptrackoverlay.h"
#include "analysis/tiledpolylinepicture.h"
#include "flatmap/flatmercatormap.h"

#include <QGeoPath>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QThreadPool>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

using namespace jolgen;
using MapCharacteristics_NS::MapChars;
using MC = MapCharacteristics;
using Series = SeriesVector;

namespace {
constexpr double inf = std::numeric_limits<double>::infinity();
const QColor Green(0x32, 0xcd, 0x32);
const QColor Yellow(0xff, 0xff, 0x00);
const QColor Red(0xff, 0x00, 0x00);
const QColor Blue(0x00, 0x00, 0xff);
const QColor BrakeIdle(0x00, 0xb5, 0x7f);
const QColor Orange(0xff, 0xa5, 0x00);

// "first-last:rrggbbaa" per piece, for readable table rows.
QString describe(const MC::Pieces &pieces)
{
    QStringList parts;
    for (const MC::Piece &p : pieces)
        parts << QStringLiteral("%1-%2:%3").arg(p.first).arg(p.last).arg(p.color.isValid() ? p.color.name(QColor::HexArgb) : QStringLiteral("invalid"));
    return parts.join(QLatin1Char(' '));
}

QColor segmentColour(const QVariant &segment)
{
    return segment.toMap().value(QStringLiteral("color")).value<QColor>();
}

// A segment's path as a list of {latitude, longitude} maps.
QVariantList segmentPath(const QVariant &segment)
{
    const QVariant path = segment.toMap().value(QStringLiteral("path"));
    QVariantList points;
    for (const QGeoCoordinate &c : path.value<QGeoPath>().path())
        points.append(QVariantMap{{QStringLiteral("latitude"), c.latitude()}, {QStringLiteral("longitude"), c.longitude()}});
    return points;
}

// Distance in degrees (longitude scaled by the cosine of `latitude0`) from position k to the
// segment between positions a and b.
double offTrack(const Series &lat, const Series &lon, int k, int a, int b, double latitude0)
{
    const double s = std::cos(latitude0 * M_PI / 180.0);
    const double ax = lon[a] * s, ay = lat[a], dx = lon[b] * s - ax, dy = lat[b] - ay;
    const double px = lon[k] * s - ax, py = lat[k] - ay;
    const double length2 = dx * dx + dy * dy;
    const double t = length2 > 0 ? std::clamp((px * dx + py * dy) / length2, 0.0, 1.0) : 0.0;
    return std::hypot(px - t * dx, py - t * dy);
}

// The thinning of one piece as it was first written, kept as the oracle: each span's farthest
// position searched one position at a time, spans taken from the end of a list.
QVector<int> oracleKeptPositions(const Series &latitude, const Series &longitude, int first, int last,
                                 double tolerance)
{
    QVector<int> kept;
    if (last < first)
        return kept;
    bool finite = true;
    for (int k = first; k <= last && finite; ++k)
        finite = std::isfinite(latitude[k]) && std::isfinite(longitude[k]);
    if (!(tolerance > 0.0) || last - first < 2 || !finite) {
        for (int k = first; k <= last; ++k)
            kept.append(k);
        return kept;
    }
    constexpr double degree = 3.14159265358979323846 / 180.0;
    const double scale = std::cos(latitude[first] * degree);
    const double xScale = std::isfinite(scale) ? scale : 1.0;
    const double limit = tolerance * tolerance;
    QVector<bool> keep(last - first + 1, false);
    keep.first() = true;
    keep.last() = true;
    QVector<QPair<int, int>> spans{{first, last}};
    while (!spans.isEmpty()) {
        const QPair<int, int> span = spans.takeLast();
        const double ax = longitude[span.first] * xScale, ay = latitude[span.first];
        const double dx = longitude[span.second] * xScale - ax, dy = latitude[span.second] - ay;
        const double length2 = dx * dx + dy * dy;
        double farthest = -1.0;
        int at = -1;
        for (int k = span.first + 1; k < span.second; ++k) {
            const double px = longitude[k] * xScale - ax, py = latitude[k] - ay;
            const double t = length2 > 0.0 ? std::clamp((px * dx + py * dy) / length2, 0.0, 1.0) : 0.0;
            const double ex = px - t * dx, ey = py - t * dy;
            const double d2 = ex * ex + ey * ey;
            if (d2 > farthest) {
                farthest = d2;
                at = k;
            }
        }
        if (at >= 0 && farthest > limit) {
            keep[at - first] = true;
            spans.append({span.first, at});
            spans.append({at, span.second});
        }
    }
    for (int k = first; k <= last; ++k) {
        if (keep[k - first])
            kept.append(k);
    }
    return kept;
}

// Whether two doubles have the same bits.
bool sameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The comparison cut the literal way: each position judged in or out of the window at its own
// distance, one position after the other, a piece closed where that changes.
MC::Pieces oracleCut(const Series &distance, int step, int positions, double ws, double we, const QColor &in,
                     const QColor &out)
{
    MC::Pieces pieces;
    int first = 0;
    bool previous = false;
    for (int i = 0; i < positions; ++i) {
        const double d = distance[int(qint64(i) * step)];
        const bool inside = ws <= d && d < we;
        if (inside != previous) {
            pieces.append({first, i, previous ? in : out});
            first = i;
        }
        previous = inside;
    }
    if (positions > 0)
        pieces.append({first, positions - 1, previous ? in : out});
    return pieces;
}

// The segments the comparison view hands over for one run, built the straightforward way: the
// literal cut, each piece thinned by the oracle.
QVariantList oracleCompSegments(const Series &lat, const Series &lon, const Series &distance, int step, int positions,
                                double ws, double we, const QColor &colour, double tolerance)
{
    QColor in = colour;
    in.setAlpha(255);
    QColor out = colour;
    out.setAlpha(80);
    QVariantList segments;
    for (const MC::Piece &piece : oracleCut(distance, step, positions, ws, we, in, out)) {
        QList<QGeoCoordinate> path;
        for (int k : oracleKeptPositions(lat, lon, piece.first, piece.last, tolerance))
            path.append(QGeoCoordinate(lat[k], lon[k]));
        segments.append(QVariantMap{{QStringLiteral("color"), piece.color},
                                    {QStringLiteral("path"), QVariant::fromValue(QGeoPath(path))}});
    }
    return segments;
}

// Segment lists equal in colours and in every coordinate's bits ("" when they are).
QString segmentsDiffer(const QVariantList &actual, const QVariantList &expected)
{
    if (actual.size() != expected.size())
        return QStringLiteral("%1 segments, expected %2").arg(actual.size()).arg(expected.size());
    for (int s = 0; s < actual.size(); ++s) {
        if (segmentColour(actual[s]).rgba() != segmentColour(expected[s]).rgba())
            return QStringLiteral("segment %1: another colour").arg(s);
        const QList<QGeoCoordinate> a = actual[s].toMap().value(QStringLiteral("path")).value<QGeoPath>().path();
        const QList<QGeoCoordinate> e = expected[s].toMap().value(QStringLiteral("path")).value<QGeoPath>().path();
        if (a.size() != e.size())
            return QStringLiteral("segment %1: %2 positions, expected %3").arg(s).arg(a.size()).arg(e.size());
        for (int j = 0; j < a.size(); ++j) {
            if (!sameBits(a[j].latitude(), e[j].latitude()) || !sameBits(a[j].longitude(), e[j].longitude()))
                return QStringLiteral("segment %1: position %2 differs").arg(s).arg(j);
        }
    }
    return QString();
}

void setSelection(double from, double to)
{
    CppUiLogic::instance()->setSelectionFromAxis(from);
    CppUiLogic::instance()->setSelectionToAxis(to);
}

// The overlay's drawing of a track as it was made before its lines were kept between paints,
// kept as the oracle: Liang-Barsky cuts of each piece's line at the view, one polyline each.
bool oracleClipToArea(const QPointF &a, const QPointF &b, const QRectF &area, double *t0, double *t1)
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

QVector<QPolygonF> oracleClipped(const QPolygonF &line, const QRectF &area)
{
    QVector<QPolygonF> parts;
    QPolygonF current;
    const auto close = [&] {
        if (current.size() >= 2)
            parts.append(current);
        current.clear();
    };
    for (int i = 1; i < line.size(); ++i) {
        const QPointF a = line[i - 1];
        const QPointF b = line[i];
        double t0 = 0.0, t1 = 1.0;
        if (!oracleClipToArea(a, b, area, &t0, &t1)) {
            close();
            continue;
        }
        if (current.isEmpty() || t0 > 0.0) {
            close();
            current.append(a + (b - a) * t0);
        }
        current.append(t1 < 1.0 ? a + (b - a) * t1 : b);
        if (t1 < 1.0)
            close();
    }
    close();
    return parts;
}

QImage oracleTrackImage(const MC::Track &track, const FlatMercatorMap &map, qreal lineWidth)
{
    QImage image(map.size().toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    const int n = std::min(track.latitude.size(), track.longitude.size());
    QVector<QPointF> mercator(n, QPointF(qQNaN(), qQNaN()));
    double minX = inf, minY = inf, maxX = -inf, maxY = -inf;
    for (int k = 0; k < n; ++k) {
        const double latitude = track.latitude[k];
        const double longitude = track.longitude[k];
        if (!(latitude >= -90.0 && latitude <= 90.0 && longitude >= -180.0 && longitude <= 180.0))
            continue;
        const QPointF p = MapTrackOverlay::mercator(latitude, longitude);
        mercator[k] = p;
        minX = std::min(minX, p.x());
        minY = std::min(minY, p.y());
        maxX = std::max(maxX, p.x());
        maxY = std::max(maxY, p.y());
    }
    const QPointF trackOrigin = minX <= maxX ? QPointF(minX, minY) : QPointF();
    const double span = minX <= maxX ? std::max({maxX - minX, maxY - minY, 1e-9}) : 1e-9;
    const auto project = [&](const QPointF &p) {
        const double longitude = (p.x() - 0.5) * 360.0;
        const double latitude = std::atan(std::sinh(M_PI * (1.0 - 2.0 * p.y()))) * 180.0 / M_PI;
        return map.fromCoordinate(QGeoCoordinate(latitude, longitude), false);
    };
    const QPointF origin = project(trackOrigin);
    const QPointF perX = (project(trackOrigin + QPointF(span, 0.0)) - origin) / span;
    const QPointF perY = (project(trackOrigin + QPointF(0.0, span)) - origin) / span;
    QVector<QPointF> screen(n);
    QVector<int> kept;
    QPointF last;
    for (int k = 0; k < n; ++k) {
        const QPointF d = mercator[k] - trackOrigin;
        const QPointF at = origin + perX * d.x() + perY * d.y();
        screen[k] = at;
        if (!std::isfinite(at.x()) || !std::isfinite(at.y()))
            continue;
        if (kept.isEmpty() || qAbs(at.x() - last.x()) >= 0.5 || qAbs(at.y() - last.y()) >= 0.5) {
            kept.append(k);
            last = at;
        }
    }
    const auto placed = [&](int k) { return std::isfinite(screen[k].x()) && std::isfinite(screen[k].y()); };
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QRectF area = QRectF(QPointF(0, 0), map.size()).adjusted(-lineWidth, -lineWidth, lineWidth, lineWidth);
    for (const MC::Piece &given : track.pieces) {
        const int pieceLast = std::min(given.last, n - 1);
        if (!(given.first >= 0 && given.first < pieceLast && given.color.isValid()))
            continue;
        QPolygonF line;
        if (placed(given.first))
            line.append(screen[given.first]);
        const auto from = std::upper_bound(kept.cbegin(), kept.cend(), given.first);
        const auto to = std::lower_bound(from, kept.cend(), pieceLast);
        for (auto it = from; it != to; ++it)
            line.append(screen[*it]);
        if (placed(pieceLast))
            line.append(screen[pieceLast]);
        if (line.size() < 2)
            continue;
        painter.setPen(QPen(QBrush(given.color), lineWidth, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        for (const QPolygonF &part : oracleClipped(line, area))
            painter.drawPolyline(part);
    }
    return image;
}

// Polylines as the overlay hands them to its picture: strokes over one list of points.
struct Drawing
{
    QVector<QPointF> points;
    QVector<TiledPolylinePicture::Stroke> strokes;
    void add(const QVector<QPointF> &line, const QColor &colour)
    {
        strokes.append({colour, int(points.size()), int(line.size())});
        points += line;
    }
};

// The drawing the tiles must give: every polyline whole, one painter, in order.
QImage oneDrawing(const QSize &size, const Drawing &drawing, qreal width)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    if (size.isEmpty())
        return image;
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    for (const TiledPolylinePicture::Stroke &stroke : drawing.strokes) {
        painter.setPen(QPen(QBrush(stroke.color), width, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        painter.drawPolyline(drawing.points.constData() + stroke.first, stroke.count);
    }
    return image;
}

// A walk of `steps` positions turning by up to `turn` radians at each, with steps of up to
// `stepLength` (fixed seed).
QVector<QPointF> randomWalk(QRandomGenerator *random, QPointF from, int steps, double stepLength, double turn = 5.0)
{
    QVector<QPointF> line{from};
    double heading = 0.0;
    for (int i = 1; i < steps; ++i) {
        heading += (random->generateDouble() - 0.5) * turn;
        from += QPointF(std::cos(heading), std::sin(heading)) * stepLength * (0.2 + random->generateDouble());
        line.append(from);
    }
    return line;
}

// A drawing made at random from `seed`, with its picture's size and pen width: a long walk
// cut into strokes of random colours; for some seeds long steps (beyond the picture, beyond
// the raster engine's coordinate limit), repeated positions, or a loop closed on itself.
Drawing randomDrawing(quint32 seed, QSize *size, qreal *width)
{
    QRandomGenerator random(seed * 77);
    *size = QSize(50 + random.bounded(400), 30 + random.bounded(300));
    *width = 1.5 + random.generateDouble() * 12;
    const int strokes = 1 + random.bounded(6);
    QRandomGenerator walking(seed);
    const int steps = 50 + random.bounded(2000);
    const double stepLength = (seed % 7 == 0 ? 60 : 1) * (0.05 + random.generateDouble() * 20);
    const double turn = 0.5 + random.generateDouble() * (seed % 3 == 0 ? 12 : 6);
    QVector<QPointF> track = randomWalk(&walking, QPointF(size->width() / 2.0, size->height() / 2.0), steps,
                                        stepLength, turn);
    if (seed % 4 == 0) {
        for (int i = 0; i < track.size(); i += 1 + random.bounded(9)) {
            track.insert(i, track[i]);
            if (random.bounded(2))
                track.insert(i, track[i] + QPointF(1e-8, -1e-8));
        }
    }
    Drawing d;
    int at = 0;
    for (int s = 0; s < strokes && at < track.size() - 1; ++s) {
        const int length = 1 + random.bounded(int(track.size()) - at);
        d.add(track.mid(at, length + 1),
              QColor(random.bounded(256), random.bounded(256), random.bounded(256), 30 + random.bounded(226)));
        at += length;
    }
    if (seed % 5 == 0) {
        QVector<QPointF> loop = d.points.mid(0, 30);
        loop.append(loop.first());
        d.add(loop, QColor(0, 0, 0, 100));
    }
    return d;
}

QVector<QPointF> walkFrom(quint32 seed, QPointF from, int steps, double stepLength)
{
    QRandomGenerator random(seed);
    return randomWalk(&random, from, steps, stepLength);
}

// The drawings the tiled picture is checked on, by name ("random N": randomDrawing(N), which
// sets the size and width).
Drawing drawingFor(const QString &kind, QSize *pictureSize, qreal *width)
{
    if (kind.startsWith(QLatin1String("random ")))
        return randomDrawing(kind.mid(7).toUInt(), pictureSize, width);
    const QSize size = *pictureSize;
    Drawing d;
    const QColor translucent(200, 30, 90, 120);
    const QColor opaque(20, 140, 220);
    const double w = size.width(), h = size.height();
    if (kind == QLatin1String("straight")) {
        d.add({{10.5, 10.5}, {w - 10.5, 10.5}}, opaque);
        d.add({{3.25, h - 4.75}, {w - 7.5, 5.125}}, translucent);
        d.add({{64.0, 0.0}, {64.0, h}}, translucent);
    } else if (kind == QLatin1String("crossing tiles")) {
        // Zigzags and a star cross tile edges, turn back on themselves and overlap their own
        // stroke, translucent: a stretch drawn twice in one tile would show.
        QVector<QPointF> star;
        for (int i = 0; i <= 11; ++i) {
            const double angle = i * 4.0 * M_PI / 5.0;
            star.append(QPointF(w / 2 + std::cos(angle) * w * 0.45, h / 2 + std::sin(angle) * h * 0.45));
        }
        d.add(star, translucent);
        QVector<QPointF> zigzag;
        for (int i = 0; i < 40; ++i)
            zigzag.append(QPointF(5 + i * (w - 10) / 39, i % 2 ? 62.0 : 67.0 + i));
        d.add(zigzag, opaque);
        d.add(walkFrom(7, QPointF(w / 3, h / 3), 400, 9.0), QColor(0, 200, 0, 90));
        d.add({{60, 60}, {200, 70}, {61, 61}, {190, 130}, {62, 59}}, translucent); // hairpins
    } else if (kind == QLatin1String("odd sizes")) {
        // Lines reaching beyond the picture and ending on its edges.
        d.add(walkFrom(11, QPointF(w / 2, h / 2), 300, 14.0), translucent);
        d.add({{-30, -20}, {w + 40, h + 25}}, opaque);
        d.add({{0, h}, {w, 0}, {w, h}}, QColor(90, 90, 0, 200));
    } else if (kind == QLatin1String("empty")) {
        d.add({}, opaque);
    } else if (kind == QLatin1String("one point")) {
        d.add({{40.5, 40.5}}, opaque);
        d.add({{70, 20}, {70, 20}}, translucent);
        d.add({{127.5, 63.5}, {127.5, 63.5}, {127.5, 63.5}}, opaque);
        d.add({{10, 90}, {150, 60}}, translucent); // a line after them draws as without them
    } else if (kind == QLatin1String("selection edges")) {
        // A track cut into pieces of other colours that share their end positions, the cuts
        // on tile edges and beside them, as a selection colours a track; with stops (repeated
        // positions) at the cuts.
        const QVector<QPointF> track = walkFrom(23, QPointF(w / 4, h / 2), 900, 4.0);
        QVector<QPointF> stopped;
        for (int i = 0; i < track.size(); ++i) {
            stopped.append(track[i]);
            if (i % 97 == 0)
                stopped << track[i] << track[i] + QPointF(1e-9, 0) << track[i];
        }
        const QVector<int> cuts{0, 97, 98, 300, 301, 302, 640, int(stopped.size()) - 1};
        const QColor colours[] = {translucent, opaque, QColor(0, 0, 0, 80), QColor(255, 200, 0, 220)};
        for (int c = 0; c + 1 < cuts.size(); ++c)
            d.add(stopped.mid(cuts[c], cuts[c + 1] - cuts[c] + 1), colours[c % 4]);
        d.add({{64, 30}, {128, 30}}, opaque);
        d.add({{128, 30}, {192, 30}}, translucent);
    } else if (kind == QLatin1String("closed loops")) {
        // Lines whose ends meet are closed by the stroker (a join, no caps) there.
        QVector<QPointF> loop;
        for (int i = 0; i <= 60; ++i) {
            const double angle = i * 2 * M_PI / 60;
            loop.append(QPointF(64 + std::cos(angle) * 40, 64 + std::sin(angle) * 40));
        }
        loop.last() = loop.first();
        d.add(loop, translucent);
        QVector<QPointF> square{{100, 20}, {180, 20}, {180, 100}, {100, 100}, {100, 20}};
        d.add(square, opaque);
    }
    return d;
}

QImage paintedOverlay(MapTrackOverlay *overlay)
{
    QImage image(overlay->size().toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    overlay->paint(&painter);
    return image;
}
} // namespace

class TestMapCharacteristics : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    int m_index = 0;
    // The rides written so far, by kind, samples and rider: the generator writes the same bytes
    // for the same ride, so each is written once.
    QHash<QString, QString> m_written;
    // The ride the main run holds and the test function that opened it: the rows of one
    // function share it (each sets its own characteristic and selection), another function
    // opens its own.
    QString m_mainRide;

    // Opens a generated ride as the main run or, with asComparison, as the comparison run
    // (read as the comparison view loads it).
    RunData *openGenerated(const QString &kind, qint64 samples, bool asComparison = false, std::uint32_t rider = 1)
    {
        const QString ride = QStringLiteral("%1 %2 %3").arg(kind).arg(samples).arg(rider);
        RunData *main = Jol::instance()->run()->mainData();
        const QString opener = ride + QLatin1Char(' ') + QLatin1String(QTest::currentTestFunction());
        if (!asComparison && opener == m_mainRide && main->isOpen())
            return main;
        QString path = m_written.value(ride);
        if (path.isEmpty()) {
            bool ok = false;
            RunSpec spec = preset(kind, &ok);
            if (!ok)
                return nullptr;
            spec.samples = samples;
            spec.runSeed = rider;
            spec.signal = Signal::Ride;
            QString error;
            path = writeFixture(m_dir.path(), QStringLiteral("ride%1").arg(++m_index), spec, nullptr, &error);
            if (path.isEmpty()) {
                qWarning() << "fixture not written:" << error;
                return nullptr;
            }
            m_written.insert(ride, path);
        }
        RunData *target = asComparison ? Jol::instance()->run()->comparData() : main;
        if (!asComparison)
            m_mainRide.clear();
        QueuedSpy all(target->controller(), &RunController::allCalculationsFinished);
        if (asComparison)
            target->controller()->invokeRead(QUrl::fromLocalFile(path));
        else
            Jol::instance()->openRun(QUrl::fromLocalFile(path));
        if (!QTest::qWaitFor([&] { return all.count() == 1; }, 60000))
            return nullptr;
        if (!asComparison)
            m_mainRide = opener;
        return target;
    }

    MapCharacteristics *mapChars() { return Jol::instance()->run()->mapCharacteristics(); }

    // The concatenated paths of a segment list with shared boundaries removed, checked
    // against the run's GPS positions from position 0.
    void checkContinuousTrack(const QVariantList &segments, const GpsData *gps, int expectedLast)
    {
        int next = 0;
        for (const QVariant &segment : segments) {
            const QVariantList path = segmentPath(segment);
            QVERIFY(!path.isEmpty());
            const int start = next == 0 ? 0 : next - 1; // shares the previous piece's last position
            for (int j = 0; j < path.size(); ++j) {
                const QVariantMap point = path[j].toMap();
                QCOMPARE(point.value(QStringLiteral("latitude")).toDouble(), gps->getLatitude()[start + j]);
                QCOMPARE(point.value(QStringLiteral("longitude")).toDouble(), gps->getLongitude()[start + j]);
            }
            next = start + path.size();
        }
        QCOMPARE(next - 1, expectedLast);
    }

private Q_SLOTS:
    void initTestCase()
    {
        TestApp::initApp();
        QVERIFY(m_dir.isValid());
    }
    void cleanupTestCase() { TestApp::releaseApp(); }
    void init() { setSelection(0.0, 1.0); }

    void quartileColour_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("lo");
        QTest::addColumn<double>("hi");
        QTest::addColumn<QColor>("expected");
        QTest::newRow("below the range") << -5.0 << 0.0 << 100.0 << Green;
        QTest::newRow("lowest quarter") << 24.9 << 0.0 << 100.0 << Green;
        QTest::newRow("at 0.25") << 25.0 << 0.0 << 100.0 << Yellow;
        QTest::newRow("at 0.5") << 50.0 << 0.0 << 100.0 << Red;
        QTest::newRow("at 0.75") << 75.0 << 0.0 << 100.0 << Blue;
        QTest::newRow("above the range") << 150.0 << 0.0 << 100.0 << Blue;
        QTest::newRow("offset range") << 12.0 << 10.0 << 14.0 << Red;
        QTest::newRow("value not a number") << qQNaN() << 0.0 << 1.0 << Blue;
        QTest::newRow("constant series, at the value") << 3.0 << 3.0 << 3.0 << Blue;
        QTest::newRow("constant series, no sample") << -inf << 3.0 << 3.0 << Green;
        QTest::newRow("no sample") << -inf << 0.0 << 10.0 << Green;
    }
    void quartileColour()
    {
        QFETCH(double, value);
        QFETCH(double, lo);
        QFETCH(double, hi);
        QFETCH(QColor, expected);
        QCOMPARE(MC::quartileColor(value, lo, hi), expected);
    }

    void brakeColour_data()
    {
        QTest::addColumn<double>("front");
        QTest::addColumn<double>("rear");
        QTest::addColumn<QColor>("expected");
        QTest::newRow("both below") << 0.29 << 0.0 << BrakeIdle;
        QTest::newRow("front at the threshold") << 0.3 << 0.29 << Yellow;
        QTest::newRow("rear at the threshold") << 0.1 << 0.3 << Red;
        QTest::newRow("both on") << 1.0 << 0.3 << Orange;
        QTest::newRow("no samples") << -inf << -inf << BrakeIdle;
        QTest::newRow("front no rear samples") << 0.8 << -inf << Yellow;
        QTest::newRow("front not a number") << qQNaN() << 0.0 << QColor();
        QTest::newRow("rear not a number") << 1.0 << qQNaN() << QColor();
    }
    void brakeColour()
    {
        QFETCH(double, front);
        QFETCH(double, rear);
        QFETCH(QColor, expected);
        const QColor c = MC::brakeColor(front, rear);
        QCOMPARE(c.isValid(), expected.isValid());
        if (expected.isValid())
            QCOMPARE(c, expected);
    }

    void windowIndices_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("to");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::newRow("whole run") << 10 << 0.0 << 1.0 << 0 << 9;
        QTest::newRow("start uses n, end n - 1") << 10 << 0.55 << 0.55 << 5 << 4;
        QTest::newRow("from 1 stays on the last position") << 10 << 1.0 << 1.0 << 9 << 9;
        QTest::newRow("one position") << 1 << 0.3 << 0.7 << 0 << 0;
        QTest::newRow("ratios out of range") << 10 << -0.5 << 3.0 << 0 << 9;
        QTest::newRow("ratios not numbers") << 10 << qQNaN() << qQNaN() << 0 << 0;
    }
    void windowIndices()
    {
        QFETCH(int, n);
        QFETCH(double, from);
        QFETCH(double, to);
        int start = -1;
        int end = -1;
        MC::windowIndices(n, from, to, &start, &end);
        QTEST(start, "start");
        QTEST(end, "end");
    }

    void accentCut_data()
    {
        QTest::addColumn<double>("ws");
        QTest::addColumn<double>("we");
        QTest::addColumn<QString>("expected");
        // t = 0..5; in = ff..., out = 50...
        QTest::newRow("whole run: a single first position, then all inside")
            << 0.0 << 5.0 << "0-0:#50000001 0-5:#ff000001";
        QTest::newRow("middle window, boundaries shared")
            << 2.0 << 3.0 << "0-2:#50000001 2-4:#ff000001 4-5:#50000001";
        QTest::newRow("empty window") << 7.0 << 9.0 << "0-5:#50000001";
        QTest::newRow("last position alone inside") << 5.0 << 5.0 << "0-5:#50000001 5-5:#ff000001";
        QTest::newRow("ends inclusive") << 1.0 << 1.0 << "0-1:#50000001 1-2:#ff000001 2-5:#50000001";
    }
    void accentCut()
    {
        QFETCH(double, ws);
        QFETCH(double, we);
        const Series t{0, 1, 2, 3, 4, 5};
        const MC::Pieces pieces = MC::cutByWindow(t, t.size(), ws, we, QColor(0, 0, 1, 255), QColor(0, 0, 1, 80));
        QTEST(describe(pieces), "expected");
    }

    void positionMaxima_data()
    {
        QTest::addColumn<Series>("time");
        QTest::addColumn<Series>("values");
        QTest::addColumn<bool>("negate");
        QTest::addColumn<Series>("expected");
        // GPS t = 0, 1, 2, 3: positions 0..2 judged at t = 1, 2, 3.
        QTest::newRow("each sample once, before t[k+1]")
            << Series{0.0, 0.5, 1.0, 1.5, 2.9, 3.0} << Series{1, 4, 2, 3, 7, 100} << false << Series{4, 3, 7};
        QTest::newRow("samples before the track go to position 0")
            << Series{-5, -4, 2.5} << Series{9, 1, 2} << false << Series{9, -inf, 2};
        QTest::newRow("position without samples") << Series{0.2, 2.2} << Series{5, 6} << false << Series{5, -inf, 6};
        QTest::newRow("rebound negates: compression only falls lowest")
            << Series{0.1, 0.2, 1.1, 2.1} << Series{300, -20, 50, 10} << true << Series{20, -50, -10};
        QTest::newRow("values shorter than times") << Series{0.1, 1.1, 2.1} << Series{8} << false << Series{8, -inf, -inf};
        QTest::newRow("times shorter than values") << Series{0.1} << Series{8, 9, 10} << false << Series{8, -inf, -inf};
        QTest::newRow("empty series") << Series{} << Series{} << false << Series{-inf, -inf, -inf};
    }
    void positionMaxima()
    {
        QFETCH(Series, time);
        QFETCH(Series, values);
        QFETCH(bool, negate);
        const Series t{0, 1, 2, 3};
        MC::Channel channel;
        channel.time = &time;
        channel.values = &values;
        channel.negate = negate;
        Series maxima;
        MC::positionMaxima(t, t.size(), channel, &maxima, nullptr);
        QTEST(maxima, "expected");
    }

    void brakeMaxima()
    {
        // Front and rear maxima over the same samples; the rear only while it has samples.
        const Series t{0, 1, 2, 3};
        const Series time{0.1, 0.2, 1.1, 2.1};
        const Series front{0.1, 0.5, 0.0, 0.9};
        const Series rear{0.4, 0.0, 0.2};
        MC::Channel channel{&time, &front, &rear, false};
        Series maxima;
        Series rearMaxima;
        MC::positionMaxima(t, t.size(), channel, &maxima, &rearMaxima);
        QCOMPARE(maxima, (Series{0.5, 0.0, 0.9}));
        QCOMPARE(rearMaxima, (Series{0.4, 0.2, -inf}));
        QCOMPARE(MC::brakeColor(maxima[0], rearMaxima[0]), Orange);
        QCOMPARE(MC::brakeColor(maxima[2], rearMaxima[2]), Yellow);
    }

    void seriesRange_data()
    {
        QTest::addColumn<Series>("values");
        QTest::addColumn<int>("count");
        QTest::addColumn<double>("minimum");
        QTest::addColumn<double>("maximum");
        QTest::newRow("plain") << Series{3, -2, 8} << 3 << -2.0 << 8.0;
        QTest::newRow("read up to the shorter") << Series{3, -2, 8} << 2 << -2.0 << 3.0;
        QTest::newRow("empty gives 0..0") << Series{} << 0 << 0.0 << 0.0;
        QTest::newRow("no time samples gives 0..0") << Series{5, 6} << 0 << 0.0 << 0.0;
        QTest::newRow("NaNs skipped") << Series{qQNaN(), 4, qQNaN(), 1} << 4 << 1.0 << 4.0;
        QTest::newRow("only NaNs gives 0..0") << Series{qQNaN()} << 1 << 0.0 << 0.0;
        QTest::newRow("constant") << Series{7, 7} << 2 << 7.0 << 7.0;
    }
    void seriesRange()
    {
        QFETCH(Series, values);
        QFETCH(int, count);
        double m = -1;
        double M = -1;
        MC::seriesRange(values, count, &m, &M);
        QTEST(m, "minimum");
        QTEST(M, "maximum");
    }

    void colourCut_data()
    {
        QTest::addColumn<QVector<QRgb>>("colours");
        QTest::addColumn<QVector<bool>>("inside");
        QTest::addColumn<QString>("expected");
        const QRgb a = qRgba(1, 0, 0, 220);
        const QRgb b = qRgba(2, 0, 0, 220);
        const QRgb aOut = qRgba(1, 0, 0, 80);
        // start colour #ff0000ff ("accent")
        QTest::newRow("one colour inside: first piece is a single position")
            << QVector<QRgb>{a, a, a} << QVector<bool>{true, true, true} << "0-0:#ffff0000 0-2:#dc010000";
        QTest::newRow("colour change shares the boundary")
            << QVector<QRgb>{a, a, b, b} << QVector<bool>{true, true, true, true}
            << "0-0:#ffff0000 0-2:#dc010000 2-3:#dc020000";
        QTest::newRow("alpha alone changes the piece")
            << QVector<QRgb>{aOut, a, a} << QVector<bool>{false, true, true} << "0-0:#ffff0000 0-1:#50010000 1-2:#dc010000";
        QTest::newRow("last piece of one position is dropped")
            << QVector<QRgb>{a, a, b} << QVector<bool>{true, true, true} << "0-0:#ffff0000 0-2:#dc010000";
        QTest::newRow("invalid colours form their own pieces")
            << QVector<QRgb>{a, 0, 0, a} << QVector<bool>{true, true, true, true}
            << "0-0:#ffff0000 0-1:#dc010000 1-3:invalid";
        QTest::newRow("no positions") << QVector<QRgb>{} << QVector<bool>{} << "";
    }
    void colourCut()
    {
        QFETCH(QVector<QRgb>, colours);
        QFETCH(QVector<bool>, inside);
        QTEST(describe(MC::cutByColour(colours, inside, QColor(255, 0, 0))), "expected");
    }

    void bottomOutMarkers()
    {
        const Series gpsTime{0, 1, 2, 3};
        const Series lat{10, 11, 12, 13};
        const Series lon{20, 21, 22, 23};
        // Every second sample is looked at: 1 and 3 are skipped although they bottom out.
        const Series suspTime{0.0, 0.5, 1.0, 1.5, 2.5, 2.6, 9.0, 9.5, 1.2};
        const Series fork{96, 99, 95, 99, 96, 0, 99};
        const Series shock{100, 0, 0, 0, 97, 0, 0, 0, 100};
        const QVariantList markers = MC::bottomOutMarkers(gpsTime, lat, lon, suspTime, fork, shock);
        QStringList got;
        for (const QVariant &m : markers) {
            const QVariantMap map = m.toMap();
            got << QStringLiteral("%1@%2,%3")
                       .arg(map.value(QStringLiteral("color")).toString())
                       .arg(map.value(QStringLiteral("latitude")).toDouble())
                       .arg(map.value(QStringLiteral("longitude")).toDouble());
        }
        // 0.0 -> position 0 (fork and shock); 1.0 at 95 % is no bottom-out; 2.5 -> 3 (fork,
        // shock); 9.0 past the end -> the last position; 1.2 goes back in time -> position 2,
        // shock only (the fork series has ended).
        QCOMPARE(got, (QStringList{"#00b57F@10,20", "white@10,20", "#00b57F@13,23", "white@13,23",
                                   "#00b57F@13,23", "white@12,22"}));
        QVERIFY(MC::bottomOutMarkers(Series{}, Series{}, Series{}, suspTime, fork, shock).isEmpty());
    }

    void comparisonCut_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("expected");
        // distance 0, 1, 2, ... per sample; window [3, 7) of a compared length of 10.
        QTest::newRow("step 1") << 1 << "0-3:#50000001 3-7:#ff000001 7-9:#50000001";
        QTest::newRow("step 2: reads distance[2i]") << 2 << "0-2:#50000001 2-4:#ff000001 4-4:#50000001";
    }
    void comparisonCut()
    {
        QFETCH(int, step);
        Series distance;
        for (int i = 0; i < 10; ++i)
            distance.append(i);
        MC::CompTrack track{nullptr, nullptr, step, &distance};
        const int positions = (distance.size() + step - 1) / step;
        QTEST(describe(MC::cutByDistance(track, positions, 3.0, 7.0, QColor(0, 0, 1, 255), QColor(0, 0, 1, 80))),
              "expected");
    }

    // The cut of long tracks, read in parts side by side, equals the literal cut: every
    // position judged at its own distance, around the parts' bounds, with distances that go
    // back and ones that are not numbers.
    void comparisonCutAsLiteral_data()
    {
        QTest::addColumn<int>("positions");
        QTest::addColumn<int>("step");
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("to");
        QTest::newRow("one part less one") << 8191 << 3 << 0.2 << 0.4;
        QTest::newRow("one part") << 8192 << 1 << 0.2 << 0.4;
        QTest::newRow("one part and one") << 8193 << 7 << 0.0 << 0.999;
        QTest::newRow("window over a part's bound") << 3 * 8192 + 5 << 50 << 8190.0 / (3 * 8192 + 5) << 0.5;
        QTest::newRow("whole") << 100003 << 2 << 0.0 << 1.0;
        QTest::newRow("empty window") << 40000 << 5 << 0.5 << 0.5;
        QTest::newRow("window at the end") << 72001 << 50 << 0.9 << 1.0;
    }
    void comparisonCutAsLiteral()
    {
        QFETCH(int, positions);
        QFETCH(int, step);
        QFETCH(double, from);
        QFETCH(double, to);
        // A distance growing by a metre a sample, with a few steps back and holes.
        Series distance;
        const qint64 samples = qint64(positions - 1) * step + 1 + step / 2;
        for (qint64 j = 0; j < samples; ++j) {
            const double i = double(j) / step;
            distance.append(j % 9973 == 17 ? qQNaN() : j % 4099 == 5 ? i - 300.0 : i);
        }
        const double ws = from * positions;
        const double we = to * positions;
        const QColor in(0, 0, 1, 255);
        const QColor out(0, 0, 1, 80);
        const MC::Pieces literal = oracleCut(distance, step, positions, ws, we, in, out);
        const MC::CompTrack track{nullptr, nullptr, step, &distance};
        const MC::Pieces cut = MC::cutByDistance(track, positions, ws, we, in, out);
        QCOMPARE(cut.size(), literal.size());
        QVERIFY(cut == literal);
    }

    // Thinning of one piece: both ends stay, a position off the line beyond the tolerance stays,
    // one within it goes; without a tolerance, or with a position that is not a number, every
    // position stays.
    void keptPositions_data()
    {
        QTest::addColumn<Series>("lat");
        QTest::addColumn<Series>("lon");
        QTest::addColumn<double>("tolerance");
        QTest::addColumn<QVector<int>>("kept");
        const Series line{0, 1, 2, 3, 4};
        const Series flat{0, 0, 0, 0, 0};
        QTest::newRow("straight line") << line << flat << 0.1 << QVector<int>{0, 4};
        QTest::newRow("no tolerance") << line << flat << 0.0 << QVector<int>{0, 1, 2, 3, 4};
        QTest::newRow("bump within") << line << Series{0, 0.05, 0, 0, 0} << 0.1 << QVector<int>{0, 4};
        QTest::newRow("bump beyond") << line << Series{0, 0.5, 0, 0, 0} << 0.1 << QVector<int>{0, 1, 2, 4};
        QTest::newRow("turning back") << Series{0, 5, 1, 3, 4} << flat << 0.1 << QVector<int>{0, 1, 2, 4};
        QTest::newRow("closed loop") << Series{0, 1, 1, 0, 0} << Series{0, 0, 1, 1, 0} << 0.1
                                     << QVector<int>{0, 1, 2, 3, 4};
        QTest::newRow("not a number") << line << Series{0, 0, qQNaN(), 0, 0} << 0.1 << QVector<int>{0, 1, 2, 3, 4};
        QTest::newRow("two positions") << Series{0, 1} << Series{0, 0} << 0.1 << QVector<int>{0, 1};
    }
    void keptPositions()
    {
        QFETCH(Series, lat);
        QFETCH(Series, lon);
        QFETCH(double, tolerance);
        QFETCH(QVector<int>, kept);
        QCOMPARE(MC::keptPositions(lat, lon, 0, lat.size() - 1, tolerance), kept);
        // A piece inside the series keeps its own ends.
        const auto padded = [](const Series &s) {
            Series out{9};
            out.append(s.constData(), s.size());
            out.append(9.0);
            return out;
        };
        const Series lat2 = padded(lat);
        const Series lon2 = padded(lon);
        QVector<int> shifted;
        for (int k : kept)
            shifted.append(k + 1);
        QCOMPARE(MC::keptPositions(lat2, lon2, 1, lat.size(), tolerance), shifted);
    }

    // The segments of pieces thinned side by side: each piece's path is that piece thinned
    // alone, in the pieces' order with their colours, over long tracks cut in pieces of odd
    // lengths, pieces of one and two positions, a piece with a position that is not a number,
    // and one piece.
    void segmentsAsEachPieceAlone_data()
    {
        QTest::addColumn<int>("positions");
        QTest::addColumn<QVector<int>>("cuts");
        QTest::addColumn<int>("notANumberAt");
        QTest::newRow("window in the middle") << 72001 << QVector<int>{21600, 28800} << -1;
        QTest::newRow("window at the start") << 9001 << QVector<int>{0, 901} << -1;
        QTest::newRow("one piece") << 40007 << QVector<int>{} << -1;
        QTest::newRow("pieces of one and two positions") << 30011 << QVector<int>{1, 2, 4, 15000, 15001} << -1;
        QTest::newRow("not a number in a piece") << 50003 << QVector<int>{12000, 37000} << 20000;
        QTest::newRow("short track") << 3 << QVector<int>{1} << -1;
    }
    void segmentsAsEachPieceAlone()
    {
        QFETCH(int, positions);
        QFETCH(QVector<int>, cuts);
        QFETCH(int, notANumberAt);
        Series lat, lon;
        for (int i = 0; i < positions; ++i) {
            lat.append(46.0 + 0.01 * std::sin(i * 0.0007) + 1e-5 * std::sin(i * 0.31));
            lon.append(7.0 + 0.015 * std::cos(i * 0.0005) + 1e-5 * std::cos(i * 0.17));
        }
        if (notANumberAt >= 0)
            lat[notANumberAt] = qQNaN();
        MC::Pieces pieces;
        int first = 0;
        for (int k = 0; k <= cuts.size(); ++k) {
            const int last = k < cuts.size() ? cuts[k] : positions - 1;
            pieces.append({first, last, QColor(k * 40 % 256, 10, 200)});
            first = last;
        }
        const double tolerance = 2e-5;
        const QVariantList segments = MC::toSegments(pieces, lat, lon, tolerance);
        QCOMPARE(segments.size(), pieces.size());
        for (int k = 0; k < pieces.size(); ++k) {
            const QVariantMap segment = segments[k].toMap();
            QCOMPARE(segment.value(QStringLiteral("color")).value<QColor>(), pieces[k].color);
            const QGeoPath path = segment.value(QStringLiteral("path")).value<QGeoPath>();
            QList<QGeoCoordinate> alone;
            for (int j : MC::keptPositions(lat, lon, pieces[k].first, pieces[k].last, tolerance))
                alone.append(QGeoCoordinate(lat[j], lon[j]));
            const QGeoPath expected(alone);
            QCOMPARE(path.size(), expected.size());
            QVERIFY(path.size() > 1 || pieces[k].last - pieces[k].first < 1 || notANumberAt >= 0);
            for (int j = 0; j < expected.size(); ++j) {
                const QGeoCoordinate a = path.coordinateAt(j);
                const QGeoCoordinate b = expected.coordinateAt(j);
                QVERIFY((std::isnan(a.latitude()) && std::isnan(b.latitude())) || a.latitude() == b.latitude());
                QCOMPARE(a.longitude(), b.longitude());
            }
        }
    }

    // The thinning at every width the processor offers keeps exactly the positions the oracle
    // keeps, for the piece alone and for the same piece at an odd place in a longer series.
    void thinningAsOneByOne_data()
    {
        QTest::addColumn<QString>("shape");
        QTest::addColumn<int>("positions");
        QTest::addColumn<double>("tolerance");
        QTest::newRow("straight") << "straight" << 1001 << 1e-6;
        QTest::newRow("zigzag") << "zigzag" << 3001 << 1e-6;
        QTest::newRow("spiral") << "spiral" << 20003 << 2e-6;
        QTest::newRow("one far point") << "far point" << 5001 << 1e-6;
        QTest::newRow("repeated positions") << "plateaus" << 4099 << 1e-6;
        QTest::newRow("one position repeated") << "still" << 517 << 1e-6;
        QTest::newRow("not a number") << "not a number" << 1001 << 2e-6;
        QTest::newRow("beyond the double range") << "huge" << 2003 << 1e-6;
        QTest::newRow("ride") << "ride" << 10007 << 2e-6;
        QTest::newRow("ride, coarse") << "ride" << 10007 << 1e-4;
        QTest::newRow("ride, tolerance 0") << "ride" << 1001 << 0.0;
        QTest::newRow("0 positions") << "ride" << 0 << 2e-6;
        QTest::newRow("1 position") << "ride" << 1 << 2e-6;
        QTest::newRow("2 positions") << "spiral" << 2 << 1e-9;
        QTest::newRow("3 positions") << "spiral" << 3 << 1e-9;
        QTest::newRow("7 positions") << "spiral" << 7 << 1e-9;
        QTest::newRow("13 positions") << "ride" << 13 << 1e-7;
        QTest::newRow("huge piece") << "ride" << 150001 << 2e-6;
        QTest::newRow("long ride, fine") << "ride" << 40009 << 5e-7;
        QTest::newRow("long ride, each position four times") << "ride, repeated" << 40009 << 5e-7;
    }
    void thinningAsOneByOne()
    {
        QFETCH(QString, shape);
        QFETCH(int, positions);
        QFETCH(double, tolerance);
        QRandomGenerator random(positions);
        Series lat, lon;
        double heading = 0.0, x = 7.0, y = 46.0;
        for (int i = 0; i < positions; ++i) {
            if (shape == QLatin1String("straight")) {
                x = 7.0 + i * 1e-5;
                y = 46.0 + i * 0.7e-5;
            } else if (shape == QLatin1String("zigzag")) {
                x = 7.0 + i * 1e-5;
                y = 46.0 + ((i / 7) % 2 ? 1e-4 : 0.0);
            } else if (shape == QLatin1String("spiral")) {
                const double r = 1e-2 * (1.0 + i * 1e-4);
                x = 7.0 + r * std::cos(i * 0.01);
                y = 46.0 + r * std::sin(i * 0.01);
            } else if (shape == QLatin1String("far point")) {
                x = 7.0 + i * 1e-5;
                y = i == positions / 3 ? 46.5 : 46.0 + 1e-7 * std::sin(i);
            } else if (shape == QLatin1String("plateaus")) {
                // Runs of sixteen equal positions: equally far positions in every lane.
                x = 7.0 + (i / 16) * 1e-4;
                y = 46.0 + ((i / 48) % 2 ? 1e-3 : 0.0);
            } else if (shape == QLatin1String("still")) {
                x = 7.25;
                y = 46.5;
            } else if (shape == QLatin1String("huge")) {
                // Finite positions whose distances overflow: infinities and NaNs in the search.
                x = (random.generateDouble() - 0.5) * 1e308;
                y = (random.generateDouble() - 0.5) * 1e308;
            } else if (shape != QLatin1String("ride, repeated") || i % 4 == 0) {
                heading += 0.1 * (random.generateDouble() - 0.5);
                x += 1e-5 * std::cos(heading);
                y += 1e-5 * std::sin(heading);
            }
            lon.append(x);
            lat.append(shape == QLatin1String("not a number") && i == positions / 2 ? qQNaN() : y);
        }
        const QVector<int> widths = MC::thinningWidths();
        QVERIFY(widths.contains(1));
        for (int before : {0, 3}) {
            Series paddedLat, paddedLon;
            for (int k = 0; k < before; ++k) {
                paddedLat.append(50.0);
                paddedLon.append(8.0 - k);
            }
            paddedLat.append(lat.constData(), lat.size());
            paddedLon.append(lon.constData(), lon.size());
            paddedLat.append(-50.0);
            paddedLon.append(9.0);
            const int first = before;
            const int last = before + positions - 1;
            const QVector<int> expected = oracleKeptPositions(paddedLat, paddedLon, first, last, tolerance);
            for (int width : widths) {
                QCOMPARE(MC::keptPositions(paddedLat, paddedLon, first, last, tolerance, width).size(), expected.size());
                QVERIFY2(MC::keptPositions(paddedLat, paddedLon, first, last, tolerance, width) == expected,
                         qPrintable(QStringLiteral("width %1, %2 before").arg(width).arg(before)));
            }
            QVERIFY(MC::keptPositions(paddedLat, paddedLon, first, last, tolerance) == expected);
        }
        // A width the search does not offer keeps nothing rather than another set.
        if (positions > 2 && tolerance > 0.0 && shape != QLatin1String("not a number"))
            QVERIFY(MC::keptPositions(lat, lon, 0, positions - 1, tolerance, 3).isEmpty());
    }

    void propertiesAtConstruction()
    {
        MapCharacteristics chars(nullptr, nullptr);
        QCOMPARE(chars.characteristic(), 0);
        QCOMPARE(chars.characteristicMin(), 0.0);
        QCOMPARE(chars.characteristicMax(), 100.0);
        QVERIFY(chars.polylines().isEmpty() && chars.polylinesComp().isEmpty() && chars.bottomouts().isEmpty());
        QSignalSpy spy(&chars, &MapCharacteristics::characteristicMaxChanged);
        chars.setCharacteristicMax(100.0);
        QCOMPARE(spy.count(), 0);
        chars.setCharacteristicMax(5.0);
        QCOMPARE(spy.count(), 1);
        // No GPS: nothing happens.
        chars.updateData();
        QVERIFY(chars.polylines().isEmpty());
    }

    // A generated V3 ride through the real pipeline.
    void runTracks()
    {
        RunData *run = openGenerated(QStringLiteral("v3-mtb"), 120000);
        QVERIFY(run);
        const GpsData *gps = run->gpsData();
        const int n = gps->getTime().size();
        QVERIFY2(n > 100, qPrintable(QString::number(n)));
        MapCharacteristics *chars = mapChars();
        const QColor accent = ColorPalette::instance()->accent();

        // None over the whole run: the accent track with alpha 255, the last position included.
        chars->setCharacteristic(MapChars::None);
        chars->updateData();
        QCOMPARE(chars->polylines().size(), 2);
        QCOMPARE(segmentColour(chars->polylines()[1]), QColor(accent.red(), accent.green(), accent.blue(), 255));
        checkContinuousTrack(chars->polylines(), gps, n - 1);
        QVERIFY(chars->bottomouts().isEmpty());

        // GPS speed: alpha 220 everywhere, the last position left out, the range of the speed.
        QSignalSpy polySpy(chars, &MapCharacteristics::polylinesChanged);
        chars->setCharacteristic(MapChars::GpsSpeed);
        chars->updateData();
        QCOMPARE(polySpy.count(), 1);
        const QVariantList speedTrack = chars->polylines();
        QVERIFY(speedTrack.size() > 2);
        QCOMPARE(segmentPath(speedTrack[0]).size(), 1);
        for (int i = 1; i < speedTrack.size(); ++i)
            QCOMPARE(segmentColour(speedTrack[i]).alpha(), 220);
        checkContinuousTrack(speedTrack, gps, n - 2);
        double m = 0;
        double M = 0;
        MC::seriesRange(gps->getSpeed(), n, &m, &M);
        QCOMPARE(chars->characteristicMin(), m);
        QCOMPARE(chars->characteristicMax(), M);
        chars->updateData();
        QCOMPARE(polySpy.count(), 1); // the same list: no signal

        // A ten-minute-like window: outside positions at alpha 80, inside at 220.
        setSelection(0.25, 0.5);
        chars->updateData();
        QSet<int> alphas;
        for (const QVariant &s : chars->polylines().mid(1))
            alphas << segmentColour(s).alpha();
        QCOMPARE(alphas, (QSet<int>{80, 220}));
        setSelection(0.0, 1.0);

        // None keeps the last range; an unknown characteristic draws as None.
        for (int c : {int(MapChars::None), 42, -1}) {
            chars->setCharacteristic(c);
            chars->updateData();
            QCOMPARE(chars->polylines().size(), 2);
            QCOMPARE(chars->characteristicMin(), m);
            QCOMPARE(chars->characteristicMax(), M);
        }

        // Brakes keep the range too.
        chars->setCharacteristic(MapChars::Brakes);
        chars->updateData();
        QCOMPARE(chars->characteristicMin(), m);
        QCOMPARE(chars->characteristicMax(), M);
        checkContinuousTrack(chars->polylines(), gps, n - 2);

        // Fork rebound: the range of the rebound speeds.
        const SuspensionData *susp = run->suspensionData();
        chars->setCharacteristic(MapChars::ForkRebound);
        chars->updateData();
        MC::seriesRange(susp->velocity[0], susp->velocityTime[0].size(), &m, &M);
        QCOMPARE(chars->characteristicMin(), std::max(-M, 0.0));
        QCOMPARE(chars->characteristicMax(), std::max(-m, 0.0));
        chars->setCharacteristic(MapChars::ForkCompression);
        chars->updateData();
        QCOMPARE(chars->characteristicMin(), std::max(m, 0.0));
        QCOMPARE(chars->characteristicMax(), std::max(M, 0.0));

        // Shock: the sensor velocity without a leverage table, the wheel velocity with one.
        LeverageDataModel *leverage = Jol::instance()->run()->leverage()->currentModel();
        const auto shockRange = [&](const Series &series) {
            MC::seriesRange(series, susp->velocityTime[0].size(), &m, &M);
            return qMakePair(std::max(m, 0.0), std::max(M, 0.0));
        };
        chars->setCharacteristic(MapChars::ShockCompression);
        leverage->setIsSet(false);
        chars->updateData();
        QCOMPARE(qMakePair(chars->characteristicMin(), chars->characteristicMax()), shockRange(susp->velocity[1]));
        leverage->setIsSet(true);
        chars->updateData();
        QCOMPARE(qMakePair(chars->characteristicMin(), chars->characteristicMax()),
                 shockRange(susp->wheelVelocity[1]));
        leverage->setIsSet(false);

        // Bottom-out: the accent track and one marker per bottomed-out travel sample.
        chars->setCharacteristic(MapChars::BottomOut);
        chars->updateData();
        QCOMPARE(chars->polylines().size(), 2);
        int expected = 0;
        for (int i = 0; i < susp->suspTime[0].size(); i += 2)
            expected += (i < susp->travelPercent[0].size() && susp->travelPercent[0][i] > 95)
                        + (i < susp->travelPercent[1].size() && susp->travelPercent[1][i] > 95);
        QCOMPARE(chars->bottomouts().size(), expected);
        chars->setCharacteristic(MapChars::GpsSpeed);
        chars->updateData();
        QVERIFY(chars->bottomouts().isEmpty());
    }

    // The tiled picture equals one painter's drawing of every polyline whole, painted side by
    // side or on one thread, fresh or over the picture of another drawing (its unchanged tiles
    // kept); the same drawing again repaints no tile.
    void polylinesPaintAsOneDrawing_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<qreal>("width");
        QTest::newRow("straight") << QStringLiteral("straight") << QSize(256, 128) << qreal(5);
        QTest::newRow("crossing tiles") << QStringLiteral("crossing tiles") << QSize(320, 256) << qreal(5);
        QTest::newRow("crossing tiles, wide pen") << QStringLiteral("crossing tiles") << QSize(320, 256) << qreal(17.5);
        QTest::newRow("odd sizes") << QStringLiteral("odd sizes") << QSize(331, 247) << qreal(5);
        QTest::newRow("odd sizes, under a tile") << QStringLiteral("odd sizes") << QSize(45, 17) << qreal(3);
        QTest::newRow("empty") << QStringLiteral("empty") << QSize(200, 100) << qreal(5);
        QTest::newRow("empty picture") << QStringLiteral("straight") << QSize(0, 0) << qreal(5);
        QTest::newRow("one point") << QStringLiteral("one point") << QSize(200, 100) << qreal(5);
        QTest::newRow("selection edges") << QStringLiteral("selection edges") << QSize(300, 300) << qreal(5);
        QTest::newRow("closed loops") << QStringLiteral("closed loops") << QSize(200, 130) << qreal(6);
        // Random walks: sharp turns and long steps (a stretch's first segment is joined to
        // the one before it as in the whole line), repeated positions, closed loops, and
        // positions beyond the raster engine's coordinate limit.
        for (const quint32 seed : {3u, 8u, 10u, 12u, 14u, 15u, 70u, 91u, 126u, 147u})
            QTest::newRow(qPrintable(QStringLiteral("random %1").arg(seed))) << QStringLiteral("random %1").arg(seed) << QSize() << qreal(0);
    }
    void polylinesPaintAsOneDrawing()
    {
        QFETCH(QString, kind);
        QFETCH(QSize, size);
        QFETCH(qreal, width);
        const Drawing drawing = drawingFor(kind, &size, &width);
        const QImage expected = oneDrawing(size, drawing, width);
        // Another drawing first: the stretches of every second stroke moved by a pixel, the
        // colour of every third changed.
        Drawing other = drawing;
        for (int s = 0; s < other.strokes.size(); ++s) {
            if (s % 3 == 0)
                other.strokes[s].color = QColor(10, 10, 10, 160);
            if (s % 2 == 1) {
                for (int i = 0; i < other.strokes[s].count; ++i)
                    other.points[other.strokes[s].first + i] += QPointF(1.0, 0.5);
            }
        }
        for (const bool parallel : {false, true}) {
            TiledPolylinePicture fresh;
            const QImage once = fresh.paint(size, drawing.points, drawing.strokes, width, parallel);
            QVERIFY(once == expected);
            const QImage again = fresh.paint(size, drawing.points, drawing.strokes, width, parallel);
            QCOMPARE(fresh.repaintedTiles(), 0);
            QVERIFY(again == expected);

            TiledPolylinePicture kept;
            kept.paint(size, other.points, other.strokes, width, parallel);
            QVERIFY(kept.paint(size, drawing.points, drawing.strokes, width, parallel) == expected);
            // And back: each tile is what it was drawn from, whatever the tiles before it held.
            QVERIFY(kept.paint(size, other.points, other.strokes, width, !parallel) == oneDrawing(size, other, width));
        }
        if (kind != QLatin1String("empty") && !size.isEmpty()) {
            QImage blank(size, QImage::Format_ARGB32_Premultiplied);
            blank.fill(Qt::transparent);
            QVERIFY2(expected != blank, "nothing drawn");
        }
    }

    // A selection moved along a long track recolours a part of it: only the tiles that part
    // crosses are painted again.
    void polylinesKeepUnchangedTiles()
    {
        const QSize size(512, 512);
        const QVector<QPointF> track = walkFrom(5, QPointF(256, 256), 3000, 3.0);
        const auto cut = [&](int from, int to) {
            Drawing d;
            d.add(track.mid(0, from + 1), QColor(0, 0, 255, 80));
            d.add(track.mid(from, to - from + 1), QColor(0, 0, 255, 220));
            d.add(track.mid(to), QColor(0, 0, 255, 80));
            return d;
        };
        TiledPolylinePicture picture;
        const Drawing first = cut(300, 600);
        picture.paint(size, first.points, first.strokes, 5, true);
        const int tiles = picture.tileCount();
        QCOMPARE(tiles, 64);
        const Drawing moved = cut(310, 610);
        QVERIFY(picture.paint(size, moved.points, moved.strokes, 5, true) == oneDrawing(size, moved, 5));
        QVERIFY2(picture.repaintedTiles() > 0 && picture.repaintedTiles() < tiles / 2,
                 qPrintable(QString::number(picture.repaintedTiles())));
        // Another width or size draws every tile anew.
        QVERIFY(picture.paint(size, moved.points, moved.strokes, 6, false) == oneDrawing(size, moved, 6));
        const QSize smaller(300, 200);
        QVERIFY(picture.paint(smaller, moved.points, moved.strokes, 6, false) == oneDrawing(smaller, moved, 6));
    }

    // The track by position holds the very pieces the segments draw (each segment's path is
    // its piece's positions), shares the GPS series, and is announced only when it changes.
    // The overlay keeps its lines between paints and draws a line that lies wholly in the view
    // without cutting it: every picture equals the one drawn the way it was before, over a
    // sequence of selections and two views of the map (the same overlay all along).
    void overlayPaintsAsBefore_data()
    {
        QTest::addColumn<qint64>("samples");
        QTest::addColumn<int>("characteristic");
        QTest::addColumn<double>("zoom");
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("to");
        QTest::addColumn<bool>("withoutFix");
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<int>("threads"); // of the pool; 0: as it is
        // zoom 0.8: the track lies inside the view; 5: the view cuts it.
        const QSizeF odd(331, 247);
        QTest::newRow("plain, a tenth, whole track in view") << qint64(60000) << int(MapChars::None) << 0.8 << 0.3 << 0.4 << false << odd << 0;
        QTest::newRow("plain, a tenth, cut at the view") << qint64(60000) << int(MapChars::None) << 5.0 << 0.6 << 0.7 << false << odd << 0;
        QTest::newRow("plain, odd length, empty window") << qint64(123457) << int(MapChars::None) << 0.8 << 0.5 << 0.5 << false << odd << 0;
        QTest::newRow("GPS speed, odd length, cut") << qint64(123457) << int(MapChars::GpsSpeed) << 5.0 << 0.1 << 0.9 << false << odd << 0;
        QTest::newRow("brakes, in view") << qint64(60000) << int(MapChars::Brakes) << 0.8 << 0.2 << 0.35 << false << odd << 0;
        QTest::newRow("no fix in places, in view") << qint64(60000) << int(MapChars::None) << 0.8 << 0.3 << 0.4 << true << odd << 0;
        QTest::newRow("no fix in places, GPS speed, cut") << qint64(60000) << int(MapChars::GpsSpeed) << 5.0 << 0.3 << 0.6 << true << odd << 0;
        // The picture's tiles: a map of whole tiles and one smaller than a tile, side by side
        // and, with two threads, on one.
        QTest::newRow("GPS speed, whole tiles") << qint64(60000) << int(MapChars::GpsSpeed) << 0.8 << 0.2 << 0.3 << false << QSizeF(512, 384) << 0;
        QTest::newRow("GPS speed, under a tile") << qint64(60000) << int(MapChars::GpsSpeed) << 0.8 << 0.4 << 0.6 << false << QSizeF(57, 41) << 0;
        QTest::newRow("GPS speed, two threads") << qint64(60000) << int(MapChars::GpsSpeed) << 0.8 << 0.2 << 0.3 << false << odd << 2;
        QTest::newRow("plain, fractional size, cut") << qint64(60000) << int(MapChars::None) << 5.0 << 0.3 << 0.4 << false << QSizeF(300.5, 200.25) << 0;
    }
    void overlayPaintsAsBefore()
    {
        QFETCH(qint64, samples);
        QFETCH(int, characteristic);
        QFETCH(double, zoom);
        QFETCH(double, from);
        QFETCH(double, to);
        QFETCH(bool, withoutFix);
        QFETCH(QSizeF, size);
        QFETCH(int, threads);
        RunData *run = openGenerated(QStringLiteral("v3-mtb"), samples);
        QVERIFY(run);
        MapCharacteristics *chars = mapChars();
        chars->setCharacteristic(characteristic);
        QThreadPool *pool = QThreadPool::globalInstance();
        const int poolThreads = pool->maxThreadCount();
        if (threads > 0)
            pool->setMaxThreadCount(threads);
        const auto restorePool = qScopeGuard([&] { pool->setMaxThreadCount(poolThreads); });

        FlatMercatorMap map;
        map.setSize(size);
        const Series &lat = run->gpsData()->getLatitude();
        const Series &lon = run->gpsData()->getLongitude();
        QVERIFY(lat.size() > 100);
        const QRectF bounds = FlatMercatorMap::mercatorBounds(lat, lon);
        // A view that cuts the track looks at a stretch of it (a loop's middle holds none).
        map.centre = zoom > 1 ? MapTrackOverlay::mercator(lat[lat.size() / 3], lon[lat.size() / 3])
                              : bounds.center();
        const double fit = std::min(map.width() / bounds.width(), map.height() / bounds.height());
        MapTrackOverlay overlay(&map);
        overlay.setSize(map.size());
        overlay.setLineWidth(5);
        overlay.setMapItem(&map);

        const QVector<QPair<double, double>> selections{{0.0, 1.0}, {from, to}, {from / 2, to / 2}, {from, to}};
        for (const double viewZoom : {zoom, zoom * 1.7}) {
            map.scale = fit * viewZoom;
            for (const auto &selection : selections) {
                setSelection(selection.first, selection.second);
                chars->updateData();
                MC::Track track = chars->track().value<MC::Track>();
                QVERIFY(!track.pieces.isEmpty());
                if (withoutFix) {
                    // The first and last positions, one inside and a stretch have no fix.
                    for (const int k : {0, int(lat.size()) - 1, int(lat.size()) / 3}) {
                        track.latitude[k] = qQNaN();
                        track.longitude[k] = qQNaN();
                    }
                    for (int k = int(lat.size()) / 2; k < int(lat.size()) / 2 + 25; ++k)
                        track.latitude[k] = 200.0;
                }
                overlay.setTrack(QVariant::fromValue(track));
                const QImage painted = paintedOverlay(&overlay);
                const QImage expected = oracleTrackImage(track, map, 5);
                QImage blank(painted.size(), painted.format());
                blank.fill(Qt::transparent);
                QVERIFY2(painted != blank, "nothing drawn");
                QVERIFY2(painted == expected,
                         qPrintable(QStringLiteral("view %1, selection %2-%3").arg(viewZoom).arg(selection.first).arg(selection.second)));
            }
        }
    }

    // A moved selection repaints only what it recoloured: the overlay that painted one window
    // and then another gives, pixel for pixel, the picture of an overlay that painted only the
    // second, and the one drawn the way it was before. The first windows lie inside, at the
    // start and across the whole run; the track is dense on the map (positions a pixel or so
    // apart, many tiles crossed by each window's edges).
    void overlayAfterWindowChangeAsFresh_data()
    {
        QTest::addColumn<int>("characteristic");
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("to");
        QTest::addColumn<QSizeF>("size");
        const QSizeF tiles(512, 384);
        const QSizeF odd(331, 247);
        for (const int characteristic : {int(MapChars::None), int(MapChars::GpsSpeed)}) {
            const QString name = characteristic == int(MapChars::None) ? QStringLiteral("plain") : QStringLiteral("GPS speed");
            const auto row = [&](const char *window, double from, double to, const QSizeF &size) {
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(name, QLatin1String(window))))
                    << characteristic << from << to << size;
            };
            row("inside", 0.42, 0.47, tiles);
            row("a tenth", 0.6, 0.7, odd);
            row("long", 0.05, 0.8, tiles);
            row("empty", 0.5, 0.5, tiles);
            row("whole run", 0.0, 1.0, odd);
            row("reversed", 0.7, 0.2, tiles);
            row("first position", 0.0, 0.0, odd);
            row("at the end", 0.995, 1.0, tiles);
        }
    }
    void overlayAfterWindowChangeAsFresh()
    {
        QFETCH(int, characteristic);
        QFETCH(double, from);
        QFETCH(double, to);
        QFETCH(QSizeF, size);
        RunData *run = openGenerated(QStringLiteral("v3-mtb"), 240001);
        QVERIFY(run);
        MapCharacteristics *chars = mapChars();
        chars->setCharacteristic(characteristic);
        const Series &lat = run->gpsData()->getLatitude();
        const Series &lon = run->gpsData()->getLongitude();
        const QRectF bounds = FlatMercatorMap::mercatorBounds(lat, lon);
        FlatMercatorMap map;
        map.setSize(size);
        map.centre = bounds.center();
        map.scale = 0.9 * std::min(map.width() / bounds.width(), map.height() / bounds.height());
        const auto overlayOn = [&](MapTrackOverlay *overlay) {
            overlay->setSize(map.size());
            overlay->setLineWidth(5);
            overlay->setMapItem(&map);
        };
        const auto trackFor = [&](double a, double b) {
            setSelection(a, b);
            chars->updateData();
            return chars->track();
        };
        MapTrackOverlay fresh(&map);
        overlayOn(&fresh);
        const QVariant track = trackFor(from, to);
        fresh.setTrack(track);
        const QImage expected = paintedOverlay(&fresh);
        QVERIFY(expected == oracleTrackImage(track.value<MC::Track>(), map, 5));
        QImage blank(expected.size(), expected.format());
        blank.fill(Qt::transparent);
        QVERIFY2(expected != blank, "nothing drawn");

        const QVector<QPair<double, double>> before{{0.3, 0.4}, {0.0, 0.02}, {0.0, 1.0}};
        for (const auto &first : before) {
            MapTrackOverlay kept(&map);
            overlayOn(&kept);
            kept.setTrack(trackFor(first.first, first.second));
            paintedOverlay(&kept);
            kept.setTrack(trackFor(from, to));
            QVERIFY2(paintedOverlay(&kept) == expected,
                     qPrintable(QStringLiteral("after %1-%2").arg(first.first).arg(first.second)));
            // And back: the first window's picture is the first window's again.
            const QVariant firstTrack = trackFor(first.first, first.second);
            kept.setTrack(firstTrack);
            QVERIFY(paintedOverlay(&kept) == oracleTrackImage(firstTrack.value<MC::Track>(), map, 5));
        }
    }

    void trackByPosition_data()
    {
        QTest::addColumn<int>("characteristic");
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("to");
        QTest::newRow("none, whole run") << int(MapChars::None) << 0.0 << 1.0;
        QTest::newRow("none, a part") << int(MapChars::None) << 0.3 << 0.4;
        QTest::newRow("GPS speed, whole run") << int(MapChars::GpsSpeed) << 0.0 << 1.0;
        QTest::newRow("GPS speed, a part") << int(MapChars::GpsSpeed) << 0.6 << 0.7;
        QTest::newRow("brakes, a part") << int(MapChars::Brakes) << 0.1 << 0.5;
    }
    void trackByPosition()
    {
        QFETCH(int, characteristic);
        QFETCH(double, from);
        QFETCH(double, to);
        RunData *run = openGenerated(QStringLiteral("v3-mtb"), 60000);
        QVERIFY(run);
        const GpsData *gps = run->gpsData();
        MapCharacteristics *chars = mapChars();
        chars->setCharacteristic(characteristic);
        setSelection(from, to);
        chars->updateData();
        const MC::Track track = chars->track().value<MC::Track>();
        QVERIFY(track.latitude.constData() == gps->getLatitude().constData());
        QVERIFY(track.longitude.constData() == gps->getLongitude().constData());
        const QVariantList segments = chars->polylines();
        QCOMPARE(track.pieces.size(), segments.size());
        for (int i = 0; i < segments.size(); ++i) {
            const MC::Piece &piece = track.pieces[i];
            QCOMPARE(piece.color, segmentColour(segments[i]));
            QVariantList positions;
            for (int k = piece.first; k <= piece.last; ++k)
                positions.append(QVariantMap{{QStringLiteral("latitude"), track.latitude[k]},
                                             {QStringLiteral("longitude"), track.longitude[k]}});
            QCOMPARE(segmentPath(segments[i]), positions);
        }
        // The same selection again announces nothing; another one announces the new pieces.
        QSignalSpy spy(chars, &MapCharacteristics::trackChanged);
        chars->updateData();
        QCOMPARE(spy.count(), 0);
        setSelection(from / 2, to / 2);
        chars->updateData();
        QCOMPARE(spy.count(), 1);
        QVERIFY(chars->track().value<MC::Track>().pieces != track.pieces);
    }

    // A V2_0 main run (GPS step 1000) against a V3 comparison run (step 50), compared over
    // their GPS distances as the comparison view does: each track is cut where its own
    // distances cross the window.
    void comparisonTracksOwnStep()
    {
        RunData *mainRun = openGenerated(QStringLiteral("v2-mtb-fw20"), 200000);
        QVERIFY(mainRun);
        RunData *compRun = openGenerated(QStringLiteral("v3-mtb"), 200000, true);
        QVERIFY(compRun);
        const Series &lat1 = mainRun->gpsData()->getLatitude();
        const Series &lat2 = compRun->gpsData()->getLatitude();
        const int step1 = mainRun->gpsData()->getSampleStep();
        const int step2 = compRun->gpsData()->getSampleStep();
        QCOMPARE(step1, 1000);
        QCOMPARE(step2, 50);
        Comparison *comparison = Jol::instance()->run()->comparison();
        comparison->updateDeltaTime(false);
        const Series dist1 = comparison->distanceRun1();
        const Series dist2 = comparison->distanceRun2();
        QVERIFY(!dist1.isEmpty() && !dist2.isEmpty());
        const double length = comparison->distance();
        QVERIFY(length > 0);

        // The tracks are compared over the positions both have (here the main run's few), so
        // the window lies where the comparison run's first positions cross it.
        const int shared = std::min({lat1.size(), (dist1.size() + step1 - 1) / step1, lat2.size()});
        QVERIFY(shared > 50);
        const double covered = dist2[(shared - 1) * step2];
        const double from = 0.3 * covered / length;
        const double to = 0.7 * covered / length;
        QVERIFY2(from > 0 && to > from && to < 1, qPrintable(QStringLiteral("%1 %2 %3").arg(covered).arg(length).arg(shared)));
        setSelection(from, to);
        MapCharacteristics *chars = mapChars();
        QSignalSpy minSpy(chars, &MapCharacteristics::characteristicMinChanged);
        QSignalSpy markerSpy(chars, &MapCharacteristics::bottomoutsChanged);
        chars->updateDataForCompView();

        const auto check = [&](const QVariantList &segments, const Series &lat, const Series &dist, int step,
                               const QColor &colour) {
            int next = 0;
            int insideBoundaries = 0;
            for (const QVariant &s : segments) {
                const QVariantList path = segmentPath(s);
                const int start = next == 0 ? 0 : next - 1;
                const bool inside = segmentColour(s).alpha() == 255;
                QCOMPARE(segmentColour(s).rgb(), colour.rgb());
                // Every position of the piece but its last lies on the piece's side of the window.
                for (int j = 0; j + 1 < path.size(); ++j) {
                    const double d = dist[(start + j) * step];
                    QCOMPARE(d >= from * length && d < to * length, inside);
                    QCOMPARE(path[j].toMap().value(QStringLiteral("latitude")).toDouble(), lat[start + j]);
                }
                insideBoundaries += inside;
                next = start + path.size();
            }
            QCOMPARE(next, shared);
            QCOMPARE(insideBoundaries, 1);
        };
        check(chars->polylines(), lat1, dist1, step1, ColorPalette::instance()->run1());
        check(chars->polylinesComp(), lat2, dist2, step2, ColorPalette::instance()->run2());
        // The range and the markers belong to updateData.
        QCOMPARE(minSpy.count(), 0);
        QCOMPARE(markerSpy.count(), 0);

        // The same selection again cuts the tracks the same way: the map is handed nothing new.
        const QVariantList mainTrack = chars->polylines();
        const QVariantList compTrack = chars->polylinesComp();
        QSignalSpy mainSpy(chars, &MapCharacteristics::polylinesChanged);
        QSignalSpy compSpy(chars, &MapCharacteristics::polylinesCompChanged);
        chars->updateDataForCompView();
        QCOMPARE(mainSpy.count() + compSpy.count(), 0);
        QCOMPARE(chars->polylines(), mainTrack);
        QCOMPARE(chars->polylinesComp(), compTrack);
        // Once the main view's track replaced them, the same selection hands both over again.
        chars->updateData();
        QCOMPARE(mainSpy.count(), 1);
        chars->updateDataForCompView();
        QCOMPARE(mainSpy.count(), 2);
        QCOMPARE(compSpy.count(), 1);
        check(chars->polylines(), lat1, dist1, step1, ColorPalette::instance()->run1());
        // Another window is another cut.
        setSelection(from, (from + to) / 2);
        chars->updateDataForCompView();
        QCOMPARE(mainSpy.count(), 3);
        QCOMPARE(compSpy.count(), 2);
        setSelection(from, to);
        chars->updateDataForCompView();
        check(chars->polylinesComp(), lat2, dist2, step2, ColorPalette::instance()->run2());

        // A tolerance (here a tenth of a metre) hands each piece over thinned: its ends and
        // positions of the track in order, every left-out position within the tolerance of the
        // line through the kept ones around it.
        const double tolerance = 0.1 / 111320.0;
        chars->setTrackTolerance(tolerance);
        chars->updateDataForCompView();
        QCOMPARE(compSpy.count(), 4);
        int handed = 0;
        int next = 0;
        for (const QVariant &s : chars->polylinesComp()) {
            const QGeoPath path = s.toMap().value(QStringLiteral("path")).value<QGeoPath>();
            handed += path.size();
            const int start = next == 0 ? 0 : next - 1;
            int previous = -1;
            for (const QGeoCoordinate &c : path.path()) {
                int k = previous < 0 ? start : previous + 1;
                const Series &lon2 = compRun->gpsData()->getLongitude();
                while (k < lat2.size() && (lat2[k] != c.latitude() || lon2[k] != c.longitude()))
                    ++k;
                QVERIFY2(k < lat2.size(), "a handed-over position that is not one of the track");
                if (previous < 0)
                    QCOMPARE(k, start);
                for (int j = previous + 1; previous >= 0 && j < k; ++j)
                    QVERIFY(offTrack(lat2, compRun->gpsData()->getLongitude(), j, previous, k, lat2[start]) <= tolerance);
                previous = k;
            }
            next = previous + 1;
        }
        QCOMPARE(next, shared);
        QVERIFY2(handed < shared, qPrintable(QStringLiteral("%1 of %2").arg(handed).arg(shared)));
        chars->setTrackTolerance(0.0);
        chars->updateDataForCompView();
        check(chars->polylinesComp(), lat2, dist2, step2, ColorPalette::instance()->run2());

        // No compared length or no distances: nothing changes.
        const QVariantList before = chars->polylinesComp();
        const MC::CompTrack main{&lat1, &mainRun->gpsData()->getLongitude(), step1, &dist1};
        const MC::CompTrack comp{&lat2, &compRun->gpsData()->getLongitude(), step2, &dist2};
        chars->updateCompTracks(-1.0, main, comp);
        QCOMPARE(chars->polylinesComp(), before);
        const Series empty;
        chars->updateCompTracks(length, main, MC::CompTrack{&lat2, &compRun->gpsData()->getLongitude(), step2, &empty});
        QCOMPARE(chars->polylinesComp(), before);
    }

    // The comparison view's segments of two generated rides, bit for bit those of the
    // straightforward cut and thinning, over windows and tolerances in turn (each call hands
    // over what its own window and tolerance give, whatever was handed before).
    void compTracksAsOracle()
    {
        RunData *mainRun = openGenerated(QStringLiteral("v3-mtb"), 300000, false, 1);
        QVERIFY(mainRun);
        RunData *compRun = openGenerated(QStringLiteral("v3-mtb"), 290000, true, 2);
        QVERIFY(compRun);
        Comparison *comparison = Jol::instance()->run()->comparison();
        comparison->updateDeltaTime(false);
        const double length = comparison->distance();
        QVERIFY(length > 0);
        const GpsData *gps[2] = {mainRun->gpsData(), compRun->gpsData()};
        const Series *distance[2] = {&comparison->distanceRun1(), &comparison->distanceRun2()};
        int positions = std::numeric_limits<int>::max();
        for (int r = 0; r < 2; ++r) {
            const int step = gps[r]->getSampleStep();
            QVERIFY(step > 0);
            positions = std::min({positions, gps[r]->getLatitude().size(), gps[r]->getLongitude().size(),
                                  int((distance[r]->size() + step - 1) / step)});
        }
        QVERIFY(positions > 1000);
        MapCharacteristics *chars = mapChars();
        const QColor colours[2] = {ColorPalette::instance()->run1(), ColorPalette::instance()->run2()};
        const QVector<QPair<double, double>> windows{{0.3, 0.4}, {0.6, 0.7}, {0.0, 1.0}, {0.0, 0.05},
                                                     {0.5, 0.5}, {0.95, 1.0}, {0.31, 0.69}};
        for (double tolerance : {0.0, 1e-6, 7.63e-6, 1e-4}) {
            chars->setTrackTolerance(tolerance);
            for (const QPair<double, double> &window : windows) {
                setSelection(window.first, window.second);
                chars->updateDataForCompView();
                const QVariantList handed[2] = {chars->polylines(), chars->polylinesComp()};
                for (int r = 0; r < 2; ++r) {
                    const QVariantList expected = oracleCompSegments(
                        gps[r]->getLatitude(), gps[r]->getLongitude(), *distance[r], gps[r]->getSampleStep(), positions,
                        window.first * length, window.second * length, colours[r], tolerance);
                    const QString differs = segmentsDiffer(handed[r], expected);
                    QVERIFY2(differs.isEmpty(), qPrintable(QStringLiteral("run %1, window %2-%3, tolerance %4: %5")
                                                               .arg(r + 1)
                                                               .arg(window.first)
                                                               .arg(window.second)
                                                               .arg(tolerance)
                                                               .arg(differs)));
                }
            }
        }
        chars->setTrackTolerance(0.0);
    }
};

QTEST_MAIN(TestMapCharacteristics)
#include "tst_mapcharacteristics.moc"
