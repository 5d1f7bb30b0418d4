import QtQuick 2.15
import JolTypes 1.0
import JolEnums 1.0
import "../../../CustomControls/Advanced"
import "../Interactors"
import "../PositionDistribution"

// The velocity histograms of every suspension, whole run and selection, from -4000 to +4000
// mm/s (further where bars with data lie beyond) times the wheel zoom, with the vertical origin
// and up to four user-set high/low-speed cutoff lines (a cutoff of 0 draws none).
DistHistogramChart {
    id: root

    property int suspTravelType: CppUiLogic.suspTravelType
    property int suspTravelUnit: CppUiLogic.suspTravelUnit
    // Whether this chart runs the hide-zero sequence when the user flips it (the page's chart
    // does; a dialog's copy only repaints).
    property bool runsSequences: true
    property alias interactor: interactor

    function hideZeroSequence() {
        JolSM.configurationName = "hide_zero_velocity"
        JolSM.startConfiguration()
        runModel.updatePositionDistribution(2, UiLogic.vDistHideZeros ? 1 : 0, 2)
        runModel.updatePositionDistributionRange()
        JolSM.endConfiguration()
    }
    function takeCutoffs() {
        for (var i = 0; i < 4; ++i)
            cutoffLines[i].value = parseInt(UiLogic.vDistCutoff[i]) || 0
    }

    objectName: "chartVelocityView"
    viewModel: JolSM.veloDistView
    xColumn: DataFields.VelocityDistribution_xAxis
    yColumns: [DataFields.VelocityDistribution1, DataFields.VelocityDistribution2,
        DataFields.VelocityDistribution3, DataFields.VelocityDistribution4,
        DataFields.VelocityDistribution1_Selection, DataFields.VelocityDistribution2_Selection,
        DataFields.VelocityDistribution3_Selection, DataFields.VelocityDistribution4_Selection]
    colors: [Palette.susp1, Palette.susp2, Palette.susp3, Palette.susp4,
        Palette.comp_susp1, Palette.comp_susp2, Palette.comp_susp3, Palette.comp_susp4]
    flags: [UiLogic.vDistSusp1Checked, UiLogic.vDistSusp2Checked, UiLogic.vDistSusp3Checked,
        UiLogic.vDistSusp4Checked, UiLogic.vDistSusp1SelecChecked, UiLogic.vDistSusp2SelecChecked,
        UiLogic.vDistSusp3SelecChecked, UiLogic.vDistSusp4SelecChecked]
    chartType: UiLogic.vDistChartType
    rangeStart: 0
    showVerticalOrigin: true
    showCutoffs: true
    configurationNames: ["suspension", "travel", "leverage", "hide_zero_velocity"]
    zoomSteps.xStep: 200
    zoomSteps.yStep: 1
    // The x axis stays symmetric: a step moves xMin, and xMax follows.
    zoomSteps.xLimit: chart.xMax

    chart.xMin: -(reachBothWays(4000) * chart.zoomLevel + zoomSteps.xOffset)
    chart.xMax: reachBothWays(4000) * chart.zoomLevel + zoomSteps.xOffset
    chart.ticksCount: UiLogic.vDistMoreGrids ? 9 : 5
    chart.xLabel: qsTr("Rebound speed") + " (mm/s)" + "           "
                  + (suspTravelType === SuspTravelType.Suspension ? qsTr("Suspension") : qsTr("Wheel"))
                  + "           " + qsTr("Compression speed") + " (mm/s)"

    // A copy made later (the dialog's) starts with the cutoffs already applied.
    Component.onCompleted: takeCutoffs()

    JolInteractor {
        id: interactor
        x: root.chart.plotArea.x
        y: root.chart.plotArea.y
        width: root.chart.plotArea.width
        height: root.chart.plotArea.height
        interactionType: JolInteractor.Type.BothAxis
        zoomEnabled: true
        chart: root.chart
        chartItems: root.series
    }

    FunctionTimer {
        id: hideZeroTimer
        onTriggered: {
            if (root.runsSequences)
                root.hideZeroSequence()
        }
    }

    Connections {
        target: UiLogic
        enabled: root.enabled
        function onVDistChartTypeChanged() { root.repaintLater() }
        function onVDistHideZerosChanged() { hideZeroTimer.restart() }
        function onVDistCutoffUpdated() {
            root.takeCutoffs()
            root.repaintLater()
        }
    }
}
