import QtQuick 2.15
import JolTypes 1.0
import JolEnums 1.0
import "../StrokeLength/Common"

// Cumulative shocks of the internal IMU against time: accelerometer axes on the left,
// gyroscope axes on the right.
TimeChart {
    id: root

    readonly property bool anyAcc: UiLogic.incAccXChecked || UiLogic.incAccYChecked || UiLogic.incAccZChecked
    readonly property bool anyGyro: UiLogic.incGyroXChecked || UiLogic.incGyroYChecked || UiLogic.incGyroZChecked
    readonly property real computedAccMax: ceilOfShown(3, [[accX, UiLogic.incAccXChecked], [accY, UiLogic.incAccYChecked],
                                                           [accZ, UiLogic.incAccZChecked]])
    readonly property real computedGyroMax: ceilOfShown(3, [[gyroX, UiLogic.incGyroXChecked], [gyroY, UiLogic.incGyroYChecked],
                                                            [gyroZ, UiLogic.incGyroZChecked]])
    property alias accAxis: accAxis
    property alias gyroAxis: gyroAxis

    function zoomY(sign) {
        if (sign > 0) {
            if (accAxis.axisMax - 2000 > 0 && gyroAxis.axisMax - 0.2 > 0) {
                accAxis.axisMax -= 2000
                gyroAxis.axisMax -= 0.2
            }
        } else if (sign < 0) {
            accAxis.axisMax += 2000
            gyroAxis.axisMax += 0.2
        } else {
            accAxis.axisMax = Qt.binding(function () { return root.computedAccMax })
            gyroAxis.axisMax = Qt.binding(function () { return root.computedGyroMax })
        }
        updateJolChart()
    }

    objectName: "totalImuChart"
    syncFlagName: "incImuSyncSelec"
    series: [accX, accY, accZ, gyroX, gyroY, gyroZ]
    infoText: qsTr("The incremental charts for IMU represent a cumulative sum of all the shocks recorded by the acquisition unit.")

    JolAxis {
        id: accAxis
        label: qsTr("Total accelerometer usage") + " (g)"
        axisUnit: "g"
        axisPosition: JolAxis.AxisLeft
        axisMin: 0
        axisMax: root.computedAccMax
        decimalNumbers: 1
        visible: root.anyAcc
    }
    JolAxis {
        id: gyroAxis
        label: qsTr("Total gyroscope usage") + " (°/s)"
        axisUnit: "°/s"
        axisPosition: JolAxis.AxisRight
        axisMin: 0
        axisMax: root.computedGyroMax
        decimalNumbers: 1
        visible: root.anyGyro
    }

    component ImuSeries: FlagSeries {
        chartType: JolChartItem.LineSeries
        xColumn: DataFields.InternalAccTime
    }

    ImuSeries { id: accX; objectName: "accX"; model: root.sumsModel; axis: accAxis; chartColor: root.colour("internalAccX"); yColumn: DataFields.IncrementalAccX; shown: UiLogic.incAccXChecked }
    ImuSeries { id: accY; objectName: "accY"; model: root.sumsModel; axis: accAxis; chartColor: root.colour("internalAccY"); yColumn: DataFields.IncrementalAccY; shown: UiLogic.incAccYChecked }
    ImuSeries { id: accZ; objectName: "accZ"; model: root.sumsModel; axis: accAxis; chartColor: root.colour("internalAccZ"); yColumn: DataFields.IncrementalAccZ; shown: UiLogic.incAccZChecked }
    ImuSeries { id: gyroX; objectName: "gyroX"; model: root.sumsModel; axis: gyroAxis; chartColor: root.colour("internalGyroX"); yColumn: DataFields.IncrementalGyroX; shown: UiLogic.incGyroXChecked }
    ImuSeries { id: gyroY; objectName: "gyroY"; model: root.sumsModel; axis: gyroAxis; chartColor: root.colour("internalGyroY"); yColumn: DataFields.IncrementalGyroY; shown: UiLogic.incGyroYChecked }
    ImuSeries { id: gyroZ; objectName: "gyroZ"; model: root.sumsModel; axis: gyroAxis; chartColor: root.colour("internalGyroZ"); yColumn: DataFields.IncrementalGyroZ; shown: UiLogic.incGyroZChecked }
}
