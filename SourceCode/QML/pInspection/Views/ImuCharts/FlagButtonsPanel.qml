import QtQuick 2.15
import JolTypes 1.0
import "../../../CustomControls/Containers"
import "../../../CustomControls/Advanced"

// A titled group of round check buttons, each showing and toggling one UiLogic flag.
// Entries: { text, colour, flag (the UiLogic property), shown }.
TitledPanel {
    id: panel

    property var buttons: []

    contentItem: Column_TitledPanel {
        Repeater {
            model: panel.buttons

            C_CheckButtonCircle {
                objectName: modelData.flag
                visible: modelData.shown !== false
                height: Math.max(0.7 * UiSettings.unitHeight, 25)
                text: modelData.text
                checkedColor: modelData.colour
                // The flag is the state: the button never keeps a state of its own.
                checkable: false
                checked: UiLogic[modelData.flag] === true
                onClicked: UiLogic[modelData.flag] = !UiLogic[modelData.flag]
            }
        }
    }
}
