import QtQuick 2.15
import JolTypes 1.0

// The stroke-length and deep-stroke histograms on a report page, in the report's travel type
// and unit.
Page_Base {
    id: page

    readonly property var charts: [strokeChart, deepStrokeChart]

    function render() {
        strokeChart.renderJolChart()
        deepStrokeChart.renderJolChart()
    }

    title: "stroke length"

    Connections {
        target: jolExportReport
        enabled: jolExportReport.strokeLength_Visible
        function onStartRendering() { page.render() }
    }

    Page_FullSizeContainer {
        Page_ChartPlaceholder {
            id: strokeChart
            chartName: "Chart_StrokeLengthView"
            anchors.fill: parent
            enabled: false
            suspTravelType: jolExportReport.suspTravelType
            suspTravelUnit: jolExportReport.suspTravelUnit
        }
    }
    Page_FullSizeContainer {
        Page_ChartPlaceholder {
            id: deepStrokeChart
            chartName: "Chart_DeepStrokeView"
            anchors.fill: parent
            enabled: false
            suspTravelType: jolExportReport.suspTravelType
            suspTravelUnit: jolExportReport.suspTravelUnit
        }
    }
}
