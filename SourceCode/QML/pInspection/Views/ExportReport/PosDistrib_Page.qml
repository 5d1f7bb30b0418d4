import QtQuick 2.15
import JolTypes 1.0
import "../PositionDistribution"

// The position histograms and the front-against-rear travel plot on a report page, in the
// report's travel type and unit: the histograms read the report's own figures, computed under
// that choice, never the window's.
Page_Base {
    id: page

    readonly property var charts: [positionChart, distributionChart]

    // Both charts recompute what they show: disabled, the histograms never heard the view's
    // cycles, so a bare repaint would keep an axis sized for no data (its 4 % floor).
    function render() {
        positionChart.renderJolChart()
        distributionChart.renderJolChart()
    }

    title: "position distribution"

    Connections {
        target: jolExportReport
        enabled: jolExportReport.posDist_Visible
        function onStartRendering() { page.render() }
    }

    Page_Description {
        text: qsTr("The position distribution  shows how much your bike is balanced, you can either consider the bike's balance at the suspension or at the wheels.")
    }
    Page_FullSizeContainer {
        Chart_PositionView {
            id: positionChart
            anchors.fill: parent
            enabled: false
            runModel: jolExportReport.figures
            suspTravelType: jolExportReport.suspTravelType
            suspTravelUnit: jolExportReport.suspTravelUnit
        }
    }
    Page_FullSizeContainer {
        Chart_DistributionView {
            id: distributionChart
            anchors.fill: parent
            enabled: false
            suspTravelType: jolExportReport.suspTravelType
            suspTravelUnit: jolExportReport.suspTravelUnit
        }
    }
}
