import QtQuick 2.15
import QtQuick.Controls 2.15
import JolTypes 1.0
import ".."
import "../Basics"

ToolButton {
    id: control

    property string btnIcon: ""
    // The background colour in use, for items drawn next to the button.
    property color bgColor: (control.checked || control.pressed) ? Palette.accent
                          : control.hovered ? Palette.grey : idleClr
    property string tooltipTxt: text
    property int fontSize: 18
    property color idleClr: Palette.background
    property alias tooltip: tip
    property alias labelText: label

    width: parent ? parent.width : implicitWidth
    clip: true
    hoverEnabled: true
    padding: 0

    background: Rectangle {
        color: control.bgColor
        radius: UiSettings.radiusH
    }

    contentItem: Item {
        implicitWidth: label.implicitWidth + 5 + implicitHeight
        implicitHeight: label.implicitHeight

        Item {
            id: iconBox
            width: control.height
            height: control.height

            ColouredImage {
                anchors.fill: parent
                anchors.margins: 0.1 * parent.height
                source: control.btnIcon !== "" ? toSvg(control.btnIcon) : ""
                color: label.color
                opacity: control.enabled ? 1 : 0.3
            }
        }

        C_Text {
            id: label
            x: iconBox.width + 5
            width: Math.max(0, parent.width - x)
            height: parent.height
            text: control.text
            fontSize: control.fontSize
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
            color: (control.checked || control.pressed) ? Palette.background : Palette.foreground
            opacity: control.enabled ? 1 : 0.3
        }
    }

    C_ToolTip {
        id: tip
        text: control.tooltipTxt
        visible: control.hovered && label.truncated
        delay: 100
    }
}
