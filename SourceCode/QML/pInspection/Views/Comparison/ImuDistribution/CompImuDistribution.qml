import QtQuick 2.15
import QtQuick.Layouts 1.15
import JolTypes 1.0
import "../../../../CustomControls/Containers"

// The "IMU distrib" tab: the legend of both runs beside the acceleration and the rotation-rate
// histograms, each chart opening enlarged in its own window.
Item {
    id: tab

    property alias legend: legend
    property alias accChart: accChart
    property alias gyroChart: gyroChart
    property alias accWindow: accWindow
    property alias gyroWindow: gyroWindow

    objectName: "compImuDistTab"

    RowLayout {
        anchors.fill: parent
        spacing: UiSettings.spacing

        Flickable_ChartsLegend {
            Layout.preferredWidth: Math.max(0.12 * UiSettings.screenWidth, 200)

            Controls_CompImuDistribution {
                id: legend
                objectName: "compImuDistControls"
                width: parent.width
            }
        }
        Chart_CompAccelerometerDist {
            id: accChart
            objectName: "compAccDistChart"
            Layout.fillWidth: true
            Layout.fillHeight: true
            onOpenFullRequested: accWindow.open()
            // The axis from its own series as soon as they exist, before any selection cycle.
            onSeriesChanged: renderJolChart()
        }
        Chart_CompGyroscopeDist {
            id: gyroChart
            objectName: "compGyroDistChart"
            Layout.fillWidth: true
            Layout.fillHeight: true
            onOpenFullRequested: gyroWindow.open()
            // The axis from its own series as soon as they exist, before any selection cycle.
            onSeriesChanged: renderJolChart()
        }
    }

    Dialog_CompAccelerometerDist {
        id: accWindow
        objectName: "compAccDistWindow"
    }
    Dialog_CompGyroscopeDist {
        id: gyroWindow
        objectName: "compGyroDistWindow"
    }
}
