import QtQuick 2.15
import JolTypes 1.0
import "../../BrakesSpeedDistribution"

// The wheel sensor 1 and GPS speed histograms of both runs, the value axis over their highest
// bar.
Chart_SpeedDist {
    id: speedChart

    runModel: jolModel
    secondModel: jolModel2
    secondColors: [Palette.comp_speedSensor1, Palette.comp_speedSensor2, Palette.comp_gpsSpeed]
    runFlags: [["r1SDistSensorSpeedChecked", "", "r1SDistGpsSpeedChecked"],
               ["r2SDistSensorSpeedChecked", "", "r2SDistGpsSpeedChecked"]]
    ticksCount: 5
    hintText: ""
    viewModel: JolSM.compView

    CompLayoutRefresh { owner: speedChart }
}
