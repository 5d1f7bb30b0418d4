import QtQuick 2.15
import QtQuick.Layouts 1.15
import JolTypes 1.0
import "../../../../CustomControls/Containers"

// The "Brakes | speed distrib" tab: the legend of both runs beside the brake and the speed
// histograms, each chart opening enlarged in its own window.
Item {
    id: tab

    property alias legend: legend
    property alias brakesChart: brakesChart
    property alias speedChart: speedChart
    property alias brakesWindow: brakesWindow
    property alias speedWindow: speedWindow

    objectName: "compSpeedDistTab"

    RowLayout {
        anchors.fill: parent
        spacing: UiSettings.spacing

        Flickable_ChartsLegend {
            Layout.preferredWidth: Math.max(0.12 * UiSettings.screenWidth, 200)

            Controls_CompSpeedDistribution {
                id: legend
                objectName: "compSpeedDistControls"
                width: parent.width
            }
        }
        Chart_CompBrakesDist {
            id: brakesChart
            objectName: "compBrakesDistChart"
            Layout.fillWidth: true
            Layout.fillHeight: true
            onOpenFullRequested: brakesWindow.open()
            // The axis from its own series as soon as they exist, before any selection cycle.
            onSeriesChanged: renderJolChart()
        }
        Chart_CompSpeedDist {
            id: speedChart
            objectName: "compSpeedDistChart"
            Layout.fillWidth: true
            Layout.fillHeight: true
            onOpenFullRequested: speedWindow.open()
            // The axis from its own series as soon as they exist, before any selection cycle.
            onSeriesChanged: renderJolChart()
        }
    }

    Dialog_CompBrakesDist {
        id: brakesWindow
        objectName: "compBrakesDistWindow"
    }
    Dialog_CompSpeedDist {
        id: speedWindow
        objectName: "compSpeedDistWindow"
    }
}
