import QtQuick 2.15
import JolTypes 1.0
import "../../ImuDistribution"

// The internal accelerations of both runs over their whole runs; the hide-zero cycle reaches
// the comparison run while it is open.
Chart_AccelerometerDist {
    runModel: jolModel
    secondModel: jolModel2
    secondModelInSequence: jolComparRun.isOpen
    secondColors: [Palette.comp_internalAccX, Palette.comp_internalAccY, Palette.comp_internalAccZ]
    runFlagPrefixes: ["r1Dist", "r2Dist"]
    selectionSeries: false
    ticksCount: 5
    viewModel: JolSM.compView
    configureNames: ["hide_zero_accelerometer"]
}
