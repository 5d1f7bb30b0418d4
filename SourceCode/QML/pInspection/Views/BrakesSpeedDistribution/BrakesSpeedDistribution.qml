import QtQuick 2.15
import QtQuick.Layouts 1.15
import JolTypes 1.0
import "../CustomControls"

// The brake and the speed histograms side by side, each beside its control column and each
// opening enlarged in its own window.
ViewContainer {
    id: brakesSpeedDistView
    // Complete at its first frame.
    contentAtStart: true

    objectName: "brakesSpeedDistView"

    property alias brakesWindow: brakesWindow
    property alias speedWindow: speedWindow
    // A run without a brake has no brake block: the speeds fill the view.
    readonly property bool hasBrakes: ChartsVisibMgr.brake1 || ChartsVisibMgr.brake2 || ChartsVisibMgr.brake3
                                      || ChartsVisibMgr.brake4

    contentItem: RowLayout {
        spacing: UiSettings.spacing

        Controls_BrakesDist {
            objectName: "brakesDistControls"
            visible: brakesSpeedDistView.hasBrakes
            Layout.preferredWidth: 0.1 * UiSettings.screenWidth
            Layout.alignment: Qt.AlignTop
        }
        Chart_BrakesDist {
            objectName: "brakesDistChart"
            visible: brakesSpeedDistView.hasBrakes
            Layout.fillWidth: true
            Layout.fillHeight: true
            onOpenFullRequested: brakesWindow.open()
        }
        Controls_SpeedDist {
            objectName: "speedDistControls"
            Layout.preferredWidth: 0.1 * UiSettings.screenWidth
            Layout.alignment: Qt.AlignTop
        }
        Chart_SpeedDist {
            objectName: "speedDistChart"
            Layout.fillWidth: true
            Layout.fillHeight: true
            onOpenFullRequested: speedWindow.open()
        }
    }

    Dialog_BrakesDist {
        id: brakesWindow
        objectName: "brakesDistWindow"
    }
    Dialog_SpeedDist {
        id: speedWindow
        objectName: "speedDistWindow"
    }
}
