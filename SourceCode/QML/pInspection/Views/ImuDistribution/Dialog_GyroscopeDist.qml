import QtQuick 2.15
import "Base"

// The rotation-rate chart enlarged, zoomed by 10 deg/s and 0.2 % steps.
DistWindow {
    xStep: 10
    yStep: 0.2
    controls: Component { ImuDistControls { family: "Gyro"; showDetails: false } }
    chartComponent: Component { Chart_GyroscopeDist {} }
}
