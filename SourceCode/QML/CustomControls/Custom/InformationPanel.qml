import QtQuick 2.15
import JolTypes 1.0
import "../Basics"

Rectangle {
    id: panel

    property alias text: textItem.text
    property alias textItem: textItem
    property color bgColor: Palette.warning

    width: parent ? parent.width : 0
    height: textItem.height + 20
    radius: UiSettings.radiusH
    color: "transparent"
    border.width: 1
    border.color: panel.bgColor

    Rectangle {
        anchors.fill: parent
        radius: parent.radius
        color: panel.bgColor
        opacity: 0.25
    }

    C_Text {
        id: textItem
        anchors.centerIn: parent
        width: parent.width - 20
        font.italic: true
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
    }
}
