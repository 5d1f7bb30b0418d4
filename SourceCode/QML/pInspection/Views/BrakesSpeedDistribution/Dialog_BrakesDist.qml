import QtQuick 2.15
import "../ImuDistribution/Base"

// The brake chart enlarged, zoomed by 0.1 on x and 0.2 % steps on y.
DistWindow {
    xStep: 0.1
    yStep: 0.2
    controls: Component { Controls_BrakesDist { showDetails: false } }
    chartComponent: Component { Chart_BrakesDist {} }
}
