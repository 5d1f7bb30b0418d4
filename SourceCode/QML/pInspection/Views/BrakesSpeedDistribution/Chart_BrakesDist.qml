import QtQuick 2.15
import JolTypes 1.0
import JolEnums 1.0
import "../ImuDistribution/Base"

// Histograms of the front and rear brake over the whole run and over the selection: bar
// pressures on 0..100 for pressure brakes, else the share of use on 0..1. A comparison tab
// draws two runs' whole-run histograms instead, run 2 from the second model.
DistChart {
    id: brakesChart

    // The bins are laid out by the header's sampling mode: the axis is in bar when they count bar.
    readonly property bool pressureBrakes: Jol.run.mainData.header.headerData.samplingMode === UiLogic._PRESSURE
    // Front, rear, front selection, rear selection; run 2's front and rear.
    property var colors: [Palette.brake1, Palette.brake2, Palette.selecFBrake, Palette.selecRBrake]
    property var secondColors: []
    // Each run's flags in the order of the colours.
    property var runFlags: [["distFBrakeChecked", "distRBrakeChecked", "distSelecFBrakeChecked", "distSelecRBrakeChecked"]]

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
    seriesTable: {
        var columns = [[DataFields.BrakesDistribution_xAxis, DataFields.BrakesDistribution1],
                       [DataFields.BrakesDistribution_xAxis, DataFields.BrakesDistribution2],
                       [DataFields.BrakesDistribution_xAxis_Selection, DataFields.BrakesDistribution1_Selection],
                       [DataFields.BrakesDistribution_xAxis_Selection, DataFields.BrakesDistribution2_Selection]]
        var rows = []
        for (var run = 0; run < runFlags.length; ++run) {
            for (var k = 0; k < runFlags[run].length; ++k)
                rows.push({ x: columns[k][0], y: columns[k][1], color: (run ? secondColors : colors)[k],
                            flag: runFlags[run][k], run: run + 1 })
        }
        return rows
    }
}
