import QtQuick 2.15
import JolTypes 1.0
import JolEnums 1.0
import "../PositionDistribution"
import "../../PositionDistribution/DistLabels.js" as Labels

// Fork against shock velocity of both runs with the origin cross: x to the next 1000 mm/s
// above the larger rear compression maximum of the two runs, y to the larger fork compression
// maximum, both symmetric and times the wheel zoom.
Chart_CompScatter {
    id: root

    readonly property bool wheel: CppUiLogic.suspTravelType === SuspTravelType.Wheel
    readonly property real rearMax: Math.max(Labels.finite(jolModel.susp2CompressionMax),
                                             Labels.finite(jolModel2.susp2CompressionMax))
    readonly property real frontMax: Math.max(Labels.finite(jolModel.susp1CompressionMax),
                                              Labels.finite(jolModel2.susp1CompressionMax))

    function speedLabel(name) {
        return "<--- " + qsTr("Rebound") + "           " + name + " (mm/s)" + "           " + qsTr("Compression") + " --->"
    }

    objectName: "compVelocityScatter"
    suspensionFlags: [["r1VDistForkChecked", "r1VDistShockChecked"], ["r2VDistForkChecked", "r2VDistShockChecked"]]
    brakeFlags: [["r1VDistFBrakeChecked", "r1VDistRBrakeChecked"], ["r2VDistFBrakeChecked", "r2VDistRBrakeChecked"]]
    withOrigin: true
    xColumn: wheel ? DataFields.SuspensionVelocity2_Wheel : DataFields.SuspensionVelocity2
    yColumn: wheel ? DataFields.SuspensionVelocity1_Wheel : DataFields.SuspensionVelocity1
    symmetricX: true
    symmetricY: true
    computedXMax: Math.trunc(1 + rearMax / 1000) * 1000 * chart.zoomLevel
    computedAxisMax: frontMax * chart.zoomLevel
    chart.xLabel: speedLabel(wheel ? qsTr("Rear wheel Speed") : qsTr("Shock Speed"))
    axis.label: speedLabel(wheel ? qsTr("Front wheel Speed") : qsTr("Fork Speed"))
    axis.tickStyle: JolAxis.TickStepStyle
    axis.tickCount: 1000
    axis.bottomStartForTicks: Math.trunc(axis.axisMin / 1000) * 1000
}
