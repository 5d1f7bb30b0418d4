import QtQuick 2.15
import "../../AccelerometerDistribution"

// The external accelerometer chart of both runs enlarged beside the tab's legend, zoomed by the
// single-run window's steps.
Dialog_ExtAccelerometerDist {
    controls: Component { Controls_CompExtAccelerometerDistribution {} }
    chartComponent: Component { Chart_CompExtAccelerometerDist {} }
}
