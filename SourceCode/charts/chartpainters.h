#pragma once

#include <QPen>
#include <QPointF>
#include <QPolygonF>
#include <QVector>

class QPainter;

// Reduces a polyline to at most four points per pixel column (first, lowest, highest and
// last, in the order the curve meets them), which draws the same as every sample. A piece
// that holds a not-a-number point is marked and collects nothing more.
class PixelColumnDecimator
{
public:
    explicit PixelColumnDecimator(QPolygonF *out)
        : m_out(out)
    {
    }
    void add(const QPointF &p);
    void flush();
    bool sawNaN() const { return m_nan; }

private:
    struct Mark
    {
        QPointF point;
        qint64 seq = 0;
    };
    QPolygonF *m_out;
    double m_key = 0.0;
    qint64 m_seq = 0;
    int m_count = 0;
    bool m_nan = false;
    Mark m_first, m_last, m_low, m_high;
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
