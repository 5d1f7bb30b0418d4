import QtQuick 2.15
import "../ImuDistribution/Base"

// The speed chart enlarged, zoomed by 10 km/h and 1 % steps.
DistWindow {
    xStep: 10
    yStep: 1
    controls: Component { Controls_SpeedDist { showDetails: false } }
    chartComponent: Component { Chart_SpeedDist {} }
}
