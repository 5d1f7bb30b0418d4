import QtQuick 2.15
import JolTypes 1.0
import "../../ImuDistribution/Base"
import "../ImuDistribution"

// The brakes and speed tab's legend: front and rear brake, wheel sensor and GPS speed of each
// run; an enlarged window shows its own chart's panel and chart type.
Column {
    id: controls

    property bool showBrakes: true
    property bool showSpeed: true
    property bool showChartType: false

    spacing: UiSettings.spacing

    CompSeriesPanel {
        objectName: "compBrakesPanel"
        visible: controls.showBrakes
        title: qsTr("Brakes")
        runRows: [1, 2].map(function (run) {
            var comp = run === 2 ? "comp_" : ""
            return [{ text: qsTr("Front"), color: Palette[comp + "brake1"], flag: "r" + run + "Brake1DistChecked" },
                    { text: qsTr("Rear"), color: Palette[comp + "brake2"], flag: "r" + run + "Brake2DistChecked" }]
        })
    }
    DistChartTypePanel {
        visible: controls.showBrakes && controls.showChartType
        typeFlag: "brakeDistChartType"
    }

    CompSeriesPanel {
        objectName: "compSpeedPanel"
        visible: controls.showSpeed
        title: qsTr("Speed")
        runRows: [1, 2].map(function (run) {
            var comp = run === 2 ? "comp_" : ""
            return [{ text: qsTr("Sensor"), color: Palette[comp + "speedSensor1"], flag: "r" + run + "SDistSensorSpeedChecked" },
                    { text: qsTr("GPS"), color: Palette[comp + "gpsSpeed"], flag: "r" + run + "SDistGpsSpeedChecked" }]
        })
    }
    DistChartTypePanel {
        visible: controls.showSpeed && controls.showChartType
        typeFlag: "speedDistChartType"
    }
}
