import QtQuick 2.15
import JolTypes 1.0
import "Base"

// The control column of the acceleration ("Acc") or the rotation-rate ("Gyro") chart: its
// series, its chart type and, on the page, its details.
Column {
    id: controls

    property string family: "Acc"
    property bool showDetails: true
    // The colours of X, Y and Z.
    property var colors: family === "Acc"
                         ? [Palette.internalAccX, Palette.internalAccY, Palette.internalAccZ]
                         : [Palette.internalGyroX, Palette.internalGyroY, Palette.internalGyroZ]
    readonly property string flagPrefix: family === "Acc" ? "acc" : "gyro"

    spacing: UiSettings.spacing

    DistSeriesPanel {
        readonly property var axes: ["X", "Y", "Z"]

        title: controls.family === "Acc" ? qsTr("Accelerometer") : qsTr("Gyroscope")
        buttons: axes.map(function (a, i) {
            return { text: a, color: controls.colors[i], flag: "dist" + controls.family + a + "Checked" }
        })
        selectionButtons: axes.map(function (a, i) {
            return { text: a + " - " + qsTr("Selection"), color: controls.colors[i],
                     flag: "distSelec" + controls.family + a + "Checked" }
        })
    }

    DistChartTypePanel {
        typeFlag: controls.flagPrefix + "DistChartType"
    }

    DistDetailsPanel {
        visible: controls.showDetails
        gridFlag: controls.flagPrefix + "DistMoreGrids"
        accuracyFlag: controls.flagPrefix + "DistMoreAccuracy"
    }
}
