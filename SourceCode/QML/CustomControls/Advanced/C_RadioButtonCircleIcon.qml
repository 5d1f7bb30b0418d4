import QtQuick 2.15
import QtQuick.Controls 2.15
import JolTypes 1.0
import ".."
import "../Basics"

RadioButton {
    id: control

    property string btnIcon
    property bool btnChecked: checked

    width: parent ? parent.width : implicitWidth
    hoverEnabled: true
    font.family: UiSettings.fontFamily
    font.pixelSize: 14 * UiSettings.fontSizeRatio

    indicator: IconCheckIndicator {
        control: control
        checked: control.btnChecked
        icon: control.btnIcon
    }

    contentItem: C_Text {
        id: label
        text: control.text
        leftPadding: control.indicator.width + UiSettings.spacing
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        opacity: control.enabled ? 1 : 0.4
    }

    background: Rectangle {
        color: control.hovered ? Palette.grey : Palette.none
        radius: UiSettings.radiusL
    }

    C_ToolTip {
        text: control.text
        visible: control.hovered && label.truncated
        delay: 100
    }
}
