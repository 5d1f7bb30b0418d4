import QtQuick 2.15
import QtQuick.Layouts 1.15
import JolTypes 1.0
import "../Basics"

C_Container {
    id: panel

    property string title
    property color titleBarClr: Palette.background
    property Component contentItem
    property bool centeredTitle: true
    property alias headerRect: headerRect

    width: parent ? parent.width : 0
    height: childrenRect.height
    Layout.fillWidth: true
    radius: UiSettings.radiusH
    clip: true

    Rectangle {
        id: headerRect
        width: parent.width
        height: 1.5 * titleText.height
        color: panel.titleBarClr
        radius: panel.radius

        // Only the top corners are rounded.
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: parent.height / 2
            color: parent.color
        }

        C_Text {
            id: titleText
            anchors.verticalCenter: parent.verticalCenter
            x: panel.centeredTitle ? (parent.width - width) / 2 : 0
            leftPadding: panel.centeredTitle ? 0 : 2 * UiSettings.spacing
            text: panel.title
            fontSize: 16
        }
    }

    Loader {
        anchors.top: headerRect.bottom
        width: parent.width
        sourceComponent: panel.contentItem
    }
}
