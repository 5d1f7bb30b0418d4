import QtQuick 2.15
import Qt.labs.platform 1.1 as Platform
import JolTypes 1.0
import JolEnums 1.0
import "../BrakeModes.js" as BrakeModes

// Front and rear brake as areas. The axis is drawn in the kind of a pressure or torque brake,
// scaled to its window maximum, else as the share 0..1 of a switch or lever; a brake of
// another kind than the axis is drawn on a scale of its own, not drawn, with its own unit. The
// zero commands exist but are not offered: the menu opens empty.
SV_Chart {
    id: root

    readonly property JolChartItem chartItem1: root.chartItem
    readonly property JolChartItem chartItem2: root.secondItem
    readonly property QtObject brakesData: Jol.run.mainData.brakesData
    readonly property var modes: brakesData ? brakesData.brakeModes : []
    readonly property string frontMode: BrakeModes.modeOf(modes, 1)
    readonly property string rearMode: BrakeModes.modeOf(modes, 2)
    readonly property string axisMode: BrakeModes.axisMode(modes, [ChartsVisibMgr.brake1, ChartsVisibMgr.brake2])
    readonly property bool frontOnAxis: BrakeModes.unit(frontMode) === BrakeModes.unit(axisMode)
    readonly property bool rearOnAxis: BrakeModes.unit(rearMode) === BrakeModes.unit(axisMode)
    // The kind of the brake drawn on the scale of its own, if any.
    readonly property string ownMode: !frontOnAxis ? frontMode : !rearOnAxis ? rearMode : ""
    readonly property bool measured: BrakeModes.measured(axisMode)

    function scaleMax(mode, onThisScale) {
        if (!BrakeModes.measured(mode))
            return 1
        return Math.max(onThisScale(true) ? root.chartItem.maxValueInRange : 0,
                        onThisScale(false) ? root.secondItem.maxValueInRange : 0)
    }

    twoSeries: true
    chartType: JolChartItem.AreaSeries
    xColumn: DataFields.BrakeTime
    yColumn: DataFields.Brake1
    seriesColor: Palette.brake1_t
    axisMax: scaleMax(axisMode, function (front) { return front ? root.frontOnAxis : root.rearOnAxis })
    tickCount: 2
    axisUnit: BrakeModes.unit(axisMode)
    contextMenu: brakesMenu
    chartItem.axis: frontOnAxis ? root.axis : root.ownScale
    secondItem.yColumn: DataFields.Brake2
    secondItem.chartColor: Palette.brake2_t
    secondItem.axis: rearOnAxis ? root.axis : root.ownScale
    ownScale.axisMax: scaleMax(ownMode, function (front) { return front ? !root.frontOnAxis : !root.rearOnAxis })
    ownScale.axisUnit: BrakeModes.unit(ownMode)

    // A torque brake's figures follow the travel type; a report page's copy (not enabled) stays out.
    Connections {
        target: CppUiLogic
        enabled: root.enabled && root.visible && (root.frontMode === UiLogic._HALTRIVE || root.rearMode === UiLogic._HALTRIVE)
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
