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

    // Which square's tooltip the pointer asked for. Kept apart from the mouse areas' hover state,
    // which outlives a hidden window or a colour dialog on top: the tips are dropped then, and
    // a tip comes back only when the pointer enters its square again.
    property int tipWanted: 0
    readonly property int swatchTip: 1
    readonly property int resetTip: 2

    Connections {
        target: picker.Window.window
        function onVisibleChanged() { picker.tipWanted = 0 }
        function onActiveChanged() { picker.tipWanted = 0 }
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
        color: swatchArea.containsMouse ? Palette.grey : Qt.lighter(Palette.contentBackground, 1.1)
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
            onEntered: picker.tipWanted = picker.swatchTip
            onExited: if (picker.tipWanted === picker.swatchTip) picker.tipWanted = 0
            onClicked: {
                picker.tipWanted = 0
                if (picker.dialogAlreadyOpen())
                    return
                picker.setDialogOpen(true)
                dialog.color = picker.pickerColor
                dialog.open()
            }
        }

        C_ToolTip {
            text: picker.tooltipText
            visible: picker.tipWanted === picker.swatchTip && !dialog.visible && text !== ""
            delay: 500
        }
    }

    Rectangle {
        width: picker.height
        height: picker.height
        color: resetArea.containsMouse ? Palette.grey : Qt.lighter(Palette.contentBackground, 1.1)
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
            onEntered: picker.tipWanted = picker.resetTip
            onExited: if (picker.tipWanted === picker.resetTip) picker.tipWanted = 0
            onClicked: picker.resetColor()
        }

        C_ToolTip {
            text: qsTr("Reset color")
            visible: picker.tipWanted === picker.resetTip
            delay: 200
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
