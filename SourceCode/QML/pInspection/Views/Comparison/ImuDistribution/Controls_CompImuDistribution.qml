import QtQuick 2.15
import JolTypes 1.0
import "../../ImuDistribution/Base"

// The IMU tab's legend: per family ("Acc", "Gyro") a panel with X, Y and Z of each run; an
// enlarged window shows its own family's panel and chart type.
Column {
    id: controls

    property var families: ["Acc", "Gyro"]
    property bool showChartType: false

    spacing: UiSettings.spacing

    Repeater {
        model: controls.families

        CompSeriesPanel {
            readonly property string family: modelData

            objectName: "comp" + family + "DistPanel"
            title: family === "Acc" ? qsTr("Accelerometer") : qsTr("Gyroscope")
            runRows: [1, 2].map(function (run) {
                return ["X", "Y", "Z"].map(function (a) {
                    return { text: a, color: Palette[(run === 2 ? "comp_" : "") + "internal" + family + a],
                             flag: "r" + run + "Dist" + family + a + "Checked" }
                })
            })
        }
    }

    Repeater {
        model: controls.showChartType ? controls.families : []

        DistChartTypePanel {
            typeFlag: (modelData === "Acc" ? "acc" : "gyro") + "DistChartType"
        }
    }
}
