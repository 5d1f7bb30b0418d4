#include "analysis/mapcharacteristics.h"

#include "core/propertyassign.h"

#include "channels/accelerometerdata.h"
#include "channels/brakesdata.h"
#include "channels/gpsdata.h"
#include "channels/speeddata.h"
#include "channels/suspensiondata.h"
#include "charts/colorpalette.h"
#include "core/cppuilogic.h"
#include "core/functions.h"
#include "core/globalconstants.h"
#include "run/run.h"
#include "run/rundata.h"
#include "analysis/comparison.h"
#include "analysis/leverage.h"
#include "analysis/leveragedatamodel.h"

#include <QGeoCoordinate>
#include <QGeoPath>
#include <QVariantMap>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

using MapCharacteristics_NS::MapChars;

namespace {

constexpr double BrakeThreshold = 0.3;
constexpr double BottomOutTravel = 95.0;
constexpr int InsideAccentAlpha = 255;
constexpr int InsideColourAlpha = 220;
constexpr int OutsideAlpha = 80;

QColor withAlpha(QColor colour, int alpha)
{
    colour.setAlpha(alpha);
    return colour;
}

int boundedIndex(double position, int n)
{
    // NaN and negative ratios start at the first position; a ratio above 1 ends at the last.
    if (!(position > 0.0))
        return 0;
    if (position >= double(n - 1))
        return n - 1;
    return int(position);
}

// Positions 0..n-1 cut where they change side: the changing position closes the current
// piece (coloured by the side it was on) and starts the next one.
template<typename Inside>
MapCharacteristics::Pieces cutBySide(int n, Inside inside, const QColor &in, const QColor &out)
{
    MapCharacteristics::Pieces pieces;
    int first = 0;
    bool previous = false;
    for (int k = 0; k < n; ++k) {
        const bool now = inside(k);
        if (now != previous) {
            pieces.append({first, k, previous ? in : out});
            first = k;
        }
        previous = now;
    }
    if (n > 0)
        pieces.append({first, n - 1, previous ? in : out});
    return pieces;
}

} // namespace

MapCharacteristics::MapCharacteristics(RunData *mainData, Run *parent)
    : QObject(parent)
    , m_mainData(mainData)
{
}

void MapCharacteristics::setCharacteristic(int characteristic)
{
    assignProperty(this, m_characteristic, characteristic, &MapCharacteristics::characteristicChanged);
}

void MapCharacteristics::setCharacteristicMin(double value)
{
    assignProperty(this, m_characteristicMin, value, &MapCharacteristics::characteristicMinChanged);
}

void MapCharacteristics::setCharacteristicMax(double value)
{
    assignProperty(this, m_characteristicMax, value, &MapCharacteristics::characteristicMaxChanged);
}

QVariantList MapCharacteristics::polylines() const
{
    if (m_polylinesStale) {
        m_polylines = toSegments(m_track.pieces, m_track.latitude, m_track.longitude);
        m_polylinesStale = false;
    }
    return m_polylines;
}

void MapCharacteristics::setPolylines(const QVariantList &value)
{
    const bool same = sameSegments(polylines(), value);
    m_polylinesFollowTrack = false;
    if (same)
        return;
    m_polylines = value;
    Q_EMIT polylinesChanged();
}

void MapCharacteristics::setPolylinesComp(const QVariantList &value)
{
    if (sameSegments(m_polylinesComp, value))
        return;
    m_polylinesComp = value;
    Q_EMIT polylinesCompChanged();
}

bool MapCharacteristics::sameSegments(const QVariantList &a, const QVariantList &b)
{
    // A QVariant compares paths by identity, not by their positions.
    const auto sameValue = [](const QVariant &x, const QVariant &y) {
        const int pathType = qMetaTypeId<QGeoPath>();
        if (x.userType() == pathType && y.userType() == pathType)
            return x.value<QGeoPath>() == y.value<QGeoPath>();
        return x == y;
    };
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i) {
        if (a[i].userType() != QMetaType::QVariantMap || b[i].userType() != QMetaType::QVariantMap) {
            if (a[i] != b[i])
                return false;
            continue;
        }
        const QVariantMap x = a[i].toMap();
        const QVariantMap y = b[i].toMap();
        if (x.keys() != y.keys())
            return false;
        for (auto it = x.cbegin(); it != x.cend(); ++it) {
            if (!sameValue(it.value(), y.value(it.key())))
                return false;
        }
    }
    return true;
}

void MapCharacteristics::setBottomouts(const QVariantList &value)
{
    assignProperty(this, m_bottomouts, value, &MapCharacteristics::bottomoutsChanged);
}

QColor MapCharacteristics::quartileColor(double value, double lo, double hi)
{
    const double r = (value - lo) / (hi - lo);
    if (r < 0.25)
        return QColor(0x32, 0xcd, 0x32);
    if (r < 0.5)
        return QColor(0xff, 0xff, 0x00);
    if (r < 0.75)
        return QColor(0xff, 0x00, 0x00);
    return QColor(0x00, 0x00, 0xff); // also when r is not a number
}

QColor MapCharacteristics::brakeColor(double front, double rear)
{
    // Both values decide which of the four classes applies.
    if (std::isnan(front) || std::isnan(rear))
        return QColor();
    const bool frontOn = front >= BrakeThreshold;
    const bool rearOn = rear >= BrakeThreshold;
    if (!frontOn && !rearOn)
        return QColor(0x00, 0xb5, 0x7f);
    if (frontOn && !rearOn)
        return QColor(0xff, 0xff, 0x00);
    if (!frontOn)
        return QColor(0xff, 0x00, 0x00);
    return QColor(0xff, 0xa5, 0x00);
}

void MapCharacteristics::windowIndices(int n, double fromRatio, double toRatio, int *startIndex, int *endIndex)
{
    *startIndex = boundedIndex(double(n) * fromRatio, n);
    *endIndex = boundedIndex(double(n - 1) * toRatio, n);
}

MapCharacteristics::Pieces MapCharacteristics::cutByWindow(const Series &t, int n, double ws, double we,
                                                           const QColor &in, const QColor &out)
{
    return cutBySide(n, [&](int k) { return ws <= t[k] && t[k] <= we; }, in, out);
}

void MapCharacteristics::positionMaxima(const Series &t, int n, const Channel &channel, Series *maxima,
                                        Series *rearMax)
{
    constexpr double none = -std::numeric_limits<double>::infinity();
    const int positions = std::max(n - 1, 0);
    maxima->fill(none, positions);
    const bool twoSeries = rearMax && channel.values2;
    if (twoSeries)
        rearMax->fill(none, positions);
    const Series &time = *channel.time;
    const Series &values = *channel.values;
    const int count = std::min(time.size(), values.size());
    const int rearCount = twoSeries ? std::min(count, channel.values2->size()) : 0;
    const double sign = channel.negate ? -1.0 : 1.0;
    int j = 0;
    for (int k = 0; k < positions; ++k) {
        const double limit = t[k + 1];
        double best = none;
        double bestRear = none;
        for (; j < count && time[j] < limit; ++j) {
            const double v = sign * values[j];
            if (v > best)
                best = v;
            if (j < rearCount && (*channel.values2)[j] > bestRear)
                bestRear = (*channel.values2)[j];
        }
        (*maxima)[k] = best;
        if (twoSeries)
            (*rearMax)[k] = bestRear;
    }
}

void MapCharacteristics::seriesRange(const Series &values, int count, double *minimum, double *maximum)
{
    double m = std::numeric_limits<double>::infinity();
    double M = -std::numeric_limits<double>::infinity();
    const int end = std::min(count, values.size());
    for (int i = 0; i < end; ++i) {
        const double v = values[i];
        if (v < m)
            m = v;
        if (v > M)
            M = v;
    }
    if (m > M) { // empty, or nothing but NaNs
        m = 0.0;
        M = 0.0;
    }
    *minimum = m;
    *maximum = M;
}

MapCharacteristics::Pieces MapCharacteristics::cutByColour(const QVector<QRgb> &colours, const QVector<bool> &inside,
                                                           const QColor &start)
{
    Pieces pieces;
    const int positions = std::min(colours.size(), inside.size());
    if (positions == 0)
        return pieces;
    QRgb current = start.rgba();
    bool currentValid = start.isValid();
    bool previous = false;
    int first = -1; // the current path is empty until the first position
    for (int k = 0; k < positions; ++k) {
        // An invalid colour (a brake value that is not a number) is stored as 0 and compares
        // equal to other invalid colours only.
        const QRgb colour = colours[k];
        const bool valid = colour != 0;
        if (inside[k] != previous || colour != current || valid != currentValid) {
            pieces.append({first < 0 ? k : first, k, currentValid ? QColor::fromRgba(current) : QColor()});
            first = k;
            current = colour;
            currentValid = valid;
        } else if (first < 0) {
            first = k;
        }
        previous = inside[k];
    }
    if (first < positions - 1)
        pieces.append({first, positions - 1, currentValid ? QColor::fromRgba(current) : QColor()});
    return pieces;
}

QVariantList MapCharacteristics::bottomOutMarkers(const Series &gpsTime, const Series &latitude,
                                                  const Series &longitude, const Series &suspTime, const Series &fork,
                                                  const Series &shock)
{
    QVariantList markers;
    const int n = std::min({gpsTime.size(), latitude.size(), longitude.size()});
    if (n == 0)
        return markers;
    const QString forkColour = QStringLiteral("#00b57F");
    const QString shockColour = QStringLiteral("white");
    const auto marker = [&](const QString &colour, int g) {
        QVariantMap m;
        m.insert(QStringLiteral("color"), colour);
        m.insert(QStringLiteral("latitude"), latitude[g]);
        m.insert(QStringLiteral("longitude"), longitude[g]);
        markers.append(m);
    };
    // One forward walk over the GPS times; a travel time that goes back (a damaged file)
    // searches again from the start.
    int g = 0;
    double lastTime = -std::numeric_limits<double>::infinity();
    const auto begin = gpsTime.constBegin();
    const auto end = begin + n;
    for (int i = 0; i < suspTime.size(); i += 2) {
        const bool forkOut = i < fork.size() && fork[i] > BottomOutTravel;
        const bool shockOut = i < shock.size() && shock[i] > BottomOutTravel;
        if (!forkOut && !shockOut)
            continue;
        const double time = suspTime[i];
        if (!(time >= lastTime))
            g = int(std::lower_bound(begin, end, time) - begin);
        while (g < n && gpsTime[g] < time)
            ++g;
        lastTime = time;
        const int at = std::min(g, n - 1);
        if (forkOut)
            marker(forkColour, at);
        if (shockOut)
            marker(shockColour, at);
    }
    return markers;
}

namespace {
// Positions judged side by side in parts of this many: each reads a distance of its own
// cache line, so the parts wait for memory together rather than one after the other.
constexpr int CutPart = 8192;
constexpr int CutAhead = 64;
} // namespace

MapCharacteristics::Pieces MapCharacteristics::cutByDistance(const CompTrack &track, int positions, double ws,
                                                             double we, const QColor &in, const QColor &out)
{
    const Series &distance = *track.distance;
    std::vector<char> inside(size_t(std::max(positions, 0)));
    Functions::Jobs jobs;
    for (int from = 0; from < positions; from += CutPart) {
        jobs.emplace_back([&, from] {
            const int to = std::min(positions, from + CutPart);
            for (int i = from; i < to; ++i) {
#if defined(__GNUC__)
                // Asked for well ahead: each distance lies on a cache line (often a page) of its own.
                if (i + CutAhead < to)
                    __builtin_prefetch(distance.constData() + qint64(i + CutAhead) * track.step);
#endif
                const double d = distance[qint64(i) * track.step];
                inside[size_t(i)] = ws <= d && d < we;
            }
        });
    }
    Functions::runJobs(jobs, jobs.size() > 1);
    return cutBySide(positions, [&](int i) { return inside[size_t(i)] != 0; }, in, out);
}

void MapCharacteristics::setTrackTolerance(double degrees)
{
    assignProperty(this, m_trackTolerance, std::isfinite(degrees) && degrees > 0.0 ? degrees : 0.0,
                   &MapCharacteristics::trackToleranceChanged);
}

namespace {

// A span's chord on the piece's plane: from its first position (ax, ay) by (dx, dy).
struct Chord
{
    double xScale, ax, ay, dx, dy, length2;
};

Chord chordOf(const double *lat, const double *lon, double xScale, int first, int last)
{
    const double ax = lon[first] * xScale, ay = lat[first];
    const double dx = lon[last] * xScale - ax, dy = lat[last] - ay;
    return {xScale, ax, ay, dx, dy, dx * dx + dy * dy};
}

// The squared distance of the farthest position found and its index (-1 while none is).
struct Farthest
{
    double d2 = -1.0;
    int at = -1;
};

// Positions [from, to) one at a time, after those that gave `f`: the first position of the
// largest distance to the chord as a segment (so that a span that turns back is kept); a
// distance that is not a number never counts.
Farthest farthestOneByOne(const double *lat, const double *lon, const Chord &c, int from, int to, Farthest f = {})
{
    for (int k = from; k < to; ++k) {
        const double px = lon[k] * c.xScale - c.ax, py = lat[k] - c.ay;
        const double t = c.length2 > 0.0 ? std::clamp((px * c.dx + py * c.dy) / c.length2, 0.0, 1.0) : 0.0;
        const double ex = px - t * c.dx, ey = py - t * c.dy;
        const double d2 = ex * ex + ey * ey;
        if (d2 > f.d2) {
            f.d2 = d2;
            f.at = k;
        }
    }
    return f;
}

Farthest farthestOneByOne(const double *lat, const double *lon, const Chord &c, int from, int to)
{
    return farthestOneByOne(lat, lon, c, from, to, Farthest{});
}

using FarthestSearch = Farthest (*)(const double *lat, const double *lon, const Chord &c, int from, int to);

#if defined(__GNUC__)
// Width positions at once, each lane with the same operations in the same order as one at a
// time (no contraction: the build keeps multiplications and additions apart), so every
// distance has the same bits. Each lane keeps the first of its largest distances; the lanes
// are then joined with the same rule, the lowest index winning a tie.
template<typename Lanes, int Width>
inline __attribute__((always_inline)) Farthest farthestInLanes(const double *lat, const double *lon, const Chord &c,
                                                               int from, int to)
{
    Lanes xScale, ax, ay, dx, dy, length2, zero, one, best, bestAt, index;
    for (int l = 0; l < Width; ++l) {
        xScale[l] = c.xScale;
        ax[l] = c.ax;
        ay[l] = c.ay;
        dx[l] = c.dx;
        dy[l] = c.dy;
        length2[l] = c.length2;
        zero[l] = 0.0;
        one[l] = 1.0;
        best[l] = -1.0;
        bestAt[l] = -1.0;
        index[l] = double(from + l);
    }
    const bool along = c.length2 > 0.0;
    int k = from;
    for (; k + Width <= to; k += Width) {
        Lanes x, y;
        std::memcpy(&x, lon + k, sizeof x);
        std::memcpy(&y, lat + k, sizeof y);
        const Lanes px = x * xScale - ax, py = y - ay;
        Lanes t = zero;
        if (along) {
            // std::clamp(v, 0, 1), a NaN passing through.
            const Lanes v = (px * dx + py * dy) / length2;
            const Lanes low = v < zero ? zero : v;
            t = one < v ? one : low;
        }
        const Lanes ex = px - t * dx, ey = py - t * dy;
        const Lanes d2 = ex * ex + ey * ey;
        const auto farther = d2 > best;
        best = farther ? d2 : best;
        bestAt = farther ? index : bestAt;
        index += double(Width);
    }
    Farthest f;
    for (int l = 0; l < Width; ++l) {
        const int at = int(bestAt[l]);
        if (best[l] > f.d2 || (best[l] == f.d2 && at >= 0 && at < f.at)) {
            f.d2 = best[l];
            f.at = at;
        }
    }
    return farthestOneByOne(lat, lon, c, k, to, f);
}

typedef double Lanes2 __attribute__((vector_size(16)));
Farthest farthestBy2(const double *lat, const double *lon, const Chord &c, int from, int to)
{
    return farthestInLanes<Lanes2, 2>(lat, lon, c, from, to);
}

#if defined(__x86_64__) || defined(__i386__)
#define JOL_HAVE_WIDE_LANES 1
typedef double Lanes4 __attribute__((vector_size(32)));
typedef double Lanes8 __attribute__((vector_size(64)));
__attribute__((target("avx2"))) Farthest farthestBy4(const double *lat, const double *lon, const Chord &c, int from,
                                                     int to)
{
    return farthestInLanes<Lanes4, 4>(lat, lon, c, from, to);
}
__attribute__((target("avx512f"))) Farthest farthestBy8(const double *lat, const double *lon, const Chord &c,
                                                        int from, int to)
{
    return farthestInLanes<Lanes8, 8>(lat, lon, c, from, to);
}
#endif
#endif

// The search of `width` positions at once; null when this processor has no such width.
FarthestSearch farthestSearch(int width)
{
    switch (width) {
    case 1:
        return farthestOneByOne;
#if defined(__GNUC__)
    case 2:
        return farthestBy2;
#endif
#if defined(JOL_HAVE_WIDE_LANES)
    case 4:
        return __builtin_cpu_supports("avx2") ? farthestBy4 : nullptr;
    case 8:
        return __builtin_cpu_supports("avx512f") ? farthestBy8 : nullptr;
#endif
    default:
        return nullptr;
    }
}

FarthestSearch widestFarthestSearch()
{
    static const FarthestSearch widest = [] {
        for (int width : {8, 4, 2})
            if (const FarthestSearch search = farthestSearch(width))
                return search;
        return FarthestSearch(farthestOneByOne);
    }();
    return widest;
}

// One piece's thinning: its positions, plane and tolerance, the search, and whether each of
// its positions is kept (each span marks only its own farthest position).
struct Thinning
{
    const double *lat;
    const double *lon;
    double xScale;
    double limit;
    FarthestSearch search;
    int first;
    char *keep;
};

// Spans whose halves both hold this many positions have them thinned side by side: a half is
// then long enough to pay for a helper's start.
constexpr int ForkSpan = 8192;

// The span [first, last] thinned: its farthest position kept when beyond the limit, and both
// halves looked at again, until no span has one.
void thinSpans(const Thinning &t, int first, int last)
{
    std::vector<std::pair<int, int>> spans{{first, last}};
    while (!spans.empty()) {
        const std::pair<int, int> span = spans.back();
        spans.pop_back();
        const Farthest f = t.search(t.lat, t.lon, chordOf(t.lat, t.lon, t.xScale, span.first, span.second),
                                    span.first + 1, span.second);
        if (!(f.at >= 0 && f.d2 > t.limit))
            continue;
        t.keep[f.at - t.first] = 1;
        if (f.at - span.first >= ForkSpan && span.second - f.at >= ForkSpan) {
            Functions::runJobs({[&t, span, f] { thinSpans(t, span.first, f.at); },
                                [&t, span, f] { thinSpans(t, f.at, span.second); }});
        } else {
            spans.emplace_back(span.first, f.at);
            spans.emplace_back(f.at, span.second);
        }
    }
}

} // namespace

QVector<int> MapCharacteristics::thinningWidths()
{
    QVector<int> widths;
    for (int width : {1, 2, 4, 8})
        if (farthestSearch(width))
            widths.append(width);
    return widths;
}

QVector<int> MapCharacteristics::keptPositions(const Series &latitude, const Series &longitude, int first, int last,
                                               double tolerance, int width)
{
    QVector<int> kept;
    if (last < first)
        return kept;
    // A piece with a position that is not a number reaches the map whole, as it is.
    bool finite = true;
    for (int k = first; k <= last && finite; ++k)
        finite = std::isfinite(latitude[k]) && std::isfinite(longitude[k]);
    if (!(tolerance > 0.0) || last - first < 2 || !finite) {
        kept.reserve(last - first + 1);
        for (int k = first; k <= last; ++k)
            kept.append(k);
        return kept;
    }
    const FarthestSearch search = width > 0 ? farthestSearch(width) : widestFarthestSearch();
    if (!search)
        return kept;
    // Douglas-Peucker on a plane where a degree of longitude counts its length at the piece's
    // first latitude: the farthest position from the chord of a span is kept when it lies
    // beyond the tolerance, and both halves are looked at again.
    constexpr double degree = 3.14159265358979323846 / 180.0;
    const double scale = std::cos(latitude[first] * degree);
    const double xScale = std::isfinite(scale) ? scale : 1.0;
    const double limit = tolerance * tolerance;
    std::vector<char> keep(size_t(last - first + 1), 0);
    keep.front() = 1;
    keep.back() = 1;
    const Thinning thinning{latitude.constData(), longitude.constData(), xScale, limit, search, first, keep.data()};
    thinSpans(thinning, first, last);
    for (int k = first; k <= last; ++k) {
        if (keep[k - first])
            kept.append(k);
    }
    return kept;
}

namespace {
// Positions of a track from which its pieces are thinned side by side.
constexpr qint64 ParallelThinning = 4096;
} // namespace

QVariantList MapCharacteristics::toSegments(const Pieces &pieces, const Series &latitude, const Series &longitude,
                                            double tolerance)
{
    // Each path is one QGeoPath: the map's polylines take it as it is, where a list of
    // coordinate maps would cross into JavaScript and back one position at a time.
    QVariantList segments;
    segments.reserve(pieces.size());
    const QString colorKey = QStringLiteral("color");
    const QString pathKey = QStringLiteral("path");
    // The pieces are thinned side by side: each reads its own positions only.
    QVector<QVector<int>> keptOfPiece(pieces.size());
    Functions::Jobs jobs;
    qint64 positions = 0;
    for (int p = 0; p < pieces.size(); ++p) {
        positions += qMax(0, pieces[p].last - pieces[p].first + 1);
        jobs.emplace_back([&, p] {
            keptOfPiece[p] = keptPositions(latitude, longitude, pieces[p].first, pieces[p].last, tolerance);
        });
    }
    Functions::runJobs(jobs, pieces.size() > 1 && positions >= ParallelThinning);
    for (int p = 0; p < pieces.size(); ++p) {
        const Piece &piece = pieces[p];
        const QVector<int> &kept = keptOfPiece[p];
        QList<QGeoCoordinate> coordinates;
        coordinates.reserve(kept.size());
        for (int k : kept)
            coordinates.append(QGeoCoordinate(latitude[k], longitude[k]));
        QVariantMap segment;
        segment.insert(colorKey, piece.color);
        segment.insert(pathKey, QVariant::fromValue(QGeoPath(coordinates)));
        segments.append(segment);
    }
    return segments;
}

bool MapCharacteristics::shockOnWheel() const
{
    const Run *run = qobject_cast<const Run *>(parent());
    const Leverage *leverage = run ? run->leverage() : nullptr;
    const LeverageDataModel *model = leverage ? leverage->currentModel() : nullptr;
    return model && model->isSet();
}

QVariant MapCharacteristics::track() const
{
    return QVariant::fromValue(m_track);
}

QVariant MapCharacteristics::compTrack() const
{
    return QVariant::fromValue(m_compTrack);
}

bool MapCharacteristics::setTrack(Track *kept, const Track &track, void (MapCharacteristics::*changed)())
{
    // Series that share their storage compare at once; only a new run compares its positions.
    if (*kept == track)
        return false;
    *kept = track;
    Q_EMIT(this->*changed)();
    return true;
}

void MapCharacteristics::setMainTrack(const Track &track)
{
    const bool changed = setTrack(&m_track, track, &MapCharacteristics::trackChanged);
    if (changed || !m_polylinesFollowTrack) {
        m_polylinesFollowTrack = true;
        m_polylinesStale = true;
        m_polylines.clear();
        Q_EMIT polylinesChanged();
    }
}

void MapCharacteristics::updateAccentTrack(const Series &t, const Series &lat, const Series &lon, int n, double ws,
                                           double we, bool withMarkers)
{
    const QColor accent = ColorPalette::instance()->accent();
    const Pieces pieces = cutByWindow(t, n, ws, we, withAlpha(accent, InsideAccentAlpha), withAlpha(accent, OutsideAlpha));
    setMainTrack({lat, lon, pieces});
    QVariantList markers;
    if (withMarkers) {
        const SuspensionData *susp = m_mainData->suspensionData();
        markers = bottomOutMarkers(t, lat, lon, susp->suspTime[0], susp->travelPercent[0], susp->travelPercent[1]);
    }
    setBottomouts(markers);
}

void MapCharacteristics::colourScale(const Channel &channel, bool compressionRange, bool reboundRange, double *lo,
                                     double *hi)
{
    double m = 0.0;
    double M = 0.0;
    seriesRange(*channel.values, channel.time->size(), &m, &M);
    if (compressionRange) {
        *lo = std::max(m, 0.0);
        *hi = std::max(M, 0.0);
    } else if (reboundRange) {
        *lo = std::max(-M, 0.0);
        *hi = std::max(-m, 0.0);
    } else {
        *lo = m;
        *hi = M;
    }
}

void MapCharacteristics::updateData()
{
    if (!m_mainData)
        return;
    const GpsData *gps = m_mainData->gpsData();
    const Series &t = gps->getTime();
    const Series &lat = gps->getLatitude();
    const Series &lon = gps->getLongitude();
    const int n = std::min({t.size(), lat.size(), lon.size()});
    if (n == 0)
        return;

    const CppUiLogic *ui = CppUiLogic::instance();
    int startIndex = 0;
    int endIndex = 0;
    windowIndices(n, ui->selectionFromAxis(), ui->selectionToAxis(), &startIndex, &endIndex);
    const double ws = t[startIndex];
    const double we = t[endIndex];

    Channel channel;
    // The brakes' series as doubles while the colours are found: they are held narrow.
    Series frontBrake;
    Series rearBrake;
    bool brakes = false;
    bool compressionRange = false; // [max(m, 0), max(M, 0)] of the series as read
    bool reboundRange = false;     // [max(-M, 0), max(-m, 0)]
    const SuspensionData *susp = m_mainData->suspensionData();
    switch (m_characteristic) {
    case MapChars::GpsSpeed:
        channel = {&t, &gps->getSpeed(), nullptr, false};
        break;
    case MapChars::SensorSpeed:
        channel = {&m_mainData->speedData()->getSpeedTime(0), &m_mainData->speedData()->getSpeed(0), nullptr, false};
        break;
    case MapChars::IMU:
        channel = {&m_mainData->accelerometerData()->internalAccTime(),
                   &m_mainData->accelerometerData()->internalAccTotal(), nullptr, false};
        break;
    case MapChars::Brakes:
        frontBrake = m_mainData->brakesData()->brakeChart(0).toSeries();
        rearBrake = m_mainData->brakesData()->brakeChart(1).toSeries();
        channel = {&m_mainData->brakesData()->brakeChartTime(0), &frontBrake, &rearBrake, false};
        brakes = true;
        break;
    case MapChars::ForkCompression:
        channel = {&susp->velocityTime[0], &susp->velocity[0], nullptr, false};
        compressionRange = true;
        break;
    case MapChars::ForkRebound:
        channel = {&susp->velocityTime[0], &susp->velocity[0], nullptr, true};
        reboundRange = true;
        break;
    case MapChars::ShockCompression:
    case MapChars::ShockRebound:
        channel = {&susp->velocityTime[0], shockOnWheel() ? &susp->wheelVelocity[1] : &susp->velocity[1], nullptr,
                   m_characteristic == MapChars::ShockRebound};
        compressionRange = !channel.negate;
        reboundRange = channel.negate;
        break;
    default:
        // None, BottomOut, and any value the selector does not offer: the plain track.
        updateAccentTrack(t, lat, lon, n, ws, we, m_characteristic == MapChars::BottomOut);
        return;
    }

    double lo = m_characteristicMin;
    double hi = m_characteristicMax;
    if (!brakes)
        colourScale(channel, compressionRange, reboundRange, &lo, &hi);
    setBottomouts({});

    Series maxima;
    Series rearMaxima;
    positionMaxima(t, n, channel, &maxima, brakes ? &rearMaxima : nullptr);
    const int positions = maxima.size();
    QVector<QRgb> colours(positions);
    QVector<bool> inside(positions);
    for (int k = 0; k < positions; ++k) {
        const double x = t[k + 1];
        inside[k] = ws <= x && x <= we;
        const QColor c = brakes ? brakeColor(maxima[k], rearMaxima[k]) : quartileColor(maxima[k], lo, hi);
        colours[k] = c.isValid() ? withAlpha(c, inside[k] ? InsideColourAlpha : OutsideAlpha).rgba() : 0;
    }
    const Pieces pieces = cutByColour(colours, inside, ColorPalette::instance()->accent());
    setMainTrack({lat, lon, pieces});
    setCharacteristicMin(lo);
    setCharacteristicMax(hi);
}

void MapCharacteristics::updateCompTracks(double comparedLength, const CompTrack &main, const CompTrack &comp)
{
    if (!main.distance || !comp.distance || main.distance->isEmpty() || comp.distance->isEmpty()
        || comparedLength == -1.0)
        return;
    const bool stillDrawn = sameSegments(polylines(), m_compDrawn.polylines)
                            && sameSegments(m_polylinesComp, m_compDrawn.polylinesComp);
    // These segments are thinned to the comparison map's zoom: they no longer follow the pieces.
    m_polylinesFollowTrack = false;
    m_polylines.clear();
    m_polylinesComp.clear();
    const CppUiLogic *ui = CppUiLogic::instance();
    const double ws = ui->selectionFromAxis() * comparedLength;
    const double we = ui->selectionToAxis() * comparedLength;

    // Each run's distances are read at its own decimation step: the two runs may come from
    // firmware generations with different GPS steps.
    const auto positionsOf = [](const CompTrack &track) {
        const qint64 step = std::max(track.step, 1);
        const qint64 byDistance = (track.distance->size() + step - 1) / step;
        return qint64(std::min(track.latitude->size(), track.longitude->size())) < byDistance
                   ? qint64(std::min(track.latitude->size(), track.longitude->size()))
                   : byDistance;
    };
    const int positions = int(std::min(positionsOf(main), positionsOf(comp)));
    CompTrack mainTrack = main;
    CompTrack compTrack = comp;
    mainTrack.step = std::max(main.step, 1);
    compTrack.step = std::max(comp.step, 1);

    const ColorPalette *palette = ColorPalette::instance();
    const QColor mainIn = withAlpha(palette->run1(), 255), mainOut = withAlpha(palette->run1(), OutsideAlpha);
    const QColor compIn = withAlpha(palette->run2(), 255), compOut = withAlpha(palette->run2(), OutsideAlpha);
    // Both runs cut side by side: the distances are read far apart, mostly from memory.
    Pieces mainPieces;
    Pieces compPieces;
    Functions::runJobs({[&] { mainPieces = cutByDistance(mainTrack, positions, ws, we, mainIn, mainOut); },
                        [&] { compPieces = cutByDistance(compTrack, positions, ws, we, compIn, compOut); }});
    setTrack(&m_track, {*main.latitude, *main.longitude, mainPieces}, &MapCharacteristics::trackChanged);
    setTrack(&m_compTrack, {*comp.latitude, *comp.longitude, compPieces}, &MapCharacteristics::compTrackChanged);
    if (stillDrawn && sameCompTracks(mainPieces, compPieces, main, comp)) {
        // The lists emptied above get their equal contents back without a signal.
        m_polylines = m_compDrawn.polylines;
        m_polylinesComp = m_compDrawn.polylinesComp;
        return;
    }
    // Both runs' segments side by side; handed over in the same order as ever.
    QVariantList mainSegments;
    QVariantList compSegments;
    const double tolerance = m_trackTolerance;
    Functions::runJobs({[&] { mainSegments = toSegments(mainPieces, *main.latitude, *main.longitude, tolerance); },
                        [&] { compSegments = toSegments(compPieces, *comp.latitude, *comp.longitude, tolerance); }});
    setPolylines(mainSegments);
    setPolylinesComp(compSegments);
    // Copies share the series' storage; comparing them again costs nothing while the runs stay.
    m_compDrawn = {mainPieces, compPieces, *main.latitude, *main.longitude, *comp.latitude, *comp.longitude,
                   tolerance, m_polylines, m_polylinesComp};
}

bool MapCharacteristics::sameCompTracks(const Pieces &mainPieces, const Pieces &compPieces, const CompTrack &main,
                                        const CompTrack &comp) const
{
    return !m_compDrawn.polylines.isEmpty() && m_compDrawn.tolerance == m_trackTolerance
           && mainPieces == m_compDrawn.mainPieces && compPieces == m_compDrawn.compPieces
           && *main.latitude == m_compDrawn.mainLatitude && *main.longitude == m_compDrawn.mainLongitude
           && *comp.latitude == m_compDrawn.compLatitude && *comp.longitude == m_compDrawn.compLongitude;
}

void MapCharacteristics::updateDataForCompView()
{
    const Run *run = qobject_cast<const Run *>(parent());
    const Comparison *comparison = run ? run->comparison() : nullptr;
    const RunData *comparData = run ? run->comparData() : nullptr;
    if (!m_mainData || !comparison || !comparData)
        return;
    const GpsData *mainGps = m_mainData->gpsData();
    const GpsData *compGps = comparData->gpsData();
    const CompTrack main{&mainGps->getLatitude(), &mainGps->getLongitude(), mainGps->getSampleStep(),
                         &comparison->distanceRun1()};
    const CompTrack comp{&compGps->getLatitude(), &compGps->getLongitude(), compGps->getSampleStep(),
                         &comparison->distanceRun2()};
    updateCompTracks(comparison->distance(), main, comp);
}
