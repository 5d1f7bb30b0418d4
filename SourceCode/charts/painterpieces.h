#pragma once

// The pieces the series painters share (chartpainters.cpp, linepainter.cpp, areapainter.cpp,
// scatterpainter.cpp, barpainter.cpp): the pixel scales of a chart, and an item's kept geometry
// as one painter uses it. Private to the charts library.

#include "charts/chartpainters.h"
#include "charts/jolchartitem.h"

#include <QColor>
#include <QVector>

class JolChart;

namespace chartpaint {

// Pixel x of a data x: (x - x0) * plotWidth / (xMax - xMin). No scale without a finite,
// non-zero x span.
struct XScale
{
    double x0 = 0.0;
    double k = 0.0;
    bool valid = false;
    double operator()(double x) const { return (x - x0) * k; }
};

XScale xScale(const JolChart &chart, double x0);

// Pixel y of a data y on the item's axis: -(y - axisMin) * plotHeight / (axisMax - axisMin).
struct YScale
{
    double min = 0.0;
    double k = 0.0;
    bool valid = false;
    double operator()(double y) const { return -(y - min) * k; }
};

YScale yScale(const JolChart &chart, const JolChartItem *item);

QColor withAlpha(const QColor &colour, double alpha);

// Rows per part of a long area's walk (see AreaPart); shorter areas are walked whole.
constexpr int AreaPartRows = 1 << 16;

// One painter's use of an item's kept geometry: the drawing's numbers, and whether the
// drawing may be kept at all (whole columns in memory, each with its series).
class KeptDrawing
{
public:
    KeptDrawing(const JolChartItem *item, bool whole, const QVector<double> &key)
        : m_kept(item->keptGeometry())
        , m_key(key)
    {
        const ChartColumnSource *source = item->columnSource();
        if (source) {
            m_x = source->columnSeries(item->xColumn());
            m_y = source->columnSeries(item->yColumn());
        }
        m_wanted = whole && !m_x.isNull() && !m_y.isNull();
        m_key << double(item->xColumn()) << double(item->yColumn()) << double(source ? source->rowShift() : 0);
    }
    // The kept geometry of this very drawing, or null.
    const KeptGeometry *found() const { return m_wanted && m_kept.matches(m_x, m_y, m_key) ? &m_kept : nullptr; }
    // The emptied geometry to fill for this drawing, or null when it is not kept.
    KeptGeometry *keep() const
    {
        if (!m_wanted)
            return nullptr;
        m_kept.keep(m_x, m_y, m_key);
        return &m_kept;
    }
    // Keeps nothing of this drawing, and lets go of what an earlier one kept.
    void keepNothing() const { m_kept = KeptGeometry(); }

private:
    KeptGeometry &m_kept;
    QVector<double> m_key;
    SeriesRef m_x;
    SeriesRef m_y;
    bool m_wanted = false;
};

} // namespace chartpaint
