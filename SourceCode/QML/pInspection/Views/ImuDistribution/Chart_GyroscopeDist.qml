import QtQuick 2.15
import JolTypes 1.0
import "Base"

// Histograms of the internal IMU's rotation rates, X, Y and Z over the whole run and over the
// selection, on -250..250 deg/s scaled by the wheel zoom.
ImuDistChart {
    family: "Gyro"
    colors: [Palette.internalGyroX, Palette.internalGyroY, Palette.internalGyroZ]
    xLabel: qsTr("Gyroscope usage")
    defaultXMin: -250 * chart.zoomLevel
    ticksCount: UiLogic.gyroDistMoreGrids ? 9 : 5
    chartType: UiLogic.gyroDistChartType
    hideZeroFlag: "distGyroHideZeros"
    hideZeroName: "hide_zero_gyro"
    hideZeroArgument: 4
}
