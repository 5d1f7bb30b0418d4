import QtQuick 2.15
import JolTypes 1.0
import "../../CustomControls/Basics"

// The title bar of a panel, without a body.
Rectangle {
    id: panel

    property alias text: title.text
    property alias headerTxt: title

    width: parent ? parent.width - 2 * UiSettings.spacing : 0
    height: 1.5 * title.implicitHeight
    x: parent ? (parent.width - width) / 2 : 0
    color: Palette.secondBackground
    radius: UiSettings.radiusH

    C_Text {
        id: title
        anchors.centerIn: parent
        width: Math.min(implicitWidth, panel.width)
        elide: Text.ElideRight
        fontSize: 16
    }
}
