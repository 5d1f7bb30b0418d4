import QtQuick 2.15
import JolTypes 1.0
import "../IncrementalCharts"

// The incremental suspension and IMU charts on a report page, in the report's travel unit.
Page_Base {
    id: page

    readonly property var charts: [suspensionChart, imuChart]

    function render() {
        suspensionChart.renderJolChart()
        imuChart.renderJolChart()
    }

    title: "Incremental charts"

    // The report's travel unit, when the chart takes one.
    Component.onCompleted: {
        if ("suspTravelUnit" in suspensionChart)
            suspensionChart.suspTravelUnit = Qt.binding(function () { return jolExportReport.suspTravelUnit })
    }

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
