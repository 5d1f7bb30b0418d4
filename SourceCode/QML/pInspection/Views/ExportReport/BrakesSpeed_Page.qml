import QtQuick 2.15
import JolTypes 1.0
import "../BrakesSpeedDistribution"

// The brake and speed histograms on a report page, each under its own section title.
Page_Base {
    id: page

    readonly property var charts: [brakesChart, speedChart]
    // A run without a brake has no brakes section: the speeds take the page.
    readonly property bool hasBrakes: ChartsVisibMgr.brake1 || ChartsVisibMgr.brake2 || ChartsVisibMgr.brake3
                                      || ChartsVisibMgr.brake4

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
        visible: page.hasBrakes
        text: "brakes distribution"
    }
    Page_Description {
        visible: page.hasBrakes
        text: qsTr("The brakes distribution chart shows how the rider pull the brake levers.")
    }
    Page_FullSizeContainer {
        visible: page.hasBrakes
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
