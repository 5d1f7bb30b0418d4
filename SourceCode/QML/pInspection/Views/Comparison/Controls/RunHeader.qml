import QtQuick 2.15
import JolTypes 1.0
import "../../../../CustomControls"
import "../../../../CustomControls/Basics"

// A rounded strip naming a run above its legend buttons; the whole text shows as a tooltip
// when the strip elides it.
Rectangle {
    id: header

    property alias text: label.text
    property alias label: label

    width: parent ? parent.width : implicitWidth
    implicitHeight: 1.6 * label.implicitHeight
    radius: UiSettings.radiusH

    C_Text {
        id: label
        anchors.fill: parent
        leftPadding: UiSettings.spacing
        rightPadding: UiSettings.spacing
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        color: Palette.background
        font.bold: true
    }

    MouseArea {
        id: hover
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.NoButton
    }

    C_ToolTip {
        text: label.text
        visible: hover.containsMouse && label.truncated
    }
}
