import QtQuick 2.15
import JolTypes 1.0
import "../../../CustomControls/Containers"
import "../../../CustomControls/Advanced"

// The "Chart details" panel: "Grid" flips `gridFlag` of UiLogic; "Accuracy" shows
// `accuracyFlag` of CppUiLogic, is usable only while the main run is open, and on a click
// stores the new state and emits accuracyChanged, after which the view recomputes.
TitledPanel {
    id: panel

    property string gridFlag
    property string accuracyFlag

    signal accuracyChanged

    objectName: gridFlag + "Panel"
    title: qsTr("Chart details")

    contentItem: Column {
        C_CheckButtonIcon {
            objectName: panel.gridFlag + "Button"
            height: Math.max(0.7 * UiSettings.unitHeight, 25)
            text: qsTr("Grid")
            btnIcon: "grid"
            checked: UiLogic[panel.gridFlag] === true
            onToggled: {
                UiLogic[panel.gridFlag] = checked
                checked = Qt.binding(function () { return UiLogic[panel.gridFlag] === true })
            }
        }
        C_CheckButtonIcon {
            objectName: panel.accuracyFlag + "Button"
            height: Math.max(0.7 * UiSettings.unitHeight, 25)
            text: qsTr("Accuracy")
            btnIcon: "accuracy"
            enabled: Jol.run.mainData.isOpen
            checked: CppUiLogic[panel.accuracyFlag] === true
            onToggled: {
                CppUiLogic[panel.accuracyFlag] = checked
                checked = Qt.binding(function () { return CppUiLogic[panel.accuracyFlag] === true })
                panel.accuracyChanged()
            }
        }
    }
}
