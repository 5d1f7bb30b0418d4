import QtQuick 2.15
import QtQuick.Layouts 1.15
import JolTypes 1.0
import "../../../../CustomControls/Containers"

// The "Accelerometer distrib" tab: the legend beside the external accelerometer histograms of
// both runs, which open enlarged in their own window. The chart follows the cycles only while
// the main run carries one of these accelerometers, as the tab itself.
Item {
    id: tab

    property alias legend: legend
    property alias extAccChart: extAccChart
    property alias extAccWindow: extAccWindow

    objectName: "compExtAccDistTab"

    RowLayout {
        anchors.fill: parent
        spacing: UiSettings.spacing

        Flickable_ChartsLegend {
            Layout.preferredWidth: Math.max(0.12 * UiSettings.screenWidth, 200)

            Controls_CompExtAccelerometerDistribution {
                id: legend
                objectName: "compExtAccDistControls"
                width: parent.width
            }
        }
        Chart_CompExtAccelerometerDist {
            id: extAccChart
            objectName: "compExtAccDistChart"
            Layout.fillWidth: true
            Layout.fillHeight: true
            enabled: ChartsVisibMgr.extAcc100g1 || ChartsVisibMgr.extAcc100g2 || ChartsVisibMgr.extAcc100g3
                     || ChartsVisibMgr.extAcc100g4
            onOpenFullRequested: extAccWindow.open()
            // The axis from its own series as soon as they exist, before any selection cycle.
            onSeriesChanged: renderJolChart()
        }
    }

    Dialog_CompExtAccelerometerDist {
        id: extAccWindow
        objectName: "compExtAccDistWindow"
    }
}
