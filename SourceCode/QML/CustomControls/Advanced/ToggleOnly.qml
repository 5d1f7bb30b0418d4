import QtQuick 2.15
import QtQuick.Controls 2.15
import JolTypes 1.0
import ".."

// A switch without a text; its text is shown only as the tooltip.
CheckBox {
    id: control

    implicitWidth: 50
    implicitHeight: 30
    hoverEnabled: true

    contentItem: Item {}

    indicator: Rectangle {
        id: pill
        width: 40
        height: 20
        x: (control.width - width) / 2
        y: (control.height - height) / 2
        radius: height / 2
        color: control.checked ? Palette.accent : Palette.secondBackground
        border.width: 1
        border.color: control.hovered ? Palette.accent : Palette.background

        Rectangle {
            width: pill.height - 6
            height: width
            radius: width / 2
            y: 3
            x: control.checked ? pill.width - width - 3 : 3
            color: control.checked ? Palette.background : Palette.foreground

            Behavior on x {
                NumberAnimation {
                    duration: 200
                    easing.type: Easing.OutQuint
                }
            }
        }
    }

    C_ToolTip {
        text: control.text
        visible: control.hovered && text !== ""
        delay: 100
    }
}
