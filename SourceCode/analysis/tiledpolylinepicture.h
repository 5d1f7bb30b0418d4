#pragma once

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QPointF>
#include <QRect>
#include <QSize>
#include <QVector>

class QPainter;

// Antialiased polylines (solid pen, square caps, bevel joins, one width for all) painted into a
// kept picture in square tiles. A tile draws only the stretches of each polyline that come near
// it, every stretch of one polyline as one path, so overlaps inside a polyline are covered once
// as with one drawing of it; the raster engine accumulates coverage in whole numbers and what a
// tile leaves out lies far beyond its edges, so each tile gets exactly the pixels one painter
// drawing every polyline whole puts there. A tile whose stretches and colours are those of the
// last picture keeps its pixels: a new selection recolours a part of a track and repaints only
// the tiles that part crosses. A repainted tile keeps the outlines its stretches were stroked to:
// a stretch that only changed colour is filled again without stroking it again.
class TiledPolylinePicture
{
public:
    static constexpr int TileSize = 64;

    // Points [first, first + count) of the shared point list, drawn with `color`.
    struct Stroke
    {
        QColor color;
        int first;
        int count;
    };

    // The picture of `size` device pixels holding `strokes` in order over transparency. With
    // `parallel`, changed tiles are painted side by side on the pool.
    const QImage &paint(const QSize &size, const QVector<QPointF> &points, const QVector<Stroke> &strokes, qreal width,
                        bool parallel);
    // Tiles the last paint drew again (the others kept their pixels).
    int repaintedTiles() const { return m_repainted; }
    int tileCount() const { return m_content.size(); }

    // The drawing the picture equals: each stroke as one polyline with `painter`'s pen.
    static void paintDirect(QPainter *painter, const QVector<QPointF> &points, const QVector<Stroke> &strokes,
                            qreal width);

private:
    struct Entry
    {
        int stroke;
        int segment;
    };
    // A stretch of one stroke: its points [first, last].
    struct Stretch
    {
        int stroke;
        int first;
        int last;
    };
    // The outline one stretch strokes to, with the stretch's points (bit for bit) it was made from.
    struct Outline
    {
        quint64 key;
        QVector<QPointF> points;
        QPainterPath path;
    };
    void paintTile(int tile, uchar *pixels, const QVector<QPointF> &points, const QVector<Stroke> &strokes,
                   qreal width);
    // The stretches of each stroke near a tile: the runs of its segments there (`entries`),
    // widened over positions next to equal ones and by a segment, joined where they meet.
    static QVector<Stretch> stretchesOf(const QVector<Entry> &entries, const QVector<QPointF> &points,
                                        const QVector<Stroke> &strokes);
    // What a tile's pixels are drawn from, bit for bit.
    static QVector<quint64> contentOf(const QVector<Stretch> &stretches, const QVector<QPointF> &points,
                                      const QVector<Stroke> &strokes);
    // The tile's stretches filled as their kept or new outlines, into the tile's pixels alone;
    // `kept` becomes the outlines of this drawing.
    void fillOutlines(const QRect &rect, uchar *pixels, const QVector<Stretch> &stretches,
                      const QVector<QPointF> &points, const QVector<Stroke> &strokes, qreal width,
                      QVector<Outline> &kept);
    // The tile's stretches stroked by the painter, on the whole picture clipped to the tile.
    void drawStretches(const QRect &rect, uchar *pixels, const QVector<Stretch> &stretches,
                       const QVector<QPointF> &points, const QVector<Stroke> &strokes, qreal width);

    QImage m_picture;
    qreal m_width = -1.0;
    int m_columns = 0;
    // Per tile: the segments that come near it, in drawing order, and what its pixels were drawn
    // from (colours and the points of its stretches, bit for bit).
    QVector<QVector<Entry>> m_entries;
    QVector<QVector<quint64>> m_content;
    QVector<bool> m_changed;
    // Per tile: the outlines of its last drawing, sorted by key.
    QVector<QVector<Outline>> m_outlines;
    int m_repainted = 0;
};
