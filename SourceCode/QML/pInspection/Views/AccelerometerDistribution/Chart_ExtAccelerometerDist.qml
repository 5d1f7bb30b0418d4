import QtQuick 2.15
import JolTypes 1.0
import JolEnums 1.0
import "../ImuDistribution/Base"

// Histograms of the external accelerometers, eight of the 100 g family and eight of the 200 g
// family, each over the whole run and over the selection: 32 series on -100..100 g scaled by
// the wheel zoom. A series shows while its flag is set and its sensor is in the run: the
// histograms of an absent sensor still hold what an earlier run left in them.
DistChart {
    id: extChart

    // The colours of sensors 1 to 8 of each family.
    property var colors100g: [Palette.externalAcc1_100g, Palette.externalAcc2_100g, Palette.externalAcc3_100g,
        Palette.externalAcc4_100g, Palette.externalAcc5_100g, Palette.externalAcc6_100g,
        Palette.externalAcc7_100g, Palette.externalAcc8_100g]
    property var colors200g: [Palette.externalAcc1_200g, Palette.externalAcc2_200g, Palette.externalAcc3_200g,
        Palette.externalAcc4_200g, Palette.externalAcc5_200g, Palette.externalAcc6_200g,
        Palette.externalAcc7_200g, Palette.externalAcc8_200g]

    // Run 2's colours by family. A comparison tab draws two runs, the first `sensorCount`
    // sensors of its families, under flag names of its own: each run's start of the names,
    // and whether the family is part of them.
    property var secondColors: ({})
    property var families: ["100g", "200g"]
    property int sensorCount: 8
    property var runFlagPrefixes: ["extDist"]
    property bool familyInFlag: true

    xLabel: qsTr("Accelerometer usage")
    defaultXMin: -100 * chart.zoomLevel
    symmetricX: true
    ticksCount: UiLogic.extAccDistMoreGrids ? 9 : 5
    chartType: UiLogic.extAccDistChartType
    hideZeroFlag: "extAccDistHideZeros"
    hideZeroName: "hide_zero_accelerometer"
    hideZeroArgument: 6
    viewModel: JolSM.accDistView
    configureNames: ["hide_zero_accelerometer"]
    seriesTable: {
        var rows = []
        var firstColors = { "100g": colors100g, "200g": colors200g }
        for (var run = 0; run < runFlagPrefixes.length; ++run) {
            for (var f = 0; f < families.length; ++f) {
                var g = families[f]
                for (var selection = 0; selection < 2; ++selection) {
                    var prefix = selection ? "Selection" : ""
                    for (var k = 1; k <= sensorCount; ++k) {
                        rows.push({
                            x: DataFields[prefix + "ExternalAcc" + g + "DistributionAxisX"],
                            y: DataFields[prefix + "ExternalAcc" + g + "Distribution" + k],
                            color: (run ? secondColors : firstColors)[g][k - 1],
                            flag: runFlagPrefixes[run] + (selection ? "Selec" : "") + "Acc" + (familyInFlag ? g : "")
                                  + k + "Checked",
                            sensor: "extAcc" + g + k,
                            run: run + 1
                        })
                    }
                }
            }
        }
        return rows
    }
}
