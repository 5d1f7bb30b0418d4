import QtQuick 2.15
import JolTypes 1.0
import "../StrokeLength"

// The stroke-length and deep-stroke histograms on a report page, in the report's travel type
// and unit, from the report's own figures computed under that choice.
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
        Chart_StrokeLengthView {
            id: strokeChart
            anchors.fill: parent
            enabled: false
            runModel: jolExportReport.figures
            suspTravelType: jolExportReport.suspTravelType
            suspTravelUnit: jolExportReport.suspTravelUnit
        }
    }
    Page_FullSizeContainer {
        Chart_DeepStrokeView {
            id: deepStrokeChart
            anchors.fill: parent
            enabled: false
            runModel: jolExportReport.figures
            suspTravelType: jolExportReport.suspTravelType
            suspTravelUnit: jolExportReport.suspTravelUnit
        }
    }
}
