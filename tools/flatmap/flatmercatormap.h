#pragma once

#include "core/seriesvector.h"
#include "analysis/maptrackoverlay.h"

#include <QGeoCoordinate>
#include <QPointF>
#include <QQuickItem>
#include <QRectF>

#include <algorithm>
#include <limits>

// A map as the track overlay sees it, for tests and benchmarks: Web Mercator positions scaled
// about a centre, as a map without bearing or tilt places them.
class FlatMercatorMap : public QQuickItem
{
    Q_OBJECT
public:
    QPointF centre;
    double scale = 1.0;
    Q_INVOKABLE QPointF fromCoordinate(const QGeoCoordinate &coordinate, bool clip = true) const
    {
        Q_UNUSED(clip)
        const QPointF m = MapTrackOverlay::mercator(coordinate.latitude(), coordinate.longitude());
        return QPointF((m.x() - centre.x()) * scale + width() / 2, (m.y() - centre.y()) * scale + height() / 2);
    }

    // The Web Mercator rectangle of a track's positions.
    static QRectF mercatorBounds(const SeriesVector &lat, const SeriesVector &lon)
    {
        constexpr double inf = std::numeric_limits<double>::infinity();
        double minX = inf, minY = inf, maxX = -inf, maxY = -inf;
        for (int k = 0; k < std::min(lat.size(), lon.size()); ++k) {
            const QPointF p = MapTrackOverlay::mercator(lat[k], lon[k]);
            minX = std::min(minX, p.x());
            maxX = std::max(maxX, p.x());
            minY = std::min(minY, p.y());
            maxY = std::max(maxY, p.y());
        }
        return QRectF(QPointF(minX, minY), QPointF(maxX, maxY));
    }
};
