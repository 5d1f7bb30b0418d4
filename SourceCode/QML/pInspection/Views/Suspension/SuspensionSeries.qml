import QtQuick 2.15
import JolTypes 1.0

// A series of the suspension chart, over the main run's table model. `shown` is the row's
// check flag with its conditions; the series follows it once the current round of property
// changes has settled, so a switch of travel type and unit repaints once, not per flag.
JolChartItem {
    id: series

    property bool shown: false

    model: Jol.run.mainData.model
    visible: false

    Binding {
        target: series
        property: "visible"
        value: series.shown
        delayed: true
    }
}
