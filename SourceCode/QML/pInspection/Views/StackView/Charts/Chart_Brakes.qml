import QtQuick 2.15
import Qt.labs.platform 1.1 as Platform
import JolTypes 1.0
import JolEnums 1.0

// Front and rear brake as areas. Pressure and torque brakes scale to the window's larger
// maximum, the others to 1. The zero commands exist but are not offered: the menu opens empty.
SV_Chart {
    id: root

    readonly property JolChartItem chartItem1: root.chartItem
    readonly property JolChartItem chartItem2: root.secondItem
    readonly property string brakesType: CppUiLogic.brakesType
    readonly property bool measured: brakesType === UiLogic._PRESSURE || brakesType === UiLogic._HALTRIVE
    readonly property QtObject brakesData: Jol.run.mainData.brakesData

    twoSeries: true
    chartType: JolChartItem.AreaSeries
    xColumn: DataFields.BrakeTime
    yColumn: DataFields.Brake1
    seriesColor: Palette.brake1_t
    axisMax: measured ? Math.max(root.chartItem.maxValueInRange, root.secondItem.maxValueInRange) : 1
    tickCount: 2
    axisUnit: brakesType === UiLogic._HALTRIVE ? " Nm" : brakesType === UiLogic._PRESSURE ? " bar" : ""
    contextMenu: brakesMenu
    secondItem.yColumn: DataFields.Brake2
    secondItem.chartColor: Palette.brake2_t

    // A torque brake's figures follow the travel type; a report page's copy (not enabled) stays out.
    Connections {
        target: CppUiLogic
        enabled: root.enabled && root.visible && root.brakesType === UiLogic._HALTRIVE
        function onSuspTravelTypeChanged() { SelecMgr.updateModelsRanges(false) }
    }

    Platform.Menu {
        id: brakesMenu

        SV_ZeroMenuItem {
            visible: false
            applied: root.brakesData.manualFBrakeMin > 0
            applyText: qsTr("Apply Front Brake Zero")
            resetText: qsTr("Reset Front Brake Zero")
            onZeroCommand: root.brakesData.setFBrakeFromRelativeX(reset ? -1 : UiLogic.relativeVal)
        }
        SV_ZeroMenuItem {
            visible: false
            applied: root.brakesData.manualRBrakeMin > 0
            applyText: qsTr("Apply Rear Brake Zero")
            resetText: qsTr("Reset Rear Brake Zero")
            onZeroCommand: root.brakesData.setRBrakeFromRelativeX(reset ? -1 : UiLogic.relativeVal)
        }
    }
}
