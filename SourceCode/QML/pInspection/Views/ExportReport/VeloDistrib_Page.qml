import QtQuick 2.15
import JolTypes 1.0
import "../VelocityDistribution"

// The velocity histograms and the front-against-rear velocity plot on a report page, in the
// report's travel type: both read the report's own figures, computed under that choice (the
// scatter its axes), never the window's.
Page_Base {
    id: page

    readonly property var charts: [velocityChart, scatteredChart]

    function render() {
        velocityChart.renderJolChart()
        scatteredChart.renderJolChart()
    }

    title: "velocity distribution"

    Connections {
        target: jolExportReport
        enabled: jolExportReport.veloDist_Visible
        function onStartRendering() { page.render() }
    }

    Page_Description {
        text: qsTr("The velocity distribution shows how much your bike is dynamically balanced, through the charts you can evaluate the compression and rebound velocities.")
              + "\n"
              + qsTr("knowing the threshold point between high and low speed, both for compression and rebound, it's possible to understand which parameters change to obtain a proper setup.")
    }
    Page_FullSizeContainer {
        Chart_VelocityView {
            id: velocityChart
            anchors.fill: parent
            enabled: false
            runModel: jolExportReport.figures
            suspTravelType: jolExportReport.suspTravelType
        }
    }
    Page_FullSizeContainer {
        Chart_VelocityScatteredView {
            id: scatteredChart
            anchors.fill: parent
            enabled: false
            runModel: jolExportReport.figures
            suspTravelType: jolExportReport.suspTravelType
        }
    }
}
