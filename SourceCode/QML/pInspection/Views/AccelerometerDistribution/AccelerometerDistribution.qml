import QtQuick 2.15
import QtQuick.Layouts 1.15
import JolTypes 1.0
import "../CustomControls"

// The external accelerometers' histograms in one chart beside their control column; the
// chart opens enlarged in its own window.
ViewContainer {
    id: accDistView
    // Complete at its first frame.
    contentAtStart: true

    objectName: "accDistView"

    property alias extAccWindow: extAccWindow

    contentItem: RowLayout {
        spacing: UiSettings.spacing

        Controls_ExtAccelerometerDistribution {
            objectName: "extAccDistControls"
            Layout.preferredWidth: 0.1 * UiSettings.screenWidth
            Layout.alignment: Qt.AlignTop
        }
        Chart_ExtAccelerometerDist {
            objectName: "extAccDistChart"
            Layout.fillWidth: true
            Layout.fillHeight: true
            onOpenFullRequested: extAccWindow.open()
        }
    }

    Dialog_ExtAccelerometerDist {
        id: extAccWindow
        objectName: "extAccDistWindow"
    }
}
