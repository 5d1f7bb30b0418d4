import QtQuick 2.15
import JolTypes 1.0

// One histogram series of a distribution chart: drawn while its view flag (`shown`) is set;
// the flag reaches `visible` once per event-loop turn, so a burst of toggles paints once.
JolChartItem {
    id: series

    property bool shown: true

    penWidth: 2

    Binding on visible {
        value: series.shown
        delayed: true
    }
}
