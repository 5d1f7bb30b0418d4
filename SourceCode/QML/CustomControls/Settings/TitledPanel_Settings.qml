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
    // Height of the band above the frame's content that holds the title tag (and whatever a
    // section shows beside it); the tag sits at its bottom.
    property real titleBandHeight: titleRect.height

    width: parent ? parent.width : 0
    height: frame.y + frame.height + UiSettings.spacing

    Rectangle {
        id: frame
        y: panel.titleBandHeight - titleRect.height / 2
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
        y: panel.titleBandHeight - height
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
