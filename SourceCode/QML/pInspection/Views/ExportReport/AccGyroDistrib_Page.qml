import QtQuick 2.15
import JolTypes 1.0
import "../ImuDistribution"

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
        Chart_AccelerometerDist {
            id: accChart
            anchors.fill: parent
            enabled: false
        }
    }
    Page_FullSizeContainer {
        Chart_GyroscopeDist {
            id: gyroChart
            anchors.fill: parent
            enabled: false
        }
    }
}
