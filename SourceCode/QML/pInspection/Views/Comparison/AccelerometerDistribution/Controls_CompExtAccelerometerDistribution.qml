import QtQuick 2.15
import JolTypes 1.0
import "../../ImuDistribution/Base"
import "../ImuDistribution"

// The external accelerometer tab's legend: accelerometers 1 to 3 of each run that the main run
// carries, over the whole run and over the selection; the chart type; the grid and the finer
// bins, which recompute both runs and so need both open.
Column {
    id: controls

    spacing: UiSettings.spacing

    CompSeriesPanel {
        objectName: "compExtAccPanel"
        title: qsTr("Accelerometer")
        runRows: [1, 2].map(function (run) {
            var rows = []
            for (var selection = 0; selection < 2; ++selection) {
                for (var k = 1; k <= 3; ++k) {
                    rows.push({ text: qsTr("Acc") + " " + k + (selection ? " - " + qsTr("Selection") : ""),
                                color: Palette[(run === 2 ? "comp_" : "") + "externalAcc" + k + "_100g"],
                                flag: "compR" + run + "ExtDist" + (selection ? "Selec" : "") + "Acc" + k + "Checked",
                                sensor: "extAcc100g" + k })
                }
            }
            return rows
        })
    }

    DistChartTypePanel {
        typeFlag: "compExtAccDistChartType"
    }

    DistDetailsPanel {
        objectName: "compExtAccDetails"
        gridFlag: "compExtAccDistMoreGrids"
        accuracyFlag: "extAccDistMoreAccuracy"
        accuracyModels: [jolModel, jolModel2]
        accuracyEnabled: jolMainRun.isOpen && jolComparRun.isOpen
    }
}
