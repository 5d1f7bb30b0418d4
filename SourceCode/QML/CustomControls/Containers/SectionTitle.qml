import QtQuick 2.15
import JolTypes 1.0
import "../Basics"

Rectangle {
    id: title

    property alias text: headerTxt.text
    property alias headerTxt: headerTxt

    width: parent ? parent.width : 0
    height: 1.5 * headerTxt.height
    color: Palette.background
    radius: UiSettings.radiusH

    C_Text {
        id: headerTxt
        anchors.centerIn: parent
        fontSize: 16
    }
}
