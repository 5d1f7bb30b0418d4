import QtQuick 2.15
import JolTypes 1.0
import JolEnums 1.0
import "../../Interactors"
import "../../PositionDistribution"

// Both runs' velocity histograms of the fork and the shock from -4000 to 4000 mm/s (further
// where bars with data lie beyond) times the wheel zoom; the percentage axis reaches the highest
// bar of the shown series.
DistHistogramChart {
    id: root

    readonly property bool wheel: CppUiLogic.suspTravelType === SuspTravelType.Wheel
    property alias interactor: interactor

    objectName: "compVelocityHistogram"
    runModel: jolModel
    runModel2: jolModel2
    run2From: 2
    viewModel: JolSM.compView
    xColumn: DataFields.VelocityDistribution_xAxis
    yColumns: [DataFields.VelocityDistribution1, DataFields.VelocityDistribution2,
        DataFields.VelocityDistribution1, DataFields.VelocityDistribution2]
    colors: [Palette.susp1, Palette.susp2, Palette.comp_susp1, Palette.comp_susp2]
    flags: [UiLogic.r1VDistForkChecked, UiLogic.r1VDistShockChecked, UiLogic.r2VDistForkChecked,
        UiLogic.r2VDistShockChecked]
    chartType: UiLogic.vDistChartType
    configurationNames: ["suspension", "travel", "leverage", "hide_zero_velocity"]
    zoomSteps.xStep: 200
    zoomSteps.yStep: 1

    // Symmetric: a zoom step moves xMin, and xMax follows.
    chart.xMin: -chart.xMax
    chart.xMax: reachBothWays(4000) * chart.zoomLevel + zoomSteps.xOffset
    chart.xLabel: qsTr("Rebound Speed") + " (mm/s)" + "           " + (wheel ? qsTr("Wheel") : qsTr("Suspension"))
                  + "           " + qsTr("Compression Speed") + " (mm/s)"

    JolInteractor {
        id: interactor
        x: root.chart.plotArea.x
        y: root.chart.plotArea.y
        width: root.chart.plotArea.width
        height: root.chart.plotArea.height
        interactionType: JolInteractor.Type.None
        zoomEnabled: true
        chart: root.chart
    }

    Connections {
        target: UiLogic
        enabled: root.enabled
        function onVDistChartTypeChanged() { root.repaintLater() }
    }
    Connections {
        target: jolModel2
        enabled: root.enabled
        function onLayoutChanged() { root.renderJolChart() }
    }
}
