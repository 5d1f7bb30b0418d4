import QtQuick 2.15
import QtQuick.Controls 2.15
import JolTypes 1.0
import "../Basics"

// Button of a chart's zoom indicator.
RoundButton {
    id: control

    width: height
    padding: 0
    hoverEnabled: true

    contentItem: C_Text {
        text: control.text
        fontSize: 10
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        color: control.hovered ? Palette.foreground : Palette.background
    }

    background: Rectangle {
        color: control.hovered ? Palette.grey : Palette.accent
        radius: 3
    }
}
