import QtQuick 2.15
import QtQuick.Controls 2.15
import JolTypes 1.0
import ".."

ToolButton {
    id: control

    property string btnIcon
    property string tooltipText
    property color idleColor: Palette.none
    property color hoverColor: Palette.grey
    property int radius: UiSettings.radiusH
    property alias tooltip: tip

    height: parent ? parent.height : implicitHeight
    width: height
    hoverEnabled: true

    contentItem: ColouredImage {
        source: control.btnIcon !== "" ? toSvg(control.btnIcon) : ""
        color: (control.pressed || control.checked) ? Palette.background : Palette.foreground
        opacity: control.enabled ? 1 : 0.4
    }

    background: Rectangle {
        color: (control.pressed || control.checked) ? Palette.accent
             : control.hovered ? control.hoverColor : control.idleColor
        radius: control.radius
    }

    C_ToolTip {
        id: tip
        text: control.tooltipText
        visible: control.hovered && text !== ""
        delay: 250
    }
}
