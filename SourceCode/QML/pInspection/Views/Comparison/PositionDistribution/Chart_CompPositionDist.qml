import QtQuick 2.15
import JolTypes 1.0
import JolEnums 1.0
import "../../PositionDistribution"
import "../../PositionDistribution/DistLabels.js" as Labels

// Both runs' position histograms of the fork and the shock, over 0 to 100 % or to the main
// run's fork travel in mm, or further where bars with data lie beyond; the percentage axis
// reaches the highest bar of the shown series.
DistHistogramChart {
    id: root

    readonly property bool percent: CppUiLogic.suspTravelUnit === SuspTravelUnit.Percent
    readonly property bool wheel: CppUiLogic.suspTravelType === SuspTravelType.Wheel
    readonly property var sections: Jol.run.mainData.notes.notesData.suspWheelSection
    readonly property real computedXMax: percent ? 100
                                                 : Labels.finite(sections && sections.length > 0 && sections[0]
                                                                 ? sections[0].suspTravel : 0)

    objectName: "compPositionHistogram"
    runModel: jolModel
    runModel2: jolModel2
    run2From: 2
    viewModel: JolSM.compView
    xColumn: DataFields.PositionDistribution_xAxis
    yColumns: [DataFields.PositionDistribution1, DataFields.PositionDistribution2,
        DataFields.PositionDistribution1, DataFields.PositionDistribution2]
    colors: [Palette.susp1, Palette.susp2, Palette.comp_susp1, Palette.comp_susp2]
    flags: [UiLogic.r1PDistForkChecked, UiLogic.r1PDistShockChecked, UiLogic.r2PDistForkChecked,
        UiLogic.r2PDistShockChecked]
    chartType: UiLogic.pDistChartType
    configurationNames: ["suspension", "travel", "leverage", "hide_zero_position"]
    zoomSteps.xStep: 5
    zoomSteps.yStep: 0.5

    chart.xMin: 0
    chart.xMax: reachUp(computedXMax) + zoomSteps.xOffset
    chart.xLabel: (wheel ? qsTr("Wheel travel") : qsTr("Suspension travel")) + " " + (percent ? "(%)" : "(mm)")

    Connections {
        target: UiLogic
        enabled: root.enabled
        function onPDistChartTypeChanged() { root.repaintLater() }
    }
    Connections {
        target: jolModel2
        enabled: root.enabled
        function onLayoutChanged() { root.renderJolChart() }
    }
}
