import QtQuick 2.15
import JolTypes 1.0
import "../../BrakesSpeedDistribution"

// The front and rear brake histograms of both runs over their whole runs; the hide-zero cycle
// reaches the comparison run while it is open.
Chart_BrakesDist {
    id: brakesChart

    runModel: jolModel
    secondModel: jolModel2
    secondModelInSequence: jolComparRun.isOpen
    secondColors: [Palette.comp_brake1, Palette.comp_brake2]
    runFlags: [["r1Brake1DistChecked", "r1Brake2DistChecked"], ["r2Brake1DistChecked", "r2Brake2DistChecked"]]
    ticksCount: 5
    hintText: ""
    viewModel: JolSM.compView

    CompLayoutRefresh { owner: brakesChart }
}
