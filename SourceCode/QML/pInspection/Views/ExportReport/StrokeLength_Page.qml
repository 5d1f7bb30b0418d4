import QtQuick 2.15
import JolTypes 1.0
import "../StrokeLength"

// The stroke-length and deep-stroke histograms on a report page, in the report's travel type
// and unit.
Page_Base {
    id: page

    readonly property var charts: [strokeChart, deepStrokeChart]

    function render() {
        strokeChart.renderJolChart()
        deepStrokeChart.renderJolChart()
    }

    // The report's travel type and unit, for the charts that take them.
    function followReportTravel(c) {
        if ("suspTravelType" in c)
            c.suspTravelType = Qt.binding(function () { return jolExportReport.suspTravelType })
        if ("suspTravelUnit" in c)
            c.suspTravelUnit = Qt.binding(function () { return jolExportReport.suspTravelUnit })
    }

    title: "stroke length"

    Component.onCompleted: {
        followReportTravel(strokeChart)
        followReportTravel(deepStrokeChart)
    }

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
        }
    }
    Page_FullSizeContainer {
        Chart_DeepStrokeView {
            id: deepStrokeChart
            anchors.fill: parent
            enabled: false
        }
    }
}
