import QtQuick 2.15
import JolTypes 1.0
import "../ImuDistribution/Base"

// The brake chart's control column: front and rear over the whole run and the selection, the
// chart type and, on the page, the grid.
Column {
    id: controls

    property bool showDetails: true

    spacing: UiSettings.spacing

    DistSeriesPanel {
        title: qsTr("Brakes")
        buttons: [{ text: qsTr("Front"), color: Palette.brake1, flag: "distFBrakeChecked" },
                  { text: qsTr("Rear"), color: Palette.brake2, flag: "distRBrakeChecked" }]
        selectionButtons: [{ text: qsTr("Front selection"), color: Palette.selecFBrake, flag: "distSelecFBrakeChecked" },
                           { text: qsTr("Rear selection"), color: Palette.selecRBrake, flag: "distSelecRBrakeChecked" }]
    }

    DistChartTypePanel {
        typeFlag: "brakeDistChartType"
    }

    DistDetailsPanel {
        visible: controls.showDetails
        gridFlag: "brakeDistMoreGrids"
    }
}
