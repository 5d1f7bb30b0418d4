import QtQuick 2.15
import "Base"

// The acceleration chart enlarged, zoomed by 2 g and 2 % steps.
DistWindow {
    xStep: 2
    yStep: 2
    controls: Component { ImuDistControls { family: "Acc"; showDetails: false } }
    chartComponent: Component { Chart_AccelerometerDist {} }
}
