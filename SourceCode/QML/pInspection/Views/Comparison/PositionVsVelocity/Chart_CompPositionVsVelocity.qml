import QtQuick 2.15
import JolTypes 1.0
import JolEnums 1.0
import "../../PositionVsVelocity"

// Velocity against position of both runs' fork and shock, in the series matching the travel
// type and unit; a click shows the time of the nearest shown sample.
Chart_PositionVsVelocity {
    readonly property bool wheel: suspTravelType === SuspTravelType.Wheel

    objectName: "compPositionVsVelocity"
    runModel: jolModel
    runModel2: jolModel2
    viewModel: JolSM.compView
    seriesColors: [Palette.susp1_t, Palette.susp2_t]
    seriesColors2: [Palette.comp_susp1_t, Palette.comp_susp2_t]
    flagPrefixes: ["r1PosVelo", "r2PosVelo"]
    userAxisAllowed: false
    shiftAllowed: false
    showOrigin: false
    xLabelText: (wheel ? qsTr("Wheels position") : qsTr("Suspension position")) + " "
                + (suspTravelUnit === SuspTravelUnit.Percent ? "%" : "(mm)")
    yLabelText: (wheel ? qsTr("Wheels speed") : qsTr("Suspension speed")) + " (mm/s)"
}
