import QtQuick 2.15
import QtQuick.Controls 2.15
import JolTypes 1.0
import ".."
import "../Animations"

RadioButton {
    id: control

    width: parent ? parent.width : implicitWidth
    hoverEnabled: true

    indicator: Item {
        x: control.leftPadding
        y: (control.height - height) / 2
        width: height
        height: control.height

        Rectangle {
            id: circle
            anchors.fill: parent
            anchors.margins: 5
            radius: width / 2
            color: Palette.none
            border.width: 1
            border.color: control.checked ? Palette.accent : Palette.background

            Rectangle {
                anchors.fill: parent
                anchors.margins: 5
                radius: width / 2
                color: Palette.accent
                opacity: control.checked ? 1 : 0
                OpacityAnimationBehavior on opacity {}
            }
        }
    }

    contentItem: C_Text {
        id: label
        text: control.text
        leftPadding: control.indicator.width + UiSettings.spacing
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }

    background: Rectangle {
        color: Palette.grey
        radius: UiSettings.radiusL
        opacity: control.hovered ? 1 : 0
        OpacityAnimationBehavior on opacity {}
    }

    C_ToolTip {
        text: control.text
        visible: control.hovered && label.truncated
        delay: 100
    }
}
