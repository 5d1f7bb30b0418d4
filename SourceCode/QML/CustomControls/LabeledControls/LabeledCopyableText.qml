import QtQuick 2.15
import JolTypes 1.0
import ".."
import "../Basics"
import "../Advanced"

Base_LabeledItem {
    id: row

    property string dataTxt
    property alias dataTextItem: dataText
    property bool _copied: false

    Item {
        width: row.width / 2
        height: row.height

        C_Text {
            id: dataText
            width: Math.max(0, parent.width - copyIcon.width - 2 * UiSettings.spacing)
            height: parent.height
            verticalAlignment: Text.AlignVCenter
            horizontalAlignment: Text.AlignLeft
            text: row.dataTxt
            elide: Text.ElideRight
        }

        ColouredImage {
            id: copyIcon
            anchors.left: dataText.right
            anchors.leftMargin: 2 * UiSettings.spacing
            anchors.verticalCenter: parent.verticalCenter
            height: 0.6 * row.height
            width: height
            source: toSvg(row._copied ? "copied_to_clipboard" : "copy_to_clipboard")
            color: (row._copied || copyArea.containsMouse) ? Palette.accent : Palette.foreground
        }

        MouseArea {
            id: copyArea
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: containsMouse ? Qt.PointingHandCursor : Qt.ArrowCursor
            onClicked: {
                CppUiLogic.copyToClipboard(dataText.text)
                row._copied = true
                copiedTimer.restart()
            }
        }

        C_ToolTip {
            text: row._copied ? qsTr("Copied") + " !" : qsTr("Copy to clipboard")
            visible: copyArea.containsMouse
            delay: 200
        }
    }

    Timer {
        id: copiedTimer
        interval: 3000
        repeat: false
        onTriggered: row._copied = false
    }
}
