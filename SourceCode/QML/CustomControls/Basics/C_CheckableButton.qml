import QtQuick 2.15
import QtQuick.Controls 2.15
import JolTypes 1.0
import ".."

Button {
    id: control

    property string tooltipText: ""
    property bool isChecked: checked
    // False for a button that shows a state kept elsewhere (its `checked` bound to it): a click
    // then acts and never toggles. The controls make a button checkable whenever it becomes
    // checked, which would let the next click toggle it away from the state it shows.
    property bool toggles: true

    checkable: toggles
    onCheckableChanged: {
        if (checkable && !toggles)
            checkable = false
    }
    hoverEnabled: true

    contentItem: C_Text {
        text: control.text
        color: control.hovered ? Palette.background : Palette.foreground
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        opacity: control.enabled ? 1 : 0.6
    }

    background: Rectangle {
        color: control.hovered ? Palette.accent : (control.checked ? Palette.secondBackground : Palette.grey)
        border.width: control.checked ? 2 : 0
        border.color: Palette.accent
        radius: UiSettings.radiusL
        opacity: control.enabled ? 1 : 0.4
    }

    C_ToolTip {
        text: control.tooltipText
        visible: control.hovered && text !== ""
        delay: 200
    }
}
