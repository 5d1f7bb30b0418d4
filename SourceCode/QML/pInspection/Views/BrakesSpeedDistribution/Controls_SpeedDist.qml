import QtQuick 2.15
import JolTypes 1.0
import "../ImuDistribution/Base"

// The speed chart's control column: the wheel sensors (two on the customer build that has a
// sensor per wheel) and the GPS, the chart type and, on the page, the grid.
Column {
    id: controls

    property bool showDetails: true
    readonly property bool twoSensors: CppUiLogic.customRunType === CppUiLogic._TORVANESK

    spacing: UiSettings.spacing

    DistSeriesPanel {
        title: qsTr("Speed")
        buttons: {
            // A wheel sensor's button shows while the run has that sensor.
            var rows = [{ text: controls.twoSensors ? qsTr("F sensor") : qsTr("Sensor"), color: Palette.speedSensor1,
                          flag: "sDistSensor1Checked", name: "speedSensor1Button", sensor: "speed1" }]
            if (controls.twoSensors)
                rows.push({ text: qsTr("R sensor"), color: Palette.speedSensor2, flag: "sDistSensor2Checked",
                            name: "speedSensor2Button", sensor: "speed2" })
            rows.push({ text: qsTr("GPS"), color: Palette.gpsSpeed, flag: "sDistGpsChecked", name: "speedGpsButton" })
            return rows
        }
    }

    DistChartTypePanel {
        typeFlag: "speedDistChartType"
    }

    DistDetailsPanel {
        visible: controls.showDetails
        gridFlag: "speedDistMoreGrids"
    }
}
