import QtQuick 2.15
import QtQuick.Controls 2.15
import JolTypes 1.0
import "../Basics"
import "../Animations"

MenuBar {
    id: bar

    property color bgColor: Palette.secondBackground

    background: Rectangle {
        color: bar.bgColor
    }

    delegate: MenuBarItem {
        id: title

        implicitHeight: Math.max(25, UiSettings.unitHeight / 2, label.implicitHeight)

        // A menu closed with Esc while the pointer rests on its title leaves the bar opening
        // menus on hover: the next title hovered would open its menu and the click on it close
        // it again. The title is triggered once more, which ends that mode, the menu closed.
        // A click on the title closes its menu itself (while pressed, or as the bar handles
        // the click, which this handler sees first): that leaves nothing to end.
        property bool handlingClick: false
        onTriggered: {
            handlingClick = true
            Qt.callLater(function () { title.handlingClick = false })
        }
        Connections {
            target: title.menu
            function onClosed() {
                if (!title.hovered || title.pressed || title.handlingClick || !title.highlighted)
                    return
                Qt.callLater(function () {
                    if (title.highlighted && title.menu && !title.menu.visible)
                        title.triggered()
                })
            }
        }

        contentItem: C_Text {
            id: label
            text: title.text
            fontSize: 12
            horizontalAlignment: Text.AlignLeft
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
            opacity: title.enabled ? 1 : 0.3
        }

        background: Rectangle {
            color: title.highlighted ? Palette.background : bar.bgColor

            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: 2
                color: Palette.accent
                opacity: title.highlighted ? 1 : 0
                OpacityAnimationBehavior on opacity {}
            }
        }
    }
}
