import QtQuick 2.15
import JolTypes 1.0
import "../../../../CustomControls/Containers"
import "../../../../CustomControls/Advanced"

// A titled panel of round check buttons, one per series, each bound both ways to its UiLogic
// flag: the whole-run buttons, a separator, the selection buttons. A button whose row names a
// ChartsVisibMgr sensor shows only while the run has that sensor; its flag is kept meanwhile.
// Rows: { text, color, flag, sensor (optional), name (optional objectName) }.
TitledPanel {
    id: panel

    property var buttons: []
    property var selectionButtons: []

    contentItem: Column_TitledPanel {
        Repeater {
            model: panel.buttons
            delegate: flagButton
        }
        TP_Separator {
            visible: panel.buttons.length > 0 && panel.selectionButtons.length > 0
        }
        Repeater {
            model: panel.selectionButtons
            delegate: flagButton
        }
    }

    Component {
        id: flagButton

        C_CheckButtonCircle {
            readonly property bool flagValue: UiLogic[modelData.flag] === true

            objectName: modelData.name !== undefined ? modelData.name : ""
            text: modelData.text
            checkedColor: modelData.color
            visible: modelData.sensor === undefined || ChartsVisibMgr[modelData.sensor] === true
            checked: flagValue
            onToggled: {
                UiLogic[modelData.flag] = checked
                checked = Qt.binding(function () { return flagValue })
            }
        }
    }
}
