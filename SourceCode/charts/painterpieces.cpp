/*
 * Turns a chart's data ranges and plot size into the factors the painters multiply data by. Both
 * scale builders divide first and judge the result afterwards, so an unusable range comes back as
 * a scale with valid false.
 */
#include "charts/painterpieces.h"

#include "charts/jolaxis.h"
#include "charts/jolchart.h"

#include <cmath>

namespace chartpaint {

XScale xScale(const JolChart &chart, double x0)
{
    XScale scale;
    const double span = chart.xMax() - chart.xMin();
    scale.x0 = x0;
    scale.k = chart.plotWidth() / span;
    // A plot 500 wide over x 0 to 10 gives k 50. An xMax below xMin passes too, with a negative k.
    scale.valid = std::isfinite(span) && span != 0.0 && std::isfinite(scale.k) && std::isfinite(x0);
    return scale;
}

YScale yScale(const JolChart &chart, const JolChartItem *item)
{
    YScale scale;
    const JolAxis *axis = item->axis();
    if (!axis)
        return scale;
    // A flat series is drawn on the span its axis shows around it.
    const double span = axis->shownMax() - axis->shownMin();
    scale.min = axis->shownMin();
    scale.k = chart.plotHeight() / span;
    scale.valid = std::isfinite(span) && span != 0.0 && std::isfinite(scale.k) && std::isfinite(scale.min);
    return scale;
}

QColor withAlpha(const QColor &colour, double alpha)
{
    QColor out(colour);
    out.setAlphaF(alpha);
    return out;
}

} // namespace chartpaint
