import QtQuick 2.15
import JolTypes 1.0
import "../../../CustomControls/Advanced"

// A legend check button that shows and flips one boolean of the view state (UiLogic by
// default): the state stays the one truth, so every copy of the legend (page and dialog) agrees.
C_CheckButtonCircle {
    id: button

    property QtObject target: UiLogic
    property string flag

    height: Math.max(0.7 * UiSettings.unitHeight, 25)
    checked: target && flag !== "" ? target[flag] === true : false

    onToggled: {
        if (target && flag !== "")
            target[flag] = checked
        checked = Qt.binding(function () { return target && flag !== "" ? target[flag] === true : false })
    }
}
