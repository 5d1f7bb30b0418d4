import QtQuick 2.15
import JolTypes 1.0
import JolEnums 1.0
import "../PositionDistribution"

// The front and rear pressure histograms, whole run and selection, on a 0 to 10 bar axis.
DistHistogramChart {
    id: root

    objectName: "chartPressureDistributionView"
    viewModel: JolSM.pressDistView
    xColumn: DataFields.PressureDistribution_xAxis
    yColumns: [DataFields.PressureDistribution1, DataFields.PressureDistribution2,
        DataFields.PressureDistribution1_Selection, DataFields.PressureDistribution2_Selection]
    colors: [Palette.gpsSpeed, Palette.speedSensor1, Palette.comp_gpsSpeed, Palette.comp_speedSensor1]
    flags: [UiLogic.pressureDist1Checked, UiLogic.pressureDist2Checked,
        UiLogic.pressureDist1SelecChecked, UiLogic.pressureDist2SelecChecked]
    chartType: UiLogic.pressureDistChartType
    configurationNames: ["suspension", "travel", "leverage", "hide_zero_position"]

    chart.xMin: 0
    chart.xMax: 10
    // A tick on every whole bar: labels without decimals must not round 2.5 bar to "3".
    chart.ticksCount: 11
    chart.xLabel: qsTr("bar")

    Connections {
        target: UiLogic
        enabled: root.enabled
        function onPressureDistChartTypeChanged() { root.repaintLater() }
    }
}
