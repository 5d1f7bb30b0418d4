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
    property real cellRatio: 0.18
    default property alias rows: body.data
    property alias body: body
    property alias titleText: titleText

    width: parent ? parent.width : implicitWidth
    implicitHeight: header.height + body.height + UiSettings.spacing
    height: implicitHeight
    radius: UiSettings.radiusH

    Rectangle {
        id: header

        // The left edge of the first caption shown; the title stops before it.
        readonly property real captionsX: (1 - (panel.txt1 !== "" ? 2 : panel.txt2 !== "" ? 1 : 0) * panel.cellRatio) * panel.width
        // A title too long for the space before the captions first shrinks (to three quarters
        // of its size at most); longer still, it gets a line of its own, the captions a second
        // line below it, so that it is never cut while the panel is wide enough for it.
        readonly property bool twoLines: captionsX < panel.width
                                         && titleMetrics.advanceWidth * titleText.minimumPixelSize / titleText.font.pixelSize
                                            > captionsX - titleText.x - UiSettings.spacing / 2
        readonly property real lineHeight: 1.5 * titleText.implicitHeight

        width: panel.width
        height: twoLines ? lineHeight + 1.3 * caption1.implicitHeight : lineHeight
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
            y: (header.lineHeight - implicitHeight) / 2
            width: Math.max(0, (header.twoLines ? header.width - UiSettings.spacing : header.captionsX - UiSettings.spacing / 2) - x)
            text: panel.title
            fontSize: 15
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: Math.max(9, Math.round(0.75 * font.pixelSize))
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

        TextMetrics {
            id: titleMetrics
            font: titleText.font
            text: panel.title
        }

        Caption {
            id: caption1
            objectName: "caption1"
            x: panel.width - 2 * panel.cellRatio * panel.width
            // Alone, it stands over both value columns.
            width: (panel.txt2 === "" ? 2 : 1) * panel.cellRatio * panel.width
            text: panel.txt1
        }
        Caption {
            id: caption2
            objectName: "caption2"
            x: panel.width - panel.cellRatio * panel.width
            text: panel.txt2
        }
    }

    component Caption: C_Text {
        width: panel.cellRatio * panel.width
        y: header.twoLines ? header.lineHeight - 0.15 * implicitHeight : (header.lineHeight - implicitHeight) / 2
        visible: text !== ""
        fontSize: 13
        elide: Text.ElideRight
        horizontalAlignment: Text.AlignHCenter
    }

    Column {
        id: body
        anchors.top: header.bottom
        anchors.topMargin: UiSettings.spacing / 2
        width: panel.width
        spacing: 2
    }
}
