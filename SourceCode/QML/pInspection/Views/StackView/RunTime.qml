import QtQuick 2.15
import JolTypes 1.0
import "../../../CustomControls/Basics"
import "../../../CustomControls/Advanced"

// Badge with the duration of the shown window, "mm:ss.fff" with the shortest seconds, or
// "--:--" while no run is open.
Rectangle {
    id: badge

    property string text: jolMainRun.isOpen
                          ? durationText((jolModel.timeTo - jolModel.timeFrom)
                                         * (SelecMgr.selectionToAxis - SelecMgr.selectionFromAxis))
                          : "--:--"

    // Rounded to the millisecond first, so 59.9996 s reads "01:00" and never "00:60".
    function durationText(seconds) {
        if (!isFinite(seconds))
            return "--:--"
        var ms = Math.round(Math.abs(seconds) * 1000)
        var minutes = Math.floor(ms / 60000)
        var rest = (ms - minutes * 60000) / 1000
        return (minutes < 10 ? "0" : "") + minutes + ":" + (rest < 10 ? "0" : "") + String(Number(rest.toFixed(3)))
    }

    color: Palette.accent
    opacity: 0.9
    radius: UiSettings.radiusL
    width: content.implicitWidth + 10
    height: label.implicitHeight + 5

    Row {
        id: content
        anchors.centerIn: parent
        spacing: 4

        ColouredImage {
            objectName: "runTimeIcon"
            source: UiSettings.iconsPath + "timer.svg"
            color: Palette.background
            width: label.implicitHeight
            height: label.implicitHeight
        }

        C_Text {
            id: label
            objectName: "runTimeText"
            text: badge.text
            color: Palette.background
        }
    }
}
