import QtQuick 2.15
import JolTypes 1.0
import "../Basics"
import "../Containers"

// A veil over the window while long work runs; it swallows every click and hover.
Item {
    id: panel

    property string message

    function show() {
        visible = true
    }
    function hide() {
        visible = false
    }

    visible: false
    anchors.fill: parent

    Rectangle {
        anchors.fill: parent
        color: Palette.background
        opacity: 0.6
    }

    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.AllButtons
        preventStealing: true
        onWheel: wheel.accepted = true
    }

    C_MaskedContainer {
        anchors.centerIn: parent
        color: Palette.background
        width: Math.max(300, UiSettings.screenWidth / 5)
        height: column.height + 30

        Column {
            id: column
            anchors.centerIn: parent
            width: parent.width - 20
            spacing: 10

            LoadingSpinner {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 0.05 * UiSettings.screenWidth
                loading: panel.visible
            }
            C_Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: panel.message + " ..."
            }
        }
    }
}
