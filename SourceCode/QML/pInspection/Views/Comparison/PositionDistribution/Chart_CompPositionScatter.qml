import QtQuick 2.15
import JolTypes 1.0
import JolEnums 1.0
import "../../PositionDistribution/DistLabels.js" as Labels

// Front against rear travel of both runs, in the current travel type and unit, both axes from
// 0 to 100 % or to the main run's fork travel in mm, with each run's line through the origin.
Chart_CompScatter {
    id: root

    readonly property bool percent: CppUiLogic.suspTravelUnit === SuspTravelUnit.Percent
    readonly property bool wheel: CppUiLogic.suspTravelType === SuspTravelType.Wheel
    readonly property string columnSuffix: (wheel ? "_Wheel" : "") + (percent ? "" : "_mm")
    readonly property string unitText: " " + (percent ? "(%)" : "(mm)")
    readonly property var sections: Jol.run.mainData.notes.notesData.suspWheelSection
    readonly property real travel: percent ? 100 : Labels.finite(sections && sections.length > 0 && sections[0]
                                                                 ? sections[0].suspTravel : 0)

    objectName: "compPositionScatter"
    withFits: true
    xColumn: DataFields["Suspension2" + columnSuffix]
    yColumn: DataFields["Suspension1" + columnSuffix]
    computedXMax: travel
    computedAxisMax: travel
    chart.xLabel: (wheel ? qsTr("Rear wheel travel") : qsTr("Rear suspension travel")) + unitText
    axis.label: (wheel ? qsTr("Front wheel travel") : qsTr("Front suspension travel")) + unitText
}
