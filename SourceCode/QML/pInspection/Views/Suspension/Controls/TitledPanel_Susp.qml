import QtQuick 2.15
import JolTypes 1.0
import "../../../../CustomControls"
import "../../../../CustomControls/Basics"
import "../../../../CustomControls/Containers"

// A group of legend rows under a header line: the title on the left (elided, whole in a tool
// tip) and the captions of the two value columns (txt1, txt2) above the rows' value cells. A
// caption left empty is not shown. The rows go into the body column.
C_Container {
    id: panel

    property string title
    property string txt1: qsTranslate("most-used", "Avg")
    property string txt2: qsTranslate("most-used", "Max")
    // A value cell's share of the row width, as the two-value rows lay them out.
    property real cellRatio: 0.22
    default property alias rows: body.data
    property alias body: body
    property alias titleText: titleText

    width: parent ? parent.width : implicitWidth
    implicitHeight: header.height + body.height + UiSettings.spacing
    height: implicitHeight
    radius: UiSettings.radiusH

    Rectangle {
        id: header
        width: panel.width
        height: 1.5 * titleText.implicitHeight
        radius: panel.radius
        color: Palette.background

        // Only the top corners are rounded.
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: Math.min(parent.radius, parent.height / 2)
            color: parent.color
        }

        C_Text {
            id: titleText
            objectName: "panelTitle"
            x: UiSettings.spacing
            anchors.verticalCenter: parent.verticalCenter
            width: Math.max(0, (panel.txt1 !== "" ? caption1.x : caption2.visible ? caption2.x : header.width)
                                - x - UiSettings.spacing / 2)
            text: panel.title
            fontSize: 15
            elide: Text.ElideRight

            MouseArea {
                id: titleHover
                anchors.fill: parent
                hoverEnabled: titleText.truncated
                acceptedButtons: Qt.NoButton
            }
            C_ToolTip {
                text: panel.title
                visible: titleHover.containsMouse && titleText.truncated
                delay: 100
            }
        }

        C_Text {
            id: caption1
            objectName: "caption1"
            x: panel.width - 2 * panel.cellRatio * panel.width
            width: panel.cellRatio * panel.width
            anchors.verticalCenter: parent.verticalCenter
            visible: text !== ""
            text: panel.txt1
            fontSize: 13
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignHCenter
        }
        C_Text {
            id: caption2
            objectName: "caption2"
            x: panel.width - panel.cellRatio * panel.width
            width: panel.cellRatio * panel.width
            anchors.verticalCenter: parent.verticalCenter
            visible: text !== ""
            text: panel.txt2
            fontSize: 13
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignHCenter
        }
    }

    Column {
        id: body
        anchors.top: header.bottom
        anchors.topMargin: UiSettings.spacing / 2
        width: panel.width
        spacing: 2
    }
}
