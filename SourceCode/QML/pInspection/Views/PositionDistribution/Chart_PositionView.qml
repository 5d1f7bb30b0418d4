import QtQuick 2.15
import JolTypes 1.0
import JolEnums 1.0

// The position histograms of every suspension, whole run and selection. Bin 0 is left undrawn.
// The x axis ends at 100 % or, in millimetres, at the rear wheel travel of the run's notes,
// whatever the travel type, or further where bars with data lie beyond (a travel deeper than
// the notes' travel).
DistHistogramChart {
    id: root

    property int suspTravelType: CppUiLogic.suspTravelType
    property int suspTravelUnit: CppUiLogic.suspTravelUnit
    // Whether this chart runs the hide-zero sequence when the user flips it (the page's chart
    // does; a dialog's copy only repaints).
    property bool runsSequences: true

    readonly property bool percent: suspTravelUnit === SuspTravelUnit.Percent
    readonly property real computedXMax: percent ? 100 : rearWheelTravel()

    function rearWheelTravel() {
        var sections = Jol.run.mainData.notes.notesData.suspWheelSection
        return sections && sections.length > 1 ? Number(sections[1].wheelTravel) : 0
    }

    function hideZeroSequence() {
        JolSM.configurationName = "hide_zero_position"
        JolSM.startConfiguration()
        runModel.updatePositionDistribution(UiLogic.pDistHideZeros ? 1 : 0, 2, 2)
        runModel.updatePositionDistributionRange()
        JolSM.endConfiguration()
    }

    objectName: "chartPositionView"
    viewModel: JolSM.posDistView
    xColumn: DataFields.PositionDistribution_xAxis
    yColumns: [DataFields.PositionDistribution1, DataFields.PositionDistribution2,
        DataFields.PositionDistribution3, DataFields.PositionDistribution4,
        DataFields.PositionDistribution1_Selection, DataFields.PositionDistribution2_Selection,
        DataFields.PositionDistribution3_Selection, DataFields.PositionDistribution4_Selection]
    colors: [Palette.susp1, Palette.susp2, Palette.susp3, Palette.susp4,
        Palette.comp_susp1, Palette.comp_susp2, Palette.comp_susp3, Palette.comp_susp4]
    flags: [UiLogic.pDistSusp1Checked, UiLogic.pDistSusp2Checked, UiLogic.pDistSusp3Checked,
        UiLogic.pDistSusp4Checked, UiLogic.pDistSusp1SelecChecked, UiLogic.pDistSusp2SelecChecked,
        UiLogic.pDistSusp3SelecChecked, UiLogic.pDistSusp4SelecChecked]
    chartType: UiLogic.pDistChartType
    rangeStart: 1
    configurationNames: ["suspension", "travel", "leverage", "hide_zero_position"]
    zoomSteps.xStep: 5
    zoomSteps.yStep: 0.5

    chart.xMin: 0
    chart.xMax: reachUp(computedXMax) + zoomSteps.xOffset
    chart.ticksCount: UiLogic.pDistMoreGrids ? 9 : 5
    chart.xLabel: (suspTravelType === SuspTravelType.Suspension ? qsTr("Suspension travel") : qsTr("Wheel travel"))
                  + " " + (percent ? "(%)" : "(mm)")

    Connections {
        target: UiLogic
        enabled: root.enabled
        function onPDistChartTypeChanged() { root.repaintLater() }
        function onPDistHideZerosChanged() {
            if (root.runsSequences)
                root.hideZeroSequence()
        }
    }
}
