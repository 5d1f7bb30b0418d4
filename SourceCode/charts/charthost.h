#pragma once

// What an axis or a series of a chart asks of the chart that holds it (its parent item).
// JolChart implements it, so that its axes and series need nothing else of the chart.
class ChartHost
{
public:
    // An axis was shown or hidden: the chart is laid out again when it is dirty already.
    virtual void axisShownOrHidden() = 0;
    // A series was shown or hidden: the chart repaints without recomputing statistics.
    virtual void seriesShownOrHidden() = 0;

protected:
    ~ChartHost() = default;
};
