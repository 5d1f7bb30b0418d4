import QtQuick 2.15
import JolTypes 1.0
import "../ImuDistribution/Base"

// The control column of the external accelerometer chart: a panel per family, shown when the
// run has a sensor of it, with a button per sensor the run has (whole run, then selection);
// the chart type; the grid and the resolution of both families.
Column {
    id: controls

    spacing: UiSettings.spacing

    Repeater {
        model: [{ name: "100g", title: qsTr("Acc. 100g") }, { name: "200g", title: qsTr("Acc. 200g") }]

        DistSeriesPanel {
            id: familyPanel

            readonly property string family: modelData.name
            readonly property var sensors: [1, 2, 3, 4, 5, 6, 7, 8]
            readonly property bool anySensor: sensors.some(function (k) {
                return ChartsVisibMgr["extAcc" + familyPanel.family + k] === true
            })

            function sensorButtons(selection) {
                return sensors.map(function (k) {
                    return { text: qsTr("Acc") + " " + k + (selection ? " - " + qsTr("Selection") : ""),
                             color: Palette["externalAcc" + k + "_" + family],
                             flag: "extDist" + (selection ? "Selec" : "") + "Acc" + family + k + "Checked",
                             sensor: "extAcc" + family + k,
                             name: "extAcc" + family + (selection ? "Selec" : "") + k }
                })
            }

            objectName: "extAccPanel" + family
            title: modelData.title
            visible: anySensor
            buttons: sensorButtons(false)
            selectionButtons: sensorButtons(true)
        }
    }

    DistChartTypePanel {
        typeFlag: "extAccDistChartType"
    }

    DistDetailsPanel {
        gridFlag: "extAccDistMoreGrids"
        accuracyFlag: "extAccDistMoreAccuracy"
    }
}
