#pragma once

#include "core/seriesvector.h"
#include "analysis/tiledpolylinepicture.h"

#include <QColor>
#include <QPointF>
#include <QPointer>
#include <QPolygonF>
#include <QQuickPaintedItem>
#include <QRectF>
#include <QVariant>
#include <QVariantList>
#include <QVector>

// Paints track segments over a map with QPainter, placed by the map's own projection. The map's
// polylines are geometry that only the OpenGL scene graph draws; the software one (chosen where
// no OpenGL context can be made, and by headless picture taking) would show an empty map
// without this. Lies over the map item it is given, with the same size and position.
class MapTrackOverlay : public QQuickPaintedItem
{
    Q_OBJECT
    // The map whose view places the positions: any item with the map's `fromCoordinate`.
    Q_PROPERTY(QQuickItem *mapItem READ mapItem WRITE setMapItem NOTIFY mapItemChanged)
    // The segments as the map characteristics give them: maps of "path" (a QGeoPath) and "color".
    Q_PROPERTY(QVariantList segments READ segments WRITE setSegments NOTIFY segmentsChanged)
    // Or the track by position, as the map characteristics give it (a MapCharacteristics::Track):
    // its positions are converted once, and placed on screen once per view of the map.
    Q_PROPERTY(QVariant track READ track WRITE setTrack NOTIFY trackChanged)
    Q_PROPERTY(qreal lineWidth READ lineWidth WRITE setLineWidth NOTIFY lineWidthChanged)

public:
    explicit MapTrackOverlay(QQuickItem *parent = nullptr);

    QQuickItem *mapItem() const { return m_map; }
    void setMapItem(QQuickItem *map);
    QVariantList segments() const { return m_segments; }
    void setSegments(const QVariantList &segments);
    QVariant track() const { return m_track; }
    void setTrack(const QVariant &track);
    qreal lineWidth() const { return m_lineWidth; }
    void setLineWidth(qreal width);

    void paint(QPainter *painter) override;

    // Web Mercator position of a coordinate (x east, y south, the world 0..1 on both): the map
    // places it on screen by a translation and a scale (a rotation with a bearing).
    static QPointF mercator(double latitude, double longitude);
    // The parts of a polyline inside `area`, each a polyline of its own.
    static QVector<QPolygonF> clipped(const QPolygonF &line, const QRectF &area);

Q_SIGNALS:
    void mapItemChanged();
    void segmentsChanged();
    void trackChanged();
    void lineWidthChanged();

protected:
    void geometryChanged(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    struct Line
    {
        QPolygonF mercator;
        QColor color;
    };
    // Where the map shows the Mercator positions `corner`, `corner` + (span, 0) and `corner` +
    // (0, span), in this item's coordinates; false while the map cannot tell.
    bool projectReferences(const QPointF &corner, double span, QPointF *atOrigin, QPointF *alongX,
                           QPointF *alongY) const;
    // Places the track's positions on screen for the view given by the references, and picks
    // those the painted line needs, unless that view is the one they were placed for.
    void placePositions(const QPointF &origin, const QPointF &perX, const QPointF &perY);
    // The drawing of a paint: the parts of the track's pieces and of the segments' lines inside
    // `area`, as strokes over one list of points.
    void addTrackStrokes(const QRectF &area);
    void addLineStrokes(const QRectF &area);
    void addStrokes(const QPolygonF &line, const QRectF &area, const QColor &color);
    bool paintsThroughPicture(const QPainter *painter) const;
    template<typename Draw>
    static void forEachPart(const QPolygonF &line, const QRectF &area, QPolygonF *part, Draw draw);

    QPointer<QQuickItem> m_map;
    QVariantList m_segments;
    QVariant m_track;
    qreal m_lineWidth = 5.0;
    QVector<Line> m_lines;
    QPointF m_origin; // the lines' (or the track's) lowest Mercator corner
    double m_span = 0.0;

    // The track by position: its series (to tell a new run), their Mercator positions (NaN
    // where the position has no fix), and the pieces with their colours.
    SeriesVector m_latitude, m_longitude;
    QVector<QPointF> m_mercator;
    QPointF m_trackOrigin;
    double m_trackSpan = 0.0;
    struct Piece
    {
        int first;
        int last;
        QColor color;
    };
    QVector<Piece> m_pieces;
    // The positions on screen for the view they were placed for, and the sorted indices of
    // those kept: each lies half a pixel or more from the one kept before it.
    QVector<QPointF> m_screen;
    QVector<int> m_kept;
    QPointF m_placedOrigin, m_placedX, m_placedY;
    bool m_placed = false;
    // A line on screen and the part of it being cut at the view, kept from paint to paint: an
    // hour's track would otherwise take and give back megabytes at every paint.
    QPolygonF m_line, m_part;
    QVector<QPointF> m_strokePoints;
    QVector<TiledPolylinePicture::Stroke> m_strokes;
    // The drawing kept between paints: a new selection recolours a part of the track, and
    // only the tiles that part crosses are painted again.
    TiledPolylinePicture m_picture;
};
