import QtQuick 2.15
import "../ImuDistribution/Base"

// The external accelerometer chart enlarged, zoomed by 2 g and 2 % steps.
DistWindow {
    xStep: 2
    yStep: 2
    controls: Component { Controls_ExtAccelerometerDistribution {} }
    chartComponent: Component { Chart_ExtAccelerometerDist {} }
}
