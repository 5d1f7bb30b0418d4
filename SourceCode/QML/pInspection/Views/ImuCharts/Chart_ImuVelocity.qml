import QtQuick 2.15
import JolTypes 1.0
import JolEnums 1.0

// The IMU channels against the suspension velocity of suspensions 1 and 2.
ImuChartBase {
    id: root

    readonly property QtObject stats: Jol.run.mainData.model

    function hundreds(v) {
        return Math.round(v / 100) * 100
    }

    prefix: "v"
    hintText: qsTr("The IMU chart for velocity links the suspension velocity with the data recorded by the IMU.")

    xMinVal: hundreds(Math.min(stats.susp1VelocityMin, stats.susp2VelocityMin, stats.susp3VelocityMin,
                               stats.susp4VelocityMin))
    xMaxVal: hundreds(Math.max(stats.susp1VelocityMax, stats.susp2VelocityMax, stats.susp3VelocityMax,
                               stats.susp4VelocityMax))
    accMin: JolSettings.custom_internalImu_enabled ? JolSettings.internalImu_min : -16
    accMax: JolSettings.custom_internalImu_enabled ? JolSettings.internalImu_max : -accAxis.axisMin
    gyroMin: -250 * chart.zoomLevel
    extMin: -100 * chart.zoomLevel
    blankAxisShown: anyAcc || anyExternal

    tickMultipleOf: 500
    xLabel: (CppUiLogic.suspTravelType === SuspTravelType.Suspension ? qsTr("Susp1/Susp2 velocity")
                                                                          : qsTr("Front/Rear wheel velocity"))
                  + " (mm/s)"
}
