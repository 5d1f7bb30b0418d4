import QtQuick 2.15
import JolTypes 1.0
import "Base"

// Histograms of the internal IMU's accelerations, X, Y and Z over the whole run and over the
// selection, on -16..16 g scaled by the wheel zoom.
ImuDistChart {
    family: "Acc"
    colors: [Palette.internalAccX, Palette.internalAccY, Palette.internalAccZ]
    xLabel: qsTr("Accelerometer usage")
    defaultXMin: -16 * chart.zoomLevel
    ticksCount: UiLogic.accDistMoreGrids ? 9 : 5
    chartType: UiLogic.accDistChartType
    hideZeroFlag: "distAccHideZeros"
    hideZeroName: "hide_zero_accelerometer"
    hideZeroArgument: 3
}
