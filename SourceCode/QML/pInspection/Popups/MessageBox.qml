import QtQuick 2.15
import QtQuick.Controls 2.15
import JolTypes 1.0
import "../../CustomControls/Advanced"
import "../../CustomControls/Basics"

// The program's message box, drawn in the interface's own colours: a title bar with the
// program's name, the icon of the emitter's code (0 none, 1 information, 2 warning,
// 3 critical, 4 question), the message and an OK button. Enter, Escape and OK close it.
Popup {
    id: box

    property string title: UiSettings.appName
    property string text: "Error"
    property int icon: 0
    readonly property var iconGlyphs: ["", "i", "!", "\u00d7", "?"]
    readonly property bool hasIcon: icon > 0 && icon < iconGlyphs.length

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape
    padding: 1
    width: Math.min(Math.max(0.3 * UiSettings.screenWidth, 420), parent ? parent.width - 40 : 420)

    enter: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 150 }
    }
    // Closed at once: a fading modal box would still take the clicks meant for the window.

    background: Rectangle {
        color: Palette.secondBackground
        radius: UiSettings.radiusH
        border.width: 1
        border.color: box.icon === 2 || box.icon === 3 ? Palette.warning : Palette.accent
    }

    contentItem: Column {
        spacing: 2 * UiSettings.spacing
        bottomPadding: 2 * UiSettings.spacing

        Keys.onReturnPressed: box.close()
        Keys.onEnterPressed: box.close()

        Rectangle {
            id: header
            width: parent.width
            height: 1.5 * titleText.implicitHeight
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
                width: parent.width - 2 * UiSettings.spacing
                horizontalAlignment: Text.AlignHCenter
                text: box.title
                fontSize: 16
                elide: Text.ElideRight
            }
        }

        Row {
            x: 2 * UiSettings.spacing
            width: parent.width - 4 * UiSettings.spacing
            spacing: 2 * UiSettings.spacing

            Rectangle {
                id: badge
                visible: box.hasIcon
                anchors.verticalCenter: parent.verticalCenter
                width: 2.2 * glyph.implicitHeight
                height: width
                radius: width / 2
                color: box.icon === 2 || box.icon === 3 ? Palette.warning : Palette.accent

                C_Text {
                    id: glyph
                    anchors.centerIn: parent
                    text: box.hasIcon ? box.iconGlyphs[box.icon] : ""
                    color: Palette.background
                    fontSize: 20
                    font.bold: true
                }
            }
            C_Text {
                id: message
                objectName: "messageText"
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - (badge.visible ? badge.width + parent.spacing : 0)
                text: box.text
                fontSize: 15
                wrapMode: Text.Wrap
            }
        }

        C_Button {
            id: okButton
            objectName: "messageOk"
            anchors.right: parent.right
            anchors.rightMargin: 2 * UiSettings.spacing
            width: Math.max(3 * UiSettings.unitHeight, implicitWidth)
            height: Math.max(0.8 * UiSettings.unitHeight, implicitHeight)
            text: qsTr("OK")
            highlighted: true
            onClicked: box.close()
        }
    }

    onOpened: contentItem.forceActiveFocus()
}
