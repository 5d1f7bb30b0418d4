import QtQuick 2.15
import JolTypes 1.0
import "../../CustomControls/Advanced"

// A panel title that opens and closes the section below it.
PanelTitleOnly {
    id: panel

    property bool collapsed: true

    ColouredImage {
        anchors.right: parent.right
        anchors.rightMargin: UiSettings.spacing
        anchors.verticalCenter: parent.verticalCenter
        height: 0.7 * parent.height
        width: height
        source: toSvg("expand_more")
        color: Palette.accent
        rotation: panel.collapsed ? 0 : 180

        Behavior on rotation {
            NumberAnimation { duration: 250 }
        }
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: panel.collapsed = !panel.collapsed
    }
}
