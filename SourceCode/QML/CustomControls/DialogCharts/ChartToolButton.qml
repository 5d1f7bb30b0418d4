import QtQuick 2.15
import QtQuick.Controls 2.15
import JolTypes 1.0
import ".."
import "../Advanced"

ToolButton {
    id: control

    property string btnIcon: ""
    property alias btnTooltip: tip

    clip: true
    hoverEnabled: true

    contentItem: Item {
        implicitWidth: icon.width
        implicitHeight: icon.height

        ColouredImage {
            id: icon
            anchors.centerIn: parent
            width: 0.5 * UiSettings.unitHeight
            height: width
            source: control.btnIcon !== "" ? toSvg(control.btnIcon) : ""
            color: (control.checked || control.pressed) ? Palette.background : Palette.foreground
            opacity: control.enabled ? 1 : 0.4
        }
    }

    background: Rectangle {
        color: (control.checked || control.pressed) ? Palette.accent
             : control.hovered ? Palette.grey : Palette.background
    }

    C_ToolTip {
        id: tip
        text: control.text
        visible: control.hovered && text !== ""
        delay: 100
    }
}
