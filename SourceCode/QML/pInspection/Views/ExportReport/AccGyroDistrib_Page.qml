import QtQuick 2.15
import JolTypes 1.0

// The internal IMU's acceleration and rotation histograms on a report page.
Page_Base {
    id: page

    readonly property var charts: [accChart, gyroChart]

    function render() {
        accChart.renderJolChart()
        gyroChart.renderJolChart()
    }

    title: "accelerometer & gyroscope distribution"

    Connections {
        target: jolExportReport
        enabled: jolExportReport.accGyroDist_Visible
        function onStartRendering() { page.render() }
    }

    Page_FullSizeContainer {
        Page_ChartPlaceholder {
            id: accChart
            chartName: "Chart_AccelerometerDist"
            anchors.fill: parent
            enabled: false
        }
    }
    Page_FullSizeContainer {
        Page_ChartPlaceholder {
            id: gyroChart
            chartName: "Chart_GyroscopeDist"
            anchors.fill: parent
            enabled: false
        }
    }
}
