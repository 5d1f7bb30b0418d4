/*
 * Turns painting into data: a painter opened on RecordingDevice sends its calls to the
 * RecordingEngine inside it, which appends one Recorded per primitive instead of producing pixels.
 * State changes arrive separately through updateState, and each later call is stored with the
 * state known at that moment. Records keep the drawing order and pile up over several painters,
 * since begin() does not clear them. Tests read them from the device as the whole list, by kind,
 * or as texts.
 */
#pragma once

// A paint device that records what is drawn on it, in device coordinates, with the pen and
// brush of each call: the chart tests read tick texts, grid lines and series geometry here.

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPolygonF>
#include <QTextItem>
#include <QTransform>
#include <QVector>

#include <cstring>

// points stays empty for Text, which fills text and textRect instead; the other kinds leave those
// two unset.
struct Recorded
{
    enum Kind { Line, Polyline, Polygon, Points, Rect, Ellipse, Text, Image };
    Kind kind;
    QPolygonF points; // device coordinates; a rectangle as its four corners
    QString text;
    QPen pen;
    QBrush brush;
    double opacity = 1.0;
    QRectF textRect; // Text: the advance box at the baseline
};

// Whether two recordings hold the same kinds of drawing with the same points, bit for bit.
inline bool sameGeometry(const QVector<Recorded> &a, const QVector<Recorded> &b)
{
    if (a.size() != b.size())
        return false;
    // Pens, brushes and texts are not compared. Sizes are checked before memcmp so that it reads
    // within both arrays, and empty polygons skip it because their data pointer may be null. Bit
    // for bit also means that 0.0 and -0.0 differ.
    for (int k = 0; k < a.size(); ++k) {
        const QPolygonF &p = a[k].points;
        const QPolygonF &q = b[k].points;
        if (a[k].kind != b[k].kind || p.size() != q.size()
            || (!p.isEmpty() && std::memcmp(p.constData(), q.constData(), sizeof(QPointF) * size_t(p.size())) != 0))
            return false;
    }
    return true;
}

class RecordingEngine : public QPaintEngine
{
public:
    // Claiming all features keeps QPainter from emulating them, so points arrive untransformed and
    // the engine has to map them itself.
    RecordingEngine()
        : QPaintEngine(QPaintEngine::AllFeatures)
    {
    }
    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }
    // Only values whose dirty flag is set are taken over; the others keep what an earlier call
    // stored.
    void updateState(const QPaintEngineState &state) override
    {
        if (state.state() & DirtyTransform)
            m_transform = state.transform();
        if (state.state() & DirtyPen)
            m_pen = state.pen();
        if (state.state() & DirtyBrush)
            m_brush = state.brush();
        if (state.state() & DirtyOpacity)
            m_opacity = state.opacity();
    }
    void drawLines(const QLineF *lines, int count) override
    {
        for (int i = 0; i < count; ++i)
            add(Recorded::Line, QPolygonF() << lines[i].p1() << lines[i].p2());
    }
    void drawPolygon(const QPointF *points, int count, PolygonDrawMode mode) override
    {
        QPolygonF polygon;
        for (int i = 0; i < count; ++i)
            polygon << points[i];
        // Only PolylineMode is an open line; the other modes differ in how they fill and are all
        // recorded as Polygon.
        add(mode == PolylineMode ? Recorded::Polyline : Recorded::Polygon, polygon);
    }
    void drawPoints(const QPointF *points, int count) override
    {
        QPolygonF polygon;
        for (int i = 0; i < count; ++i)
            polygon << points[i];
        add(Recorded::Points, polygon);
    }
    void drawRects(const QRectF *rects, int count) override
    {
        // QPolygonF(rect) is closed, so the record has five points, the top-left corner repeated
        // at the end.
        for (int i = 0; i < count; ++i)
            add(Recorded::Rect, QPolygonF(rects[i]));
    }
    void drawEllipse(const QRectF &rect) override { add(Recorded::Ellipse, QPolygonF(rect)); }
    void drawTextItem(const QPointF &p, const QTextItem &item) override
    {
        Recorded r;
        r.kind = Recorded::Text;
        r.text = item.text();
        r.pen = m_pen;
        r.opacity = m_opacity;
        // p lies on the baseline, so the box starts one ascent above it: p = (10, 50) with ascent
        // 9, descent 3 and width 40 gives x 10, y 41, 40 wide and 12 high. Under a rotation
        // mapRect returns the upright bounding box.
        r.textRect = m_transform.mapRect(QRectF(p.x(), p.y() - item.ascent(), item.width(),
                                                item.ascent() + item.descent()));
        records.append(r);
    }
    void drawPixmap(const QRectF &r, const QPixmap &, const QRectF &) override { add(Recorded::Image, QPolygonF(r)); }
    void drawImage(const QRectF &r, const QImage &, const QRectF &, Qt::ImageConversionFlags) override
    {
        add(Recorded::Image, QPolygonF(r));
    }

    QVector<Recorded> records;

private:
    void add(Recorded::Kind kind, const QPolygonF &points)
    {
        Recorded r;
        r.kind = kind;
        r.points = m_transform.map(points);
        r.pen = m_pen;
        r.brush = m_brush;
        r.opacity = m_opacity;
        records.append(r);
    }
    QTransform m_transform;
    QPen m_pen;
    QBrush m_brush;
    double m_opacity = 1.0;
};

class RecordingDevice : public QPaintDevice
{
public:
    RecordingDevice(int width, int height)
        : m_width(width)
        , m_height(height)
    {
    }
    QPaintEngine *paintEngine() const override { return &m_engine; }
    QVector<Recorded> &records() { return m_engine.records; }
    QVector<Recorded> of(Recorded::Kind kind) const
    {
        QVector<Recorded> out;
        for (const Recorded &r : m_engine.records)
            if (r.kind == kind)
                out.append(r);
        return out;
    }
    QStringList texts() const
    {
        QStringList out;
        for (const Recorded &r : of(Recorded::Text))
            out.append(r.text);
        return out;
    }

protected:
    // The sizes in mm match the 96 dpi reported below: 960 pixels are 10 inches or 254 mm.
    // Multiplying first matters, as 254 / 960 alone is 0 in integers.
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return m_width;
        case PdmHeight:
            return m_height;
        case PdmWidthMM:
            return m_width * 254 / 960;
        case PdmHeightMM:
            return m_height * 254 / 960;
        case PdmNumColors:
            return 0xffffff;
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(QPaintDevice::devicePixelRatioFScale());
        }
        return 0;
    }

private:
    int m_width;
    int m_height;
    // Mutable because paintEngine() is const but must hand out a pointer through which the painter
    // changes the engine.
    mutable RecordingEngine m_engine;
};
