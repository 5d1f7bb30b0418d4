import QtQuick 2.15
import JolTypes 1.0
import "../Basics"

// A framed section of the settings window: the frame's top edge runs through the middle of
// the title tag.
Item {
    id: panel

    property color bgColor: Qt.lighter(Palette.contentBackground, 1.1)
    property string title
    property Component contentItem
    property alias titleRect: titleRect

    width: parent ? parent.width : 0
    height: frame.height + titleRect.height / 2 + UiSettings.spacing

    Rectangle {
        id: frame
        y: titleRect.height / 2
        width: parent.width
        height: titleRect.height / 2 + content.height + 2 * UiSettings.spacing
        color: panel.bgColor
        radius: UiSettings.radiusH
        border.width: 1
        border.color: Palette.accent

        Loader {
            id: content
            anchors.bottom: parent.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.margins: UiSettings.spacing
            sourceComponent: panel.contentItem
        }
    }

    Rectangle {
        id: titleRect
        x: 2 * UiSettings.spacing
        width: titleText.width + 3 * UiSettings.spacing
        height: 1.5 * titleText.height
        color: Palette.background
        radius: UiSettings.radiusL

        C_Text {
            id: titleText
            anchors.centerIn: parent
            text: panel.title
            fontSize: 15
        }
    }
}
