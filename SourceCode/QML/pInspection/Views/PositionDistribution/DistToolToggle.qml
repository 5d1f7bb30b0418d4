import QtQuick 2.15
import JolTypes 1.0
import "../../../CustomControls/DialogCharts"

// A chart tool that shows and flips one boolean of the view state (UiLogic by default).
ChartToolButton {
    id: button

    property QtObject target: UiLogic
    property string flag

    checkable: true
    checked: target && flag !== "" ? target[flag] === true : false

    onToggled: {
        if (target && flag !== "")
            target[flag] = checked
        checked = Qt.binding(function () { return target && flag !== "" ? target[flag] === true : false })
    }
}
