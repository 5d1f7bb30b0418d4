import QtQuick 2.15
import QtQuick.Dialogs 1.3
import QtQuick.Window 2.15
import JolTypes 1.0
import ".."
import "../Advanced"

// A colour swatch that opens a colour dialog, and a reset button. The settings page holds the
// flag colorPickerInstanceIsOpen so that one colour dialog at a time is open.
Row {
    id: picker

    property string tooltipText
    property color pickerColor: Palette.none

    signal colorChoosed(color clr)
    signal resetColor

    height: parent ? parent.height : 0
    width: 2 * height

    // Which square's tooltip shows. Kept apart from the mouse areas' hover state, which
    // outlives a hidden window or a colour dialog on top: the tips are dropped then, and a tip
    // comes back only when the pointer enters its square again.
    property int tipShown: 0
    readonly property int swatchTip: 1
    readonly property int resetTip: 2

    // A square that the page's first layout passes under a pointer at rest is told the pointer
    // entered, and nothing tells it that the pointer left when the square moves on. So a tip
    // shows after its delay only if the pointer, where the square last saw it in the window,
    // is still over the square; a square found stale stays plain until the pointer moves over
    // it again.
    property point pointerInWindow
    property int staleArea: 0

    function pointerStillOver(area) {
        var p = area.mapFromItem(null, pointerInWindow.x, pointerInWindow.y)
        return p.x >= 0 && p.y >= 0 && p.x < area.width && p.y < area.height
    }
    function pointerEntered(area, which, delay) {
        pointerInWindow = area.mapToItem(null, area.mouseX, area.mouseY)
        staleArea = 0
        tipShown = 0
        tipDelay.area = area
        tipDelay.which = which
        tipDelay.interval = delay
        tipDelay.restart()
    }
    function pointerMoved(area, which, delay) {
        pointerInWindow = area.mapToItem(null, area.mouseX, area.mouseY)
        if (staleArea === which)
            pointerEntered(area, which, delay)
    }
    function pointerLeft(which) {
        if (tipDelay.which === which)
            tipDelay.stop()
        if (tipShown === which)
            tipShown = 0
        if (staleArea === which)
            staleArea = 0
    }
    function dropTips() {
        tipDelay.stop()
        tipShown = 0
    }

    Timer {
        id: tipDelay
        objectName: "tipDelay"
        property Item area
        property int which: 0
        onTriggered: {
            if (area && picker.pointerStillOver(area))
                picker.tipShown = which
            else
                picker.staleArea = which
        }
    }

    Connections {
        target: picker.Window.window
        function onVisibleChanged() { picker.dropTips() }
        function onActiveChanged() { picker.dropTips() }
    }

    function dialogAlreadyOpen() {
        return typeof colorPickerInstanceIsOpen !== "undefined" && colorPickerInstanceIsOpen
    }
    function setDialogOpen(open) {
        if (typeof colorPickerInstanceIsOpen !== "undefined")
            colorPickerInstanceIsOpen = open
    }

    Rectangle {
        width: picker.height
        height: picker.height
        color: swatchArea.containsMouse && picker.staleArea !== picker.swatchTip ? Palette.grey
                                                                                 : Qt.lighter(Palette.contentBackground, 1.1)
        radius: UiSettings.radiusL

        Rectangle {
            objectName: "colourSwatch"
            anchors.fill: parent
            // The spacing alone would leave a few pixels of colour on a low unit height.
            anchors.margins: Math.min(UiSettings.spacing, picker.height / 6)
            color: picker.pickerColor
            border.width: 1
            border.color: Palette.background
        }

        MouseArea {
            id: swatchArea
            anchors.fill: parent
            hoverEnabled: true
            onEntered: picker.pointerEntered(swatchArea, picker.swatchTip, 500)
            onPositionChanged: picker.pointerMoved(swatchArea, picker.swatchTip, 500)
            onExited: picker.pointerLeft(picker.swatchTip)
            onClicked: {
                picker.dropTips()
                if (picker.dialogAlreadyOpen())
                    return
                picker.setDialogOpen(true)
                dialog.color = picker.pickerColor
                dialog.open()
            }
        }

        C_ToolTip {
            objectName: "swatchTip"
            text: picker.tooltipText
            visible: picker.tipShown === picker.swatchTip && !dialog.visible && text !== ""
        }
    }

    Rectangle {
        width: picker.height
        height: picker.height
        color: resetArea.containsMouse && picker.staleArea !== picker.resetTip ? Palette.grey
                                                                               : Qt.lighter(Palette.contentBackground, 1.1)
        radius: UiSettings.radiusL

        ColouredImage {
            anchors.centerIn: parent
            height: 0.7 * parent.height
            width: height
            source: toSvg("reset")
        }

        MouseArea {
            id: resetArea
            anchors.fill: parent
            hoverEnabled: true
            onEntered: picker.pointerEntered(resetArea, picker.resetTip, 200)
            onPositionChanged: picker.pointerMoved(resetArea, picker.resetTip, 200)
            onExited: picker.pointerLeft(picker.resetTip)
            onClicked: picker.resetColor()
        }

        C_ToolTip {
            objectName: "resetTip"
            text: qsTr("Reset color")
            visible: picker.tipShown === picker.resetTip
        }
    }

    ColorDialog {
        id: dialog
        title: UiSettings.appName + " - Color Picker - " + picker.tooltipText
        onAccepted: {
            picker.colorChoosed(dialog.color)
            picker.setDialogOpen(false)
        }
        onRejected: picker.setDialogOpen(false)
    }
}
