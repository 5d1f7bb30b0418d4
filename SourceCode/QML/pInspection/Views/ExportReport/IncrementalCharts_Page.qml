import QtQuick 2.15
import JolTypes 1.0
import "../IncrementalCharts"

// The incremental suspension and IMU charts on a report page: the suspensions' sums in the
// report's travel type and unit, from the report's own figures computed under that choice.
Page_Base {
    id: page

    readonly property var charts: [suspensionChart, imuChart]

    function render() {
        suspensionChart.renderJolChart()
        imuChart.renderJolChart()
    }

    title: "Incremental charts"

    Connections {
        target: jolExportReport
        enabled: jolExportReport.incCharts_Visible
        function onStartRendering() { page.render() }
    }

    Page_FullSizeContainer {
        Chart_TotalSuspension {
            id: suspensionChart
            anchors.fill: parent
            enabled: false
            runModel: jolExportReport.figures
            suspTravelUnit: jolExportReport.suspTravelUnit
        }
    }
    Page_FullSizeContainer {
        Chart_TotalImu {
            id: imuChart
            anchors.fill: parent
            enabled: false
        }
    }
}
