import QtQuick 2.15
import JolTypes 1.0
import "../../AccelerometerDistribution"

// External accelerometers 1 to 3 of the 100 g family for both runs, over the whole run and the
// selection, on -16..16 g scaled by the wheel zoom. Its hide-zero cycle always reaches both
// models, with or without a comparison run.
Chart_ExtAccelerometerDist {
    runModel: jolModel
    secondModel: jolModel2
    secondColors: ({ "100g": [Palette.comp_externalAcc1_100g, Palette.comp_externalAcc2_100g,
                              Palette.comp_externalAcc3_100g] })
    families: ["100g"]
    sensorCount: 3
    runFlagPrefixes: ["compR1ExtDist", "compR2ExtDist"]
    familyInFlag: false
    defaultXMin: -16 * chart.zoomLevel
    ticksCount: UiLogic.compExtAccDistMoreGrids ? 9 : 5
    chartType: UiLogic.compExtAccDistChartType
    hideZeroFlag: "compExtAccDistHideZeros"
    viewModel: JolSM.compView
    configureNames: ["suspension", "travel", "leverage", "hide_zero_accelerometer"]
}
