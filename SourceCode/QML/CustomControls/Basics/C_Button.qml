import QtQuick 2.15
import QtQuick.Controls 2.15
import JolTypes 1.0
import ".."

Button {
    id: control

    property color accentColor: Palette.accent
    // A highlighted button swaps the idle and hover colours of a normal one.
    property color backgroundColor: control.pressed ? Qt.darker(accentColor, 1.2)
                                  : control.highlighted ? (control.hovered ? Palette.grey : accentColor)
                                  : (control.hovered ? accentColor : Palette.grey)
    property color textColor: control.highlighted
                              ? ((control.pressed || control.hovered) ? Palette.foreground : Palette.background)
                              : ((control.pressed || control.hovered) ? Palette.background : Palette.foreground)
    property string tooltipText: ""
    property bool tooltipEnabled: true

    clip: true
    hoverEnabled: true

    contentItem: C_Text {
        id: label
        text: control.text
        color: control.textColor
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        opacity: control.enabled ? 1 : 0.6
    }

    background: Rectangle {
        color: control.backgroundColor
        opacity: control.enabled ? 1 : 0.4
        radius: UiSettings.radiusL
    }

    C_ToolTip {
        text: control.tooltipText !== "" ? control.tooltipText : (label.truncated ? control.text : "")
        visible: control.tooltipEnabled && control.hovered && text !== ""
        delay: 200
    }
}
