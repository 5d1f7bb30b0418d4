import QtQuick 2.15
import JolTypes 1.0

// The incremental suspension and IMU charts on a report page, in the report's travel unit.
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
        Page_ChartPlaceholder {
            id: suspensionChart
            chartName: "Chart_TotalSuspension"
            anchors.fill: parent
            enabled: false
            suspTravelUnit: jolExportReport.suspTravelUnit
        }
    }
    Page_FullSizeContainer {
        Page_ChartPlaceholder {
            id: imuChart
            chartName: "Chart_TotalImu"
            anchors.fill: parent
            enabled: false
        }
    }
}
