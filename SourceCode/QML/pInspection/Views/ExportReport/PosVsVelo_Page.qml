import QtQuick 2.15
import JolTypes 1.0
import "../PositionVsVelocity"

// Suspension velocity against position on a report page, in the report's travel type and
// unit.
Page_Base {
    id: page

    readonly property var charts: [posVeloChart]

    function render() {
        posVeloChart.renderJolChart()
    }

    title: qsTr("Position vs velocity")

    Connections {
        target: jolExportReport
        enabled: jolExportReport.posVsVelo_Visible
        function onStartRendering() { page.render() }
    }

    Page_Description {
        text: qsTr("This chart gives an overview on the relation between Suspension/Wheels displacement and rebound.")
    }
    Page_FullSizeContainer {
        Chart_PositionVsVelocity {
            id: posVeloChart
            anchors.fill: parent
            enabled: false
            suspTravelType: jolExportReport.suspTravelType
            suspTravelUnit: jolExportReport.suspTravelUnit
        }
    }
}
