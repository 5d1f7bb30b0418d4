import QtQuick 2.15
import JolTypes 1.0
import JolEnums 1.0
import "../ImuDistribution/Base"

// Histograms of the front and rear brake over the whole run and over the selection: bar
// pressures on 0..100 for pressure brakes, else the share of use on 0..1.
DistChart {
    id: brakesChart

    readonly property bool pressureBrakes: CppUiLogic.brakesType === UiLogic._PRESSURE
    // Front, rear, front selection, rear selection.
    property var colors: [Palette.brake1, Palette.brake2, Palette.selecFBrake, Palette.selecRBrake]

    xLabel: pressureBrakes ? qsTr("Brakes pressure") + " (bar)" : qsTr("Brakes usage")
    defaultXMin: 0
    defaultXMax: pressureBrakes ? 100 : 1
    ticksCount: UiLogic.brakeDistMoreGrids ? 9 : 5
    chartType: UiLogic.brakeDistChartType
    hideZeroFlag: "distBrakeHideZeros"
    hideZeroName: "hide_zero_brakes"
    hideZeroArgument: 2
    viewModel: JolSM.brakesSpeedDistView
    configureNames: ["hide_zero_brakes"]
    hintText: qsTr("The brakes distribution shows how much the rider is using the brakes.")
    seriesTable: [
        { x: DataFields.BrakesDistribution_xAxis, y: DataFields.BrakesDistribution1, color: colors[0],
          flag: "distFBrakeChecked" },
        { x: DataFields.BrakesDistribution_xAxis, y: DataFields.BrakesDistribution2, color: colors[1],
          flag: "distRBrakeChecked" },
        { x: DataFields.BrakesDistribution_xAxis_Selection, y: DataFields.BrakesDistribution1_Selection,
          color: colors[2], flag: "distSelecFBrakeChecked" },
        { x: DataFields.BrakesDistribution_xAxis_Selection, y: DataFields.BrakesDistribution2_Selection,
          color: colors[3], flag: "distSelecRBrakeChecked" }
    ]
}
