import QtQuick 2.15
import JolTypes 1.0
import "../BrakesSpeedDistribution"

// The brake and speed histograms on a report page, each under its own section title.
Page_Base {
    id: page

    readonly property var charts: [brakesChart, speedChart]

    function render() {
        brakesChart.renderJolChart()
        speedChart.renderJolChart()
    }

    Connections {
        target: jolExportReport
        enabled: jolExportReport.brakeSpeedDist_Visible
        function onStartRendering() { page.render() }
    }

    Page_SectionTitle {
        text: "brakes distribution"
    }
    Page_Description {
        text: qsTr("The brakes distribution chart shows how the rider pull the brake levers.")
    }
    Page_FullSizeContainer {
        Chart_BrakesDist {
            id: brakesChart
            anchors.fill: parent
            enabled: false
        }
    }
    Page_SectionTitle {
        text: "speed distribution"
    }
    Page_Description {
        text: qsTr("The speed distribution chart shows how much the rider is able to keep a certain speed.")
    }
    Page_FullSizeContainer {
        Chart_SpeedDist {
            id: speedChart
            anchors.fill: parent
            enabled: false
        }
    }
}
