import QtQuick 2.15
import JolTypes 1.0
import "../../../CustomControls/Basics"

// One lap or split of the lap bar: placed by its share of the window, cut at the bar's right
// edge, with its time right-aligned and elided on the left when the block is narrow.
Rectangle {
    id: block

    property var entry: ({})
    property real areaWidth: 0
    property alias text: caption.text
    property alias fontSize: caption.fontSize
    readonly property bool hovered: mouseArea.containsMouse

    signal clicked

    x: entry.startXRatio * areaWidth
    width: Math.max(0, Math.min(x + entry.widthRatio * areaWidth, areaWidth) - x - 1)
    color: entry.splitColor !== undefined ? entry.splitColor : "transparent"
    opacity: hovered ? 0.8 : 1

    C_Text {
        id: caption
        anchors.fill: parent
        rightPadding: 10
        horizontalAlignment: Text.AlignRight
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideLeft
    }

    MouseArea {
        id: mouseArea
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: block.clicked()
    }
}
