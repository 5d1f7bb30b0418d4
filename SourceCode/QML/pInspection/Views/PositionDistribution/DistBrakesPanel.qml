import QtQuick 2.15
import JolTypes 1.0
import "../../../CustomControls/Containers"

// The "Brakes" legend of a distribution scatter: the front and rear braking overlays
// (`prefix` + "FBrakeChecked" / "RBrakeChecked"). On a page each button is listed when the run
// has that brake; in a dialog (`inDialog`) both always are.
TitledPanel {
    id: panel

    property string prefix: "pDist"
    property bool inDialog: false

    objectName: prefix + "BrakesPanel"
    title: qsTr("Brakes")

    contentItem: Column {
        DistFlagButton {
            objectName: panel.prefix + "FBrakeButton"
            visible: panel.inDialog || ChartsVisibMgr.brake1
            text: qsTr("Front")
            checkedColor: Palette.brake1
            flag: panel.prefix + "FBrakeChecked"
        }
        DistFlagButton {
            objectName: panel.prefix + "RBrakeButton"
            visible: panel.inDialog || ChartsVisibMgr.brake2
            text: qsTr("Rear")
            checkedColor: Palette.brake2
            flag: panel.prefix + "RBrakeChecked"
        }
    }
}
