import QtQuick 2.15
import JolTypes 1.0
import "../../../../CustomControls/Advanced"

// The round check button of a legend row, tied to one flag of UiLogic (flagName): a toggle
// writes the flag, and the button follows the flag when it changes elsewhere.
C_CheckButtonCircle {
    id: button

    property string flagName: ""

    function flagValue() {
        return flagName !== "" && UiLogic[flagName] === true
    }

    checked: flagValue()
    onToggled: {
        if (flagName !== "")
            UiLogic[flagName] = button.checked
        button.checked = Qt.binding(flagValue)
    }
}
