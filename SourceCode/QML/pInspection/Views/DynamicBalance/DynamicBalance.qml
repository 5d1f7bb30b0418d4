import QtQuick 2.15
import QtQuick.Layouts 1.15
import JolTypes 1.0
import "../CustomControls"

// The dynamic balance of the main run: the legend, peak velocity against stroke length and
// against the position of the peak.
ViewContainer {
    id: view

    property alias balanceDialog: balanceDialog
    property alias positionDialog: positionDialog

    objectName: "dynamicBalanceView"

    contentItem: RowLayout {
        spacing: UiSettings.spacing

        Controls_DynamicBalance {}

        Chart_DynamicBalance {
            Layout.fillWidth: true
            Layout.fillHeight: true
            onOpenFullRequested: balanceDialog.open()
        }

        Chart_DynamicPosition {
            Layout.fillWidth: true
            Layout.fillHeight: true
            onOpenFullRequested: positionDialog.open()
        }
    }

    Dialog_DynamicBalance {
        id: balanceDialog
    }
    Dialog_DynamicPosition {
        id: positionDialog
    }
}
