import QtQuick 2.15
import QtQuick.Controls 2.15
import JolTypes 1.0
import "../Basics"
import "../Advanced"

// A modal pop-up centred on the inspection page (the id inspectionPage of the document that
// holds it).
Popup {
    id: popup

    property string title
    property Component content
    property alias headerRect: headerRect

    parent: typeof inspectionPage !== "undefined" ? inspectionPage : Overlay.overlay
    anchors.centerIn: parent
    modal: true
    clip: true
    padding: 1
    width: widthFor(UiSettings.screenWidth)
    height: heightFor(UiSettings.screenHeight)

    function widthFor(screenWidth) {
        return Math.max(0.6 * screenWidth, 800)
    }
    function heightFor(screenHeight) {
        return Math.max(0.7 * screenHeight, 600)
    }

    enter: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 150 }
    }
    exit: Transition {
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 150 }
    }

    background: Rectangle {
        color: Palette.secondBackground
        radius: UiSettings.radiusH
        border.width: 1
        border.color: Palette.accent
    }

    contentItem: Item {
        Rectangle {
            id: headerRect
            width: parent.width
            height: 1.5 * titleText.height
            color: Palette.background
            radius: UiSettings.radiusH

            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: parent.height / 2
                color: parent.color
            }

            C_Text {
                id: titleText
                anchors.centerIn: parent
                text: popup.title
                fontSize: 18
            }

            IconToolButton {
                anchors.right: parent.right
                btnIcon: "close"
                idleColor: headerRect.color
                hoverColor: Palette.warning
                onClicked: popup.close()
            }
        }

        Loader {
            anchors.top: headerRect.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: UiSettings.spacing
            sourceComponent: popup.content
        }
    }
}
