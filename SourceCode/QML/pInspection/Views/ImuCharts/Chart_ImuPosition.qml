import QtQuick 2.15
import JolTypes 1.0
import JolEnums 1.0

// The IMU channels against the suspension travel of suspensions 1 and 2.
ImuChartBase {
    id: root

    readonly property bool percent: CppUiLogic.suspTravelUnit === SuspTravelUnit.Percent
    readonly property bool wheel: CppUiLogic.suspTravelType !== SuspTravelType.Suspension
    readonly property var notesSections: Jol.run.mainData.notes.notesData.suspWheelSection

    function notesTravel(section, wheelTravel) {
        var s = notesSections && notesSections.length > section ? notesSections[section] : null
        if (!s)
            return 0
        return wheelTravel ? s.wheelTravel : s.suspTravel
    }

    prefix: "p"
    // Internal accelerometer and gyroscope, and external accelerometer 1.
    pickableCount: 56
    hintText: qsTr("The IMU chart for position links the suspension travel with the data recorded by the IMU.")

    xMaxVal: percent ? 100 : Math.max(notesTravel(0, false), notesTravel(1, wheel))
    accMin: (JolSettings.custom_internalImu_enabled ? JolSettings.internalImu_min : -16) * chart.zoomLevel
    accMax: JolSettings.custom_internalImu_enabled ? JolSettings.internalImu_max * chart.zoomLevel
                                                   : -accAxis.axisMin
    gyroMin: -250 * chart.zoomLevel
    extMin: (JolSettings.custom_externalAcc1Axis_100g_enabled ? JolSettings.externalAcc1Axis_100g_min : -100)
            * chart.zoomLevel
    extMax: JolSettings.custom_externalAcc1Axis_100g_enabled ? JolSettings.externalAcc1Axis_100g_max * chart.zoomLevel
                                                             : -extAxis.axisMin
    // Keeps the left margin for the origin's labels when no left axis is shown.
    blankAxisShown: !anyAcc && !anyExternal

    xLabel: (CppUiLogic.suspTravelType === SuspTravelType.Suspension ? qsTr("Fork/Shock position")
                                                                          : qsTr("Front/Rear wheel position"))
                  + " " + (percent ? "(%)" : "(mm)")
}
