import QtQuick 2.15
import QtQuick.Controls 2.15
import JolTypes 1.0
import ".."
import "../Basics"

// A choice without indicator: the whole button is the choice.
RadioButton {
    id: control

    property string tooltipText: ""
    property int elide: Text.ElideRight

    hoverEnabled: true
    indicator: null

    contentItem: C_Text {
        text: control.text
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        color: control.checked ? Palette.background : Palette.foreground
        elide: control.elide
        opacity: control.enabled ? 1 : 0.4
    }

    background: Rectangle {
        color: control.checked ? (control.enabled ? Palette.accent : Palette.foreground) : Palette.grey
        border.width: control.hovered ? 2 : 0
        border.color: Palette.accent
        radius: UiSettings.radiusL
        opacity: control.enabled ? 1 : 0.3
    }

    C_ToolTip {
        text: control.tooltipText
        visible: control.hovered && text !== ""
        delay: 200
    }
}
